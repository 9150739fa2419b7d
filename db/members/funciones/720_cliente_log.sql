CREATE FUNCTION tlogcliente() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  v_cliente cliente;
BEGIN
  IF TG_TABLE_NAME = 'cliente' THEN
    -- Storing the photo changes nothing the log shows.
    IF TG_OP = 'UPDATE' AND to_jsonb(NEW) - 'fotooid' = to_jsonb(OLD) - 'fotooid' THEN
      RETURN NULL;
    END IF;
    v_cliente := NEW;
  ELSE
    SELECT * INTO v_cliente FROM cliente c WHERE c.clienteid = NEW.clienteid;
    -- A profile saved with the level its file already holds (the two are
    -- written together) is in the file's own row of the log.
    IF NOT FOUND OR v_cliente.nivelriesgoid IS NOT DISTINCT FROM NEW.nivelriesgoid THEN
      RETURN NULL;
    END IF;
    v_cliente.nivelriesgoid := NEW.nivelriesgoid;
  END IF;
  INSERT INTO logcliente(clienteid, serie, seriealta, datos)
  VALUES (v_cliente.clienteid, coalesce(fseriesesion(), session_user::text), rtrim(coalesce(v_cliente.usuario, '')),
          to_jsonb(v_cliente));
  RETURN NULL;
END
$$;
CREATE TRIGGER cliente_log AFTER INSERT OR UPDATE ON cliente FOR EACH ROW
  EXECUTE FUNCTION tlogcliente();
CREATE TRIGGER clientepld_log AFTER INSERT OR UPDATE ON clientepld FOR EACH ROW
  EXECUTE FUNCTION tlogcliente();

