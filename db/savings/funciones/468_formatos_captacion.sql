-- Printed forms of a savings contract: the investment contract
-- ("contratoinversion": fill route or markup route, as
-- fcontratoinversiontipoformato says, see 465_formatos.sql) and the leasing
-- table (markup only). Every function takes the contract id; an unknown
-- contract gives no row. Values as the forms print them (466).

-- The contract with every value its forms print, as text. The interest is
-- the one at maturity (finteresinversion) and the total the amount plus
-- that interest; the term is the days from the contract date to maturity.
CREATE FUNCTION fcontratoformato(p_contratoid integer)
RETURNS TABLE(contratoid integer, clave text, nombre text, domicilio text, rfc text,
              sucursal text, institucion text, nocontrato text, producto text, clasificacion text,
              fechacontrato text, fechavencimiento text, plazo text, monto text, tasa text,
              interes text, total text, accion text, estatus text, promotor text)
LANGUAGE sql STABLE AS $$
  SELECT c.contratoid, f.clave, f.nombrecompleto, f.domicilio, f.rfc, f.sucursal, f.institucion,
         lpad(c.nocontrato::text, 6, '0'), fformatounir(ARRAY[p.clave, p.descripcion]),
         coalesce(cp.descripcion, ''), fformatofecha(c.fechacontrato),
         fformatofecha(c.fechavencimiento), (c.fechavencimiento - c.fechacontrato)::text,
         fformatoimporte(c.monto), rtrim(rtrim(to_char(c.tasa, 'FM999990.000000'), '0'), '.') || ' %',
         fformatoimporte(x.interes), fformatoimporte(c.monto + x.interes),
         CASE c.accionvencimiento WHEN 1 THEN 'Retiro de Capital+Interes'
              WHEN 2 THEN 'Retiro de Interes Parcial y Capital al Vencimiento'
              WHEN 3 THEN 'Reinversion de Capital+Interes'
              WHEN 4 THEN 'Retiro de Interes y Reinversion de Capital' ELSE '' END,
         coalesce(e.descripcion, ''), coalesce(u.nombre, c.promotor)
    FROM contrato c
    JOIN cliente cl ON cl.clienteid = c.clienteid
    LEFT JOIN LATERAL fclienteformato(cl.clave) f ON true
    LEFT JOIN productop p ON p.clave = c.producto
    LEFT JOIN clasificacionproducto cp ON cp.clasificacionproductoid = p.clasificacionproductoid
    LEFT JOIN estatuscontrato e ON e.estatuscontratoid = c.estatuscontratoid
    LEFT JOIN usuario u ON u.serie = c.promotor,
    LATERAL (SELECT coalesce(finteresinversion(c.contratoid, c.fechavencimiento), 0) AS interes) x
   WHERE c.contratoid = p_contratoid
$$;
REVOKE EXECUTE ON FUNCTION fcontratoformato(integer) FROM PUBLIC;

