-- One risk level per member: a member's file and its know-your-customer
-- profile held levels of their own, and windows showed one or the other.
-- The profile's level, the one the lists, the alerts and the files read,
-- becomes the file's too; from now on saving either window writes both.
UPDATE cliente c SET nivelriesgoid = k.nivelriesgoid
  FROM clientepld k
 WHERE k.clienteid = c.clienteid AND c.nivelriesgoid IS DISTINCT FROM k.nivelriesgoid;
