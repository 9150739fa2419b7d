# The balance transfer between two ledger accounts and the journal report,
# through their windows.
vesko_gui_test(test_traspaso_diario_ventanas accounting/test_traspaso_diario_ventanas.cpp)
target_compile_definitions(test_traspaso_diario_ventanas PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
