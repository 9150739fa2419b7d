-- The system's words for a row that breaks a rule of its table.
--
-- The editors' functions end in one handler: a value the table refuses (a
-- text longer than its field, a missing or unknown reference, a required
-- field left empty, a value outside its list, a repeated key) reaches the
-- user as
--
--   EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
--     GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME,
--                             e_tabla = TABLE_NAME, e_columna = COLUMN_NAME;
--     PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
--     RAISE;
--
-- and fpalabrasbd raises it again, with the same SQLSTATE, in words that
-- name the field as its window labels it (campoetiqueta) or say the rule
-- (restriccionpalabras). What it does not know it leaves to the handler's
-- RAISE, which passes the error on whole (its detail and hint too): an
-- error a function worded itself. A permission refusal is of neither
-- class and never reaches it. A delete (p_borrado) refused by a row that
-- still names the deleted one says which kind of row does.
--
-- Every field of the editors' tables that a rule covers has its label, and
-- every rule its words: the tests walk the tables' constraints, not-null
-- columns and length checks, so a new column is covered or the tests say
-- which is not.
CREATE FUNCTION fetiquetacampo(p_tabla text, p_columna text) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT coalesce((SELECT e.etiqueta FROM campoetiqueta e
                    WHERE e.tabla = p_tabla AND e.columna = coalesce(p_columna, '')),
                  CASE WHEN coalesce(p_columna, '') = '' THEN p_tabla ELSE p_columna END)
$$;
REVOKE EXECUTE ON FUNCTION fetiquetacampo(text, text) FROM PUBLIC;

-- The words alone (the tests ask them of every rule without raising).
CREATE FUNCTION ftextorestriccion(p_estado text, p_restriccion text, p_tabla text,
    p_columna text, p_borrado boolean DEFAULT false) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_con      pg_constraint%ROWTYPE;
  v_columnas text;
  v_def      text;
  v_valores  text;
BEGIN
  IF p_estado = '23502' AND coalesce(p_columna, '') <> '' THEN
    RETURN format('Falta el dato «%s»: es obligatorio', fetiquetacampo(p_tabla, p_columna));
  END IF;
  IF coalesce(p_restriccion, '') = '' OR coalesce(p_tabla, '') = '' THEN
    RETURN NULL;
  END IF;

  SELECT c.* INTO v_con FROM pg_constraint c
   WHERE c.conname = p_restriccion AND c.conrelid = to_regclass(format('public.%I', p_tabla));
  IF NOT FOUND THEN
    RETURN NULL;
  END IF;
  SELECT string_agg('«' || fetiquetacampo(p_tabla, a.attname) || '»', ' y ' ORDER BY k.orden)
    INTO v_columnas
    FROM unnest(v_con.conkey) WITH ORDINALITY AS k(attnum, orden)
    JOIN pg_attribute a ON a.attrelid = v_con.conrelid AND a.attnum = k.attnum;

  -- Words written for the rule win over those made from its field.
  RETURN coalesce(
    (SELECT r.palabras FROM restriccionpalabras r
      WHERE r.tabla = p_tabla AND r.restriccion = p_restriccion),
    CASE
      WHEN v_con.contype = 'f' AND p_borrado THEN
        format('No puede eliminarse: lo nombran registros de «%s», que se conservan',
               fetiquetacampo(p_tabla, ''))
      WHEN v_con.contype = 'f' THEN
        format('El dato %s no corresponde a ningún registro: elíjalo de su lista', v_columnas)
      WHEN v_con.contype IN ('u', 'p') THEN
        format('Ya existe un registro de «%s» con el mismo %s', fetiquetacampo(p_tabla, ''), v_columnas)
      WHEN v_con.contype = 'c' AND p_restriccion LIKE '%\_largo' THEN
        format('%s admite a lo más %s caracteres',
               v_columnas, substring(pg_get_constraintdef(v_con.oid) FROM '<= *\(?(\d+)'))
      WHEN v_con.contype = 'c' AND array_length(v_con.conkey, 1) = 1 THEN
        CASE
          WHEN pg_get_constraintdef(v_con.oid) ~ 'ANY \(ARRAY\[' THEN
            format('%s admite solo estos valores: %s', v_columnas,
                   regexp_replace(regexp_replace(
                     substring(pg_get_constraintdef(v_con.oid) FROM 'ARRAY\[(.*)\]'),
                     '\(?''([^'']*)''::[a-z ]+\)?(::text)?', '\1', 'g'), '\s+', ' ', 'g'))
          ELSE format('%s no admite el valor indicado', v_columnas)
        END
    END);
END
$$;
REVOKE EXECUTE ON FUNCTION ftextorestriccion(text, text, text, text, boolean) FROM PUBLIC;

