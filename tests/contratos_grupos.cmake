# The contracts and groups lists of Promoción > Reportes: the reports in the
# database and their windows.
vesko_test(test_contratos_grupos_db members/test_contratos_grupos_db.cpp)
vesko_gui_test(test_contratos_grupos_ventanas members/test_contratos_grupos.cpp)
target_compile_definitions(test_contratos_grupos_ventanas PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
