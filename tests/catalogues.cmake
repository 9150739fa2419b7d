vesko_test(test_catalogues test_catalogues.cpp)
