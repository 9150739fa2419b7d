# The cash desk: the register and its arithmetic, the folios, receipts and
# cancellations, the month's cash and the alerts (database), and its windows.
vesko_test(test_cashdesk_db cashdesk/test_caja_db.cpp)
vesko_gui_test(test_cashdesk_windows cashdesk/test_caja_ventanas.cpp)
target_compile_definitions(test_cashdesk_windows PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
