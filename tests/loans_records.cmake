vesko_test(test_loans_records loan_fixture.cpp test_loan_schedule.cpp test_loan_payments.cpp test_prestamo.cpp
           test_autorizacion.cpp)
target_compile_definitions(test_loans_records PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# What a loan owed at a past date: the balance inquiry and the statement's pay-off.
vesko_test(test_prestamo_fecha_db loan_fixture.cpp loans/test_prestamo_fecha_db.cpp)
