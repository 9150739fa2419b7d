# "Catalogos CNBV": the supervisor's catalogues in the database and their
# viewer.
vesko_gui_test(test_catalogos_pld prevention/test_catalogos_pld.cpp)
