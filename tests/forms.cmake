# Printed forms over pdftk with the tests' own generated template, and raw
# receipts through a private CUPS scheduler.
vesko_formas(formas_prueba ${CMAKE_CURRENT_BINARY_DIR}/formas ${CMAKE_CURRENT_SOURCE_DIR}/formas/prueba.campos)
vesko_gui_test(test_formas test_formas.cpp)
target_compile_definitions(test_formas PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                           VESKO_FORMAS_PRUEBA="${CMAKE_CURRENT_BINARY_DIR}/formas")
add_dependencies(test_formas formas_prueba)
vesko_gui_test(test_impresion_cups test_impresion_cups.cpp)
# The working folder scripts/run prepares, with the templates the build makes.
vesko_test(test_plantillas_trabajo test_plantillas_trabajo.cpp)
target_compile_definitions(test_plantillas_trabajo PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                           VESKO_BUILD_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(test_plantillas_trabajo formas ayuda)
