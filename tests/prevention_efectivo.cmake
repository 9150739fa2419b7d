# The prevention desk's cash reports on the server: the cash bands, foreign
# currency and the loan payments with their instruments.
vesko_test(test_efectivo_pld_db prevention/test_efectivo_pld_db.cpp)
target_compile_definitions(test_efectivo_pld_db PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
