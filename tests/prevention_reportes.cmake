# Anti-money-laundering reports of the alerts: the analysis of a range with
# the operations' receipts and the alerts of a month.
vesko_gui_test(test_prevention_reportes prevention/test_alertas_reportes.cpp)
target_compile_definitions(test_prevention_reportes PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
