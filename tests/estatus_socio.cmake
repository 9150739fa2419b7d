# A member's status over time, as ordinary users' psql sessions try it:
# every move dated, the counts at a date reading it; credit lines and
# groups only for active members.
vesko_test(test_estatus_socio test_estatus_socio.cpp)
