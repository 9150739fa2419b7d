# "Conoce a tu cliente": the list of members with their risk level, the
# level window and the risk matrix, in the database and in their windows.
vesko_gui_test(test_conoce_cliente prevention/test_conoce_cliente.cpp)
target_compile_definitions(test_conoce_cliente PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
