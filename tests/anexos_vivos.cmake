# What hangs off a member's file under ordinary users' psql sessions: the
# officer's risk level, document lines, groups' numbers and the system's
# group, references that point nowhere, prevention records.
vesko_test(test_anexos_vivos test_anexos_vivos.cpp)
