# What the books already told stays told: a closed month's chart, the
# entry another operation wrote, an applied bank movement's kind and number.
vesko_test(test_libros_firmes test_libros_firmes.cpp)
