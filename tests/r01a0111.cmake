# The minimum catalogue of the regulatory series: its stored function on
# the books, and its window (rows, colours, files, drill-down).
vesko_test(test_r01a0111_db accounting/test_r01a0111_db.cpp)
target_compile_definitions(test_r01a0111_db PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
vesko_gui_test(test_r01a0111_ventana accounting/test_r01a0111_ventana.cpp)
target_compile_definitions(test_r01a0111_ventana PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
