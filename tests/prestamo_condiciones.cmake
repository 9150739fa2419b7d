# A loan keeps the terms it was granted under, whichever writer touches
# it: the schedule's interest and maturity, a restructure's product, line
# and guarantors, the write-off's date, one guarantor per person, and no
# loan before its member applied.
vesko_test(test_prestamo_condiciones test_prestamo_condiciones.cpp)
