-- Every loan is filed under a group: the individual loan window files the
-- loans it saves under group 1, the group loan windows under their group.
-- A loan stored in group 0 (written by a call that sent no group, or
-- renewed, restructured or copied from such a loan, which kept its group)
-- could not be authorised in "Dictamen", which refused it with "No ha
-- especificado el Grupo", nor could its renewal. Those loans go to group 1,
-- where the window would have filed them; their change log keeps the
-- snapshot of the change. Plain SQL: it runs again without changing
-- anything.
UPDATE prestamo SET grupoid = 1 WHERE grupoid <= 0;
