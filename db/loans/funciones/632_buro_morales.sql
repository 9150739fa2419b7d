-- The companies' credit-bureau files (personas morales): the report of the
-- fifth version of the layout (rburomv5, 108 columns), the base layout
-- (rburom, 106) and their tape files (rburomtxtv5, rburomtxt). The
-- bureau's manual is not at hand: what each field carries below is our
-- best reading of its published layouts, fitted to what the member file
-- keeps.

-- The rows of the companies' file at D, one per account of D's month
-- (fburocuentas from the first day of D's month to D, companies only) and
-- guarantor of its loan: a loan with two guarantors gives two rows, one
-- without any gives one row with the guarantor group blank but for its
-- identifier. Each group comes as an array of texts in its column order.
-- Dates are yyyymmdd (the companies' layout writes them so), amounts whole
-- pesos rounded half up (fburopesos), texts through fburotexto (capitals,
-- no "|", tabs or line breaks).
--
-- company (EM, 28): 'EM', RFC, citizen code and DUN number (none kept),
--   the company's name (razonsocial), four name fields that are a person's
--   (blank), nationality 'MX', the central bank's rating and three central
--   bank fields (blank), street and outside number, cross streets,
--   neighbourhood, municipality, locality as the city, state key, postal
--   code of 5 digits (blank when none), home telephone, extension and fax
--   (blank), client type '1' (company), foreign state (blank), country
--   'MX', consolidation key (blank).
-- shareholder (AC, 23): 'AC' and blanks: the member file keeps no
--   shareholders of a company.
-- credit (CR, 26): 'CR', RFC, number of experiences '1', the loan number,
--   the loan number of the loan it renews or restructures (none for a new
--   loan or a copy), delivery date, term in days (due date - delivery
--   date), the product key as the credit type, amount lent, currency '001'
--   (pesos), number of instalments, days between instalments, what one
--   instalment comes to, date of the last payment, the delivery date when
--   the loan restructures another, what the last payment came to when the
--   account is closed, payoff date, write-down and payment in kind (none
--   kept), the whole balance when written off, remark 'UP' written off /
--   'CC' closed, special (blank), date of the first default, capital
--   balance, the amount lent as the highest credit, date the account
--   entered overdue portfolio.
-- detail (DE, 6): 'DE', RFC, loan number, days late, the whole balance
--   (saldoactual), the ordinary interest owed.
-- guarantor (AV, 22): 'AV', the guarantor's RFC, citizen code, DUN and
--   company name (none: guarantors are persons), the first word of the
--   guarantor's names and the rest, surnames, street and outside number,
--   cross streets, neighbourhood, municipality (also as the city: the
--   guarantor keeps no locality), state key, postal code, home telephone,
--   extension and fax (blank), client type '2' (person), foreign state
--   (blank), country 'MX'.
-- closing (TS, 3): 'TS', the number of distinct companies in the file and
--   the sum of the accounts' whole balances, each account once (not once
--   per guarantor row) and each as its detail writes it, in whole pesos, so
--   that the total checks against the file's own details. The same on
--   every row.
--
-- k numbers the accounts (by branch, member key and loan, as fburocuentas
-- gives them), n the rows (an account's guarantors by their id); primero
-- marks an account's first row.
CREATE FUNCTION fburomfilas(p_sucursalid integer, p_fecha date)
RETURNS TABLE(k bigint, n bigint, primero boolean, prestamoid integer, clienteid integer, avalid integer,
              pesos bigint, em text[], ac text[], cr text[], de text[], av text[], ts text[])
LANGUAGE sql STABLE AS $$
  WITH cuentas AS (
    SELECT x.*, row_number() OVER (ORDER BY x.sucursalid, cl.clave, x.prestamoid) AS k,
           fburopesos(x.saldoactual)::bigint AS pesos
      FROM fburocuentas(p_sucursalid, date_trunc('month', p_fecha)::date, p_fecha, true) x
      JOIN cliente cl ON cl.clienteid = x.clienteid),
  cierre AS (
    SELECT ARRAY['TS', count(DISTINCT c.clienteid)::text, coalesce(sum(c.pesos), 0)::text] AS ts
      FROM cuentas c),
  filas AS (
    SELECT x.*, a.avalid, a.rfc AS avrfc, fburotexto(a.nombre) AS avnombre, a.paterno AS avpaterno,
           a.materno AS avmaterno, a.calle || ' ' || a.noext AS avcalle, a.entrecalles AS aventrecalles,
           a.cp AS avcp, a.telefonocasa AS avtelefono, aco.nombre AS avcolonia, amu.nombre AS avmunicipio,
           aes.clave AS avestado,
           row_number() OVER (ORDER BY x.k, a.avalid) AS n,
           row_number() OVER (PARTITION BY x.k ORDER BY a.avalid) = 1 AS primero
      FROM cuentas x
      LEFT JOIN aval a ON a.prestamoid = x.prestamoid
      LEFT JOIN colonia aco ON aco.coloniaid = a.coloniaid
      LEFT JOIN municipio amu ON amu.municipioid = a.municipioid
      LEFT JOIN estado aes ON aes.estadoid = a.estadoid)
  SELECT f.k, f.n, f.primero, f.prestamoid, f.clienteid, f.avalid, f.pesos,
         ARRAY['EM', fburotexto(cl.rfc), '', '', fburotexto(cl.razonsocial), '', '', '', '', 'MX', '', '', '', '',
               fburotexto(cl.calle || ' ' || cl.noext), fburotexto(cl.entrecalles), fburotexto(co.nombre),
               fburotexto(mu.nombre), fburotexto(lo.nombre), fburotexto(es.clave),
               CASE WHEN cl.cp > 0 THEN lpad(cl.cp::text, 5, '0') ELSE '' END, fburotexto(cl.telefonocasa),
               '', '', '1', '', 'MX', ''],
         ARRAY['AC'] || array_fill(''::text, ARRAY[22]),
         ARRAY['CR', fburotexto(cl.rfc), '1', fburotexto(p.noprestamo),
               CASE WHEN p.tipoorigen IN (1, 2) THEN fburotexto(o.noprestamo) ELSE '' END,
               coalesce(to_char(p.fechaentrega, 'YYYYMMDD'), ''), (p.fechavencimiento - p.fechaentrega)::text,
               fburotexto(p.producto), fburopesos(p.monto), '001', p.noamortizaciones::text,
               p.periododias::text, fburopesos(f.montopago), coalesce(to_char(f.fechaultimoabono, 'YYYYMMDD'), ''),
               CASE WHEN f.reestructurado THEN to_char(p.fechaentrega, 'YYYYMMDD') ELSE '' END,
               CASE WHEN f.fechacierre IS NOT NULL THEN fburopesos(f.montoultimoabono) ELSE '' END,
               coalesce(to_char(f.fechacierre, 'YYYYMMDD'), ''), '', '',
               CASE WHEN f.castigado THEN f.pesos::text ELSE '' END,
               CASE WHEN f.castigado THEN 'UP' WHEN f.fechacierre IS NOT NULL THEN 'CC' ELSE '' END, '',
               coalesce(to_char(f.fechaincumplimiento, 'YYYYMMDD'), ''), fburopesos(f.saldocapital),
               fburopesos(p.monto), coalesce(to_char(f.fechacarteravencida, 'YYYYMMDD'), '')],
         ARRAY['DE', fburotexto(cl.rfc), fburotexto(p.noprestamo), f.dias::text, f.pesos::text,
               fburopesos(f.interes)],
         CASE WHEN f.avalid IS NULL THEN ARRAY['AV'] || array_fill(''::text, ARRAY[21])
              ELSE ARRAY['AV', fburotexto(f.avrfc), '', '', '', split_part(f.avnombre, ' ', 1),
                         regexp_replace(f.avnombre, '^[^ ]* ?', ''), fburotexto(f.avpaterno),
                         fburotexto(f.avmaterno), fburotexto(f.avcalle), fburotexto(f.aventrecalles),
                         fburotexto(f.avcolonia), fburotexto(f.avmunicipio), fburotexto(f.avmunicipio),
                         fburotexto(f.avestado), CASE WHEN f.avcp > 0 THEN lpad(f.avcp::text, 5, '0') ELSE '' END,
                         fburotexto(f.avtelefono), '', '', '2', '', 'MX'] END,
         z.ts
    FROM filas f
    CROSS JOIN cierre z
    JOIN prestamo p ON p.prestamoid = f.prestamoid
    LEFT JOIN prestamo o ON o.prestamoid = p.prestamoorigenid AND p.prestamoorigenid <> 0
    JOIN cliente cl ON cl.clienteid = f.clienteid
    JOIN colonia co ON co.coloniaid = cl.coloniaid
    JOIN municipio mu ON mu.municipioid = cl.municipioid
    JOIN localidad lo ON lo.localidadid = cl.localidadid
    JOIN estado es ON es.estadoid = cl.estadoid
   ORDER BY f.n
$$;
REVOKE EXECUTE ON FUNCTION fburomfilas(integer,date) FROM PUBLIC;

-- The companies' file of the fifth layout at D for one branch (0: every
-- branch): the rows of fburomfilas, its 108 columns in the groups' order
-- (company 0-27, shareholder 28-50, credit 51-76, detail 77-82, guarantor
-- 83-104, closing 105-107).
CREATE FUNCTION rburomv5(p_sucursalid integer, p_fecha date)
RETURNS TABLE(
  em_identificador text, em_rfc text, em_codigociudadano text, em_numerodun text, em_compania text,
  em_nombre1 text, em_nombre2 text, em_paterno text, em_materno text, em_nacionalidad text,
  em_calificacion text, em_banxico1 text, em_banxico2 text, em_banxico3 text, em_direccion1 text,
  em_direccion2 text, em_colonia text, em_municipio text, em_ciudad text, em_estado text, em_cp text,
  em_telefono text, em_extension text, em_fax text, em_tipocliente text, em_estadoextranjero text,
  em_pais text, em_claveconsolidacion text, ac_identificador text, ac_rfc text, ac_codigociudadano text,
  ac_numerodun text, ac_nombrecia text, ac_nombre1 text, ac_nombre2 text, ac_paterno text, ac_materno text,
  ac_porcentaje text, ac_direccion1 text, ac_direccion2 text, ac_colonia text, ac_municipio text,
  ac_ciudad text, ac_estado text, ac_cp text, ac_telefono text, ac_extension text, ac_fax text,
  ac_tipocliente text, ac_estadoextranjero text, ac_pais text, cr_identificador text, cr_rfc text,
  cr_numeroexperiencias text, cr_contrato text, cr_contratoanterior text, cr_fechaapertura text,
  cr_plazo text, cr_tipocredito text, cr_saldoinicial text, cr_moneda text, cr_numeropagos text,
  cr_frecuenciapagos text, cr_importepagos text, cr_fechaultimopago text, cr_fechareestructura text,
  cr_pagoefectivo text, cr_fechaliquidacion text, cr_quita text, cr_dacion text, cr_quebranto text,
  cr_observaciones text, cr_especiales text, cr_fechaprimerincumplimiento text, cr_saldoinsoluto text,
  cr_creditomaximo text, cr_fechacarteravencida text, de_identificador text, de_rfc text, de_contrato text,
  de_diasvencimiento text, de_cantidad text, de_interes text, av_identificador text, av_rfc text,
  av_codigociudadano text, av_numerodun text, av_nombrecia text, av_nombre1 text, av_nombre2 text,
  av_paterno text, av_materno text, av_direccion1 text, av_direccion2 text, av_colonia text,
  av_municipio text, av_ciudad text, av_estado text, av_cp text, av_telefono text, av_extension text,
  av_fax text, av_tipocliente text, av_estadoextranjero text, av_pais text, ts_identificador text,
  ts_companias text, ts_cantidad text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(515);
  SELECT fverificafechas(p_fecha);
  SELECT
  f.em[1], f.em[2], f.em[3], f.em[4], f.em[5], f.em[6], f.em[7], f.em[8], f.em[9], f.em[10], f.em[11],
  f.em[12], f.em[13], f.em[14], f.em[15], f.em[16], f.em[17], f.em[18], f.em[19], f.em[20], f.em[21],
  f.em[22], f.em[23], f.em[24], f.em[25], f.em[26], f.em[27], f.em[28], f.ac[1], f.ac[2], f.ac[3], f.ac[4],
  f.ac[5], f.ac[6], f.ac[7], f.ac[8], f.ac[9], f.ac[10], f.ac[11], f.ac[12], f.ac[13], f.ac[14], f.ac[15],
  f.ac[16], f.ac[17], f.ac[18], f.ac[19], f.ac[20], f.ac[21], f.ac[22], f.ac[23], f.cr[1], f.cr[2], f.cr[3],
  f.cr[4], f.cr[5], f.cr[6], f.cr[7], f.cr[8], f.cr[9], f.cr[10], f.cr[11], f.cr[12], f.cr[13], f.cr[14],
  f.cr[15], f.cr[16], f.cr[17], f.cr[18], f.cr[19], f.cr[20], f.cr[21], f.cr[22], f.cr[23], f.cr[24],
  f.cr[25], f.cr[26], f.de[1], f.de[2], f.de[3], f.de[4], f.de[5], f.de[6], f.av[1], f.av[2], f.av[3],
  f.av[4], f.av[5], f.av[6], f.av[7], f.av[8], f.av[9], f.av[10], f.av[11], f.av[12], f.av[13], f.av[14],
  f.av[15], f.av[16], f.av[17], f.av[18], f.av[19], f.av[20], f.av[21], f.av[22], f.ts[1], f.ts[2], f.ts[3]
    FROM fburomfilas(p_sucursalid, p_fecha) f
   ORDER BY f.n
$$;

-- The companies' file of the base layout: the rows of rburomv5 without the
-- date the account entered overdue portfolio (its column 76) and without
-- the interest of the detail (its column 82): 106 columns, the groups at
-- 0, 28, 51, 76, 81 and 103.
CREATE FUNCTION rburom(p_sucursalid integer, p_fecha date)
RETURNS TABLE(
  em_identificador text, em_rfc text, em_codigociudadano text, em_numerodun text, em_compania text,
  em_nombre1 text, em_nombre2 text, em_paterno text, em_materno text, em_nacionalidad text,
  em_calificacion text, em_banxico1 text, em_banxico2 text, em_banxico3 text, em_direccion1 text,
  em_direccion2 text, em_colonia text, em_municipio text, em_ciudad text, em_estado text, em_cp text,
  em_telefono text, em_extension text, em_fax text, em_tipocliente text, em_estadoextranjero text,
  em_pais text, em_claveconsolidacion text, ac_identificador text, ac_rfc text, ac_codigociudadano text,
  ac_numerodun text, ac_nombrecia text, ac_nombre1 text, ac_nombre2 text, ac_paterno text, ac_materno text,
  ac_porcentaje text, ac_direccion1 text, ac_direccion2 text, ac_colonia text, ac_municipio text,
  ac_ciudad text, ac_estado text, ac_cp text, ac_telefono text, ac_extension text, ac_fax text,
  ac_tipocliente text, ac_estadoextranjero text, ac_pais text, cr_identificador text, cr_rfc text,
  cr_numeroexperiencias text, cr_contrato text, cr_contratoanterior text, cr_fechaapertura text,
  cr_plazo text, cr_tipocredito text, cr_saldoinicial text, cr_moneda text, cr_numeropagos text,
  cr_frecuenciapagos text, cr_importepagos text, cr_fechaultimopago text, cr_fechareestructura text,
  cr_pagoefectivo text, cr_fechaliquidacion text, cr_quita text, cr_dacion text, cr_quebranto text,
  cr_observaciones text, cr_especiales text, cr_fechaprimerincumplimiento text, cr_saldoinsoluto text,
  cr_creditomaximo text, de_identificador text, de_rfc text, de_contrato text, de_diasvencimiento text,
  de_cantidad text, av_identificador text, av_rfc text, av_codigociudadano text, av_numerodun text,
  av_nombrecia text, av_nombre1 text, av_nombre2 text, av_paterno text, av_materno text, av_direccion1 text,
  av_direccion2 text, av_colonia text, av_municipio text, av_ciudad text, av_estado text, av_cp text,
  av_telefono text, av_extension text, av_fax text, av_tipocliente text, av_estadoextranjero text,
  av_pais text, ts_identificador text, ts_companias text, ts_cantidad text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(515);
  SELECT fverificafechas(p_fecha);
  SELECT
  f.em[1], f.em[2], f.em[3], f.em[4], f.em[5], f.em[6], f.em[7], f.em[8], f.em[9], f.em[10], f.em[11],
  f.em[12], f.em[13], f.em[14], f.em[15], f.em[16], f.em[17], f.em[18], f.em[19], f.em[20], f.em[21],
  f.em[22], f.em[23], f.em[24], f.em[25], f.em[26], f.em[27], f.em[28], f.ac[1], f.ac[2], f.ac[3], f.ac[4],
  f.ac[5], f.ac[6], f.ac[7], f.ac[8], f.ac[9], f.ac[10], f.ac[11], f.ac[12], f.ac[13], f.ac[14], f.ac[15],
  f.ac[16], f.ac[17], f.ac[18], f.ac[19], f.ac[20], f.ac[21], f.ac[22], f.ac[23], f.cr[1], f.cr[2], f.cr[3],
  f.cr[4], f.cr[5], f.cr[6], f.cr[7], f.cr[8], f.cr[9], f.cr[10], f.cr[11], f.cr[12], f.cr[13], f.cr[14],
  f.cr[15], f.cr[16], f.cr[17], f.cr[18], f.cr[19], f.cr[20], f.cr[21], f.cr[22], f.cr[23], f.cr[24],
  f.cr[25], f.de[1], f.de[2], f.de[3], f.de[4], f.de[5], f.av[1], f.av[2], f.av[3], f.av[4], f.av[5],
  f.av[6], f.av[7], f.av[8], f.av[9], f.av[10], f.av[11], f.av[12], f.av[13], f.av[14], f.av[15], f.av[16],
  f.av[17], f.av[18], f.av[19], f.av[20], f.av[21], f.av[22], f.ts[1], f.ts[2], f.ts[3]
    FROM fburomfilas(p_sucursalid, p_fecha) f
   ORDER BY f.n
$$;

-- A field of a tape record at its width: 'A' text left-aligned and padded
-- with blanks, 'N' number right-aligned and padded with zeros; a value
-- longer than its width is cut to it (its first characters stay).
CREATE FUNCTION fburocampo(p_valor text, p_ancho integer, p_tipo char) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN p_tipo = 'N' AND length(coalesce(p_valor, '')) < p_ancho
              THEN lpad(coalesce(p_valor, ''), p_ancho, '0')
              ELSE rpad(coalesce(p_valor, ''), p_ancho, ' ') END
$$;
REVOKE EXECUTE ON FUNCTION fburocampo(text,integer,char) FROM PUBLIC;

-- The companies' tape file of a layout ('V5' or 'BASE') at D: fixed-width
-- records, each field at its width from burocinta, joined by CR LF with
-- none after the last:
--   HD   the lender key and name (buroparametro) and D (yyyymmdd);
--   per account, in the rows' order: EM, AC only when it carries anything
--        beyond its identifier (never today: no shareholders are kept), CR,
--        DE, then one AV per guarantor (none for a loan without any);
--   TS   the number of companies, the number of accounts and the sum of
--        the accounts' whole balances (as the report's closing group).
-- A field the layout does not list (the base layout's last CR and DE
-- fields) drops out through the join to burocinta.
CREATE FUNCTION fburomcinta(p_sucursalid integer, p_fecha date, p_layout text) RETURNS text
LANGUAGE sql STABLE AS $$
  WITH f AS (SELECT * FROM fburomfilas(p_sucursalid, p_fecha)),
  registros AS (
    SELECT 0 AS seccion, 0::bigint AS k, 0 AS paso, 0::bigint AS n, 'HD' AS grupo,
           ARRAY['HD', fburotexto(b.claveotorgante), fburotexto(b.nombreotorgante),
                 to_char(p_fecha, 'YYYYMMDD')] AS campos
      FROM buroparametro b
    UNION ALL SELECT 1, f.k, 1, 0, 'EM', f.em FROM f WHERE f.primero
    UNION ALL SELECT 1, f.k, 2, 0, 'AC', f.ac FROM f WHERE f.primero AND array_to_string(f.ac[2:], '') <> ''
    UNION ALL SELECT 1, f.k, 3, 0, 'CR', f.cr FROM f WHERE f.primero
    UNION ALL SELECT 1, f.k, 4, 0, 'DE', f.de FROM f WHERE f.primero
    UNION ALL SELECT 1, f.k, 5, f.n, 'AV', f.av FROM f WHERE f.avalid IS NOT NULL
    UNION ALL
    SELECT 2, 0, 0, 0, 'TS',
           ARRAY['TS', count(DISTINCT f.clienteid)::text, count(*)::text, coalesce(sum(f.pesos), 0)::text]
      FROM f WHERE f.primero),
  textos AS (
    SELECT r.seccion, r.k, r.paso, r.n,
           string_agg(fburocampo(v.valor, c.ancho, c.tipo), '' ORDER BY c.orden) AS texto
      FROM registros r
     CROSS JOIN LATERAL unnest(r.campos) WITH ORDINALITY AS v(valor, orden)
      JOIN burocinta c ON c.layout = p_layout AND c.grupo = r.grupo AND c.orden = v.orden
     GROUP BY r.seccion, r.k, r.paso, r.n)
  SELECT string_agg(t.texto, E'\r\n' ORDER BY t.seccion, t.k, t.paso, t.n) FROM textos t
$$;
REVOKE EXECUTE ON FUNCTION fburomcinta(integer,date,text) FROM PUBLIC;

-- The tape file of the fifth layout, its whole text in one row.
CREATE FUNCTION rburomtxtv5(p_sucursalid integer, p_fecha date) RETURNS TABLE(texto text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(515);
  SELECT fverificafechas(p_fecha);
  SELECT fburomcinta(p_sucursalid, p_fecha, 'V5')
$$;

-- The tape file of the base layout, its whole text in one row.
CREATE FUNCTION rburomtxt(p_sucursalid integer, p_fecha date) RETURNS TABLE(texto text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(515);
  SELECT fverificafechas(p_fecha);
  SELECT fburomcinta(p_sucursalid, p_fecha, 'BASE')
$$;
