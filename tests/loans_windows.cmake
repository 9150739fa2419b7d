# The individual loan window and what the database tells it of a borrower.
vesko_test(test_loans_credit loan_fixture.cpp loans/test_credito_socio.cpp)
vesko_gui_test(test_loans_windows loans/test_dlgprestamo.cpp)