-- The words of an error that names no rule or field the system knows: a
-- value cut against a type a function gave it, a rule of a table with no
-- words yet. NULL for an error of no such class.
CREATE FUNCTION ftextoerrordato(p_estado text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE p_estado
    WHEN '22001' THEN 'Un texto es más largo de lo que admite su campo'
    WHEN '22003' THEN 'Un número está fuera del rango que admite su campo'
    WHEN '22004' THEN 'Falta un dato obligatorio'
    WHEN '22007' THEN 'Una fecha u hora no tiene un formato válido'
    WHEN '22008' THEN 'Una fecha u hora está fuera del rango válido'
    WHEN '22P02' THEN 'Un dato no tiene el formato que admite su campo'
    WHEN '23502' THEN 'Falta un dato obligatorio'
    WHEN '23503' THEN 'Un dato no corresponde a ningún registro: elíjalo de su lista'
    WHEN '23505' THEN 'Ya existe un registro con los mismos datos'
    WHEN '23514' THEN 'Un dato no admite el valor indicado'
  END
$$;
REVOKE EXECUTE ON FUNCTION ftextoerrordato(text) FROM PUBLIC;

CREATE FUNCTION fpalabrasbd(p_estado text, p_restriccion text, p_tabla text,
    p_columna text, p_borrado boolean DEFAULT false) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_texto text := ftextorestriccion(p_estado, p_restriccion, p_tabla, p_columna, p_borrado);
BEGIN
  IF v_texto IS NULL THEN
    -- A value the tables of no editor refuse, or one cut against a type the
    -- function gave it: still no database words, though no field is known.
    -- (An integrity error with no rule named is one a function worded
    -- itself: it passes on as it is.)
    v_texto := CASE WHEN p_estado LIKE '22%' THEN ftextoerrordato(p_estado) END;
  END IF;
  IF v_texto IS NOT NULL THEN
    RAISE EXCEPTION USING MESSAGE = v_texto, ERRCODE = p_estado;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fpalabrasbd(text, text, text, text, boolean) FROM PUBLIC;

-- What the windows call the editors' tables (plural, the table's own row)
-- and their fields (the label beside the field, without its colon).
DELETE FROM campoetiqueta;
INSERT INTO campoetiqueta(tabla, columna, etiqueta) VALUES
  ('alertapld', '', 'Alertas PLD'),
  ('alertapld', 'alertapldid', 'Alerta'),
  ('alertapld', 'clienteid', 'Socio'),
  ('alertapld', 'fecha', 'Fecha'),
  ('alertapld', 'descripcion', 'Descripción'),
  ('alertapld', 'incluir', 'Incluir en reporte'),
  ('alertapld', 'veinticuatrohoras', '24 horas'),
  ('alertapld', 'observaciones', 'Observaciones'),
  ('alertapld', 'transaccionid', 'Transacción'),
  ('alertapld', 'sucursalid', 'Sucursal'),
  ('alertapld', 'tipo', 'Tipo'),
  ('alertapld', 'regla', 'Regla'),
  ('alertapld', 'tipooperacion', 'Tipo de operación'),
  ('alertapld', 'monto', 'Monto'),
  ('alertapld', 'grupo', 'Grupo'),
  ('alertapld', 'abonoid', 'Abono'),
  ('beneficiario', '', 'Beneficiarios'),
  ('beneficiario', 'beneficiarioid', 'Beneficiario'),
  ('beneficiario', 'contratoid', 'Contrato'),
  ('beneficiario', 'nombre', 'Nombre'),
  ('beneficiario', 'paterno', 'Paterno'),
  ('beneficiario', 'materno', 'Materno'),
  ('beneficiario', 'porcentaje', 'Porcentaje'),
  ('beneficiario', 'parentesco', 'Parentesco'),
  ('beneficiario', 'clienteid', 'Socio'),
  ('beneficiario', 'calle', 'Calle'),
  ('beneficiario', 'noext', 'No. Ext.'),
  ('beneficiario', 'noint', 'No. Int.'),
  ('beneficiario', 'entrecalles', 'Entre calles'),
  ('beneficiario', 'referenciadomicilio', 'Referencia del domicilio'),
  ('beneficiario', 'cp', 'C.P.'),
  ('beneficiario', 'telefonocasa', 'Teléfono'),
  ('beneficiario', 'coloniaid', 'Colonia'),
  ('beneficiario', 'municipioid', 'Municipio'),
  ('beneficiario', 'estadoid', 'Estado'),
  ('beneficiario', 'rfc', 'RFC'),
  ('cliente', '', 'Socios'),
  ('cliente', 'clienteid', 'Socio'),
  ('cliente', 'sucursalid', 'Sucursal'),
  ('cliente', 'promotor', 'Promotor'),
  ('cliente', 'usuario', 'Usuario'),
  ('cliente', 'medioseenteroid', 'Medio se Enteró'),
  ('cliente', 'motivoingresoid', 'Motivo de Ingreso'),
  ('cliente', 'municipionacimientoid', 'Municipio de nacimiento'),
  ('cliente', 'estadonacimientoid', 'Estado de nacimiento'),
  ('cliente', 'tipoviviendaid', 'Tipo de vivienda'),
  ('cliente', 'regimenbienesid', 'Régimen de bienes'),
  ('cliente', 'estadocivilid', 'Estado civil'),
  ('cliente', 'tipoclienteid', 'Tipo Cliente'),
  ('cliente', 'personaid', 'Persona'),
  ('cliente', 'estatusclienteid', 'Estatus'),
  ('cliente', 'localidadid', 'Localidad'),
  ('cliente', 'coloniaid', 'Colonia'),
  ('cliente', 'municipioid', 'Municipio'),
  ('cliente', 'estadoid', 'Estado'),
  ('cliente', 'ocupacionid', 'Ocupación'),
  ('cliente', 'nivelestudioid', 'Nivel de estudios'),
  ('cliente', 'conyugeid', 'Cónyuge'),
  ('cliente', 'empresaid', 'Empresa'),
  ('cliente', 'conyugeocupacionid', 'Ocupación del cónyuge'),
  ('cliente', 'conyugeempresaid', 'Empresa del cónyuge'),
  ('cliente', 'nosolicitud', 'No. de Solicitud'),
  ('cliente', 'fechasolicitud', 'Fecha de solicitud'),
  ('cliente', 'clave', 'Clave'),
  ('cliente', 'nombre', 'Nombre'),
  ('cliente', 'paterno', 'Paterno'),
  ('cliente', 'materno', 'Materno'),
  ('cliente', 'telefonocasa', 'Teléfono casa'),
  ('cliente', 'telefonotrabajo', 'Teléfono trabajo'),
  ('cliente', 'celular', 'Celular'),
  ('cliente', 'telefonorecados', 'Teléfono recados'),
  ('cliente', 'fechanacimiento', 'Fecha de nacimiento'),
  ('cliente', 'edad', 'Edad'),
  ('cliente', 'rfc', 'RFC'),
  ('cliente', 'curp', 'CURP'),
  ('cliente', 'noidentificacion', 'No. de identificación'),
  ('cliente', 'correoelectronico', 'Correo Electrónico'),
  ('cliente', 'calle', 'Calle'),
  ('cliente', 'noext', 'No. Ext.'),
  ('cliente', 'noint', 'No. Int.'),
  ('cliente', 'entrecalles', 'Entre calles'),
  ('cliente', 'referenciadomicilio', 'Referencia del domicilio'),
  ('cliente', 'cp', 'C.P.'),
  ('cliente', 'sexo', 'Sexo'),
  ('cliente', 'tiempovivienda', 'Tiempo en la vivienda'),
  ('cliente', 'ingresomensual', 'Ingreso mensual'),
  ('cliente', 'ingresoextra', 'Ingreso extra'),
  ('cliente', 'gastomensual', 'Gasto mensual'),
  ('cliente', 'dependientes', 'Dependientes'),
  ('cliente', 'edadesdependientes', 'Edades de los dependientes'),
  ('cliente', 'conyugenombre', 'Nombre del cónyuge'),
  ('cliente', 'conyugepaterno', 'Paterno del cónyuge'),
  ('cliente', 'conyugematerno', 'Materno del cónyuge'),
  ('cliente', 'compromisoahorro', 'Compromiso de ahorro'),
  ('cliente', 'periodoahorro', 'Periodo de ahorro'),
  ('cliente', 'negociopropio', 'Negocio Propio'),
  ('cliente', 'horariotrabajo', 'Horario de trabajo'),
  ('cliente', 'horariodomicilio', 'Horario en domicilio'),
  ('cliente', 'puesto', 'Puesto'),
  ('cliente', 'conyugepuesto', 'Puesto del cónyuge'),
  ('cliente', 'observaciones', 'Observaciones'),
  ('cliente', 'razonsocial', 'Razón Social'),
  ('cliente', 'paisnacimientoid', 'País de nacimiento'),
  ('cliente', 'nacionalidadid', 'Nacionalidad'),
  ('cliente', 'fiel', 'FIEL'),
  ('cliente', 'nivelriesgoid', 'Nivel de riesgo'),
  ('cliente', 'montosestimados', 'Montos estimados'),
  ('cliente', 'montosoperaciones', 'Montos de operaciones'),
  ('cliente', 'baseanual', 'Base anual'),
  ('cliente', 'tipooperacion', 'Tipo de operación'),
  ('cliente', 'naturaleza', 'Naturaleza'),
  ('cliente', 'origenrecursos', 'Origen de los recursos'),
  ('cliente', 'destinorecursos', 'Destino de los recursos'),
  ('cliente', 'tipoidentificacion', 'Tipo Identificación'),
  ('cliente', 'fechaalta', 'Fecha de alta'),
  ('cliente', 'fotooid', 'Foto'),
  ('clientebaja', '', 'Bajas de socios'),
  ('clientebaja', 'clientebajaid', 'Baja'),
  ('clientebaja', 'clienteid', 'Socio'),
  ('clientebaja', 'motivobajaid', 'Motivo de baja'),
  ('clientebaja', 'estatusclienteid', 'Estatus'),
  ('clientebaja', 'usuario', 'Usuario'),
  ('clientebaja', 'fecha', 'Fecha'),
  ('clienteestatus', '', 'Historia de estatus de socios'),
  ('clienteestatus', 'clienteestatusid', 'Cambio de estatus'),
  ('clienteestatus', 'clienteid', 'Socio'),
  ('clienteestatus', 'estatusclienteid', 'Estatus'),
  ('clienteestatus', 'fecha', 'Fecha'),
  ('clienteestatus', 'usuario', 'Usuario'),
  ('clienteestatus', 'registrado', 'Registrado'),
  ('clientepld', '', 'Perfiles PLD de socios'),
  ('clientepld', 'clientepldid', 'Perfil PLD'),
  ('clientepld', 'clienteid', 'Socio'),
  ('clientepld', 'nivelriesgoid', 'Nivel de riesgo'),
  ('colonia', '', 'Colonias'),
  ('colonia', 'coloniaid', 'Colonia'),
  ('colonia', 'tipoasentamientoid', 'Tipo de asentamiento'),
  ('colonia', 'municipioid', 'Municipio'),
  ('colonia', 'nombre', 'Nombre'),
  ('colonia', 'cp', 'C.P.'),
  ('cursopld', '', 'Cursos PLD'),
  ('cursopld', 'cursopldid', 'Curso'),
  ('cursopld', 'tipo', 'Tipo'),
  ('cursopld', 'tipoclave', 'Clave del tipo'),
  ('cursopld', 'nombre', 'Nombre'),
  ('cursopld', 'fechainicio', 'Fecha de inicio'),
  ('cursopld', 'fechafin', 'Fecha de fin'),
  ('cursopld', 'areas', 'Áreas'),
  ('cursopld', 'totalpersonas', 'Total de personas'),
  ('cursopld', 'efectuado', 'Efectuado'),
  ('cursopld', 'documento', 'Documento'),
  ('cursopld', 'sucursalid', 'Sucursal'),
  ('documento', '', 'Documentos'),
  ('documento', 'documentoid', 'Documento'),
  ('documento', 'usuario', 'Usuario'),
  ('documento', 'clienteid', 'Socio'),
  ('documento', 'tipodocumentoid', 'Tipo de documento'),
  ('documento', 'prestamoid', 'Préstamo'),
  ('documento', 'entregado', 'Entregado'),
  ('documento', 'fecha', 'Fecha'),
  ('documento', 'docoid', 'Archivo'),
  ('empresa', '', 'Empresas'),
  ('empresa', 'empresaid', 'Empresa'),
  ('empresa', 'estadoid', 'Estado'),
  ('empresa', 'municipioid', 'Municipio'),
  ('empresa', 'coloniaid', 'Colonia'),
  ('empresa', 'nombre', 'Nombre'),
  ('empresa', 'calle', 'Calle'),
  ('empresa', 'noext', 'No. Ext.'),
  ('empresa', 'noint', 'No. Int.'),
  ('empresa', 'entrecalles', 'Entre calles'),
  ('empresa', 'referenciadomicilio', 'Referencia del domicilio'),
  ('empresa', 'cp', 'C.P.'),
  ('grupo', '', 'Grupos'),
  ('grupo', 'grupoid', 'Grupo'),
  ('grupo', 'sucursalid', 'Sucursal'),
  ('grupo', 'nombre', 'Nombre'),
  ('grupo', 'nointegrantes', 'No. de integrantes'),
  ('grupo', 'horapago', 'Hora de pago'),
  ('inhabil', '', 'Días inhábiles'),
  ('inhabil', 'inhabilid', 'Día inhábil'),
  ('inhabil', 'sucursalid', 'Sucursal'),
  ('inhabil', 'fecha', 'Fecha'),
  ('inhabil', 'concepto', 'Concepto'),
  ('integrante', '', 'Integrantes de grupos'),
  ('integrante', 'integranteid', 'Integrante'),
  ('integrante', 'clienteid', 'Socio'),
  ('integrante', 'grupoid', 'Grupo'),
  ('integrante', 'numero', 'Número'),
  ('integrante', 'marca', 'Marca'),
  ('ipreocupante', '', 'Operaciones internas preocupantes'),
  ('ipreocupante', 'ipreocupanteid', 'Operación'),
  ('ipreocupante', 'usuario', 'Usuario'),
  ('ipreocupante', 'fecha', 'Fecha'),
  ('ipreocupante', 'concepto', 'Concepto'),
  ('lineaprestamo', '', 'Líneas de crédito'),
  ('lineaprestamo', 'lineaprestamoid', 'Línea de crédito'),
  ('lineaprestamo', 'sucursalid', 'Sucursal'),
  ('lineaprestamo', 'producto', 'Producto'),
  ('lineaprestamo', 'gestor', 'Gestor'),
  ('lineaprestamo', 'capturista', 'Capturista'),
  ('lineaprestamo', 'clienteid', 'Socio'),
  ('lineaprestamo', 'estatus', 'Estatus'),
  ('lineaprestamo', 'nocontrato', 'No. Contrato'),
  ('lineaprestamo', 'nodisposiciones', 'No. de Disposiciones'),
  ('lineaprestamo', 'tasanormal', 'Tasa Normal'),
  ('lineaprestamo', 'tasamoratorio', 'Tasa Moratorio'),
  ('lineaprestamo', 'fechaentrega', 'Fecha de Entrega'),
  ('lineaprestamo', 'fechavencimiento', 'Fecha de Vencimiento'),
  ('lineaprestamo', 'fechaprimerpago', 'Fecha de 1er Pago'),
  ('lineaprestamo', 'periododias', 'Periodo Días'),
  ('lineaprestamo', 'promotor', 'Promotor'),
  ('lineaprestamo', 'monto', 'Monto'),
  ('lineaprestamo', 'fecha', 'Fecha'),
  ('lineaprestamo', 'nosolicitud', 'No. de Solicitud'),
  ('lineaprestamo', 'observaciones', 'Observaciones'),
  ('listapld', '', 'Listas PLD'),
  ('listapld', 'listapldid', 'Persona de la lista'),
  ('listapld', 'tipolistapldid', 'Tipo de lista'),
  ('listapld', 'nombre', 'Nombre'),
  ('listapld', 'paterno', 'Paterno'),
  ('listapld', 'materno', 'Materno'),
  ('listapld', 'rfc', 'RFC'),
  ('listapld', 'alias', 'Alias'),
  ('listapld', 'direccion', 'Dirección'),
  ('municipio', '', 'Municipios'),
  ('municipio', 'municipioid', 'Municipio'),
  ('municipio', 'estadoid', 'Estado'),
  ('municipio', 'nombre', 'Nombre'),
  ('ocupacion', '', 'Ocupaciones'),
  ('ocupacion', 'ocupacionid', 'Ocupación'),
  ('ocupacion', 'dato1', 'Dato 1'),
  ('ocupacion', 'dato2', 'Dato 2'),
  ('ocupacion', 'nombre', 'Nombre'),
  ('parametropld', '', 'Parámetros PLD'),
  ('parametropld', 'parametropldid', 'Parámetros'),
  ('parametropld', 'claveorganosupervisor', 'Clave del órgano supervisor'),
  ('parametropld', 'nombreagente', 'Nombre del oficial'),
  ('parametropld', 'paternoagente', 'Paterno del oficial'),
  ('parametropld', 'maternoagente', 'Materno del oficial'),
  ('parametropld', 'rfcagente', 'RFC del oficial'),
  ('parametropld', 'curpagente', 'CURP del oficial'),
  ('parametropld', 'montousd', 'Monto en dólares'),
  ('parametropld', 'claveentidad', 'Clave de la entidad'),
  ('parametropld', 'abonosperiodo', 'Abonos del periodo'),
  ('parametropld', 'liquidacionperiodoentrega', 'Liquidación en el periodo de entrega'),
  ('parametropld', 'considerarnivelriesgo', 'Considerar nivel de riesgo'),
  ('parametropld', 'validarusuarios', 'Validar usuarios'),
  ('productoa', '', 'Productos de préstamo'),
  ('productoa', 'clave', 'Clave'),
  ('productoa', 'cuentaactivovigente', 'Activo Vigente'),
  ('productoa', 'cuentaactivovencida', 'Activo Vencida'),
  ('productoa', 'cuentanordevvig', 'Nor. Dev. Vig.'),
  ('productoa', 'cuentanordevven', 'Nor. Dev. Ven.'),
  ('productoa', 'cuentamoradevvig', 'Mora. Dev. Vig.'),
  ('productoa', 'cuentamoradevven', 'Mora. Dev. Ven.'),
  ('productoa', 'cuentaactivoreserva', 'Activo Reserva'),
  ('productoa', 'cuentapasivoiva', 'Pasivo IVA'),
  ('productoa', 'cuentapasivoide', 'Pasivo IDE'),
  ('productoa', 'cuentainteresnormal', 'Interés Normal'),
  ('productoa', 'cuentainteresmoratorio', 'Moratorio'),
  ('productoa', 'cuentaintnornocobvig', 'Int. Nor. No Cob. Vig.'),
  ('productoa', 'cuentaintmornocobvig', 'Int. Mor. No Cob. Vig.'),
  ('productoa', 'cuentaintnornocobven', 'Int. Nor. No Cob. Ven.'),
  ('productoa', 'cuentaintmornocobven', 'Int. Mor. No Cob. Ven.'),
  ('productoa', 'cuentagastosreserva', 'Gastos Reserva'),
  ('productoa', 'cuentaordendeudornormal', 'Orden Deudor Normal'),
  ('productoa', 'cuentaintnorbon', 'Int. Nor. Bon.'),
  ('productoa', 'cuentaintmorbon', 'Int. Mor. Bon.'),
  ('productoa', 'cuentaordenacredornormal', 'Orden Acredor Normal'),
  ('productoa', 'cuentaordenacredormora', 'Orden Acredor Mora'),
  ('productoa', 'cuentaordendeudormora', 'Orden Deudor Mora'),
  ('productoa', 'formulagastocobranza', 'Fórmula gasto de cobranza'),
  ('productoa', 'formulaseguro', 'Fórmula seguro'),
  ('productoa', 'formulamoratorio', 'Fórmula moratorio'),
  ('productoa', 'formulainteres', 'Fórmula interés'),
  ('productoa', 'finalidad', 'Finalidad'),
  ('productoa', 'productop', 'Producto de ahorro'),
  ('productoa', 'tipotablaamortizacion', 'Tipo Tabla Amort.'),
  ('productoa', 'descripcion', 'Descripción'),
  ('productoa', 'tasanormal', 'Tasa Normal'),
  ('productoa', 'tasamoratorio', 'Tasa Moratorio'),
  ('productoa', 'tantos', 'Tantos'),
  ('productoa', 'diastraspaso', 'Días Traspaso'),
  ('productoa', 'aplicaiva', 'Aplica IVA'),
  ('productoa', 'aplicaseguro', 'Aplica Seguro'),
  ('productoa', 'aplicaide', 'Aplica IDE'),
  ('productoa', 'porcentajeseguro', 'Seguro'),
  ('productoa', 'noavales', 'No. Avales'),
  ('productoa', 'montoinicial', 'Monto Inicial'),
  ('productoa', 'montofinal', 'Monto Final'),
  ('productoa', 'plazomaximo', 'Plazo Máximo'),
  ('productoa', 'cobraamortizacioncompleta', 'Cob. Amortización Completa'),
  ('productoa', 'clasificacion', 'Clasificación'),
  ('productoa', 'activo', 'Activo'),
  ('productop', '', 'Productos de ahorro'),
  ('productop', 'clave', 'Clave'),
  ('productop', 'cuentamovimiento', 'Cuenta Movimiento'),
  ('productop', 'cuentaisr', 'Cuenta ISR'),
  ('productop', 'cuentaide', 'Cuenta IDE'),
  ('productop', 'cuentaintpagado', 'Cuenta Int. Pagado'),
  ('productop', 'cuentaordendeudor', 'Cuenta Orden Deudor'),
  ('productop', 'cuentaordenacredor', 'Cuenta Orden Acredor'),
  ('productop', 'clasificacionproductoid', 'Clasificación'),
  ('productop', 'productorendimiento', 'Rendimiento'),
  ('productop', 'descripcion', 'Descripción'),
  ('productop', 'manejasaldo', 'Maneja saldo'),
  ('productop', 'aceptadepositos', 'Acepta depósitos'),
  ('productop', 'aceptaretiros', 'Acepta retiros'),
  ('productop', 'aplicaide', 'Aplica IDE'),
  ('productop', 'aplicaisr', 'Aplica ISR'),
  ('productop', 'manejacuentaorden', 'Maneja cuenta de orden'),
  ('productop', 'tasa', 'Tasa Interés'),
  ('productop', 'plazoinicial', 'Plazo Inicial'),
  ('productop', 'plazofinal', 'Plazo Final'),
  ('productop', 'montoinicial', 'Monto Inicial'),
  ('productop', 'montofinal', 'Monto Final'),
  ('productop', 'plazodefault', 'Plazo Default'),
  ('productop', 'retirorendimientomensual', 'Retiro de rendimiento mensual'),
  ('productop', 'cuentaintdevengado', 'Cuenta Int. Devengado'),
  ('productop', 'cuentaintdevnopagado', 'Int. Dev. No Pagado'),
  ('productop', 'autorizacionretiro', 'Autorización de retiro'),
  ('productop', 'activo', 'Activo'),
  ('productop', 'cuentaiva', 'Cuenta IVA'),
  ('productop', 'aplicaiva', 'Aplica IVA'),
  ('productoptasa', '', 'Tasas de productos de ahorro'),
  ('productoptasa', 'producto', 'Producto'),
  ('productoptasa', 'desde', 'Desde'),
  ('productoptasa', 'tasa', 'Tasa'),
  ('productoptasa', 'usuario', 'Usuario'),
  ('productoptasa', 'registrado', 'Registrado'),
  ('proveedor', '', 'Proveedores'),
  ('proveedor', 'proveedorid', 'Proveedor'),
  ('proveedor', 'cuentaproveedor0', 'Proveedor 0%'),
  ('proveedor', 'cuentaproveedorsubtotal', 'Proveedor Subtotal'),
  ('proveedor', 'cuentaproveedoriva', 'Proveedor Iva'),
  ('proveedor', 'cuentaproveedorexcento', 'Proveedor Excento'),
  ('proveedor', 'clave', 'Clave'),
  ('proveedor', 'razonsocial', 'Razón Social'),
  ('proveedor', 'rfc', 'RFC'),
  ('proveedor', 'calle', 'Calle'),
  ('proveedor', 'noext', 'No. Ext.'),
  ('proveedor', 'noint', 'No. Int.'),
  ('proveedor', 'colonia', 'Colonia'),
  ('proveedor', 'cp', 'C.P.'),
  ('proveedor', 'telefono', 'Teléfono'),
  ('proveedor', 'fax', 'Fax'),
  ('proveedor', 'email', 'E-Mail'),
  ('proveedor', 'horario', 'Horario'),
  ('proveedor', 'limitecredito', 'Limite Credito'),
  ('proveedor', 'saldocredito', 'Saldo Credito'),
  ('proveedor', 'diascredito', 'Dias Credito'),
  ('proveedor', 'contacto1', 'Contacto 1'),
  ('proveedor', 'contacto2', 'Contacto 2'),
  ('proveedor', 'observaciones', 'Observaciones'),
  ('proveedor', 'tipo', 'Tipo'),
  ('proveedor', 'nombre', 'Nombre'),
  ('proveedor', 'estadoid', 'Estado'),
  ('proveedor', 'municipioid', 'Municipio'),
  ('proveedor', 'cuentacompras0', 'Compras 0%'),
  ('proveedor', 'cuentacompras16', 'Compras 16%'),
  ('proveedor', 'cuentaiva', 'Cuenta Iva'),
  ('sucursal', '', 'Sucursales'),
  ('sucursal', 'sucursalid', 'Sucursal'),
  ('sucursal', 'estadoid', 'Estado'),
  ('sucursal', 'municipioid', 'Municipio'),
  ('sucursal', 'coloniaid', 'Colonia'),
  ('sucursal', 'regionid', 'Región'),
  ('sucursal', 'nombre', 'Nombre'),
  ('sucursal', 'host', 'Host'),
  ('sucursal', 'basedatos', 'DB'),
  ('sucursal', 'esquema', 'Esquema'),
  ('sucursal', 'calle', 'Calle'),
  ('sucursal', 'noext', 'No. Ext.'),
  ('sucursal', 'noint', 'No. Int.'),
  ('sucursal', 'cp', 'C.P.'),
  ('sucursal', 'razonsocial', 'Razón Social'),
  ('sucursal', 'rfc', 'RFC'),
  ('sucursal', 'gerente', 'Gerente'),
  ('sucursal', 'contador', 'Contador'),
  ('sucursal', 'homoclave', 'Homoclave'),
  ('sucursal', 'niveloperaciones', 'Nivel de operaciones'),
  ('sucursal', 'nivelprudencial', 'Nivel Prudencial'),
  ('sucursal', 'tasaisr', 'Tasa ISR %'),
  ('sucursal', 'tasaiva', 'Tasa IVA %'),
  ('sucursal', 'tasaide', 'Tasa IDE %'),
  ('sucursal', 'parteexentaisr', 'Parte exenta ISR $'),
  ('sucursal', 'parteexentaide', 'Parte exenta IDE $'),
  ('sucursal', 'fechaalta', 'Fecha de alta'),
  ('sucursal', 'partesocial', 'Monto Parte Social'),
  ('sucursal', 'leyendarecibo', 'Leyenda Recibo'),
  ('sucursal', 'centralizado', 'Centralizado'),
  ('sucursal', 'version', 'Version'),
  ('sucursal', 'estatus', 'Estatus'),
  ('sucursal', 'gerentegeneral', 'Gerente General'),
  ('sucursal', 'contadorgeneral', 'Contador General'),
  ('sucursal', 'presidenteconsejo', 'Presidente Consejo'),
  ('sucursal', 'presidentevigilancia', 'Presidente Vigilancia'),
  ('sucursal', 'telefono', 'Teléfono'),
  ('sucursal', 'diascambiopassword', 'Dias para cambio de password'),
  ('sucursal', 'intentosfallidos', 'Intentos fallidos'),
  ('sucursal', 'minutosinactividad', 'Minutos de inactividad'),
  ('sucursal', 'reserva', 'Reserva'),
  ('sucursal', 'localidadpld', 'Localidad PLD'),
  ('tablon', '', 'Avisos'),
  ('tablon', 'tablonid', 'Aviso'),
  ('tablon', 'sucursalid', 'Sucursal'),
  ('tablon', 'serie', 'Gestor'),
  ('tablon', 'clienteid', 'Socio'),
  ('tablon', 'fechatablon', 'Fecha'),
  ('tablon', 'texto', 'Texto'),
  ('tablon', 'vigente', 'Vigente'),
  ('tablon', 'fechavencimiento', 'Fecha de vencimiento'),
  ('tablon', 'acepto', 'Aceptó'),
  ('tablon', 'tipotablonid', 'Tipo de aviso');

