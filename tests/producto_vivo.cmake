# A loan product under ordinary users' psql sessions: the terms its live
# loans read stay while they live, and every account it names takes
# postings.
vesko_test(test_producto_vivo test_producto_vivo.cpp)
