# Loan payments at the cash desk: the server's split, the group payment
# rules and the payment windows.
vesko_gui_test(test_collection collection/test_abonos_db.cpp collection/test_pago_grupo.cpp
               collection/test_ventanas_abono.cpp)
# The rules of a payment worked by hand (pay-off, a payment dated back, the
# split of a partial payment): through the server and through each window.
vesko_test(test_abono_reglas_db loans/test_abono_reglas_db.cpp)
vesko_gui_test(test_abono_reglas_ventanas collection/test_abono_reglas_ventanas.cpp)
