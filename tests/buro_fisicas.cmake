# The persons' credit-bureau files (layouts 14, 13, base and partial, with
# the partial file's EXT text), in the database.
vesko_test(test_buro_fisicas_db loan_fixture.cpp bureaus/test_buro_fisicas_db.cpp)
