# Treasury: the checkbooks, the journal-entry line editor and the bank movements.
vesko_gui_test(test_treasury_windows treasury/test_chequeras.cpp treasury/test_movipoliza.cpp
               treasury/test_partidas.cpp treasury/test_movibanco.cpp)
vesko_test(test_treasury_db treasury/test_tesoreria_db.cpp)
