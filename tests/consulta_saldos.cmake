# The balance inquiry of a member or a group and its viewers.
vesko_test(test_consulta_saldos_db loan_fixture.cpp consulta/test_consulta_saldos_db.cpp)
vesko_gui_test(test_consulta_saldos_ventanas consulta/test_consulta_saldos_ventanas.cpp)
target_compile_definitions(test_consulta_saldos_ventanas PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
