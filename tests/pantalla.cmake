# Every window at 1366 x 768: size, overlapping controls, cut labels and
# fields, hidden tabs; the program's language (Spanish dates and boxes).
vesko_gui_test(test_pantalla test_pantalla.cpp test_idioma.cpp)
target_compile_definitions(test_pantalla PRIVATE VESKO_AYUDA_ZIP="${CMAKE_BINARY_DIR}/ayuda.zip")
target_link_libraries(test_pantalla PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(test_pantalla ayuda)
