# Credit lines under the loans that draw on them, as ordinary users' psql
# sessions try them: a loan draws only on its member's line in force with
# room for it; a line keeps its amount, member and product under its loans.
vesko_test(test_lineas_vivas test_lineas_vivas.cpp)
# The individual loan window's save on a line without room.
vesko_gui_test(test_lineas_vivas_ventana test_lineas_vivas_ventana.cpp)
