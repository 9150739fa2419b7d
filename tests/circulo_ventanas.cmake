# The command bindings of the credit-bureau windows and the Círculo de Crédito files.
vesko_gui_test(test_circulo_ventanas loan_fixture.cpp bureaus/test_circulo_ventanas.cpp)
target_compile_definitions(test_circulo_ventanas PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                                         VESKO_AYUDA_ZIP="${CMAKE_BINARY_DIR}/ayuda.zip")
add_dependencies(test_circulo_ventanas ayuda)
