-- The bureau files as XML documents, and the persons' Buró files as EXT
-- text over the whole month (the partial file's EXT is in the persons'
-- file). Neither bureau's XML schema is at hand: the document below is our
-- own plain reading of a report, the same for every file, so that whoever
-- reads one reads them all.

-- A header field's name as an XML element name: accents kept, blanks,
-- slashes, dots and any other sign dropped, a leading digit or hyphen
-- prefixed with "_" ("C.P." -> CP, "Deleg/Mun" -> DelegMun, "Fecha 1er
-- incumplimiento" -> Fecha1erincumplimiento).
CREATE FUNCTION fburoxmlnombre(p_campo text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN n.n = '' THEN 'Campo' WHEN n.n ~ '^[0-9-]' THEN '_' || n.n ELSE n.n END
    FROM regexp_replace(coalesce(p_campo, ''), '[^A-Za-z0-9_ÁÉÍÓÚÜÑáéíóúüñ-]', '', 'g') n(n)
$$;
REVOKE EXECUTE ON FUNCTION fburoxmlnombre(text) FROM PUBLIC;

-- A value as XML text: the five signs XML reserves written as entities
-- (&amp; first, so that the others are not written twice) and the control
-- characters XML does not allow dropped.
CREATE FUNCTION fburoxmltexto(p_texto text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT replace(replace(replace(replace(replace(
           regexp_replace(coalesce(p_texto, ''), '[\x01-\x08\x0B\x0C\x0E-\x1F]', '', 'g'),
           '&', '&amp;'), '<', '&lt;'), '>', '&gt;'), '"', '&quot;'), '''', '&apos;')
$$;
REVOKE EXECUTE ON FUNCTION fburoxmltexto(text) FROM PUBLIC;

-- The XML document of a report, in one text whose lines are separated by
-- CR LF, none after the last (the window ends the file):
--   <?xml version="1.0" encoding="ISO-8859-1"?>
--   <p_raiz ClaveOtorgante=".." NombreOtorgante=".." Fecha="yyyymmdd">
--   <Cuenta>..</Cuenta>   one line per row of p_filas, in its order, whose
--                         child elements are the row's fields in order,
--                         each named after its field in p_campos (the
--                         report's header, "|"-separated) by fburoxmlnombre
--   <Cierre><Cuentas>n</Cuentas><X>sum</X>..</Cierre>  the number of
--                         accounts, then, for each place in p_saldos
--                         (1-based, the report's balance fields), the sum of
--                         that field over the accounts, named after it. An
--                         account is a row, or, when p_cuenta names the
--                         account number's place (the companies' files, a
--                         row per account and guarantor), the rows that
--                         share a number: its first row counts, once
--   </p_raiz>
-- p_filas is a JSON array of the report's rows as objects, fields in the
-- report's order; a field beyond the header (the row number the callers
-- add) is left out. Values are escaped by fburoxmltexto. The lender key and
-- name come from buroparametro as every bureau file writes them, the date
-- is p_fecha. No rows give the header, a count of 0 and sums of 0.
CREATE FUNCTION fburoxml(p_raiz text, p_fecha date, p_campos text, p_filas json, p_saldos integer[],
                         p_cuenta integer)
RETURNS text
LANGUAGE sql STABLE AS $$
  WITH nombres AS (
    SELECT c.i, fburoxmlnombre(c.campo) AS nombre
      FROM unnest(string_to_array(p_campos, '|')) WITH ORDINALITY c(campo, i)),
  valores AS (
    SELECT r.n, k.i, k.valor
      FROM json_array_elements(coalesce(p_filas, '[]'::json)) WITH ORDINALITY r(fila, n)
     CROSS JOIN LATERAL json_each_text(r.fila) WITH ORDINALITY k(campo, valor, i)),
  cuentas AS (
    SELECT v.n, string_agg('<' || m.nombre || '>' || fburoxmltexto(v.valor) || '</' || m.nombre || '>', ''
                           ORDER BY v.i) AS texto
      FROM valores v
      JOIN nombres m ON m.i = v.i
     GROUP BY v.n),
  primeras AS (
    SELECT x.n
      FROM (SELECT v.n, row_number() OVER (PARTITION BY CASE WHEN p_cuenta > 0 THEN v.valor ELSE v.n::text END
                                           ORDER BY v.n) AS k
              FROM valores v WHERE v.i = greatest(p_cuenta, 1)) x
     WHERE x.k = 1),
  sumas AS (
    SELECT s.k, m.nombre, coalesce(sum(nullif(v.valor, '')::numeric), 0) AS suma
      FROM unnest(p_saldos) WITH ORDINALITY s(i, k)
      JOIN nombres m ON m.i = s.i
      LEFT JOIN valores v ON v.i = s.i AND v.n IN (SELECT p.n FROM primeras p)
     GROUP BY s.k, m.nombre)
  SELECT '<?xml version="1.0" encoding="ISO-8859-1"?>' || E'\r\n'
         || '<' || p_raiz || ' ClaveOtorgante="' || fburoxmltexto(fburotexto(bp.claveotorgante))
         || '" NombreOtorgante="' || fburoxmltexto(fburotexto(bp.nombreotorgante))
         || '" Fecha="' || to_char(p_fecha, 'YYYYMMDD') || '">' || E'\r\n'
         || coalesce((SELECT string_agg('<Cuenta>' || c.texto || '</Cuenta>', E'\r\n' ORDER BY c.n) FROM cuentas c)
                     || E'\r\n', '')
         || '<Cierre><Cuentas>' || (SELECT count(*) FROM primeras) || '</Cuentas>'
         || coalesce((SELECT string_agg('<' || s.nombre || '>' || s.suma || '</' || s.nombre || '>', '' ORDER BY s.k)
                        FROM sumas s), '')
         || '</Cierre>' || E'\r\n' || '</' || p_raiz || '>'
    FROM buroparametro bp
$$;
REVOKE EXECUTE ON FUNCTION fburoxml(text,date,text,json,integer[],integer) FROM PUBLIC;

-- The header of the Buró persons' files: the names of layout 14's 71
-- fields in its order, the first p_campos of them (66 for the base layout
-- and the partial file), "|"-separated.
CREATE FUNCTION fburofcampos(p_campos integer) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT array_to_string((string_to_array(
           'CLAVE_OTORGANTE_1|NOMBRE DEL OTORGANTE_1|FECHA DEL REPORTE|APELLIDO_PATERNO|APELLIDO_MATERNO|'
           || 'APELLIDO_ADICIONAL|PRIMER_NOMBRE|SEGUNDO_NOMBRE|FECHA_DE_NACIMIENTO|RFC|PREFIJO|NACIONALIDAD|'
           || 'ESTADO_CIVIL|SEXO|FECHA_DEFUNCIÓN|INDICADOR_DEFUNCIÓN|DIRECCIÓN_CALLE_NÚMERO|DIRECCIÓN_COMPLEMENTO|'
           || 'COLONIA_O_POBLACIÓN|DELEGACIÓN_O_MUNICIPIO|CIUDAD|ESTADO|C.P.|TELÉFONO|DIRECCIÓN_ORIGEN|EMPRESA|'
           || 'DIRECCIÓN_CALLE_NÚMERO_1|DIRECCIÓN_COMPLEMENTO_1|COLONIA_O_POBLACIÓN_1|DELEGACIÓN_O_MUNICIPIO_1|'
           || 'CIUDAD_1|ESTADO_1|C.P._1|TELÉFONO_1|SALARIO|DIRECCIÓN_ORIGEN|CLAVE_OTORGANTE|NOMBRE DEL OTORGANTE|'
           || 'NÚMERO_CUENTA|TIPO_RESPONSABILIDAD_CUENTA|TIPO_CUENTA|TIPO_CONTRATO|MONEDA|NÚMERO_DE_PAGOS|'
           || 'FRECUENCIA_DE_PAGOS|FECHA_APERTURA|MONTO_A_PAGAR|FECHA_ÚLTIMO_PAGO|FECHA_ÚLTIMA_COMPRA|'
           || 'FECHA_CIERRE_CREDITO|FECHA_REPORTE|CREDITO_MAXIMO|SALDO_ACTUAL|LIMITE_DE_CRÉDITO|SALDO_VENCIDO|'
           || 'NÚMERO_PAGOS_VENCIDOS|FORMA_PAGO_MOP|CLAVE_OBSERVACION|CLAVE_ANTERIOR_OTORGANTE|'
           || 'NOMBRE_ANTERIOR_OTORGANTE|NÚMERO_CTA_ANTERIOR|FECHA_PRIMER_INCUMPLIMIENTO|SALDO_INSOLUTO|'
           || 'MONTO_ULTIMO_PAGO|PLAZO_CREDITO|MONTO_CREDITO_ORIGINAL|FECHA_INGRESO_CARTERA_VENCIDA|'
           || 'MONTO_INTERESES|FORMA_PAGO_MOP_INTERESES|DÍAS_VENCIMIENTO|CORREO_ELECTRONICO',
           '|'))[1:p_campos], '|')
$$;
REVOKE EXECUTE ON FUNCTION fburofcampos(integer) FROM PUBLIC;

-- The header of the Buró companies' files, "|"-separated: the fifth
-- layout's 108 names (p_v5), or the base layout's 106, the same without
-- the date the account entered overdue portfolio (the 77th) and the
-- detail's interest (the 83rd).
CREATE FUNCTION fburomcampos(p_v5 boolean) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT string_agg(c.campo, '|' ORDER BY c.i)
    FROM unnest(string_to_array(
           'Identificador|RFC|Codigo Ciudadano|Numero Dun|Compañia|Nombre 1|Nombre 2|Paterno|Materno|'
           || 'Nacionalidad|CalificacionBanco de Mex.|Banxico 1|Banxico 2|Banxico 3|Direccion 1|Direccion 2|'
           || 'Colonia/Poblacion|Delegacion/Municipio|Ciudad|Estado|C.P.|Telefono|Extension|Fax|Tipo Cliente|'
           || 'Estado extranjero|Pais|Clave de Consolidacion|Identificador|RFC Accionista|Codigo Ciudadano|'
           || 'Numero Dun|Nombre Cia.|Nombre 1|Nombre 2|Paterno|Materno|Porcentaje|Direccion 1|Direccion 2|'
           || 'Colonia/Población|Delegación/Municipio|Ciudad|Estado|C.P.|Telefono|Extension|Fax|Tipo Cliente|'
           || 'Estado extranjero|Pais|Identificador|RFCEmpresa|Numero Experiencias|Contrato|Contrato Anterior|'
           || 'Fecha Apertura|Plazo|Tipo de Credito|Saldo Inicial|Moneda|Numero Pagos|Frecuencia de Pagos|'
           || 'Importe de Pagos|Fecha Ultimo Pago|Fecha Reestructura|Pago en efectivo|Fecha Liquidacion|Quita|'
           || 'Dacion|Quebranto|Observaciones|Especiales|Fecha Primer Incumplimiento|Saldo Insoluto|Credito Maximo|'
           || 'Fecha de Ingreso a cartera vencida|Identificador|RFC Empresa|Contrato|Dias Vencimiento|Cantidad|'
           || 'Interes|Identificador|RFC Aval|Codigo Ciudadano|Numero Dun|Nombre Cia.|Nombre 1|Nombre 2|Paterno|'
           || 'Materno|Direccion 1|Direccion 2|Colonia/Población|Delegación/Municipio|Ciudad|Estado|C.P.|Telefono|'
           || 'Extension|Fax|Tipo Cliente|Estado extranjero|Pais|Identificador|Numero de Compañias|Cantidad',
           '|')) WITH ORDINALITY c(campo, i)
   WHERE p_v5 OR c.i NOT IN (77, 83)
$$;
REVOKE EXECUTE ON FUNCTION fburomcampos(boolean) FROM PUBLIC;

-- The Círculo persons' file at D as XML: the rows of rcirculof under the
-- 92 names of its header; balances SaldoActual (69) and SaldoVencido (71).
CREATE FUNCTION rcirculofxml(p_sucursalid integer, p_fecha date) RETURNS TABLE(texto text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(504);
  SELECT fverificafechas(p_fecha);
  SELECT fburoxml('CirculoPF', p_fecha,
                  'ClaveOtorgante|NombreOtorgante|IdentificadorDeMedio|FechaExtraccion|NotaOtorgante|Version|ApellidoPaterno|ApellidoMaterno|ApellidoAdicional|Nombres|FechaNacimiento|RFC|CURP|NumeroSeguridadSocial|Nacionalidad|Residencia|NumeroLicenciaConducir|EstadoCivil|Sexo|ClaveElectorIFE|NumeroDependientes|FechaDefuncion|IndicadorDefuncion|TipoPersona|Dirección|ColoniaPoblacion|DelegacionMunicipio|Ciudad|Estado|CP|FechaResidencia|NumeroTelefono|TipoDomicilio|TipoAsentamiento|NombreEmpresa|Direccion|ColoniaPoblacion|DelegacionMunicipio|Ciudad|Estado|CP|NumeroTelefono|Extension|Fax|Puesto|FechaContratacion|ClaveMoneda|SalarioMensual|FechaUltimoDiaEmpleo|FechaVerificacionEmpleo|ClaveActualOtorgante|NombreOtorgante|CuentaActual|TipoResponsabilidad|TipoCuenta|TipoContrato|ClaveUnidadMonetaria|ValorActivoValuacion|NumeroPagos|FrecuenciaPagos|MontoPagar|FechaAperturaCuenta|FechaUltimoPago|FechaUltimaCompra|FechaCierreCuenta|FechaCorte|Garantia|CreditoMaximo|SaldoActual|LimiteCredito|SaldoVencido|NumeroPagosVencidos|PagoActual|HistoricoPagos|ClavePrevencion|TotalPagosReportados|ClaveAnteriorOtorgante|NombreAnteriorOtorgante|NumeroCuentaAnterior|FechaPrimerIncumplimiento|SaldoInsoluto|MontoUltimoPago|PlazoMeses|MontoCreditoOriginacion|TotalSaldosActuales|TotalSaldosVencidos|TotalElementosNombreReportados|TotalElementosDireccionReportados|TotalElementosEmpleoReportados|TotalElementosCuentaReportados|NombreOtorgante|DomicilioDevolucion',
                  (SELECT json_agg(r ORDER BY r.ordinality) FROM rcirculof(p_sucursalid, p_fecha) WITH ORDINALITY r), ARRAY[69, 71], 0);
$$;

-- The Círculo companies' file at D as XML: the rows of rcirculom (one per
-- account and guarantor) under the 102 names of its header; balances
-- Saldo Insoluto (77) and the detail's Cantidad (82), summed over the
-- accounts (Num contrato, 57), each once however many guarantors it has.
CREATE FUNCTION rcirculomxml(p_sucursalid integer, p_fecha date) RETURNS TABLE(texto text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(519);
  SELECT fverificafechas(p_fecha);
  SELECT fburoxml('CirculoPM', p_fecha,
                  'Otorgante|Otorgante Anterior|NombreOtorgante|Institucion|Formato|Fecha generacion|Periodo que reporta|Version|RFC|CURP|Compañia|Nombre 1|Nombre 2|Apellido Paterno|Apellido Materno|Nacionalidad|Calificacion cartera|Clave Banxico 1 / SCIAN|Clave Banxico 2 / SCIAN|Clave Banxico 3 / SCIAN|Direccion 1|Direccion 2|Colonia|Deleg/Mun|Ciudad|Estado|CP|Telefono|Extension|Fax|Tipo cliente|Edo extranjero|Pais|RFC|CURP|Nombre Compañia|Nombre 1|Nombre 2|Apellido Paterno Accionista |Apellido Materno Accionista|Porcentaje|Direccion 1|Direccion 2|Colonia|Deleg/Mun|Ciudad|Estado|CP|Telefono|Extension|Fax|Tipo cliente|Edo extranjero|Pais|RFC|Experiencias crediticias|Num contrato|Num contrato anterior|Fecha apertura|Plazo|Tipo credito|Saldo inicial|Moneda|Num pagos|Frecuencia pagos|Importe pagos|Fecha ultimo pago|Fecha reestructura|Pago efectivo|Fecha liquidacion|Quita|Dacion|Quebranto o castigo|Clave observacion|Especiales|Fecha 1er incumplimiento|Saldo Insoluto|Credito Maximo Utilizado|RFC|Num contrato|Dias vencidos|Cantidad|RFC|CURP|Nombre Compañia|Nombre 1|Nombre 2|Apellido Paterno Aval|Apellido Materno Aval|Direccion 1|Direccion 2|Colonia|Deleg/Mun|Ciudad|Estado|CP|Telefono|Extension|Fax|Tipo cliente|Edo extranjero|Pais',
                  (SELECT json_agg(r ORDER BY r.ordinality) FROM rcirculom(p_sucursalid, p_fecha) WITH ORDINALITY r), ARRAY[77, 82], 57);
$$;

-- The Buró persons' base file at D as XML: the rows of rburof under the 66
-- names of its header; balances SALDO_ACTUAL (53) and SALDO_VENCIDO (55).
CREATE FUNCTION rburofxml(p_sucursalid integer, p_fecha date) RETURNS TABLE(texto text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(514);
  SELECT fverificafechas(p_fecha);
  SELECT fburoxml('BuroPF', p_fecha, fburofcampos(66),
                  (SELECT json_agg(r ORDER BY r.ordinality) FROM rburof(p_sucursalid, p_fecha) WITH ORDINALITY r), ARRAY[53, 55], 0);
$$;

-- The Buró persons' layout 14 at D as XML: the rows of rburofv14 under the
-- 71 names of its header; balances SALDO_ACTUAL (53) and SALDO_VENCIDO (55).
CREATE FUNCTION rburofxmlv14(p_sucursalid integer, p_fecha date) RETURNS TABLE(texto text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(514);
  SELECT fverificafechas(p_fecha);
  SELECT fburoxml('BuroPFV14', p_fecha, fburofcampos(71),
                  (SELECT json_agg(r ORDER BY r.ordinality) FROM rburofv14(p_sucursalid, p_fecha) WITH ORDINALITY r), ARRAY[53, 55], 0);
$$;

-- The Buró persons' partial file from p_desde to p_hasta as XML: the rows
-- of rburofparcial under the 66 names of the base header, dated p_hasta;
-- balances SALDO_ACTUAL (53) and SALDO_VENCIDO (55).
CREATE FUNCTION rburofparcialxml(p_sucursalid integer, p_desde date, p_hasta date) RETURNS TABLE(texto text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(514);
  SELECT fverificafechas(p_desde, p_hasta);
  SELECT fburoxml('BuroPFParcial', p_hasta, fburofcampos(66),
                  (SELECT json_agg(r ORDER BY r.ordinality) FROM rburofparcial(p_sucursalid, p_desde, p_hasta) WITH ORDINALITY r), ARRAY[53, 55], 0);
$$;

-- The Buró companies' base file at D as XML: the rows of rburom (one per
-- account and guarantor) under the 106 names of its header; balances Saldo
-- Insoluto (75) and the detail's Cantidad (81), summed over the accounts
-- (Contrato, 55), each once.
CREATE FUNCTION rburomxml(p_sucursalid integer, p_fecha date) RETURNS TABLE(texto text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(515);
  SELECT fverificafechas(p_fecha);
  SELECT fburoxml('BuroPM', p_fecha, fburomcampos(false),
                  (SELECT json_agg(r ORDER BY r.ordinality) FROM rburom(p_sucursalid, p_fecha) WITH ORDINALITY r), ARRAY[75, 81], 55);
$$;

-- The Buró companies' layout 5 at D as XML: the rows of rburomv5 (one per
-- account and guarantor) under the 108 names of its header; balances Saldo
-- Insoluto (75) and the detail's Cantidad (82), summed over the accounts
-- (Contrato, 55), each once.
CREATE FUNCTION rburomxmlv5(p_sucursalid integer, p_fecha date) RETURNS TABLE(texto text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(515);
  SELECT fverificafechas(p_fecha);
  SELECT fburoxml('BuroPMV5', p_fecha, fburomcampos(true),
                  (SELECT json_agg(r ORDER BY r.ordinality) FROM rburomv5(p_sucursalid, p_fecha) WITH ORDINALITY r), ARRAY[75, 82], 55);
$$;

-- The Buró persons' base file at D as EXT text (fburoext over the rows of
-- rburof, their 66 fields, the header dated from the first day of D's
-- month to D). Always one row.
CREATE FUNCTION rburoftxt(p_sucursalid integer, p_fecha date) RETURNS TABLE(texto text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(514);
  SELECT fverificafechas(p_fecha);
  SELECT fburoext(date_trunc('month', p_fecha)::date, p_fecha,
                  (SELECT json_agg(r ORDER BY r.ordinality) FROM rburof(p_sucursalid, p_fecha) WITH ORDINALITY r), 66);
$$;

-- Layout 14 at D as EXT text: as rburoftxt over the rows of rburofv14, their
-- 71 fields (tags 01 to 71). Always one row.
CREATE FUNCTION rburoftxtv14(p_sucursalid integer, p_fecha date) RETURNS TABLE(texto text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(514);
  SELECT fverificafechas(p_fecha);
  SELECT fburoext(date_trunc('month', p_fecha)::date, p_fecha,
                  (SELECT json_agg(r ORDER BY r.ordinality) FROM rburofv14(p_sucursalid, p_fecha) WITH ORDINALITY r), 71);
$$;
