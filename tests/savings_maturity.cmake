# Savings money rules: monthly accrual and investment maturities.
vesko_test(test_savings_maturity savings/test_vencimientos.cpp)
vesko_gui_test(test_savings_maturity_windows savings/test_vencimientos_ventana.cpp savings/test_entradas.cpp)
