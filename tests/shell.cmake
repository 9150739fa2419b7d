# The program's start-up, login and session, the main window and its timer.
vesko_test(test_reloj test_reloj.cpp)

add_executable(login_probe login_probe.cpp)
target_link_libraries(login_probe PRIVATE vesko_testsupport)

vesko_gui_test(test_login test_login.cpp)
target_compile_definitions(test_login PRIVATE VESKO_LOGIN_PROBE="$<TARGET_FILE:login_probe>")
add_dependencies(test_login login_probe)

vesko_gui_test(test_frame test_frame.cpp)
target_compile_definitions(test_frame PRIVATE VESKO_AYUDA_ZIP="${CMAKE_BINARY_DIR}/ayuda.zip"
                                              VESKO_ASSETS="${CMAKE_SOURCE_DIR}/assets")
add_dependencies(test_frame ayuda)
# Opening the files the program writes, and what the user is told when
# nothing opens them.
vesko_gui_test(test_abrir_archivo test_abrir_archivo.cpp)
# What the desktop refuses by itself (impossible dates, over-long pastes)
# and the boxes that say so.
vesko_gui_test(test_captura test_captura.cpp)
