-- Interest accrual of the loans by accounting period: one row per loan and
-- period, written by fdevengaprestamos (which fdevengaperiodo runs for a
-- month) and read by the loan's accrual history.

CREATE TABLE devengoprestamo (
  prestamoid              integer NOT NULL REFERENCES prestamo ON DELETE CASCADE,
  -- the branch's period (see 510_polizas.sql, loaded later)
  periodoid               integer NOT NULL,
  sucursalid              integer NOT NULL,
  ejercicio               integer NOT NULL,
  periodo                 integer NOT NULL,
  -- the period's last day: the date the figures stand at
  fecha                   date NOT NULL,
  -- capital still owed at that date
  saldoinsoluto           numeric(14,2) NOT NULL DEFAULT 0,
  -- the instalment whose interest was accruing at that date
  noamortizacioninteres   integer NOT NULL DEFAULT 0,
  interesdevengado        numeric(14,2) NOT NULL DEFAULT 0,
  interespagado           numeric(14,2) NOT NULL DEFAULT 0,
  -- the oldest instalment late at that date (0: none)
  noamortizacionmoratorio integer NOT NULL DEFAULT 0,
  moratoriodevengado      numeric(14,2) NOT NULL DEFAULT 0,
  moratoriopagado         numeric(14,2) NOT NULL DEFAULT 0,
  tasanormal              double precision NOT NULL DEFAULT 0,
  tasamoratorio           double precision NOT NULL DEFAULT 0,
  puntos                  double precision NOT NULL DEFAULT 0,
  -- the reference rate (TIE) and its date, for loans at a variable rate
  tie                     double precision NOT NULL DEFAULT 0,
  fechatie                date,
  usuario                 varchar(63) NOT NULL DEFAULT '',
  registrado              timestamptz NOT NULL DEFAULT now(),
  PRIMARY KEY (prestamoid, periodoid)
);
CREATE INDEX devengoprestamo_periodo ON devengoprestamo(ejercicio, periodo);
