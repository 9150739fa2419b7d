-- The Círculo de Crédito files: persons (rcirculof, module 504) and
-- companies (rcirculom, module 519). They report the same accounts as the
-- Buró de Crédito files of the same date and take every field from the
-- same sources (fburofisicas, fburomfilas), so the two bureaus never
-- disagree on an account. Círculo's manual is not at hand: the codes below
-- that are the bureau's own are our best reading of its published layouts,
-- and every choice is written beside its field.

-- A date of the Buró persons' files (ddmmyyyy) as Círculo writes dates,
-- yyyymmdd; '' stays ''.
CREATE FUNCTION fcirculofecha(p_ddmmyyyy text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN length(coalesce(p_ddmmyyyy, '')) = 8
              THEN substr(p_ddmmyyyy, 5, 4) || substr(p_ddmmyyyy, 3, 2) || substr(p_ddmmyyyy, 1, 2)
              ELSE '' END
$$;
REVOKE EXECUTE ON FUNCTION fcirculofecha(text) FROM PUBLIC;

-- The persons' file at D: the accounts of rburofv14 at D, the same rows in
-- the same order (by branch, member key and loan), 92 fields in the order
-- of the file's header. Each field is fburofisicas's field of the same
-- meaning; dates are yyyymmdd, amounts whole pesos rounded half up,
-- texts in capitals without "|" (as fburofisicas forms them).
--    0, 50, 1, 51, 90  the lender key and name (buroparametro);
--    2      IdentificadorDeMedio: '1', the file the lender delivers;
--    3      FechaExtraccion: D;  4 NotaOtorgante: none;
--    5      Version: '2', the layout version the columns follow;
--    6-9    surnames, additional surname (none) and the given names;
--   10      FechaNacimiento;  11 RFC;  12 CURP (the member file's);
--   13, 15, 16, 19  social security, residence, driving licence, elector
--           key: none (not kept);
--   14, 17, 18  nationality (the country code, blank without one), civil
--           status, sex as the Buró files code them;
--   20      NumeroDependientes: the member file's dependants;
--   21, 22  death date and indicator: none;  23 TipoPersona 'PF';
--   24-29, 31  the member's address and phone;  30, 32, 33 none;
--   34-41   the employer's name, address and the member's work phone;
--   42, 43, 45, 48, 49  extension, fax, hiring, leaving and checking: none;
--   44      Puesto: the occupation's name, else the member's job title;
--   46, 56  ClaveMoneda, ClaveUnidadMonetaria: 'MX' (pesos);
--   47      SalarioMensual: the monthly income;
--   52-55   account number, responsibility 'I', account 'I', contract 'PL';
--   57      ValorActivoValuacion: none;
--   58-60   instalments, frequency, one instalment's total (0 closed);
--   61-65   delivery, last payment, last purchase (delivery), closing, D;
--   66      Garantia: none;  67 CreditoMaximo: the amount granted;
--   68, 70  SaldoActual (everything owed), SaldoVencido (the late
--           instalments);  69 LimiteCredito: none;
--   71      NumeroPagosVencidos: late instalments;
--   72      PagoActual: 'V' when current (MOP 01), else the MOP as the Buró
--           files give it (02 1-29 days late ... 96 a year or more);
--   73      HistoricoPagos: none (no history is kept per month);
--   74      ClavePrevencion: the Buró observation (UP, RV, CC or none);
--   75      TotalPagosReportados: none;  76-78 the previous lender: none;
--   79-83   first default, capital balance, last payment's amount, term in
--           months, amount granted;
--   84, 85  TotalSaldosActuales, TotalSaldosVencidos: the sums of 68 and 70
--           over the whole file, the same on every row;
--   86-89   the elements the file reports, the same on every row: names
--           (one per row), addresses (rows with a street), employers (rows
--           with an employer's name) and accounts (the rows);
--   91      DomicilioDevolucion: none.
CREATE FUNCTION rcirculof(p_sucursalid integer, p_fecha date)
RETURNS TABLE(claveotorgante text, nombreotorgante text, identificadordemedio text, fechaextraccion text,
              notaotorgante text, version text, apellidopaterno text, apellidomaterno text,
              apellidoadicional text, nombres text, fechanacimiento text, rfc text, curp text,
              numeroseguridadsocial text, nacionalidad text, residencia text, numerolicenciaconducir text,
              estadocivil text, sexo text, claveelectorife text, numerodependientes text, fechadefuncion text,
              indicadordefuncion text, tipopersona text, direccion text, coloniapoblacion text,
              delegacionmunicipio text, ciudad text, estado text, cp text, fecharesidencia text,
              numerotelefono text, tipodomicilio text, tipoasentamiento text, nombreempresa text,
              empresadireccion text, empresacoloniapoblacion text, empresadelegacionmunicipio text,
              empresaciudad text, empresaestado text, empresacp text, empresanumerotelefono text,
              empresaextension text, empresafax text, puesto text, fechacontratacion text, clavemoneda text,
              salariomensual text, fechaultimodiaempleo text, fechaverificacionempleo text,
              claveactualotorgante text, cuentanombreotorgante text, cuentaactual text,
              tiporesponsabilidad text, tipocuenta text, tipocontrato text, claveunidadmonetaria text,
              valoractivovaluacion text, numeropagos text, frecuenciapagos text, montopagar text,
              fechaaperturacuenta text, fechaultimopago text, fechaultimacompra text, fechacierrecuenta text,
              fechacorte text, garantia text, creditomaximo text, saldoactual text, limitecredito text,
              saldovencido text, numeropagosvencidos text, pagoactual text, historicopagos text,
              claveprevencion text, totalpagosreportados text, claveanteriorotorgante text,
              nombreanteriorotorgante text, numerocuentaanterior text, fechaprimerincumplimiento text,
              saldoinsoluto text, montoultimopago text, plazomeses text, montocreditooriginacion text,
              totalsaldosactuales text, totalsaldosvencidos text, totalelementosnombrereportados text,
              totalelementosdireccionreportados text, totalelementosempleoreportados text,
              totalelementoscuentareportados text, cierrenombreotorgante text, domiciliodevolucion text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(504);
  SELECT fverificafechas(p_fecha);
  WITH f AS (
    SELECT f.*, sum(f.saldoactual::bigint) OVER () AS totalactual,
           sum(f.saldovencido::bigint) OVER () AS totalvencido, count(*) OVER () AS filas,
           count(*) FILTER (WHERE f.direccion <> '') OVER () AS direcciones,
           count(*) FILTER (WHERE f.empresa <> '') OVER () AS empleos
      FROM fburofisicas(p_sucursalid, date_trunc('month', p_fecha)::date, p_fecha) f)
  SELECT f.claveotorgante1, f.nombreotorgante1, '1', to_char(p_fecha, 'YYYYMMDD'), '', '2',
         f.paterno, f.materno, f.apellidoadicional, btrim(f.primernombre || ' ' || f.segundonombre),
         fcirculofecha(f.fechanacimiento), f.rfc, fburotexto(cl.curp), '', f.nacionalidad, '', '',
         f.estadocivil, f.sexo, '', cl.dependientes::text, fcirculofecha(f.fechadefuncion),
         f.indicadordefuncion, 'PF', f.direccion, f.colonia, f.municipio, f.ciudad, f.estado, f.cp, '',
         f.telefono, '', '', f.empresa, f.empresadireccion, f.empresacolonia, f.empresamunicipio,
         f.empresaciudad, f.empresaestado, f.empresacp, f.empresatelefono, '', '', f.ocupacion, '', 'MX',
         f.salario, '', '', f.claveotorgante, f.nombreotorgante, f.numerocuenta, f.tiporesponsabilidad,
         f.tipocuenta, f.tipocontrato, 'MX', '', f.numeropagos, f.frecuenciapagos, f.montopagar,
         fcirculofecha(f.fechaapertura), fcirculofecha(f.fechaultimopago), fcirculofecha(f.fechaultimacompra),
         fcirculofecha(f.fechacierre), fcirculofecha(f.fechareportecuenta), '', f.creditomaximo,
         f.saldoactual, f.limitecredito, f.saldovencido, f.pagosvencidos,
         CASE WHEN f.mop = '01' THEN 'V' ELSE f.mop END, '', f.claveobservacion, '',
         f.claveanteriorotorgante, f.nombreanteriorotorgante, f.cuentaanterior,
         fcirculofecha(f.fechaprimerincumplimiento), f.saldoinsoluto, f.montoultimopago, f.plazo,
         f.montocreditooriginal, f.totalactual::text, f.totalvencido::text, f.filas::text,
         f.direcciones::text, f.empleos::text, f.filas::text, f.nombreotorgante, ''
    FROM f
    JOIN prestamo p ON p.prestamoid = f.prestamoid
    JOIN cliente cl ON cl.clienteid = p.clienteid
   ORDER BY f.sucursalid, f.clave, f.prestamoid;
$$;

-- The companies' file at D: the rows of rburomv5 at D (one per account and
-- guarantor of its loan, in the same order), 102 fields in the order of the
-- file's header, each fburomfilas's field of the same meaning (dates
-- yyyymmdd, amounts whole pesos, texts in capitals without "|"):
--    0-7    header: the lender key, the previous lender (none), the lender
--           name, institution and format (none), D as the generation date,
--           D's yyyymm as the period reported, version '1';
--    8-32   the company: RFC, citizen code, name, the person's name fields,
--           nationality, rating and central bank keys, address, phone,
--           client type '1', foreign state, country (the Buró company
--           group without its DUN number and consolidation key);
--   33-53   the shareholder: blank (no shareholders are kept);
--   54-77   the credit: the Buró credit group without the date the account
--           entered overdue portfolio;
--   78-81   the detail: RFC, loan number, days late and the whole balance;
--   82-101  the guarantor: the Buró guarantor group without its DUN number.
CREATE FUNCTION rcirculom(p_sucursalid integer, p_fecha date)
RETURNS TABLE(
  otorgante text, otorganteanterior text, nombreotorgante text, institucion text, formato text,
  fechageneracion text, periodo text, version text,
  em_rfc text, em_curp text, em_compania text, em_nombre1 text, em_nombre2 text, em_paterno text,
  em_materno text, em_nacionalidad text, em_calificacion text, em_banxico1 text, em_banxico2 text,
  em_banxico3 text, em_direccion1 text, em_direccion2 text, em_colonia text, em_municipio text,
  em_ciudad text, em_estado text, em_cp text, em_telefono text, em_extension text, em_fax text,
  em_tipocliente text, em_estadoextranjero text, em_pais text,
  ac_rfc text, ac_curp text, ac_compania text, ac_nombre1 text, ac_nombre2 text, ac_paterno text,
  ac_materno text, ac_porcentaje text, ac_direccion1 text, ac_direccion2 text, ac_colonia text,
  ac_municipio text, ac_ciudad text, ac_estado text, ac_cp text, ac_telefono text, ac_extension text,
  ac_fax text, ac_tipocliente text, ac_estadoextranjero text, ac_pais text,
  cr_rfc text, cr_experiencias text, cr_contrato text, cr_contratoanterior text, cr_fechaapertura text,
  cr_plazo text, cr_tipocredito text, cr_saldoinicial text, cr_moneda text, cr_numeropagos text,
  cr_frecuenciapagos text, cr_importepagos text, cr_fechaultimopago text, cr_fechareestructura text,
  cr_pagoefectivo text, cr_fechaliquidacion text, cr_quita text, cr_dacion text, cr_quebranto text,
  cr_observacion text, cr_especiales text, cr_fechaprimerincumplimiento text, cr_saldoinsoluto text,
  cr_creditomaximo text,
  de_rfc text, de_contrato text, de_diasvencidos text, de_cantidad text,
  av_rfc text, av_curp text, av_compania text, av_nombre1 text, av_nombre2 text, av_paterno text,
  av_materno text, av_direccion1 text, av_direccion2 text, av_colonia text, av_municipio text,
  av_ciudad text, av_estado text, av_cp text, av_telefono text, av_extension text, av_fax text,
  av_tipocliente text, av_estadoextranjero text, av_pais text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(519);
  SELECT fverificafechas(p_fecha);
  SELECT fburotexto(bp.claveotorgante), '', fburotexto(bp.nombreotorgante), '', '',
         to_char(p_fecha, 'YYYYMMDD'), to_char(p_fecha, 'YYYYMM'), '1',
         f.em[2], f.em[3], f.em[5], f.em[6], f.em[7], f.em[8], f.em[9], f.em[10], f.em[11], f.em[12],
         f.em[13], f.em[14], f.em[15], f.em[16], f.em[17], f.em[18], f.em[19], f.em[20], f.em[21], f.em[22],
         f.em[23], f.em[24], f.em[25], f.em[26], f.em[27],
         f.ac[2], f.ac[3], f.ac[5], f.ac[6], f.ac[7], f.ac[8], f.ac[9], f.ac[10], f.ac[11], f.ac[12],
         f.ac[13], f.ac[14], f.ac[15], f.ac[16], f.ac[17], f.ac[18], f.ac[19], f.ac[20], f.ac[21], f.ac[22],
         f.ac[23],
         f.cr[2], f.cr[3], f.cr[4], f.cr[5], f.cr[6], f.cr[7], f.cr[8], f.cr[9], f.cr[10], f.cr[11],
         f.cr[12], f.cr[13], f.cr[14], f.cr[15], f.cr[16], f.cr[17], f.cr[18], f.cr[19], f.cr[20], f.cr[21],
         f.cr[22], f.cr[23], f.cr[24], f.cr[25],
         f.de[2], f.de[3], f.de[4], f.de[5],
         f.av[2], f.av[3], f.av[5], f.av[6], f.av[7], f.av[8], f.av[9], f.av[10], f.av[11], f.av[12],
         f.av[13], f.av[14], f.av[15], f.av[16], f.av[17], f.av[18], f.av[19], f.av[20], f.av[21], f.av[22]
    FROM fburomfilas(p_sucursalid, p_fecha) f
    CROSS JOIN buroparametro bp
   ORDER BY f.n;
$$;
