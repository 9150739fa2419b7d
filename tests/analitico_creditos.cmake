# The federation's loans analytic at a month's end, on loans made in the
# tables and paid through the cash desk's payment.
vesko_test(test_analitico_creditos_db loan_fixture.cpp accounting/test_analitico_creditos_db.cpp)
