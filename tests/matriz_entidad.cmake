# The entity's risk matrix: the server's document and the window that
# prints it or saves it as a spreadsheet file.
vesko_test(test_matriz_entidad_db prevention/test_matriz_entidad_db.cpp)
vesko_gui_test(test_matriz_entidad_ventana prevention/test_matriz_entidad_ventana.cpp)
target_compile_definitions(test_matriz_entidad_ventana PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
