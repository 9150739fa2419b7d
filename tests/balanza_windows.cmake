# The trial balance and the account ledger windows.
vesko_gui_test(test_balanza_ventanas accounting/test_balanza_ventanas.cpp)
target_compile_definitions(test_balanza_ventanas PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
