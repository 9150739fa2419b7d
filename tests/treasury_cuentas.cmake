# Treasury, second half: printing a bank movement, the reconciliation, the
# payment orders, the deposit upload and the movements report. The
# entry-with-cheque is filled by the real pdftk on the template the build
# generates (build/formas).
vesko_test(test_treasury_money treasury/test_tesoreria_dinero.cpp)
vesko_gui_test(test_treasury_reports treasury/test_impresion.cpp treasury/test_conciliacion.cpp
               treasury/test_opbancomer.cpp treasury/test_carga_depositos.cpp treasury/test_rmovstesoreria.cpp)
target_compile_definitions(test_treasury_reports PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                           VESKO_FORMAS="${CMAKE_BINARY_DIR}/formas")
add_dependencies(test_treasury_reports formas)
