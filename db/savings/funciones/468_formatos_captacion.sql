-- Printed forms of a savings contract: the contract ("contratoinversion",
-- whatever the contract is: fill route or markup route, as
-- fcontratoinversiontipoformato says, see 465_formatos.sql) and the leasing
-- table (markup only). Every function takes the contract id; an unknown
-- contract gives no row. Values as the forms print them (466).

-- The contract with every value its forms print, as text. Each contract
-- prints as what its product's classification makes it (titulo): a
-- savings, investment, share-capital or leasing contract. The term is the
-- days from the contract date to maturity. An investment's figures at
-- maturity are those of its agreed amount held the whole term, by the
-- maturity's rule (fliquidacioninversion): gross interest, the ISR the
-- maturity withholds, the net, and the total the member receives, amount
-- + net. 20,000.00 at 8.5 % over 28 days with ISR at 0.97 %: gross
-- 132.22, ISR 14.88, net 117.34, total 20,117.34. cuentaeje: the contract
-- the investment pays into (its linked one, or the member's contract of
-- the yield product), '' when there is none yet. Other contracts leave the
-- investment's values empty.
CREATE FUNCTION fcontratoformato(p_contratoid integer)
RETURNS TABLE(contratoid integer, clave text, nombre text, domicilio text, rfc text,
              sucursal text, institucion text, nocontrato text, producto text, clasificacion text,
              titulo text, fechacontrato text, fechavencimiento text, plazo text, monto text, tasa text,
              interes text, isr text, neto text, total text, accion text, cuentaeje text, estatus text,
              promotor text, beneficiarios text)
LANGUAGE sql STABLE AS $$
  SELECT c.contratoid, f.clave, f.nombrecompleto, f.domicilio, f.rfc, f.sucursal, f.institucion,
         lpad(c.nocontrato::text, 6, '0'), fformatounir(ARRAY[p.clave, p.descripcion]),
         coalesce(cp.descripcion, ''),
         CASE p.clasificacionproductoid WHEN 1 THEN 'CONTRATO DE AHORRO'
              WHEN 2 THEN 'CONTRATO DE INVERSIÓN' WHEN 3 THEN 'CONTRATO DE PARTE SOCIAL'
              WHEN 4 THEN 'CONTRATO DE ARRENDAMIENTO' ELSE 'CONTRATO' END,
         fformatofecha(c.fechacontrato),
         CASE WHEN p.clasificacionproductoid IN (2, 4) THEN fformatofecha(c.fechavencimiento) ELSE '' END,
         CASE WHEN p.clasificacionproductoid IN (2, 4)
              THEN (c.fechavencimiento - c.fechacontrato)::text ELSE '' END,
         fformatoimporte(c.monto),
         rtrim(rtrim(to_char(CASE WHEN c.tasa = 0 AND p.clasificacionproductoid = 1 THEN p.tasa ELSE c.tasa END,
                             'FM999990.000000'), '0'), '.') || ' %',
         CASE WHEN x.inversion THEN fformatoimporte(l.bruto) ELSE '' END,
         CASE WHEN x.inversion THEN fformatoimporte(l.isr) ELSE '' END,
         CASE WHEN x.inversion THEN fformatoimporte(l.neto) ELSE '' END,
         CASE WHEN x.inversion THEN fformatoimporte(c.monto + l.neto) ELSE '' END,
         CASE WHEN NOT x.inversion THEN ''
              WHEN c.accionvencimiento = 1 THEN 'Retiro de Capital+Interes'
              WHEN c.accionvencimiento = 2 THEN 'Retiro de Interes Parcial y Capital al Vencimiento'
              WHEN c.accionvencimiento = 3 THEN 'Reinversion de Capital+Interes'
              WHEN c.accionvencimiento = 4 THEN 'Retiro de Interes y Reinversion de Capital' ELSE '' END,
         CASE WHEN x.inversion THEN coalesce(fnombrecontrato(e.contratoid), '') ELSE '' END,
         coalesce(e2.descripcion, ''), coalesce(u.nombre, c.promotor),
         coalesce((SELECT string_agg(fformatounir(ARRAY[b.nombre, b.paterno, b.materno]) || ' ('
                                     || btrim(b.parentesco) || ') ' || fformatoimporte(b.porcentaje) || ' %',
                                     E'\n' ORDER BY b.beneficiarioid)
                     FROM beneficiario b WHERE b.contratoid = c.contratoid AND b.porcentaje > 0), '')
    FROM contrato c
    JOIN cliente cl ON cl.clienteid = c.clienteid
    LEFT JOIN LATERAL fclienteformato(cl.clave) f ON true
    LEFT JOIN productop p ON p.clave = c.producto
    LEFT JOIN clasificacionproducto cp ON cp.clasificacionproductoid = p.clasificacionproductoid
    LEFT JOIN estatuscontrato e2 ON e2.estatuscontratoid = c.estatuscontratoid
    LEFT JOIN usuario u ON u.serie = c.promotor
    CROSS JOIN LATERAL (SELECT coalesce(p.clasificacionproductoid = 2, false) AS inversion) x
    LEFT JOIN LATERAL fliquidacioninversion(c.sucursalid, c.producto, c.monto, c.tasa,
                                            c.fechavencimiento - c.fechacontrato) l ON x.inversion
    LEFT JOIN LATERAL (SELECT k.contratoid FROM contrato k
                        WHERE k.clienteid = c.clienteid AND k.contratoid <> c.contratoid
                          AND ((c.cuentaeje <> 0 AND k.contratoid = c.cuentaeje)
                               OR (c.cuentaeje = 0 AND k.producto = btrim(p.productorendimiento)
                                   AND k.estatuscontratoid IN (1, 4)))
                        ORDER BY k.nocontrato, k.contratoid LIMIT 1) e ON x.inversion
   WHERE c.contratoid = p_contratoid
