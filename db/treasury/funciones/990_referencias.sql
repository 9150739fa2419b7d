-- The references whose 0 (or blank text) means "none", checked for every
-- writer of the row (treferencia, base/funciones/045_referencias.sql), and
-- their words: the catalogues' ids, and the keys of text that a save sends
-- (a user's series as a promoter or collector, a savings product's key). The references that never mean "none" are foreign keys; the ids a
-- function takes from the row it has just written (a transaction's number,
-- a reversal's movement, an entry's period) are not the user's choice and
-- are kept by the rules of those operations, as the series of the user who
-- acted is (fverificaserie), which usuario_referenciada below keeps named.

CREATE TRIGGER aval_referencias BEFORE INSERT OR UPDATE ON aval FOR EACH ROW
  EXECUTE FUNCTION treferencia('clienteid', 'cliente', 'clienteid', 'coloniaid', 'colonia', 'coloniaid',
                               'municipioid', 'municipio', 'municipioid', 'estadoid', 'estado', 'estadoid',
                               'empresaid', 'empresa', 'empresaid',
                               'tipoviviendaid', 'tipovivienda', 'tipoviviendaid');
CREATE TRIGGER prestamo_referencias BEFORE INSERT OR UPDATE ON prestamo FOR EACH ROW
  EXECUTE FUNCTION treferencia('clienteid', 'cliente', 'clienteid', 'fondeoid', 'fondeo', 'fondeoid',
                               'tipointegranteid', 'tipointegrante', 'tipointegranteid',
                               'lineaprestamoid', 'lineaprestamo', 'lineaprestamoid', 'tasaid', 'tasa', 'tasaid',
                               'prestamoorigenid', 'prestamo', 'prestamoid',
                               'relacionadoid', 'relacionado', 'relacionadoid',
                               'promotor', 'usuario', 'serie',
                               'calificacionburo', 'calificacionburo', 'calificacionburoid');
CREATE TRIGGER sucursal_referencias BEFORE INSERT OR UPDATE ON sucursal FOR EACH ROW
  EXECUTE FUNCTION treferencia('estadoid', 'estado', 'estadoid', 'municipioid', 'municipio', 'municipioid',
                               'coloniaid', 'colonia', 'coloniaid', 'regionid', 'region', 'regionid');
CREATE TRIGGER proveedor_referencias BEFORE INSERT OR UPDATE ON proveedor FOR EACH ROW
  EXECUTE FUNCTION treferencia('estadoid', 'estado', 'estadoid', 'municipioid', 'municipio', 'municipioid');
CREATE TRIGGER autorizacion_referencias BEFORE INSERT OR UPDATE ON autorizacion FOR EACH ROW
  EXECUTE FUNCTION treferencia('prestamoid', 'prestamo', 'prestamoid', 'clienteid', 'cliente', 'clienteid');
CREATE TRIGGER beneficiario_referencias BEFORE INSERT OR UPDATE ON beneficiario FOR EACH ROW
  EXECUTE FUNCTION treferencia('clienteid', 'cliente', 'clienteid');
CREATE TRIGGER documento_referencias BEFORE INSERT OR UPDATE ON documento FOR EACH ROW
  EXECUTE FUNCTION treferencia('clienteid', 'cliente', 'clienteid', 'prestamoid', 'prestamo', 'prestamoid');
CREATE TRIGGER lineaprestamo_referencias BEFORE INSERT OR UPDATE ON lineaprestamo FOR EACH ROW
  EXECUTE FUNCTION treferencia('clienteid', 'cliente', 'clienteid', 'promotor', 'usuario', 'serie',
                               'gestor', 'usuario', 'serie', 'capturista', 'usuario', 'serie');
CREATE TRIGGER gestion_referencias BEFORE INSERT OR UPDATE ON gestion FOR EACH ROW
  EXECUTE FUNCTION treferencia('eventoid', 'evento', 'eventoid', 'codigoaccionid', 'codigoaccion', 'codigoaccionid',
                               'gestor', 'usuario', 'serie');
CREATE TRIGGER garantia_referencias BEFORE INSERT OR UPDATE ON garantia FOR EACH ROW
  EXECUTE FUNCTION treferencia('contratoid', 'contrato', 'contratoid');
