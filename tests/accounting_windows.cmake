# The journal-entry windows: the list, the entry editor and the copy.
vesko_gui_test(test_polizas_ventanas accounting/test_poliza_ventana.cpp accounting/test_polizas_lista.cpp)
target_compile_definitions(test_polizas_ventanas PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# The chart-of-accounts windows: the list and the account editor.
vesko_gui_test(test_catalogo_ventanas accounting/test_catalogo_ventanas.cpp)
# The suppliers' windows: the list and the supplier editor.
vesko_gui_test(test_proveedores_ventanas accounting/test_proveedores_ventanas.cpp)
# The federation's analytic reports of deposits and of loans.
vesko_gui_test(test_analiticos_ventanas accounting/test_analiticos.cpp)
