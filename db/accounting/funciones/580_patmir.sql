-- The PATMIR programme's report: the members registered over a range of
-- dates with their holdings and loans, in the programme's 42 columns, and
-- the programme's layout file made of the first 41. It sits here, after the
-- savings, loans and collection areas, because it reads their balance
-- rules (fsaldoscontratos, fencarterafecha) and the key range (fcobranzaclave).

-- A field of a "," file: a text holding a comma, a double quote, CR or LF
-- goes between double quotes with its quotes doubled (RFC 4180), so that a
-- name such as "PEREZ, JUAN" stays one field; any other text as it is.
CREATE FUNCTION fcampocsv(p_texto text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN p_texto ~ ('[,"' || chr(13) || chr(10) || ']') THEN '"' || replace(p_texto, '"', '""') || '"'
              ELSE coalesce(p_texto, '') END
$$;
REVOKE EXECUTE ON FUNCTION fcampocsv(text) FROM PUBLIC;

-- rpatmir(branch, from, to, first key, last key, promoter, graduated only)
-- The filters:
--   branch     the member's branch (0: every branch);
--   from, to   the day the member was registered (cliente.fechaalta) lies
--              between them, both included; a range backwards holds nobody;
--   keys       the member's key within the range (fcobranzaclave: an empty
--              end is open; the ends are read in capitals); members without
--              a key (applicants) are never reported;
--   promoter   the member's promoter ('' or '<TODOS>': every promoter);
--   graduated  1: only members whose share capital is complete (below).
-- The figures, at the end date `to`:
--   CAP_REQ  the share capital every member must pay in: the required amount
--            of the share-capital product (product classification 3, its
--            montoinicial, as the committee's social capital report reads
--            it; with several such products, the largest); 0.00 without one;
--   CAP_ACU  the member's share capital: the balance of its share-capital
--            contracts (product classification 3) by the one balance rule of
--            contracts (fsaldoscontratos: the balance after the last movement
--            dated on or before the date, 0.00 before the first);
--   complete ("graduated") when CAP_ACU >= CAP_REQ and CAP_ACU > 0.00: a
--            member who has paid in nothing is never complete;
--   SLD_AV   the balance of its savings on demand (classification 1);
--   SLD_DPF  the balance of its fixed-term deposits (classification 2);
--   SLD_CRT  the capital balance of all its loans in the portfolio at the
--            date (fencarterafecha, every branch, one call: open then and
--            not written off by then, a written-off loan being out of the
--            portfolio's figures);
--   FEC_INI_CRE, FEC_VEN_CRE, MTO_CRE  delivery date, maturity and amount
--            of its latest loan in that portfolio (by delivery date, then
--            loan id); empty without one.
-- Amounts with two decimals and no thousands separator; dates yyyy-mm-dd
-- (empty when not captured). APE_NOM is "PATERNO MATERNO NOMBRE" with the
-- blanks squeezed, or a company's name (fcobranzanombre); SEXO is "M" for
-- a woman (sexo 1) and "H" for a man; POBOX the five-digit postal code; the municipality has
-- no key of its own, so CVE_MUN is its id.
-- The system keeps no remittances, no life or other insurance policies, no
-- record of services and no technology type, nor the indicator (IND) or the
-- regular balance (SLD_REG): IND, SLD_REG, FEC_REM_NAC, SLD_REM_NAC,
-- FEC_REM_INT, SLD_REM_INT, FEC_INI_SEG_VIDA, FEC_VEN_SEG_VIDA, SUM_ASEG,
-- VAL_PRIMA_SEG_VIDA, FEC_INI_OTROS_SEG, FEC_VEN_OTROS_SEG,
-- SUM_ASEG_OTROS_SEG, VAL_PRIMA_OTROS_ASEG, REG_SERV and TIP_TEC are empty.
-- FEC_COR is the end date. One row per member, by key.
CREATE FUNCTION rpatmir(p_sucursalid integer, p_desde date, p_hasta date, p_declave text, p_aclave text,
                        p_promotor text, p_graduados integer)
RETURNS TABLE(cve_sacpyc text, cve_pa text, id_socio text, num_ide text, ape_nom text, fec_nac text,
              sexo text, fec_ins text, ind text, pobox text, dir_nom text, cve_loc text, nom_loc text,
              cve_mun text, nom_mun text, cve_est text, nom_est text, cap_req text, cap_acu text,
              sld_av text, sld_dpf text, sld_crt text, sld_reg text, fec_ini_cre text, fec_ven_cre text,
              mto_cre text, fec_rem_nac text, sld_rem_nac text, fec_rem_int text, sld_rem_int text,
              fec_ini_seg_vida text, fec_ven_seg_vida text, sum_aseg text, val_prima_seg_vida text,
              fec_ini_otros_seg text, fec_ven_otros_seg text, sum_aseg_otros_seg text,
              val_prima_otros_aseg text, reg_serv text, fec_cor text, tip_tec text, promotor text)
LANGUAGE sql STABLE SET jit = off AS $$
  SELECT fverificapermiso(513);
  SELECT fverificafechas(p_desde, p_hasta);
  WITH socios AS MATERIALIZED (
    SELECT c.*, (SELECT coalesce(max(pp.montoinicial), 0.00) FROM productop pp
                  WHERE pp.clasificacionproductoid = 3) AS requerido
      FROM cliente c
     WHERE (coalesce(p_sucursalid, 0) = 0 OR c.sucursalid = p_sucursalid)
       AND c.fechaalta::date BETWEEN p_desde AND p_hasta
       AND btrim(c.clave) <> ''
       AND fcobranzaclave(btrim(c.clave), p_declave, p_aclave)
       AND (coalesce(btrim(p_promotor), '') IN ('', '<TODOS>') OR btrim(c.promotor) = btrim(p_promotor))),
  haberes AS (
    SELECT * FROM fhaberesfecha(p_hasta, ARRAY(SELECT x.clienteid FROM socios x))),
  cartera AS (
    SELECT f.clienteid, f.saldocapital, f.fechaentrega, f.fechavencimiento, f.monto,
           row_number() OVER (PARTITION BY f.clienteid ORDER BY f.fechaentrega DESC, f.prestamoid DESC) AS orden,
           sum(f.saldocapital) OVER (PARTITION BY f.clienteid) AS saldo
      FROM fencarterafecha(0, p_hasta) f
     WHERE f.clienteid IN (SELECT x.clienteid FROM socios x)),
  filas AS (
    SELECT s.*, coalesce(h.social, 0.00) AS social, coalesce(h.vista, 0.00) AS vista,
           coalesce(h.plazo, 0.00) AS plazo, k.saldo, k.fechaentrega AS entrega,
           k.fechavencimiento AS vence, k.monto AS montocredito
      FROM socios s
      LEFT JOIN haberes h ON h.clienteid = s.clienteid
      LEFT JOIN cartera k ON k.clienteid = s.clienteid AND k.orden = 1
     WHERE coalesce(p_graduados, 0) <> 1 OR (coalesce(h.social, 0.00) >= s.requerido AND coalesce(h.social, 0.00) > 0))
  SELECT coalesce(btrim(pa.clavesacpyc), ''), coalesce(btrim(pa.clavepa), ''),
         btrim(f.clave), coalesce(nullif(btrim(f.curp), ''), btrim(f.noidentificacion)),
         fcobranzanombre(f.personaid, f.razonsocial, f.paterno, f.materno, f.nombre),
         CASE WHEN f.fechanacimiento > DATE '1900-01-01' THEN to_char(f.fechanacimiento, 'YYYY-MM-DD') ELSE '' END,
         CASE WHEN f.sexo = 1 THEN 'M' ELSE 'H' END,
         to_char(f.fechaalta::date, 'YYYY-MM-DD'),
         '',
         CASE WHEN f.cp > 0 THEN lpad(f.cp::text, 5, '0') ELSE '' END,
         coalesce(concat_ws(' ', nullif(btrim(f.calle), ''), nullif(btrim(f.noext), ''),
                            'INT. ' || nullif(btrim(f.noint), ''), 'COL. ' || nullif(btrim(co.nombre), '')), ''),
         coalesce(btrim(lo.clave), ''), coalesce(btrim(lo.nombre), ''),
         coalesce(mu.municipioid::text, ''), coalesce(btrim(mu.nombre), ''),
         coalesce(btrim(es.clave), ''), coalesce(btrim(es.nombre), ''),
         round(f.requerido, 2)::text, round(f.social, 2)::text, round(f.vista, 2)::text,
         round(f.plazo, 2)::text, round(coalesce(f.saldo, 0.00), 2)::text,
         '',
         coalesce(to_char(f.entrega, 'YYYY-MM-DD'), ''), coalesce(to_char(f.vence, 'YYYY-MM-DD'), ''),
         coalesce(round(f.montocredito, 2)::text, ''),
         '', '', '', '', '', '', '', '', '', '', '', '', '',
         to_char(p_hasta, 'YYYY-MM-DD'), '', btrim(f.promotor)
    FROM filas f
    LEFT JOIN parametropatmir pa ON pa.parametropatmirid = 1
    LEFT JOIN colonia co ON co.coloniaid = f.coloniaid
    LEFT JOIN localidad lo ON lo.localidadid = f.localidadid
    LEFT JOIN municipio mu ON mu.municipioid = f.municipioid
    LEFT JOIN estado es ON es.estadoid = f.estadoid
   ORDER BY btrim(f.clave)
$$;

-- The programme's layout file as one text: the header line, then one line
-- per row of rpatmir (its first 41 fields, not the promoter) joined by ",",
-- each field quoted by fcampocsv; lines joined by CR LF, the writer adding
-- the last one. '' when no member is reported.
CREATE FUNCTION rpatmirlayout(p_sucursalid integer, p_desde date, p_hasta date, p_declave text, p_aclave text,
                              p_promotor text, p_graduados integer)
RETURNS TABLE(texto text)
LANGUAGE sql STABLE SET jit = off AS $$
  SELECT fverificapermiso(513);
  SELECT fverificafechas(p_desde, p_hasta);
  WITH lineas AS (
    SELECT r.ordinality AS n, (SELECT string_agg(fcampocsv(u.v), ',' ORDER BY u.i)
                 FROM unnest(ARRAY[r.cve_sacpyc, r.cve_pa, r.id_socio, r.num_ide, r.ape_nom, r.fec_nac, r.sexo,
                                   r.fec_ins, r.ind, r.pobox, r.dir_nom, r.cve_loc, r.nom_loc, r.cve_mun,
                                   r.nom_mun, r.cve_est, r.nom_est, r.cap_req, r.cap_acu, r.sld_av, r.sld_dpf,
                                   r.sld_crt, r.sld_reg, r.fec_ini_cre, r.fec_ven_cre, r.mto_cre, r.fec_rem_nac,
                                   r.sld_rem_nac, r.fec_rem_int, r.sld_rem_int, r.fec_ini_seg_vida,
                                   r.fec_ven_seg_vida, r.sum_aseg, r.val_prima_seg_vida, r.fec_ini_otros_seg,
                                   r.fec_ven_otros_seg, r.sum_aseg_otros_seg, r.val_prima_otros_aseg, r.reg_serv,
                                   r.fec_cor, r.tip_tec]) WITH ORDINALITY AS u(v, i)) AS linea
      FROM rpatmir(p_sucursalid, p_desde, p_hasta, p_declave, p_aclave, p_promotor, p_graduados)
           WITH ORDINALITY AS r)
  SELECT coalesce((SELECT 'CVE_SACPYC,CVE_PA,ID_SOCIO,NUM_IDE,APE_NOM,FEC_NAC,SEXO,FEC_INS,IND,POBOX,DIR_NOM,'
                          'CVE_LOC,NOM_LOC,CVE_MUN,NOM_MUN,CVE_EST,NUM_EST,CAP_REQ,CAP_ACU,SLD_AV,SLD_DPF,'
                          'SLD_CRT,SLD_REG,FEC_INI_CRE,FEC_VEN_CRE,MTO_CRE,FEC_REM_NAC,SLD_REM_NAC,FEC_REM_INT,'
                          'SLD_REM_INT,FEC_INI_SEG_VIDA,FEC_VEN_SEG_VIDA,SUM_ASEG,VAL_PRIMA_SEG_VIDA,'
                          'FEC_INI_OTROS_SEG,FEC_VEN_OTROS_SEG,SUM_ASEG_OTROS_SEG,VAL_PRIMA_OTROS_ASEG,REG_SERV,'
                          'FEC_COR,TIP_TEC' || chr(13) || chr(10)
                          || string_agg(l.linea, chr(13) || chr(10) ORDER BY l.n)
                     FROM lineas l HAVING count(*) > 0), '')
$$;
