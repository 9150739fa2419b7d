-- Two loan lists for outside bodies (Préstamos > Reportes): the housing
-- loans the national housing agency is told about (module 516) and the
-- loans financed on a funder's line, in the funder's 38-field layout
-- (module 509). Both read the loans at a date, one call each, so that a
-- report dated in the past shows the past: the housing list the portfolio
-- (fencarterafecha: no written-off loan), the funder's list the position
-- (fcarterafecha), since it lists its loans by their status, a written-off
-- one as CASTIGADO with what it owes.

-- The housing loans at a date: the loans of the portfolio of branch
-- p_sucursalid (0: every branch) at p_fecha (fencarterafecha: delivered by
-- then, still owing then and not written off by then, only payments dated
-- on or before it counting) whose purpose is housing (prestamo.finalidad
-- 3, VIVIENDA).
--   clave    the loan number (the loan id when it has none);
--   curp     the borrower's CURP;
--   nombre   the borrower's name (fnombresocio);
--   monto    the amount lent, two decimals;
--   saldo    the capital owed at the date (what was lent less the capital
--            of the payments dated on or before it), two decimals;
--   estatus  "VIGENTE" when the portfolio counts the loan in force at the
--            date (90 days late or less), else "VENCIDO".
-- In loan-number order.
CREATE FUNCTION rprestamosconavi(p_sucursalid integer, p_fecha date)
RETURNS TABLE(clave text, curp text, nombre text, monto text, saldo text, estatus text)
LANGUAGE sql STABLE SET jit = off AS $$
  SELECT fverificapermiso(516);
  SELECT fverificafechas(p_fecha);
  SELECT coalesce(nullif(btrim(c.noprestamo), ''), c.prestamoid::text),
         cl.curp::text,
         fnombresocio(cl.personaid, cl.razonsocial, cl.nombre, cl.paterno, cl.materno),
         round(c.monto, 2)::text,
         round(c.saldocapital, 2)::text,
         CASE WHEN c.estatus = 'VIGENTE' THEN 'VIGENTE' ELSE 'VENCIDO' END
    FROM fencarterafecha(coalesce(p_sucursalid, 0), p_fecha) c
    JOIN prestamo p ON p.prestamoid = c.prestamoid
    JOIN cliente cl ON cl.clienteid = c.clienteid
   WHERE p.finalidad = 3
   ORDER BY 1, c.prestamoid
$$;

