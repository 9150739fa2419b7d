# A loan's rows under ordinary users' psql sessions: a loan written by
# INSERT is held as its save is, a guarantor is another named person
# counted once, every payout asks for an active member, a payout whose
# renewal is authorised stays, and a ruled loan is neither deleted nor
# changed.
vesko_test(test_prestamo_filas test_prestamo_filas.cpp)
