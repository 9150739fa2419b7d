-- Users, modules and module permissions. Every user is also a database
-- login role (usuarioid); its password lives only in the role, never in a
-- table.
CREATE TABLE departamento (
  departamentoid serial PRIMARY KEY,
  descripcion    varchar(80) NOT NULL
);

CREATE TABLE usuario (
  serie               char(3) PRIMARY KEY,
  sucursalid          integer NOT NULL REFERENCES sucursal,
  clienteid           integer NOT NULL DEFAULT 0,
  departamentoid      integer NOT NULL REFERENCES departamento,
  cuenta              varchar(40) NOT NULL,
  usuarioid           varchar(20) NOT NULL UNIQUE,
  nombre              varchar(80) NOT NULL,
  folio               integer NOT NULL DEFAULT 0 CHECK (folio >= 0),
  factura             integer NOT NULL DEFAULT 0,
  fechacambiopassword date NOT NULL DEFAULT current_date,
  activo              integer NOT NULL DEFAULT 1 CHECK (activo IN (0, 1))
);

-- The modules: groups of functions that a permission opens.
CREATE TABLE modulo (
  moduloid    integer PRIMARY KEY,
  descripcion varchar(80) NOT NULL
);

CREATE TABLE permisomodulo (
  permisomoduloid serial PRIMARY KEY,
  serie           char(3) NOT NULL REFERENCES usuario ON DELETE CASCADE,
  moduloid        integer NOT NULL,
  valor           integer NOT NULL DEFAULT 0,
  UNIQUE (serie, moduloid)
);

CREATE VIEW vusuario AS
  SELECT serie, sucursalid, clienteid, departamentoid, cuenta, usuarioid, nombre, folio, factura,
         fechacambiopassword, activo
    FROM usuario;

-- The permission of a user for a module: 1 allows. An inactive user gets no row.
CREATE FUNCTION fpermisomodulo(p_serie text, p_moduloid integer) RETURNS TABLE(valor integer)
LANGUAGE sql STABLE AS $$
  SELECT p.valor FROM permisomodulo p JOIN usuario u ON u.serie = p.serie
   WHERE p.serie = p_serie::char(3) AND p.moduloid = p_moduloid AND u.activo = 1
$$;

CREATE FUNCTION ipermisomodulo(p_serie text, p_moduloid integer, p_valor integer) RETURNS integer
LANGUAGE sql AS $$
  INSERT INTO permisomodulo(serie, moduloid, valor) VALUES (p_serie, p_moduloid, p_valor)
  ON CONFLICT (serie, moduloid) DO UPDATE SET valor = EXCLUDED.valor
  RETURNING permisomoduloid
$$;

CREATE FUNCTION upermisomodulo(p_id integer, p_valor integer) RETURNS integer
LANGUAGE sql AS $$
  UPDATE permisomodulo SET valor = p_valor WHERE permisomoduloid = p_id RETURNING permisomoduloid
$$;

CREATE FUNCTION dpermisomodulo(p_id integer) RETURNS integer
LANGUAGE sql AS $$
  DELETE FROM permisomodulo WHERE permisomoduloid = p_id RETURNING permisomoduloid
$$;

CREATE FUNCTION spermisomodulo(p_serie text)
RETURNS TABLE(permisomoduloid integer, serie char(3), moduloid integer, valor integer)
LANGUAGE sql STABLE AS $$
  SELECT p.permisomoduloid, p.serie, p.moduloid, p.valor FROM permisomodulo p
   WHERE p.serie = p_serie::char(3) ORDER BY p.moduloid, p.permisomoduloid
$$;

-- Completes the user's permission table: every module without a row gets
-- one with the value 0, so the user window lists all modules.
CREATE FUNCTION ipermisomoduloc(p_serie text) RETURNS integer
LANGUAGE sql AS $$
  WITH nuevos AS (
    INSERT INTO permisomodulo(serie, moduloid, valor)
    SELECT p_serie, m.moduloid, 0 FROM modulo m
     WHERE NOT EXISTS (SELECT 1 FROM permisomodulo p
                        WHERE p.serie = p_serie::char(3) AND p.moduloid = m.moduloid)
    RETURNING 1)
  SELECT count(*)::integer FROM nuevos
$$;

CREATE FUNCTION susuario(p_serie text) RETURNS SETOF vusuario
LANGUAGE sql STABLE AS $$
  SELECT * FROM vusuario WHERE p_serie IS NULL OR serie = p_serie::char(3) ORDER BY serie
$$;

CREATE FUNCTION iusuarioc(p_serie text, p_sucursalid integer, p_clienteid integer,
    p_departamentoid integer, p_cuenta text, p_usuarioid text, p_nombre text, p_folio integer,
    p_factura integer, p_fechacambiopassword date, p_activo integer) RETURNS text
LANGUAGE plpgsql AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM usuario WHERE serie = p_serie::char(3)) THEN
    RAISE EXCEPTION 'Ya existe un usuario con la serie %', p_serie;
  END IF;
  INSERT INTO usuario(serie, sucursalid, clienteid, departamentoid, cuenta, usuarioid, nombre, folio,
                      factura, fechacambiopassword, activo)
  VALUES (p_serie, p_sucursalid, p_clienteid, p_departamentoid, p_cuenta, p_usuarioid, p_nombre,
          p_folio, p_factura, p_fechacambiopassword, p_activo);
  RETURN p_serie;
END
$$;

CREATE FUNCTION uusuarioc(p_serie text, p_sucursalid integer, p_clienteid integer,
    p_departamentoid integer, p_cuenta text, p_usuarioid text, p_nombre text, p_folio integer,
    p_factura integer, p_fechacambiopassword date, p_activo integer) RETURNS text