CREATE TRIGGER usuario_referencias BEFORE INSERT OR UPDATE ON usuario FOR EACH ROW
  EXECUTE FUNCTION treferencia('clienteid', 'cliente', 'clienteid');
CREATE TRIGGER movipoliza_referencias BEFORE INSERT OR UPDATE ON movipoliza FOR EACH ROW
  EXECUTE FUNCTION treferencia('proveedorid', 'proveedor', 'proveedorid');
CREATE TRIGGER cursopld_referencias BEFORE INSERT OR UPDATE ON cursopld FOR EACH ROW
  EXECUTE FUNCTION treferencia('sucursalid', 'sucursal', 'sucursalid');
CREATE TRIGGER alertapld_referencias BEFORE INSERT OR UPDATE ON alertapld FOR EACH ROW
  EXECUTE FUNCTION treferencia('sucursalid', 'sucursal', 'sucursalid');
CREATE TRIGGER dispersion_referencias BEFORE INSERT OR UPDATE ON dispersion FOR EACH ROW
  EXECUTE FUNCTION treferencia('clienteid', 'cliente', 'clienteid', 'contratoid', 'contrato', 'contratoid');
CREATE TRIGGER ministracion_referencias BEFORE INSERT OR UPDATE ON ministracion FOR EACH ROW
  EXECUTE FUNCTION treferencia('prestamoid', 'prestamo', 'prestamoid');
CREATE TRIGGER abono_referencias BEFORE INSERT OR UPDATE ON abono FOR EACH ROW
  EXECUTE FUNCTION treferencia('clienteid', 'cliente', 'clienteid');
CREATE TRIGGER movibanco_referencias BEFORE INSERT OR UPDATE ON movibanco FOR EACH ROW
  EXECUTE FUNCTION treferencia('sucursalid', 'sucursal', 'sucursalid');
CREATE TRIGGER movibancor_referencias BEFORE INSERT OR UPDATE ON movibancor FOR EACH ROW
  EXECUTE FUNCTION treferencia('sucursalid', 'sucursal', 'sucursalid');
CREATE TRIGGER cliente_referencias BEFORE INSERT OR UPDATE OF promotor ON cliente FOR EACH ROW
  EXECUTE FUNCTION treferencia('promotor', 'usuario', 'serie');
CREATE TRIGGER contrato_referencias BEFORE INSERT OR UPDATE OF promotor ON contrato FOR EACH ROW
  EXECUTE FUNCTION treferencia('promotor', 'usuario', 'serie');
CREATE TRIGGER tablon_referencias BEFORE INSERT OR UPDATE OF serie ON tablon FOR EACH ROW
  EXECUTE FUNCTION treferencia('serie', 'usuario', 'serie');
CREATE TRIGGER productop_referencias BEFORE INSERT OR UPDATE OF productorendimiento ON productop FOR EACH ROW
  EXECUTE FUNCTION treferencia('productorendimiento', 'productop', 'clave');

-- A catalogue row that rows name is not deleted, nor its key changed
-- (treferenciada): every catalogue the references above name. A user's
-- series is named besides by the rows that record who acted, which its
-- functions write from the session (fverificaserie, fseriesesion) and no
-- write checks, and by a loan's collector, which the loan's terms check
-- (fverificagestor, for every writer of the loan); the access log, the
-- sessions and the member's log keep the series or login as it came (a
-- refused login's included) and name no row. A savings product is named
-- besides by the loan products' reciprocity, which their saves check
-- (fverificacatalogosproductoa).
CREATE TRIGGER usuario_referenciada AFTER DELETE OR UPDATE OF serie ON usuario FOR EACH ROW
  EXECUTE FUNCTION treferenciada('serie',
    'abono', 'usuario', 'autorizacion', 'serie', 'cliente', 'usuario', 'clientebaja', 'usuario',
    'clienteestatus', 'usuario', 'contrato', 'usuario', 'devengoprestamo', 'usuario',
    'dispersion', 'usuario', 'documento', 'usuario', 'folio', 'serie', 'folio', 'usuariocancelacion',
    'ipreocupante', 'usuario', 'logtablon', 'serie', 'logtablon', 'seriealta', 'movibanco', 'serie',
    'movibancor', 'serie', 'movimientoahorro', 'usuario', 'periodo', 'serie', 'poliza', 'serie',
    'poliza', 'usuariocancelo', 'poliza', 'usuariomodifico', 'prestamo', 'gestor', 'prestamo', 'usuario',
    'prestamoestatuscambio', 'usuario', 'transaccion', 'serie', 'vencimientoinversion', 'usuario',
    'vencimientoinversioncancelado', 'usuario', 'vencimientoinversioncancelado', 'usuariocancelacion');
