-- The guarantors of a loan, in the order they were registered.
CREATE FUNCTION savales(p_prestamoid integer) RETURNS SETOF aval
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(309, 501, 510, 511, 512, 800, 809);
  SELECT * FROM aval WHERE prestamoid = p_prestamoid ORDER BY avalid
$$;

CREATE FUNCTION iaval(p_empresaid integer, p_prestamoid integer, p_clienteid integer,
    p_tipoviviendaid integer, p_nombre text, p_paterno text, p_materno text, p_calle text,
    p_noext text, p_noint text, p_entrecalles text, p_referenciadomicilio text, p_cp integer,
    p_telefonocasa text, p_telefonotrabajo text, p_celular text, p_telefonorecados text,
    p_tienetrabajo integer, p_negociopropio integer, p_horariotrabajo text,
    p_horariodomicilio text, p_ingresomensual numeric, p_ingresoextra numeric,
    p_gastomensual numeric, p_observaciones text, p_parentesco text, p_coloniaid integer,
    p_municipioid integer, p_estadoid integer, p_rfc text)
RETURNS TABLE(avalid integer) LANGUAGE sql AS $$
  SELECT fverificapermiso(501, 510);
  SELECT fverificaimportes(p_ingresomensual, p_ingresoextra, p_gastomensual);
  INSERT INTO aval(empresaid, prestamoid, clienteid, tipoviviendaid, nombre, paterno, materno,
      calle, noext, noint, entrecalles, referenciadomicilio, cp, telefonocasa, telefonotrabajo,
      celular, telefonorecados, tienetrabajo, negociopropio, horariotrabajo, horariodomicilio,
      ingresomensual, ingresoextra, gastomensual, observaciones, parentesco, coloniaid, municipioid,
      estadoid, rfc)
  VALUES (p_empresaid, p_prestamoid, p_clienteid, p_tipoviviendaid, p_nombre, p_paterno, p_materno,
      p_calle, p_noext, p_noint, p_entrecalles, p_referenciadomicilio, p_cp, p_telefonocasa,
      p_telefonotrabajo, p_celular, p_telefonorecados, p_tienetrabajo, p_negociopropio,
      p_horariotrabajo, p_horariodomicilio, round(p_ingresomensual, 2), round(p_ingresoextra, 2),
      round(p_gastomensual, 2), p_observaciones, p_parentesco, p_coloniaid, p_municipioid,
      p_estadoid, p_rfc)
  RETURNING aval.avalid
$$;

CREATE FUNCTION uaval(p_id integer, p_empresaid integer, p_prestamoid integer, p_clienteid integer,
    p_tipoviviendaid integer, p_nombre text, p_paterno text, p_materno text, p_calle text,
    p_noext text, p_noint text, p_entrecalles text, p_referenciadomicilio text, p_cp integer,
    p_telefonocasa text, p_telefonotrabajo text, p_celular text, p_telefonorecados text,
    p_tienetrabajo integer, p_negociopropio integer, p_horariotrabajo text,
    p_horariodomicilio text, p_ingresomensual numeric, p_ingresoextra numeric,
    p_gastomensual numeric, p_observaciones text, p_parentesco text, p_coloniaid integer,
    p_municipioid integer, p_estadoid integer, p_rfc text)
RETURNS TABLE(avalid integer) LANGUAGE plpgsql AS $$
BEGIN
  PERFORM fverificapermiso(501, 510);
  PERFORM fverificaimportes(p_ingresomensual, p_ingresoextra, p_gastomensual);
  UPDATE aval a SET empresaid = p_empresaid, prestamoid = p_prestamoid, clienteid = p_clienteid,
      tipoviviendaid = p_tipoviviendaid, nombre = p_nombre, paterno = p_paterno,
      materno = p_materno, calle = p_calle, noext = p_noext, noint = p_noint,
      entrecalles = p_entrecalles, referenciadomicilio = p_referenciadomicilio, cp = p_cp,
      telefonocasa = p_telefonocasa, telefonotrabajo = p_telefonotrabajo, celular = p_celular,
      telefonorecados = p_telefonorecados, tienetrabajo = p_tienetrabajo,
      negociopropio = p_negociopropio, horariotrabajo = p_horariotrabajo,
      horariodomicilio = p_horariodomicilio, ingresomensual = round(p_ingresomensual, 2),
      ingresoextra = round(p_ingresoextra, 2), gastomensual = round(p_gastomensual, 2),
      observaciones = p_observaciones, parentesco = p_parentesco, coloniaid = p_coloniaid,
      municipioid = p_municipioid, estadoid = p_estadoid, rfc = p_rfc
   WHERE a.avalid = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el aval %', p_id;
  END IF;
  RETURN QUERY SELECT p_id;
