# The printed forms of a member's file, filled by the real pdftk on the
# templates the build generates (build/formas).
vesko_gui_test(test_formatos_expediente test_formatos_expediente.cpp)
target_compile_definitions(test_formatos_expediente PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                           VESKO_FORMAS="${CMAKE_BINARY_DIR}/formas")
add_dependencies(test_formatos_expediente formas)
