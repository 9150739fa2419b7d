# The PATMIR programme's report and layout file, in the database.
vesko_test(test_patmir_db loan_fixture.cpp loans/test_patmir_db.cpp)
target_compile_definitions(test_patmir_db PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# The PATMIR report window.
vesko_gui_test(test_patmir_window loans/test_patmir.cpp)
target_compile_definitions(test_patmir_window PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
