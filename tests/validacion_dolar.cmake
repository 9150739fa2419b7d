# The figure validation and dollar value reports: their functions on books
# and rates written by hand, and their windows.
vesko_test(test_validacion_dolar_db accounting/test_validacion_dolar_db.cpp)
vesko_gui_test(test_validacion_dolar_ventanas accounting/test_validacion_dolar_ventanas.cpp)
target_compile_definitions(test_validacion_dolar_ventanas PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
