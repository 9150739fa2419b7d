-- Demo cash desk: two transactions of the demo member SJ000100 registered
-- today at the till by the administrator, the way the cash desk registers
-- them (the transaction number, the savings movement with its folio, the
-- count of notes, then the alert raiser, which finds nothing to raise): a
-- cash deposit of 1,500.00 (a 1,000 and a 500 note) and a withdrawal of
-- 350.00 (200, 100 and 50 notes), so that "Corte de caja" opens on a day
-- with 1,150.00 in the till and the folios and cash-deposit reports have
-- something to show.
DO $$
DECLARE
  v_ah integer := (SELECT c.contratoid FROM contrato c WHERE c.clienteid = 1 AND c.producto = 'AH'
                    ORDER BY c.contratoid LIMIT 1);
  v_tr integer;
BEGIN
  v_tr := utransaccionid(1);
  PERFORM fdeposito(v_tr, 1, 0, v_ah, 'ADM', current_date, 'AH', 1500, 1500, 'DEPOSITO EN VENTANILLA');
  PERFORM itabulacion(1, 1, 1, 1000, 1000, '', '', '', v_tr);
  PERFORM itabulacion(1, 2, 1, 500, 500, '', '', '', v_tr);
  PERFORM fbuscaalertapld(v_tr);

  v_tr := utransaccionid(1);
  PERFORM fretiro(v_tr, 1, 0, v_ah, 'ADM', current_date, 'AH', 350, 0, 'RETIRO EN VENTANILLA', 0);
  PERFORM itabulacion(1, 3, -1, 200, -200, '', '', '', v_tr);
  PERFORM itabulacion(1, 4, -1, 100, -100, '', '', '', v_tr);
  PERFORM itabulacion(1, 5, -1, 50, -50, '', '', '', v_tr);
  PERFORM fbuscaalertapld(v_tr);
END
$$;
