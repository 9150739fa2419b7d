# The PDF kit, the report documents and table writers, the markup writer and
# raw receipt printing.
vesko_test(test_reports test_report_kit.cpp test_report_tables.cpp test_report_markup.cpp)
target_compile_definitions(test_reports PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
vesko_gui_test(test_report_printer test_report_printer.cpp)
# It drives GTK's own print dialog.
target_compile_options(test_report_printer PRIVATE ${GTKPRINT_CFLAGS})
target_compile_definitions(test_report_printer PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
