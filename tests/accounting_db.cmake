# The journal-entry windows' reads: the entries of a period, an entry's
# print (rendered through the markup kit), its last change.
vesko_gui_test(test_polizas_db accounting/test_polizas_db.cpp)
target_compile_definitions(test_polizas_db PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# The chart filter, the period lists and the exercise closing, on the books.
vesko_test(test_ejercicio_db accounting/test_ejercicio_db.cpp)
# The suppliers' list filter.
vesko_test(test_proveedores_db accounting/test_proveedores_db.cpp)
# The trial balance, its debtor/creditor statement, the ledger and the
# movement auxiliaries, on the books (the markup through the program's
# renderer).
vesko_gui_test(test_balanza_db accounting/test_balanza_db.cpp)
target_compile_definitions(test_balanza_db PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# The balance sheets, the changes in capital and the catalogue annexes, on
# the books (the markup through the program's renderer).
vesko_gui_test(test_balance_db accounting/test_balance_db.cpp)
target_compile_definitions(test_balance_db PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# The general ledger, the account balances, the balance transfer, the
# journal and the chart of accounts report, on the books.
vesko_test(test_libros_db accounting/test_libros_db.cpp)
target_compile_definitions(test_libros_db PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# The income statements, the sources and uses, the financial ratios and the
# entity state with its members' report, on the books (the markup through
# the program's renderer).
vesko_gui_test(test_resultados_db accounting/test_resultados_db.cpp)
target_compile_definitions(test_resultados_db PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# The balance sheet and the income statement agree on the result of the
# exercise, with an earlier exercise unclosed and once it is closed, in
# every statement that shows it.
vesko_gui_test(test_estados_acuerdo_db accounting/test_estados_acuerdo_db.cpp)
target_compile_definitions(test_estados_acuerdo_db PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# The regulatory series: their settings, PDF markup and SITI text, the R04
# rows against the CNBV portfolio (the markup through the program's
# renderer).
vesko_gui_test(test_regulatorio_db loan_fixture.cpp accounting/test_regulatorio_db.cpp)
target_compile_definitions(test_regulatorio_db PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# The rows of the regulatory series drawn from our records: deposits, staff
# designations and leaves, liquidity and capital ledger lines, operating
# counts by branch.
vesko_test(test_regulatorio_filas_db accounting/test_regulatorio_filas_db.cpp)
target_compile_definitions(test_regulatorio_filas_db PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# The chart of accounts against what uses it: deletes refused naming the
# user, accounts kept active while the books speak of them, the tax
# authority's chart file and its closing trial balance.
vesko_test(test_catalogo_sat_db accounting/test_catalogo_sat_db.cpp)
