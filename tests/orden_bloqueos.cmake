# Writers that meet on the same rows wait for each other in one order,
# whichever comes first: the month's accrual against the cash desk.
vesko_test(test_orden_bloqueos test_orden_bloqueos.cpp)
# What the seeded search found, each shrunk sequence kept as its case.
vesko_test(test_busqueda_hallazgos test_busqueda_hallazgos.cpp)
