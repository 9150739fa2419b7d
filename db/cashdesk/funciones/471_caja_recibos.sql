-- The receipts of a cash-desk folio: raw text for the receipt printer and
-- the same receipt as markup for "recibo.pdf".
--
-- Every receipt call takes the folio's id, the series that issued it (the
-- teller's user code) and the receipt key of smovimiento (column 4): the
-- folio's id, or a member's id for a group payment (one receipt per member).
-- A folio of another series, or a key with no lines, gives no row.
--
-- Raw receipts are 40 columns wide, lines ended by CR LF; the connection
-- sends them in ISO-8859-1 and the client prints them unchanged. A receipt
-- is headed by the folio's branch, the one where its transaction was made
-- whoever's series issued it (folio.sucursalid), with that branch's legend
-- at its foot; the first branch when none is known.
-- Figures on a receipt (nothing else is computed here):
--   * each line shows the signed amount of smovimiento (withdrawals
--     negative);
--   * TOTAL = the sum of the lines printed on that receipt;
--   * a loan payment also shows what it covered (capital, interest,
--     default interest, IVA and collection expense, as applied);
--   * a disbursement that paid off a renewed loan also shows that pay-off
--     and the net amount the member received (neto = disbursed - pay-off).

CREATE FUNCTION frecibocentro(p_texto text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT lpad('', greatest((40 - length(left(coalesce(p_texto, ''), 40))) / 2, 0))
         || left(coalesce(p_texto, ''), 40)
$$;
REVOKE EXECUTE ON FUNCTION frecibocentro(text) FROM PUBLIC;

-- A text in lines of at most 40 columns, broken between words (a word
-- longer than a line is cut).
CREATE FUNCTION frecibopartido(p_texto text) RETURNS text[]
LANGUAGE sql IMMUTABLE AS $$
  SELECT fpartelineas(p_texto, ARRAY[40])
$$;
REVOKE EXECUTE ON FUNCTION frecibopartido(text) FROM PUBLIC;

-- A text and its amount as whole lines of at most 40 columns, the amount
-- right-aligned on the last column, so that every figure of a receipt
-- stands in one column whatever its size. Neither is ever cut:
--   * the amount takes a field of 14 columns, or of one blank more than
--     its figure when that is wider (999,999,999.99 takes 14 and so a field
--     of 15; 1,999,999,998,000.00 takes 20: 21), and the text the rest (26
--     columns beside the usual field, fewer beside a wider one);
--   * a text that fits there shares the amount's line;
--   * a longer text is broken into 40-column lines between words (a text
--     that starts with blanks keeps them, the detail's indent) and the
--     amount goes beside its last line when that fits, else on a line of
--     its own under it.
-- A figure is written as the markup receipt writes it (fxmlimporte).
CREATE FUNCTION frecibomonto(p_texto text, p_importe numeric) RETURNS text[]
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_cifra  text := fxmlimporte(p_importe);
  v_campo  integer;
  v_texto  text := rtrim(coalesce(p_texto, ''));
  v_sangria text;
  v_lineas text[];
  v_n      integer;
BEGIN
  v_campo := greatest(14, length(v_cifra) + 1);
  IF length(v_texto) <= 40 - v_campo THEN
    RETURN ARRAY[rpad(v_texto, 40 - v_campo) || lpad(v_cifra, v_campo)];
  END IF;
  v_lineas := frecibopartido(v_texto);
  v_n := coalesce(array_length(v_lineas, 1), 0);
  v_sangria := substring(v_texto FROM '^\s*');
  IF v_n > 0 AND length(v_sangria || v_lineas[1]) <= 40 THEN
    v_lineas[1] := v_sangria || v_lineas[1];
  END IF;
  IF v_n > 0 AND length(v_lineas[v_n]) <= 40 - v_campo THEN
    v_lineas[v_n] := rpad(v_lineas[v_n], 40 - v_campo) || lpad(v_cifra, v_campo);
    RETURN v_lineas;
  END IF;
  RETURN v_lineas || lpad(v_cifra, greatest(40, length(v_cifra)));
END
$$;
REVOKE EXECUTE ON FUNCTION frecibomonto(text,numeric) FROM PUBLIC;

-- A member's name as the cash desk shows it.
CREATE FUNCTION frecibonombre(p_clienteid integer) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN c.personaid = 2 AND btrim(c.razonsocial) <> '' THEN c.razonsocial::text
              ELSE btrim(regexp_replace(c.paterno || ' ' || c.materno || ' ' || c.nombre, '\s+', ' ', 'g'))
         END
    FROM cliente c WHERE c.clienteid = p_clienteid
$$;
REVOKE EXECUTE ON FUNCTION frecibonombre(integer) FROM PUBLIC;

-- The detail lines under a payment or a disbursement, whole lines of at
-- most 40 columns (frecibomonto: neither a concept nor an amount is ever
-- cut); an empty array when there are none.
--   * a payment: what it covered, a concept a line: capital, interest,
--     default interest and IVA always; the collection expense and the
--     interest or default interest waived when not 0;
--   * a disbursement: the savings contract it was paid into, and for one
--     that paid off a renewed loan, that pay-off and the net amount the
--     member received.
CREATE FUNCTION frecibodetalle(p_clase text, p_lineaid integer) RETURNS text[]
LANGUAGE plpgsql STABLE AS $$
DECLARE
  r     record;
  v_out text[] := '{}';
  v_c   text;
BEGIN
  IF p_clase = 'ABONO' THEN
    SELECT * INTO r FROM abono b WHERE b.abonoid = p_lineaid;
    v_out := frecibomonto('  CAPITAL', r.capital) || frecibomonto('  INTERES', r.interesnormal)
             || frecibomonto('  MORATORIO', r.interesmoratorio) || frecibomonto('  IVA', r.iva);
    IF r.gastocobranza <> 0 THEN
      v_out := v_out || frecibomonto('  GASTO DE COBRANZA', r.gastocobranza);
    END IF;
    IF r.bonificacionnormal <> 0 THEN
      v_out := v_out || frecibomonto('  INTERES BONIFICADO', r.bonificacionnormal);
    END IF;
    IF r.bonificacionmoratorio <> 0 THEN
      v_out := v_out || frecibomonto('  MORATORIO BONIFICADO', r.bonificacionmoratorio);
    END IF;
  ELSIF p_clase = 'DISPERSION' THEN
    SELECT * INTO r FROM dispersion d WHERE d.dispersionid = p_lineaid;
    SELECT rtrim(m.producto) || ' ' || lpad(k.nocontrato::text, 6, '0') INTO v_c
      FROM movimientoahorro m JOIN contrato k ON k.contratoid = m.contratoid
     WHERE m.dispersionid = p_lineaid AND m.reversoid = 0
     ORDER BY m.movimientoid LIMIT 1;
    IF v_c IS NOT NULL THEN
      v_out := v_out || ('  ABONADO A ' || v_c);
    END IF;
    IF r.montoliquidado <> 0 THEN
      v_out := v_out || frecibomonto('  LIQUIDA PRESTAMO PREVIO', r.montoliquidado)
                     || frecibomonto('  NETO', r.neto);
    END IF;
  END IF;
  RETURN v_out;
END
$$;
REVOKE EXECUTE ON FUNCTION frecibodetalle(text,integer) FROM PUBLIC;

-- What the teller counted for a transaction, printed once under the total
-- of its first cash receipt (the lowest folio of kind 2 or 3, and of a
-- group payment the first member's receipt); an empty array on any other
-- receipt or when nothing was counted. Figures from the transaction's
-- tabulation lines:
--   RECIBIDO = the lines received (notes, coins, cheques, transfers);
--   CAMBIO   = the lines paid out, as a positive amount (shown when not 0);
--   REDONDEO = what the till kept over the net, minus the rounding line
--              (shown when not 0): RECIBIDO - CAMBIO - net. 1,893.98 paid
--              with 1,900.00 and 6.00 of change: REDONDEO 0.02.
CREATE FUNCTION freciboefectivo(p_f folio, p_recibo integer) RETURNS text[]
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_recibido numeric;
  v_cambio   numeric;
  v_redondeo numeric;
  v_out      text[] := '{}';
BEGIN
  IF p_f.tipo NOT IN (2, 3) OR p_recibo IS NULL
     OR p_f.folioid <> (SELECT min(f.folioid) FROM folio f
                         WHERE f.transaccionid = p_f.transaccionid AND f.tipo IN (2, 3))
     -- A group payment prints a receipt per member; any other folio one,
     -- keyed by its own id.
     OR (p_f.tipo = 3 AND p_recibo <> (SELECT min(m.recibo) FROM smovimiento(p_f.folioid, p_f.serie) m)) THEN
    RETURN v_out;
  END IF;
  SELECT sum(t.importe) FILTER (WHERE t.instrumentoid <> 17 AND t.importe > 0),
         -sum(t.importe) FILTER (WHERE t.instrumentoid <> 17 AND t.importe < 0),
         -sum(t.importe) FILTER (WHERE t.instrumentoid = 17)
    INTO v_recibido, v_cambio, v_redondeo
    FROM tabulacion t WHERE t.transaccionid = p_f.transaccionid;
  IF v_recibido IS NOT NULL THEN
    v_out := v_out || frecibomonto('RECIBIDO', v_recibido);
  END IF;
  IF coalesce(v_cambio, 0) <> 0 THEN
    v_out := v_out || frecibomonto('CAMBIO', v_cambio);
  END IF;
  IF coalesce(v_redondeo, 0) <> 0 THEN
    v_out := v_out || frecibomonto('REDONDEO', v_redondeo);
  END IF;
  RETURN v_out;
END
$$;
REVOKE EXECUTE ON FUNCTION freciboefectivo(folio,integer) FROM PUBLIC;

-- The whole raw receipt of one receipt key of a folio; NULL when it has no
-- lines.
CREATE FUNCTION frecibotexto(p_folioid integer, p_serie text, p_recibo integer, p_titulo text)
RETURNS text LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_f       folio%ROWTYPE;
  v_s       sucursal%ROWTYPE;
  r         record;
  v_cuerpo  text[] := '{}';
  v_total   numeric := 0;
  v_cliente integer;
  v_clave   text;
  v_raya    text := repeat('-', 40);
  v_out     text[] := '{}';
  v_l       text;
BEGIN
  SELECT * INTO v_f FROM ffoliodeserie(p_folioid, p_serie);
  IF NOT FOUND THEN
    RETURN NULL;
  END IF;
  FOR r IN SELECT * FROM smovimiento(p_folioid, p_serie) m WHERE m.recibo = p_recibo
            ORDER BY m.renglon
  LOOP
    IF v_cliente IS NULL THEN
      v_cliente := r.clienteid;
      v_clave := r.clave;
    END IF;
    v_cuerpo := v_cuerpo || frecibomonto(r.clase || ' ' || r.descripcion, r.importe)
                         || frecibodetalle(r.clase, r.lineaid);
    v_total := v_total + r.importe;
  END LOOP;
  IF v_cliente IS NULL THEN
    RETURN NULL;
  END IF;
  SELECT s.* INTO v_s FROM sucursal s WHERE s.sucursalid = v_f.sucursalid;
  IF NOT FOUND THEN
    SELECT s.* INTO v_s FROM sucursal s ORDER BY s.sucursalid LIMIT 1;
  END IF;
  FOREACH v_l IN ARRAY frecibopartido(v_s.razonsocial) LOOP
    v_out := v_out || frecibocentro(v_l);
  END LOOP;
  v_out := v_out || ARRAY[frecibocentro(v_s.nombre), frecibocentro(p_titulo),
                 rpad('FOLIO: ' || rtrim(v_f.serie) || '-' || v_f.numero, 28)
                   || lpad(to_char(v_f.fecha, 'DD/MM/YYYY'), 12),
                 'TRANSACCION: ' || v_f.transaccionid,
                 left('SOCIO: ' || coalesce(v_clave, ''), 40),
                 left(coalesce(frecibonombre(v_cliente), ''), 40),
                 v_raya]
           || v_cuerpo
           || ARRAY[v_raya] || frecibomonto('TOTAL', v_total)
           || freciboefectivo(v_f, p_recibo);
  IF v_f.cancelado = 1 THEN
    v_out := v_out || frecibocentro('*** FOLIO CANCELADO ' || to_char(v_f.fechacancelacion, 'DD/MM/YYYY')
                                    || ' ***');
  END IF;
  v_out := v_out || frecibopartido(v_s.leyendarecibo);
  RETURN array_to_string(v_out, E'\r\n') || E'\r\n';
END
$$;
REVOKE EXECUTE ON FUNCTION frecibotexto(integer,text,integer,text) FROM PUBLIC;

-- An ordinary cash receipt (kind 2).
CREATE FUNCTION rfoliot(p_folioid integer, p_serie text, p_recibo integer)
RETURNS TABLE(recibo text) LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(301, 312);
  SELECT t FROM frecibotexto(p_folioid, p_serie, p_recibo, 'RECIBO DE CAJA') t WHERE t IS NOT NULL
$$;

-- One member's receipt of a group payment (kind 3).
CREATE FUNCTION rfichaprestamot(p_folioid integer, p_serie text, p_recibo integer)
RETURNS TABLE(recibo text) LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(301, 312);
  SELECT t FROM frecibotexto(p_folioid, p_serie, p_recibo, 'FICHA DE ABONO GRUPAL') t
   WHERE t IS NOT NULL
$$;

-- The receipt of a loan disbursement (kind 1).
CREATE FUNCTION rfichadisperciont(p_folioid integer, p_serie text, p_recibo integer)
RETURNS TABLE(recibo text) LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(301, 312);
  SELECT t FROM frecibotexto(p_folioid, p_serie, p_recibo, 'FICHA DE DISPERSION DE CREDITO') t
   WHERE t IS NOT NULL
$$;

-- The whole folio as markup (every receipt key, one table): 0 header title,
-- 1 footer (the branch's receipt legend), 2 the folio's id, 3 the body.
-- Figures as on the raw receipts. No row for an unknown folio or another
-- series.
CREATE FUNCTION rfolioxml(p_folioid integer, p_serie text)
RETURNS TABLE(titulo text, pie text, folioid integer, cuerpo text)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
DECLARE
  v_f     folio%ROWTYPE;
  v_s     sucursal%ROWTYPE;
  r       record;
  v_filas text := '';
  v_total numeric := 0;
  v_primero integer;  -- the folio's first receipt key
BEGIN
  PERFORM fverificapermiso(301, 312);
  SELECT * INTO v_f FROM ffoliodeserie(p_folioid, p_serie);
  IF NOT FOUND THEN
    RETURN;
  END IF;
  SELECT s.* INTO v_s FROM sucursal s WHERE s.sucursalid = v_f.sucursalid;
  IF NOT FOUND THEN
    SELECT s.* INTO v_s FROM sucursal s ORDER BY s.sucursalid LIMIT 1;
  END IF;
  FOR r IN SELECT * FROM smovimiento(p_folioid, p_serie) m ORDER BY m.renglon LOOP
    v_filas := v_filas || '<tr><td>' || fxmltexto(r.clave) || '</td><td>'
               || fxmltexto(coalesce(frecibonombre(r.clienteid), '')) || '</td><td>'
               || fxmltexto(r.clase) || '</td><td>' || fxmltexto(r.descripcion)
               || coalesce((SELECT string_agg('<br/>' || fxmltexto(btrim(x.l)), '' ORDER BY x.n)
                              FROM unnest(frecibodetalle(r.clase, r.lineaid)) WITH ORDINALITY x(l, n)), '')
               || '</td><td align="right">' || fxmlimporte(r.importe) || '</td></tr>';
    v_total := v_total + r.importe;
    v_primero := least(coalesce(v_primero, r.recibo), r.recibo);
  END LOOP;
  RETURN QUERY SELECT
    (CASE v_f.tipo WHEN 1 THEN 'FICHA DE DISPERSION DE CREDITO' WHEN 3 THEN 'FICHA DE ABONO GRUPAL'
                   ELSE 'RECIBO DE CAJA' END)::text,
    btrim(coalesce(v_s.leyendarecibo, ''))::text,
    v_f.folioid,
    ('<p><b>' || fxmltexto(v_s.razonsocial) || '</b></p><p>' || fxmltexto(v_s.nombre) || '</p>'
     || '<p><b>FOLIO: ' || fxmltexto(rtrim(v_f.serie)) || '-' || v_f.numero || '</b>   FECHA: '
     || to_char(v_f.fecha, 'DD/MM/YYYY') || '   TRANSACCION: ' || v_f.transaccionid || '</p>'
     || CASE WHEN v_f.cancelado = 1
             THEN '<p><b>FOLIO CANCELADO EL ' || to_char(v_f.fechacancelacion, 'DD/MM/YYYY')
                  || ': ' || fxmltexto(v_f.conceptocancelacion) || '</b></p>'
             ELSE '' END
     || '<br/><table border="1" cellpadding="1" width="190"><tr bgcolor="#C8D7E6">'
     -- The amounts' column holds a sum of 16 integer digits in bold on one
     -- line (10,000,000,000,000.00), more than any receipt adds up to.
     || '<td width="25">Socio</td><td width="55">Nombre</td><td width="25">Movimiento</td>'
     || '<td width="50">Descripción</td><td width="35">Importe</td></tr>'
     || v_filas
     || '<tr><td></td><td></td><td></td><td><b>TOTAL</b></td><td align="right"><b>'
     || fxmlimporte(v_total) || '</b></td></tr></table>'
     || coalesce((SELECT string_agg('<p>' || fxmltexto(regexp_replace(x.l, '\s+', ' ', 'g')) || '</p>', ''
                                    ORDER BY x.n)
                    FROM unnest(freciboefectivo(v_f, v_primero)) WITH ORDINALITY x(l, n)), ''))::text;
END
$$;
