# The persons' credit-bureau files with group loans (each member's loan an
# account of the member) and the nationality's country code, in the
# database.
vesko_test(test_buro_grupal_db loan_fixture.cpp bureaus/test_buro_grupal_db.cpp)
target_compile_definitions(test_buro_grupal_db PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