-- The loans on a funder's line, delivered in a range of dates.
-- Which loans: those of branch p_sucursalid (0: every branch) delivered
-- (fechaentrega) from p_desde to p_hasta, both included, that were
-- delivered at all (not a request, an authorisation waiting, a cancelled
-- or a rejected loan), and that stand on a funder's line: any of the
-- funder's references kept on the loan (its client, line, drawdown or
-- contract at the funder) is filled in, or its source of funds
-- (fondeoid) is a funder other than the cooperative's own resources
-- (fondeo.tipo 1). Narrowed by
--   * the member key range p_declave .. p_aclave as typed (fcobranzaclave:
--     case and surrounding blanks do not matter, an empty end is open);
--   * the product key p_producto and the promoter p_promotor (the loan's
--     promotor): empty or '<TODOS>' are any;
--   * p_estatus, the position of the window's status list: 0 ("<TODOS>")
--     and -1 (nothing chosen) are every status, k the k-th loan status by
--     ascending id (fcobranzaposicion) compared with the loan's status.
-- The figures at the end of the range come from the loan position at
-- p_hasta (fcarterafecha, one call): a loan paid off by then is no longer
-- in it and shows 0.00 owed and 0 days late; a written-off one shows what
-- it still owes beside its status.
-- The 38 columns, all texts:
--   tipooperacion         the funder's name (fondeo.nombre; '' when none);
--   clienteintermediario, linea, disposicion
--                         the cooperative's client number, line and
--                         drawdown at the funder, as kept on the loan;
--   cliente               the member's key;
--   contrato              the contract at the funder, or the loan number
--                         when none is kept;
--   nombre                fnombresocio;
--   tipopersona           "MORAL" for a legal person, else "FISICA";
--   sexo                  "F" (sexo 1) or "M" for a natural person, '' for
--                         a legal one;
--   curp, rfc             as kept;
--   entidadfederativa     the state of the member's address;
--   tipoproducto          the credit classification of the product
--                         (COMERCIAL, CONSUMO, VIVIENDA);
--   figurajuridica        the person type's description;
--   tipocredito           the loan's purpose (finalidad);
--   productocultivo       the product's description;
--   destino               the destination written on the loan;
--   tipounidad, unidadeshabilitar, riegotemporal, cicloagricola
--                         always '': the system keeps no productive units,
--                         irrigation or farming cycle of a loan;
--   fechaapertura         the delivery date, yyyy-mm-dd;
--   fechavencimiento      the final due date, yyyy-mm-dd ('' when none);
--   monto                 the amount lent, two decimals;
--   moneda                "MXN";
--   periodicidad          by the loan's days between payments: 7 SEMANAL,
--                         14 CATORCENAL, 15 QUINCENAL, 30 MENSUAL, 60
--                         BIMESTRAL, 90 TRIMESTRAL, 180 SEMESTRAL, 360 ANUAL,
--                         other "CADA n DIAS";
--   estatus               the loan's status (estatusprestamo);
--   diasatraso            days late at p_hasta (fcarterafecha.dias);
--   capitalvigente        capital of the instalments not late at p_hasta;
--   interesvigente        interest accrued to p_hasta of the running
--                         instalment (fcarterafecha.interesdevengado);
--   capitalvencido, interesvencido
--                         what the late instalments owe of capital and of
--                         interest at p_hasta;
--   saldo                 the capital owed at p_hasta;
--   fecha                 p_hasta, the date of those figures;
--   tipotasa              "VARIABLE" when the loan's rate stratum (tasaid)
--                         follows a reference, else "FIJA";
--   basereferencia        that reference's description ('' for a fixed rate);
--   puntosadicionales, tasa
--                         the points over the reference and the loan's
--                         annual normal rate (ftasaanual of its monthly
--                         rate), four decimals (rates are not money: they
--                         are not cut to cents).
-- Amounts two decimals, no thousands commas. In member-key order, then
-- delivery date and loan id.
CREATE FUNCTION rprestamosfinanciera(p_sucursalid integer, p_desde date, p_hasta date, p_declave text,
    p_aclave text, p_producto text, p_estatus integer, p_promotor text)
RETURNS TABLE(tipooperacion text, clienteintermediario text, linea text, disposicion text, cliente text,
              contrato text, nombre text, tipopersona text, sexo text, curp text, rfc text,
              entidadfederativa text, tipoproducto text, figurajuridica text, tipocredito text,
              productocultivo text, destino text, tipounidad text, unidadeshabilitar text,
              riegotemporal text, cicloagricola text, fechaapertura text, fechavencimiento text,
              monto text, moneda text, periodicidad text, estatus text, diasatraso text,
              capitalvigente text, interesvigente text, capitalvencido text, interesvencido text,
              saldo text, fecha text, tipotasa text, basereferencia text, puntosadicionales text,
              tasa text)
