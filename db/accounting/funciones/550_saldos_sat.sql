-- Account balances of a month, the accrual of a period, and the tax
-- authority's (SAT) electronic-accounting XML files.

-- ---------------------------------------------------------------- balances
--
-- The rule. Only applied entries that are not cancelled count. For one
-- month (year, month) and one branch (the branch of each line; NULL for the
-- whole institution), for every account:
--   previo   = sum(cargo - abono) of the lines of earlier months
--   cargos   = sum(cargo) of the lines of the month
--   abonos   = sum(abono) of the lines of the month
-- An acumulable account takes the figures of every account that
-- accumulates into it, at any depth, together with its own. Then, by the
-- account's nature:
--   deudora:   saldoinicial =  previo, saldofinal = saldoinicial + cargos - abonos
--   acreedora: saldoinicial = -previo, saldofinal = saldoinicial - cargos + abonos
-- Accounts whose four figures are all zero are left out. Amounts are in
-- cents (the lines are stored rounded), so the sums are exact.
CREATE FUNCTION fsaldoscuenta(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(cuenta char(40), naturaleza integer, saldoinicial numeric(16,2), cargos numeric(16,2),
              abonos numeric(16,2), saldofinal numeric(16,2))
LANGUAGE sql STABLE AS $$
  WITH RECURSIVE
  movs AS (
    SELECT m.cuenta::char(40) AS cuenta,
           sum(CASE WHEN pe.ejercicio * 100 + pe.periodo < p_ejercicio * 100 + p_periodo
                    THEN m.cargo - m.abono ELSE 0 END) AS previo,
           sum(CASE WHEN pe.ejercicio = p_ejercicio AND pe.periodo = p_periodo THEN m.cargo ELSE 0 END) AS cargos,
           sum(CASE WHEN pe.ejercicio = p_ejercicio AND pe.periodo = p_periodo THEN m.abono ELSE 0 END) AS abonos
      FROM movipoliza m
      JOIN poliza p ON p.polizaid = m.polizaid
      JOIN periodo pe ON pe.periodoid = m.periodoid
     WHERE p.cancelada = 0 AND p.fechaaplicacion IS NOT NULL
       AND (p_sucursalid IS NULL OR m.sucursalid = p_sucursalid)
       AND pe.ejercicio * 100 + pe.periodo <= p_ejercicio * 100 + p_periodo
     GROUP BY m.cuenta::char(40)),
  -- every account a line's account accumulates into, up the chart
  cadena(origen, cuenta, nivel) AS (
    SELECT c.cuenta, c.cuenta, 0 FROM catalogo c JOIN movs ON movs.cuenta = c.cuenta
    UNION ALL
    SELECT k.origen, c.acumula, k.nivel + 1
      FROM cadena k JOIN catalogo c ON c.cuenta = k.cuenta
     WHERE c.acumula <> '<NINGUNA>' AND k.nivel < 64),
  totales AS (
    SELECT k.cuenta, sum(m.previo) AS previo, sum(m.cargos) AS cargos, sum(m.abonos) AS abonos
      FROM cadena k JOIN movs m ON m.cuenta = k.origen
     GROUP BY k.cuenta)
  SELECT c.cuenta, c.naturaleza,
         (CASE WHEN c.naturaleza = 0 THEN t.previo ELSE -t.previo END)::numeric(16,2),
         t.cargos::numeric(16,2), t.abonos::numeric(16,2),
         (CASE WHEN c.naturaleza = 0 THEN t.previo + t.cargos - t.abonos
               ELSE -t.previo - t.cargos + t.abonos END)::numeric(16,2)
    FROM totales t JOIN catalogo c ON c.cuenta = t.cuenta
   WHERE t.previo <> 0 OR t.cargos <> 0 OR t.abonos <> 0
   ORDER BY c.cuenta
$$;
REVOKE EXECUTE ON FUNCTION fsaldoscuenta(integer,integer,integer) FROM PUBLIC;

-- Replaces the stored balances of one period with those of fsaldoscuenta.
CREATE FUNCTION fguardasaldosperiodo(p_periodoid integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v periodo%ROWTYPE;
  v_n integer;
BEGIN
  SELECT * INTO v FROM periodo WHERE periodoid = p_periodoid;
  DELETE FROM saldocuenta WHERE periodoid = p_periodoid;
  INSERT INTO saldocuenta(periodoid, cuenta, saldoinicial, cargos, abonos, saldofinal)
  SELECT p_periodoid, s.cuenta, s.saldoinicial, s.cargos, s.abonos, s.saldofinal
    FROM fsaldoscuenta(v.sucursalid, v.ejercicio, v.periodo) s;
  GET DIAGNOSTICS v_n = ROW_COUNT;
  RETURN v_n;
END
$$;
REVOKE EXECUTE ON FUNCTION fguardasaldosperiodo(integer) FROM PUBLIC;

-- Accrues a month in every branch that has it open: the interest of the
-- loans (when the loan records provide fdevengaprestamos) and then the
-- period's balances, fixed in saldocuenta. Accruing again replaces the
-- figures, so a month is never counted twice. The periods are locked FOR
-- UPDATE: two accruals of the same month run one after the other, and no
-- entry is written into the month meanwhile. Closed periods keep the
-- figures of their closing. Refused when no branch has the month, or every
-- branch has it closed. Returns the number of periods accrued.
CREATE FUNCTION fdevengaperiodo(p_ejercicio integer, p_periodo integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v periodo%ROWTYPE;
  v_total integer := 0;
  v_abiertos integer := 0;
BEGIN
  PERFORM fverificapermiso(638);
  FOR v IN SELECT * FROM periodo WHERE ejercicio = p_ejercicio AND periodo = p_periodo
            ORDER BY sucursalid FOR UPDATE LOOP
    v_total := v_total + 1;
    IF v.abierto = 1 THEN
      v_abiertos := v_abiertos + 1;
    END IF;
  END LOOP;
  IF v_total = 0 THEN
    RAISE EXCEPTION 'No existe el periodo %/%', p_periodo, p_ejercicio;
  END IF;
  IF v_abiertos = 0 THEN
    RAISE EXCEPTION 'El periodo %/% esta cerrado: no puede devengarse', p_periodo, p_ejercicio;
  END IF;
  IF to_regprocedure('fdevengaprestamos(integer,integer)') IS NOT NULL THEN
    EXECUTE 'SELECT fdevengaprestamos($1, $2)' USING p_ejercicio, p_periodo;
  END IF;
  FOR v IN SELECT * FROM periodo WHERE ejercicio = p_ejercicio AND periodo = p_periodo AND abierto = 1
            ORDER BY sucursalid LOOP
    PERFORM fguardasaldosperiodo(v.periodoid);
    UPDATE periodo SET fechadevengo = now() WHERE periodoid = v.periodoid;
  END LOOP;
  RETURN v_abiertos;
END
$$;

-- ---------------------------------------------------------------- SAT files
--
-- Both files are composed here as one line of text: the XML declaration
-- and one root element, attributes in double quotes, no line breaks (a
-- line break inside a name is written as a character reference). Layout
-- followed (a best effort after the authority's electronic-accounting
-- schemas, version 1.3):
--
-- Chart of accounts ("CT"):
--   <catalogocuentas:Catalogo xmlns:catalogocuentas=".../1_3/CatalogoCuentas"
--      xmlns:xsi="..." xsi:schemaLocation="... CatalogoCuentas_1_3.xsd"
--      Version="1.3" RFC="<rfc>" Mes="MM" Anio="YYYY">
--     <catalogocuentas:Ctas CodAgrup="<agrupador>" NumCta="<cuenta>" Desc="<nombre>"
--        [SubCtaDe="<acumula>"] Nivel="<nivel, at least 1>" Natur="D|A"/> ...
--   </catalogocuentas:Catalogo>
--   one Ctas per active account (inactiva = 0), in account order; SubCtaDe
--   only for an account that accumulates into another; Natur D for
--   deudora, A for acreedora.
--
-- Trial balance ("BN" normal, "BC" complementary):
--   <BCE:Balanza xmlns:BCE=".../1_3/BalanzaComprobacion" xmlns:xsi="..."
--      xsi:schemaLocation="... BalanzaComprobacion_1_3.xsd" Version="1.3"
--      RFC="<rfc>" Mes="MM" Anio="YYYY" TipoEnvio="N|C" [FechaModBal="YYYY-MM-DD"]>
--     <BCE:Ctas NumCta="<cuenta>" SaldoIni="0.00" Debe="0.00" Haber="0.00" SaldoFin="0.00"/> ...
--   </BCE:Balanza>
--   the figures of fsaldoscuenta for the whole institution, in account
--   order, two decimals; FechaModBal (today) only in the complementary one.
--   The layout asks for at least one Ctas: a month before any applied
--   entry (no balance and no movement in any account) lists every active
--   afectable account with its four figures at 0.00, which is what the
--   books say of that month. A chart without such an account is refused.
--
-- RFC: the tax id of the head office (the branch with the lowest id).

-- A text made safe inside a double-quoted XML attribute.
CREATE FUNCTION fxmlatributo(p_texto text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT replace(replace(replace(replace(replace(replace(replace(replace(
           regexp_replace(coalesce(p_texto, ''), '[\x01-\x08\x0B\x0C\x0E-\x1F\x7F]', '', 'g'),
           '&', '&amp;'), '<', '&lt;'), '>', '&gt;'), '"', '&quot;'), '''', '&apos;'),
           chr(13), '&#13;'), chr(10), '&#10;'), chr(9), '&#9;')
$$;
REVOKE EXECUTE ON FUNCTION fxmlatributo(text) FROM PUBLIC;

CREATE FUNCTION frfcinstitucion() RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT coalesce((SELECT btrim(rfc) FROM sucursal ORDER BY sucursalid LIMIT 1), '')
$$;
REVOKE EXECUTE ON FUNCTION frfcinstitucion() FROM PUBLIC;

CREATE FUNCTION fvalidames(p_ejercicio integer, p_mes integer) RETURNS void
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF p_mes IS NULL OR p_mes NOT BETWEEN 1 AND 12 THEN
    RAISE EXCEPTION 'El mes % no es valido: debe estar entre 1 y 12', p_mes;
  END IF;
  IF p_ejercicio IS NULL OR p_ejercicio NOT BETWEEN 1900 AND 9999 THEN
    RAISE EXCEPTION 'El ejercicio % no es valido', p_ejercicio;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidames(integer,integer) FROM PUBLIC;

-- Files for the tax authority. The menu's "Electronica" windows open for
-- every user, but the books leave the database only for the holders of the
-- chart of accounts (600, the catalogue) and of the trial balance (608):
-- anyone else is refused here, before any file is written.
CREATE FUNCTION fcatalogosatxml(p_ejercicio integer, p_mes integer) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_ns constant text := 'http://www.sat.gob.mx/esquemas/ContabilidadE/1_3/CatalogoCuentas';
  v_xml text;
BEGIN
  PERFORM fverificapermiso(600);
  PERFORM fvalidames(p_ejercicio, p_mes);
  v_xml := '<?xml version="1.0" encoding="UTF-8"?>'
    || '<catalogocuentas:Catalogo xmlns:catalogocuentas="' || v_ns || '"'
    || ' xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"'
    || ' xsi:schemaLocation="' || v_ns || ' ' || v_ns || '/CatalogoCuentas_1_3.xsd"'
    || ' Version="1.3" RFC="' || fxmlatributo(frfcinstitucion()) || '"'
    || ' Mes="' || lpad(p_mes::text, 2, '0') || '" Anio="' || p_ejercicio::text || '">'
    || coalesce((
         SELECT string_agg(
                  '<catalogocuentas:Ctas CodAgrup="' || fxmlatributo(btrim(c.agrupador)) || '"'
                  || ' NumCta="' || fxmlatributo(rtrim(c.cuenta)) || '"'
                  || ' Desc="' || fxmlatributo(btrim(c.nombre)) || '"'
                  || CASE WHEN c.acumula <> '<NINGUNA>'
                          THEN ' SubCtaDe="' || fxmlatributo(rtrim(c.acumula)) || '"' ELSE '' END
                  || ' Nivel="' || greatest(c.nivel, 1)::text || '"'
                  || ' Natur="' || CASE WHEN c.naturaleza = 0 THEN 'D' ELSE 'A' END || '"/>',
                  '' ORDER BY c.cuenta)
           FROM catalogo c WHERE c.inactiva = 0), '')
    || '</catalogocuentas:Catalogo>';
  RETURN v_xml;
END
$$;

CREATE FUNCTION fbalanzasatxml(p_ejercicio integer, p_mes integer, p_tipo text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_ns constant text := 'http://www.sat.gob.mx/esquemas/ContabilidadE/1_3/BalanzaComprobacion';
  v_tipo text := upper(btrim(coalesce(p_tipo, '')));
  v_xml text;
  v_ctas text;
BEGIN
  PERFORM fverificapermiso(608);
  PERFORM fvalidames(p_ejercicio, p_mes);
  IF v_tipo NOT IN ('N', 'C') THEN
    RAISE EXCEPTION 'El tipo de envio "%" no es valido: N normal o C complementaria', coalesce(p_tipo, '');
  END IF;
  v_xml := '<?xml version="1.0" encoding="UTF-8"?>'
    || '<BCE:Balanza xmlns:BCE="' || v_ns || '"'
    || ' xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"'
    || ' xsi:schemaLocation="' || v_ns || ' ' || v_ns || '/BalanzaComprobacion_1_3.xsd"'
    || ' Version="1.3" RFC="' || fxmlatributo(frfcinstitucion()) || '"'
    || ' Mes="' || lpad(p_mes::text, 2, '0') || '" Anio="' || p_ejercicio::text || '"'
    || ' TipoEnvio="' || v_tipo || '"'
    || CASE WHEN v_tipo = 'C' THEN ' FechaModBal="' || to_char(current_date, 'YYYY-MM-DD') || '"' ELSE '' END
    || '>';
  SELECT string_agg(
           '<BCE:Ctas NumCta="' || fxmlatributo(rtrim(s.cuenta)) || '"'
           || ' SaldoIni="' || s.saldoinicial::text || '"'
           || ' Debe="' || s.cargos::text || '"'
           || ' Haber="' || s.abonos::text || '"'
           || ' SaldoFin="' || s.saldofinal::text || '"/>',
           '' ORDER BY s.cuenta)
    INTO v_ctas
    FROM fsaldoscuenta(NULL, p_ejercicio, p_mes) s;
  IF v_ctas IS NULL THEN
    SELECT string_agg(
             '<BCE:Ctas NumCta="' || fxmlatributo(rtrim(c.cuenta)) || '"'
             || ' SaldoIni="0.00" Debe="0.00" Haber="0.00" SaldoFin="0.00"/>',
             '' ORDER BY c.cuenta)
      INTO v_ctas
      FROM catalogo c WHERE c.tipo = 1 AND c.inactiva = 0;
  END IF;
  IF v_ctas IS NULL THEN
    RAISE EXCEPTION 'El catalogo no tiene cuentas afectables activas: la balanza no puede enviarse vacia';
  END IF;
  v_xml := v_xml || v_ctas || '</BCE:Balanza>';
  RETURN v_xml;
END
$$;