-- The member's log as the window shows it: 78 texts a row, by time then
-- log id; catalogue ids as their descriptions (empty when the id names
-- nothing), dates dd/mm/yyyy, the time dd/mm/yyyy hh:mm:ss.
CREATE FUNCTION slogcliente(p_clienteid integer)
RETURNS TABLE(fechahora text, serie text, seriealta text, sucursal text, promotor text, persona text,
              solicitud text, fechasolicitud text, clave text, estatus text, paterno text, materno text,
              nombre text, razonsocial text, rfc text, curp text, noidentificacion text,
              fechanacimiento text, edad text, municipionacimiento text, estadonacimiento text,
              calle text, noext text, noint text, colonia text, localidad text, municipio text,
              estado text, cp text, entrecalles text, referenciadomicilio text, telefonocasa text,
              celular text, telefonorecados text, correoelectronico text, tipo text, sexo text,
              estadocivil text, regimenbienes text, nivelestudio text, tipovivienda text,
              tiempovivienda text, motivoingreso text, medioseentero text, ocupacion text,
              negociopropio text, empresa text, puesto text, telefonotrabajo text, horariotrabajo text,
              horariodomicilio text, ingresomensual text, ingresoextra text, gastomensual text,
              dependientes text, edadesdependientes text, compromisoahorro text, periodoahorro text,
              claveconyuge text, conyugepaterno text, conyugematerno text, conyugenombre text,
              conyugeocupacion text, conyugeempresa text, conyugepuesto text, observaciones text,
              pais text, nacionalidad text, fiel text, nivelriesgo text, montosestimados text,
              montosoperaciones text, baseanual text, tipooperacion text, naturaleza text,
              origenrecursos text, destinorecursos text, tipoidentificacion text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(200);
  SELECT to_char(l.fecha, 'DD/MM/YYYY HH24:MI:SS'), l.serie, l.seriealta,
         coalesce((SELECT s.nombre FROM sucursal s WHERE s.sucursalid = c.sucursalid), ''),
         coalesce((SELECT u.nombre FROM usuario u WHERE u.serie = c.promotor), rtrim(c.promotor), ''),
         coalesce((SELECT x.descripcion FROM persona x WHERE x.personaid = c.personaid), ''),
         coalesce(c.nosolicitud::text, ''), coalesce(to_char(c.fechasolicitud, 'DD/MM/YYYY'), ''),
         coalesce(c.clave, ''),
         coalesce((SELECT x.descripcion FROM estatuscliente x WHERE x.estatusclienteid = c.estatusclienteid), ''),
         coalesce(c.paterno, ''), coalesce(c.materno, ''), coalesce(c.nombre, ''), coalesce(c.razonsocial, ''),
         coalesce(c.rfc, ''), coalesce(c.curp, ''), coalesce(c.noidentificacion, ''),
         coalesce(to_char(c.fechanacimiento, 'DD/MM/YYYY'), ''), coalesce(c.edad::text, ''),
         coalesce((SELECT x.nombre FROM municipio x WHERE x.municipioid = c.municipionacimientoid), ''),
         coalesce((SELECT x.nombre FROM estado x WHERE x.estadoid = c.estadonacimientoid), ''),
         coalesce(c.calle, ''), coalesce(c.noext, ''), coalesce(c.noint, ''),
         coalesce((SELECT x.nombre FROM colonia x WHERE x.coloniaid = c.coloniaid), ''),
         coalesce((SELECT x.nombre FROM localidad x WHERE x.localidadid = c.localidadid), ''),
         coalesce((SELECT x.nombre FROM municipio x WHERE x.municipioid = c.municipioid), ''),
         coalesce((SELECT x.nombre FROM estado x WHERE x.estadoid = c.estadoid), ''),
         coalesce(c.cp::text, ''), coalesce(c.entrecalles, ''), coalesce(c.referenciadomicilio, ''),
         coalesce(c.telefonocasa, ''), coalesce(c.celular, ''), coalesce(c.telefonorecados, ''),
         coalesce(c.correoelectronico, ''),
         coalesce((SELECT x.descripcion FROM tipocliente x WHERE x.tipoclienteid = c.tipoclienteid), ''),
         CASE c.sexo WHEN 1 THEN 'FEMENINO' WHEN 2 THEN 'MASCULINO' ELSE '' END,
         coalesce((SELECT x.descripcion FROM estadocivil x WHERE x.estadocivilid = c.estadocivilid), ''),
         coalesce((SELECT x.descripcion FROM regimenbienes x WHERE x.regimenbienesid = c.regimenbienesid), ''),
         coalesce((SELECT x.descripcion FROM nivelestudio x WHERE x.nivelestudioid = c.nivelestudioid), ''),
         coalesce((SELECT x.descripcion FROM tipovivienda x WHERE x.tipoviviendaid = c.tipoviviendaid), ''),
         coalesce(c.tiempovivienda, ''),
         coalesce((SELECT x.descripcion FROM motivoingreso x WHERE x.motivoingresoid = c.motivoingresoid), ''),
         coalesce((SELECT x.descripcion FROM medioseentero x WHERE x.medioseenteroid = c.medioseenteroid), ''),
         coalesce((SELECT x.nombre FROM ocupacion x WHERE x.ocupacionid = c.ocupacionid), ''),
         CASE c.negociopropio WHEN 1 THEN 'SI' WHEN 0 THEN 'NO' ELSE '' END,
         coalesce((SELECT x.nombre FROM empresa x WHERE x.empresaid = c.empresaid), ''),
         coalesce(c.puesto, ''), coalesce(c.telefonotrabajo, ''), coalesce(c.horariotrabajo, ''),
         coalesce(c.horariodomicilio, ''), coalesce(c.ingresomensual::text, ''),
         coalesce(c.ingresoextra::text, ''), coalesce(c.gastomensual::text, ''),
         coalesce(c.dependientes::text, ''), coalesce(c.edadesdependientes, ''),
         coalesce(c.compromisoahorro::text, ''), coalesce(c.periodoahorro::text, ''),
         coalesce((SELECT x.clave FROM cliente x WHERE x.clienteid = c.conyugeid AND c.conyugeid > 0), ''),
         coalesce(c.conyugepaterno, ''), coalesce(c.conyugematerno, ''), coalesce(c.conyugenombre, ''),
         coalesce((SELECT x.nombre FROM ocupacion x WHERE x.ocupacionid = c.conyugeocupacionid), ''),
         coalesce((SELECT x.nombre FROM empresa x WHERE x.empresaid = c.conyugeempresaid), ''),
         coalesce(c.conyugepuesto, ''), coalesce(c.observaciones, ''),
         coalesce((SELECT x.descripcion FROM pais x WHERE x.paisid = c.paisnacimientoid), ''),
         coalesce((SELECT x.descripcion FROM nacionalidad x WHERE x.nacionalidadid = c.nacionalidadid), ''),
         coalesce(c.fiel, ''),
         coalesce((SELECT x.descripcion FROM nivelriesgo x WHERE x.nivelriesgoid = c.nivelriesgoid), ''),
         coalesce(c.montosestimados::text, ''), coalesce(c.montosoperaciones::text, ''),
         coalesce(c.baseanual::text, ''), coalesce(c.tipooperacion, ''), coalesce(c.naturaleza, ''),
         coalesce(c.origenrecursos, ''), coalesce(c.destinorecursos, ''), coalesce(c.tipoidentificacion, '')
    FROM logcliente l
    CROSS JOIN LATERAL jsonb_populate_record(NULL::cliente, l.datos) c
   WHERE l.clienteid = p_clienteid
   ORDER BY l.fecha, l.logclienteid
$$;
