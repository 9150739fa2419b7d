# The accounting-period and exercise-closing windows.
vesko_gui_test(test_periodos_ventanas accounting/test_periodos_ventanas.cpp)
