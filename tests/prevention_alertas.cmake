# Anti-money-laundering alerts: the rules that raise them (cash desk and
# loan payments), the monitoring list and the review window.
vesko_gui_test(test_prevention_alertas prevention/test_alertas_pld.cpp)
target_compile_definitions(test_prevention_alertas PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
