# The solidarity groups: their stored functions, editor and list.
vesko_gui_test(test_groups_windows test_grupos_ventana.cpp)
