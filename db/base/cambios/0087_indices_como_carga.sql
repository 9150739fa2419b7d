-- The indexes that the table files came to write otherwise after some
-- databases were already loaded: those databases kept the earlier ones
-- (the transaction number of a payment, a disbursement and a bank movement
-- indexed only above 0, the folios of a day by date and series, neither the
-- folios of a teller by series and date nor a member's groups). Each index
-- stands here as a fresh load writes it; one that already reads so is left
-- alone, so that the large tables are not indexed again for nothing.
DO $$
DECLARE
  r record;
BEGIN
  FOR r IN
    SELECT *
      FROM (VALUES
        ('abono_transaccion',      'CREATE INDEX abono_transaccion ON public.abono USING btree (transaccionid)'),
        ('dispersion_transaccion', 'CREATE INDEX dispersion_transaccion ON public.dispersion USING btree (transaccionid)'),
        ('movibanco_transaccion',  'CREATE INDEX movibanco_transaccion ON public.movibanco USING btree (transaccionid)'),
        ('folio_fecha',            'CREATE INDEX folio_fecha ON public.folio USING btree (fecha)'),
        ('folio_serie_fecha',      'CREATE INDEX folio_serie_fecha ON public.folio USING btree (serie, fecha)'),
        ('integrante_cliente',     'CREATE INDEX integrante_cliente ON public.integrante USING btree (clienteid, integranteid)')
      ) AS i(nombre, definicion)
  LOOP
    IF pg_get_indexdef(to_regclass('public.' || r.nombre)) IS DISTINCT FROM r.definicion THEN
      EXECUTE format('DROP INDEX IF EXISTS public.%I', r.nombre);
      EXECUTE r.definicion;
    END IF;
  END LOOP;
END
$$;
