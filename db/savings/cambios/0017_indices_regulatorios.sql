-- The indexes the month and quarter reports for the supervisor and the
-- prevention desk stand on, so that none of them reads a large table whole:
--   * a contract's balance at a date is the balance of its last movement up
--     to that day (by date, then movement): one step back in
--     movimientoahorro_contrato_fecha finds it;
--   * a month's savings movements and loan payments (the cash reports, the
--     quarter's counts), by date;
--   * a branch's contracts of a product (the share capital report).
CREATE INDEX movimientoahorro_contrato_fecha ON movimientoahorro(contratoid, fecha, movimientoid);
CREATE INDEX movimientoahorro_fecha ON movimientoahorro(fecha);
CREATE INDEX abono_fecha ON abono(fecha);
CREATE INDEX contrato_sucursal_producto ON contrato(sucursalid, producto);
