# Group loans: what the database tells the group loan window, the group loan
# editor and the member loan form.
vesko_test(test_loans_group_db loan_fixture.cpp loans/test_prestamo_grupal_db.cpp)
vesko_gui_test(test_loans_group_windows loans/test_prestamo_grupal.cpp)
target_compile_definitions(test_loans_group_windows PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