LANGUAGE plpgsql AS $$
BEGIN
  UPDATE usuario SET sucursalid = p_sucursalid, clienteid = p_clienteid,
         departamentoid = p_departamentoid, cuenta = p_cuenta, usuarioid = p_usuarioid,
         nombre = p_nombre, folio = p_folio, factura = p_factura,
         fechacambiopassword = p_fechacambiopassword, activo = p_activo
   WHERE serie = p_serie::char(3);
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el usuario con la serie %', p_serie;
  END IF;
  RETURN p_serie;
END
$$;

-- Roles of application users are created and changed only here, quoted
-- with format(): an identifier with %I, the password with %L. Only roles
-- that belong to vesko_usuarios can be taken over; any other existing role
-- (a superuser, a service) is refused.
CREATE FUNCTION fguardarolusuario(p_usuarioid text, p_password text, p_bd text, p_crear boolean)
RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  v_rol pg_roles%ROWTYPE;
BEGIN
  IF p_usuarioid IS NULL OR btrim(p_usuarioid) = '' THEN
    RAISE EXCEPTION 'No se ha especificado el UsuarioID';
  END IF;
  IF p_password IS NULL OR p_password = '' THEN
    RAISE EXCEPTION 'No se ha especificado el Password';
  END IF;
  SELECT * INTO v_rol FROM pg_roles WHERE rolname = p_usuarioid;
  IF FOUND THEN
    IF v_rol.rolsuper OR NOT pg_has_role(v_rol.oid, 'vesko_usuarios', 'MEMBER')
       OR v_rol.rolname IN ('vesko_usuarios', 'vesko_admin') THEN
      RAISE EXCEPTION 'El usuario de base de datos % ya existe y no es un usuario del sistema', p_usuarioid;
    END IF;
    EXECUTE format('ALTER ROLE %I WITH LOGIN PASSWORD %L', p_usuarioid, p_password);
  ELSE
    EXECUTE format('CREATE ROLE %I WITH LOGIN PASSWORD %L IN ROLE vesko_usuarios', p_usuarioid, p_password);
  END IF;
  IF p_bd IS NOT NULL AND p_bd <> '' AND EXISTS (SELECT 1 FROM pg_database WHERE datname = p_bd) THEN
    EXECUTE format('GRANT CONNECT ON DATABASE %I TO %I', p_bd, p_usuarioid);
  END IF;
END
$$;
REVOKE ALL ON FUNCTION fguardarolusuario(text, text, text, boolean) FROM PUBLIC;

CREATE FUNCTION iusuarioenpostgresc(p_usuarioid text, p_password text, p_bd text, p_sucursal text)
RETURNS integer LANGUAGE plpgsql AS $$
BEGIN
  PERFORM fguardarolusuario(p_usuarioid, p_password, p_bd, true);
  RETURN 1;
END
$$;

CREATE FUNCTION uusuarioenpostgresc(p_usuarioid text, p_password text, p_bd text, p_sucursal text)
RETURNS integer LANGUAGE plpgsql AS $$
BEGIN
  PERFORM fguardarolusuario(p_usuarioid, p_password, p_bd, false);
  RETURN 1;
END
$$;

-- Deleting a user removes its row and permissions and takes the login away
-- from its role (the role may own history, so it is not dropped).
CREATE FUNCTION fquitaloginusuario(p_usuarioid text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM pg_roles r WHERE r.rolname = p_usuarioid AND NOT r.rolsuper
              AND pg_has_role(r.oid, 'vesko_usuarios', 'MEMBER')) THEN
    EXECUTE format('ALTER ROLE %I NOLOGIN', p_usuarioid);
  END IF;
END
$$;
REVOKE ALL ON FUNCTION fquitaloginusuario(text) FROM PUBLIC;

CREATE FUNCTION dusuario(p_serie text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_login text;
BEGIN
  DELETE FROM usuario WHERE serie = p_serie::char(3) RETURNING usuarioid INTO v_login;
  IF v_login IS NOT NULL THEN
    PERFORM fquitaloginusuario(v_login);
  END IF;
  RETURN 1;
END
$$;

CREATE FUNCTION fbuscaserie(p_usuarioid text) RETURNS TABLE(serie char(3))
LANGUAGE sql STABLE AS $$
  SELECT u.serie FROM usuario u WHERE u.usuarioid = p_usuarioid
$$;

-- The next free three-character user code: 001, 002, ...
CREATE FUNCTION fseriesiguiente() RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT lpad(n::text, 3, '0') FROM generate_series(1, 999) n
   WHERE NOT EXISTS (SELECT 1 FROM usuario WHERE serie = lpad(n::text, 3, '0')::char(3))
   ORDER BY n LIMIT 1
$$;

-- The user's next receipt folio, as shown at the cash desk: the code and
-- the number that follows the last one issued.
CREATE FUNCTION sfoliosiguiente(p_serie text) RETURNS TABLE(folio text)
LANGUAGE sql STABLE AS $$
  SELECT rtrim(u.serie) || '-' || (u.folio + 1)::text FROM usuario u WHERE u.serie = p_serie::char(3)
$$;

-- Draws the user's next invoice number; the row lock serialises two cash
-- desks of the same user.
CREATE FUNCTION ffacturasiguiente(p_serie text) RETURNS TABLE(factura integer)
LANGUAGE sql AS $$
  UPDATE usuario u SET factura = u.factura + 1 WHERE u.serie = p_serie::char(3) RETURNING u.factura
$$;
