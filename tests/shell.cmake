# The program's start-up, login and session.
add_executable(login_probe login_probe.cpp)
target_link_libraries(login_probe PRIVATE vesko_testsupport)
target_precompile_headers(login_probe REUSE_FROM vesko_testsupport)

vesko_gui_test(test_login test_login.cpp)
target_compile_definitions(test_login PRIVATE VESKO_LOGIN_PROBE="$<TARGET_FILE:login_probe>")
add_dependencies(test_login login_probe)
