# The loan portfolio at a date, the loan-loss reserve and the portfolio
# bucket reports, in the database.
vesko_test(test_cartera loan_fixture.cpp loans/test_cartera_db.cpp)
target_compile_definitions(test_cartera PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# The loans granted in a period (Colocacion de Préstamos), in the database.
vesko_test(test_loans_granted_db loan_fixture.cpp loans/test_prestamos_otorgados_db.cpp)
# The insurer's listings, in the database.
vesko_test(test_aseguradora loan_fixture.cpp loans/test_aseguradora_db.cpp)
target_compile_definitions(test_aseguradora PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# The loan balances by status and the instalment balances, in the database.
vesko_test(test_saldos_estatus_db loan_fixture.cpp loans/test_saldos_estatus_db.cpp)
target_compile_definitions(test_saldos_estatus_db PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# The loan balances at a date and the portfolio statement, in the database.
vesko_test(test_loan_balances_db loan_fixture.cpp loans/test_saldos_prestamos_db.cpp)
target_compile_definitions(test_loan_balances_db PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# The loan portfolio reports for the CNBV and the supervision committee, in
# the database.
vesko_test(test_cartera_cnbv loan_fixture.cpp loans/test_cartera_cnbv_db.cpp)
