-- The entity's risk matrix (Prevención > Matriz de riesgo de la entidad,
-- module 1104): how the members of a branch (0: every branch) spread over
-- the risk levels at the last day of a period, factor by factor, and the
-- entity's weighted level. Composed whole as a document (markup); the
-- window prints it or saves it unchanged as a spreadsheet file.
--
-- Rule:
--   * the members counted are those active at the period's last day: status
--     "SOCIO ACTIVO" (2) at that day in the dated history of their status
--     (fclientesestatusfecha, the rule every count of members at a date
--     reads), of the branch asked for (every branch with 0);
--   * a member's level is its risk profile's ("Conoce a tu cliente",
--     clientepld, the one the alerts read), else the one of its file
--     (cliente.nivelriesgoid); a member without either counts under
--     "SIN NIVEL";
--   * the level columns follow the score bands, lowest first (levels
--     without a band after them, by id), then SIN NIVEL and the row's total;
--   * factors: TIPO DE SOCIO (the kind of person of the file), NACIONALIDAD
--     (blank: "SIN NACIONALIDAD"), OCUPACIÓN (the occupation, or a
--     company's activity), PRODUCTO (every savings product in which the
--     member holds a contract with a balance other than zero at the day,
--     and every loan product of the member's loans open at the day (the
--     loan position, fcarterafecha: a written-off loan too, a product the
--     member still owes on); a member holding several counts once in
--     each, one holding none under "SIN PRODUCTO") and TERRITORIO
--     (state / municipality of the member's address); each value with at
--     least one member is a row;
--   * weighted level: each level weighs its position in the column order
--     (1 the lowest band, 2 the next ...); the entity's value is the sum of
--     weight times members of that level, divided by the members with a
--     level (SIN NIVEL left out), shown with two decimals; the level it
--     falls in is the one whose weight is that value rounded to the nearest
--     whole (halves up). With no member holding a level, "SIN NIVEL".
-- An exercise outside 1900-2100 or a period outside 1-12 gives no row.
CREATE FUNCTION fmatrizentidadxml(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(texto text)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_fin date;
  v_sucursal text;
BEGIN
  PERFORM fverificapermiso(1104);
  SELECT f.fin INTO v_fin FROM fperiodoreporte(p_ejercicio, p_periodo) f;
  IF v_fin IS NULL THEN
    RETURN;
  END IF;
  SELECT s.nombre INTO v_sucursal FROM fsucursalestado(coalesce(p_sucursalid, 0)) s;
  RETURN QUERY
  WITH niveles AS (
    SELECT n.nivelriesgoid, n.descripcion::text AS descripcion,
           row_number() OVER (ORDER BY n.puntosdesde NULLS LAST, n.nivelriesgoid) AS peso
      FROM nivelriesgo n
  ),
  columnas AS (
    SELECT nv.nivelriesgoid, nv.descripcion, nv.peso FROM niveles nv
    UNION ALL
    SELECT 0, 'SIN NIVEL', (SELECT count(*) FROM niveles) + 1
  ),
  socios AS MATERIALIZED (
    SELECT c.clienteid, coalesce(nv.nivelriesgoid, 0) AS nivelriesgoid, c.personaid, c.nacionalidadid,
           c.ocupacionid, c.estadoid, c.municipioid
      FROM fclientesestatusfecha(v_fin) h
      JOIN cliente c ON c.clienteid = h.clienteid
      LEFT JOIN clientepld k ON k.clienteid = c.clienteid
      LEFT JOIN niveles nv ON nv.nivelriesgoid = coalesce(k.nivelriesgoid, c.nivelriesgoid)
     WHERE h.estatusclienteid = 2
       AND (coalesce(p_sucursalid, 0) = 0 OR c.sucursalid = p_sucursalid)
  ),
  productos AS (
    SELECT DISTINCT k.clienteid, btrim(p.descripcion) AS producto
      FROM fsaldoscontratos(v_fin) sc
      JOIN contrato k ON k.contratoid = sc.contratoid
      JOIN productop p ON p.clave = k.producto
     WHERE sc.saldo <> 0 AND k.clienteid IN (SELECT s.clienteid FROM socios s)
    UNION
    SELECT cf.clienteid, coalesce(nullif(btrim(pa.descripcion), ''), btrim(cf.producto))
      FROM fcarterafecha(0, v_fin) cf
      LEFT JOIN productoa pa ON pa.clave = cf.producto
     WHERE cf.clienteid IN (SELECT s.clienteid FROM socios s)
  ),
  factores AS (
    SELECT 1 AS orden, coalesce(pe.descripcion::text, '') AS valor, s.clienteid, s.nivelriesgoid
      FROM socios s LEFT JOIN persona pe ON pe.personaid = s.personaid
    UNION ALL
    SELECT 2, coalesce(na.descripcion::text, 'SIN NACIONALIDAD'), s.clienteid, s.nivelriesgoid
      FROM socios s LEFT JOIN nacionalidad na ON na.nacionalidadid = s.nacionalidadid
    UNION ALL
    SELECT 3, coalesce(o.nombre::text, ''), s.clienteid, s.nivelriesgoid
      FROM socios s LEFT JOIN ocupacion o ON o.ocupacionid = s.ocupacionid
    UNION ALL
    SELECT 4, coalesce(pr.producto, 'SIN PRODUCTO'), s.clienteid, s.nivelriesgoid
      FROM socios s LEFT JOIN productos pr ON pr.clienteid = s.clienteid
    UNION ALL
    SELECT 5, coalesce(btrim(e.nombre), '') || ' / ' || coalesce(btrim(m.nombre), ''), s.clienteid, s.nivelriesgoid
      FROM socios s
      LEFT JOIN estado e ON e.estadoid = s.estadoid
      LEFT JOIN municipio m ON m.municipioid = s.municipioid
  ),
  conteos AS (
    SELECT f.orden, f.valor, f.nivelriesgoid, count(*) AS socios
      FROM factores f GROUP BY f.orden, f.valor, f.nivelriesgoid
  ),
  renglones AS (
    SELECT x.orden, x.valor,
           string_agg('<td align="right">' || coalesce(ct.socios, 0) || '</td>', '' ORDER BY co.peso)
           || '<td align="right"><b>' || (SELECT sum(t.socios) FROM conteos t
                                           WHERE t.orden = x.orden AND t.valor = x.valor) || '</b></td>' AS celdas
      FROM (SELECT DISTINCT t.orden, t.valor FROM conteos t) x
      CROSS JOIN columnas co
      LEFT JOIN conteos ct ON ct.orden = x.orden AND ct.valor = x.valor AND ct.nivelriesgoid = co.nivelriesgoid
     GROUP BY x.orden, x.valor
  ),
  tablas AS (
    SELECT t.orden, t.titulo,
           (SELECT string_agg('<tr><td>' || fxmltexto(r.valor) || '</td>' || r.celdas || '</tr>', '' ORDER BY r.valor)
              FROM renglones r WHERE r.orden = t.orden) AS cuerpo
      FROM (VALUES (1, 'TIPO DE SOCIO'), (2, 'NACIONALIDAD'), (3, 'OCUPACIÓN'), (4, 'PRODUCTO'),
                   (5, 'TERRITORIO')) t(orden, titulo)
  ),
  encabezado AS (
    SELECT string_agg('<th>' || fxmltexto(co.descripcion) || '</th>', '' ORDER BY co.peso) || '<th>TOTAL</th>' AS celdas
      FROM columnas co
  ),
  ponderado AS (
    SELECT sum(nv.peso * n.socios) AS puntos, sum(n.socios) AS socios
      FROM (SELECT s.nivelriesgoid, count(*) AS socios FROM socios s WHERE s.nivelriesgoid <> 0
             GROUP BY s.nivelriesgoid) n
      JOIN niveles nv ON nv.nivelriesgoid = n.nivelriesgoid
  ),
  desglose AS (
    SELECT string_agg('<tr><td>' || fxmltexto(nv.descripcion) || '</td><td align="right">' || nv.peso
                      || '</td><td align="right">' || coalesce(n.socios, 0) || '</td><td align="right">'
                      || nv.peso * coalesce(n.socios, 0) || '</td></tr>', '' ORDER BY nv.peso) AS cuerpo
      FROM niveles nv
      LEFT JOIN (SELECT s.nivelriesgoid, count(*) AS socios FROM socios s GROUP BY s.nivelriesgoid) n
        ON n.nivelriesgoid = nv.nivelriesgoid
  )
  SELECT '<html><body>'
         || fencabezadoestado(v_sucursal, 'MATRIZ DE RIESGO DE LA ENTIDAD AL ' || fformatofecha(v_fin), 0)
         || (SELECT string_agg('<p><b>' || fxmltexto(t.titulo) || '</b></p>'
                               || '<table border="1" cellpadding="1" width="190"><col width="60"/>'
                               || '<thead><tr bgcolor="#C8D7E6"><th>' || fxmltexto(t.titulo) || '</th>'
                               || h.celdas || '</tr></thead>'
                               || '<tbody>' || coalesce(t.cuerpo, '') || '</tbody></table><br/>', '' ORDER BY t.orden)
               FROM tablas t CROSS JOIN encabezado h)
         || '<p><b>NIVEL DE RIESGO PONDERADO</b></p>'
         || '<table border="1" cellpadding="1" width="120"><col width="45"/>'
         || '<thead><tr bgcolor="#C8D7E6"><th>NIVEL</th><th>PESO</th><th>SOCIOS</th><th>PESO X SOCIOS</th></tr></thead>'
         || '<tbody>' || coalesce(d.cuerpo, '')
         || '<tr><td><b>TOTAL CON NIVEL</b></td><td/><td align="right"><b>' || coalesce(p.socios, 0)
         || '</b></td><td align="right"><b>' || coalesce(p.puntos, 0) || '</b></td></tr>'
         || '</tbody></table><br/>'
         || '<p><b>NIVEL PONDERADO DE LA ENTIDAD: '
         || CASE WHEN coalesce(p.socios, 0) = 0 THEN 'SIN NIVEL'
                 ELSE to_char(round(p.puntos::numeric / p.socios, 2), 'FM999990.00') || ' ('
                      || fxmltexto((SELECT nv.descripcion FROM niveles nv
                                     WHERE nv.peso = floor(p.puntos::numeric / p.socios + 0.5))) || ')' END
         || '</b></p>'
         || '<p>Peso de cada nivel: su posición en el orden de las columnas (1 el más bajo). Nivel ponderado: '
         || 'la suma de peso por socios entre los socios con nivel.</p>'
         || '</body></html>'
    FROM ponderado p CROSS JOIN desglose d;
END
$$;
