# The federation's loans analytic at a month's end, on loans made in the
# tables and paid through the cash desk's payment, and on the demo.
vesko_test(test_analitico_creditos_db loan_fixture.cpp accounting/test_analitico_creditos_db.cpp)
target_compile_definitions(test_analitico_creditos_db PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
