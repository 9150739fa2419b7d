# The reports of operations to the money-laundering authority on the
# server: relevant, unusual and worrying operations and their files.
vesko_test(test_prevention_rop_db prevention/test_rop_db.cpp)
