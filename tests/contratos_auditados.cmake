# Every contract holds what it pledges, whatever wrote it: a contract keeps
# its member while anything ties it to that member, and a late
# reinvestment's months add up to what its maturities pay.
vesko_test(test_contratos_auditados savings/test_contratos_auditados.cpp)
