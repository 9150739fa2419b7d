-- The persons' credit-bureau files (Préstamos > Reportes > Buro de crédito
-- físicas), module 514: layout 14 (71 fields), the base layout (its first
-- 66), layout 13 (75 fields in its own order), and the partial file over a
-- range of dates with the EXT text the bureau takes. Every file reports the
-- accounts of fburocuentas and forms their fields once, in fburofisicas;
-- each report only picks its fields in its own order. The bureau's manuals
-- are not at hand: where a field below is a bureau code, it is our best
-- reading of its published layouts.

-- The fields of the persons' files for the accounts of
-- fburocuentas(p_sucursalid, p_desde, p_fecha, false) (every loan of a
-- member whose file is not a company's, a member's loan inside a group loan
-- included, each the member's own account), named as layout 14 names them.
-- How each field is formed (the number is its place in layout 14):
--    1, 37  claveotorgante1, claveotorgante: the lender key (buroparametro);
--    2, 38  nombreotorgante1, nombreotorgante: the lender name;
--    3, 51  fechareporte, fechareportecuenta: the cut-off date p_fecha;
--    4, 5   paterno, materno;  6 apellidoadicional: none;
--    7, 8   primernombre: the first word of nombre; segundonombre: the rest;
--    9      fechanacimiento;  10 rfc;  11 prefijo: none;
--   12      nacionalidad: the country code of the member's nationality
--           (nacionalidad.clavepais: MX, US, GT ...); blank when the member
--           has no nationality or its nationality has no code (OTRA, or a
--           row an institution added without one). The field is optional
--           in the layout and the EXT text leaves a blank field out: the
--           file goes out whole and never carries a code nobody chose (a
--           name's first letters are another country's code: ES is Spain,
--           not the United States);
--   13      estadocivil: S soltero, C casado, D divorciado, V viudo,
--           L unión libre, E separado (ids 1 to 6), none otherwise;
--   14      sexo: M (0) or F (1);  15, 16 fechadefuncion, indicadordefuncion: none;
--   17      direccion: street and outer number, then "INT" and the inner
--           number when there is one;  18 complemento: the cross streets;
--   19-22   colonia, municipio, ciudad (the locality), estado (its short key);
--   23      cp: five digits, none when 0;
--   24      telefono: the home phone, else the mobile, digits only;
--   25      direccionorigen: MX;
--   26      empresa: the employer's name (cliente.empresaid), none without;
--   27-33   the employer's address as 17-23, with the municipality's name as
--           its city (an employer has no locality);
--   34      empresatelefono: the member's work phone, digits only;
--   35      salario: the monthly income in whole pesos, with or without employer;
--   36      empresaorigen: MX with an employer, none without;
--   39      numerocuenta: the loan number;  40 I (individual: a member's
--           loan inside a group loan is the member's own debt too);  41 I
--           (instalments);  42 PL (personal loan);  43 MX (pesos);
--   44      numeropagos: the number of instalments;
--   45      frecuenciapagos: by the days between instalments (fburofrecuencia);
--   46, 49  fechaapertura, fechaultimacompra: the delivery date;
--   47      montopagar: one instalment's total, 0 when the account is closed;
--   48      fechaultimopago: the last standing payment by the cut-off;
--   50      fechacierre: the payoff date of an account closed in the period;
--   52, 66  creditomaximo, montocreditooriginal: the amount granted;
--   53      saldoactual: everything owed;  54 limitecredito: none;
--   55      saldovencido: what the late instalments owe;
--   56      pagosvencidos: how many instalments are late;
--   57, 69  mop, mopintereses: the payment manner by days late (fburomop);
--   58      claveobservacion: UP written off, else RV when the loan
--           restructures another, else CC when closed in the period, else none;
--   59-61   the previous lender's key, name and account: none;
--   62      fechaprimerincumplimiento: the due date of the oldest late instalment;
--   63      saldoinsoluto: the capital balance;
--   64      montoultimopago: what the payments of the last payment date came to;
--   65      plazo: the loan's months, or, without them, the instalments times
--           the days between them over 30, rounded;
--   67      fechacarteravencida: the day it went past 90 days late;
--   68      montointereses: the ordinary interest owed;
--   70      diasvencimiento: days late;
--   71      correoelectronico: as stored, with only "|", tabs and line breaks
--           made blanks (not in capitals).
-- Layout 13 also reads ocupacion: the occupation's name, or the member's
-- job title (puesto) when that is empty.
-- Dates ddmmyyyy (fburofecha), amounts in whole pesos half up (fburopesos),
-- texts in capitals without "|" (fburotexto). Besides the fields: the
-- branch, member key and loan id the reports sort by, and `actividad`: the
-- account had a standing payment, its delivery or its payoff from p_desde
-- to p_fecha (the partial file's accounts).
CREATE FUNCTION fburofisicas(p_sucursalid integer, p_desde date, p_fecha date)
RETURNS TABLE(sucursalid integer, clave text, prestamoid integer, actividad boolean,
              claveotorgante1 text, nombreotorgante1 text, fechareporte text, paterno text, materno text,
              apellidoadicional text, primernombre text, segundonombre text, fechanacimiento text, rfc text,
              prefijo text, nacionalidad text, estadocivil text, sexo text, fechadefuncion text,
              indicadordefuncion text, direccion text, complemento text, colonia text, municipio text,
              ciudad text, estado text, cp text, telefono text, direccionorigen text, empresa text,
              empresadireccion text, empresacomplemento text, empresacolonia text, empresamunicipio text,
              empresaciudad text, empresaestado text, empresacp text, empresatelefono text, salario text,
              empresaorigen text, claveotorgante text, nombreotorgante text, numerocuenta text,
              tiporesponsabilidad text, tipocuenta text, tipocontrato text, moneda text, numeropagos text,
              frecuenciapagos text, fechaapertura text, montopagar text, fechaultimopago text,
              fechaultimacompra text, fechacierre text, fechareportecuenta text, creditomaximo text,
              saldoactual text, limitecredito text, saldovencido text, pagosvencidos text, mop text,
              claveobservacion text, claveanteriorotorgante text, nombreanteriorotorgante text,
              cuentaanterior text, fechaprimerincumplimiento text, saldoinsoluto text, montoultimopago text,
              plazo text, montocreditooriginal text, fechacarteravencida text, montointereses text,
              mopintereses text, diasvencimiento text, correoelectronico text, ocupacion text)
LANGUAGE sql STABLE SET jit = off AS $$
  WITH cuentas AS (
    SELECT x.*, fburotexto(cl.nombre) AS nombres, fburomop(x.dias) AS pago
      FROM fburocuentas(p_sucursalid, p_desde, p_fecha, false) x
      JOIN cliente cl ON cl.clienteid = x.clienteid)
  SELECT x.sucursalid, cl.clave::text, x.prestamoid,
         x.fechaultimoabono BETWEEN p_desde AND p_fecha OR p.fechaentrega BETWEEN p_desde AND p_fecha
           OR x.fechacierre BETWEEN p_desde AND p_fecha,
         fburotexto(bp.claveotorgante), fburotexto(bp.nombreotorgante), fburofecha(p_fecha),
         fburotexto(cl.paterno), fburotexto(cl.materno), '',
         split_part(x.nombres, ' ', 1), btrim(substr(x.nombres, length(split_part(x.nombres, ' ', 1)) + 1)),
         fburofecha(cl.fechanacimiento), fburotexto(cl.rfc), '',
         coalesce(na.clavepais::text, ''),
         CASE cl.estadocivilid WHEN 1 THEN 'S' WHEN 2 THEN 'C' WHEN 3 THEN 'D' WHEN 4 THEN 'V' WHEN 5 THEN 'L'
                               WHEN 6 THEN 'E' ELSE '' END,
         CASE cl.sexo WHEN 1 THEN 'F' ELSE 'M' END, '', '',
         fburotexto(cl.calle || ' ' || cl.noext || CASE WHEN btrim(cl.noint) <> '' THEN ' INT ' || cl.noint ELSE '' END),
         fburotexto(cl.entrecalles), fburotexto(co.nombre), fburotexto(mu.nombre), fburotexto(lo.nombre),
         fburotexto(es.clave), CASE WHEN cl.cp > 0 THEN lpad(cl.cp::text, 5, '0') ELSE '' END,
         regexp_replace(CASE WHEN btrim(cl.telefonocasa) <> '' THEN cl.telefonocasa ELSE cl.celular END,
                        '[^0-9]', '', 'g'),
         'MX', fburotexto(em.nombre),
         CASE WHEN em.empresaid IS NULL THEN ''
              ELSE fburotexto(em.calle || ' ' || em.noext
                              || CASE WHEN btrim(em.noint) <> '' THEN ' INT ' || em.noint ELSE '' END) END,
         fburotexto(em.entrecalles), fburotexto(ec.nombre), fburotexto(emu.nombre), fburotexto(emu.nombre),
         fburotexto(ees.clave), CASE WHEN em.cp > 0 THEN lpad(em.cp::text, 5, '0') ELSE '' END,
         regexp_replace(cl.telefonotrabajo, '[^0-9]', '', 'g'),
         fburopesos(cl.ingresomensual), CASE WHEN em.empresaid IS NULL THEN '' ELSE 'MX' END,
         fburotexto(bp.claveotorgante), fburotexto(bp.nombreotorgante),
         fburotexto(p.noprestamo), 'I', 'I', 'PL', 'MX',
         p.noamortizaciones::text, fburofrecuencia(p.periododias), fburofecha(p.fechaentrega),
         CASE WHEN x.fechacierre IS NULL THEN fburopesos(x.montopago) ELSE '0' END,
         fburofecha(x.fechaultimoabono), fburofecha(p.fechaentrega), fburofecha(x.fechacierre),
         fburofecha(p_fecha), fburopesos(p.monto), fburopesos(x.saldoactual), '', fburopesos(x.saldovencido),
         x.vencidas::text, x.pago,
         CASE WHEN x.castigado THEN 'UP' WHEN x.reestructurado THEN 'RV'
              WHEN x.fechacierre IS NOT NULL THEN 'CC' ELSE '' END,
         '', '', '',
         fburofecha(x.fechaincumplimiento), fburopesos(x.saldocapital), fburopesos(x.montoultimoabono),
         CASE WHEN p.meses > 0 THEN p.meses ELSE round(p.noamortizaciones * p.periododias / 30.0)::integer END::text,
         fburopesos(p.monto), fburofecha(x.fechacarteravencida), fburopesos(x.interes), x.pago, x.dias::text,
         btrim(translate(cl.correoelectronico, E'|\t\r\n', '    ')),
         coalesce(nullif(fburotexto(oc.nombre), ''), fburotexto(cl.puesto))
    FROM cuentas x
    CROSS JOIN buroparametro bp
    JOIN prestamo p ON p.prestamoid = x.prestamoid
    JOIN cliente cl ON cl.clienteid = x.clienteid
    JOIN colonia co ON co.coloniaid = cl.coloniaid
    JOIN municipio mu ON mu.municipioid = cl.municipioid
    JOIN localidad lo ON lo.localidadid = cl.localidadid
    JOIN estado es ON es.estadoid = cl.estadoid
    LEFT JOIN nacionalidad na ON na.nacionalidadid = cl.nacionalidadid
    LEFT JOIN ocupacion oc ON oc.ocupacionid = cl.ocupacionid
    LEFT JOIN empresa em ON em.empresaid = cl.empresaid
    LEFT JOIN colonia ec ON ec.coloniaid = em.coloniaid
    LEFT JOIN municipio emu ON emu.municipioid = em.municipioid
    LEFT JOIN estado ees ON ees.estadoid = em.estadoid
   ORDER BY x.sucursalid, cl.clave, x.prestamoid
$$;
REVOKE EXECUTE ON FUNCTION fburofisicas(integer,date,date) FROM PUBLIC;

-- Layout 14: one row per account reported at p_fecha (the loans open then
-- and those paid off from the first day of its month), the 71 fields of
-- fburofisicas in the layout's order. By branch, member key and loan.
CREATE FUNCTION rburofv14(p_sucursalid integer, p_fecha date)
RETURNS TABLE(claveotorgante1 text, nombreotorgante1 text, fechareporte text, paterno text, materno text,
              apellidoadicional text, primernombre text, segundonombre text, fechanacimiento text, rfc text,
              prefijo text, nacionalidad text, estadocivil text, sexo text, fechadefuncion text,
              indicadordefuncion text, direccion text, complemento text, colonia text, municipio text,
              ciudad text, estado text, cp text, telefono text, direccionorigen text, empresa text,
              empresadireccion text, empresacomplemento text, empresacolonia text, empresamunicipio text,
              empresaciudad text, empresaestado text, empresacp text, empresatelefono text, salario text,
              empresaorigen text, claveotorgante text, nombreotorgante text, numerocuenta text,
              tiporesponsabilidad text, tipocuenta text, tipocontrato text, moneda text, numeropagos text,
              frecuenciapagos text, fechaapertura text, montopagar text, fechaultimopago text,
              fechaultimacompra text, fechacierre text, fechareportecuenta text, creditomaximo text,
              saldoactual text, limitecredito text, saldovencido text, pagosvencidos text, mop text,
              claveobservacion text, claveanteriorotorgante text, nombreanteriorotorgante text,
              cuentaanterior text, fechaprimerincumplimiento text, saldoinsoluto text, montoultimopago text,
              plazo text, montocreditooriginal text, fechacarteravencida text, montointereses text,
              mopintereses text, diasvencimiento text, correoelectronico text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(514);
  SELECT fverificafechas(p_fecha);
  SELECT f.claveotorgante1, f.nombreotorgante1, f.fechareporte, f.paterno, f.materno, f.apellidoadicional,
         f.primernombre, f.segundonombre, f.fechanacimiento, f.rfc, f.prefijo, f.nacionalidad, f.estadocivil,
         f.sexo, f.fechadefuncion, f.indicadordefuncion, f.direccion, f.complemento, f.colonia, f.municipio,
         f.ciudad, f.estado, f.cp, f.telefono, f.direccionorigen, f.empresa, f.empresadireccion,
         f.empresacomplemento, f.empresacolonia, f.empresamunicipio, f.empresaciudad, f.empresaestado,
         f.empresacp, f.empresatelefono, f.salario, f.empresaorigen, f.claveotorgante, f.nombreotorgante,
         f.numerocuenta, f.tiporesponsabilidad, f.tipocuenta, f.tipocontrato, f.moneda, f.numeropagos,
         f.frecuenciapagos, f.fechaapertura, f.montopagar, f.fechaultimopago, f.fechaultimacompra,
         f.fechacierre, f.fechareportecuenta, f.creditomaximo, f.saldoactual, f.limitecredito,
         f.saldovencido, f.pagosvencidos, f.mop, f.claveobservacion, f.claveanteriorotorgante,
         f.nombreanteriorotorgante, f.cuentaanterior, f.fechaprimerincumplimiento, f.saldoinsoluto,
         f.montoultimopago, f.plazo, f.montocreditooriginal, f.fechacarteravencida, f.montointereses,
         f.mopintereses, f.diasvencimiento, f.correoelectronico
    FROM fburofisicas(p_sucursalid, date_trunc('month', p_fecha)::date, p_fecha) f
   ORDER BY f.sucursalid, f.clave, f.prestamoid;
$$;

-- The base layout: the same rows as layout 14 and its first 66 fields.
CREATE FUNCTION rburof(p_sucursalid integer, p_fecha date)
RETURNS TABLE(claveotorgante1 text, nombreotorgante1 text, fechareporte text, paterno text, materno text,
              apellidoadicional text, primernombre text, segundonombre text, fechanacimiento text, rfc text,
              prefijo text, nacionalidad text, estadocivil text, sexo text, fechadefuncion text,
              indicadordefuncion text, direccion text, complemento text, colonia text, municipio text,
              ciudad text, estado text, cp text, telefono text, direccionorigen text, empresa text,
              empresadireccion text, empresacomplemento text, empresacolonia text, empresamunicipio text,
              empresaciudad text, empresaestado text, empresacp text, empresatelefono text, salario text,
              empresaorigen text, claveotorgante text, nombreotorgante text, numerocuenta text,
              tiporesponsabilidad text, tipocuenta text, tipocontrato text, moneda text, numeropagos text,
              frecuenciapagos text, fechaapertura text, montopagar text, fechaultimopago text,
              fechaultimacompra text, fechacierre text, fechareportecuenta text, creditomaximo text,
              saldoactual text, limitecredito text, saldovencido text, pagosvencidos text, mop text,
              claveobservacion text, claveanteriorotorgante text, nombreanteriorotorgante text,
              cuentaanterior text, fechaprimerincumplimiento text, saldoinsoluto text, montoultimopago text,
              plazo text, montocreditooriginal text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(514);
  SELECT fverificafechas(p_fecha);
  SELECT f.claveotorgante1, f.nombreotorgante1, f.fechareporte, f.paterno, f.materno, f.apellidoadicional,
         f.primernombre, f.segundonombre, f.fechanacimiento, f.rfc, f.prefijo, f.nacionalidad, f.estadocivil,
         f.sexo, f.fechadefuncion, f.indicadordefuncion, f.direccion, f.complemento, f.colonia, f.municipio,
         f.ciudad, f.estado, f.cp, f.telefono, f.direccionorigen, f.empresa, f.empresadireccion,
         f.empresacomplemento, f.empresacolonia, f.empresamunicipio, f.empresaciudad, f.empresaestado,
         f.empresacp, f.empresatelefono, f.salario, f.empresaorigen, f.claveotorgante, f.nombreotorgante,
         f.numerocuenta, f.tiporesponsabilidad, f.tipocuenta, f.tipocontrato, f.moneda, f.numeropagos,
         f.frecuenciapagos, f.fechaapertura, f.montopagar, f.fechaultimopago, f.fechaultimacompra,
         f.fechacierre, f.fechareportecuenta, f.creditomaximo, f.saldoactual, f.limitecredito,
         f.saldovencido, f.pagosvencidos, f.mop, f.claveobservacion, f.claveanteriorotorgante,
         f.nombreanteriorotorgante, f.cuentaanterior, f.fechaprimerincumplimiento, f.saldoinsoluto,
         f.montoultimopago, f.plazo, f.montocreditooriginal
    FROM fburofisicas(p_sucursalid, date_trunc('month', p_fecha)::date, p_fecha) f
   ORDER BY f.sucursalid, f.clave, f.prestamoid;
$$;

-- Layout 13: the same rows as layout 14, 75 fields in its own order, each
-- the layout 14 field of the same meaning: 1, 24 lender key; 2, 25 lender
-- name; 3, 38 the cut-off date; 4-11 the names, birth date, RFC and prefix;
-- 12 civil status; 13 sex; 14, 15 death: none; 16-23 the address and phone;
-- 26-32 account, responsibility, account and contract type, currency,
-- instalments, frequency; 33 one instalment's total; 34 delivery date; 35
-- last payment date; 36 delivery date (last purchase); 37 payoff date; 39
-- amount granted (highest credit); 40 everything owed; 41 capital balance;
-- 42 credit limit: none; 43 overdue; 44 late instalments; 45 MOP; 46
-- observation; 47-49 previous lender: none; 50 first default; 51 last
-- payment's amount; 52 term in months; 53 amount granted; 54-61 the
-- employer's name, street, colonia, municipality, city (the municipality),
-- state key, postal code and the member's work phone; 62-67 extension,
-- fax, fax extension and the dates of hiring, leaving and checking: none;
-- 68 the occupation (its name, else the job title); 69 employee number:
-- none; 70 MX (salary currency); 71 monthly income in whole pesos; 72 M
-- (a monthly figure); 73 the employer's cross streets; 74 MX with an
-- employer, none without; 75 MX.
CREATE FUNCTION rburofv13(p_sucursalid integer, p_fecha date)
RETURNS TABLE(claveotorgante1 text, nombreotorgante1 text, fechareporte text, paterno text, materno text,
              apellidoadicional text, primernombre text, segundonombre text, fechanacimiento text, rfc text,
              prefijo text, estadocivil text, sexo text, fechadefuncion text, indicadordefuncion text,
              direccion text, complemento text, colonia text, municipio text, ciudad text, estado text, cp text,
              telefono text, claveotorgante text, nombreotorgante text, numerocuenta text,
              tiporesponsabilidad text, tipocuenta text, tipocontrato text, moneda text, numeropagos text,
              frecuenciapagos text, montopagar text, fechaapertura text, fechaultimopago text,
              fechaultimacompra text, fechacierre text, fechareportecuenta text, creditomaximo text,
              saldoactual text, saldoinsoluto text, limitecredito text, saldovencido text, pagosvencidos text,
              mop text, claveobservacion text, claveanteriorotorgante text, nombreanteriorotorgante text,
              cuentaanterior text, fechaprimerincumplimiento text, montoultimopago text, plazo text,
              montocreditooriginal text, empresa text, empresadireccion text, empresacolonia text,
              empresamunicipio text, empresaciudad text, empresaestado text, empresacp text,
              empresatelefono text, empresaextension text, empresafax text, empresafaxextension text,
              fechacontratacion text, fechaultimoempleo text, fechaverificacionempleo text, ocupacion text,
              numeroempleado text, monedasalario text, salario text, basesalarial text,
              empresacomplemento text, paisempleo text, paispersonal text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(514);
  SELECT fverificafechas(p_fecha);
  SELECT f.claveotorgante1, f.nombreotorgante1, f.fechareporte, f.paterno, f.materno, f.apellidoadicional,
         f.primernombre, f.segundonombre, f.fechanacimiento, f.rfc, f.prefijo, f.estadocivil, f.sexo,
         f.fechadefuncion, f.indicadordefuncion, f.direccion, f.complemento, f.colonia, f.municipio, f.ciudad,
         f.estado, f.cp, f.telefono, f.claveotorgante, f.nombreotorgante, f.numerocuenta,
         f.tiporesponsabilidad, f.tipocuenta, f.tipocontrato, f.moneda, f.numeropagos, f.frecuenciapagos,
         f.montopagar, f.fechaapertura, f.fechaultimopago, f.fechaultimacompra, f.fechacierre,
         f.fechareportecuenta, f.creditomaximo, f.saldoactual, f.saldoinsoluto, f.limitecredito,
         f.saldovencido, f.pagosvencidos, f.mop, f.claveobservacion, f.claveanteriorotorgante,
         f.nombreanteriorotorgante, f.cuentaanterior, f.fechaprimerincumplimiento, f.montoultimopago,
         f.plazo, f.montocreditooriginal, f.empresa, f.empresadireccion, f.empresacolonia,
         f.empresamunicipio, f.empresaciudad, f.empresaestado, f.empresacp, f.empresatelefono,
         '', '', '', '', '', '', f.ocupacion, '', 'MX', f.salario, 'M', f.empresacomplemento,
         f.empresaorigen, 'MX'
    FROM fburofisicas(p_sucursalid, date_trunc('month', p_fecha)::date, p_fecha) f
   ORDER BY f.sucursalid, f.clave, f.prestamoid;
$$;

-- The partial file over a range: the 66 fields of the base layout, with
-- the position at p_hasta, for the accounts of fburocuentas(branch,
-- p_desde, p_hasta) that had a standing payment, their delivery or their
-- payoff from p_desde to p_hasta, both days included. A range given
-- backwards gives no rows. By branch, member key and loan.
CREATE FUNCTION rburofparcial(p_sucursalid integer, p_desde date, p_hasta date)
RETURNS TABLE(claveotorgante1 text, nombreotorgante1 text, fechareporte text, paterno text, materno text,
              apellidoadicional text, primernombre text, segundonombre text, fechanacimiento text, rfc text,
              prefijo text, nacionalidad text, estadocivil text, sexo text, fechadefuncion text,
              indicadordefuncion text, direccion text, complemento text, colonia text, municipio text,
              ciudad text, estado text, cp text, telefono text, direccionorigen text, empresa text,
              empresadireccion text, empresacomplemento text, empresacolonia text, empresamunicipio text,
              empresaciudad text, empresaestado text, empresacp text, empresatelefono text, salario text,
              empresaorigen text, claveotorgante text, nombreotorgante text, numerocuenta text,
              tiporesponsabilidad text, tipocuenta text, tipocontrato text, moneda text, numeropagos text,
              frecuenciapagos text, fechaapertura text, montopagar text, fechaultimopago text,
              fechaultimacompra text, fechacierre text, fechareportecuenta text, creditomaximo text,
              saldoactual text, limitecredito text, saldovencido text, pagosvencidos text, mop text,
              claveobservacion text, claveanteriorotorgante text, nombreanteriorotorgante text,
              cuentaanterior text, fechaprimerincumplimiento text, saldoinsoluto text, montoultimopago text,
              plazo text, montocreditooriginal text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(514);
  SELECT fverificafechas(p_desde, p_hasta);
  SELECT f.claveotorgante1, f.nombreotorgante1, f.fechareporte, f.paterno, f.materno, f.apellidoadicional,
         f.primernombre, f.segundonombre, f.fechanacimiento, f.rfc, f.prefijo, f.nacionalidad, f.estadocivil,
         f.sexo, f.fechadefuncion, f.indicadordefuncion, f.direccion, f.complemento, f.colonia, f.municipio,
         f.ciudad, f.estado, f.cp, f.telefono, f.direccionorigen, f.empresa, f.empresadireccion,
         f.empresacomplemento, f.empresacolonia, f.empresamunicipio, f.empresaciudad, f.empresaestado,
         f.empresacp, f.empresatelefono, f.salario, f.empresaorigen, f.claveotorgante, f.nombreotorgante,
         f.numerocuenta, f.tiporesponsabilidad, f.tipocuenta, f.tipocontrato, f.moneda, f.numeropagos,
         f.frecuenciapagos, f.fechaapertura, f.montopagar, f.fechaultimopago, f.fechaultimacompra,
         f.fechacierre, f.fechareportecuenta, f.creditomaximo, f.saldoactual, f.limitecredito,
         f.saldovencido, f.pagosvencidos, f.mop, f.claveobservacion, f.claveanteriorotorgante,
         f.nombreanteriorotorgante, f.cuentaanterior, f.fechaprimerincumplimiento, f.saldoinsoluto,
         f.montoultimopago, f.plazo, f.montocreditooriginal
    FROM fburofisicas(p_sucursalid, p_desde, p_hasta) f
   WHERE f.actividad
   ORDER BY f.sucursalid, f.clave, f.prestamoid;
$$;

-- One tagged field of the EXT file: the tag (2 digits), the value's length
-- (2 digits) and the value, cut to 99 characters; nothing for an empty
-- value, which the file leaves out.
CREATE FUNCTION fburoetiqueta(p_etiqueta integer, p_valor text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN coalesce(p_valor, '') = '' THEN ''
              ELSE lpad(p_etiqueta::text, 2, '0') || lpad(length(left(p_valor, 99))::text, 2, '0')
                   || left(p_valor, 99) END
$$;
REVOKE EXECUTE ON FUNCTION fburoetiqueta(integer,text) FROM PUBLIC;

-- The persons' EXT text, as the bureau takes it, over the rows of a
-- persons' report (the partial file, the base layout or layout 14): one
-- text of records separated by CR LF, none after the last (the window ends
-- the file):
--   HD  header: 01 lender key, 02 lender name, 03 p_hasta, 04 p_desde;
--   CR  one per row of p_filas (a JSON array of the report's rows, in the
--       report's order), its first p_campos fields as tagged fields, the
--       tag being the field's place in the row (01 to p_campos), empty
--       fields left out;
--   TS  closing: 01 the number of accounts, 02 the sum of their current
--       balances (field 53) and 03 of their overdue balances (field 55), in
--       whole pesos as the accounts give them.
-- No rows still give the header and the closing (0, 0, 0).
CREATE FUNCTION fburoext(p_desde date, p_hasta date, p_filas json, p_campos integer) RETURNS text
LANGUAGE sql STABLE AS $$
  WITH campos AS (
    SELECT r.n, k.i, k.valor
      FROM json_array_elements(coalesce(p_filas, '[]'::json)) WITH ORDINALITY r(fila, n)
     CROSS JOIN LATERAL json_each_text(r.fila) WITH ORDINALITY k(campo, valor, i)
     WHERE k.i <= p_campos),
  cuentas AS (
    SELECT c.n, string_agg(fburoetiqueta(c.i::integer, c.valor), '' ORDER BY c.i) AS campos,
           sum(nullif(c.valor, '')::numeric) FILTER (WHERE c.i = 53) AS saldoactual,
           sum(nullif(c.valor, '')::numeric) FILTER (WHERE c.i = 55) AS saldovencido
      FROM campos c
     GROUP BY c.n),
  totales AS (
    SELECT count(*) AS cuentas, coalesce(sum(c.saldoactual), 0) AS saldoactual,
           coalesce(sum(c.saldovencido), 0) AS saldovencido,
           string_agg('CR' || c.campos, E'\r\n' ORDER BY c.n) AS registros
      FROM cuentas c)
  SELECT 'HD' || fburoetiqueta(1, fburotexto(bp.claveotorgante)) || fburoetiqueta(2, fburotexto(bp.nombreotorgante))
         || fburoetiqueta(3, fburofecha(p_hasta)) || fburoetiqueta(4, fburofecha(p_desde)) || E'\r\n'
         || coalesce(t.registros || E'\r\n', '')
         || 'TS' || fburoetiqueta(1, t.cuentas::text) || fburoetiqueta(2, t.saldoactual::text)
         || fburoetiqueta(3, t.saldovencido::text)
    FROM totales t CROSS JOIN buroparametro bp
$$;
REVOKE EXECUTE ON FUNCTION fburoext(date,date,json,integer) FROM PUBLIC;

-- The partial file as the bureau takes it (EXT): fburoext over the rows of
-- rburofparcial, their 66 fields, from p_desde to p_hasta. A range with no
-- accounts still gives the header and the closing. Always one row.
CREATE FUNCTION rburofparcialtxt(p_sucursalid integer, p_desde date, p_hasta date)
RETURNS TABLE(texto text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(514);
  SELECT fverificafechas(p_desde, p_hasta);
  SELECT fburoext(p_desde, p_hasta,
                  (SELECT json_agg(r ORDER BY r.ordinality)
                     FROM rburofparcial(p_sucursalid, p_desde, p_hasta) WITH ORDINALITY r), 66);
$$;
