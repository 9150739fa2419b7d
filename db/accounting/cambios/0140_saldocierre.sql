-- What a closed month's stored balances (saldocuenta) were when it closed.
-- Closing a month (pcierraperiodo) and closing its exercise (pcierraejercicio,
-- for the year's months it shuts while they still read open) store the
-- month's balances and record them here as well, account by account, so
-- that the auditor can tell a closed month's figures from what they read
-- when it closed (scripts/audita). A month opened again and closed again is
-- recorded again: its closing is its latest one.
--
-- origen: M the month's own closing, E its exercise's closing, A this
-- upgrade (below).
--
-- The upgrade records what every month already closed holds now: the
-- months closed by their own closing (abierto = 0) and the months of a
-- year that a closing shuts (its own live closing entry, tipointerno C, or
-- a later year's of the branch), whose stored balances are those of their
-- last accrual or closing. They are marked A: the figures they held at their
-- closing were not kept before this version, and what they hold at the
-- upgrade is taken for them. A shut month never accrued has no stored
-- balances, and so none recorded; scripts/audita names its figures.
CREATE TABLE saldocierre (
  periodoid     integer NOT NULL REFERENCES periodo ON DELETE CASCADE,
  cuenta        char(40) NOT NULL,
  saldoinicial  numeric(16,2) NOT NULL,
  cargos        numeric(16,2) NOT NULL,
  abonos        numeric(16,2) NOT NULL,
  saldofinal    numeric(16,2) NOT NULL,
  origen        char(1) NOT NULL CHECK (origen IN ('M', 'E', 'A')),
  registrado    timestamptz NOT NULL DEFAULT now(),
  PRIMARY KEY (periodoid, cuenta)
);

INSERT INTO saldocierre(periodoid, cuenta, saldoinicial, cargos, abonos, saldofinal, origen)
SELECT s.periodoid, s.cuenta, s.saldoinicial, s.cargos, s.abonos, s.saldofinal, 'A'
  FROM saldocuenta s
  JOIN periodo pe ON pe.periodoid = s.periodoid
 WHERE pe.abierto = 0
    OR EXISTS (SELECT 1 FROM poliza p JOIN periodo x ON x.periodoid = p.periodoid
                WHERE p.sucursalid = pe.sucursalid AND x.ejercicio >= pe.ejercicio
                  AND p.tipointerno = 'C' AND p.cancelada = 0)
 ORDER BY s.periodoid, s.cuenta;
