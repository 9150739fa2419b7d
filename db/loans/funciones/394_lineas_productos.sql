-- What the credit-line list and editor ask the database: the lines of a
-- branch in one month, the lines of one member, and a member's next
-- contract number. Each function keeps its rule beside it.

-- The columns both lists show, in order: line id, request number, contract
-- number, the line's date (NULL when it is the empty date 01/01/1900),
-- status description, member key, member name ("PATERNO MATERNO NOMBRE",
-- a company's legal name; empty for a line without a member) and amount.
CREATE FUNCTION flineaprestamogrid_filas(p_sucursalid integer)
RETURNS TABLE(lineaprestamoid integer, nosolicitud integer, nocontrato varchar, fecha date,
              estatus varchar, clave varchar, nombre text, monto numeric)
LANGUAGE sql STABLE AS $$
  SELECT l.lineaprestamoid, l.nosolicitud, l.nocontrato,
         CASE WHEN l.fecha > DATE '1900-01-01' THEN l.fecha END,
         coalesce(e.descripcion, ''),
         coalesce(c.clave, ''),
         coalesce(CASE WHEN c.personaid = 2 AND btrim(c.razonsocial) <> '' THEN c.razonsocial::text
                       ELSE btrim(regexp_replace(c.paterno || ' ' || c.materno || ' ' || c.nombre, '\s+', ' ', 'g'))
                  END, ''),
         l.monto
    FROM lineaprestamo l
    LEFT JOIN estatusprestamo e ON e.estatusprestamoid = l.estatus
    LEFT JOIN cliente c ON c.clienteid = l.clienteid
   WHERE coalesce(p_sucursalid, 0) = 0 OR l.sucursalid = p_sucursalid
$$;
REVOKE EXECUTE ON FUNCTION flineaprestamogrid_filas(integer) FROM PUBLIC;

-- The lines of a branch (0: every branch) whose date falls in month
-- p_periodo of year p_ejercicio; by line id. A month outside 1..12 lists
-- nothing.
CREATE FUNCTION slineaprestamogrid(p_sucursalid integer, p_ejercicio integer, p_periodo integer)
RETURNS TABLE(lineaprestamoid integer, nosolicitud integer, nocontrato varchar, fecha date,
              estatus varchar, clave varchar, nombre text, monto numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(501);
  SELECT f.*
    FROM flineaprestamogrid_filas(p_sucursalid) f
    JOIN lineaprestamo l ON l.lineaprestamoid = f.lineaprestamoid
   WHERE extract(year FROM l.fecha) = p_ejercicio
     AND extract(month FROM l.fecha) = p_periodo
   ORDER BY f.lineaprestamoid
$$;

-- The lines of a branch (0: every branch) of the member with key p_clave
-- (outer blanks and letter case aside; a blank key names no member); by
-- line id.
CREATE FUNCTION slineaprestamogridcliente(p_sucursalid integer, p_clave text)
RETURNS TABLE(lineaprestamoid integer, nosolicitud integer, nocontrato varchar, fecha date,
              estatus varchar, clave varchar, nombre text, monto numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(501);
  SELECT f.*
    FROM flineaprestamogrid_filas(p_sucursalid) f
    JOIN lineaprestamo l ON l.lineaprestamoid = f.lineaprestamoid
    JOIN cliente c ON c.clienteid = l.clienteid
   WHERE fnormalizaclavecliente(coalesce(p_clave, '')) <> ''
     AND upper(btrim(c.clave)) = fnormalizaclavecliente(p_clave)
   ORDER BY f.lineaprestamoid
$$;

-- The contract number of a member's next line of a product:
--   <member key>-<product key>-<nn>
-- where nn is the number of lines the member already has of that product
-- (any status) plus 1, written with at least two digits (01, 02, ... 99,
-- 100). No row when the member does not exist or has a blank key, or when
-- the product does not exist. A number longer than the 23 characters of
-- the contract column is refused with an error.
CREATE FUNCTION flineaprestamosiguientecliente(p_clienteid integer, p_producto text)
RETURNS TABLE(nocontrato text)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_clave    text;
  v_producto text;
  v_n        integer;
  v_numero   text;
BEGIN
  PERFORM fverificapermiso(501);
  SELECT btrim(c.clave) INTO v_clave FROM cliente c WHERE c.clienteid = p_clienteid;
  SELECT p.clave INTO v_producto FROM productoa p WHERE p.clave = p_producto;
  IF coalesce(v_clave, '') = '' OR v_producto IS NULL THEN
    RETURN;
  END IF;
  SELECT count(*) + 1 INTO v_n FROM lineaprestamo l
   WHERE l.clienteid = p_clienteid AND l.producto = v_producto;
  v_numero := v_clave || '-' || btrim(v_producto) || '-' || lpad(v_n::text, greatest(2, length(v_n::text)), '0');
  IF length(v_numero) > 23 THEN
    RAISE EXCEPTION 'El No. de Contrato % tiene más de 23 caracteres: acorte la clave del cliente o del producto', v_numero;
  END IF;
  nocontrato := v_numero;
  RETURN NEXT;
END
$$;