LANGUAGE sql STABLE SET jit = off AS $$
  SELECT fverificapermiso(509);
  SELECT fverificafechas(p_desde, p_hasta);
  WITH elegido AS (
    SELECT fcobranzaposicion(ARRAY(SELECT e.estatusprestamoid FROM estatusprestamo e), p_estatus) AS id),
  elegidos AS (
    SELECT p.*
      FROM prestamo p
      JOIN cliente cl ON cl.clienteid = p.clienteid
      LEFT JOIN fondeo f ON f.fondeoid = p.fondeoid
      CROSS JOIN elegido z
     WHERE (coalesce(p_sucursalid, 0) = 0 OR p.sucursalid = p_sucursalid)
       AND p.fechaentrega BETWEEN p_desde AND p_hasta
       AND p.estatus NOT IN (1, 2, 5, 7)
       AND (btrim(p.clientefinanciera) <> '' OR btrim(p.lineafinanciera) <> ''
            OR btrim(p.disposicionfinanciera) <> '' OR btrim(p.contratofinanciera) <> ''
            OR coalesce(f.tipo, 1) <> 1)
       AND fcobranzaclave(cl.clave, p_declave, p_aclave)
       AND (fcobranzatodos(p_producto) OR p.producto = btrim(p_producto))
       AND (fcobranzatodos(p_promotor) OR p.promotor = btrim(p_promotor))
       AND (z.id IS NULL OR p.estatus = z.id)),
  cartera AS (
    SELECT c.* FROM fcarterafecha(coalesce(p_sucursalid, 0), p_hasta) c
     WHERE c.prestamoid IN (SELECT e.prestamoid FROM elegidos e))
  SELECT coalesce(f.nombre::text, ''), e.clientefinanciera::text, e.lineafinanciera::text,
         e.disposicionfinanciera::text, cl.clave::text,
         coalesce(nullif(btrim(e.contratofinanciera), ''), nullif(btrim(e.noprestamo), ''),
                  e.prestamoid::text),
         fnombresocio(cl.personaid, cl.razonsocial, cl.nombre, cl.paterno, cl.materno),
         CASE WHEN cl.personaid = 2 THEN 'MORAL' ELSE 'FISICA' END,
         CASE WHEN cl.personaid = 2 THEN '' WHEN cl.sexo = 1 THEN 'F' ELSE 'M' END,
         cl.curp::text, cl.rfc::text, coalesce(es.nombre::text, ''),
         coalesce(cc.descripcion::text, ''), coalesce(pe.descripcion::text, ''),
         coalesce(fi.descripcion::text, ''), coalesce(pa.descripcion::text, ''), e.destino::text,
         '', '', '', '',
         to_char(e.fechaentrega, 'YYYY-MM-DD'),
         CASE WHEN e.fechavencimiento > DATE '1900-01-01' THEN to_char(e.fechavencimiento, 'YYYY-MM-DD')
              ELSE '' END,
         round(e.monto, 2)::text, 'MXN',
         CASE e.periododias WHEN 7 THEN 'SEMANAL' WHEN 14 THEN 'CATORCENAL' WHEN 15 THEN 'QUINCENAL'
                            WHEN 30 THEN 'MENSUAL' WHEN 60 THEN 'BIMESTRAL' WHEN 90 THEN 'TRIMESTRAL'
                            WHEN 180 THEN 'SEMESTRAL' WHEN 360 THEN 'ANUAL'
                            ELSE 'CADA ' || e.periododias || ' DIAS' END,
         coalesce(ep.descripcion::text, ''),
         coalesce(k.dias, 0)::text,
         round(coalesce(k.capitalvigente, 0), 2)::text,
         round(coalesce(k.interesdevengado, 0), 2)::text,
         round(coalesce(k.capitalvencido, 0), 2)::text,
         round(coalesce(k.interesvencido, 0), 2)::text,
         round(coalesce(k.saldocapital, 0), 2)::text,
         to_char(p_hasta, 'YYYY-MM-DD'),
         CASE WHEN t.variable = 1 THEN 'VARIABLE' ELSE 'FIJA' END,
         CASE WHEN t.variable = 1 THEN t.descripcion::text ELSE '' END,
         round(e.puntos::numeric, 4)::text,
         round(ftasaanual(e.tasanormal), 4)::text
    FROM elegidos e
    JOIN cliente cl ON cl.clienteid = e.clienteid
    LEFT JOIN cartera k ON k.prestamoid = e.prestamoid
    LEFT JOIN fondeo f ON f.fondeoid = e.fondeoid
    LEFT JOIN estado es ON es.estadoid = cl.estadoid
    LEFT JOIN productoa pa ON pa.clave = e.producto
    LEFT JOIN clasificacioncredito cc ON cc.clasificacioncreditoid = pa.clasificacion
    LEFT JOIN persona pe ON pe.personaid = cl.personaid
    LEFT JOIN finalidad fi ON fi.finalidadid = e.finalidad
    LEFT JOIN estatusprestamo ep ON ep.estatusprestamoid = e.estatus
    LEFT JOIN tasa t ON t.tasaid = e.tasaid
   ORDER BY cl.clave, e.fechaentrega, e.prestamoid
$$;
