# The cash desk's movements analytic (database).
vesko_test(test_analitico_movs_db cashdesk/test_analitico_movs_db.cpp)
