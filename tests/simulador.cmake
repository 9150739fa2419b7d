# Disbursement queues, loan accrual by period, the product simulator and the
# payment table: their stored functions and their windows.
vesko_test(test_loans_simulator_db loan_fixture.cpp loans/test_simulador_db.cpp loans/test_devengamiento_db.cpp)
vesko_test(test_loans_devengamiento_liquidacion_db loan_fixture.cpp loans/test_devengamiento_liquidacion_db.cpp)
vesko_gui_test(test_loans_simulator_windows loans/test_simulador_ventanas.cpp)
