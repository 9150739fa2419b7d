# Recovery by date: the collectors' commission on the payments of a period,
# in the database and in its window.
vesko_gui_test(test_recuperacion collection/test_recuperacion.cpp)
target_compile_definitions(test_recuperacion PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                                     VESKO_AYUDA_ZIP="${CMAKE_BINARY_DIR}/ayuda.zip")
add_dependencies(test_recuperacion ayuda)
