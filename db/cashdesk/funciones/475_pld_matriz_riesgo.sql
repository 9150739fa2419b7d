-- The risk matrix of one member ("Conoce a tu cliente" > Matriz, module
-- 1101): how the member's money-laundering risk scores, factor by factor.
--
-- Rule (points from the tables puntoszona, puntospersona, puntosproducto
-- and puntosinstrumento; the level from the bands of nivelriesgo):
--   * zone: the row of the member's state and municipality; else the row
--     of the state (municipioid 0); else 1 point;
--   * person: a company (persona 2) is MORAL; any other member whose
--     nationality is set and is not the shipped catalogue's MEXICANA (id 1)
--     is EXTRANJERO; everybody else NACIONAL;
--   * the operations of the last 12 months (dated after the same day a year
--     before today, up to today), leaving out cancelled lines and the lines
--     that cancel them: savings movements are INVERSION when their product
--     is a fixed-term investment (clasificacionproducto 2), AHORRO
--     otherwise; loan payments are PRESTAMO;
--   * the instrument of an operation is every kind of tabulation line of
--     its cash transaction, paid in or handed out: notes and coins
--     (instrumento.valor > 0) are EFECTIVO, the cheque (16) CHEQUE, the
--     transfer TRANSFERENCIA; an operation whose transaction counted
--     nothing (an operation outside the till) is a TRANSFERENCIA;
--   * one row per (product, instrument) used; without any operation one row
--     "SIN OPERACIONES" whose product and instrument score 0;
--   * total = zone + person + product + instrument points of the row; a kind
--     missing from its table scores 0;
--   * level: the level whose band holds the total; a total below every band
--     takes the lowest band's level; a total in no band (a gap the
--     institution left) is 0, "SIN NIVEL".
-- An unknown member gives no row.
CREATE FUNCTION smatrizriesgo(p_clienteid integer)
RETURNS TABLE(pais text, estado text, municipio text, riesgozona integer, nacionalidad text,
              persona text, riesgopersona integer, producto text, riesgoproducto integer,
              instrumento text, riesgoinstrumento integer, totalpuntos integer,
              nivelriesgoid integer, nivelriesgo text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(1101);
  WITH socio AS (
    SELECT c.clienteid,
           coalesce((SELECT p.descripcion::text FROM pais p WHERE p.paisid = 1), 'MÉXICO') AS pais,
           coalesce(e.nombre::text, '') AS estado, coalesce(m.nombre::text, '') AS municipio,
           coalesce((SELECT z.puntos FROM puntoszona z WHERE z.estadoid = c.estadoid AND z.municipioid = c.municipioid),
                    (SELECT z.puntos FROM puntoszona z WHERE z.estadoid = c.estadoid AND z.municipioid = 0),
                    1) AS riesgozona,
           coalesce(na.descripcion::text, '') AS nacionalidad,
           CASE WHEN c.personaid = 2 THEN 'MORAL'
                WHEN c.nacionalidadid IS NOT NULL AND c.nacionalidadid <> 1 THEN 'EXTRANJERO'
                ELSE 'NACIONAL' END AS persona
      FROM cliente c
      LEFT JOIN estado e ON e.estadoid = c.estadoid
      LEFT JOIN municipio m ON m.municipioid = c.municipioid
      LEFT JOIN nacionalidad na ON na.nacionalidadid = c.nacionalidadid
     WHERE c.clienteid = p_clienteid
  ),
  operacion AS (
    SELECT CASE WHEN p.clasificacionproductoid = 2 THEN 'INVERSION' ELSE 'AHORRO' END AS producto,
           m.transaccionid
      FROM movimientoahorro m
      JOIN contrato k ON k.contratoid = m.contratoid
      JOIN productop p ON p.clave = k.producto
     WHERE m.clienteid = p_clienteid AND m.reversoid = 0
       AND m.fecha > (current_date - interval '12 months')::date AND m.fecha <= current_date
       AND NOT EXISTS (SELECT 1 FROM movimientoahorro r WHERE r.reversoid = m.movimientoid)
    UNION ALL
    SELECT 'PRESTAMO', a.transaccionid
      FROM abono a
     WHERE a.clienteid = p_clienteid AND a.reversoid = 0
       AND a.fecha > (current_date - interval '12 months')::date AND a.fecha <= current_date
       AND NOT EXISTS (SELECT 1 FROM abono r WHERE r.reversoid = a.abonoid)
  ),
  uso AS (
    SELECT DISTINCT o.producto,
           coalesce(CASE WHEN i.valor > 0 THEN 'EFECTIVO' WHEN i.instrumentoid = 16 THEN 'CHEQUE'
                         WHEN i.instrumentoid IS NOT NULL THEN 'TRANSFERENCIA' END,
                    'TRANSFERENCIA') AS instrumento
      FROM operacion o
      LEFT JOIN tabulacion t ON t.transaccionid = o.transaccionid AND o.transaccionid > 0
      LEFT JOIN instrumento i ON i.instrumentoid = t.instrumentoid
  ),
  renglon AS (
    SELECT u.producto, coalesce(pp.puntos, 0) AS riesgoproducto,
           u.instrumento, coalesce(pi.puntos, 0) AS riesgoinstrumento
      FROM uso u
      LEFT JOIN puntosproducto pp ON pp.tipo = u.producto
      LEFT JOIN puntosinstrumento pi ON pi.tipo = u.instrumento
    UNION ALL
    SELECT 'SIN OPERACIONES', 0, 'SIN OPERACIONES', 0
     WHERE NOT EXISTS (SELECT 1 FROM uso)
  ),
  puntuado AS (
    SELECT s.*, coalesce(pe.puntos, 0) AS riesgopersona, r.producto, r.riesgoproducto, r.instrumento,
           r.riesgoinstrumento,
           s.riesgozona + coalesce(pe.puntos, 0) + r.riesgoproducto + r.riesgoinstrumento AS total
      FROM socio s
      CROSS JOIN renglon r
      LEFT JOIN puntospersona pe ON pe.tipo = s.persona
  )
  SELECT x.pais, x.estado, x.municipio, x.riesgozona, x.nacionalidad, x.persona, x.riesgopersona,
         x.producto, x.riesgoproducto, x.instrumento, x.riesgoinstrumento, x.total,
         coalesce(n.nivelriesgoid, 0), coalesce(n.descripcion::text, 'SIN NIVEL')
    FROM puntuado x
    LEFT JOIN LATERAL (
      SELECT b.nivelriesgoid, b.descripcion FROM nivelriesgo b
       WHERE b.puntosdesde IS NOT NULL
         AND ((x.total >= b.puntosdesde AND (b.puntoshasta IS NULL OR x.total <= b.puntoshasta))
              OR (x.total < b.puntosdesde
                  AND NOT EXISTS (SELECT 1 FROM nivelriesgo o WHERE o.puntosdesde <= x.total)
                  AND b.puntosdesde = (SELECT min(o.puntosdesde) FROM nivelriesgo o)))
       ORDER BY b.puntosdesde, b.nivelriesgoid
       LIMIT 1) n ON true
   ORDER BY x.producto, x.instrumento
$$;

-- The risk matrix as a document (markup): the member, the factors that
-- are the member's own (zone and person, the same on every row) with their
-- points, then one line per product and instrument with its points, total
-- and level as smatrizriesgo gives them, and the level of the highest
-- total. An unknown member gives no row.
CREATE FUNCTION fmatrizclientexml(p_clienteid integer) RETURNS TABLE(xml text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(1101);
  SELECT '<h1>MATRIZ DE RIESGO</h1>'
         || '<p>' || fxmltexto(c.clave) || ' ' || fxmltexto(fnombreclientepld(c.personaid, c.razonsocial, c.paterno,
                                                                              c.materno, c.nombre)) || '</p>'
         || '<p>Fecha: ' || to_char(current_date, 'DD/MM/YYYY') || '</p><br/>'
         || '<table border="1" cellpadding="1" width="190"><col width="30"/><col width="65"/><col width="30"/>'
         || '<col width="65"/>'
         || '<tr><td><b>Pais</b></td><td>' || fxmltexto(min(m.pais)) || '</td><td><b>Estado</b></td><td>'
         || fxmltexto(min(m.estado)) || '</td></tr>'
         || '<tr><td><b>Municipio</b></td><td>' || fxmltexto(min(m.municipio)) || '</td><td><b>Riesgo</b></td><td>'
         || min(m.riesgozona) || '</td></tr>'
         || '<tr><td><b>Nacionalidad</b></td><td>' || fxmltexto(min(m.nacionalidad)) || '</td><td><b>Persona</b></td><td>'
         || min(m.persona) || ' (riesgo ' || min(m.riesgopersona) || ')</td></tr>'
         || '</table><br/>'
         || '<table border="1" cellpadding="1" width="190"><col width="40"/><col width="20"/><col width="40"/>'
         || '<col width="20"/><col width="30"/><col width="40"/>'
         || '<tr><th>Producto</th><th>Riesgo</th><th>Instrumento</th><th>Riesgo</th><th>Total Puntos</th>'
         || '<th>Nivel Riesgo</th></tr>'
         || string_agg('<tr><td>' || m.producto || '</td><td align="right">' || m.riesgoproducto || '</td><td>'
                       || m.instrumento || '</td><td align="right">' || m.riesgoinstrumento || '</td><td align="right">'
                       || m.totalpuntos || '</td><td>' || fxmltexto(m.nivelriesgo) || '</td></tr>', ''
                       ORDER BY m.producto, m.instrumento)
         || '</table><br/>'
         || '<p><b>NIVEL DE RIESGO: '
         || fxmltexto((array_agg(m.nivelriesgo ORDER BY m.totalpuntos DESC, m.producto, m.instrumento))[1])
         || '</b></p>'
    FROM cliente c
    JOIN smatrizriesgo(c.clienteid) m ON true
   WHERE c.clienteid = p_clienteid
   GROUP BY c.clienteid
$$;
