# Loan payments at the cash desk: the server's split, the group payment
# rules and the payment windows.
vesko_gui_test(test_collection collection/test_abonos_db.cpp collection/test_pago_grupo.cpp
               collection/test_ventanas_abono.cpp)