CREATE TRIGGER productop_referenciada AFTER DELETE OR UPDATE OF clave ON productop FOR EACH ROW
  EXECUTE FUNCTION treferenciada('clave', 'productoa', 'productop');
-- Every other catalogue gets its trigger from the references themselves,
-- so that one named by a reference added later is kept too.
DO $$
DECLARE
  r record;
BEGIN
  FOR r IN
    SELECT DISTINCT a[3 * i + 2] AS catalogo, a[3 * i + 3] AS llave
      FROM pg_trigger t
     CROSS JOIN LATERAL (SELECT string_to_array(rtrim(encode(t.tgargs, 'escape'), '\000'), '\000') a) x
     CROSS JOIN LATERAL generate_series(0, t.tgnargs / 3 - 1) i
     WHERE t.tgfoid = 'treferencia'::regproc
       AND NOT EXISTS (SELECT 1 FROM pg_trigger k WHERE k.tgrelid = to_regclass(format('public.%I', a[3 * i + 2]))
                          AND k.tgfoid = 'treferenciada'::regproc)
     ORDER BY 1
  LOOP
    EXECUTE format('CREATE TRIGGER %I AFTER DELETE OR UPDATE OF %I ON %I FOR EACH ROW EXECUTE FUNCTION treferenciada(%L)',
                   r.catalogo || '_referenciada', r.llave, r.catalogo, r.llave);
  END LOOP;
END
$$;

