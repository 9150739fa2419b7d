-- The 40 columns the client reads, in its order.
CREATE VIEW vsucursal AS
  SELECT sucursalid, estadoid, municipioid, coloniaid, regionid, nombre, host, basedatos, esquema,
         calle, noext, noint, cp, razonsocial, rfc, gerente, contador, homoclave, niveloperaciones,
         nivelprudencial, tasaisr, tasaiva, tasaide, parteexentaisr, parteexentaide, fechaalta,
         partesocial, leyendarecibo, centralizado, version, estatus, gerentegeneral, contadorgeneral,
         presidenteconsejo, presidentevigilancia, telefono, diascambiopassword, intentosfallidos,
         minutosinactividad, reserva
    FROM sucursal;

-- By id; NULL gives every branch.
CREATE FUNCTION ssucursal(p_id integer) RETURNS SETOF vsucursal
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the branches; the login reads its own
  SELECT * FROM vsucursal WHERE p_id IS NULL OR sucursalid = p_id ORDER BY sucursalid
$$;

-- By the branch key typed at login (its schema) or its name, without
-- regard to case; NULL gives every branch.
CREATE FUNCTION ssucursal(p_clave text) RETURNS SETOF vsucursal
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the branches; the login reads its own
  SELECT * FROM vsucursal
   WHERE p_clave IS NULL OR upper(esquema) = upper(p_clave) OR upper(nombre) = upper(p_clave)
   ORDER BY sucursalid
$$;

-- Creates the branch's schema when it does not exist, and lets application
-- users use it (they may create nothing in it). Only the branch functions
-- call it.
CREATE FUNCTION fcreaesquemasucursal(p_esquema text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  IF p_esquema IS NULL OR p_esquema !~ '^[A-Za-z_][A-Za-z0-9_]*$' THEN
    RAISE EXCEPTION 'El esquema "%" no es valido: solo letras, numeros y guion bajo', p_esquema;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_namespace WHERE nspname = lower(p_esquema)) THEN
    EXECUTE format('CREATE SCHEMA %I', lower(p_esquema));
  END IF;
  IF NOT has_schema_privilege('vesko_usuarios', lower(p_esquema), 'USAGE') THEN
    EXECUTE format('GRANT USAGE ON SCHEMA %I TO vesko_usuarios', lower(p_esquema));
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fcreaesquemasucursal(text) FROM PUBLIC;

-- A branch's schema is its own: the login finds the branch by it, and the
-- session's search path is "public" plus it. Another branch's (letter
-- case aside) is refused naming that branch. p_id is the branch being
-- saved (NULL for a new one).
CREATE FUNCTION fverificaesquemasucursal(p_id integer, p_esquema text) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_otra text;
BEGIN
  SELECT btrim(s.nombre) INTO v_otra FROM sucursal s
   WHERE lower(s.esquema) = lower(btrim(coalesce(p_esquema, ''))) AND s.sucursalid IS DISTINCT FROM p_id
   ORDER BY s.sucursalid LIMIT 1;
  IF FOUND THEN
    RAISE EXCEPTION 'El esquema "%" ya es de la sucursal %: cada sucursal tiene su propio esquema',
      lower(btrim(p_esquema)), v_otra;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificaesquemasucursal(integer, text) FROM PUBLIC;

