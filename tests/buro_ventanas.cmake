# The credit-bureau windows: their layouts, calls and files.
vesko_gui_test(test_buro_ventanas loan_fixture.cpp bureaus/test_buro_ventanas.cpp)
target_compile_definitions(test_buro_ventanas PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                                      VESKO_AYUDA_ZIP="${CMAKE_BINARY_DIR}/ayuda.zip")
add_dependencies(test_buro_ventanas ayuda)
