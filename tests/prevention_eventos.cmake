# The prevention dialogs' keys, tools, lists, dates and grid events, each
# sent as a person sends it, with what it reaches.
vesko_gui_test(test_prevencion_eventos prevention/test_eventos_pld.cpp)
target_compile_definitions(test_prevencion_eventos PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                                           VESKO_AYUDA_ZIP="${CMAKE_BINARY_DIR}/ayuda.zip")
add_dependencies(test_prevencion_eventos ayuda)
