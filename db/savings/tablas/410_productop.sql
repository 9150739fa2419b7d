-- Savings products: the deposit and investment products that members'
-- contracts are opened with. The 29 columns come in the order the client
-- reads (sproductop) and sends (iproductopc, uproductopc). Flags are 0 or 1.
--
-- Rules the cash functions take from a product: `aceptadepositos` and
-- `aceptaretiros` allow deposits and withdrawals (fdeposito, fretiro);
-- `autorizacionretiro` makes every withdrawal need a claimed authorisation.
-- The other flags and the ledger accounts are read by the accounting and
-- interest processes; a product's `activo` flag only governs new contracts.
CREATE TABLE productop (
  clave                    varchar(4) PRIMARY KEY CHECK (btrim(clave) <> ''),
  cuentamovimiento         varchar(40) NOT NULL DEFAULT '',
  cuentaisr                varchar(40) NOT NULL DEFAULT '',
  cuentaide                varchar(40) NOT NULL DEFAULT '',
  cuentaintpagado          varchar(40) NOT NULL DEFAULT '',
  cuentaordendeudor        varchar(40) NOT NULL DEFAULT '',
  cuentaordenacredor       varchar(40) NOT NULL DEFAULT '',
  clasificacionproductoid  integer NOT NULL REFERENCES clasificacionproducto,
  -- the product that receives the yield; '' for none
  productorendimiento      varchar(4) NOT NULL DEFAULT '',
  descripcion              varchar(40) NOT NULL,
  manejasaldo              integer NOT NULL DEFAULT 1 CHECK (manejasaldo IN (0, 1)),
  aceptadepositos          integer NOT NULL DEFAULT 1 CHECK (aceptadepositos IN (0, 1)),
  aceptaretiros            integer NOT NULL DEFAULT 1 CHECK (aceptaretiros IN (0, 1)),
  aplicaide                integer NOT NULL DEFAULT 0 CHECK (aplicaide IN (0, 1)),
  aplicaisr                integer NOT NULL DEFAULT 0 CHECK (aplicaisr IN (0, 1)),
  manejacuentaorden        integer NOT NULL DEFAULT 0 CHECK (manejacuentaorden IN (0, 1)),
  tasa                     numeric(12,6) NOT NULL DEFAULT 0 CHECK (tasa >= 0),
  plazoinicial             integer NOT NULL DEFAULT 0,
  plazofinal               integer NOT NULL DEFAULT 0,
  montoinicial             numeric(14,2) NOT NULL DEFAULT 0,
  montofinal               numeric(14,2) NOT NULL DEFAULT 0,
  plazodefault             integer NOT NULL DEFAULT 0,
  retirorendimientomensual integer NOT NULL DEFAULT 0 CHECK (retirorendimientomensual IN (0, 1)),
  cuentaintdevengado       varchar(40) NOT NULL DEFAULT '',
  cuentaintdevnopagado     varchar(40) NOT NULL DEFAULT '',
  autorizacionretiro       integer NOT NULL DEFAULT 0 CHECK (autorizacionretiro IN (0, 1)),
  activo                   integer NOT NULL DEFAULT 1 CHECK (activo IN (0, 1)),
  cuentaiva                varchar(40) NOT NULL DEFAULT '',
  aplicaiva                integer NOT NULL DEFAULT 0 CHECK (aplicaiva IN (0, 1))
);
