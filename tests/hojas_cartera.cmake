# The portfolio's supervision sheets (committee second layout, state of the
# portfolio, the loan-loss reserve sheets), in the database.
vesko_test(test_hojas_cartera_db loan_fixture.cpp loans/test_hojas_cartera_db.cpp)
