# The chart, the bank accounts and the periods under the settings and rows
# that name them: accounts named by settings stay postable, a line and its
# account's change race, bank accounts keep what their movements posted to,
# closed years take nothing and months do not open under later closed ones.
vesko_test(test_libros_vivos test_libros_vivos.cpp)
