-- What the bank movements list prints of one movement, by its id (deposits
-- and withdrawals share one sequence, so the id names one movement):
--   * rpolizabancoxml: the movement's journal entry as markup ("poliza.pdf");
--   * rformatochequetxt: a cheque as the raw text the cheque printer takes;
--   * rpolizacheque: the entry-with-cheque form as FDF for our template
--     "polizacheque.pdf" (the fill route; its form-kind function,
--     rpolizachequetipoformato, is in 465_formatos.sql);
--   * rpolizachequexml: the same form as markup (the markup route).
-- A cancelled movement, or an id that names none, gives no row; the cheque
-- and the entry-with-cheque exist for cheques ("CH") only. The client
-- prints nothing when no row comes back and says so.

-- ---------------------------------------------------------------- the movement's values

-- A live movement with everything its documents print. The place and date
-- are the account's branch's municipality and state and the movement's
-- date ("AGUASCALIENTES, AGUASCALIENTES, 05/03/2025").
CREATE FUNCTION fmovimientobancoformato(p_movibancoid integer)
RETURNS TABLE(movibancoid integer, deposito boolean, fecha date, tipomovimiento text, descripcion text,
              numero text, beneficiario text, importe numeric, polizaid integer, tipopoliza text,
              nombretipopoliza text, numeropoliza integer, fechapoliza date, concepto text, banco text,
              nocuenta text, cuentabanco text, institucion text, lugarfecha text)
LANGUAGE sql STABLE AS $$
  SELECT m.movibancoid, m.deposito, m.fecha, m.tipomovimiento::text,
         CASE btrim(m.tipomovimiento) WHEN 'DE' THEN 'DEPÓSITO' WHEN '01' THEN 'DEPÓSITO A CONTRATO'
              WHEN 'CH' THEN 'CHEQUE' WHEN 'CO' THEN 'COMISIÓN' WHEN 'TR' THEN 'TRANSFERENCIA'
              ELSE m.tipomovimiento::text END,
         m.numero::text, m.beneficiario::text, m.importe, m.polizaid,
         coalesce(p.tipo, '')::text,
         CASE p.tipo WHEN 'I' THEN 'INGRESO' WHEN 'E' THEN 'EGRESO' WHEN 'D' THEN 'DIARIO'
              WHEN 'O' THEN 'ORDEN' ELSE coalesce(p.tipo, '') END,
         coalesce(p.numero, 0), p.fecha, coalesce(p.concepto, '')::text,
         c.banco::text, c.nocuenta::text, c.cuenta::text,
         coalesce(nullif(btrim(s.razonsocial), ''), s.nombre, '')::text,
         fformatounir(ARRAY[mu.nombre || CASE WHEN es.nombre IS NOT NULL THEN ',' ELSE '' END,
                            es.nombre || ',', fformatofecha(m.fecha)])
    FROM (SELECT d.movibancoid, true AS deposito, d.fecha, d.tipomovimiento, d.numero, d.beneficiario,
                 d.importe, d.polizaid, d.chequeraid
            FROM movibanco d WHERE d.movibancoid = p_movibancoid AND d.cancelado = 0
          UNION ALL
          SELECT r.movibancoid, false, r.fecha, r.tipomovimiento, r.numero, r.beneficiario, r.importe,
                 r.polizaid, r.chequeraid
            FROM movibancor r WHERE r.movibancoid = p_movibancoid AND r.cancelado = 0) m
    JOIN chequera c ON c.chequeraid = m.chequeraid
    LEFT JOIN poliza p ON p.polizaid = m.polizaid
    LEFT JOIN sucursal s ON s.sucursalid = c.sucursalid
    LEFT JOIN municipio mu ON mu.municipioid = s.municipioid
    LEFT JOIN estado es ON es.estadoid = s.estadoid
$$;

-- The lines of a journal entry with their accounts' names, in line order.
CREATE FUNCTION fpolizabancolineas(p_polizaid integer)
RETURNS TABLE(renglon integer, cuenta text, nombre text, referencia text, concepto text, cargo numeric,
              abono numeric)
