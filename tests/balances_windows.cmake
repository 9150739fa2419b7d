# The balance sheets by exercise and by branch.
vesko_gui_test(test_balances_ventanas accounting/test_balances_ventanas.cpp)
target_compile_definitions(test_balances_ventanas PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
