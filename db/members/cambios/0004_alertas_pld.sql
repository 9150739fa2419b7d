-- What the compliance officer's monitoring shows of an alert, kept with the
-- alert when it is raised: the branch and kind of the operation, the rule
-- that raised it, the operation, its amount and the member's group. An
-- operation raises each rule once: a cash transaction by its id, a loan
-- payment entered outside the cash desk (transaccionid 0) by its payment.
ALTER TABLE alertapld
  ADD COLUMN sucursalid    integer       NOT NULL DEFAULT 0,
  ADD COLUMN tipo          varchar(10)   NOT NULL DEFAULT 'INUSUAL'
                           CHECK (tipo IN ('RELEVANTE', 'INUSUAL')),
  ADD COLUMN regla         varchar(40)   NOT NULL DEFAULT '',
  ADD COLUMN tipooperacion varchar(80)   NOT NULL DEFAULT '',
  ADD COLUMN monto         numeric(14,2) NOT NULL DEFAULT 0,
  ADD COLUMN grupo         varchar(50)   NOT NULL DEFAULT '',
  ADD COLUMN abonoid       integer       NOT NULL DEFAULT 0;

-- Alerts raised before: the member's branch; the cash thresholds' alerts
-- were alerts of relevant cash, named by their threshold (the text they
-- start with), so that asking again for their transaction finds them.
UPDATE alertapld a SET sucursalid = c.sucursalid
  FROM cliente c WHERE c.clienteid = a.clienteid;
UPDATE alertapld a SET tipo = 'RELEVANTE', tipooperacion = 'OPERACION EN CAJA',
       regla = 'UMBRAL ' || u.umbralpldid
  FROM umbralpld u
 WHERE a.transaccionid > 0 AND a.descripcion LIKE u.descripcion || ':%';
UPDATE alertapld SET regla = 'ALERTA ' || alertapldid WHERE regla = '';

CREATE UNIQUE INDEX alertapld_transaccion_regla ON alertapld(transaccionid, regla)
 WHERE transaccionid > 0;
CREATE UNIQUE INDEX alertapld_abono_regla ON alertapld(abonoid, regla)
 WHERE transaccionid = 0 AND abonoid > 0;
CREATE INDEX alertapld_fecha ON alertapld(fecha, alertapldid);

-- The dollar's rate in pesos by day: the institution's (sucursalid 0) or a
-- branch's own. A date without a rate takes the latest one before it.
CREATE TABLE tipocambio (
  fecha      date          NOT NULL,
  sucursalid integer       NOT NULL DEFAULT 0,
  valor      numeric(12,6) NOT NULL CHECK (valor > 0),
  PRIMARY KEY (fecha, sucursalid)
);
