# The committee's and the CNBV's period reports (deposits, social capital,
# loan portfolio): their windows.
vesko_gui_test(test_reportes_comite_ventanas accounting/test_reportes_comite.cpp)
target_compile_definitions(test_reportes_comite_ventanas PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                                                 VESKO_AYUDA_ZIP="${CMAKE_BINARY_DIR}/ayuda.zip")
add_dependencies(test_reportes_comite_ventanas ayuda)
# The regulatory series' window: its PDF, spreadsheet and SITI commands.
vesko_gui_test(test_regulatorio_ventana accounting/test_regulatorio_ventana.cpp)
target_compile_definitions(test_regulatorio_ventana PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
