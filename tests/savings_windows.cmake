# Savings contracts with their related persons, their printed documents and
# the money rules behind them; the savings products.
vesko_gui_test(test_savings_windows savings/test_contratos.cpp savings/test_productos_captacion.cpp)
target_compile_definitions(test_savings_windows PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                           VESKO_FORMAS_PRUEBA="${CMAKE_CURRENT_BINARY_DIR}/formas")
add_dependencies(test_savings_windows formas_prueba)
