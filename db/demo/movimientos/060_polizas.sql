-- Demo journal entries of the head office this month, for "Pólizas": two
-- day-book entries beside the bank movements' ones, the first applied and
-- the second waiting to be applied; and last December's period, closed, so
-- that a copy dated there is refused.
DO $$
DECLARE
  v_fecha date := current_date;
  v_anio  integer := extract(year FROM current_date)::integer;
  v_mes   integer := extract(month FROM current_date)::integer;
  v_per   integer := pabreperiodo(1, v_anio, v_mes, 'ADM');
  v_pol   integer;
BEGIN
  v_pol := ipoliza(1, 'ADM', v_per, v_fecha, 'D', fnopolizasiguiente(1, 'D', v_anio, v_mes),
                   0, 'P', 'PROVISION DE GASTOS DEL MES', NULL);
  PERFORM imovipoliza(1, v_per, v_pol, '5201-01-001', 1250, 0, 'PROV-01', 'PAPELERIA DEL MES', 0, '', '', 0, '', '');
  PERFORM imovipoliza(1, v_per, v_pol, '2101-01-001', 0, 1250, 'PROV-01', 'POR PAGAR', 0, '', '', 0, '', '');
  PERFORM faplicarpoliza(v_pol);

  v_pol := ipoliza(1, 'ADM', v_per, v_fecha, 'D', fnopolizasiguiente(1, 'D', v_anio, v_mes),
                   0, 'P', 'INTERESES COBRADOS EN CAJA', NULL);
  PERFORM imovipoliza(1, v_per, v_pol, '1101-01-001', 450, 0, 'CAJA-07', 'INTERESES', 0, '', '', 0, '', '');
  PERFORM imovipoliza(1, v_per, v_pol, '4101-01-001', 0, 450, '', 'INTERESES', 0, '', '', 0, '', '');

  PERFORM pabreperiodo(1, v_anio - 1, 12, 'ADM');
  PERFORM pcierraperiodo(1, v_anio - 1, 12, 'ADM');
END
$$;
