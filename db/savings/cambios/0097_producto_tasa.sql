-- The rates a savings product has had, each from the day it took effect:
-- a contract without a rate of its own earns, each day, the rate its
-- product had that day, so that changing the product's rate moves only the
-- days from the change on (ftasaproducto, ftramostasaproducto,
-- 410_productop.sql). A product's first rate holds from 1900-01-01, before
-- any contract; a change is dated the day it is saved, and a second change
-- the same day replaces the first (the trigger on productop keeps it).
-- Products that existed before this change kept one rate until now: it is
-- their rate since the beginning. Written to run again.
CREATE TABLE IF NOT EXISTS productoptasa (
  producto   varchar(4) NOT NULL REFERENCES productop(clave) ON DELETE CASCADE,
  desde      date NOT NULL CHECK (desde >= DATE '1900-01-01'),
  tasa       numeric(12,6) NOT NULL CHECK (tasa >= 0 AND tasa < 'Infinity'),
  -- who saved the change and when
  usuario    text NOT NULL DEFAULT session_user,
  registrado timestamptz NOT NULL DEFAULT now(),
  PRIMARY KEY (producto, desde)
);
INSERT INTO productoptasa(producto, desde, tasa)
SELECT p.clave, DATE '1900-01-01', p.tasa FROM productop p
    ON CONFLICT (producto, desde) DO NOTHING;
