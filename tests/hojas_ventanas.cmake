# The supervision summary sheets (no menu item opens them): their windows.
vesko_gui_test(test_hojas_supervision accounting/test_hojas_supervision.cpp)