LANGUAGE sql STABLE AS $$
  SELECT (row_number() OVER (ORDER BY l.movipolizaid))::integer, l.cuenta::text,
         coalesce(c.nombre, '')::text, l.referencia::text, l.concepto::text, l.cargo, l.abono
    FROM movipoliza l
    LEFT JOIN catalogo c ON c.cuenta = l.cuenta::char(40)
   WHERE l.polizaid = p_polizaid AND p_polizaid > 0
   ORDER BY l.movipolizaid
$$;

-- The entry of a movement as markup: the movement, the entry's header, its
-- lines with the sums of debits and credits, and the signature lines. A
-- movement recorded without an entry says so in place of the lines.
CREATE FUNCTION fpolizabancoxmlcuerpo(p_movibancoid integer) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT fxmltabladatos()
         || fxmlseccion('MOVIMIENTO BANCARIO')
         || fxmldatos('Banco', f.banco, 'Cuenta', f.nocuenta)
         || fxmldatos('Movimiento', f.descripcion, 'Número', f.numero)
         || fxmldatos('Fecha', fformatofecha(f.fecha), 'Importe', fformatoimporte(f.importe))
         || fxmldatos('Beneficiario', f.beneficiario, NULL, NULL)
         || fxmlseccion('PÓLIZA')
         || fxmldatos('Tipo', f.nombretipopoliza, 'Número', CASE WHEN f.numeropoliza > 0 THEN f.numeropoliza::text ELSE '' END)
         || fxmldatos('Fecha', fformatofecha(f.fechapoliza), NULL, NULL)
         || fxmldatos('Concepto', f.concepto, NULL, NULL)
         || '</table><br/>'
         || coalesce((
              SELECT '<table border="1" cellpadding="1" width="190">'
                     -- the reference takes an instrument's name ("TRANSFERENCIA") whole, and
                     -- the amounts the largest a window takes (999,999,999,999.99 in bold)
                     || '<col width="24"/><col width="46"/><col width="28"/><col width="36"/><col width="28"/>'
                     || '<col width="28"/>'
                     || '<thead><tr bgcolor="#C8D7E6"><th>Cuenta</th><th>Nombre</th><th>Referencia</th>'
                     || '<th>Concepto</th><th>Cargo</th><th>Abono</th></tr></thead><tbody>'
                     || string_agg('<tr><td>' || fxmltexto(l.cuenta) || '</td><td>' || fxmltexto(l.nombre)
                                   || '</td><td>' || fxmltexto(l.referencia) || '</td><td>'
                                   || fxmltexto(l.concepto) || '</td><td align="right">'
                                   || fformatoimporte(l.cargo) || '</td><td align="right">'
                                   || fformatoimporte(l.abono) || '</td></tr>', '' ORDER BY l.renglon)
                     || '<tr><td colspan="4" align="right" border="T"><b>SUMAS IGUALES</b></td>'
                     || '<td align="right" border="T"><b>' || fformatoimporte(sum(l.cargo))
                     || '</b></td><td align="right" border="T"><b>' || fformatoimporte(sum(l.abono))
                     || '</b></td></tr></tbody></table>'
                FROM fpolizabancolineas(f.polizaid) l HAVING count(*) > 0),
              '<p><b>El movimiento no tiene póliza registrada.</b></p>')
         || fxmlfirmas(ARRAY['', '', ''], ARRAY['Elaboró', 'Revisó', 'Autorizó'])
    FROM fmovimientobancoformato(p_movibancoid) f
$$;

REVOKE EXECUTE ON FUNCTION fmovimientobancoformato(integer), fpolizabancolineas(integer),
  fpolizabancoxmlcuerpo(integer) FROM PUBLIC;

-- ---------------------------------------------------------------- journal entry

