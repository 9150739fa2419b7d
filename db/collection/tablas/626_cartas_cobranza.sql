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
