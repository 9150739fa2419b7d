# The cash desk's reports: the cash cut, the movements analytic, the folios,
# the account statistics and the cash deposits (database and windows), and
# the receipt reprint.
vesko_test(test_cashdesk_reports_db cashdesk/test_reportes_caja_db.cpp)
vesko_gui_test(test_cashdesk_reports_windows cashdesk/test_reportes_caja.cpp)
target_compile_definitions(test_cashdesk_reports_windows PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                                                  VESKO_AYUDA_ZIP="${CMAKE_BINARY_DIR}/ayuda.zip")
add_dependencies(test_cashdesk_reports_windows ayuda)
target_compile_definitions(test_cashdesk_reports_db PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
