# A contract keeps what it pledges: every debit, an undo included, and its
# closing, under ordinary users' psql sessions; the writers of its balance
# read off the catalogue.
vesko_test(test_contrato_comprometido test_contrato_comprometido.cpp)
