-- Demo for the statements by branch: a second branch, "NORTE", with this
-- month open and two applied entries (members' contributions paid in cash,
-- and a consumer loan paid out of that cash), so that the balance sheet by
-- branch, the consolidated statements and the trial balance of all
-- branches show more than the head office.
INSERT INTO sucursal
  SELECT (jsonb_populate_record(null::sucursal, to_jsonb(s) || jsonb_build_object(
            'sucursalid', 2, 'nombre', 'NORTE', 'esquema', 'norte', 'calle', 'AV. INDEPENDENCIA',
            'noext', '45', 'gerente', 'CARLOS ALBERTO RAMOS VEGA', 'contador', 'SOFÍA IRENE LARA DÍAZ'))).*
    FROM sucursal s WHERE sucursalid = 1;
SELECT setval('sucursal_sucursalid_seq', (SELECT max(sucursalid) FROM sucursal));
SELECT fcreaesquemasucursal('norte');

DO $$
DECLARE
  v_anio integer := extract(year FROM current_date)::integer;
  v_mes  integer := extract(month FROM current_date)::integer;
  v_per  integer := pabreperiodo(2, v_anio, v_mes, 'ADM');
  v_pol  integer;
BEGIN
  v_pol := ipoliza(2, 'ADM', v_per, current_date, 'D', fnopolizasiguiente(2, 'D', v_anio, v_mes),
                   0, 'P', 'APORTACIONES DE SOCIOS NUEVOS', NULL);
  PERFORM imovipoliza(2, v_per, v_pol, '1101-01-001', 20000, 0, 'APORT-01', 'APORTACIONES EN CAJA', 0, '', '', 0, '', '');
  PERFORM imovipoliza(2, v_per, v_pol, '3101-01-001', 0, 20000, 'APORT-01', 'CERTIFICADOS', 0, '', '', 0, '', '');
  PERFORM faplicarpoliza(v_pol);

  v_pol := ipoliza(2, 'ADM', v_per, current_date, 'D', fnopolizasiguiente(2, 'D', v_anio, v_mes),
                   0, 'P', 'PRESTAMO AL CONSUMO', NULL);
  PERFORM imovipoliza(2, v_per, v_pol, '1301-01-001', 12000, 0, 'PREST-01', 'ENTREGA DEL PRESTAMO', 0, '', '', 0, '', '');
  PERFORM imovipoliza(2, v_per, v_pol, '1101-01-001', 0, 12000, 'PREST-01', 'SALIDA DE CAJA', 0, '', '', 0, '', '');
  PERFORM faplicarpoliza(v_pol);
END
$$;
