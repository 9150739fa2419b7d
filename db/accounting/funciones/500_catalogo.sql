CREATE VIEW vcatalogo AS
  SELECT cuenta, acumula, nombre, rubro, naturaleza, tipo, agrupador, ctamayor, fecha, nivel, inactiva
    FROM catalogo;

-- The parent account as stored: blanks removed, empty means none.
CREATE FUNCTION fcuentaacumula(p_acumula text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN coalesce(btrim(p_acumula), '') IN ('', '<NINGUNA>') THEN '<NINGUNA>'
              ELSE rtrim(p_acumula) END
$$;
REVOKE EXECUTE ON FUNCTION fcuentaacumula(text) FROM PUBLIC;

-- An account a setting names (a product's, a supplier's, a cashier's) must
-- be one the journal can post to: in the chart, afectable and active. The
-- caller says what the account is for, so the refusal names the field.
-- The account's row is held FOR SHARE until the end of the transaction:
-- the chart window's change of it (ucatalogo, FOR UPDATE) waits for the
-- setting being saved and then finds it (frazoncuentausada).
CREATE FUNCTION fverificacuentaafectable(p_cuenta text, p_que text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v catalogo%ROWTYPE;
BEGIN
  IF coalesce(btrim(p_cuenta), '') = '' THEN
    RAISE EXCEPTION 'No ha especificado %', p_que;
  END IF;
  SELECT * INTO v FROM catalogo c WHERE c.cuenta = rtrim(p_cuenta)::char(40) FOR SHARE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'La cuenta % (%) no existe en el catálogo de cuentas', rtrim(p_cuenta), p_que;
  END IF;
  IF v.tipo <> 1 THEN
    RAISE EXCEPTION 'La cuenta % % (%) es acumulable: no admite movimientos', rtrim(v.cuenta), btrim(v.nombre), p_que;
  END IF;
  IF v.inactiva = 1 THEN
    RAISE EXCEPTION 'La cuenta % % (%) esta inactiva: no admite movimientos nuevos', rtrim(v.cuenta), btrim(v.nombre), p_que;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificacuentaafectable(text, text) FROM PUBLIC;

-- What an account's row must hold, checked before insert and update with
-- the texts the account window shows.
CREATE FUNCTION fvalidacatalogo(p_cuenta text, p_acumula text, p_nombre text, p_rubro integer,
    p_naturaleza integer, p_tipo integer, p_ctamayor integer, p_inactiva integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_padre text := fcuentaacumula(p_acumula);
BEGIN
  IF coalesce(btrim(p_cuenta), '') = '' THEN
    RAISE EXCEPTION 'No ha especificado la cuenta.';
  END IF;
  IF coalesce(btrim(p_nombre), '') = '' THEN
    RAISE EXCEPTION 'No ha especificado el nombre de la cuenta';
  END IF;
  -- The account numbers are char(40): a longer one would be cut where it
  -- is compared, and refused with no field named where it is stored.
  IF char_length(rtrim(p_cuenta)) > 40 THEN
    RAISE EXCEPTION '«Cuenta» admite a lo más 40 caracteres' USING ERRCODE = '22001';
  END IF;
  IF char_length(rtrim(coalesce(p_acumula, ''))) > 40 THEN
    RAISE EXCEPTION '«Acumula A» admite a lo más 40 caracteres' USING ERRCODE = '22001';
  END IF;
  IF p_rubro IS NULL OR p_rubro NOT BETWEEN 0 AND 6 THEN
    RAISE EXCEPTION 'No ha especificado el rubro de la cuenta';
  END IF;
  IF p_naturaleza IS NULL OR p_naturaleza NOT IN (0, 1) THEN
    RAISE EXCEPTION 'No ha especificado la naturaleza de la cuenta';
  END IF;
  IF p_tipo IS NULL OR p_tipo NOT IN (0, 1) THEN
    RAISE EXCEPTION 'No ha especificado si es afectable, acumulable ..';
  END IF;
  IF p_ctamayor IS NULL OR p_ctamayor NOT BETWEEN 0 AND 3 THEN
    RAISE EXCEPTION 'La cuenta de mayor % no es valida', p_ctamayor;
  END IF;
  IF p_inactiva IS NULL OR p_inactiva NOT IN (0, 1) THEN
    RAISE EXCEPTION 'El indicador de cuenta inactiva % no es valido', p_inactiva;
  END IF;
  IF v_padre <> '<NINGUNA>' THEN
    IF v_padre::char(40) = rtrim(p_cuenta)::char(40) THEN
      RAISE EXCEPTION 'La cuenta % no puede acumular en si misma', rtrim(p_cuenta);
    END IF;
    IF NOT EXISTS (SELECT 1 FROM catalogo WHERE cuenta = v_padre::char(40)) THEN
      RAISE EXCEPTION 'No existe la cuenta acumuladora %', v_padre;
    END IF;
    -- The parent may not be one of the account's own descendants.
    IF EXISTS (
      WITH RECURSIVE ancestros(cuenta, acumula) AS (
        SELECT c.cuenta, c.acumula FROM catalogo c WHERE c.cuenta = v_padre::char(40)
        UNION
        SELECT c.cuenta, c.acumula FROM catalogo c JOIN ancestros a ON c.cuenta = a.acumula)
      SELECT 1 FROM ancestros WHERE cuenta = rtrim(p_cuenta)::char(40)) THEN
      RAISE EXCEPTION 'La cuenta % no puede acumular en %: es una de sus subcuentas', rtrim(p_cuenta), v_padre;
    END IF;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidacatalogo(text,text,text,integer,integer,integer,integer,integer) FROM PUBLIC;

-- The date argument is not used: the server stamps the current date.
CREATE FUNCTION icatalogo(p_cuenta text, p_acumula text, p_nombre text, p_rubro integer,
    p_naturaleza integer, p_tipo integer, p_agrupador text, p_ctamayor integer, p_fecha date,
    p_nivel integer, p_inactiva integer) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
  v_nueva catalogo%ROWTYPE;
  v_razon text;
BEGIN
  PERFORM fverificapermiso(600);
  PERFORM fverificafechas(p_fecha);
  PERFORM fvalidacatalogo(p_cuenta, p_acumula, p_nombre, p_rubro, p_naturaleza, p_tipo, p_ctamayor,
                          p_inactiva);
  IF EXISTS (SELECT 1 FROM catalogo WHERE cuenta = rtrim(p_cuenta)::char(40)) THEN
    RAISE EXCEPTION 'Ya existe la cuenta %', rtrim(p_cuenta);
  END IF;
  v_nueva.cuenta := rtrim(p_cuenta);
  v_nueva.acumula := fcuentaacumula(p_acumula);
  v_nueva.tipo := p_tipo;
  -- The parent is held while its type is read, so that it is not made
  -- afectable while its new subaccount is written.
  PERFORM 1 FROM catalogo c WHERE c.cuenta = v_nueva.acumula FOR SHARE;
  v_razon := coalesce(frazoncuentatipo(NULL, v_nueva), frazoncuentausada(NULL, v_nueva));
  IF v_razon IS NOT NULL THEN
    RAISE EXCEPTION '%', v_razon;
  END IF;
  INSERT INTO catalogo(cuenta, acumula, nombre, rubro, naturaleza, tipo, agrupador, ctamayor, fecha,
                       nivel, inactiva)
  VALUES (rtrim(p_cuenta), fcuentaacumula(p_acumula), rtrim(p_nombre), p_rubro, p_naturaleza, p_tipo,
          btrim(coalesce(p_agrupador, '')), p_ctamayor, current_date, coalesce(p_nivel, 0), p_inactiva);
  RETURN rtrim(p_cuenta);
END
$$;

-- Why an account may not become inactive, or NULL when it may: an
-- inactive account leaves the tax authority's chart while the books still
-- speak of it. Refused while the account (with every account under it) has
--   a balance: in some branch, sum(cargo - abono) of the lines of applied,
--     not cancelled entries is not zero (told in the account's nature:
--     deudora cargo - abono, acreedora abono - cargo);
--   a movement in an exercise that is not closed: a line of an entry that
--     is not cancelled (applied or not) in a period of an exercise that its
--     branch has not closed (fpolizacierreejercicio).
-- The branch and exercise named are the first by branch id and year.
CREATE FUNCTION frazoncuentaactiva(p_cuenta text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_cuenta char(40) := rtrim(p_cuenta)::char(40);
  v_naturaleza integer;
  v_saldo numeric;
  v_sucursal text;
  v_ejercicio integer;
BEGIN
  SELECT naturaleza INTO v_naturaleza FROM catalogo WHERE cuenta = v_cuenta;
  SELECT s.nombre, x.saldo INTO v_sucursal, v_saldo
    FROM (SELECT m.sucursalid, sum(m.cargo - m.abono) AS saldo
            FROM movipoliza m
            JOIN poliza p ON p.polizaid = m.polizaid
           WHERE m.cuenta IN (SELECT rtrim(k.subcuenta) FROM fcadenacuentas() k WHERE k.cuenta = v_cuenta)
             AND p.cancelada = 0 AND p.fechaaplicacion IS NOT NULL
           GROUP BY m.sucursalid) x
    JOIN sucursal s ON s.sucursalid = x.sucursalid
   WHERE x.saldo <> 0
   ORDER BY x.sucursalid
   LIMIT 1;
  IF FOUND THEN
    RETURN format('La cuenta %s tiene saldo de %s en la sucursal %s: no puede quedar inactiva',
                  rtrim(v_cuenta), fformatoimporte(CASE WHEN v_naturaleza = 1 THEN -v_saldo ELSE v_saldo END),
                  btrim(v_sucursal));
  END IF;
  SELECT s.nombre, x.ejercicio INTO v_sucursal, v_ejercicio
    FROM (SELECT DISTINCT m.sucursalid, pe.ejercicio
            FROM movipoliza m
            JOIN poliza p ON p.polizaid = m.polizaid
            JOIN periodo pe ON pe.periodoid = m.periodoid
           WHERE m.cuenta IN (SELECT rtrim(k.subcuenta) FROM fcadenacuentas() k WHERE k.cuenta = v_cuenta)
             AND p.cancelada = 0) x
    JOIN sucursal s ON s.sucursalid = x.sucursalid
   WHERE fpolizacierreejercicio(x.sucursalid, x.ejercicio) IS NULL
   ORDER BY x.sucursalid, x.ejercicio
   LIMIT 1;
  IF FOUND THEN
    RETURN format('La cuenta %s tiene movimientos en el ejercicio %s de la sucursal %s, que no esta cerrado: '
                  'no puede quedar inactiva', rtrim(v_cuenta), v_ejercicio, btrim(v_sucursal));
  END IF;
  RETURN NULL;
END
$$;
REVOKE EXECUTE ON FUNCTION frazoncuentaactiva(text) FROM PUBLIC;

-- Why an account may not change as asked, or NULL when it may: a closed
-- year's statements read the same forever (515_polizas_reglas.sql), and
-- they read the account's lines by its rubro (the section it prints in),
-- its nature (the side its balance is told on), its type (the afectable
-- accounts the ledgers and the tax authority's trial balance list) and the
-- account it accumulates into (the totals its balance adds to), and find
-- them by its number. So none of these changes, nor does the account go,
-- while the account, or any account that accumulates into it at any
-- depth, has a line of an applied, not cancelled entry in a year its
-- branch's closing shuts (fejerciciocerrado). Its name, grouping code,
-- ledger mark, level and inactive mark still change, and an account
-- without such lines changes freely. p_nueva NULL asks about removing the
-- account. The year named is the latest such year (then the lowest
-- branch id).
-- A closed month holds as a closed year does: its stored figures
-- (saldocuenta) are read as they stood at its closing, and they add up,
-- by the chart as it stood then, every applied line of its branch up to
-- its end (the lines before make its opening balance). So the same
-- changes are refused while the account, or one under it, has an applied,
-- not cancelled line in a month of a branch that is closed or comes
-- before a closed month of that branch (a closing entry counts as its
-- year's month 13). The month named is the latest such line's, with the
-- first closed month from it on.
CREATE FUNCTION frazoncuentacerrada(p_actual catalogo, p_nueva catalogo) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_cambios  text[];
  v_sucursal integer;
  v_ejercicio integer;
  v_cierre   integer;
  v_cerrado  integer;
  v_clave    integer;
  v_cerradomes integer;
BEGIN
  IF p_nueva IS NULL THEN
    v_cambios := NULL;
  ELSE
    v_cambios := array_remove(ARRAY[
      CASE WHEN p_nueva.cuenta IS DISTINCT FROM p_actual.cuenta THEN 'su numero' END,
      CASE WHEN p_nueva.rubro IS DISTINCT FROM p_actual.rubro THEN 'su rubro' END,
      CASE WHEN p_nueva.naturaleza IS DISTINCT FROM p_actual.naturaleza THEN 'su naturaleza' END,
      CASE WHEN p_nueva.tipo IS DISTINCT FROM p_actual.tipo THEN 'su tipo' END,
      CASE WHEN p_nueva.acumula IS DISTINCT FROM p_actual.acumula THEN 'la cuenta en que acumula' END], NULL);
    IF cardinality(v_cambios) = 0 THEN
      RETURN NULL;
    END IF;
  END IF;
  SELECT x.sucursalid, x.ejercicio, fejerciciocerrado(x.sucursalid, x.ejercicio)
    INTO v_sucursal, v_ejercicio, v_cierre
    FROM (SELECT DISTINCT m.sucursalid, pe.ejercicio
            FROM movipoliza m
            JOIN poliza p ON p.polizaid = m.polizaid
            JOIN periodo pe ON pe.periodoid = m.periodoid
           WHERE m.cuenta IN (SELECT rtrim(k.subcuenta) FROM fcadenacuentas() k WHERE k.cuenta = p_actual.cuenta)
             AND p.cancelada = 0 AND p.fechaaplicacion IS NOT NULL) x
   WHERE fejerciciocerrado(x.sucursalid, x.ejercicio) IS NOT NULL
   ORDER BY x.ejercicio DESC, x.sucursalid
   LIMIT 1;
  IF NOT FOUND THEN
    SELECT x.sucursalid, x.clave, c.ejercicio * 100 + c.periodo
      INTO v_sucursal, v_clave, v_cerradomes
      FROM (SELECT DISTINCT m.sucursalid,
                   pe.ejercicio * 100 + CASE WHEN p.tipointerno = 'C' THEN 13 ELSE pe.periodo END AS clave
              FROM movipoliza m
              JOIN poliza p ON p.polizaid = m.polizaid
              JOIN periodo pe ON pe.periodoid = m.periodoid
             WHERE m.cuenta IN (SELECT rtrim(k.subcuenta) FROM fcadenacuentas() k WHERE k.cuenta = p_actual.cuenta)
               AND p.cancelada = 0 AND p.fechaaplicacion IS NOT NULL) x
      CROSS JOIN LATERAL (
        SELECT pc.ejercicio, pc.periodo FROM periodo pc
         WHERE pc.sucursalid = x.sucursalid AND pc.abierto = 0
           AND pc.ejercicio * 100 + pc.periodo >= x.clave
         ORDER BY pc.ejercicio, pc.periodo
         LIMIT 1) c
     ORDER BY x.clave DESC, x.sucursalid
     LIMIT 1;
    IF NOT FOUND THEN
      RETURN NULL;
    END IF;
    RETURN format('La cuenta %s tiene movimientos en el periodo %s/%s de la sucursal %s, %s: %s '
                  '(los saldos guardados de un periodo cerrado se leen siempre igual)',
                  rtrim(p_actual.cuenta), v_clave % 100, v_clave / 100, fnombresucursal(v_sucursal),
                  CASE WHEN v_cerradomes = v_clave THEN 'que esta cerrado'
                       ELSE format('anterior al periodo %s/%s, que esta cerrado', v_cerradomes % 100,
                                   v_cerradomes / 100) END,
                  CASE WHEN v_cambios IS NULL THEN 'no puede borrarse'
                       ELSE 'no puede cambiar ' || array_to_string(v_cambios, ' ni ') END);
  END IF;
  SELECT pe.ejercicio INTO v_cerrado FROM poliza p JOIN periodo pe ON pe.periodoid = p.periodoid
   WHERE p.polizaid = v_cierre;
  RETURN format('La cuenta %s tiene movimientos en el ejercicio %s de la sucursal %s, %s: %s '
                '(los estados de un ejercicio cerrado se leen siempre igual)',
                rtrim(p_actual.cuenta), v_ejercicio, fnombresucursal(v_sucursal),
                CASE WHEN v_cerrado = v_ejercicio THEN 'que esta cerrado'
                     ELSE format('anterior al ejercicio %s, que esta cerrado', v_cerrado) END,
                CASE WHEN v_cambios IS NULL THEN 'no puede borrarse'
                     ELSE 'no puede cambiar ' || array_to_string(v_cambios, ' ni ') END);
END
$$;
REVOKE EXECUTE ON FUNCTION frazoncuentacerrada(catalogo,catalogo) FROM PUBLIC;

-- Why an account may not take the parent or the type asked, or NULL when
-- it may: an account with subaccounts is a summary account, since the
-- books add its subaccounts' lines into it, and a line posted to it
-- straight would count in its figures and in none of its subaccounts'.
-- So an account with subaccounts is not made afectable, and an account
-- goes only under a summary account (an afectable account without lines
-- is made acumulable first, then takes its subaccounts). An account with
-- lines stays afectable: its lines would sit in a summary account.
-- p_actual NULL asks about a new account.
CREATE FUNCTION frazoncuentatipo(p_actual catalogo, p_nueva catalogo) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_sub char(40);
  v_padre catalogo%ROWTYPE;
BEGIN
  IF p_actual.tipo = 1 AND p_nueva.tipo = 0
     AND EXISTS (SELECT 1 FROM movipoliza m WHERE m.cuenta = rtrim(p_actual.cuenta)) THEN
    RETURN format('La cuenta %s tiene movimientos: no puede cambiarse a acumulable', rtrim(p_actual.cuenta));
  END IF;
  IF p_nueva.tipo = 1 AND (p_actual IS NULL OR p_actual.tipo IS DISTINCT FROM 1) THEN
    SELECT h.cuenta INTO v_sub FROM catalogo h
     WHERE h.acumula = coalesce(p_actual.cuenta, p_nueva.cuenta) ORDER BY h.cuenta LIMIT 1;
    IF FOUND THEN
      RETURN format('La cuenta %s tiene subcuentas (%s entre ellas): es acumulable y no puede cambiarse a afectable',
                    rtrim(p_nueva.cuenta), rtrim(v_sub));
    END IF;
  END IF;
  IF p_nueva.acumula IS DISTINCT FROM p_actual.acumula THEN
    SELECT * INTO v_padre FROM catalogo c WHERE c.cuenta = p_nueva.acumula;
    IF FOUND AND v_padre.tipo = 1 THEN
      RETURN format('La cuenta %s %s es afectable: la cuenta %s no puede acumular en ella%s',
                    rtrim(v_padre.cuenta), btrim(v_padre.nombre), rtrim(p_nueva.cuenta),
                    CASE WHEN EXISTS (SELECT 1 FROM movipoliza m WHERE m.cuenta = rtrim(v_padre.cuenta))
                         THEN ' (tiene movimientos)'
                         ELSE ' (hágala acumulable antes de darle subcuentas)' END);
    END IF;
  END IF;
  RETURN NULL;
END
$$;
REVOKE EXECUTE ON FUNCTION frazoncuentatipo(catalogo,catalogo) FROM PUBLIC;

-- Why an account a setting names may not change as asked, or NULL when
-- it may: an account that a loan or savings product, a supplier, a bank
-- account or a user names (fusoscuenta, kinds 1 to 5) stays afectable and
-- active while they name it, since their operations post to it; nor does
-- it take subaccounts, which would make it a summary account. The refusal
-- names who names it. p_actual NULL asks about a new account.
CREATE FUNCTION frazoncuentausada(p_actual catalogo, p_nueva catalogo) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_usos text;
BEGIN
  IF p_actual.cuenta IS NOT NULL THEN
    IF p_actual.tipo = 1 AND p_nueva.tipo IS DISTINCT FROM 1 THEN
      v_usos := fusoscuentatexto(p_actual.cuenta, ARRAY[1, 2, 3, 4, 5]);
      IF v_usos IS NOT NULL THEN
        RETURN format('La cuenta %s no puede cambiarse a acumulable: %s', rtrim(p_actual.cuenta), v_usos);
      END IF;
    END IF;
    IF p_actual.inactiva = 0 AND p_nueva.inactiva = 1 THEN
      v_usos := fusoscuentatexto(p_actual.cuenta, ARRAY[1, 2, 3, 4, 5]);
      IF v_usos IS NOT NULL THEN
        RETURN format('La cuenta %s no puede quedar inactiva: %s', rtrim(p_actual.cuenta), v_usos);
      END IF;
    END IF;
  END IF;
  IF p_nueva.acumula IS DISTINCT FROM p_actual.acumula AND p_nueva.acumula <> '<NINGUNA>' THEN
    v_usos := fusoscuentatexto(p_nueva.acumula, ARRAY[1, 2, 3, 4, 5]);
    IF v_usos IS NOT NULL THEN
      RETURN format('La cuenta %s no puede tener subcuentas (la cuenta %s acumularia en ella): %s',
                    rtrim(p_nueva.acumula), rtrim(p_nueva.cuenta), v_usos);
    END IF;
  END IF;
  RETURN NULL;
END
$$;
REVOKE EXECUTE ON FUNCTION frazoncuentausada(catalogo,catalogo) FROM PUBLIC;

-- The rules above kept by the table itself, whatever function or session
-- writes, changes or removes an account (icatalogo and ucatalogo check
-- them first, for their own messages; dcatalogo removes no account that
-- an entry uses at all). A superuser's work (loading, maintenance) is not
-- held to them, as with the rules of the entries.
CREATE FUNCTION tcatalogoreglas() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  v_razon text;
BEGIN
  IF fsuperusuario() THEN
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
  END IF;
  IF TG_OP <> 'INSERT' THEN
    v_razon := frazoncuentacerrada(OLD, CASE WHEN TG_OP = 'DELETE' THEN NULL ELSE NEW END);
  END IF;
  IF v_razon IS NULL AND TG_OP <> 'DELETE' THEN
    v_razon := coalesce(frazoncuentatipo(CASE WHEN TG_OP = 'UPDATE' THEN OLD END, NEW),
                        frazoncuentausada(CASE WHEN TG_OP = 'UPDATE' THEN OLD END, NEW));
  END IF;
  IF v_razon IS NOT NULL THEN
    RAISE EXCEPTION '%', v_razon;
  END IF;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$$;
REVOKE EXECUTE ON FUNCTION tcatalogoreglas() FROM PUBLIC;

CREATE TRIGGER catalogo_reglas BEFORE INSERT OR UPDATE OR DELETE ON catalogo
  FOR EACH ROW EXECUTE FUNCTION tcatalogoreglas();

CREATE FUNCTION ucatalogo(p_cuenta text, p_acumula text, p_nombre text, p_rubro integer,
    p_naturaleza integer, p_tipo integer, p_agrupador text, p_ctamayor integer, p_fecha date,
    p_nivel integer, p_inactiva integer) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
  v_actual catalogo%ROWTYPE;
  v_nueva  catalogo%ROWTYPE;
  v_razon text;
BEGIN
  PERFORM fverificapermiso(600);
  PERFORM fverificafechas(p_fecha);
  PERFORM fvalidacatalogo(p_cuenta, p_acumula, p_nombre, p_rubro, p_naturaleza, p_tipo, p_ctamayor,
                          p_inactiva);
  -- The periods are held before the account, as a line's writer holds its
  -- entry's period and then its account: a month is not closed (nor
  -- opened, nor its year closed) while the change that reads them is
  -- being made, so the closing's stored figures and the chart agree. By
  -- branch, year and month, the order in which the accrual and the
  -- balance transfer take a month's rows of every branch.
  PERFORM 1 FROM periodo pe ORDER BY pe.sucursalid, pe.ejercicio, pe.periodo FOR SHARE;
  SELECT * INTO v_actual FROM catalogo WHERE cuenta = rtrim(p_cuenta)::char(40) FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe la cuenta %', rtrim(p_cuenta);
  END IF;
  -- What a closed year's or month's figures read of it stays as it is; an account
  -- with lines stays afectable, one with subaccounts acumulable.
  v_nueva := v_actual;
  v_nueva.acumula := fcuentaacumula(p_acumula);
  v_nueva.rubro := p_rubro;
  v_nueva.naturaleza := p_naturaleza;
  v_nueva.tipo := p_tipo;
  IF v_nueva.acumula IS DISTINCT FROM v_actual.acumula THEN
    PERFORM 1 FROM catalogo c WHERE c.cuenta = v_nueva.acumula FOR SHARE;
  END IF;
  v_razon := coalesce(frazoncuentacerrada(v_actual, v_nueva), frazoncuentatipo(v_actual, v_nueva));
  IF v_razon IS NOT NULL THEN
    RAISE EXCEPTION '%', v_razon;
  END IF;
  IF v_actual.inactiva = 0 AND p_inactiva = 1 THEN
    v_razon := frazoncuentaactiva(p_cuenta);
    IF v_razon IS NOT NULL THEN
      RAISE EXCEPTION '%', v_razon;
    END IF;
  END IF;
  -- What posts to it (products, suppliers, bank accounts, tellers) keeps
  -- it afectable and active, as it keeps it from being deleted.
  v_nueva.inactiva := p_inactiva;
  v_razon := frazoncuentausada(v_actual, v_nueva);
  IF v_razon IS NOT NULL THEN
    RAISE EXCEPTION '%', v_razon;
  END IF;
  UPDATE catalogo SET acumula = fcuentaacumula(p_acumula), nombre = rtrim(p_nombre), rubro = p_rubro,
         naturaleza = p_naturaleza, tipo = p_tipo, agrupador = btrim(coalesce(p_agrupador, '')),
         ctamayor = p_ctamayor, fecha = current_date, nivel = coalesce(p_nivel, 0),
         inactiva = p_inactiva
   WHERE cuenta = rtrim(p_cuenta)::char(40);
  RETURN rtrim(p_cuenta);
END
$$;

-- What refers to a ledger account, one row per user of it: the loan
-- products (any of their 22 accounts), the savings products (any of their
-- 9), the suppliers (any of their 7), the bank accounts (chequeras), the
-- users (a teller's cash account), the accounts that accumulate into it,
-- the journal entries with a line on it and the stored balances of a
-- period. Account columns are compared without trailing blanks. Other
-- columns that hold "cuenta" in their names are not ledger accounts: a
-- loan's direct-debit bank account, a cash line's bank account number, a
-- contract's linked contract, and the prefixes of the figure validation
-- and of the financial ratios (a prefix names a family of keys, not an
-- account). tipo orders the kinds; orden the users of one kind (names,
-- entries by exercise, month, branch, type and number).
CREATE FUNCTION fusoscuenta(p_cuenta text)
RETURNS TABLE(tipo integer, singular text, plural text, nombre text, orden text)
LANGUAGE sql STABLE AS $$
  WITH c(cuenta) AS (SELECT rtrim(p_cuenta))
  SELECT u.tipo, u.singular, u.plural, u.nombre, coalesce(u.orden, u.nombre) FROM (
    SELECT 1 AS tipo, 'el producto de credito' AS singular, 'los productos de credito' AS plural,
           rtrim(a.clave)::text AS nombre, NULL::text AS orden
      FROM productoa a, c
     WHERE c.cuenta IN (rtrim(a.cuentaactivovigente), rtrim(a.cuentaactivovencida), rtrim(a.cuentanordevvig),
                        rtrim(a.cuentanordevven), rtrim(a.cuentamoradevvig), rtrim(a.cuentamoradevven),
                        rtrim(a.cuentaactivoreserva), rtrim(a.cuentapasivoiva), rtrim(a.cuentapasivoide),
                        rtrim(a.cuentainteresnormal), rtrim(a.cuentainteresmoratorio),
                        rtrim(a.cuentaintnornocobvig), rtrim(a.cuentaintmornocobvig),
                        rtrim(a.cuentaintnornocobven), rtrim(a.cuentaintmornocobven),
                        rtrim(a.cuentagastosreserva), rtrim(a.cuentaordendeudornormal), rtrim(a.cuentaintnorbon),
                        rtrim(a.cuentaintmorbon), rtrim(a.cuentaordenacredornormal),
                        rtrim(a.cuentaordenacredormora), rtrim(a.cuentaordendeudormora))
    UNION ALL
    SELECT 2, 'el producto de ahorro', 'los productos de ahorro', rtrim(p.clave), NULL
      FROM productop p, c
     WHERE c.cuenta IN (rtrim(p.cuentamovimiento), rtrim(p.cuentaisr), rtrim(p.cuentaide), rtrim(p.cuentaintpagado),
                        rtrim(p.cuentaordendeudor), rtrim(p.cuentaordenacredor), rtrim(p.cuentaintdevengado),
                        rtrim(p.cuentaintdevnopagado), rtrim(p.cuentaiva))
    UNION ALL
    SELECT 3, 'el proveedor', 'los proveedores', rtrim(v.clave), NULL
      FROM proveedor v, c
     WHERE c.cuenta IN (rtrim(v.cuentaproveedor0), rtrim(v.cuentaproveedorsubtotal), rtrim(v.cuentaproveedoriva),
                        rtrim(v.cuentaproveedorexcento), rtrim(v.cuentacompras0), rtrim(v.cuentacompras16),
                        rtrim(v.cuentaiva))
    UNION ALL
    SELECT 4, 'la chequera', 'las chequeras', btrim(h.banco) || ' ' || btrim(h.nocuenta), NULL
      FROM chequera h, c
     WHERE rtrim(h.cuenta) = c.cuenta
    UNION ALL
    SELECT 5, 'el usuario', 'los usuarios', rtrim(s.serie), NULL
      FROM usuario s, c
     WHERE rtrim(s.cuenta) = c.cuenta
    UNION ALL
    SELECT 6, 'la subcuenta', 'las subcuentas', rtrim(h.cuenta), NULL
      FROM catalogo h, c
     WHERE h.acumula = c.cuenta::char(40)
    UNION ALL
    SELECT 7, 'la poliza', 'las polizas',
           btrim(p.tipo) || ' ' || p.numero || ' de ' || lpad(pe.periodo::text, 2, '0') || '/' || pe.ejercicio
           || ' (' || btrim(s.nombre) || ')',
           format('%s %s %s %s %s', pe.ejercicio, lpad(pe.periodo::text, 2, '0'), lpad(p.sucursalid::text, 10, '0'),
                  btrim(p.tipo), lpad(p.numero::text, 10, '0'))
      FROM poliza p
      JOIN periodo pe ON pe.periodoid = p.periodoid
      JOIN sucursal s ON s.sucursalid = p.sucursalid
     WHERE p.polizaid IN (SELECT m.polizaid FROM movipoliza m, c WHERE m.cuenta = c.cuenta)
    UNION ALL
    SELECT 8, 'el saldo guardado del periodo', 'los saldos guardados de los periodos',
           lpad(pe.periodo::text, 2, '0') || '/' || pe.ejercicio || ' (' || btrim(s.nombre) || ')',
           format('%s %s %s', pe.ejercicio, lpad(pe.periodo::text, 2, '0'), lpad(pe.sucursalid::text, 10, '0'))
      FROM saldocuenta sc
      JOIN periodo pe ON pe.periodoid = sc.periodoid
      JOIN sucursal s ON s.sucursalid = pe.sucursalid, c
     WHERE sc.cuenta = c.cuenta::char(40)) u
$$;
REVOKE EXECUTE ON FUNCTION fusoscuenta(text) FROM PUBLIC;

-- A list of names as a sentence: "A", "A y B", "A, B y C"; past p_maximo
-- names, the first p_maximo and how many more: "A, B, C y 4 mas".
CREATE FUNCTION flistanombres(p_nombres text[], p_maximo integer) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE
           WHEN coalesce(cardinality(p_nombres), 0) = 0 THEN ''
           WHEN cardinality(p_nombres) = 1 THEN p_nombres[1]
           WHEN cardinality(p_nombres) <= p_maximo
             THEN array_to_string(p_nombres[1:cardinality(p_nombres) - 1], ', ') || ' y '
                  || p_nombres[cardinality(p_nombres)]
           ELSE array_to_string(p_nombres[1:p_maximo], ', ') || ' y ' || (cardinality(p_nombres) - p_maximo)
                || ' mas'
         END
$$;
REVOKE EXECUTE ON FUNCTION flistanombres(text[],integer) FROM PUBLIC;

-- An account that anything refers to (fusoscuenta) is not deleted: the
-- refusal names what uses it, each kind with its first five names and,
-- when there are more, its count: "La cuenta 2105-01-001 no puede
-- borrarse: la usan los proveedores PAP001, PAP002 y PAP003; la poliza
-- D 3 de 03/2026 (MATRIZ)". Returns 1 when it was deleted, 0 when it did
-- not exist.
-- The uses of an account of the kinds asked for (NULL: every kind) as a
-- sentence, each kind with its first five names and, when there are more,
-- its count: "la usan los proveedores PAP001, PAP002 y PAP003; la poliza D
-- 3 de 03/2026 (MATRIZ)"; NULL when nothing of those kinds uses it.
CREATE FUNCTION fusoscuentatexto(p_cuenta text, p_tipos integer[]) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN sum(t.n) = 1 THEN 'la usa ' ELSE 'la usan ' END
         || string_agg(CASE WHEN t.n = 1 THEN t.singular ELSE t.plural END || ' '
                       || flistanombres(t.nombres, 5)
                       || CASE WHEN t.n > 5 THEN ' (' || t.n || ' en total)' ELSE '' END,
                       '; ' ORDER BY t.tipo)
    FROM (SELECT u.tipo, u.singular, u.plural, count(*) AS n,
                 array_agg(u.nombre ORDER BY u.orden COLLATE "C", u.nombre COLLATE "C") AS nombres
            FROM fusoscuenta(p_cuenta) u
           WHERE p_tipos IS NULL OR u.tipo = ANY (p_tipos)
           GROUP BY u.tipo, u.singular, u.plural) t
  HAVING count(*) > 0
$$;
REVOKE EXECUTE ON FUNCTION fusoscuentatexto(text,integer[]) FROM PUBLIC;

CREATE FUNCTION dcatalogo(p_cuenta text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_usos text;
BEGIN
  PERFORM fverificapermiso(600);
  PERFORM 1 FROM catalogo WHERE cuenta = rtrim(p_cuenta)::char(40) FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe la cuenta %: nada se eliminó', coalesce(rtrim(p_cuenta), '(ninguna)');
  END IF;
  v_usos := fusoscuentatexto(p_cuenta, NULL);
  IF v_usos IS NOT NULL THEN
    RAISE EXCEPTION 'La cuenta % no puede borrarse: %', rtrim(p_cuenta), v_usos;
  END IF;
  DELETE FROM catalogo WHERE cuenta = rtrim(p_cuenta)::char(40);
  RETURN 1;
END
$$;

-- One account; NULL gives the whole chart in account order.
CREATE FUNCTION scatalogo(p_cuenta text) RETURNS SETOF vcatalogo
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the chart of accounts (the accounts, not their balances)
  SELECT * FROM vcatalogo
   WHERE p_cuenta IS NULL OR cuenta = rtrim(p_cuenta)::char(40)
   ORDER BY cuenta
$$;

-- The chart-of-accounts window's list: the accounts whose number begins
-- with the first text and whose name holds the second, letter case ignored
-- (accents as typed); empty texts match everything. By account number.
-- The texts are matched literally: a "%" or "_" typed is just that.
CREATE FUNCTION scatalogogrid(p_cuenta text, p_nombre text)
RETURNS TABLE(cuenta text, tipo integer, nombre varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(600);
  SELECT rtrim(c.cuenta), c.tipo, c.nombre FROM catalogo c
   WHERE starts_with(rtrim(c.cuenta), coalesce(p_cuenta, ''))
     AND strpos(lower(c.nombre), lower(coalesce(p_nombre, ''))) > 0
   ORDER BY c.cuenta
$$;
