# The federation's deposits analytic and the cash desk's movements analytic
# (database).
vesko_test(test_analitico_captacion_db accounting/test_analitico_captacion_db.cpp)
vesko_test(test_analitico_movs_db cashdesk/test_analitico_movs_db.cpp)
