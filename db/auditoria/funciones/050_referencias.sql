-- The references: every id or key a row holds of another row names a row
-- that is there.

-- Every reference of the tables, one row each: the table and its columns,
-- the catalogue and its key columns, whether 0 (or a blank text, for a key
-- of text) means "none" beside NULL, and another text that does. Read from the catalogue, so that a
-- reference added later is covered without anyone remembering it:
--
--   * every foreign key. PostgreSQL keeps those it validated, but a key
--     added NOT VALID never looked at the rows before it, and a row
--     written with the triggers off (a restore, a copy, maintenance under
--     session_replication_role = replica) passes none;
--   * every reference treferencia checks (its triggers' arguments: column,
--     catalogue, key), where 0 or a blank text is "none";
--   * every reference treferenciada keeps (its triggers' arguments after
--     the key: table, column), the series of the user who acted;
--   * and the references below, which no write checks because the
--     operation takes them from rows it reads or has just written: a
--     reversal's movement, a bank movement's entry and period, a counter's
--     branch, a contract's product, the accounts of the chart, a product's
--     formulas. Each is 0, a blank text or NULL when it names nothing; an
--     account's "<NINGUNA>" is the chart's own word for a top account.
--
-- Not references, and so not here: a cash transaction's number (one drawn
-- before numbers were recorded has no row), a grouping number an operation
-- draws (referenciaid), a loan's group 1 (the individual loans', which has
-- no row), the insurer's number, a server process id, the id of
-- cambiocatalogo (of whichever catalogue its tabla names), the logs' series
-- and logins (as they came, a refused login's included), a payout's
-- movement code, a loan's direct-debit account, a cash line's bank account
-- and the prefixes of the figure validation and the financial ratios.
CREATE FUNCTION auditoria.referencias()
RETURNS TABLE(tabla text, columnas text[], catalogo text, llaves text[], cero boolean, ninguna text)
LANGUAGE sql STABLE AS $$
  WITH argumentos AS (
    SELECT t.tgrelid, t.tgfoid, t.tgnargs,
           string_to_array(rtrim(encode(t.tgargs, 'escape'), '\000'), '\000') AS a
      FROM pg_trigger t
     WHERE t.tgfoid IN ('public.treferencia'::regproc, 'public.treferenciada'::regproc)
  )
  SELECT k.conrelid::regclass::text,
         (SELECT array_agg(a.attname::text ORDER BY n.o) FROM unnest(k.conkey) WITH ORDINALITY n(c, o)
            JOIN pg_attribute a ON a.attrelid = k.conrelid AND a.attnum = n.c),
         k.confrelid::regclass::text,
         (SELECT array_agg(a.attname::text ORDER BY n.o) FROM unnest(k.confkey) WITH ORDINALITY n(c, o)
            JOIN pg_attribute a ON a.attrelid = k.confrelid AND a.attnum = n.c),
         false, NULL::text
    FROM pg_constraint k
   WHERE k.contype = 'f' AND k.connamespace = 'public'::regnamespace
  UNION ALL
  SELECT x.tgrelid::regclass::text, ARRAY[x.a[3 * i + 1]], x.a[3 * i + 2], ARRAY[x.a[3 * i + 3]], true, NULL
    FROM argumentos x CROSS JOIN LATERAL generate_series(0, x.tgnargs / 3 - 1) i
   WHERE x.tgfoid = 'public.treferencia'::regproc
  UNION ALL
  SELECT x.a[2 * i], ARRAY[x.a[2 * i + 1]], x.tgrelid::regclass::text, ARRAY[x.a[1]], true, NULL
    FROM argumentos x CROSS JOIN LATERAL generate_series(1, (x.tgnargs - 1) / 2) i
   WHERE x.tgfoid = 'public.treferenciada'::regproc
  UNION ALL
  SELECT r.tabla, ARRAY[r.columna], r.catalogo, ARRAY[r.llave], true,
         CASE WHEN r.catalogo = 'catalogo' AND r.columna = 'acumula' THEN '<NINGUNA>' END
    FROM (VALUES
      ('abono', 'autorizacionid', 'autorizacion', 'autorizacionid'),
      ('abono', 'reversoid', 'abono', 'abonoid'),
      ('alertapld', 'abonoid', 'abono', 'abonoid'),
      ('autorizacion', 'prestamoidemision', 'prestamo', 'prestamoid'),
      ('autorizacion', 'clienteidemision', 'cliente', 'clienteid'),
      ('contadorcliente', 'sucursalid', 'sucursal', 'sucursalid'),
      ('contrato', 'cuentaeje', 'contrato', 'contratoid'),
      ('devengoprestamo', 'periodoid', 'periodo', 'periodoid'),
      ('devengoprestamo', 'sucursalid', 'sucursal', 'sucursalid'),
      ('dispersion', 'movibancoid', 'movibanco', 'movibancoid'),
      ('dispersion', 'reversoid', 'dispersion', 'dispersionid'),
      ('foliocredito', 'sucursalid', 'sucursal', 'sucursalid'),
      ('movibanco', 'periodoid', 'periodo', 'periodoid'),
      ('movibanco', 'polizaid', 'poliza', 'polizaid'),
      ('movibancor', 'periodoid', 'periodo', 'periodoid'),
      ('movibancor', 'polizaid', 'poliza', 'polizaid'),
      ('movimientoahorro', 'autorizacionid', 'autorizacion', 'autorizacionid'),
      ('movimientoahorro', 'dispersionid', 'dispersion', 'dispersionid'),
      ('movimientoahorro', 'reversoid', 'movimientoahorro', 'movimientoid'),
      ('movimientoahorro', 'producto', 'productop', 'clave'),
      ('polizafolio', 'sucursalid', 'sucursal', 'sucursalid'),
      ('poliza', 'polizaorigen', 'poliza', 'polizaid'),
      ('prestamo', 'integranteid', 'integrante', 'integranteid'),
      ('productoa', 'finalidad', 'finalidad', 'finalidadid'),
      ('productoa', 'tipotablaamortizacion', 'tipotablaamortizacion', 'tipotablaamortizacionid'),
      ('productoa', 'formulainteres', 'formula', 'formulaid'),
      ('productoa', 'formulamoratorio', 'formula', 'formulaid'),
      ('productoa', 'formulaseguro', 'formula', 'formulaid'),
      ('productoa', 'formulagastocobranza', 'formula', 'formulaid'),
      ('sesionactividad', 'sucursalid', 'sucursal', 'sucursalid'),
      ('sucursal', 'localidadpld', 'localidadpld', 'clave'),
      -- The chart of accounts' users (fusoscuenta): what posts to an
      -- account, what accumulates into it and what is booked on it.
      ('catalogo', 'acumula', 'catalogo', 'cuenta'),
      ('chequera', 'cuenta', 'catalogo', 'cuenta'),
      ('usuario', 'cuenta', 'catalogo', 'cuenta'),
      ('movipoliza', 'cuenta', 'catalogo', 'cuenta'),
      ('saldocuenta', 'cuenta', 'catalogo', 'cuenta'),
      ('saldocierre', 'cuenta', 'catalogo', 'cuenta'),
      ('productoa', 'cuentaactivovigente', 'catalogo', 'cuenta'),
      ('productoa', 'cuentaactivovencida', 'catalogo', 'cuenta'),
      ('productoa', 'cuentanordevvig', 'catalogo', 'cuenta'),
      ('productoa', 'cuentanordevven', 'catalogo', 'cuenta'),
      ('productoa', 'cuentamoradevvig', 'catalogo', 'cuenta'),
      ('productoa', 'cuentamoradevven', 'catalogo', 'cuenta'),
      ('productoa', 'cuentaactivoreserva', 'catalogo', 'cuenta'),
      ('productoa', 'cuentapasivoiva', 'catalogo', 'cuenta'),
      ('productoa', 'cuentapasivoide', 'catalogo', 'cuenta'),
      ('productoa', 'cuentainteresnormal', 'catalogo', 'cuenta'),
      ('productoa', 'cuentainteresmoratorio', 'catalogo', 'cuenta'),
      ('productoa', 'cuentaintnornocobvig', 'catalogo', 'cuenta'),
      ('productoa', 'cuentaintmornocobvig', 'catalogo', 'cuenta'),
      ('productoa', 'cuentaintnornocobven', 'catalogo', 'cuenta'),
      ('productoa', 'cuentaintmornocobven', 'catalogo', 'cuenta'),
      ('productoa', 'cuentagastosreserva', 'catalogo', 'cuenta'),
      ('productoa', 'cuentaordendeudornormal', 'catalogo', 'cuenta'),
      ('productoa', 'cuentaintnorbon', 'catalogo', 'cuenta'),
      ('productoa', 'cuentaintmorbon', 'catalogo', 'cuenta'),
      ('productoa', 'cuentaordenacredornormal', 'catalogo', 'cuenta'),
      ('productoa', 'cuentaordenacredormora', 'catalogo', 'cuenta'),
      ('productoa', 'cuentaordendeudormora', 'catalogo', 'cuenta'),
      ('productop', 'cuentamovimiento', 'catalogo', 'cuenta'),
      ('productop', 'cuentaisr', 'catalogo', 'cuenta'),
      ('productop', 'cuentaide', 'catalogo', 'cuenta'),
      ('productop', 'cuentaintpagado', 'catalogo', 'cuenta'),
      ('productop', 'cuentaordendeudor', 'catalogo', 'cuenta'),
      ('productop', 'cuentaordenacredor', 'catalogo', 'cuenta'),
      ('productop', 'cuentaintdevengado', 'catalogo', 'cuenta'),
      ('productop', 'cuentaintdevnopagado', 'catalogo', 'cuenta'),
      ('productop', 'cuentaiva', 'catalogo', 'cuenta'),
      ('proveedor', 'cuentaproveedor0', 'catalogo', 'cuenta'),
      ('proveedor', 'cuentaproveedorsubtotal', 'catalogo', 'cuenta'),
      ('proveedor', 'cuentaproveedoriva', 'catalogo', 'cuenta'),
      ('proveedor', 'cuentaproveedorexcento', 'catalogo', 'cuenta'),
      ('proveedor', 'cuentacompras0', 'catalogo', 'cuenta'),
      ('proveedor', 'cuentacompras16', 'catalogo', 'cuenta'),
      ('proveedor', 'cuentaiva', 'catalogo', 'cuenta')
    ) r(tabla, columna, catalogo, llave)
$$;
COMMENT ON FUNCTION auditoria.referencias() IS
  'Las referencias de las tablas: llaves foráneas, las que revisan treferencia y treferenciada y las que escriben las operaciones';

-- Every reference names a row that is there. One line per row that names
-- nothing, keyed by the row's primary key, with each broken column and the
-- value it holds (an id or a key: never a name).
--
-- A key of text is compared as its catalogue's type compares it, without
-- trailing blanks (a series is char(3)); a number as a number.
-- The rows whose references name nothing, of the references that start or
-- end in one of p_tablas (every reference when NULL): a new row naming
-- nothing, or a row removed that others name. The search (scripts/simula)
-- asks it after each commit for the tables the commit wrote.
CREATE FUNCTION auditoria.referencias_rotas(p_tablas text[] DEFAULT NULL)
RETURNS TABLE(tabla text, clave text, detalle text)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  r         record;
  v_clave   text;
  v_valor   text;
  v_ninguna text;
  v_une     text;
  v_partes  text[] := '{}';
BEGIN
  FOR r IN
    SELECT x.tabla, x.columnas, x.catalogo, x.llaves, x.cero, x.ninguna,
           (SELECT array_agg(a.attname::text ORDER BY n.o)
              FROM pg_index i CROSS JOIN LATERAL unnest(i.indkey) WITH ORDINALITY n(c, o)
              JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = n.c
             WHERE i.indrelid = to_regclass(format('public.%I', x.tabla)) AND i.indisprimary) AS primaria,
           (SELECT array_agg(t.typcategory = 'S' ORDER BY n.o)
              FROM unnest(x.llaves) WITH ORDINALITY n(c, o)
              JOIN pg_attribute a ON a.attrelid = to_regclass(format('public.%I', x.catalogo)) AND a.attname = n.c
              JOIN pg_type t ON t.oid = a.atttypid) AS texto
      FROM auditoria.referencias() x
     WHERE p_tablas IS NULL OR x.tabla = ANY (p_tablas) OR x.catalogo = ANY (p_tablas)
     ORDER BY 1, 2
  LOOP
    -- The row's key as auditoria.clave prints it ("prestamoid=4"); a table
    -- without one by its physical place.
    SELECT coalesce(string_agg(format('%L, r.%I::text', p, p), ', ' ORDER BY o), '''ctid'', r.ctid::text')
      INTO v_clave FROM unnest(r.primaria) WITH ORDINALITY u(p, o);
    -- The columns and their values ("promotor=ZZZ"); what "none" is; and
    -- the catalogue row they name.
    SELECT string_agg(format('%L || ''='' || r.%I::text', c, c), ' || '' '' || ' ORDER BY o),
           string_agg(format('r.%I IS NULL', c)
                      || CASE WHEN NOT r.cero THEN ''
                              WHEN r.texto[o] THEN format(' OR btrim(r.%I::text) = ''''', c)
                              ELSE format(' OR r.%I::text = ''0''', c) END
                      || CASE WHEN r.ninguna IS NOT NULL THEN format(' OR btrim(r.%I::text) = %L', c, r.ninguna)
                              ELSE '' END, ' OR ' ORDER BY o),
           string_agg(CASE WHEN r.texto[o] THEN format('k.%I = rtrim(r.%I::text)::%s', r.llaves[o], c,
                                                       (SELECT l.tipo FROM public.freferenciallave(r.catalogo, r.llaves[o]) l))
                           ELSE format('k.%I = r.%I', r.llaves[o], c) END, ' AND ' ORDER BY o)
      INTO v_valor, v_ninguna, v_une
      FROM unnest(r.columnas) WITH ORDINALITY u(c, o);
    v_partes := v_partes || format(
      'SELECT %L::text AS tabla, auditoria.clave(%s) AS clave, %s || '' no existe en %s'' AS detalle'
      '  FROM public.%I r WHERE NOT (%s) AND NOT EXISTS (SELECT 1 FROM public.%I k WHERE %s)',
      r.tabla, v_clave, v_valor, r.catalogo, r.tabla, v_ninguna, r.catalogo, v_une);
  END LOOP;
  IF cardinality(v_partes) = 0 THEN
    RETURN;
  END IF;
  RETURN QUERY EXECUTE
    'SELECT x.tabla, x.clave, string_agg(x.detalle, ''; '' ORDER BY x.detalle) FROM ('
    || array_to_string(v_partes, ' UNION ALL ') || ') x GROUP BY x.tabla, x.clave';
END
$$;

CREATE FUNCTION auditoria.inv_referencia_viva() RETURNS TABLE(tabla text, clave text, detalle text)
LANGUAGE sql STABLE AS $$
  SELECT * FROM auditoria.referencias_rotas(NULL)
$$;
COMMENT ON FUNCTION auditoria.inv_referencia_viva() IS
  'Toda referencia nombra un registro que existe: un número o una clave (un promotor, una calificación de buró, una empresa) está en su catálogo, o es 0, vacío o nulo donde eso es «ninguno»';
