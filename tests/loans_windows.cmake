# The individual loan window and what the database tells it of a borrower.
vesko_test(test_loans_credit loan_fixture.cpp loans/test_credito_socio.cpp)
vesko_gui_test(test_loans_windows loans/test_dlgprestamo.cpp)
target_compile_definitions(test_loans_windows PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# Credit lines, loan products and the instalment editor.
vesko_test(test_loans_lines_db loan_fixture.cpp loans/test_lineas_db.cpp)
vesko_gui_test(test_loans_catalogue_windows loans/test_lineas_ventana.cpp loans/test_productos_ventana.cpp)
# The loan's guarantors, guarantees and tranches, its save and the guarantor consultations.
vesko_gui_test(test_loans_guarantors loans/test_avales_garantias.cpp)
# The loan lists, their commands and the loan's printed forms (the real
# pdftk on the tests' own template).
vesko_gui_test(test_loans_list loans/test_lista_prestamos.cpp)
target_compile_definitions(test_loans_list PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VESKO_FORMAS_PRUEBA="${CMAKE_CURRENT_BINARY_DIR}/formas")
add_dependencies(test_loans_list formas_prueba)
# Loan servicing: status ruling, write-off, instalments, documents, change
# log and interest-waiver keys.
vesko_gui_test(test_loans_servicing loans/test_servicio_prestamo.cpp)
# The portfolio's bucket reports (Reportes Financiera).
vesko_gui_test(test_loans_portfolio_reports loans/test_reportes_cartera.cpp)
target_compile_definitions(test_loans_portfolio_reports PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# The loans granted in a period (Colocacion de Préstamos).
vesko_gui_test(test_loans_granted_report loans/test_prestamos_otorgados.cpp)
target_compile_definitions(test_loans_granted_report PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# The loan balances at a date and the portfolio statement (Saldos de préstamos).
vesko_gui_test(test_loans_balances_report loans/test_saldos_prestamos.cpp)
target_compile_definitions(test_loans_balances_report PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# The insurer's listings (Reportes Aseguradora).
vesko_gui_test(test_loans_insurer_reports loans/test_reportes_aseguradora.cpp)
target_compile_definitions(test_loans_insurer_reports PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# The loan account statement: its functions, its window and its demo loan.
vesko_gui_test(test_loans_statement loan_fixture.cpp loans/test_estado_cuenta.cpp)
target_compile_definitions(test_loans_statement PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# What each portfolio report window's commands, lists, clicks and keys reach.
vesko_gui_test(test_loans_report_bindings loans/test_enlaces_cartera.cpp)
target_compile_definitions(test_loans_report_bindings PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                                              VESKO_AYUDA_ZIP="${CMAKE_BINARY_DIR}/ayuda.zip")
add_dependencies(test_loans_report_bindings ayuda)
# The loan balances by status and the instalment balances (Saldos Cartera).
vesko_gui_test(test_loans_balances_reports loans/test_saldos_estatus.cpp)
target_compile_definitions(test_loans_balances_reports PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
