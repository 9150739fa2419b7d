# The Círculo de Crédito files, the bureau files as XML and the persons'
# Buró files as EXT text, in the database.
vesko_test(test_circulo_db loan_fixture.cpp bureaus/test_circulo_db.cpp)
