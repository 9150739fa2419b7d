# The general ledger, account balances and chart-of-accounts report windows.
vesko_gui_test(test_libros_ventanas accounting/test_libros_ventanas.cpp)
target_compile_definitions(test_libros_ventanas PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
