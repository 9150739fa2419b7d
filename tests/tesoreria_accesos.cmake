# The treasury's movements and their entries, the numbers typed at the top
# of their range, the stored files and keys each module reaches, and the
# users and branches the administrator saves, under ordinary users' psql.
vesko_test(test_tesoreria_accesos test_tesoreria_accesos.cpp)
