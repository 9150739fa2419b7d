# The prevention desk's report windows: the operations reported to the
# authority with their layout file, the cash operations and the loan
# recoveries.
vesko_gui_test(test_reportes_autoridad loan_fixture.cpp prevention/test_reportes_autoridad.cpp)
target_compile_definitions(test_reportes_autoridad PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                                           VESKO_AYUDA_ZIP="${CMAKE_BINARY_DIR}/ayuda.zip")
add_dependencies(test_reportes_autoridad ayuda)
