-- Collection letters ("Cartas para cobranza"): the loans proposed for a
-- letter, their guarantors, and the four letters (to the debtor, to a
-- guarantor, and the out-of-court versions of both) composed as markup
-- (docs/markup.md) from the wording kept in `cartacobranza`.
--
-- A letter's answer has four columns, as the framed documents of the loan
-- forms: the page header's text, the page footer's text, a title (not
-- printed) and the body. The client prints each letter from a new page
-- with its own header and footer.

-- The wording of each letter. Texts may carry fields in braces, replaced
-- by the loan's values when a letter is composed (in the body as markup
-- text, "&" and "<" escaped):
--   {FECHA} today as "5 de marzo de 2025"; {LUGAR} the city of the loan's
--   branch; {INSTITUCION}, {SUCURSAL}, {DOMICILIOSUCURSAL} the institution
--   (the branch's legal name), branch and its address; {NOMBRE}, {CLAVE},
--   {DOMICILIO}, {TELEFONO} the debtor; {PRESTAMO}, {MONTO}, {FECHAENTREGA}
--   the loan; {GESTOR} the collector's name; {DIAS} the days late the
--   window sends; {VENCIDAS}, {CAPITALVENCIDO}, {INTERES}, {MORATORIO},
--   {GASTOCOBRANZA}, {IVA}, {ADEUDO} (and {ADEUDOLETRA} in words), {SALDO}
--   the arrears today (fcobranzaatraso); {DESGLOSE} a table of those
--   amounts; {AVAL}, {AVALDOMICILIO} the guarantor (guarantor letters).
CREATE TABLE cartacobranza (
  tipo       varchar(10)  PRIMARY KEY CHECK (tipo IN ('DEUDOR', 'AVAL', 'DEUDOREX', 'AVALEX')),
  encabezado varchar(60)  NOT NULL,
  titulo     varchar(80)  NOT NULL,
  pie        varchar(200) NOT NULL,
  cuerpo     text         NOT NULL
);

INSERT INTO cartacobranza(tipo, encabezado, titulo, pie, cuerpo) VALUES
('DEUDOR', 'AVISO DE COBRANZA', 'AVISO DE ADEUDO',
 'Aviso de adeudo del préstamo {PRESTAMO} - {NOMBRE}',
 '<p align="right">{LUGAR}, a {FECHA}</p><br/>'
 || '<p><b>{NOMBRE}</b><br/>Clave de socio: {CLAVE}<br/>{DOMICILIO}</p><br/>'
 || '<h2 align="center">AVISO DE ADEUDO</h2><br/>'
 || '<p align="justify">Estimado(a) socio(a): le recordamos que su préstamo número <b>{PRESTAMO}</b>, '
 || 'entregado el {FECHAENTREGA} por $ {MONTO}, presenta un atraso de <b>{DIAS} días</b> con {VENCIDAS} '
 || 'amortización(es) vencida(s). A la fecha de esta carta su adeudo vencido es de <b>$ {ADEUDO}</b> '
 || '({ADEUDOLETRA}), que se integra como sigue:</p><br/>{DESGLOSE}<br/>'
 || '<p align="justify">Le invitamos a acudir a nuestra sucursal {SUCURSAL} ({DOMICILIOSUCURSAL}) a '
 || 'regularizar su pago a la brevedad, para evitar que se sigan generando intereses moratorios y se '
 || 'afecte su historial crediticio. Si ya realizó su pago, le agradecemos y le pedimos hacer caso omiso '
 || 'de este aviso.</p><br/><p>Atentamente</p><br/><br/><br/>'
 || '<p>{GESTOR}<br/>Departamento de Cobranza<br/>{INSTITUCION}</p>'),
('AVAL', 'AVISO DE COBRANZA', 'AVISO AL AVAL',
 'Aviso al aval {AVAL} del préstamo {PRESTAMO}',
 '<p align="right">{LUGAR}, a {FECHA}</p><br/>'
 || '<p><b>{AVAL}</b><br/>{AVALDOMICILIO}</p><br/>'
 || '<h2 align="center">AVISO AL AVAL</h2><br/>'
 || '<p align="justify">Por este medio le informamos que el préstamo número <b>{PRESTAMO}</b> de '
 || '<b>{NOMBRE}</b> (clave de socio {CLAVE}), del cual usted es aval, presenta un atraso de '
 || '<b>{DIAS} días</b> con {VENCIDAS} amortización(es) vencida(s). A la fecha de esta carta el adeudo '
 || 'vencido es de <b>$ {ADEUDO}</b> ({ADEUDOLETRA}), que se integra como sigue:</p><br/>{DESGLOSE}<br/>'
 || '<p align="justify">Le solicitamos su intervención para que el acreditado regularice su pago a la '
 || 'brevedad en nuestra sucursal {SUCURSAL} ({DOMICILIOSUCURSAL}); en su calidad de aval, usted responde '
 || 'solidariamente del adeudo.</p><br/><p>Atentamente</p><br/><br/><br/>'
 || '<p>{GESTOR}<br/>Departamento de Cobranza<br/>{INSTITUCION}</p>'),
('DEUDOREX', 'COBRANZA EXTRAJUDICIAL', 'REQUERIMIENTO EXTRAJUDICIAL DE PAGO',
 'Requerimiento extrajudicial del préstamo {PRESTAMO} - {NOMBRE}',
 '<p align="right">{LUGAR}, a {FECHA}</p><br/>'
 || '<p><b>{NOMBRE}</b><br/>Clave de socio: {CLAVE}<br/>{DOMICILIO}</p><br/>'
 || '<h2 align="center">REQUERIMIENTO EXTRAJUDICIAL DE PAGO</h2><br/>'
 || '<p align="justify">A pesar de los avisos que le hemos enviado, su préstamo número <b>{PRESTAMO}</b> '
 || 'continúa con un atraso de <b>{DIAS} días</b> y {VENCIDAS} amortización(es) vencida(s), por un '
 || 'adeudo vencido de <b>$ {ADEUDO}</b> ({ADEUDOLETRA}):</p><br/>{DESGLOSE}<br/>'
 || '<p align="justify">Por este conducto se le requiere el pago total del adeudo vencido en un plazo no '
 || 'mayor a cinco días hábiles a partir de la recepción de esta carta, en nuestra sucursal {SUCURSAL} '
 || '({DOMICILIOSUCURSAL}). De no recibir su pago o una propuesta formal de convenio en ese plazo, la '
 || 'institución podrá turnar su caso al área jurídica para iniciar las acciones legales que correspondan, '
 || 'con los gastos y costas que ello implique. El saldo de capital de su préstamo es de $ {SALDO}.</p><br/>'
 || '<p>Atentamente</p><br/><br/><br/><p>{GESTOR}<br/>Departamento de Cobranza<br/>{INSTITUCION}</p>'),
('AVALEX', 'COBRANZA EXTRAJUDICIAL', 'REQUERIMIENTO EXTRAJUDICIAL AL AVAL',
 'Requerimiento extrajudicial al aval {AVAL} del préstamo {PRESTAMO}',
 '<p align="right">{LUGAR}, a {FECHA}</p><br/>'
 || '<p><b>{AVAL}</b><br/>{AVALDOMICILIO}</p><br/>'
 || '<h2 align="center">REQUERIMIENTO EXTRAJUDICIAL DE PAGO AL AVAL</h2><br/>'
 || '<p align="justify">El préstamo número <b>{PRESTAMO}</b> de <b>{NOMBRE}</b> (clave de socio '
 || '{CLAVE}), del cual usted es aval, continúa con un atraso de <b>{DIAS} días</b> y {VENCIDAS} '
 || 'amortización(es) vencida(s), por un adeudo vencido de <b>$ {ADEUDO}</b> ({ADEUDOLETRA}):</p><br/>'
 || '{DESGLOSE}<br/>'
 || '<p align="justify">En su calidad de aval, se le requiere el pago total del adeudo vencido en un plazo '
 || 'no mayor a cinco días hábiles a partir de la recepción de esta carta, en nuestra sucursal {SUCURSAL} '
 || '({DOMICILIOSUCURSAL}). De no regularizarse el adeudo en ese plazo, la institución podrá ejercer en su '
 || 'contra y en la del acreditado las acciones legales que correspondan.</p><br/>'
 || '<p>Atentamente</p><br/><br/><br/><p>{GESTOR}<br/>Departamento de Cobranza<br/>{INSTITUCION}</p>');

-- ---------------------------------------------------------------- the proposed loans

-- The loans proposed for a collection letter at a date.
-- Rule: the loans in force (3) or written off (6) of the branch (0: every
-- branch), of members in the key range, that are late at the date (an
-- instalment due before it and not paid up), whose days late fall in the
-- letter range of the position given (its days from and to, both
-- included; 0 and -1: any days late). Columns: loan id, the initial tick
-- ("0"), days late, promoter's name, member key, name, address, city,
-- telephones, loan number, delivery date, number of instalments, maturity,
-- amount, capital paid (amount less capital balance), capital balance,
-- last payment on or before the date, and what the late instalments owe
-- (capital, normal interest, default interest, IVA, and the total with the
-- collection fee): fcobranzaatraso at the date. By member key and loan id.
CREATE FUNCTION scartascobranza(p_sucursalid integer, p_fecha date, p_rango integer, p_clavede text,
    p_clavea text)
RETURNS TABLE(prestamoid integer, marca text, dias integer, promotor text, clave text, nombre text,
              direccion text, ciudad text, telefono text, noprestamo text, fechaentrega date,
              plazo text, fechavencimiento date, monto numeric, pagado numeric, saldo numeric,
              ultimopago date, capitalvencido numeric, interes numeric, moratorio numeric, iva numeric,
              total numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(808);
  WITH rango AS (
    SELECT r.diasdesde, r.diashasta FROM rangoscartascobranza r
     WHERE r.rangoscartascobranzaid = fcobranzaposicion(
             ARRAY(SELECT rangoscartascobranzaid FROM rangoscartascobranza), p_rango)
    UNION ALL
    SELECT 1, 2147483647 WHERE coalesce(p_rango, 0) < 1)
  SELECT p.prestamoid, '0', a.dias, fnombreusuario(p.promotor), c.clave::text,
         fcobranzanombre(c.personaid, c.razonsocial, c.paterno, c.materno, c.nombre),
         d.domicilio, d.ciudad, d.telefono, p.noprestamo::text, p.fechaentrega,
         p.noamortizaciones::text, p.fechavencimiento, p.monto, p.monto - a.saldo, a.saldo,
         (SELECT max(b.fecha) FROM abono b WHERE b.prestamoid = p.prestamoid AND b.fecha <= p_fecha),
         a.capitalvencido, a.interes, a.moratorio, a.iva, a.total
    FROM rango, prestamo p
    JOIN cliente c ON c.clienteid = p.clienteid
    CROSS JOIN LATERAL fcobranzaatraso(p.prestamoid, p_fecha) a
    CROSS JOIN LATERAL fcobranzadomicilio(p.clienteid) d
   WHERE p.estatus IN (3, 6)
     AND a.vencidas > 0
     AND a.dias BETWEEN rango.diasdesde AND rango.diashasta
     AND (coalesce(p_sucursalid, 0) = 0 OR p.sucursalid = p_sucursalid)
     AND fcobranzaclave(c.clave, p_clavede, p_clavea)
   ORDER BY c.clave, p.prestamoid
$$;

-- The guarantors of a loan a guarantor letter goes to, in the order they
-- were registered: id and name.
CREATE FUNCTION savalescartascobranza(p_prestamoid integer)
RETURNS TABLE(avalid integer, nombre text)
LANGUAGE sql STABLE AS $$
  SELECT a.avalid, fformatounir(ARRAY[a.nombre, a.paterno, a.materno])
    FROM aval a WHERE a.prestamoid = p_prestamoid ORDER BY a.avalid
$$;

-- ---------------------------------------------------------------- the letters

-- A date written out in Spanish: "5 de marzo de 2025".
CREATE FUNCTION ffechaletra(p_fecha date) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT extract(day FROM p_fecha)::integer || ' de '
         || (ARRAY['enero', 'febrero', 'marzo', 'abril', 'mayo', 'junio', 'julio', 'agosto',
                   'septiembre', 'octubre', 'noviembre', 'diciembre'])[extract(month FROM p_fecha)::integer]
         || ' de ' || extract(year FROM p_fecha)::integer
$$;
REVOKE EXECUTE ON FUNCTION ffechaletra(date) FROM PUBLIC;

-- A letter of the given kind for a loan (and a guarantor of it, in the
-- guarantor letters): the wording of `cartacobranza` with its fields
-- replaced. No row when the loan does not exist, or the guarantor is not
-- one of the loan's.
CREATE FUNCTION fcartacobranzaxml(p_tipo text, p_prestamoid integer, p_dias integer, p_avalid integer)
RETURNS TABLE(encabezado text, pie text, titulo text, cuerpo text)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_carta   cartacobranza%ROWTYPE;
  v_campos  text[];
  v_valores text[];
  v_aval    text := '';
  v_avaldom text := '';
  v_enc     text;
  v_pie     text;
  v_cuerpo  text;
BEGIN
  SELECT * INTO v_carta FROM cartacobranza k WHERE k.tipo = p_tipo;
  IF NOT FOUND THEN
    RETURN;
  END IF;
  IF p_tipo IN ('AVAL', 'AVALEX') THEN
    SELECT fformatounir(ARRAY[a.nombre, a.paterno, a.materno]),
           fformatounir(ARRAY[a.calle, a.noext, 'INT. ' || nullif(btrim(a.noint), ''),
                              'COL. ' || co.nombre,
                              CASE WHEN a.cp > 0 THEN 'C.P. ' || lpad(a.cp::text, 5, '0') END, mu.nombre])
      INTO v_aval, v_avaldom
      FROM aval a
      LEFT JOIN colonia co ON co.coloniaid = a.coloniaid
      LEFT JOIN municipio mu ON mu.municipioid = a.municipioid
     WHERE a.avalid = p_avalid AND a.prestamoid = p_prestamoid;
    IF NOT FOUND THEN
      RETURN;
    END IF;
  END IF;
  SELECT ARRAY['FECHA', 'LUGAR', 'INSTITUCION', 'SUCURSAL', 'DOMICILIOSUCURSAL', 'NOMBRE', 'CLAVE',
               'DOMICILIO', 'TELEFONO', 'PRESTAMO', 'MONTO', 'FECHAENTREGA', 'GESTOR', 'DIAS',
               'VENCIDAS', 'CAPITALVENCIDO', 'INTERES', 'MORATORIO', 'GASTOCOBRANZA', 'IVA', 'ADEUDO',
               'ADEUDOLETRA', 'SALDO', 'AVAL', 'AVALDOMICILIO'],
         ARRAY[ffechaletra(current_date), coalesce(smu.nombre, s.nombre, ''),
               coalesce(nullif(btrim(s.razonsocial), ''), s.nombre, ''), coalesce(s.nombre, ''),
               fformatounir(ARRAY[s.calle, s.noext, 'COL. ' || sco.nombre, smu.nombre]),
               fcobranzanombre(c.personaid, c.razonsocial, c.paterno, c.materno, c.nombre),
               coalesce(c.clave, ''), d.domicilio, d.telefono, p.noprestamo, fformatoimporte(p.monto),
               fformatofecha(p.fechaentrega), fnombreusuario(p.gestor), coalesce(p_dias, 0)::text,
               a.vencidas::text, fformatoimporte(a.capitalvencido), fformatoimporte(a.interes),
               fformatoimporte(a.moratorio), fformatoimporte(a.gastocobranza), fformatoimporte(a.iva),
               fformatoimporte(a.total), fimporteletra(a.total), fformatoimporte(a.saldo), v_aval,
               v_avaldom]
    INTO v_campos, v_valores
    FROM prestamo p
    LEFT JOIN cliente c ON c.clienteid = p.clienteid
    LEFT JOIN sucursal s ON s.sucursalid = p.sucursalid
    LEFT JOIN colonia sco ON sco.coloniaid = s.coloniaid
    LEFT JOIN municipio smu ON smu.municipioid = s.municipioid
    CROSS JOIN LATERAL fcobranzaatraso(p.prestamoid, current_date) a
    CROSS JOIN LATERAL fcobranzadomicilio(p.clienteid) d
   WHERE p.prestamoid = p_prestamoid;
  IF NOT FOUND THEN
    RETURN;
  END IF;
  v_enc := v_carta.encabezado;
  v_pie := v_carta.pie;
  v_cuerpo := replace(v_carta.cuerpo, '{DESGLOSE}',
    '<table border="1" cellpadding="1" width="100"><col width="60"/><col width="40"/>'
    || '<tr><td>Capital vencido</td><td align="right">{CAPITALVENCIDO}</td></tr>'
    || '<tr><td>Interés ordinario</td><td align="right">{INTERES}</td></tr>'
    || '<tr><td>Interés moratorio</td><td align="right">{MORATORIO}</td></tr>'
    || '<tr><td>Gastos de cobranza</td><td align="right">{GASTOCOBRANZA}</td></tr>'
    || '<tr><td>IVA</td><td align="right">{IVA}</td></tr>'
    || '<tr><td><b>Total vencido</b></td><td align="right"><b>{ADEUDO}</b></td></tr></table>');
  FOR i IN 1 .. cardinality(v_campos) LOOP
    v_enc := replace(v_enc, '{' || v_campos[i] || '}', coalesce(v_valores[i], ''));
    v_pie := replace(v_pie, '{' || v_campos[i] || '}', coalesce(v_valores[i], ''));
    v_cuerpo := replace(v_cuerpo, '{' || v_campos[i] || '}', fxmltexto(coalesce(v_valores[i], '')));
  END LOOP;
  RETURN QUERY SELECT v_enc, v_pie, v_carta.titulo::text, v_cuerpo;
END
$$;
REVOKE EXECUTE ON FUNCTION fcartacobranzaxml(text,integer,integer,integer) FROM PUBLIC;

CREATE FUNCTION fcartacobranzadeudorxml(p_prestamoid integer, p_dias integer)
RETURNS TABLE(encabezado text, pie text, titulo text, cuerpo text)
LANGUAGE sql STABLE AS $$
  SELECT * FROM fcartacobranzaxml('DEUDOR', p_prestamoid, p_dias, 0)
$$;

CREATE FUNCTION fcartacobranzaavalxml(p_prestamoid integer, p_dias integer, p_avalid integer)
RETURNS TABLE(encabezado text, pie text, titulo text, cuerpo text)
LANGUAGE sql STABLE AS $$
  SELECT * FROM fcartacobranzaxml('AVAL', p_prestamoid, p_dias, p_avalid)
$$;

CREATE FUNCTION fcartacobranzadeudorexxml(p_prestamoid integer, p_dias integer)
RETURNS TABLE(encabezado text, pie text, titulo text, cuerpo text)
LANGUAGE sql STABLE AS $$
  SELECT * FROM fcartacobranzaxml('DEUDOREX', p_prestamoid, p_dias, 0)
$$;

CREATE FUNCTION fcartacobranzaavalexxml(p_prestamoid integer, p_dias integer, p_avalid integer)
RETURNS TABLE(encabezado text, pie text, titulo text, cuerpo text)
LANGUAGE sql STABLE AS $$
  SELECT * FROM fcartacobranzaxml('AVALEX', p_prestamoid, p_dias, p_avalid)
$$;
