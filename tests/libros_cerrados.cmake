# Whatever writes, a closed month reads what it read when it closed, and a
# journal line is one positive side; each member's cash at the cash desk
# is his own lines'.
vesko_test(test_libros_cerrados test_libros_cerrados.cpp)
vesko_test(test_efectivo_socios test_efectivo_socios.cpp)