-- What the branch editor can send, checked before the row is written so
-- that a refusal names the field as the window labels it: a name, the
-- status and "Centralizado" as their check boxes give them (1 or 0), the
-- password days, failed attempts and idle minutes of zero or more (0 asks
-- for none), and a schema of the branch's own: not one the database keeps
-- for itself ("public", "information_schema", "pg_..."). A branch saved
-- with the schema it already has keeps it. p_id is the branch being saved
-- (NULL for a new one).
CREATE FUNCTION fvalidasucursal(p_id integer, p_nombre text, p_esquema text, p_estatus integer,
    p_centralizado integer, p_diascambiopassword integer, p_intentosfallidos integer,
    p_minutosinactividad integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF coalesce(p_nombre, '') = '' THEN
    RAISE EXCEPTION 'No ha especificado el nombre de la sucursal';
  END IF;
  IF p_estatus IS NULL OR p_estatus NOT IN (0, 1) THEN
    RAISE EXCEPTION 'El Estatus de la sucursal es 1 (activa) o 0 (inactiva), no %', coalesce(p_estatus::text, 'nulo');
  END IF;
  IF p_centralizado IS NULL OR p_centralizado NOT IN (0, 1) THEN
    RAISE EXCEPTION 'Centralizado es 1 (sí) o 0 (no), no %', coalesce(p_centralizado::text, 'nulo');
  END IF;
  IF p_diascambiopassword IS NULL OR p_diascambiopassword < 0 THEN
    RAISE EXCEPTION 'Los Dias para cambio de password son 0 o más, no %', coalesce(p_diascambiopassword::text, 'nulo');
  END IF;
  IF p_intentosfallidos IS NULL OR p_intentosfallidos < 0 THEN
    RAISE EXCEPTION 'Los Intentos fallidos son 0 o más, no %', coalesce(p_intentosfallidos::text, 'nulo');
  END IF;
  IF p_minutosinactividad IS NULL OR p_minutosinactividad < 0 THEN
    RAISE EXCEPTION 'Los Minutos de inactividad son 0 o más, no %', coalesce(p_minutosinactividad::text, 'nulo');
  END IF;
  IF (lower(btrim(coalesce(p_esquema, ''))) IN ('public', 'information_schema')
      OR lower(btrim(coalesce(p_esquema, ''))) ~ '^pg_')
     AND NOT EXISTS (SELECT 1 FROM sucursal s
                      WHERE s.sucursalid = p_id AND lower(s.esquema) = lower(btrim(p_esquema))) THEN
    RAISE EXCEPTION 'El Esquema "%" es de la base de datos: cada sucursal tiene un esquema propio',
      lower(btrim(p_esquema));
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidasucursal(integer, text, text, integer, integer, integer, integer, integer)
  FROM PUBLIC;

CREATE FUNCTION isucursalc(
  p_estadoid integer, p_municipioid integer, p_coloniaid integer, p_regionid integer,
  p_nombre text, p_host text, p_basedatos text, p_esquema text, p_calle text, p_noext text,
  p_noint text, p_cp bigint, p_razonsocial text, p_rfc text, p_gerente text, p_contador text,
  p_homoclave text, p_niveloperaciones integer, p_nivelprudencial integer,
  p_tasaisr double precision, p_tasaiva double precision, p_tasaide double precision,
  p_parteexentaisr numeric, p_parteexentaide numeric, p_partesocial numeric,
  p_leyendarecibo text, p_centralizado integer, p_version text, p_estatus integer,
  p_gerentegeneral text, p_contadorgeneral text, p_presidenteconsejo text,
  p_presidentevigilancia text, p_telefono text, p_diascambiopassword integer,
  p_intentosfallidos integer, p_minutosinactividad integer, p_reserva numeric)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
  v_id integer;
BEGIN
  PERFORM fverificapermiso(101);
  PERFORM fverificaimportes(p_parteexentaisr, p_parteexentaide, p_partesocial, p_reserva);
  PERFORM fverificatasas(p_tasaisr::numeric, p_tasaiva::numeric, p_tasaide::numeric);
  PERFORM fvalidasucursal(NULL, p_nombre, p_esquema, p_estatus, p_centralizado, p_diascambiopassword,
                          p_intentosfallidos, p_minutosinactividad);
  PERFORM fverificaesquemasucursal(NULL, p_esquema);
  PERFORM fcreaesquemasucursal(p_esquema);
  INSERT INTO sucursal(estadoid, municipioid, coloniaid, regionid, nombre, host, basedatos, esquema,
      calle, noext, noint, cp, razonsocial, rfc, gerente, contador, homoclave, niveloperaciones,
      nivelprudencial, tasaisr, tasaiva, tasaide, parteexentaisr, parteexentaide, partesocial,
      leyendarecibo, centralizado, version, estatus, gerentegeneral, contadorgeneral,
      presidenteconsejo, presidentevigilancia, telefono, diascambiopassword, intentosfallidos,
      minutosinactividad, reserva)
  VALUES (p_estadoid, p_municipioid, p_coloniaid, p_regionid, p_nombre, p_host, p_basedatos,
      lower(p_esquema), p_calle, p_noext, p_noint, p_cp, p_razonsocial, p_rfc, p_gerente, p_contador,
      p_homoclave, p_niveloperaciones, p_nivelprudencial, p_tasaisr, p_tasaiva, p_tasaide,
      round(p_parteexentaisr, 2), round(p_parteexentaide, 2), round(p_partesocial, 2),
      p_leyendarecibo, p_centralizado, p_version, p_estatus, p_gerentegeneral, p_contadorgeneral,
      p_presidenteconsejo, p_presidentevigilancia, p_telefono, p_diascambiopassword,
      p_intentosfallidos, p_minutosinactividad, round(p_reserva, 2))
  RETURNING sucursalid INTO v_id;
  RETURN v_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

CREATE FUNCTION usucursalc(
  p_id integer, p_estadoid integer, p_municipioid integer, p_coloniaid integer, p_regionid integer,
  p_nombre text, p_host text, p_basedatos text, p_esquema text, p_calle text, p_noext text,
  p_noint text, p_cp bigint, p_razonsocial text, p_rfc text, p_gerente text, p_contador text,
  p_homoclave text, p_niveloperaciones integer, p_nivelprudencial integer,
  p_tasaisr double precision, p_tasaiva double precision, p_tasaide double precision,
  p_parteexentaisr numeric, p_parteexentaide numeric, p_partesocial numeric,
  p_leyendarecibo text, p_centralizado integer, p_version text, p_estatus integer,
  p_gerentegeneral text, p_contadorgeneral text, p_presidenteconsejo text,
  p_presidentevigilancia text, p_telefono text, p_diascambiopassword integer,
  p_intentosfallidos integer, p_minutosinactividad integer, p_reserva numeric)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
BEGIN
  PERFORM fverificapermiso(101);
  PERFORM 1 FROM sucursal s WHERE s.sucursalid = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe la sucursal %: nada se guardó', coalesce(p_id::text, '(ninguna)');
  END IF;
  PERFORM fverificaimportes(p_parteexentaisr, p_parteexentaide, p_partesocial, p_reserva);
  PERFORM fverificatasas(p_tasaisr::numeric, p_tasaiva::numeric, p_tasaide::numeric);
  PERFORM fvalidasucursal(p_id, p_nombre, p_esquema, p_estatus, p_centralizado, p_diascambiopassword,
                          p_intentosfallidos, p_minutosinactividad);
  PERFORM fverificaesquemasucursal(p_id, p_esquema);
  PERFORM fcreaesquemasucursal(p_esquema);
  UPDATE sucursal SET estadoid = p_estadoid, municipioid = p_municipioid, coloniaid = p_coloniaid,
      regionid = p_regionid, nombre = p_nombre, host = p_host, basedatos = p_basedatos,
      esquema = lower(p_esquema), calle = p_calle, noext = p_noext, noint = p_noint, cp = p_cp,
      razonsocial = p_razonsocial, rfc = p_rfc, gerente = p_gerente, contador = p_contador,
      homoclave = p_homoclave, niveloperaciones = p_niveloperaciones,
      nivelprudencial = p_nivelprudencial, tasaisr = p_tasaisr, tasaiva = p_tasaiva,
      tasaide = p_tasaide, parteexentaisr = round(p_parteexentaisr, 2),
      parteexentaide = round(p_parteexentaide, 2), partesocial = round(p_partesocial, 2),
      leyendarecibo = p_leyendarecibo, centralizado = p_centralizado, version = p_version,
      estatus = p_estatus, gerentegeneral = p_gerentegeneral, contadorgeneral = p_contadorgeneral,
      presidenteconsejo = p_presidenteconsejo, presidentevigilancia = p_presidentevigilancia,
      telefono = p_telefono, diascambiopassword = p_diascambiopassword,
      intentosfallidos = p_intentosfallidos, minutosinactividad = p_minutosinactividad,
      reserva = round(p_reserva, 2)
   WHERE sucursalid = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe la sucursal %', p_id;
  END IF;
  RETURN p_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

-- What a branch's rows are called in the refusal below, in the words of
-- the windows that show them. A table not named here (none today: a test
-- walks every table with a branch column) reads as the branch's history.
CREATE FUNCTION fnombreregistrossucursalconocido(p_tabla text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE p_tabla
           WHEN 'usuario' THEN 'usuarios'
           WHEN 'cliente' THEN 'socios'
           WHEN 'contadorcliente' THEN 'claves de socio asignadas'
           WHEN 'grupo' THEN 'grupos'
           WHEN 'relacionado' THEN 'personas relacionadas'
           WHEN 'prestamo' THEN 'préstamos'
           WHEN 'lineaprestamo' THEN 'líneas de crédito'
           WHEN 'foliocredito' THEN 'números de solicitudes y préstamos asignados'
           WHEN 'devengoprestamo' THEN 'intereses devengados de préstamos'
           WHEN 'contrato' THEN 'contratos de ahorro e inversión'
           WHEN 'transaccion' THEN 'transacciones de caja'
           WHEN 'tabulacion' THEN 'tabulaciones de caja'
           WHEN 'folio' THEN 'folios de caja'
           WHEN 'poliza' THEN 'pólizas'
           WHEN 'movipoliza' THEN 'partidas de pólizas'
           WHEN 'polizafolio' THEN 'números de póliza asignados'
           WHEN 'periodo' THEN 'periodos contables'
           WHEN 'presupuesto' THEN 'presupuestos de la validación de cifras'
           WHEN 'chequera' THEN 'cuentas de banco'
           WHEN 'movibanco' THEN 'depósitos bancarios'
           WHEN 'movibancor' THEN 'retiros bancarios'
           WHEN 'alertapld' THEN 'alertas de prevención de lavado de dinero'
           WHEN 'cursopld' THEN 'cursos y capacitaciones'
           WHEN 'tipocambio' THEN 'valores del dólar'
           WHEN 'inhabil' THEN 'días inhábiles'
           WHEN 'tablon' THEN 'avisos del tablón'
           WHEN 'logtablon' THEN 'cambios del tablón de avisos'
         END
$$;
REVOKE EXECUTE ON FUNCTION fnombreregistrossucursalconocido(text) FROM PUBLIC;

CREATE FUNCTION fnombreregistrossucursal(p_tabla text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT coalesce(fnombreregistrossucursalconocido(p_tabla), 'registros de su historia')
$$;
REVOKE EXECUTE ON FUNCTION fnombreregistrossucursal(text) FROM PUBLIC;

-- A branch is deleted only while nothing names it: a branch with history
-- (members, users, cash, books, banks; any row of a table with a branch
-- column, whether or not a key holds it) keeps it, and the refusal says
-- what it has. The branch's own settings (rows that go with it) do not
-- count, nor the sessions that named it at their login. 0 when the branch
-- does not exist.
CREATE FUNCTION dsucursalc(p_id integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
  r record;
  v_hay boolean;
  v_tabla text;
BEGIN
  PERFORM fverificapermiso(101);
  PERFORM 1 FROM sucursal s WHERE s.sucursalid = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe la sucursal %: nada se eliminó', coalesce(p_id::text, '(ninguna)');
  END IF;
  FOR r IN
    SELECT c.oid::regclass AS tabla, c.relname::text AS nombre
      FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid
     WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p')
       AND c.relname NOT IN ('sucursal', 'sesionactividad') AND a.attname = 'sucursalid' AND NOT a.attisdropped
       AND a.atttypid IN ('integer'::regtype, 'smallint'::regtype, 'bigint'::regtype)
       AND NOT EXISTS (SELECT 1 FROM pg_constraint k
                        WHERE k.conrelid = c.oid AND k.contype = 'f' AND k.confrelid = 'sucursal'::regclass
                          AND k.confdeltype = 'c')
     ORDER BY c.relname
  LOOP
    EXECUTE format('SELECT EXISTS (SELECT 1 FROM %s WHERE sucursalid = $1)', r.tabla) INTO v_hay USING p_id;
    IF v_hay THEN
      RAISE EXCEPTION 'La sucursal % no puede eliminarse: tiene % a su nombre; una sucursal con historia se conserva',
        fnombresucursal(p_id), fnombreregistrossucursal(r.nombre);
    END IF;
  END LOOP;
  BEGIN
    DELETE FROM sucursal WHERE sucursalid = p_id;
  EXCEPTION WHEN foreign_key_violation THEN
    GET STACKED DIAGNOSTICS v_tabla = TABLE_NAME;
    RAISE EXCEPTION 'La sucursal % no puede eliminarse: tiene % a su nombre; una sucursal con historia se conserva',
      fnombresucursal(p_id), fnombreregistrossucursal(v_tabla);
  END;
  RETURN p_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna, true);
  RAISE;
END
$$;

-- A branch as the messages name it: its name, or its number when no
-- branch has it.
CREATE FUNCTION fnombresucursal(p_sucursalid integer) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT coalesce((SELECT btrim(s.nombre) FROM sucursal s WHERE s.sucursalid = p_sucursalid),
                  coalesce(p_sucursalid::text, ''))
$$;
REVOKE EXECUTE ON FUNCTION fnombresucursal(integer) FROM PUBLIC;

-- The next transaction number for a cash transaction of branch p_id; NULL
-- when the branch does not exist. The number is recorded with the branch
-- and the session's user (ftransaccionnueva); a user draws numbers only for
-- the branch its session logged in at.
CREATE FUNCTION utransaccionid(p_id integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_suc integer;
BEGIN
  PERFORM fverificapermiso(312);
  v_suc := fsucursalsesion();
  IF v_suc IS NOT NULL AND p_id IS DISTINCT FROM v_suc
     AND NOT fsuperusuario() THEN
    RAISE EXCEPTION 'La sesión es de la sucursal %: no toma números de transacción de la sucursal %',
      v_suc, p_id USING ERRCODE = 'insufficient_privilege';
  END IF;
  RETURN ftransaccionnueva(p_id, 'C');
END
$$;
