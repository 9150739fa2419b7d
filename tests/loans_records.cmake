vesko_test(test_loans_records loan_fixture.cpp test_loan_schedule.cpp test_loan_payments.cpp test_prestamo.cpp
           test_autorizacion.cpp)
