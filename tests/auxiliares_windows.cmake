# The movement auxiliaries: the report with balances and the audit list.
vesko_gui_test(test_auxiliares_ventanas accounting/test_auxiliares_ventanas.cpp)
target_compile_definitions(test_auxiliares_ventanas PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
