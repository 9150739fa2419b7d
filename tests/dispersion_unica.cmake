# A loan's money goes out once, on the day its dates say, and an undone
# payout leaves nothing owed: tranches, a cancelled disbursement and a
# cancelled payment order under ordinary users' psql sessions.
vesko_test(test_dispersion_unica test_dispersion_unica.cpp)
