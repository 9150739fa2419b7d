-- Collection letters ("Cartas para cobranza"): the loans proposed for a
-- letter, their guarantors, and the four letters (to the debtor, to a
-- guarantor, and the out-of-court versions of both) composed as markup
-- (docs/markup.md) from the wording kept in `cartacobranza`.
--
-- A letter's answer has four columns, as the framed documents of the loan
-- forms: the page header's text, the page footer's text, a title (not
-- printed) and the body. The client prints each letter from a new page
-- with its own header and footer.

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
-- last payment at the date (fultimoabono), and what the late instalments owe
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
  SELECT fverificafechas(p_fecha);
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
         (SELECT u.fecha FROM fultimoabono(p.prestamoid, p_fecha) u),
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
  SELECT fverificapermiso(808);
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
  SELECT fverificapermiso(808);
  SELECT * FROM fcartacobranzaxml('DEUDOR', p_prestamoid, p_dias, 0)
$$;

CREATE FUNCTION fcartacobranzaavalxml(p_prestamoid integer, p_dias integer, p_avalid integer)
RETURNS TABLE(encabezado text, pie text, titulo text, cuerpo text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(808);
  SELECT * FROM fcartacobranzaxml('AVAL', p_prestamoid, p_dias, p_avalid)
$$;

CREATE FUNCTION fcartacobranzadeudorexxml(p_prestamoid integer, p_dias integer)
RETURNS TABLE(encabezado text, pie text, titulo text, cuerpo text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(808);
  SELECT * FROM fcartacobranzaxml('DEUDOREX', p_prestamoid, p_dias, 0)
$$;

CREATE FUNCTION fcartacobranzaavalexxml(p_prestamoid integer, p_dias integer, p_avalid integer)
RETURNS TABLE(encabezado text, pie text, titulo text, cuerpo text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(808);
  SELECT * FROM fcartacobranzaxml('AVALEX', p_prestamoid, p_dias, p_avalid)
$$;
