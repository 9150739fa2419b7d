# A cash-desk folio's cancellation undoes its operation whole or refuses it
# in words: a maturity, a waiver's key, a payment on a loan written off
# since, and the cash that the prevention figures count.
vesko_test(test_cancelacion_folio test_cancelacion_folio.cpp)
