-- Two lists of Promoción > Reportes: the members' savings and investment
-- contracts (Contratos) and the solidarity groups (Grupos).

-- Contracts (module 207): one line per contract of a savings-on-demand or a
-- fixed-term investment product (classifications 1 and 2; share capital and
-- leasing are not listed), of branch p_sucursalid (the contract's branch;
-- 0: all), of a member whose key is in the range p_clavede .. p_clavea
-- (fcobranzaclave: empty ends are open, a reversed range gives nothing), of
-- promoter p_promotor (the contract's; '<TODOS>' or empty: all) and in the
-- p_estatus-th contract status by ascending id (fcobranzaposicion: 0 and -1
-- all). No money is worked out here:
--   monto  the contract's amount as it was opened (0 for savings on demand);
--   tasa   the contract's yearly rate, at the precision it is kept.
-- Order: member key, contract number.
CREATE FUNCTION rcontratos(p_sucursalid integer, p_clavede text, p_clavea text, p_promotor text,
    p_estatus integer)
RETURNS TABLE(promotor text, clave text, nombre text, rfc text, nocontrato text, entrega date,
              vencimiento date, producto text, descproducto text, monto numeric, tasa numeric, estatus text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(207);
  SELECT btrim(k.promotor), c.clave::text,
         fcobranzanombre(c.personaid, c.razonsocial, c.paterno, c.materno, c.nombre),
         c.rfc::text, lpad(k.nocontrato::text, 6, '0'), k.fechacontrato, k.fechavencimiento,
         btrim(k.producto), p.descripcion::text, k.monto, k.tasa, e.descripcion::text
    FROM contrato k
    JOIN productop p ON p.clave = k.producto AND p.clasificacionproductoid IN (1, 2)
    JOIN cliente c ON c.clienteid = k.clienteid
    JOIN estatuscontrato e ON e.estatuscontratoid = k.estatuscontratoid
    CROSS JOIN (SELECT fcobranzaposicion(array_agg(estatuscontratoid), p_estatus) AS id
                  FROM estatuscontrato) s
   WHERE (coalesce(p_sucursalid, 0) = 0 OR k.sucursalid = p_sucursalid)
     AND fcobranzaclave(c.clave, p_clavede, p_clavea)
     AND (fcobranzatodos(p_promotor) OR k.promotor = btrim(p_promotor))
     AND (s.id IS NULL OR k.estatuscontratoid = s.id)
   ORDER BY c.clave, k.nocontrato
$$;

-- Groups (module 206): one line per group of branch p_sucursalid (0: all):
--   clave        the group's id;
--   horapago     its payment hour as written;
--   integrantes  how many of its members are active members (status SOCIO
--                ACTIVO, 2) today;
--   referencia   where the group is found: the address reference of its
--                first member (lowest number in the group), empty when it
--                has no members.
-- With p_sucursalid = 0 the groups come by branch (ascending id), each
-- branch closed by a SUB-TOTAL line: clave the branch's number of groups,
-- integrantes the sum of its groups' active members, referencia the
-- branch's name. A TOTAL line closes the list (clave the number of groups,
-- integrantes the sum of active members); no groups: no lines at all.
-- Within a branch the groups come by name, then id.
CREATE FUNCTION rgrupos(p_sucursalid integer)
RETURNS TABLE(clave text, nombre text, horapago text, integrantes text, referencia text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(206);
  WITH miembros AS (
    SELECT i.grupoid, count(*) FILTER (WHERE c.estatusclienteid = 2) AS activos,
           (array_agg(btrim(c.referenciadomicilio) ORDER BY i.numero, i.integranteid))[1] AS referencia
      FROM integrante i
      JOIN cliente c ON c.clienteid = i.clienteid
     GROUP BY i.grupoid),
  grupos AS (
    SELECT g.grupoid, g.sucursalid, g.nombre::text AS nombre, btrim(g.horapago) AS horapago,
           coalesce(m.activos, 0) AS activos, coalesce(m.referencia, '') AS referencia
      FROM grupo g
      LEFT JOIN miembros m ON m.grupoid = g.grupoid
     WHERE coalesce(p_sucursalid, 0) = 0 OR g.sucursalid = p_sucursalid)
  SELECT x.clave, x.nombre, x.horapago, x.integrantes, x.referencia
    FROM (SELECT 0 AS orden, g.sucursalid, 0 AS cierre, g.nombre AS xnombre, g.grupoid,
                 g.grupoid::text AS clave, g.nombre, g.horapago, g.activos::text AS integrantes, g.referencia
            FROM grupos g
          UNION ALL
          SELECT 0, g.sucursalid, 1, '', 0, count(*)::text, 'SUB-TOTAL', '', sum(g.activos)::text,
                 coalesce(min(s.nombre::text), '')
            FROM grupos g LEFT JOIN sucursal s ON s.sucursalid = g.sucursalid
           WHERE coalesce(p_sucursalid, 0) = 0
           GROUP BY g.sucursalid
          UNION ALL
          SELECT 1, 0, 0, '', 0, count(*)::text, 'TOTAL', '', sum(g.activos)::text, ''
            FROM grupos g HAVING count(*) > 0) x
   ORDER BY x.orden, x.sucursalid, x.cierre, x.xnombre, x.grupoid
$$;
