-- Demo bank movements of the head office's account this month, each with the
-- journal entry that books it, as "Movimientos tesoreria" saves them: a
-- deposit of 20,000.00 in cash, a cheque of 3,480.00 to the stationery
-- supplier and a bank commission of 150.00 (so that "Conciliacion", the
-- cheque and entry printing and "Reporte de movimientos" have something to
-- show).
DO $$
DECLARE
  v_fecha date := date_trunc('month', current_date)::date;
  v_per   integer := pabreperiodo(1, extract(year FROM v_fecha)::integer,
                                  extract(month FROM v_fecha)::integer, 'ADM');
  v_pol   integer;
  v_linea integer;
  v_prov  text := (SELECT razonsocial FROM proveedor WHERE clave = 'PAP001');

BEGIN
  -- The deposit: debit the bank, credit savings.
  v_pol := ipoliza(1, 'ADM', v_per, v_fecha, 'I',
                   fnopolizasiguiente(1, 'I', extract(year FROM v_fecha)::integer,
                                      extract(month FROM v_fecha)::integer),
                   0, '', 'DEPOSITO EN BANCO', NULL);
  v_linea := imovipoliza(1, v_per, v_pol, '1102-01-001', 20000, 0, '', 'BANCO', 0, '', '', 0, '', '');
  PERFORM imovipoliza(1, v_per, v_pol, '2101-01-001', 0, 20000, '', 'AHORRO', 0, '', '', 0, '', '');
  PERFORM imovibanco(0, 0, 0, 'ADM', 0, v_fecha, v_per, v_pol, 1, v_linea, 0, '', '',
                     'DEPOSITO DE VENTANILLA', 'DE', 20000, 20000);

  -- The cheque: debit expenses, credit the bank; the checkbook's next number.
  v_pol := ipoliza(1, 'ADM', v_per, least(v_fecha + 1, current_date), 'E',
                   fnopolizasiguiente(1, 'E', extract(year FROM v_fecha)::integer,
                                      extract(month FROM v_fecha)::integer),
                   0, '', 'PAGO DE PAPELERIA', NULL);
  v_linea := imovipoliza(1, v_per, v_pol, '1102-01-001', 0, 3480, '', 'BANCO', 0, '', '', 0, '', '');
  PERFORM imovipoliza(1, v_per, v_pol, '5201-01-001', 3480, 0, '', 'PAPELERIA', 0, '', '', 0, '', '');
  PERFORM imovibancor(0, 0, 0, 'ADM', 0, least(v_fecha + 1, current_date), v_per, v_pol, 1, 0, v_linea, '',
                      fchequesiguiente(1)::text, v_prov, 'CH', 3480);

  -- The bank's commission.
  v_pol := ipoliza(1, 'ADM', v_per, least(v_fecha + 2, current_date), 'E',
                   fnopolizasiguiente(1, 'E', extract(year FROM v_fecha)::integer,
                                      extract(month FROM v_fecha)::integer),
                   0, '', 'COMISION BANCARIA', NULL);
  v_linea := imovipoliza(1, v_per, v_pol, '1102-01-001', 0, 150, '', 'BANCO', 0, '', '', 0, '', '');
  PERFORM imovipoliza(1, v_per, v_pol, '5202-01-001', 150, 0, '', 'COMISION', 0, '', '', 0, '', '');
  PERFORM imovibancor(0, 0, 0, 'ADM', 0, least(v_fecha + 2, current_date), v_per, v_pol, 1, 0, v_linea, '', '',
                      'BANCO MERCANTIL', 'CO', 150);
END
$$;
