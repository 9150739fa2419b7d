# The income statements (of a period, by exercise and by branch), the
# sources and uses and the financial ratios, through their windows.
vesko_gui_test(test_resultados_ventanas accounting/test_resultados_ventanas.cpp)
target_compile_definitions(test_resultados_ventanas PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
