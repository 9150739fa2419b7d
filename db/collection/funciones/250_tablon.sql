-- One notice, for the windows that open it; NULL gives every member's
-- notices, which only the notice board's module reads whole.
CREATE FUNCTION stablon(p_id integer)
RETURNS TABLE(tablonid integer, sucursalid integer, serie char(3), clienteid integer,
              fechatablon date, texto varchar, vigente integer, fechavencimiento date,
              acepto integer, tipotablonid integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(301, 802);
  SELECT fverificapermiso(802) WHERE p_id IS NULL;
  SELECT t.tablonid, t.sucursalid, t.serie, t.clienteid, t.fechatablon, t.texto, t.vigente,
         t.fechavencimiento, t.acepto, coalesce(t.tipotablonid, 0)
    FROM tablon t
   WHERE p_id IS NULL OR t.tablonid = p_id
   ORDER BY t.tablonid
$$;

-- A notice names the collector (gestor) it is for: a user of the system.
-- Who wrote or changed it is not an argument: the notice's log records the
-- session's user (tlogtablon).
CREATE FUNCTION fvalidagestortablon(p_serie text) RETURNS char(3)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_serie char(3);
BEGIN
  SELECT u.serie INTO v_serie FROM usuario u
   WHERE btrim(coalesce(p_serie, '')) <> '' AND u.serie = upper(btrim(p_serie))::char(3);
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el gestor "%": el aviso es para un usuario del sistema', coalesce(p_serie, '');
  END IF;
  RETURN v_serie;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidagestortablon(text) FROM PUBLIC;

-- The cash desk (301) opens the member's first notice that is not a
-- collection notice (a promotion, a reminder, an administrative notice) to
-- record the member's answer, and writes it anew when it is gone; the
-- collection notices (type 1) are the notice board's (802). itablon and
-- utablon, which the two windows share, give a caller without 802 no
-- collection notice, as it stands nor as it would stand: refused with the
-- gate's words, as the notice board is to such a user.
CREATE FUNCTION fverificatablon(p_tipotablonid integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF coalesce(p_tipotablonid, 0) = 1 THEN
    PERFORM fverificapermiso(802);
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificatablon(integer) FROM PUBLIC;

CREATE FUNCTION itablon(p_sucursalid integer, p_serie text, p_clienteid integer,
    p_fechatablon date, p_texto text, p_vigente integer, p_fechavencimiento date,
    p_acepto integer, p_tipotablonid integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
  v_id integer;
BEGIN
  PERFORM fverificapermiso(301, 802);
  PERFORM fverificatablon(p_tipotablonid);
  PERFORM fverificafechas(p_fechatablon, p_fechavencimiento);
  INSERT INTO tablon(sucursalid, serie, clienteid, fechatablon, texto, vigente, fechavencimiento,
                     acepto, tipotablonid)
  VALUES (p_sucursalid, fvalidagestortablon(p_serie), p_clienteid, p_fechatablon, p_texto, p_vigente,
          p_fechavencimiento, p_acepto, NULLIF(p_tipotablonid, 0))
  RETURNING tablonid INTO v_id;
  RETURN v_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

CREATE FUNCTION utablon(p_id integer, p_sucursalid integer, p_serie text, p_clienteid integer,
    p_fechatablon date, p_texto text, p_vigente integer, p_fechavencimiento date,
    p_acepto integer, p_tipotablonid integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
BEGIN
  PERFORM fverificapermiso(301, 802);
  PERFORM fverificatablon(t.tipotablonid) FROM tablon t WHERE t.tablonid = p_id;
  PERFORM fverificatablon(p_tipotablonid);
  PERFORM fverificafechas(p_fechatablon, p_fechavencimiento);
  UPDATE tablon SET sucursalid = p_sucursalid, serie = fvalidagestortablon(p_serie), clienteid = p_clienteid,
         fechatablon = p_fechatablon, texto = p_texto, vigente = p_vigente,
         fechavencimiento = p_fechavencimiento, acepto = p_acepto,
         tipotablonid = NULLIF(p_tipotablonid, 0)
   WHERE tablonid = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el aviso %', p_id;
  END IF;
  RETURN p_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

CREATE FUNCTION sinhabil(p_id integer) RETURNS SETOF inhabil
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the non-working days every date counts with
  SELECT * FROM inhabil WHERE p_id IS NULL OR inhabilid = p_id ORDER BY inhabilid
$$;

CREATE FUNCTION fvalidainhabil(p_id integer, p_sucursalid integer, p_fecha date) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM inhabil
              WHERE sucursalid = p_sucursalid AND fecha = p_fecha AND inhabilid <> p_id) THEN
    RAISE EXCEPTION 'El día % ya está registrado como inhábil en la sucursal %',
      to_char(p_fecha, 'DD/MM/YYYY'), p_sucursalid;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidainhabil(integer,integer,date) FROM PUBLIC;

CREATE FUNCTION iinhabil(p_sucursalid integer, p_fecha date, p_concepto text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
  v_id integer;
BEGIN
  PERFORM fverificapermiso(104);
  PERFORM fverificafechas(p_fecha);
  PERFORM fvalidainhabil(0, p_sucursalid, p_fecha);
  INSERT INTO inhabil(sucursalid, fecha, concepto) VALUES (p_sucursalid, p_fecha, p_concepto)
  RETURNING inhabilid INTO v_id;
  RETURN v_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

CREATE FUNCTION uinhabil(p_id integer, p_sucursalid integer, p_fecha date, p_concepto text)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
BEGIN
  PERFORM fverificapermiso(104);
  PERFORM fverificafechas(p_fecha);
  PERFORM fvalidainhabil(p_id, p_sucursalid, p_fecha);
  UPDATE inhabil SET sucursalid = p_sucursalid, fecha = p_fecha, concepto = p_concepto
   WHERE inhabilid = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el día inhábil %', p_id;
  END IF;
  RETURN p_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

CREATE FUNCTION dinhabil(p_id integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
BEGIN
  PERFORM fverificapermiso(104);
  DELETE FROM inhabil WHERE inhabilid = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el día inhábil %: nada se eliminó', p_id;
  END IF;
  RETURN p_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna, true);
  RAISE;
END
$$;