CREATE FUNCTION rpolizabancoxml(p_movibancoid integer) RETURNS TABLE(xml text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(401);
  SELECT '<h1 align="center">PÓLIZA DE ' || fxmltexto(CASE WHEN f.nombretipopoliza = '' THEN 'MOVIMIENTO'
                                                        ELSE f.nombretipopoliza END) || '</h1>'
         || '<p align="center">' || fxmltexto(f.institucion) || '</p><br/>'
         || fpolizabancoxmlcuerpo(f.movibancoid)
    FROM fmovimientobancoformato(p_movibancoid) f
$$;

-- ---------------------------------------------------------------- cheque

-- The cheque as the cheque printer takes it: plain text of 78 columns in
-- eleven lines ended by CR LF, which the cheque form's places expect:
--   line 2      the place and date, right-aligned;
--   line 5      from column 11 the payee, then a blank, and in the last 21
--               columns the amount in figures right-aligned after "***"
--               (the largest, ***999,999,999,999.99, fills them);
--   line 6      the rest of a payee longer than its 46 columns, at the same
--               margin, up to column 78;
--   lines 7-9   from column 11 the amount in words (fimporteletra) in
--               brackets, broken between words at column 78.
-- Nothing printed is ever cut: every text is broken between words
-- (fpartelineas) onto the line below, and a payee whose words do not
-- break into its two lines is cut at column 56 instead and goes on in the
-- line below, so that a payee of the table's 100 characters always prints
-- whole in its two lines. The place runs on to line 3 when it is longer
-- than the line. The payee and the amount are those of the movement, as
-- the question before printing and the entry-with-cheque show them.
CREATE FUNCTION fchequetexto(p_lugarfecha text, p_beneficiario text, p_importe numeric) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  c_margen  constant text := repeat(' ', 10);
  c_cifra   constant integer := 21;
  c_nombre  constant integer := 78 - 10 - 1 - 21;
  c_resto   constant integer := 78 - 10;
  v_lineas  text[] := ARRAY[''];
  v_nombre  text[] := fpartelineas(p_beneficiario, ARRAY[c_nombre, c_resto]);
  v_l       text;
BEGIN
  FOREACH v_l IN ARRAY fpartelineas(p_lugarfecha, ARRAY[78]) LOOP
    v_lineas := v_lineas || lpad(v_l, 78);
  END LOOP;
  WHILE array_length(v_lineas, 1) < 4 LOOP
    v_lineas := v_lineas || ''::text;
  END LOOP;
  IF coalesce(array_length(v_nombre, 1), 0) > 2 THEN
    v_l := btrim(regexp_replace(coalesce(p_beneficiario, ''), '\s+', ' ', 'g'));
    v_nombre := ARRAY[left(v_l, c_nombre)] || fpartelineas(substr(v_l, c_nombre + 1), ARRAY[c_resto]);
  END IF;
  v_lineas := v_lineas || (c_margen || rpad(coalesce(v_nombre[1], ''), c_nombre) || ' '
                           || lpad('***' || fformatoimporte(p_importe), c_cifra));
  FOR i IN 2 .. coalesce(array_length(v_nombre, 1), 0) LOOP
    v_lineas := v_lineas || (c_margen || v_nombre[i]);
  END LOOP;
  WHILE array_length(v_lineas, 1) < 6 LOOP
    v_lineas := v_lineas || ''::text;
  END LOOP;
  FOREACH v_l IN ARRAY fpartelineas('(' || fimporteletra(p_importe) || ')', ARRAY[c_resto]) LOOP
    v_lineas := v_lineas || (c_margen || v_l);
  END LOOP;
  WHILE array_length(v_lineas, 1) < 11 LOOP
    v_lineas := v_lineas || ''::text;
  END LOOP;
  RETURN array_to_string(v_lineas, E'\r\n');
END
$$;
REVOKE EXECUTE ON FUNCTION fchequetexto(text, text, numeric) FROM PUBLIC;

-- The cheque of a movement (cheques only). Columns 1 and 2 repeat the
-- payee and the amount for the question the client asks before printing.
CREATE FUNCTION rformatochequetxt(p_movibancoid integer)
RETURNS TABLE(texto text, beneficiario text, importe numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(401);
  SELECT fchequetexto(f.lugarfecha, f.beneficiario, f.importe), f.beneficiario, f.importe
    FROM fmovimientobancoformato(p_movibancoid) f
   WHERE NOT f.deposito AND btrim(f.tipomovimiento) = 'CH'
$$;

-- ---------------------------------------------------------------- entry with cheque

-- The FDF of the entry-with-cheque form (ffdf: ASCII only, the values with
-- accents as UTF-16BE hex strings). Fields of the cheque: banco, cuenta,
-- numero, lugarfecha, beneficiario, importe, importeletra; of the entry:
-- tipopoliza, numeropoliza, fechapoliza, concepto; ten lines cuentaN,
-- nombreN, cargoN, abonoN (N = 1 to 10) and the sums totalcargo,
-- totalabono. An entry of more than ten lines prints its first nine, and
-- its tenth line holds the rest: "OTRAS n CUENTAS" with their sums, so the
-- sums of the form are the entry's.
CREATE FUNCTION rpolizacheque(p_movibancoid integer) RETURNS TABLE(fdf text)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  f         record;
  l         record;
  v_nombres text[];
  v_valores text[];
  v_n       integer;
  v_cargo   numeric := 0;
  v_abono   numeric := 0;
BEGIN
  PERFORM fverificapermiso(401);
  SELECT * INTO f FROM fmovimientobancoformato(p_movibancoid) m
   WHERE NOT m.deposito AND btrim(m.tipomovimiento) = 'CH';
  IF NOT FOUND THEN
    RETURN;
  END IF;
  v_nombres := ARRAY['banco', 'cuenta', 'numero', 'lugarfecha', 'beneficiario', 'importe', 'importeletra',
                     'tipopoliza', 'numeropoliza', 'fechapoliza', 'concepto'];
  v_valores := ARRAY[f.banco, f.nocuenta, f.numero, f.lugarfecha,
                     f.beneficiario, '$ ' || fformatoimporte(f.importe), '(' || fimporteletra(f.importe) || ')',
                     f.nombretipopoliza, CASE WHEN f.numeropoliza > 0 THEN f.numeropoliza::text ELSE '' END,
                     fformatofecha(f.fechapoliza), f.concepto];
  SELECT count(*) INTO v_n FROM fpolizabancolineas(f.polizaid);
  FOR l IN
    SELECT CASE WHEN v_n > 10 AND x.renglon >= 10 THEN 10 ELSE x.renglon END AS r,
           min(x.cuenta) AS cuenta, min(x.nombre) AS nombre, count(*) AS n,
           sum(x.cargo) AS cargo, sum(x.abono) AS abono
      FROM fpolizabancolineas(f.polizaid) x
     GROUP BY 1 ORDER BY 1
  LOOP
    v_nombres := v_nombres || ARRAY['cuenta' || l.r, 'nombre' || l.r, 'cargo' || l.r, 'abono' || l.r];
    v_valores := v_valores || ARRAY[CASE WHEN l.n > 1 THEN 'VARIAS' ELSE l.cuenta END,
                                    CASE WHEN l.n > 1 THEN 'OTRAS ' || l.n || ' CUENTAS' ELSE l.nombre END,
                                    fformatoimporte(l.cargo), fformatoimporte(l.abono)];
    v_cargo := v_cargo + l.cargo;
    v_abono := v_abono + l.abono;
  END LOOP;
  v_nombres := v_nombres || ARRAY['totalcargo', 'totalabono'];
  v_valores := v_valores || ARRAY[fformatoimporte(v_cargo), fformatoimporte(v_abono)];
  RETURN QUERY SELECT ffdf(v_nombres, v_valores);
END
$$;

-- The entry-with-cheque form as markup: the cheque's box (bank, account,
-- number, place and date, payee, amount in figures and in words) over the
-- movement's entry.
CREATE FUNCTION rpolizachequexml(p_movibancoid integer) RETURNS TABLE(xml text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(401);
  SELECT '<h1 align="center">PÓLIZA CHEQUE</h1>'
         || '<p align="center">' || fxmltexto(f.institucion) || '</p><br/>'
         || '<table border="1" cellpadding="2" width="190"><col width="40"/><col width="90"/><col width="60"/>'
         || '<tr><td><b>' || fxmltexto(f.banco) || '</b></td><td>Cuenta ' || fxmltexto(f.nocuenta)
         || '</td><td align="right">Cheque ' || fxmltexto(f.numero) || '</td></tr>'
         || '<tr><td colspan="3" align="right">'
         || fxmltexto(f.lugarfecha) || '</td></tr>'
         || '<tr><td colspan="2">Páguese a la orden de: <b>' || fxmltexto(f.beneficiario)
         || '</b></td><td align="right"><b>$ ' || fformatoimporte(f.importe) || '</b></td></tr>'
         || '<tr><td colspan="3">(' || fxmltexto(fimporteletra(f.importe)) || ')</td></tr>'
         || '</table><br/>'
         || fpolizabancoxmlcuerpo(f.movibancoid)
    FROM fmovimientobancoformato(p_movibancoid) f
   WHERE NOT f.deposito AND btrim(f.tipomovimiento) = 'CH'
$$;
