# The prevention desk's watch lists and parameters: the server's functions,
# and the windows "Listas", "Lista PLD Persona" and "Parametros de
# prevención".
vesko_test(test_prevencion_listas_db prevention/test_listas_pld_db.cpp)
target_compile_definitions(test_prevencion_listas_db PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
vesko_gui_test(test_prevencion_listas_ventanas prevention/test_listas_pld_ventanas.cpp)
target_compile_definitions(test_prevencion_listas_ventanas PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
