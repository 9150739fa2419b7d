# The tax authority's electronic-accounting windows.
vesko_gui_test(test_sat_ventanas accounting/test_sat_ventanas.cpp)
