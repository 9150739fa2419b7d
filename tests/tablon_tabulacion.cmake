# The notice-board report and the cash tabulation report: their functions
# in the database and their windows.
vesko_gui_test(test_tablon_tabulacion collection/test_tablon_avisos_db.cpp cashdesk/test_tabulacion_db.cpp
               collection/test_tablon_tabulacion_ventanas.cpp)
target_compile_definitions(test_tablon_tabulacion PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
