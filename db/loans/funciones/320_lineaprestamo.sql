-- By id; NULL gives every line.
CREATE FUNCTION slineaprestamo(p_id integer) RETURNS SETOF lineaprestamo
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(501, 510);
  SELECT * FROM lineaprestamo WHERE p_id IS NULL OR lineaprestamoid = p_id ORDER BY lineaprestamoid
$$;

-- A line belongs to a member (an id above 0) and names a product.
CREATE FUNCTION ilineaprestamo(p_producto text, p_gestor text, p_capturista text,
    p_clienteid integer, p_estatus integer, p_nocontrato text, p_nodisposiciones integer,
    p_tasanormal double precision, p_tasamoratorio double precision, p_fechaentrega date,
    p_fechavencimiento date, p_fechaprimerpago date, p_periododias integer, p_promotor text,
    p_monto numeric, p_fecha date, p_nosolicitud integer, p_observaciones text)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_id integer;
BEGIN
  PERFORM fverificapermiso(501);
  PERFORM fverificaimportes(p_monto);
  PERFORM fverificatasas(p_tasanormal::numeric, p_tasamoratorio::numeric);
  PERFORM fverificafechas(p_fechaentrega, p_fechavencimiento, p_fechaprimerpago, p_fecha);
  IF coalesce(p_clienteid, 0) < 1 THEN
    RAISE EXCEPTION 'No ha especificado el Cliente';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM productoa WHERE clave = p_producto) THEN
    RAISE EXCEPTION 'No existe el producto %', p_producto;
  END IF;
  INSERT INTO lineaprestamo(sucursalid, producto, gestor, capturista, clienteid, estatus, nocontrato,
      nodisposiciones, tasanormal, tasamoratorio, fechaentrega, fechavencimiento, fechaprimerpago,
      periododias, promotor, monto, fecha, nosolicitud, observaciones)
  VALUES (fsucursalcaptura(p_capturista), p_producto, p_gestor, p_capturista, p_clienteid, p_estatus,
      p_nocontrato, p_nodisposiciones, p_tasanormal, p_tasamoratorio, p_fechaentrega,
      p_fechavencimiento, p_fechaprimerpago, p_periododias, p_promotor, round(p_monto, 2), p_fecha,
      p_nosolicitud, p_observaciones)
  RETURNING lineaprestamoid INTO v_id;
  RETURN v_id;
END
$$;

CREATE FUNCTION ulineaprestamo(p_id integer, p_producto text, p_gestor text, p_capturista text,
    p_clienteid integer, p_estatus integer, p_nocontrato text, p_nodisposiciones integer,
    p_tasanormal double precision, p_tasamoratorio double precision, p_fechaentrega date,
    p_fechavencimiento date, p_fechaprimerpago date, p_periododias integer, p_promotor text,
    p_monto numeric, p_fecha date, p_nosolicitud integer, p_observaciones text)
RETURNS integer LANGUAGE plpgsql AS $$
BEGIN
  PERFORM fverificapermiso(501);
  PERFORM fverificaimportes(p_monto);
  PERFORM fverificatasas(p_tasanormal::numeric, p_tasamoratorio::numeric);
  PERFORM fverificafechas(p_fechaentrega, p_fechavencimiento, p_fechaprimerpago, p_fecha);
  IF coalesce(p_clienteid, 0) < 1 THEN
    RAISE EXCEPTION 'No ha especificado el Cliente';
  END IF;
  UPDATE lineaprestamo SET producto = p_producto, gestor = p_gestor, capturista = p_capturista,
      clienteid = p_clienteid, estatus = p_estatus, nocontrato = p_nocontrato,
      nodisposiciones = p_nodisposiciones, tasanormal = p_tasanormal, tasamoratorio = p_tasamoratorio,
      fechaentrega = p_fechaentrega, fechavencimiento = p_fechavencimiento,
      fechaprimerpago = p_fechaprimerpago, periododias = p_periododias, promotor = p_promotor,
      monto = round(p_monto, 2), fecha = p_fecha, nosolicitud = p_nosolicitud,
      observaciones = p_observaciones
   WHERE lineaprestamoid = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe la linea de credito %', p_id;
  END IF;
  RETURN p_id;
END
$$;

-- The branch's next credit-line application number.
CREATE FUNCTION fnosolicitudlineaprestamosig(p_sucursalid integer) RETURNS integer
LANGUAGE sql AS $$
  SELECT fverificapermiso(501);
  SELECT ffoliocredito(p_sucursalid, 'SOLICITUDLINEA')
$$;
