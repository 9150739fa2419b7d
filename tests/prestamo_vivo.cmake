# A paid-out loan under ordinary users' psql sessions: its schedule,
# tranches, guarantees, guarantors and group member stay as agreed; a
# write-off and a collection action name a collector and a date the books
# allow.
vesko_test(test_prestamo_vivo test_prestamo_vivo.cpp)
