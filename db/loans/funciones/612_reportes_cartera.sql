-- The portfolio bucket reports (Préstamos > Reportes > Reportes Financiera),
-- module 520: the loans of one bucket at a cut-off date D, of one branch
-- (0: every branch), from the loan portfolio at D (fencarterafecha: the
-- position of the loans at D without those written off by D, which have
-- left the portfolio and are in no bucket).
--
-- The eight read the portfolio through fcarteracubeta, planned anew for
-- every call with the branch, date and bucket given, so that its plan
-- finds the branch's loans by its index and works out only the figures the
-- bucket shows.
--
-- The rule the eight share: one line per loan of the bucket, by member key
-- and loan number (then loan id), numbered 1, 2, 3 ... (consecutivo), with
-- the member's key and name, the bucket's amount, the loan number and its
-- days late at D; then a last line "TOTAL" (no number, empty key and loan
-- number, no days) whose amount is the sum of the lines. A bucket without
-- loans gives no line at all, not even the TOTAL.
--
-- The buckets (p_cubeta) and their amounts:
--   impago30, impago60, impago90, impago90mayor
--         the loans 1-30, 31-60, 61-90 and more than 90 days late. Amount:
--         the position's montovencido ("Monto Vencido": what is overdue
--         without the collection fee and so without the fee's IVA too, the
--         rule written beside fcarteraprestamos);
--   reestructurada  the loans that restructure another; amount: capital balance;
--   espera          the loans with no instalment due yet (cuotasexigibles = 0);
--                   amount: capital balance;
--   relacionada     the related parties' loans (the position's `relacionado`,
--                   the rule beside fsociosrelacionados: the loans the
--                   related-party loans report lists); amount: capital balance;
--   riesgo          the loans with any instalment late (dias > 0); amount:
--                   their whole capital balance (the capital at risk).
CREATE FUNCTION fcarteracubeta(p_sucursalid integer, p_fecha date, p_cubeta text)
RETURNS TABLE(consecutivo integer, clave text, nombre text, monto numeric, noprestamo text,
              dias integer)
LANGUAGE plpgsql STABLE SET jit = off SET plan_cache_mode = force_custom_plan AS $$
#variable_conflict use_column
BEGIN
  RETURN QUERY
  WITH filas AS (
    SELECT c.prestamoid, c.clave, c.nombre, c.noprestamo, c.dias,
           CASE WHEN p_cubeta LIKE 'impago%' THEN c.montovencido ELSE c.saldocapital END AS monto
      FROM fencarterafilas(p_sucursalid, p_fecha) c
     WHERE CASE p_cubeta
             WHEN 'impago30' THEN c.dias BETWEEN 1 AND 30
             WHEN 'impago60' THEN c.dias BETWEEN 31 AND 60
             WHEN 'impago90' THEN c.dias BETWEEN 61 AND 90
             WHEN 'impago90mayor' THEN c.dias > 90
             WHEN 'reestructurada' THEN c.reestructurado
             WHEN 'espera' THEN c.cuotasexigibles = 0
             WHEN 'relacionada' THEN c.relacionado
             WHEN 'riesgo' THEN c.dias > 0
             ELSE false END)
  SELECT (row_number() OVER (ORDER BY f.clave, f.noprestamo, f.prestamoid))::integer, f.clave, f.nombre,
         f.monto, f.noprestamo, f.dias
    FROM filas f
  UNION ALL
  SELECT NULL, '', 'TOTAL', sum(f.monto), '', NULL FROM filas f HAVING count(*) > 0
   ORDER BY 1 NULLS LAST;
END
$$;
REVOKE EXECUTE ON FUNCTION fcarteracubeta(integer,date,text) FROM PUBLIC;

CREATE FUNCTION rcartimpago30(p_sucursalid integer, p_fecha date)
RETURNS TABLE(consecutivo integer, clave text, nombre text, monto numeric, noprestamo text, dias integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(520);
  SELECT fverificafechas(p_fecha);
  SELECT * FROM fcarteracubeta(p_sucursalid, p_fecha, 'impago30') c ORDER BY c.consecutivo NULLS LAST
$$;

CREATE FUNCTION rcartimpago60(p_sucursalid integer, p_fecha date)
RETURNS TABLE(consecutivo integer, clave text, nombre text, monto numeric, noprestamo text, dias integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(520);
  SELECT fverificafechas(p_fecha);
  SELECT * FROM fcarteracubeta(p_sucursalid, p_fecha, 'impago60') c ORDER BY c.consecutivo NULLS LAST
$$;

CREATE FUNCTION rcartimpago90(p_sucursalid integer, p_fecha date)
RETURNS TABLE(consecutivo integer, clave text, nombre text, monto numeric, noprestamo text, dias integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(520);
  SELECT fverificafechas(p_fecha);
  SELECT * FROM fcarteracubeta(p_sucursalid, p_fecha, 'impago90') c ORDER BY c.consecutivo NULLS LAST
$$;

CREATE FUNCTION rcartimpago90mayor(p_sucursalid integer, p_fecha date)
RETURNS TABLE(consecutivo integer, clave text, nombre text, monto numeric, noprestamo text, dias integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(520);
  SELECT fverificafechas(p_fecha);
  SELECT * FROM fcarteracubeta(p_sucursalid, p_fecha, 'impago90mayor') c ORDER BY c.consecutivo NULLS LAST
$$;

CREATE FUNCTION rcartreestruct(p_sucursalid integer, p_fecha date)
RETURNS TABLE(consecutivo integer, clave text, nombre text, monto numeric, noprestamo text, dias integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(520);
  SELECT fverificafechas(p_fecha);
  SELECT * FROM fcarteracubeta(p_sucursalid, p_fecha, 'reestructurada') c ORDER BY c.consecutivo NULLS LAST
$$;

CREATE FUNCTION rcartespera(p_sucursalid integer, p_fecha date)
RETURNS TABLE(consecutivo integer, clave text, nombre text, monto numeric, noprestamo text, dias integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(520);
  SELECT fverificafechas(p_fecha);
  SELECT * FROM fcarteracubeta(p_sucursalid, p_fecha, 'espera') c ORDER BY c.consecutivo NULLS LAST
$$;

CREATE FUNCTION rcartrelacionada(p_sucursalid integer, p_fecha date)
RETURNS TABLE(consecutivo integer, clave text, nombre text, monto numeric, noprestamo text, dias integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(520);
  SELECT fverificafechas(p_fecha);
  SELECT * FROM fcarteracubeta(p_sucursalid, p_fecha, 'relacionada') c ORDER BY c.consecutivo NULLS LAST
$$;

CREATE FUNCTION rcartriesgo(p_sucursalid integer, p_fecha date)
RETURNS TABLE(consecutivo integer, clave text, nombre text, monto numeric, noprestamo text, dias integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(520);
  SELECT fverificafechas(p_fecha);
  SELECT * FROM fcarteracubeta(p_sucursalid, p_fecha, 'riesgo') c ORDER BY c.consecutivo NULLS LAST
$$;
