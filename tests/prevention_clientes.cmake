# The prevention desk's clients report and the notes of worrying operations:
# their functions in the database and their windows.
vesko_gui_test(test_prevencion_clientes prevention/test_clientes_preocupantes.cpp)
target_compile_definitions(test_prevencion_clientes PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
