# Collection management: a member's actions, the alert, collector
# assignment, letters and the collection reports, in the database and in
# their windows.
vesko_gui_test(test_cobranza collection/test_cobranza_db.cpp collection/test_cobranza_ventanas.cpp)
target_compile_definitions(test_cobranza PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
