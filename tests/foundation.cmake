vesko_test(test_text test_fecha.cpp test_amounts.cpp)
vesko_test(test_db test_query.cpp)
vesko_gui_test(test_gui_support test_gui_support.cpp)
