-- Demo for "Ejercicio": the exercise of two years ago at the head office,
-- its twelve months open, with a year's interest earned and expenses paid,
-- closed into the capital account of past results (years close in order:
-- the current year can then be closed from the window, once the entries
-- waiting in "Pólizas", the bank movements' and the day-book's, are applied
-- or cancelled).
SELECT icatalogo('3201-01-001', '3000-00-000', 'RESULTADO DE EJERCICIOS ANTERIORES', 2, 1, 1, '304.01', 1,
                 current_date, 2, 0);
DO $$
DECLARE
  v_anio integer := extract(year FROM current_date)::integer - 2;
  v_mes  integer;
  v_per  integer;
  v_pol  integer;
  -- Last year's December, closed by the entries' demo: no month opens
  -- under a later closed one, so it is opened around this year's work and
  -- closed again after it.
  v_diciembre boolean := EXISTS (SELECT 1 FROM periodo p WHERE p.sucursalid = 1 AND p.ejercicio = v_anio + 1
                                                           AND p.periodo = 12 AND p.abierto = 0);
BEGIN
  IF v_diciembre THEN
    PERFORM pabreperiodo(1, v_anio + 1, 12, 'ADM');
  END IF;
  FOR v_mes IN 1..12 LOOP
    v_per := pabreperiodo(1, v_anio, v_mes, 'ADM');
    IF v_mes IN (3, 6, 9, 12) THEN
      v_pol := ipoliza(1, 'ADM', v_per, make_date(v_anio, v_mes, 28), 'D',
                       fnopolizasiguiente(1, 'D', v_anio, v_mes), 0, 'P', 'INTERESES DEL TRIMESTRE', NULL);
      PERFORM imovipoliza(1, v_per, v_pol, '1101-01-001', 3200, 0, '', 'INTERESES', 0, '', '', 0, '', '');
      PERFORM imovipoliza(1, v_per, v_pol, '4101-01-001', 0, 3200, '', 'INTERESES', 0, '', '', 0, '', '');
      PERFORM faplicarpoliza(v_pol);
      v_pol := ipoliza(1, 'ADM', v_per, make_date(v_anio, v_mes, 28), 'D',
                       fnopolizasiguiente(1, 'D', v_anio, v_mes), 0, 'P', 'GASTOS DEL TRIMESTRE', NULL);
      PERFORM imovipoliza(1, v_per, v_pol, '5201-01-001', 1850, 0, '', 'PAPELERIA Y LIMPIEZA', 0, '', '', 0, '', '');
      PERFORM imovipoliza(1, v_per, v_pol, '1101-01-001', 0, 1850, '', 'PAGO', 0, '', '', 0, '', '');
      PERFORM faplicarpoliza(v_pol);
    END IF;
  END LOOP;
  PERFORM pcierraejercicio('3201-01-001', 'ADM', v_anio, 1);
  IF v_diciembre THEN
    PERFORM pcierraperiodo(1, v_anio + 1, 12, 'ADM');
  END IF;
END
$$;