-- The words of those references, where the field's label alone would not
-- say what is missing (%s: the value given).
INSERT INTO restriccionpalabras(tabla, restriccion, palabras) VALUES
  ('aval', 'aval_clienteid_ref', 'El dato «Socio» del aval no corresponde a ningún registro: no existe el socio %s'),
  ('aval', 'aval_coloniaid_ref', 'El dato «Colonia» del aval no corresponde a ningún registro: no existe la colonia %s'),
  ('aval', 'aval_municipioid_ref', 'El dato «Municipio» del aval no corresponde a ningún registro: no existe el municipio %s'),
  ('aval', 'aval_estadoid_ref', 'El dato «Estado» del aval no corresponde a ningún registro: no existe el estado %s'),
  ('aval', 'aval_empresaid_ref', 'El dato «Empresa» del aval no corresponde a ningún registro: no existe la empresa %s'),
  ('aval', 'aval_tipoviviendaid_ref',
   'El dato «Tipo de vivienda» del aval no corresponde a ningún registro: no existe el tipo de vivienda %s'),
  ('prestamo', 'prestamo_clienteid_ref', 'El dato «Socio» del préstamo no corresponde a ningún registro: no existe el socio %s'),
  ('prestamo', 'prestamo_fondeoid_ref',
   'El dato «Fondeo» del préstamo no corresponde a ningún registro: no existe la fuente de fondeo %s'),
  ('prestamo', 'prestamo_tipointegranteid_ref',
   'El dato «Tipo de integrante» del préstamo no corresponde a ningún registro: no existe el tipo de integrante %s'),
  ('prestamo', 'prestamo_lineaprestamoid_ref',
   'El dato «Línea de crédito» del préstamo no corresponde a ningún registro: no existe la línea de crédito %s'),
  ('prestamo', 'prestamo_tasaid_ref', 'El dato «Tasa» del préstamo no corresponde a ningún registro: no existe la tasa %s'),
  ('prestamo', 'prestamo_prestamoorigenid_ref',
   'El dato «Préstamo de origen» no corresponde a ningún registro: no existe el préstamo %s'),
  ('prestamo', 'prestamo_relacionadoid_ref',
   'El dato «Relacionado con» del préstamo no corresponde a ningún registro: no existe el relacionado %s'),
  ('sucursal', 'sucursal_estadoid_ref', 'El dato «Estado» de la sucursal no corresponde a ningún registro: no existe el estado %s'),
  ('sucursal', 'sucursal_municipioid_ref',
   'El dato «Municipio» de la sucursal no corresponde a ningún registro: no existe el municipio %s'),
  ('sucursal', 'sucursal_coloniaid_ref',
   'El dato «Colonia» de la sucursal no corresponde a ningún registro: no existe la colonia %s'),
  ('sucursal', 'sucursal_regionid_ref', 'El dato «Región» de la sucursal no corresponde a ningún registro: no existe la región %s'),
  ('proveedor', 'proveedor_estadoid_ref', 'El dato «Estado» del proveedor no corresponde a ningún registro: no existe el estado %s'),
  ('proveedor', 'proveedor_municipioid_ref',
   'El dato «Municipio» del proveedor no corresponde a ningún registro: no existe el municipio %s'),
  ('autorizacion', 'autorizacion_prestamoid_ref',
   'El dato «Préstamo» no corresponde a ningún registro: no existe el préstamo %s'),
  ('autorizacion', 'autorizacion_clienteid_ref', 'El dato «Socio» no corresponde a ningún registro: no existe el socio %s'),
  ('beneficiario', 'beneficiario_clienteid_ref',
   'El dato «Socio» del beneficiario no corresponde a ningún registro: no existe el socio %s'),
  ('documento', 'documento_clienteid_ref', 'El dato «Socio» del documento no corresponde a ningún registro: no existe el socio %s'),
  ('documento', 'documento_prestamoid_ref',
   'El dato «Préstamo» del documento no corresponde a ningún registro: no existe el préstamo %s'),
  ('lineaprestamo', 'lineaprestamo_clienteid_ref',
   'El dato «Socio» de la línea de crédito no corresponde a ningún registro: no existe el socio %s'),
  ('gestion', 'gestion_eventoid_ref', 'El dato «Evento» no corresponde a ningún registro: no existe el evento %s'),
  ('gestion', 'gestion_codigoaccionid_ref',
   'El dato «Código de acción» no corresponde a ningún registro: no existe el código %s'),
  ('garantia', 'garantia_contratoid_ref',
   'El dato «Contrato» de la garantía no corresponde a ningún registro: no existe el contrato %s'),
  ('usuario', 'usuario_clienteid_ref', 'El dato «Socio» del usuario no corresponde a ningún registro: no existe el socio %s'),
  ('movipoliza', 'movipoliza_proveedorid_ref',
   'El dato «Proveedor» del movimiento de la póliza no corresponde a ningún registro: no existe el proveedor %s'),
  ('cursopld', 'cursopld_sucursalid_ref',
   'El dato «Sucursal» del curso no corresponde a ningún registro: no existe la sucursal %s'),
  ('alertapld', 'alertapld_sucursalid_ref',
   'El dato «Sucursal» de la alerta no corresponde a ningún registro: no existe la sucursal %s'),
  ('dispersion', 'dispersion_clienteid_ref',
   'El dato «Socio» de la dispersión no corresponde a ningún registro: no existe el socio %s'),
  ('dispersion', 'dispersion_contratoid_ref',
   'El dato «Contrato» de la dispersión no corresponde a ningún registro: no existe el contrato %s'),
  ('ministracion', 'ministracion_prestamoid_ref',
   'El dato «Préstamo» de la ministración no corresponde a ningún registro: no existe el préstamo %s'),
  ('abono', 'abono_clienteid_ref', 'El dato «Socio» del abono no corresponde a ningún registro: no existe el socio %s'),
  ('movibanco', 'movibanco_sucursalid_ref',
   'El dato «Sucursal» del depósito bancario no corresponde a ningún registro: no existe la sucursal %s'),
  ('movibancor', 'movibancor_sucursalid_ref',
   'El dato «Sucursal» del retiro bancario no corresponde a ningún registro: no existe la sucursal %s'),
  ('prestamo', 'prestamo_promotor_ref',
   'El dato «Promotor» del préstamo no corresponde a ningún registro: no existe el usuario %s'),
  ('prestamo', 'prestamo_calificacionburo_ref',
   'El dato «Calificación Buro» del préstamo no corresponde a ningún registro: no existe la calificación %s'),
  ('lineaprestamo', 'lineaprestamo_promotor_ref',
   'El dato «Promotor» de la línea de crédito no corresponde a ningún registro: no existe el usuario %s'),
  ('lineaprestamo', 'lineaprestamo_gestor_ref',
   'El dato «Gestor» de la línea de crédito no corresponde a ningún registro: no existe el usuario %s'),
  ('lineaprestamo', 'lineaprestamo_capturista_ref',
   'El dato «Capturista» de la línea de crédito no corresponde a ningún registro: no existe el usuario %s'),
  ('gestion', 'gestion_gestor_ref', 'El dato «Gestor» no corresponde a ningún registro: no existe el usuario %s'),
  ('cliente', 'cliente_promotor_ref',
   'El dato «Promotor» del socio no corresponde a ningún registro: no existe el usuario %s'),
  ('contrato', 'contrato_promotor_ref',
   'El dato «Promotor» del contrato no corresponde a ningún registro: no existe el usuario %s'),
  ('tablon', 'tablon_serie_ref', 'El dato «Gestor» del aviso no corresponde a ningún registro: no existe el usuario %s'),
  ('productop', 'productop_productorendimiento_ref',
   'El dato «Rendimiento» del producto de ahorro no corresponde a ningún registro: no existe el producto %s'),
  -- The rules of the notice board and of the references that are keys.
  ('tablon', 'tablon_vigente_check', 'El dato «Vigente» del aviso es 0 (no) o 1 (sí)'),
  ('colonia', 'colonia_tipoasentamientoid_fkey',
   'El dato «Tipo de asentamiento» de la colonia no corresponde a ningún registro: elíjalo de su lista'),
  ('permisomodulo', 'permisomodulo_moduloid_fkey',
   'El dato «Módulo» del permiso no corresponde a ningún registro: elíjalo de su lista'),
  ('clientebaja', 'clientebaja_estatusclienteid_fkey',
   'El dato «Estatus» de la baja no corresponde a ningún registro: elíjalo de su lista'),
  ('documento', 'documento_tipodocumentoid_fkey',
   'El dato «Tipo de documento» no corresponde a ningún registro: elíjalo de su lista')