-- The investment contract's FDF for a template with these text fields:
-- nombre, clave, rfc, domicilio, sucursal, institucion, contrato, producto,
-- fechacontrato, fechavencimiento, plazo, monto, tasa, interes, total,
-- accion, promotor, fecha (today). A template may use any of them.
CREATE FUNCTION fcontratoinversion(p_contratoid integer) RETURNS TABLE(fdf text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(200, 204);
  SELECT ffdf(ARRAY['nombre', 'clave', 'rfc', 'domicilio', 'sucursal', 'institucion', 'contrato',
                    'producto', 'fechacontrato', 'fechavencimiento', 'plazo', 'monto', 'tasa',
                    'interes', 'total', 'accion', 'promotor', 'fecha'],
              ARRAY[f.nombre, f.clave, f.rfc, f.domicilio, f.sucursal, f.institucion, f.nocontrato,
                    f.producto, f.fechacontrato, f.fechavencimiento, f.plazo, f.monto, f.tasa,
                    f.interes, f.total, f.accion, f.promotor, fformatofecha(current_date)])
    FROM fcontratoformato(p_contratoid) f
$$;

-- The investment contract as markup: the member, the product and the
-- terms (amount, rate, term, maturity, interest at maturity and total).
CREATE FUNCTION fcontratoinversionxml(p_contratoid integer) RETURNS TABLE(xml text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(200, 204);
  SELECT '<h1>CONTRATO DE INVERSIÓN</h1>'
         || '<p>' || fxmltexto(f.institucion) || '</p><br/>' || fxmltabladatos()
         || fxmlseccion('CONTRATO')
         || fxmldatos('Contrato', f.nocontrato, 'Sucursal', f.sucursal)
         || fxmldatos('Producto', f.producto, 'Estatus', f.estatus)
         || fxmlseccion('SOCIO')
         || fxmldatos('Nombre', f.nombre, 'Clave de socio', f.clave)
         || fxmldatos('Domicilio', f.domicilio, NULL, NULL)
         || fxmldatos('RFC', f.rfc, 'Promotor', f.promotor)
         || fxmlseccion('CONDICIONES')
         || fxmldatos('Monto', f.monto, 'Tasa anual', f.tasa)
         || fxmldatos('Fecha del contrato', f.fechacontrato, 'Fecha de vencimiento', f.fechavencimiento)
         || fxmldatos('Plazo (días)', f.plazo, 'Acción al vencimiento', f.accion)
         || fxmldatos('Interés al vencimiento', f.interes, 'Total al vencimiento', f.total)
         || '</table><br/>'
         || '<p align="justify">El interés se calcula sobre el monto invertido a la tasa anual pactada, '
         || 'por los días del plazo, sobre un año de 360 días.</p>'
         || '<br/><br/><br/><br/>'
         || '<table width="190"><tr><td align="center">________________________________</td>'
         || '<td align="center">________________________________</td></tr>'
         || '<tr><td align="center">Firma del socio</td>'
         || '<td align="center">Nombre y firma del promotor</td></tr></table>'
    FROM fcontratoformato(p_contratoid) f
$$;

-- The leasing table as markup (ftabla_arr, 421): the contract and one row
-- per month with its date, rent, interest, capital and the balance after
-- it, then the totals. Columns: the contract id, its number, the monthly
-- rent and the markup (the client prints column 3).
CREATE FUNCTION ftabla_arrxml(p_contratoid integer)
RETURNS TABLE(contratoid integer, nocontrato text, renta numeric, xml text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(200, 204);
  SELECT f.contratoid, f.nocontrato,
         (SELECT t.renta FROM ftabla_arr(f.contratoid) t ORDER BY t.numero LIMIT 1),
         '<h1>TABLA DE ARRENDAMIENTO</h1>'
         || '<p>' || fxmltexto(f.institucion) || '</p><br/>' || fxmltabladatos()
         || fxmldatos('Contrato', f.nocontrato, 'Producto', f.producto)
         || fxmldatos('Nombre', f.nombre, 'Clave de socio', f.clave)
         || fxmldatos('Monto', f.monto, 'Tasa anual', f.tasa)
         || fxmldatos('Fecha del contrato', f.fechacontrato, 'Fecha de vencimiento', f.fechavencimiento)
         || '</table><br/>'
         || '<table border="1" cellpadding="1" width="190">'
         || '<col width="15"/><col width="30"/><col width="35"/><col width="35"/><col width="35"/><col width="40"/>'
         || '<thead><tr bgcolor="#C8D7E6"><th>Núm.</th><th>Fecha</th><th>Renta</th><th>Interés</th>'
         || '<th>Capital</th><th>Saldo</th></tr></thead><tbody>'
         || coalesce((SELECT string_agg('<tr><td align="right">' || t.numero || '</td><td align="center">'
                                        || fformatofecha(t.fecha) || '</td><td align="right">'
                                        || fformatoimporte(t.renta) || '</td><td align="right">'
                                        || fformatoimporte(t.interes) || '</td><td align="right">'
                                        || fformatoimporte(t.capital) || '</td><td align="right">'
                                        || fformatoimporte(t.saldo) || '</td></tr>', '' ORDER BY t.numero)
                        FROM ftabla_arr(f.contratoid) t), '')
         || coalesce((SELECT '<tr><td></td><td align="center"><b>TOTAL</b></td><td align="right"><b>'
                             || fformatoimporte(sum(t.renta)) || '</b></td><td align="right"><b>'
                             || fformatoimporte(sum(t.interes)) || '</b></td><td align="right"><b>'
                             || fformatoimporte(sum(t.capital)) || '</b></td><td></td></tr>'
                        FROM ftabla_arr(f.contratoid) t HAVING count(*) > 0), '')
         || '</tbody></table>'
    FROM fcontratoformato(p_contratoid) f
$$;
