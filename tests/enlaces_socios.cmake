# What every tool, key, list and table click of the member and operational
# report windows reaches.
vesko_gui_test(test_member_report_bindings members/test_enlaces_socios.cpp)
target_compile_definitions(test_member_report_bindings PRIVATE VESKO_AYUDA_ZIP="${CMAKE_BINARY_DIR}/ayuda.zip")
add_dependencies(test_member_report_bindings ayuda)
