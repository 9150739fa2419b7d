# The balance inquiry of a member or a group and its viewers.
vesko_test(test_consulta_saldos_db loan_fixture.cpp consulta/test_consulta_saldos_db.cpp)
