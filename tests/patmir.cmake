# The PATMIR programme's report and layout file, in the database.
vesko_test(test_patmir_db loan_fixture.cpp loans/test_patmir_db.cpp)
# The PATMIR report window.
vesko_gui_test(test_patmir_window loans/test_patmir.cpp)
