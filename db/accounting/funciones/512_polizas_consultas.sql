-- What the journal-entry windows read: the entries of a period, one
-- entry's print, and who changed an entry last.

-- The entries of a branch (0: every branch) in one month of an exercise,
-- cancelled ones too: a cancelled entry keeps its number, so the list shows
-- it (its concept begins "CANCELADA - ", and cancelada is 1) rather than
-- leave a gap nobody can explain. The series '' and the type '<' take every
-- series and every type; both compare without regard to case or outer
-- blanks. The reference is that of the entry's first line (by line id) that
-- has one. The order is date, type, number, id; with p_pornumero = 1 it is
-- number, type, date, id.
CREATE FUNCTION spolizas(p_sucursalid integer, p_ejercicio integer, p_periodo integer, p_serie text,
    p_tipo text, p_pornumero integer)
RETURNS TABLE(polizaid integer, sucursal text, fecha date, fechaaplicacion date, serie text, tipo text,
              numero integer, concepto text, referencia text, cancelada integer)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_serie text := upper(btrim(coalesce(p_serie, '')));
  v_tipo  text := upper(btrim(coalesce(p_tipo, '')));
BEGIN
  PERFORM fverificapermiso(601);
  RETURN QUERY
  SELECT p.polizaid, s.nombre::text, p.fecha, p.fechaaplicacion, p.serie::text, p.tipo::text, p.numero,
         CASE WHEN p.cancelada = 1 THEN 'CANCELADA - ' ELSE '' END || p.concepto::text,
         coalesce((SELECT l.referencia::text FROM movipoliza l
                    WHERE l.polizaid = p.polizaid AND btrim(l.referencia) <> ''
                    ORDER BY l.movipolizaid LIMIT 1), ''),
         p.cancelada
    FROM poliza p
    JOIN periodo e ON e.periodoid = p.periodoid
    JOIN sucursal s ON s.sucursalid = p.sucursalid
   WHERE (coalesce(p_sucursalid, 0) = 0 OR p.sucursalid = p_sucursalid)
     AND e.ejercicio = p_ejercicio AND e.periodo = p_periodo
     AND (v_serie = '' OR upper(btrim(p.serie)) = v_serie)
     AND (v_tipo = '<' OR upper(btrim(p.tipo)) = v_tipo)
   ORDER BY CASE WHEN p_pornumero = 1 THEN p.numero END, CASE WHEN p_pornumero = 1 THEN p.tipo END,
            p.fecha, p.tipo, p.numero, p.polizaid;
END
$$;

-- The name of an entry's type as its print titles it.
CREATE FUNCTION fnombretipopoliza(p_tipo text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE upper(btrim(coalesce(p_tipo, '')))
           WHEN 'D' THEN 'DIARIO' WHEN 'I' THEN 'INGRESOS' WHEN 'E' THEN 'EGRESOS' WHEN 'O' THEN 'ORDEN'
           ELSE upper(btrim(coalesce(p_tipo, ''))) END
$$;
REVOKE EXECUTE ON FUNCTION fnombretipopoliza(text) FROM PUBLIC;

-- One entry's print as markup: the institution and the branch, "PÓLIZA DE
-- DIARIO" (INGRESOS, EGRESOS, ORDEN), the series-number, the date, the
-- application date or "SIN APLICAR", "CANCELADA" when it is, the concept;
-- its lines by line id (account, name, concept, reference, debit, credit)
-- with a "SUMAS" row of the unrounded totals (the amounts are stored in
-- cents), and the signature boxes. No row for an unknown id.
CREATE FUNCTION rpolizaxml(p_polizaid integer) RETURNS TABLE(xml text)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(601);
  RETURN QUERY
  SELECT '<h1 align="center">PÓLIZA DE ' || fxmltexto(fnombretipopoliza(p.tipo)) || '</h1>'
         || '<p align="center">' || fxmltexto(s.razonsocial) || '<br/>' || fxmltexto(s.nombre) || '</p>'
         || CASE WHEN p.cancelada = 1 THEN '<p align="center"><b>CANCELADA</b></p>' ELSE '' END
         || '<br/>' || fxmltabladatos()
         || fxmldatos('Serie-Número', btrim(p.serie) || '-' || p.numero, 'Fecha', fformatofecha(p.fecha))
         || fxmldatos('Aplicación', coalesce(nullif(fformatofecha(p.fechaaplicacion), ''), 'SIN APLICAR'),
                      'Estado', CASE WHEN p.cancelada = 1 THEN 'CANCELADA' ELSE 'VIGENTE' END)
         || fxmldatos('Concepto', p.concepto, NULL, NULL)
         || '</table><br/>'
         || '<table border="1" cellpadding="1" width="190">'
         || '<col width="28"/><col width="46"/><col width="44"/><col width="22"/><col width="25"/>'
         || '<col width="25"/>'
         || '<thead><tr bgcolor="#C8D7E6"><th>Cuenta</th><th>Nombre</th><th>Concepto</th>'
         || '<th>Referencia</th><th>Debe</th><th>Haber</th></tr></thead><tbody>'
         || coalesce((SELECT string_agg('<tr><td>' || fxmltexto(l.cuenta) || '</td><td>' || fxmltexto(l.nombre)
                                        || '</td><td>' || fxmltexto(l.concepto) || '</td><td>'
                                        || fxmltexto(l.referencia) || '</td><td align="right">'
                                        || fformatoimporte(l.cargo) || '</td><td align="right">'
                                        || fformatoimporte(l.abono) || '</td></tr>', '' ORDER BY l.renglon)
                        FROM fpolizabancolineas(p.polizaid) l), '')
         || '<tr><td colspan="4" align="right" border="T"><b>SUMAS</b></td>'
         || '<td align="right" border="T"><b>'
         || fformatoimporte((SELECT sum(m.cargo) FROM movipoliza m WHERE m.polizaid = p.polizaid))
         || '</b></td><td align="right" border="T"><b>'
         || fformatoimporte((SELECT sum(m.abono) FROM movipoliza m WHERE m.polizaid = p.polizaid))
         || '</b></td></tr></tbody></table>'
         || fxmlfirmas(ARRAY['', '', ''], ARRAY['Elaboró', 'Revisó', 'Autorizó'])
    FROM poliza p
    JOIN sucursal s ON s.sucursalid = p.sucursalid
   WHERE p.polizaid = p_polizaid;
END
$$;

-- Who changed an entry last and when, "<user> dd/mm/yyyy hh:mm" (at most
-- 40 characters): the capture's user and time while it was never changed;
-- for a cancelled entry, its cancellation (the last change it takes), and
-- cancelada 1, so the editor shows it without offering a save.
-- One entry, as the editor shows it: open to every active user.
CREATE FUNCTION fultimousuariomodifico(p_polizaid integer) RETURNS TABLE(texto text, cancelada integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(601);
  SELECT CASE WHEN p.cancelada = 1 AND p.fechacancelacion IS NOT NULL
              THEN left(btrim(coalesce(nullif(btrim(p.usuariocancelo), ''), p.serie)) || ' '
                        || to_char(p.fechacancelacion, 'DD/MM/YYYY HH24:MI'), 40)
              ELSE left(btrim(coalesce(nullif(btrim(p.usuariomodifico), ''), p.serie)) || ' '
                        || to_char(coalesce(p.fechamodificacion, p.fechacaptura), 'DD/MM/YYYY HH24:MI'), 40)
         END,
         p.cancelada
    FROM poliza p
   WHERE p.polizaid = p_polizaid
$$;
