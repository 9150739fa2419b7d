# Bonuses and the federation's product catalogues: the reports in the
# database and their windows.
vesko_gui_test(test_bonificaciones_db collection/test_bonificaciones_db.cpp)
vesko_test(test_productos_reportes_db accounting/test_productos_reportes_db.cpp)
vesko_gui_test(test_bonificaciones_ventanas collection/test_bonificaciones_ventanas.cpp)
target_compile_definitions(test_bonificaciones_db PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_compile_definitions(test_bonificaciones_ventanas PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