-- The other tables whose rows name an editor's row, for the refusal of its
-- delete.
INSERT INTO campoetiqueta(tabla, columna, etiqueta) VALUES
  ('chequera', '', 'Cuentas de banco'),
  ('contrato', '', 'Contratos'),
  ('folio', '', 'Folios de caja'),
  ('localidad', '', 'Localidades'),
  ('movimientoahorro', '', 'Movimientos de ahorro'),
  ('movipoliza', '', 'Movimientos de pólizas'),
  ('parametrosesion', '', 'Parámetros de sesión'),
  ('periodo', '', 'Periodos'),
  ('poliza', '', 'Pólizas'),
  ('prestamo', '', 'Préstamos'),
  ('tabulacion', '', 'Tabulaciones de caja'),
  ('transaccion', '', 'Transacciones de caja'),
  ('usuario', '', 'Usuarios');

-- The rules whose field alone does not say them.
DELETE FROM restriccionpalabras;
INSERT INTO restriccionpalabras(tabla, restriccion, palabras) VALUES
  ('cliente', 'cliente_cp_check', 'El «C.P.» del socio es un número de cinco cifras a lo más, sin signo'),
  ('cliente', 'cliente_sexo_check', 'El «Sexo» del socio es 0 (masculino) o 1 (femenino)'),
  ('cliente', 'cliente_edad_check', 'La «Edad» del socio va de 0 a 150 años'),
  ('cliente', 'cliente_dependientes_check', 'Los «Dependientes» del socio no son un número negativo'),
  ('colonia', 'colonia_cp_check', 'El «C.P.» de la colonia es un número mayor que cero'),
  ('clientepld', 'clientepld_por_socio', 'El perfil PLD de un socio lleva el número del socio'),
  ('cursopld', 'cursopld_tipo_check', 'El «Tipo» del curso no admite un número negativo'),
  ('ipreocupante', 'ipreocupante_concepto_check', 'Falta el dato «Concepto»: es obligatorio'),
  ('productoa', 'productoa_clave_check', 'Falta el dato «Clave»: es obligatorio'),
  ('productop', 'productop_clave_check', 'Falta el dato «Clave»: es obligatorio'),
  ('productop', 'productop_tasa_check', 'La «Tasa Interés» no admite un número negativo'),
  ('productoptasa', 'productoptasa_desde_check', 'La fecha «Desde» de una tasa es posterior a 1900'),
  ('productoptasa', 'productoptasa_tasa_check', 'La «Tasa» no admite un número negativo'),
  ('integrante', 'integrante_grupoid_clienteid_key', 'El socio ya es integrante de ese grupo'),
  ('inhabil', 'inhabil_sucursalid_fecha_key', 'Esa «Fecha» ya es día inhábil de la sucursal'),
  ('proveedor', 'proveedor_clave_key', 'Ya existe un proveedor con esa «Clave»'),
  ('sucursal', 'sucursal_esquema_key', 'Ya existe una sucursal con ese «Esquema»');
