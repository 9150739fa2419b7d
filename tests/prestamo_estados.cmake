# A loan's life moves one way: the loan statuses' table in every function
# that sets a status, the authorisation in every save that authorises, a
# paid-out loan's save, the cycle's range and the renewal's and
# restructure's closed months.
vesko_test(test_prestamo_estados test_prestamo_estados.cpp)
