# The deposits and social capital reports of a period for the supervision
# committee and the CNBV.
vesko_test(test_savings_committee_reports savings/test_reportes_comite_db.cpp)
