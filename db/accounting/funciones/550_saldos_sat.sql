-- Account balances of a month, the accrual of a period, and the tax
-- authority's (SAT) electronic-accounting XML files.

-- ---------------------------------------------------------------- balances
--
-- The rule. Every balance of the books (the stored balances of a period,
-- the trial balance, the ledgers, the auxiliaries and the tax authority's
-- trial balance) is read through the functions of this section.
--
-- The books are the lines (movipoliza) of the entries that are applied
-- (fechaaplicacion set) and not cancelled. A line belongs to its own branch
-- (movipoliza.sucursalid); branch 0 or NULL stands for every branch.
--
-- By period. A line counts in the period of its entry's period row, keyed
-- ejercicio * 100 + periodo, except the closing of an exercise (the entry
-- with tipointerno 'C' that pcierraejercicio writes into the row of period
-- 12): it counts in period 13, "CIERRE", key ejercicio * 100 + 13. So the
-- closing is not a movement of month 12, it is the only movement of period
-- 13, and it is part of the initial balance of every later period (month 1
-- of the next exercise on). Period 13 has no row in periodo: it is only
-- this key. For a period key K, the lines before are those keyed below K
-- and the movements those keyed K.
--
-- By dates, from ini to fin (the entry's date): the lines before are those
-- dated before ini, the movements those dated from ini to fin. A closing
-- entry stands after every other entry of its day: it is a movement only
-- when the range ends after its date (ini <= fecha < fin), and it is before
-- the range when dated before ini. So 01/12 to 31/12 gives exactly period
-- 12, a range that runs into the next exercise carries the closing as a
-- movement, and one that starts in it has the closing in its initial
-- balance.
--
-- Figures of an account:
--   previo = sum(cargo - abono) of the lines before
--   cargos = sum(cargo) of the movements
--   abonos = sum(abono) of the movements
-- An acumulable account takes the figures of every account that
-- accumulates into it, at any depth (catalogo.acumula), together with its
-- own lines. Then, by the account's nature:
--   deudora (0):   saldoinicial =  previo, saldofinal = saldoinicial + cargos - abonos
--   acreedora (1): saldoinicial = -previo, saldofinal = saldoinicial - cargos + abonos
-- Debits and credits are plain sums whatever the nature. Accounts whose
-- four figures are all zero are left out. Amounts are in cents (the lines
-- are stored rounded), so the sums are exact.

-- The lines of the books that stand before a selection or inside it, each
-- once: the selection is a period key (p_clave) or, when that is NULL, the
-- range of dates p_fechaini to p_fechafin. movimiento is true for the
-- movements and false for the lines before; the lines after are left out.
-- concepto is the line's, or its entry's when the line's is blank; cierre
-- marks the closing of an exercise; clave is the line's period key (13 for
-- a closing), so that a reader of several periods at once (the general
-- ledger) tells them apart; ejercicio and periodo are those of the line's
-- period row (a closing's is its period 12). A plain query: it is inlined
-- into the query that reads it, so a filter on the account or on the
-- period row reaches the lines' indexes.
CREATE FUNCTION flibro(p_sucursalid integer, p_clave integer, p_fechaini date, p_fechafin date)
RETURNS TABLE(movipolizaid integer, polizaid integer, sucursalid integer, cuenta text, cargo numeric,
              abono numeric, referencia text, concepto text, fecha date, serie text, tipo text,
              numero integer, cierre boolean, movimiento boolean, clave integer, ejercicio integer,
              periodo integer)
LANGUAGE sql STABLE AS $$
  SELECT m.movipolizaid, m.polizaid, m.sucursalid, m.cuenta::text, m.cargo, m.abono, m.referencia::text,
         CASE WHEN btrim(m.concepto) = '' THEN p.concepto ELSE m.concepto END::text,
         p.fecha, p.serie::text, p.tipo::text, p.numero, p.tipointerno = 'C',
         CASE WHEN p_clave IS NOT NULL
              THEN pe.ejercicio * 100 + CASE WHEN p.tipointerno = 'C' THEN 13 ELSE pe.periodo END = p_clave
              ELSE p.fecha >= p_fechaini END,
         pe.ejercicio * 100 + CASE WHEN p.tipointerno = 'C' THEN 13 ELSE pe.periodo END,
         pe.ejercicio, pe.periodo
    FROM movipoliza m
    JOIN poliza p ON p.polizaid = m.polizaid
    JOIN periodo pe ON pe.periodoid = m.periodoid
   WHERE p.cancelada = 0 AND p.fechaaplicacion IS NOT NULL
     AND (coalesce(p_sucursalid, 0) = 0 OR m.sucursalid = p_sucursalid)
     AND CASE WHEN p_clave IS NOT NULL
              THEN pe.ejercicio * 100 + CASE WHEN p.tipointerno = 'C' THEN 13 ELSE pe.periodo END <= p_clave
              ELSE p.fecha < p_fechafin OR (p.fecha = p_fechafin AND p.tipointerno <> 'C') END
$$;
REVOKE EXECUTE ON FUNCTION flibro(integer,integer,date,date) FROM PUBLIC;

-- Every account of the chart paired with itself and with each account it
-- accumulates into, up the chart, at any depth: the roll-up of the rule. A
-- chain is followed at most 64 levels, so a loop in the chart cannot run
-- for ever.
CREATE FUNCTION fcadenacuentas() RETURNS TABLE(subcuenta char(40), cuenta char(40))
LANGUAGE sql STABLE AS $$
  WITH RECURSIVE cadena(subcuenta, cuenta, nivel) AS (
    SELECT c.cuenta, c.cuenta, 0 FROM catalogo c
    UNION ALL
    SELECT k.subcuenta, c.acumula, k.nivel + 1
      FROM cadena k JOIN catalogo c ON c.cuenta = k.cuenta
     WHERE c.acumula <> '<NINGUNA>' AND k.nivel < 64)
  SELECT k.subcuenta, k.cuenta FROM cadena k
$$;
REVOKE EXECUTE ON FUNCTION fcadenacuentas() FROM PUBLIC;

-- The balances of every account for a selection of flibro (a period key,
-- or a range of dates when the key is NULL), by the rule above, in
-- account order.
CREATE FUNCTION fsaldoslibro(p_sucursalid integer, p_clave integer, p_fechaini date, p_fechafin date)
RETURNS TABLE(cuenta char(40), naturaleza integer, saldoinicial numeric(16,2), cargos numeric(16,2),
              abonos numeric(16,2), saldofinal numeric(16,2))
LANGUAGE sql STABLE AS $$
  WITH movs AS (
    SELECT l.cuenta,
           sum(CASE WHEN l.movimiento THEN 0 ELSE l.cargo - l.abono END) AS previo,
           sum(CASE WHEN l.movimiento THEN l.cargo ELSE 0 END) AS cargos,
           sum(CASE WHEN l.movimiento THEN l.abono ELSE 0 END) AS abonos
      FROM flibro(p_sucursalid, p_clave, p_fechaini, p_fechafin) l
     GROUP BY l.cuenta),
  totales AS (
    SELECT k.cuenta, sum(m.previo) AS previo, sum(m.cargos) AS cargos, sum(m.abonos) AS abonos
      FROM movs m JOIN fcadenacuentas() k ON k.subcuenta = m.cuenta::char(40)
     GROUP BY k.cuenta)
  SELECT c.cuenta, c.naturaleza,
         round(CASE WHEN c.naturaleza = 0 THEN t.previo ELSE -t.previo END, 2),
         round(t.cargos, 2), round(t.abonos, 2),
         round(CASE WHEN c.naturaleza = 0 THEN t.previo + t.cargos - t.abonos
               ELSE -t.previo - t.cargos + t.abonos END, 2)
    FROM totales t JOIN catalogo c ON c.cuenta = t.cuenta
   WHERE t.previo <> 0 OR t.cargos <> 0 OR t.abonos <> 0
   ORDER BY c.cuenta COLLATE "C"
$$;
REVOKE EXECUTE ON FUNCTION fsaldoslibro(integer,integer,date,date) FROM PUBLIC;

-- The balances of one period (1 to 12, or 13 for the exercise's closing)
-- of one branch (NULL or 0: every branch): the stored balances of a period
-- and the tax authority's trial balance. The trial balance reads
-- fsaldoslibro itself, by period or by dates.
CREATE FUNCTION fsaldoscuenta(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(cuenta char(40), naturaleza integer, saldoinicial numeric(16,2), cargos numeric(16,2),
              abonos numeric(16,2), saldofinal numeric(16,2))
LANGUAGE sql STABLE AS $$
  SELECT * FROM fsaldoslibro(p_sucursalid, p_ejercicio * 100 + p_periodo, NULL, NULL)
$$;
REVOKE EXECUTE ON FUNCTION fsaldoscuenta(integer,integer,integer) FROM PUBLIC;

-- Replaces the stored balances of one period with those of fsaldoscuenta.
-- The reports add the books up without a limit; a stored figure holds at
-- most 99,999,999,999,999.99 either way (numeric(16,2)): one past it
-- refuses the period in words, naming the account (fverificacabe).
CREATE FUNCTION fguardasaldosperiodo(p_periodoid integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v periodo%ROWTYPE;
  v_n integer;
  v_de text;
BEGIN
  SELECT * INTO v FROM periodo WHERE periodoid = p_periodoid;
  v_de := ' de la cuenta %s en el periodo ' || v.periodo || '/' || v.ejercicio || ' de la sucursal '
          || fnombresucursal(v.sucursalid);
  DELETE FROM saldocuenta WHERE periodoid = p_periodoid;
  INSERT INTO saldocuenta(periodoid, cuenta, saldoinicial, cargos, abonos, saldofinal)
  SELECT p_periodoid, s.cuenta,
         fverificacabe(s.saldoinicial, format('El saldo inicial' || v_de, rtrim(s.cuenta)), 99999999999999.99),
         fverificacabe(s.cargos, format('La suma de los cargos' || v_de, rtrim(s.cuenta)), 99999999999999.99),
         fverificacabe(s.abonos, format('La suma de los abonos' || v_de, rtrim(s.cuenta)), 99999999999999.99),
         fverificacabe(s.saldofinal, format('El saldo final' || v_de, rtrim(s.cuenta)), 99999999999999.99)
    FROM fsaldoscuenta(v.sucursalid, v.ejercicio, v.periodo) s;
  GET DIAGNOSTICS v_n = ROW_COUNT;
  RETURN v_n;
END
$$;
REVOKE EXECUTE ON FUNCTION fguardasaldosperiodo(integer) FROM PUBLIC;

-- Records a month's stored balances as they are at its closing
-- (saldocierre), replacing what an earlier closing of the month recorded:
-- the month's own closing (p_origen 'M', pcierraperiodo) and its exercise's
-- (E, pcierraejercicio) store the balances and then record them, so that
-- the auditor tells a closed month's figures from what they read when it
-- closed (scripts/audita: saldos_al_cierre).
CREATE FUNCTION fregistrasaldoscierre(p_periodoid integer, p_origen text) RETURNS void
LANGUAGE sql AS $$
  DELETE FROM saldocierre WHERE periodoid = p_periodoid;
  INSERT INTO saldocierre(periodoid, cuenta, saldoinicial, cargos, abonos, saldofinal, origen)
  SELECT s.periodoid, s.cuenta, s.saldoinicial, s.cargos, s.abonos, s.saldofinal, p_origen
    FROM saldocuenta s WHERE s.periodoid = p_periodoid
   ORDER BY s.cuenta;
$$;
REVOKE EXECUTE ON FUNCTION fregistrasaldoscierre(integer,text) FROM PUBLIC;

-- Accrues a month in every branch where it takes writes (frazonperiodocerrado:
-- open, in a year no closing shuts): the interest of the loans
-- (fdevengaprestamos) and then the period's balances,
-- fixed in saldocuenta. Accruing again replaces the figures, so a month is
-- never counted twice. The periods are locked FOR UPDATE, and the years'
-- period 12 rows FOR SHARE as every writer of a year does (after the loans
-- it accrues, FOR SHARE, in the one lock order): two accruals of
-- the same month run one after the other, no entry is written into the
-- month meanwhile, and a year's closing waits for the accrual. Closed
-- periods and the months of a closed year keep their figures. Refused when
-- no branch has the month, or no branch's month takes writes (the words
-- say why, for the first branch). Returns the number of periods accrued.
CREATE FUNCTION fdevengaperiodo(p_ejercicio integer, p_periodo integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v periodo%ROWTYPE;
  v_total integer := 0;
  v_abiertos integer[] := '{}';
  v_razon text;
  v_primera text;
  v_intento integer;
  v_prestamos integer[];
  v_nuevos integer[];
  v_paso text;
BEGIN
  PERFORM fverificapermiso(638);
  -- The loans it accrues first, shared, then the periods (fbloqueafilas):
  -- a teller holding a loan waits for the month's periods, so the accrual
  -- waits for the teller before it holds them. A loan that came to be
  -- accrued meanwhile (its disbursement committed between the two looks)
  -- is taken without waiting; when a teller holds it, the locks are let go
  -- and taken again.
  FOR v_intento IN 1..20 LOOP
    BEGIN
      v_total := 0;
      v_abiertos := '{}';
      v_primera := NULL;
      v_paso := 'filas';
      v_prestamos := fprestamosdevengo(p_ejercicio, p_periodo);
      PERFORM fbloqueafilas(p_prestamos => v_prestamos, p_compartido => true);
      FOR v IN SELECT * FROM periodo WHERE ejercicio = p_ejercicio AND periodo = p_periodo
                ORDER BY sucursalid FOR UPDATE LOOP
        v_total := v_total + 1;
        IF v.abierto = 1 THEN
          PERFORM fbloqueaejercicio(v.sucursalid, v.ejercicio);
          v_razon := frazonperiodocerrado(v, 'El devengo del periodo ' || v.periodo || '/' || v.ejercicio);
          IF v_razon IS NULL THEN
            v_abiertos := v_abiertos || v.periodoid;
          ELSE
            v_primera := coalesce(v_primera, v_razon);
          END IF;
        END IF;
      END LOOP;
      v_nuevos := array(SELECT unnest(fprestamosdevengo(p_ejercicio, p_periodo))
                        EXCEPT SELECT unnest(v_prestamos));
      v_paso := 'nuevos';
      PERFORM 1 FROM prestamo WHERE prestamoid = ANY(v_nuevos) ORDER BY prestamoid FOR SHARE NOWAIT;
      EXIT;
    EXCEPTION WHEN lock_not_available THEN
      -- Only the loans taken without waiting are tried again; a lock the
      -- session's limit gave up on is the caller's.
      IF v_paso <> 'nuevos' OR v_intento = 20 THEN
        RAISE;
      END IF;
      PERFORM pg_sleep(0.05);
    END;
  END LOOP;
  IF v_total = 0 THEN
    RAISE EXCEPTION 'No existe el periodo %/%', p_periodo, p_ejercicio;
  END IF;
  IF cardinality(v_abiertos) = 0 AND v_primera IS NOT NULL THEN
    RAISE EXCEPTION '%', v_primera;
  END IF;
  IF cardinality(v_abiertos) = 0 THEN
    RAISE EXCEPTION 'El periodo %/% esta cerrado: no puede devengarse', p_periodo, p_ejercicio;
  END IF;
  PERFORM fdevengaprestamos(p_ejercicio, p_periodo);
  FOR v IN SELECT * FROM periodo WHERE periodoid = ANY (v_abiertos) ORDER BY sucursalid LOOP
    PERFORM fguardasaldosperiodo(v.periodoid);
    UPDATE periodo SET fechadevengo = now() WHERE periodoid = v.periodoid;
  END LOOP;
  RETURN cardinality(v_abiertos);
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
--   one Ctas per account listed, in account order: every active account
--   (inactiva = 0), every account the trial balance of the same month
--   lists (fsaldoscuenta of the whole institution: an inactive account
--   that still has a balance or a movement in the month is there), and
--   every account those accumulate into, so that each SubCtaDe names an
--   account of the file. SubCtaDe only for an account that accumulates into
--   another; Natur D for deudora, A for acreedora. CodAgrup is required by
--   the layout: a chart with an account to be listed whose agrupador is
--   empty is refused, naming the accounts (the first five and the count).
--
-- Trial balance ("BN" normal, "BC" complementary):
--   <BCE:Balanza xmlns:BCE=".../1_3/BalanzaComprobacion" xmlns:xsi="..."
--      xsi:schemaLocation="... BalanzaComprobacion_1_3.xsd" Version="1.3"
--      RFC="<rfc>" Mes="MM" Anio="YYYY" TipoEnvio="N|C" [FechaModBal="YYYY-MM-DD"]>
--     <BCE:Ctas NumCta="<cuenta>" SaldoIni="0.00" Debe="0.00" Haber="0.00" SaldoFin="0.00"/> ...
--   </BCE:Balanza>
--   the figures of fsaldoscuenta for the whole institution, in account
--   order, two decimals; FechaModBal (today) only in the complementary one.
--   Mes 13 is the exercise's closing trial balance: the balances at the end
--   of month 12 as SaldoIni and the closing entries as Debe and Haber
--   (period 13 of the rule above), so income and expense accounts end at
--   0.00. It is sent only for an exercise that is closed: every branch
--   with an applied, not cancelled entry in the exercise has its closing
--   entry (fpolizacierreejercicio); otherwise it is refused naming the
--   exercise and the branches without one (an exercise without any entry
--   is not closed either). The chart of accounts has months 1 to 12 only.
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

-- The exercise and month of a file: months 1 to 12, or to 13 where the
-- file takes the exercise's closing (p_maximo).
CREATE FUNCTION fvalidames(p_ejercicio integer, p_mes integer, p_maximo integer) RETURNS void
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF p_mes IS NULL OR p_mes NOT BETWEEN 1 AND p_maximo THEN
    IF p_maximo = 13 THEN
      RAISE EXCEPTION 'El mes % no es valido: debe estar entre 1 y 12, o 13 para la balanza de cierre del ejercicio',
        p_mes;
    END IF;
    RAISE EXCEPTION 'El mes % no es valido: debe estar entre 1 y %', p_mes, p_maximo;
  END IF;
  IF p_ejercicio IS NULL OR p_ejercicio NOT BETWEEN 1900 AND 9999 THEN
    RAISE EXCEPTION 'El ejercicio % no es valido', p_ejercicio;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidames(integer,integer,integer) FROM PUBLIC;

-- The accounts of the chart file of a month, by the layout above.
CREATE FUNCTION fcuentascatalogosat(p_ejercicio integer, p_mes integer) RETURNS SETOF catalogo
LANGUAGE sql STABLE AS $$
  WITH listadas AS (
    SELECT c.cuenta FROM catalogo c WHERE c.inactiva = 0
    UNION
    SELECT s.cuenta FROM fsaldoscuenta(NULL, p_ejercicio, p_mes) s)
  SELECT c.* FROM catalogo c
   WHERE c.cuenta IN (SELECT k.cuenta FROM listadas l JOIN fcadenacuentas() k ON k.subcuenta = l.cuenta)
$$;
REVOKE EXECUTE ON FUNCTION fcuentascatalogosat(integer,integer) FROM PUBLIC;

-- Files for the tax authority. The menu's "Electronica" windows open for
-- every user, but the books leave the database only for the holders of the
-- chart of accounts (600, the catalogue) and of the trial balance (608):
-- anyone else is refused here, before any file is written.
CREATE FUNCTION fcatalogosatxml(p_ejercicio integer, p_mes integer) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_ns constant text := 'http://www.sat.gob.mx/esquemas/ContabilidadE/1_3/CatalogoCuentas';
  v_ctas text;
  v_sin text[];
BEGIN
  PERFORM fverificapermiso(600);  -- 600: "Catalogo SAT" opens for every user; the chart's holders get the file
  PERFORM fvalidames(p_ejercicio, p_mes, 12);
  SELECT string_agg(
           '<catalogocuentas:Ctas CodAgrup="' || fxmlatributo(btrim(c.agrupador)) || '"'
           || ' NumCta="' || fxmlatributo(rtrim(c.cuenta)) || '"'
           || ' Desc="' || fxmlatributo(btrim(c.nombre)) || '"'
           || CASE WHEN c.acumula <> '<NINGUNA>'
                   THEN ' SubCtaDe="' || fxmlatributo(rtrim(c.acumula)) || '"' ELSE '' END
           || ' Nivel="' || greatest(c.nivel, 1)::text || '"'
           || ' Natur="' || CASE WHEN c.naturaleza = 0 THEN 'D' ELSE 'A' END || '"/>',
           '' ORDER BY c.cuenta),
         array_agg(rtrim(c.cuenta) ORDER BY c.cuenta COLLATE "C") FILTER (WHERE btrim(c.agrupador) = '')
    INTO v_ctas, v_sin
    FROM fcuentascatalogosat(p_ejercicio, p_mes) c;
  IF cardinality(v_sin) = 1 THEN
    RAISE EXCEPTION 'La cuenta % no tiene codigo agrupador: el catalogo del SAT lo pide en cada cuenta', v_sin[1];
  ELSIF cardinality(v_sin) > 1 THEN
    RAISE EXCEPTION 'Las cuentas % no tienen codigo agrupador: el catalogo del SAT lo pide en cada cuenta',
      flistanombres(v_sin, 5) || CASE WHEN cardinality(v_sin) > 5 THEN ' (' || cardinality(v_sin) || ' en total)'
                                      ELSE '' END;
  END IF;
  RETURN '<?xml version="1.0" encoding="UTF-8"?>'
    || '<catalogocuentas:Catalogo xmlns:catalogocuentas="' || v_ns || '"'
    || ' xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"'
    || ' xsi:schemaLocation="' || v_ns || ' ' || v_ns || '/CatalogoCuentas_1_3.xsd"'
    || ' Version="1.3" RFC="' || fxmlatributo(frfcinstitucion()) || '"'
    || ' Mes="' || lpad(p_mes::text, 2, '0') || '" Anio="' || p_ejercicio::text || '">'
    || coalesce(v_ctas, '')
    || '</catalogocuentas:Catalogo>';
END
$$;

-- Why the closing trial balance (month 13) of an exercise cannot be sent,
-- or NULL when it can: the rule of the layout above.
CREATE FUNCTION frazonbalanzacierre(p_ejercicio integer) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_sin text[];
BEGIN
  SELECT array_agg(btrim(s.nombre) ORDER BY s.sucursalid) INTO v_sin
    FROM sucursal s
   WHERE EXISTS (SELECT 1 FROM poliza p JOIN periodo pe ON pe.periodoid = p.periodoid
                  WHERE p.sucursalid = s.sucursalid AND pe.ejercicio = p_ejercicio
                    AND p.fechaaplicacion IS NOT NULL AND p.cancelada = 0)
     AND fpolizacierreejercicio(s.sucursalid, p_ejercicio) IS NULL;
  IF cardinality(v_sin) = 1 THEN
    RETURN format('El ejercicio %s no esta cerrado en la sucursal %s: la balanza del mes 13 es la del cierre '
                  'del ejercicio', p_ejercicio, v_sin[1]);
  ELSIF cardinality(v_sin) > 1 THEN
    RETURN format('El ejercicio %s no esta cerrado en las sucursales %s: la balanza del mes 13 es la del cierre '
                  'del ejercicio', p_ejercicio, flistanombres(v_sin, cardinality(v_sin)));
  END IF;
  IF NOT EXISTS (SELECT 1 FROM poliza p JOIN periodo pe ON pe.periodoid = p.periodoid
                  WHERE pe.ejercicio = p_ejercicio AND p.tipointerno = 'C' AND p.cancelada = 0) THEN
    RETURN format('El ejercicio %s no esta cerrado: la balanza del mes 13 es la del cierre del ejercicio',
                  p_ejercicio);
  END IF;
  RETURN NULL;
END
$$;
REVOKE EXECUTE ON FUNCTION frazonbalanzacierre(integer) FROM PUBLIC;

CREATE FUNCTION fbalanzasatxml(p_ejercicio integer, p_mes integer, p_tipo text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_ns constant text := 'http://www.sat.gob.mx/esquemas/ContabilidadE/1_3/BalanzaComprobacion';
  v_tipo text := upper(btrim(coalesce(p_tipo, '')));
  v_xml text;
  v_ctas text;
  v_razon text;
BEGIN
  PERFORM fverificapermiso(608);  -- 608: "Balanza SAT" opens for every user; the trial balance's holders get the file
  PERFORM fvalidames(p_ejercicio, p_mes, 13);
  IF v_tipo NOT IN ('N', 'C') THEN
    RAISE EXCEPTION 'El tipo de envio "%" no es valido: N normal o C complementaria', coalesce(p_tipo, '');
  END IF;
  IF p_mes = 13 THEN
    v_razon := frazonbalanzacierre(p_ejercicio);
    IF v_razon IS NOT NULL THEN
      RAISE EXCEPTION '%', v_razon;
    END IF;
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
