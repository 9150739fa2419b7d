# What hangs from a loan by its dates and amounts: its payment table is its
# terms' own and its tranches are authorised terms within the loan, held
# for every writer read off the catalogue.
vesko_test(test_prestamo_calendario test_prestamo_calendario.cpp)
