-- Catalogues of the loan side: loan statuses, kinds of payment table,
-- payment conditions, loan purposes, guarantee types, credit
-- classifications and the product formulas. Each one has its select
-- function; NULL gives the whole catalogue in id order.

CREATE FUNCTION sestatusprestamo(p_id integer)
RETURNS TABLE(estatusprestamoid integer, descripcion varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the loans' statuses
  SELECT e.estatusprestamoid, e.descripcion FROM estatusprestamo e
   WHERE p_id IS NULL OR e.estatusprestamoid = p_id ORDER BY e.estatusprestamoid
$$;

CREATE FUNCTION stipotablaamortizacion(p_id integer)
RETURNS TABLE(tipotablaamortizacionid integer, descripcion varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the kinds of payment table
  SELECT t.tipotablaamortizacionid, t.descripcion FROM tipotablaamortizacion t
   WHERE p_id IS NULL OR t.tipotablaamortizacionid = p_id ORDER BY t.tipotablaamortizacionid
$$;

CREATE FUNCTION scondicionpago(p_id integer)
RETURNS TABLE(condicionpagoid integer, descripcion varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the payment conditions
  SELECT c.condicionpagoid, c.descripcion FROM condicionpago c
   WHERE p_id IS NULL OR c.condicionpagoid = p_id ORDER BY c.condicionpagoid
$$;

CREATE FUNCTION sfinalidad(p_id integer)
RETURNS TABLE(finalidadid integer, descripcion varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the purposes of a loan
  SELECT f.finalidadid, f.descripcion FROM finalidad f
   WHERE p_id IS NULL OR f.finalidadid = p_id ORDER BY f.finalidadid
$$;

CREATE FUNCTION stipogarantia(p_id integer)
RETURNS TABLE(tipogarantiaid integer, descripcion varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the kinds of guarantee
  SELECT t.tipogarantiaid, t.descripcion FROM tipogarantia t
   WHERE p_id IS NULL OR t.tipogarantiaid = p_id ORDER BY t.tipogarantiaid
$$;

CREATE FUNCTION sclasificacioncredito(p_id integer)
RETURNS TABLE(clasificacioncreditoid integer, descripcion varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the credit classes
  SELECT c.clasificacioncreditoid, c.descripcion FROM clasificacioncredito c
   WHERE p_id IS NULL OR c.clasificacioncreditoid = p_id ORDER BY c.clasificacioncreditoid
$$;

CREATE FUNCTION sformula(p_id integer)
RETURNS TABLE(formulaid integer, nombre varchar, expresion varchar, valor1 double precision,
              valor2 double precision, valor3 double precision, valor4 double precision,
              valor5 double precision, tipo integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the interest formulas
  SELECT f.formulaid, f.nombre, f.expresion, f.valor1, f.valor2, f.valor3, f.valor4, f.valor5, f.tipo
    FROM formula f WHERE p_id IS NULL OR f.formulaid = p_id ORDER BY f.formulaid
$$;

-- A branch's next number of a kind (a loan's, an application's); a
-- branch that does not exist has none, and gets no counter.
CREATE FUNCTION ffoliocredito(p_sucursalid integer, p_concepto text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_n integer;
BEGIN
  IF NOT EXISTS (SELECT 1 FROM sucursal s WHERE s.sucursalid = p_sucursalid) THEN
    RAISE EXCEPTION 'No existe la sucursal %: no tiene numeración de créditos', coalesce(p_sucursalid::text, '(ninguna)');
  END IF;
  INSERT INTO foliocredito AS f (sucursalid, concepto, ultimo)
  VALUES (p_sucursalid, p_concepto, 1)
  ON CONFLICT (sucursalid, concepto) DO UPDATE SET ultimo = f.ultimo + 1
  RETURNING ultimo INTO v_n;
  RETURN v_n;
END
$$;
REVOKE EXECUTE ON FUNCTION ffoliocredito(integer,text) FROM PUBLIC;

-- The branch a new loan or credit line belongs to: the session's
-- (fsucursalsesion: the branch its login named, else its user's), else,
-- for a load without a user, the branch of the user named. Functions run
-- with a search path of their own, so the session's search path cannot
-- tell the branch.
CREATE FUNCTION fsucursalcaptura(p_usuario text) RETURNS integer
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_id integer;
BEGIN
  SELECT s.sucursalid INTO v_id FROM sucursal s WHERE s.sucursalid = fsucursalsesion();
  IF v_id IS NULL THEN
    SELECT u.sucursalid INTO v_id FROM usuario u WHERE u.serie = rpad(coalesce(p_usuario, ''), 3)::char(3);
  END IF;
  IF v_id IS NULL THEN
    RAISE EXCEPTION 'No existe el usuario "%": no se puede saber la sucursal', p_usuario;
  END IF;
  RETURN v_id;
END
$$;
REVOKE EXECUTE ON FUNCTION fsucursalcaptura(text) FROM PUBLIC;