$$;
REVOKE EXECUTE ON FUNCTION fcontratoformato(integer) FROM PUBLIC;

-- The contract's FDF for a template with these text fields: titulo,
-- nombre, clave, rfc, domicilio, sucursal, institucion, contrato,
-- producto, fechacontrato, fechavencimiento, plazo, monto, tasa, interes
-- (gross at maturity), isr, neto, total (amount + net), accion, cuentaeje,
-- beneficiarios (one per line: name, relationship and percentage),
-- promotor, fecha (today). A template may use any of them.
CREATE FUNCTION fcontratoinversion(p_contratoid integer) RETURNS TABLE(fdf text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(200, 204);
  SELECT ffdf(ARRAY['titulo', 'nombre', 'clave', 'rfc', 'domicilio', 'sucursal', 'institucion', 'contrato',
                    'producto', 'fechacontrato', 'fechavencimiento', 'plazo', 'monto', 'tasa',
                    'interes', 'isr', 'neto', 'total', 'accion', 'cuentaeje', 'beneficiarios', 'promotor',
                    'fecha'],
              ARRAY[f.titulo, f.nombre, f.clave, f.rfc, f.domicilio, f.sucursal, f.institucion, f.nocontrato,
                    f.producto, f.fechacontrato, f.fechavencimiento, f.plazo, f.monto, f.tasa,
                    f.interes, f.isr, f.neto, f.total, f.accion, f.cuentaeje, f.beneficiarios, f.promotor,
                    fformatofecha(current_date)])
    FROM fcontratoformato(p_contratoid) f
$$;

-- The contract as markup: its title by what it is, the member, the
-- product, the terms its kind has (an investment's amount, rate, term,
-- maturity, the gross interest, the ISR withheld, the net and the total
-- at maturity, where it is paid; a savings contract's rate and how its
-- interest is worked; a leasing contract's amount, rate and term), and
-- the beneficiaries with their percentages.
CREATE FUNCTION fcontratoinversionxml(p_contratoid integer) RETURNS TABLE(xml text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(200, 204);
  SELECT '<h1>' || fxmltexto(f.titulo) || '</h1>'
         || '<p>' || fxmltexto(f.institucion) || '</p><br/>' || fxmltabladatos()
         || fxmlseccion('CONTRATO')
         || fxmldatos('Contrato', f.nocontrato, 'Sucursal', f.sucursal)
         || fxmldatos('Producto', f.producto, 'Estatus', f.estatus)
         || fxmlseccion('SOCIO')
         || fxmldatos('Nombre', f.nombre, 'Clave de socio', f.clave)
         || fxmldatos('Domicilio', f.domicilio, NULL, NULL)
         || fxmldatos('RFC', f.rfc, 'Promotor', f.promotor)
         || fxmlseccion('CONDICIONES')
         || CASE k.clase
              WHEN 2 THEN
                fxmldatos('Monto', f.monto, 'Tasa anual', f.tasa)
                || fxmldatos('Fecha del contrato', f.fechacontrato, 'Fecha de vencimiento', f.fechavencimiento)
                || fxmldatos('Plazo (días)', f.plazo, 'Acción al vencimiento', f.accion)
                || fxmldatos('Interés bruto al vencimiento', f.interes, 'ISR retenido', f.isr)
                || fxmldatos('Interés neto', f.neto, 'Total al vencimiento', f.total)
                || fxmldatos('Cuenta eje', CASE WHEN f.cuentaeje = '' THEN 'Sin cuenta eje' ELSE f.cuentaeje END,
                             NULL, NULL)
              WHEN 4 THEN
                fxmldatos('Monto', f.monto, 'Tasa anual', f.tasa)
                || fxmldatos('Fecha del contrato', f.fechacontrato, 'Fecha de vencimiento', f.fechavencimiento)
              ELSE
                fxmldatos('Fecha del contrato', f.fechacontrato, 'Tasa anual', f.tasa)
            END
         || '</table><br/>'
         || CASE k.clase
              WHEN 1 THEN '<p align="justify">El interés se calcula cada mes sobre el saldo promedio diario '
                          || 'a la tasa anual pactada, sobre un año de 360 días.</p>'
              WHEN 2 THEN '<p align="justify">El interés se calcula sobre el capital depositado en la inversión '
                          || 'a la tasa anual pactada, por los días del plazo, sobre un año de 360 días; al '
                          || 'vencimiento se retiene el ISR que marca la ley. Las cifras al vencimiento suponen '
                          || 'el monto depositado desde la fecha del contrato.</p>'
              ELSE '' END
         || '<br/>' || fxmltabladatos() || fxmlseccion('BENEFICIARIOS')
         || coalesce((SELECT string_agg(fxmldatos('Nombre', fformatounir(ARRAY[b.nombre, b.paterno, b.materno]),
                                                  'Parentesco / %', btrim(b.parentesco) || ' / '
                                                  || fformatoimporte(b.porcentaje) || ' %'),
                                        '' ORDER BY b.beneficiarioid)
                        FROM beneficiario b WHERE b.contratoid = f.contratoid AND b.porcentaje > 0),
                     fxmldatos('Beneficiarios', 'Sin beneficiarios designados', NULL, NULL))
         || '</table>'
         || '<br/><br/><br/><br/>'
         || '<table width="190"><tr><td align="center">________________________________</td>'
         || '<td align="center">________________________________</td></tr>'
         || '<tr><td align="center">Firma del socio</td>'
         || '<td align="center">Nombre y firma del promotor</td></tr></table>'
    FROM fcontratoformato(p_contratoid) f
    CROSS JOIN LATERAL (SELECT p.clasificacionproductoid AS clase FROM contrato c
                          JOIN productop p ON p.clave = c.producto WHERE c.contratoid = f.contratoid) k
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
