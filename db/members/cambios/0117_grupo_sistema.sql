-- Group 1 is the one the individual loan window files every loan it saves
-- under (fgrupoprestamo): the system's group of individual loans. A group
-- made by hand never takes that number: the groups' numbering goes on from
-- 2 (or from the last group made, when later). A database whose group 1 is
-- already a group of members keeps it as it is.
SELECT setval('grupo_grupoid_seq',
              greatest((SELECT last_value FROM grupo_grupoid_seq), coalesce((SELECT max(grupoid) FROM grupo), 0), 1),
              true);
