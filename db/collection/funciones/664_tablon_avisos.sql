-- Notice-board report (Cobranza > Reportes > Tablon Avisos): the notices
-- left on the members' files in a period.
--
-- Rule: one line per notice dated (fechatablon) from p_fechaini to
-- p_fechafin, both included, of branch p_sucursalid (the notice's branch; 0:
-- all), of the members whose key is in the range (fcobranzaclave: empty
-- ends are open), of the gestor p_gestor (the notice's serie; '<TODOS>' or
-- empty: all) and of the notice type at position p_tipo of the types in
-- ascending id order (fcobranzaposicion: 0 or -1 all; a position beyond the
-- catalogue matches nothing).
--   promotor          the gestor's serie and name ("ADM ADMINISTRADOR"), as
--                     the gestor list shows the user; the serie alone when
--                     no user has it;
--   nombre            the member's name (fcobranzanombre);
--   estatus           CANCELADO when the notice was withdrawn (vigente 0);
--                     else VIGENTE while its expiry date is today or later,
--                     VENCIDO after it (the rule of ftablon);
--   texto             the notice's text as stored.
-- Order: notice date, member key, notice id.
CREATE FUNCTION rtablonavisos(p_sucursalid integer, p_fechaini date, p_fechafin date,
    p_clavede text, p_clavea text, p_gestor text, p_tipo integer)
RETURNS TABLE(promotor text, clave text, nombre text, fechatablon date, fechavencimiento date,
              estatus text, texto text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(810);
  SELECT fverificafechas(p_fechaini, p_fechafin);
  WITH k AS (
    SELECT fcobranzaposicion(ARRAY(SELECT tipotablonid FROM tipotablon), p_tipo) AS tipo)
  SELECT CASE WHEN u.serie IS NULL THEN rtrim(t.serie) ELSE rtrim(u.serie) || ' ' || btrim(u.nombre) END,
         c.clave::text,
         fcobranzanombre(c.personaid, c.razonsocial, c.paterno, c.materno, c.nombre),
         t.fechatablon, t.fechavencimiento,
         CASE WHEN t.vigente = 0 THEN 'CANCELADO'
              WHEN t.fechavencimiento >= current_date THEN 'VIGENTE'
              ELSE 'VENCIDO' END,
         t.texto::text
    FROM tablon t
    CROSS JOIN k
    JOIN cliente c ON c.clienteid = t.clienteid
    LEFT JOIN usuario u ON u.serie = t.serie
   WHERE t.fechatablon BETWEEN p_fechaini AND p_fechafin
     AND (coalesce(p_sucursalid, 0) = 0 OR t.sucursalid = p_sucursalid)
     AND fcobranzaclave(c.clave, p_clavede, p_clavea)
     AND (fcobranzatodos(p_gestor) OR rtrim(t.serie) = btrim(p_gestor))
     AND (k.tipo IS NULL OR t.tipotablonid = k.tipo)
   ORDER BY t.fechatablon, c.clave, t.tablonid
$$;
