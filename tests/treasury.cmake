# Treasury: the checkbooks, the journal-entry line editor and the bank movements.
vesko_gui_test(test_treasury_windows treasury/test_chequeras.cpp treasury/test_movipoliza.cpp
               treasury/test_partidas.cpp treasury/test_movibanco.cpp)
vesko_test(test_treasury_db treasury/test_tesoreria_db.cpp)
target_compile_definitions(test_treasury_db PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# A treasurer's day in one login: every kind of bank movement in turn, the
# cash desk's bank deposit and a payment order, as an ordinary user.
vesko_gui_test(test_treasury_day treasury/test_jornada_tesoreria.cpp)
