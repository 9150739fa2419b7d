-- The prevention desk's clients report (module 1110) and the list of the
-- internal notes of worrying operations (module 1115).

-- The members admitted (given a key; cliente.fechaalta) between two dates,
-- with the sixteen columns the compliance area reads of each, by key.
--
-- Filters, each as the report's window sends it:
--   p_sucursalid      0 every branch, otherwise the member's branch;
--   p_tipoclienteid   the client type's id; 0 ("<TODOS>") or -1 (none
--                     chosen) every type;
--   p_estatusclienteid the same for the member's status;
--   p_promotor        the promoter's user code; '' or '<TODOS>' every one;
--   p_sexo            0 men, 1 women (cliente.sexo); 2 ("<TODOS>") or -1
--                     (none chosen) both. A company (personaid 2) has no
--                     gender, whatever its file holds in sexo: a gender
--                     never lists it, as in the member files report.
-- A start after the end lists nobody.
--
-- The member file holds no product or currency of its own: "Producto" is
-- the nature of the member's operations as declared (naturaleza, "AHORRO"),
-- "Operacion" its declared operation type, and every member operates in
-- national currency (MXN). "Nivel" is the member's risk level
-- (fnivelriesgocliente), "SIN NIVEL" when it has none.
CREATE FUNCTION rclientespld(p_sucursalid integer, p_desde date, p_hasta date,
    p_tipoclienteid integer, p_estatusclienteid integer, p_promotor text, p_sexo integer)
RETURNS TABLE(clave text, nombre text, producto text, nivel text, operacion text, moneda text,
              direccion text, telefono text, fechanacimiento text, paisnacimiento text,
              estadonacimiento text, nacionalidad text, genero text, ocupacion text, rfc text,
              curp text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(1110);
  SELECT fverificafechas(p_desde, p_hasta);
  SELECT c.clave::text,
         fnombreclientepld(c.personaid, c.razonsocial, c.paterno, c.materno, c.nombre),
         c.naturaleza::text,
         coalesce(n.descripcion::text, 'SIN NIVEL'),
         c.tipooperacion::text,
         'MXN'::text,
         btrim(regexp_replace(
           btrim(c.calle || ' ' || c.noext || CASE WHEN btrim(c.noint) <> '' THEN ' INT. ' || c.noint ELSE '' END)
           || coalesce(', ' || co.nombre, '') || coalesce(', ' || m.nombre, '') || coalesce(', ' || e.nombre, '')
           || CASE WHEN c.cp > 0 THEN ', C.P. ' || lpad(c.cp::text, 5, '0') ELSE '' END,
           '\s+', ' ', 'g')),
         coalesce(nullif(btrim(c.telefonocasa), ''), nullif(btrim(c.celular), ''),
                  nullif(btrim(c.telefonotrabajo), ''), ''),
         to_char(c.fechanacimiento, 'DD/MM/YYYY'),
         coalesce(pa.descripcion::text, ''),
         coalesce(en.nombre::text, ''),
         coalesce(na.descripcion::text, ''),
         fsexocliente(c.personaid, c.sexo),
         coalesce(o.nombre::text, ''),
         c.rfc::text,
         c.curp::text
    FROM cliente c
    LEFT JOIN nivelriesgo n ON n.nivelriesgoid = fnivelriesgocliente(c.clienteid)
    LEFT JOIN colonia co ON co.coloniaid = c.coloniaid
    LEFT JOIN municipio m ON m.municipioid = c.municipioid
    LEFT JOIN estado e ON e.estadoid = c.estadoid
    LEFT JOIN pais pa ON pa.paisid = c.paisnacimientoid
    LEFT JOIN estado en ON en.estadoid = c.estadonacimientoid
    LEFT JOIN nacionalidad na ON na.nacionalidadid = c.nacionalidadid
    LEFT JOIN ocupacion o ON o.ocupacionid = c.ocupacionid
   WHERE btrim(c.clave) <> ''
     AND c.fechaalta::date BETWEEN p_desde AND p_hasta
     AND (coalesce(p_sucursalid, 0) = 0 OR c.sucursalid = p_sucursalid)
     AND (coalesce(p_tipoclienteid, 0) <= 0 OR c.tipoclienteid = p_tipoclienteid)
     AND (coalesce(p_estatusclienteid, 0) <= 0 OR c.estatusclienteid = p_estatusclienteid)
     AND (btrim(coalesce(p_promotor, '')) IN ('', '<TODOS>')
          OR upper(btrim(c.promotor)) = upper(btrim(p_promotor)))
     AND (coalesce(p_sexo, -1) NOT IN (0, 1) OR (c.personaid <> 2 AND c.sexo = p_sexo))
   ORDER BY c.clave, c.clienteid
$$;

-- Every note of a worrying operation, the newest first: the user who wrote
-- it (code and name), its date as dd/mm/yyyy and its text.
CREATE FUNCTION sipreocupantegrid()
RETURNS TABLE(usuario text, fecha text, concepto text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(1115);
  SELECT btrim(rtrim(i.usuario) || ' ' || coalesce(u.nombre, '')),
         coalesce(to_char(i.fecha, 'DD/MM/YYYY'), ''),
         i.concepto::text
    FROM ipreocupante i
    LEFT JOIN usuario u ON u.serie = i.usuario
   ORDER BY i.fecha DESC, i.ipreocupanteid DESC
$$;
