-- Two changes to the savings tables that were made before table changes
-- had files of their own (db/savings/tablas/401_instrumento_redondeo.sql and
-- 441_movimientos_dispersion.sql): a database loaded by a program of that
-- time has neither, one loaded since has both. Either way it ends as a
-- fresh load leaves it.

-- The rounding instrument of the cash tabulation: 17, REDONDEO, which the
-- teller never counts (tabulable 0) and the register writes when the coins
-- in use cannot make a transaction's net to the cent. The program knows the
-- rounding by its id, so an instrument 17 that is something else stops the
-- upgrade rather than be taken for it.
ALTER TABLE instrumento ADD COLUMN IF NOT EXISTS tabulable integer NOT NULL DEFAULT 1;
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_constraint
                  WHERE conrelid = 'instrumento'::regclass AND conname = 'instrumento_tabulable_check') THEN
    ALTER TABLE instrumento ADD CONSTRAINT instrumento_tabulable_check CHECK (tabulable IN (0, 1));
  END IF;
  IF EXISTS (SELECT 1 FROM instrumento i
              WHERE i.instrumentoid = 17 AND (i.descripcion <> 'REDONDEO' OR i.valor <> 0)) THEN
    RAISE EXCEPTION 'El instrumento 17 (%) no es el redondeo de la caja: el programa usa el 17 para el redondeo; dele otra clave a ese instrumento antes de actualizar',
      (SELECT i.descripcion FROM instrumento i WHERE i.instrumentoid = 17);
  END IF;
END
$$;
INSERT INTO instrumento(instrumentoid, descripcion, valor, tabulable) VALUES (17, 'REDONDEO', 0, 0)
ON CONFLICT (instrumentoid) DO NOTHING;
UPDATE instrumento SET tabulable = 0 WHERE instrumentoid = 17 AND tabulable <> 0;

-- The deposit that pays a loan disbursement into the borrower's contract
-- carries the disbursement's id; 0 for a deposit or withdrawal made at the
-- desk. The movements recorded before are all of the desk: a disbursement
-- was paid out then, never deposited into a contract, so 0 is right for
-- every one of them.
ALTER TABLE movimientoahorro ADD COLUMN IF NOT EXISTS dispersionid integer NOT NULL DEFAULT 0;
CREATE INDEX IF NOT EXISTS movimientoahorro_dispersion ON movimientoahorro(dispersionid)
  WHERE dispersionid > 0;
