# Loan payments at the cash desk: the server's split, the group payment
# rules and the payment windows.
vesko_gui_test(test_collection collection/test_abonos_db.cpp)
