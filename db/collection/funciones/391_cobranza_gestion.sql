-- Collection management: what the collection windows share (a loan's
-- arrears at a date, the member's name and address, the filters of their
-- lists) and a collector's alert of the day. The lists of collection
-- actions are in 625_cobranza_gestiones.sql, the letters in
-- 626_cartas_cobranza.sql.

-- ---------------------------------------------------------------- shared pieces

-- A member's name as the collection lists show it: a company by its legal
-- name, a person as "PATERNO MATERNO NOMBRE" with single blanks.
CREATE FUNCTION fcobranzanombre(p_personaid integer, p_razonsocial text, p_paterno text,
    p_materno text, p_nombre text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN p_personaid = 2 AND btrim(coalesce(p_razonsocial, '')) <> '' THEN btrim(p_razonsocial)
              ELSE btrim(regexp_replace(coalesce(p_paterno, '') || ' ' || coalesce(p_materno, '') || ' '
                                        || coalesce(p_nombre, ''), '\s+', ' ', 'g')) END
$$;
REVOKE EXECUTE ON FUNCTION fcobranzanombre(integer,text,text,text,text) FROM PUBLIC;

-- A choice of the collection filters that means "all": none made (NULL or
-- an empty text) or "<TODOS>".
CREATE FUNCTION fcobranzatodos(p_texto text) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
  SELECT coalesce(btrim(p_texto), '') IN ('', '<TODOS>')
$$;
REVOKE EXECUTE ON FUNCTION fcobranzatodos(text) FROM PUBLIC;

-- A member key inside the range of "De la Clave:" and "A la Clave:" as the
-- user typed them (case and surrounding blanks do not matter); an empty
-- bound leaves that side open.
CREATE FUNCTION fcobranzaclave(p_clave text, p_de text, p_a text) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
  SELECT (coalesce(btrim(p_de), '') = '' OR p_clave >= upper(btrim(p_de)))
     AND (coalesce(btrim(p_a), '') = '' OR p_clave <= upper(btrim(p_a)))
$$;
REVOKE EXECUTE ON FUNCTION fcobranzaclave(text,text,text) FROM PUBLIC;

-- The collection lists send the position of an entry in their choice lists,
-- which list the catalogue in ascending id order after "<TODOS>": position
-- k is the k-th id; 0 ("<TODOS>") and -1 (nothing chosen) give NULL, which
-- the lists read as "all". A position beyond the catalogue matches nothing
-- (its id is 0).
CREATE FUNCTION fcobranzaposicion(p_ids integer[], p_posicion integer) RETURNS integer
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN coalesce(p_posicion, 0) < 1 THEN NULL
              ELSE coalesce((SELECT x FROM unnest(p_ids) AS x ORDER BY x OFFSET p_posicion - 1 LIMIT 1), 0) END
$$;
REVOKE EXECUTE ON FUNCTION fcobranzaposicion(integer[],integer) FROM PUBLIC;

-- A member's address ("CALLE NOEXT INT. NOINT COL. COLONIA C.P. 00000
-- MUNICIPIO"), city (the municipality) and telephones (mobile, home) as the
-- collection lists and letters show them; empty texts for a member not found.
CREATE FUNCTION fcobranzadomicilio(p_clienteid integer)
RETURNS TABLE(domicilio text, ciudad text, telefono text)
LANGUAGE sql STABLE AS $$
  SELECT coalesce(concat_ws(' ', nullif(btrim(c.calle), ''), nullif(btrim(c.noext), ''),
                            'INT. ' || nullif(btrim(c.noint), ''), 'COL. ' || nullif(btrim(co.nombre), ''),
                            CASE WHEN c.cp > 0 THEN 'C.P. ' || lpad(c.cp::text, 5, '0') END,
                            nullif(btrim(mu.nombre), '')), ''),
         coalesce(btrim(mu.nombre), ''),
         coalesce(concat_ws(' ', nullif(btrim(c.celular), ''), nullif(btrim(c.telefonocasa), '')), '')
    FROM (SELECT p_clienteid AS id) k
    LEFT JOIN cliente c ON c.clienteid = k.id
    LEFT JOIN colonia co ON co.coloniaid = c.coloniaid
    LEFT JOIN municipio mu ON mu.municipioid = c.municipioid
$$;
REVOKE EXECUTE ON FUNCTION fcobranzadomicilio(integer) FROM PUBLIC;

-- What a loan owes in arrears at a date, the figures of every collection
-- list. Rules (money in cents):
--   * an instalment is late at the date when it is due before the date and
--     not paid up;
--   dias           = the date less the due date of the oldest late
--                    instalment (0 when none is late);
--   vencidas       = the number of late instalments;
--   capitalvencido, interes, moratorio, gastocobranza, iva
--                  = what the late instalments owe of each at the date
--                    (fadeudoamortizaciones);
--   total          = capitalvencido + interes + moratorio + gastocobranza + iva;
--   capitalvigente = capital still owed of the instalments not late;
--   saldo          = capitalvencido + capitalvigente: the loan's whole
--                    capital balance (its capital at risk);
--   importeamort   = the scheduled total of the oldest instalment still owed.
CREATE FUNCTION fcobranzaatraso(p_prestamoid integer, p_fecha date)
RETURNS TABLE(dias integer, vencidas integer, capitalvencido numeric, interes numeric,
              moratorio numeric, gastocobranza numeric, iva numeric, total numeric,
              capitalvigente numeric, saldo numeric, importeamort numeric)
LANGUAGE sql STABLE AS $$
  SELECT coalesce(p_fecha - min(d.fecha) FILTER (WHERE d.vencida), 0)::integer,
         (count(*) FILTER (WHERE d.vencida))::integer,
         coalesce(sum(d.capital) FILTER (WHERE d.vencida), 0.00),
         coalesce(sum(d.interes) FILTER (WHERE d.vencida), 0.00),
         coalesce(sum(d.moratorio) FILTER (WHERE d.vencida), 0.00),
         coalesce(sum(d.gastocobranza) FILTER (WHERE d.vencida), 0.00),
         coalesce(sum(d.iva) FILTER (WHERE d.vencida), 0.00),
         coalesce(sum(d.capital + d.interes + d.moratorio + d.gastocobranza + d.iva)
                    FILTER (WHERE d.vencida), 0.00),
         coalesce(sum(d.capital) FILTER (WHERE NOT d.vencida), 0.00),
         coalesce(sum(d.capital), 0.00),
         coalesce((SELECT a.total FROM amortizacion a
                    WHERE a.prestamoid = p_prestamoid AND a.estatus = 0
                    ORDER BY a.numero, a.amortizacionid LIMIT 1), 0.00)
    FROM fadeudoamortizaciones(p_prestamoid, p_fecha) d
$$;
REVOKE EXECUTE ON FUNCTION fcobranzaatraso(integer,date) FROM PUBLIC;

-- ---------------------------------------------------------------- the alert of the day

-- The payments a collector must follow up on a day given as dd/mm/yyyy
-- or yyyy-mm-dd (ffechatexto: a blank day gives no row, a text that is no
-- day is refused).
-- Rule: the loans in force (3) whose collector is the user, with an
-- instalment due that very day and not paid up. One row per group loan
-- (the loans with a group and a member line sharing group and request
-- number), named by its group with the group's payment hour, and one per
-- individual loan, named by its member with no hour; the collector's name; capital, interest and IVA are
-- what those instalments still owe that day (fadeudoamortizaciones; not
-- late yet, so no default interest nor fee), total = capital + interes +
-- iva. By hour, name and first loan id.
CREATE FUNCTION ralerta(p_serie text, p_fecha text)
RETURNS TABLE(grupo text, hora text, gestor text, capital numeric, interes numeric, iva numeric,
              total numeric)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(807);
  WITH dia AS (
    SELECT ffechatexto(p_fecha) AS f),
  cuotas AS (
    SELECT p.prestamoid,
           CASE WHEN p.grupoid > 0 AND p.integranteid > 0 THEN coalesce(g.nombre::text, '') ELSE
             fcobranzanombre(c.personaid, c.razonsocial, c.paterno, c.materno, c.nombre) END AS nombre,
           CASE WHEN p.grupoid > 0 AND p.integranteid > 0 THEN coalesce(g.horapago::text, '') ELSE '' END AS hora,
           CASE WHEN p.grupoid > 0 AND p.integranteid > 0 THEN p.grupoid ELSE 0 END AS grupoid,
           CASE WHEN p.grupoid > 0 AND p.integranteid > 0 THEN p.nosolicitud ELSE p.prestamoid END AS llave,
           fnombreusuario(p.gestor) AS gestor,
           d.capital, d.interes, d.iva
      FROM dia
      JOIN prestamo p ON p.gestor = btrim(coalesce(p_serie, '')) AND p.estatus = 3
      JOIN LATERAL fadeudoamortizaciones(p.prestamoid, dia.f) d ON d.fecha = dia.f
      JOIN amortizacion a ON a.amortizacionid = d.amortizacionid AND a.estatus = 0
      LEFT JOIN grupo g ON g.grupoid = p.grupoid
      LEFT JOIN cliente c ON c.clienteid = p.clienteid)
  SELECT q.nombre, q.hora, q.gestor, sum(q.capital), sum(q.interes), sum(q.iva),
         sum(q.capital + q.interes + q.iva)
    FROM cuotas q
   GROUP BY q.grupoid, q.llave, q.nombre, q.hora, q.gestor
   ORDER BY q.hora, q.nombre, min(q.prestamoid)
$$;