ON CONFLICT (tabla, restriccion) DO UPDATE SET palabras = EXCLUDED.palabras;

-- A bank account's number is one on its ledger account: a second bank
-- account with the same number on the same ledger account would split one
-- account's movements in two. Checked under a lock on that number, so two
-- saves at once take turns. Loading and maintenance pass, as in the
-- account's other rules. Rows an earlier version stored keep saving
-- while their number and ledger account stay.
CREATE FUNCTION tchequeraunica() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  v_otra integer;
BEGIN
  IF fsuperusuario() OR btrim(NEW.nocuenta) = '' OR (TG_OP = 'UPDATE' AND btrim(NEW.cuenta) = btrim(OLD.cuenta)
                                  AND upper(btrim(NEW.nocuenta)) = upper(btrim(OLD.nocuenta))) THEN
    RETURN NEW;
  END IF;
  PERFORM pg_advisory_xact_lock(hashtext('chequera'), hashtext(btrim(NEW.cuenta) || '|' || upper(btrim(NEW.nocuenta))));
  SELECT min(c.chequeraid) INTO v_otra FROM chequera c
   WHERE btrim(c.cuenta) = btrim(NEW.cuenta) AND upper(btrim(c.nocuenta)) = upper(btrim(NEW.nocuenta))
     AND c.chequeraid IS DISTINCT FROM NEW.chequeraid;
  IF v_otra IS NOT NULL THEN
    RAISE EXCEPTION USING
      MESSAGE = format('Ya existe la cuenta de banco %s con el «No. Cuenta» %s en la «Cuenta Contable» %s',
                       v_otra, btrim(NEW.nocuenta), btrim(NEW.cuenta)),
      ERRCODE = 'unique_violation', TABLE = 'chequera', COLUMN = 'nocuenta';
  END IF;
  RETURN NEW;
END
$$;
REVOKE EXECUTE ON FUNCTION tchequeraunica() FROM PUBLIC;

CREATE TRIGGER chequera_unica BEFORE INSERT OR UPDATE OF cuenta, nocuenta ON chequera
  FOR EACH ROW EXECUTE FUNCTION tchequeraunica();
