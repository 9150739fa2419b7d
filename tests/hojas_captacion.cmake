# The supervision sheets of deposits, statistics and financial ratios.
vesko_test(test_hojas_captacion_db accounting/test_hojas_captacion_db.cpp)
