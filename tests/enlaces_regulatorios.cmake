# What every tool, key, list and table click of the regulatory report
# windows reaches.
vesko_gui_test(test_regulatory_report_bindings accounting/test_enlaces_regulatorios.cpp)
target_compile_definitions(test_regulatory_report_bindings PRIVATE VESKO_AYUDA_ZIP="${CMAKE_BINARY_DIR}/ayuda.zip")
add_dependencies(test_regulatory_report_bindings ayuda)
