-- What a loan takes as guarantors, guarantees, tranches and a schedule
-- typed by hand is agreed while it is a request (1) or authorised (2).
-- Once paid out they are what the member and the guarantors signed, and a
-- loan that has ended (paid off, written off, renewed, restructured,
-- cancelled, rejected) keeps them as its history: on any other status the
-- change `p_que` is refused, naming the loan and its status (and on an
-- authorised loan it is authorised again: fautorizacambioprestamo). The functions
-- of the operations themselves (the disbursement, a renewal, a
-- restructure, the payments) write what they must without asking. Holds
-- the loan's row, so a disbursement waits for the change or finds it
-- done. Returns the loan's status. The writers of guarantors and
-- guarantees take the loan's row before theirs (fbloqueafilas: loans come
-- before their guarantors and guarantees), as the loan's save does.
CREATE FUNCTION fverificaprestamoabierto(p_prestamoid integer, p_que text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_estatus integer;
BEGIN
  SELECT p.estatus INTO v_estatus FROM prestamo p WHERE p.prestamoid = p_prestamoid FOR SHARE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el préstamo %', coalesce(p_prestamoid::text, '(ninguno)');
  END IF;
  IF v_estatus NOT IN (1, 2) THEN
    RAISE EXCEPTION 'El % está %: %', fnombreprestamo(p_prestamoid),
      coalesce((SELECT e.descripcion FROM estatusprestamo e WHERE e.estatusprestamoid = v_estatus),
               v_estatus::text),
      p_que;
  END IF;
  RETURN v_estatus;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificaprestamoabierto(integer, text) FROM PUBLIC;

-- A guarantee may pledge one of the borrower's savings contracts (the
-- guarantee editor lists the borrower's alone): a contract of another
-- member, or one that does not exist, is refused, and so is a cancelled
-- one (a contract that pledges is not cancelled: contrato_comprometido).
-- 0 pledges none.
CREATE FUNCTION fverificacontratogarantia(p_prestamoid integer, p_contratoid integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_cliente integer;
  v_socio   integer;
  v_estatus integer;
BEGIN
  IF coalesce(p_contratoid, 0) = 0 THEN
    RETURN;
  END IF;
  SELECT p.clienteid INTO v_socio FROM prestamo p WHERE p.prestamoid = p_prestamoid;
  SELECT c.clienteid, c.estatuscontratoid INTO v_cliente, v_estatus FROM contrato c WHERE c.contratoid = p_contratoid;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el contrato % que se quiere dar en garantía', p_contratoid;
  END IF;
  IF v_cliente IS DISTINCT FROM v_socio THEN
    RAISE EXCEPTION 'El contrato % no es del socio del %: en garantía de un préstamo solo se dan contratos de su acreditado',
      coalesce(fnombrecontrato(p_contratoid), p_contratoid::text), fnombreprestamo(p_prestamoid);
  END IF;
  IF v_estatus = 3 THEN
    RAISE EXCEPTION 'El contrato % está CANCELADO: no se da en garantía', fnombrecontrato(p_contratoid);
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificacontratogarantia(integer, integer) FROM PUBLIC;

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
RETURNS TABLE(avalid integer) LANGUAGE plpgsql AS $$
BEGIN
  PERFORM fverificapermiso(501, 510);
  PERFORM fverificaimportes(p_ingresomensual, p_ingresoextra, p_gastomensual);
  PERFORM fbloqueafilas(p_prestamos => ARRAY[p_prestamoid]);
  PERFORM fverificaprestamoabierto(p_prestamoid,
    'ya no se le agregan avales (se capturan mientras es solicitud o está autorizado)');
  PERFORM fautorizacambioprestamo(p_prestamoid, 'sus avales');
  RETURN QUERY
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
  RETURNING aval.avalid;
END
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
DECLARE
  v_a aval%ROWTYPE;
BEGIN
  PERFORM fverificapermiso(501, 510);
  PERFORM fverificaimportes(p_ingresomensual, p_ingresoextra, p_gastomensual);
  PERFORM fbloqueafilas(p_prestamos => ARRAY[(SELECT a.prestamoid FROM aval a WHERE a.avalid = p_id)],
                        p_avales => ARRAY[p_id]);
  SELECT * INTO v_a FROM aval a WHERE a.avalid = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el aval %', p_id;
  END IF;
  IF p_prestamoid IS DISTINCT FROM v_a.prestamoid THEN
    RAISE EXCEPTION 'El aval % (%) es del %: no pasa a otro préstamo', p_id,
      btrim(v_a.nombre || ' ' || v_a.paterno || ' ' || v_a.materno), fnombreprestamo(v_a.prestamoid);
  END IF;
  -- Who guarantees a loan that was paid out stays; how to reach the
  -- guarantor (address, telephones, hours, income) may be brought up to
  -- date, since collection goes to that person.
  IF (p_empresaid, p_clienteid, p_nombre, p_paterno, p_materno, p_rfc, p_parentesco)
     IS DISTINCT FROM (v_a.empresaid, v_a.clienteid, v_a.nombre::text, v_a.paterno::text,
                       v_a.materno::text, v_a.rfc::text, v_a.parentesco::text) THEN
    PERFORM fverificaprestamoabierto(v_a.prestamoid,
      'sus avales ya no cambian de persona (se capturan mientras es solicitud o está autorizado)');
    PERFORM fautorizacambioprestamo(v_a.prestamoid, 'sus avales');
  END IF;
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
  RETURN QUERY SELECT p_id;
END
$$;

-- A guarantor that is not there: nothing.
CREATE FUNCTION daval(p_id integer) RETURNS TABLE(avalid integer)
LANGUAGE plpgsql AS $$
DECLARE
  v_prestamo integer;
BEGIN
  PERFORM fverificapermiso(501, 510);
  PERFORM fbloqueafilas(p_prestamos => ARRAY[(SELECT a.prestamoid FROM aval a WHERE a.avalid = p_id)],
                        p_avales => ARRAY[p_id]);
  SELECT a.prestamoid INTO v_prestamo FROM aval a WHERE a.avalid = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el aval %: nada se eliminó', coalesce(p_id::text, '(ninguno)');
  END IF;
  PERFORM fverificaprestamoabierto(v_prestamo,
    'sus avales no se eliminan (se capturan mientras es solicitud o está autorizado)');
  PERFORM fautorizacambioprestamo(v_prestamo, 'sus avales');
  RETURN QUERY DELETE FROM aval a WHERE a.avalid = p_id RETURNING a.avalid;
END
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
RETURNS TABLE(garantiaid integer) LANGUAGE plpgsql AS $$
BEGIN
  PERFORM fverificapermiso(501, 510);
  PERFORM fverificaimportes(p_valorcomercial, p_valor);
  PERFORM fverificafechas(p_fechaavaluo, p_ultimoavaluo);
  PERFORM fbloqueafilas(p_prestamos => ARRAY[p_prestamoid]);
  PERFORM fverificaprestamoabierto(p_prestamoid,
    'ya no se le agregan garantías (se capturan mientras es solicitud o está autorizado)');
  PERFORM fautorizacambioprestamo(p_prestamoid, 'sus garantías');
  PERFORM fverificacontratogarantia(p_prestamoid, p_contratoid);
  RETURN QUERY
  INSERT INTO garantia(prestamoid, tipogarantiaid, contratoid, dato1, nombrepropietario, ubicacion,
      notomo, noregistro, valorcomercial, dato2, marca, tipo, modelo, valor, noserie, nomotor,
      nopoliza, fechaavaluo, ultimoavaluo)
  VALUES (p_prestamoid, p_tipogarantiaid, p_contratoid, p_dato1, p_nombrepropietario, p_ubicacion,
      p_notomo, p_noregistro, round(p_valorcomercial, 2), p_dato2, p_marca, p_tipo, p_modelo,
      round(p_valor, 2), p_noserie, p_nomotor, p_nopoliza, p_fechaavaluo, p_ultimoavaluo)
  RETURNING garantia.garantiaid;
END
$$;

CREATE FUNCTION ugarantia(p_id integer, p_prestamoid integer, p_tipogarantiaid integer,
    p_contratoid integer, p_dato1 integer, p_nombrepropietario text, p_ubicacion text,
    p_notomo text, p_noregistro text, p_valorcomercial numeric, p_dato2 integer, p_marca text,
    p_tipo text, p_modelo integer, p_valor numeric, p_noserie text, p_nomotor text,
    p_nopoliza text, p_fechaavaluo date, p_ultimoavaluo date)
RETURNS TABLE(garantiaid integer) LANGUAGE plpgsql AS $$
DECLARE
  v_g garantia%ROWTYPE;
BEGIN
  PERFORM fverificapermiso(501, 510);
  PERFORM fverificaimportes(p_valorcomercial, p_valor);
  PERFORM fverificafechas(p_fechaavaluo, p_ultimoavaluo);
  PERFORM fbloqueafilas(p_prestamos => ARRAY[(SELECT g.prestamoid FROM garantia g WHERE g.garantiaid = p_id)],
                        p_garantias => ARRAY[p_id]);
  SELECT * INTO v_g FROM garantia g WHERE g.garantiaid = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe la garantia %', p_id;
  END IF;
  IF p_prestamoid IS DISTINCT FROM v_g.prestamoid THEN
    RAISE EXCEPTION 'La garantía % es del %: no pasa a otro préstamo', p_id, fnombreprestamo(v_g.prestamoid);
  END IF;
  -- The loan's save sends every guarantee back as it was loaded: that
  -- rewrite is taken on any loan; a change, only while the loan is open.
  IF (p_tipogarantiaid, p_contratoid, p_dato1, p_nombrepropietario, p_ubicacion, p_notomo,
      p_noregistro, round(p_valorcomercial, 2), p_dato2, p_marca, p_tipo, p_modelo, round(p_valor, 2),
      p_noserie, p_nomotor, p_nopoliza, p_fechaavaluo, p_ultimoavaluo)
     IS DISTINCT FROM
     (v_g.tipogarantiaid, v_g.contratoid, v_g.dato1, v_g.nombrepropietario::text, v_g.ubicacion::text,
      v_g.notomo::text, v_g.noregistro::text, v_g.valorcomercial, v_g.dato2, v_g.marca::text,
      v_g.tipo::text, v_g.modelo, v_g.valor, v_g.noserie::text, v_g.nomotor::text, v_g.nopoliza::text,
      v_g.fechaavaluo, v_g.ultimoavaluo) THEN
    PERFORM fverificaprestamoabierto(v_g.prestamoid,
      'sus garantías ya no cambian (se capturan mientras es solicitud o está autorizado)');
    PERFORM fautorizacambioprestamo(v_g.prestamoid, 'sus garantías');
  END IF;
  IF coalesce(p_contratoid, 0) <> v_g.contratoid THEN
    PERFORM fverificacontratogarantia(v_g.prestamoid, p_contratoid);
  END IF;
  UPDATE garantia g SET prestamoid = p_prestamoid, tipogarantiaid = p_tipogarantiaid,
      contratoid = p_contratoid, dato1 = p_dato1, nombrepropietario = p_nombrepropietario,
      ubicacion = p_ubicacion, notomo = p_notomo, noregistro = p_noregistro,
      valorcomercial = round(p_valorcomercial, 2), dato2 = p_dato2, marca = p_marca, tipo = p_tipo,
      modelo = p_modelo, valor = round(p_valor, 2), noserie = p_noserie, nomotor = p_nomotor,
      nopoliza = p_nopoliza, fechaavaluo = p_fechaavaluo, ultimoavaluo = p_ultimoavaluo
   WHERE g.garantiaid = p_id;
  RETURN QUERY SELECT p_id;
END
$$;

-- A pledge stays while its loan owes: a guarantee is removed only from a
-- loan not yet paid out. A guarantee that is not there: nothing.
CREATE FUNCTION dgarantia(p_id integer) RETURNS TABLE(garantiaid integer)
LANGUAGE plpgsql AS $$
DECLARE
  v_prestamo integer;
BEGIN
  PERFORM fverificapermiso(501, 510);
  PERFORM fbloqueafilas(p_prestamos => ARRAY[(SELECT g.prestamoid FROM garantia g WHERE g.garantiaid = p_id)],
                        p_garantias => ARRAY[p_id]);
  SELECT g.prestamoid INTO v_prestamo FROM garantia g WHERE g.garantiaid = p_id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe la garantía %: nada se eliminó', coalesce(p_id::text, '(ninguna)');
  END IF;
  PERFORM fverificaprestamoabierto(v_prestamo,
    'sus garantías no se liberan (se capturan mientras es solicitud o está autorizado)');
  PERFORM fautorizacambioprestamo(v_prestamo, 'sus garantías');
  RETURN QUERY DELETE FROM garantia g WHERE g.garantiaid = p_id RETURNING g.garantiaid;
END
$$;

-- The tables' rules, whoever writes them (the functions above, a loan's
-- copies and tranches given back, any other writer): a guarantor or a
-- guarantee is written, changed or removed while its loan is open
-- (fverificahijoprestamo), stays with its loan, a guarantor is a named
-- person other than the borrower who guarantees the loan once
-- (fverificaaval), and a pledged contract is the borrower's
-- (fverificacontratogarantia). How to reach a guarantor (address,
-- telephones, hours, income) may be brought up to date on any loan, and a
-- guarantee written again as it was is no change. A superuser (loading,
-- maintenance) is not held.
CREATE FUNCTION tavalprestamo() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_temp AS $$
BEGIN
  IF fsuperusuario() THEN
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
  END IF;
  IF TG_OP = 'DELETE' THEN
    PERFORM fverificahijoprestamo(OLD.prestamoid,
      'sus avales no se eliminan (se capturan mientras es solicitud o está autorizado)');
    RETURN OLD;
  END IF;
  IF TG_OP = 'UPDATE' AND NEW.prestamoid IS DISTINCT FROM OLD.prestamoid THEN
    RAISE EXCEPTION 'El aval % (%) es del %: no pasa a otro préstamo', OLD.avalid,
      btrim(OLD.nombre || ' ' || OLD.paterno || ' ' || OLD.materno), fnombreprestamo(OLD.prestamoid);
  END IF;
  IF TG_OP = 'INSERT' THEN
    PERFORM fverificahijoprestamo(NEW.prestamoid,
      'ya no se le agregan avales (se capturan mientras es solicitud o está autorizado)');
  ELSIF (NEW.empresaid, NEW.clienteid, NEW.nombre, NEW.paterno, NEW.materno, NEW.rfc, NEW.parentesco)
        IS NOT DISTINCT FROM (OLD.empresaid, OLD.clienteid, OLD.nombre, OLD.paterno, OLD.materno, OLD.rfc,
                              OLD.parentesco) THEN
    RETURN NEW;
  ELSE
    PERFORM fverificahijoprestamo(NEW.prestamoid,
      'sus avales ya no cambian de persona (se capturan mientras es solicitud o está autorizado)');
  END IF;
  PERFORM fverificaaval(CASE WHEN TG_OP = 'UPDATE' THEN NEW.avalid END, NEW.prestamoid, NEW.clienteid,
                        NEW.nombre, NEW.paterno, NEW.materno);
  RETURN NEW;
END
$$;

CREATE TRIGGER aval_prestamo BEFORE INSERT OR UPDATE OR DELETE ON aval
  FOR EACH ROW EXECUTE FUNCTION tavalprestamo();

CREATE FUNCTION tgarantiaprestamo() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_temp AS $$
BEGIN
  IF fsuperusuario() THEN
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
  END IF;
  IF TG_OP = 'DELETE' THEN
    PERFORM fverificahijoprestamo(OLD.prestamoid,
      'sus garantías no se liberan (se capturan mientras es solicitud o está autorizado)');
    RETURN OLD;
  END IF;
  IF TG_OP = 'UPDATE' THEN
    IF NEW.prestamoid IS DISTINCT FROM OLD.prestamoid THEN
      RAISE EXCEPTION 'La garantía % es del %: no pasa a otro préstamo', OLD.garantiaid,
        fnombreprestamo(OLD.prestamoid);
    END IF;
    IF NEW IS NOT DISTINCT FROM OLD THEN
      RETURN NEW;
    END IF;
    PERFORM fverificahijoprestamo(NEW.prestamoid,
      'sus garantías ya no cambian (se capturan mientras es solicitud o está autorizado)');
    IF NEW.contratoid IS DISTINCT FROM OLD.contratoid THEN
      PERFORM fverificacontratogarantia(NEW.prestamoid, NEW.contratoid);
    END IF;
    RETURN NEW;
  END IF;
  PERFORM fverificahijoprestamo(NEW.prestamoid,
    'ya no se le agregan garantías (se capturan mientras es solicitud o está autorizado)');
  PERFORM fverificacontratogarantia(NEW.prestamoid, NEW.contratoid);
  RETURN NEW;
END
$$;

CREATE TRIGGER garantia_prestamo BEFORE INSERT OR UPDATE OR DELETE ON garantia
  FOR EACH ROW EXECUTE FUNCTION tgarantiaprestamo();
