vesko_test(test_text test_fecha.cpp test_amounts.cpp)
vesko_test(test_db test_query.cpp)
vesko_gui_test(test_gui_support test_gui_support.cpp)
# Dialogs and message boxes as wide as their titles.
vesko_gui_test(test_titulos test_titulos.cpp)