END
$$;

CREATE FUNCTION daval(p_id integer) RETURNS TABLE(avalid integer)
LANGUAGE sql AS $$
  SELECT fverificapermiso(501, 510);
  DELETE FROM aval a WHERE a.avalid = p_id RETURNING a.avalid
$$;

-- The guarantees of a loan, in the order they were registered; the columns
-- come in the order of the parameters of igarantia (dato1 fifth, dato2
-- eleventh).
CREATE FUNCTION sgarantias(p_prestamoid integer) RETURNS SETOF garantia
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(309, 501, 510, 511, 512, 800, 809);
  SELECT * FROM garantia WHERE prestamoid = p_prestamoid ORDER BY garantiaid
$$;

CREATE FUNCTION igarantia(p_prestamoid integer, p_tipogarantiaid integer, p_contratoid integer,
    p_dato1 integer, p_nombrepropietario text, p_ubicacion text, p_notomo text, p_noregistro text,
    p_valorcomercial numeric, p_dato2 integer, p_marca text, p_tipo text, p_modelo integer,
    p_valor numeric, p_noserie text, p_nomotor text, p_nopoliza text, p_fechaavaluo date,
    p_ultimoavaluo date)
RETURNS TABLE(garantiaid integer) LANGUAGE sql AS $$
  SELECT fverificapermiso(501, 510);
  SELECT fverificaimportes(p_valorcomercial, p_valor);
  SELECT fverificafechas(p_fechaavaluo, p_ultimoavaluo);
  INSERT INTO garantia(prestamoid, tipogarantiaid, contratoid, dato1, nombrepropietario, ubicacion,
      notomo, noregistro, valorcomercial, dato2, marca, tipo, modelo, valor, noserie, nomotor,
      nopoliza, fechaavaluo, ultimoavaluo)
  VALUES (p_prestamoid, p_tipogarantiaid, p_contratoid, p_dato1, p_nombrepropietario, p_ubicacion,
      p_notomo, p_noregistro, round(p_valorcomercial, 2), p_dato2, p_marca, p_tipo, p_modelo,
      round(p_valor, 2), p_noserie, p_nomotor, p_nopoliza, p_fechaavaluo, p_ultimoavaluo)
  RETURNING garantia.garantiaid
$$;

CREATE FUNCTION ugarantia(p_id integer, p_prestamoid integer, p_tipogarantiaid integer,
    p_contratoid integer, p_dato1 integer, p_nombrepropietario text, p_ubicacion text,
    p_notomo text, p_noregistro text, p_valorcomercial numeric, p_dato2 integer, p_marca text,
    p_tipo text, p_modelo integer, p_valor numeric, p_noserie text, p_nomotor text,
    p_nopoliza text, p_fechaavaluo date, p_ultimoavaluo date)
RETURNS TABLE(garantiaid integer) LANGUAGE plpgsql AS $$
BEGIN
  PERFORM fverificapermiso(501, 510);
  PERFORM fverificaimportes(p_valorcomercial, p_valor);
  PERFORM fverificafechas(p_fechaavaluo, p_ultimoavaluo);
  UPDATE garantia g SET prestamoid = p_prestamoid, tipogarantiaid = p_tipogarantiaid,
      contratoid = p_contratoid, dato1 = p_dato1, nombrepropietario = p_nombrepropietario,
      ubicacion = p_ubicacion, notomo = p_notomo, noregistro = p_noregistro,
      valorcomercial = round(p_valorcomercial, 2), dato2 = p_dato2, marca = p_marca, tipo = p_tipo,
      modelo = p_modelo, valor = round(p_valor, 2), noserie = p_noserie, nomotor = p_nomotor,
      nopoliza = p_nopoliza, fechaavaluo = p_fechaavaluo, ultimoavaluo = p_ultimoavaluo
   WHERE g.garantiaid = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe la garantia %', p_id;
  END IF;
  RETURN QUERY SELECT p_id;
END
$$;

CREATE FUNCTION dgarantia(p_id integer) RETURNS TABLE(garantiaid integer)
LANGUAGE sql AS $$
  SELECT fverificapermiso(501, 510);
  DELETE FROM garantia g WHERE g.garantiaid = p_id RETURNING g.garantiaid
$$;
