# The companies' credit-bureau files and their tape files, in the database.
vesko_test(test_buro_morales_db loan_fixture.cpp bureaus/test_buro_morales_db.cpp)
target_compile_definitions(test_buro_morales_db PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
