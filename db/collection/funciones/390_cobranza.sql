CREATE FUNCTION sgestion(p_id integer) RETURNS SETOF gestion
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(801);
  SELECT * FROM gestion WHERE p_id IS NULL OR gestionid = p_id ORDER BY gestionid
$$;

-- The event and the action code an action names are of their lists (the
-- action window's "Evento" and "Codigo de Accion"); 0 is none chosen.
CREATE FUNCTION fverificacatalogosgestion(p_eventoid integer, p_codigoaccionid integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF coalesce(p_eventoid, 0) <> 0 AND NOT EXISTS (SELECT 1 FROM evento e WHERE e.eventoid = p_eventoid) THEN
    RAISE EXCEPTION 'El dato «Evento» no corresponde a ningún registro: no existe el evento %', p_eventoid
      USING ERRCODE = 'foreign_key_violation';
  END IF;
  IF coalesce(p_codigoaccionid, 0) <> 0
     AND NOT EXISTS (SELECT 1 FROM codigoaccion c WHERE c.codigoaccionid = p_codigoaccionid) THEN
    RAISE EXCEPTION 'El dato «Código de acción» no corresponde a ningún registro: no existe el código %',
      p_codigoaccionid USING ERRCODE = 'foreign_key_violation';
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificacatalogosgestion(integer, integer) FROM PUBLIC;

-- A collection action of a loan that owes (fverificaprestamocobrable); the
-- collector it names is a collector (fverificagestor), or none.
CREATE FUNCTION igestion(p_dato1 integer, p_eventoid integer, p_gestor text, p_prestamoid integer,
    p_fechagestion date, p_texto text, p_resultado text, p_fechavigencia date, p_dato11 integer,
    p_dato14 integer, p_codigoaccionid integer)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_id integer;
BEGIN
  PERFORM fverificapermiso(801);
  PERFORM fverificafechas(p_fechagestion, p_fechavigencia);
  PERFORM fverificaprestamocobrable(p_prestamoid);
  PERFORM fverificacatalogosgestion(p_eventoid, p_codigoaccionid);
  IF btrim(coalesce(p_gestor, '')) <> '' THEN
    PERFORM fverificagestor(p_gestor);
  END IF;
  INSERT INTO gestion(dato1, eventoid, gestor, prestamoid, fechagestion, texto, resultado,
                      fechavigencia, dato11, dato14, codigoaccionid)
  VALUES (p_dato1, p_eventoid, p_gestor, p_prestamoid, p_fechagestion, p_texto, p_resultado,
          p_fechavigencia, p_dato11, p_dato14, p_codigoaccionid)
  RETURNING gestionid INTO v_id;
  RETURN v_id;
END
$$;

CREATE FUNCTION ugestion(p_id integer, p_eventoid integer, p_gestor text, p_prestamoid integer,
    p_fechagestion date, p_texto text, p_resultado text, p_fechavigencia date, p_dato11 integer,
    p_dato14 integer, p_codigoaccionid integer)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_prestamoid integer;
BEGIN
  PERFORM fverificapermiso(801);
  PERFORM fverificafechas(p_fechagestion, p_fechavigencia);
  -- An action is corrected while its loan owes, and stays on a loan that
  -- owes: once the loan has ended its actions are its history.
  v_prestamoid := (SELECT g.prestamoid FROM gestion g WHERE g.gestionid = p_id);
  IF v_prestamoid IS NULL THEN
    RAISE EXCEPTION 'No existe la gestión %', p_id;
  END IF;
  PERFORM fverificaprestamocobrable(v_prestamoid);
  IF p_prestamoid IS DISTINCT FROM v_prestamoid THEN
    PERFORM fverificaprestamocobrable(p_prestamoid);
  END IF;
  -- An event or code kept as it was is taken as it stands; a new one is
  -- of its list.
  PERFORM fverificacatalogosgestion(
    CASE WHEN p_eventoid IS DISTINCT FROM g.eventoid THEN p_eventoid END,
    CASE WHEN p_codigoaccionid IS DISTINCT FROM g.codigoaccionid THEN p_codigoaccionid END)
     FROM gestion g WHERE g.gestionid = p_id;
  -- The collector of an action kept as it was is taken as it stands (it may
  -- have left since); a new one is a collector.
  IF btrim(coalesce(p_gestor, '')) <> ''
     AND btrim(coalesce(p_gestor, '')) IS DISTINCT FROM
         (SELECT btrim(g.gestor) FROM gestion g WHERE g.gestionid = p_id) THEN
    PERFORM fverificagestor(p_gestor);
  END IF;
  UPDATE gestion SET eventoid = p_eventoid, gestor = p_gestor, prestamoid = p_prestamoid,
         fechagestion = p_fechagestion, texto = p_texto, resultado = p_resultado,
         fechavigencia = p_fechavigencia, dato11 = p_dato11, dato14 = p_dato14,
         codigoaccionid = p_codigoaccionid, fecha12 = current_date, dato13 = left(session_user::text, 7)
   WHERE gestionid = p_id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe la gestión %', p_id;
  END IF;
  RETURN p_id;
END
$$;

-- The 11 columns the client reads.
CREATE VIEW vautorizacion AS
  SELECT autorizacionid, prestamoid, serie, fecha, interesnormal, interesmoratorio, dato6, motivo,
         estatus, clave, clienteid
    FROM autorizacion;

-- By id, and by key (blanks around the key and its case do not matter).
-- One authorisation is for the modules of the windows that look one up;
-- NULL gives every authorisation, keys included, in both: only to the
-- authorisation module. The key of an unused authorisation is the
-- issuer's secret until it is typed: by id, the payment windows read an
-- authorisation only after its key was typed and used, so an unused one
-- comes with its key blank to anyone without the authorisation module
-- (ids are consecutive: walked over them, the keys would be the list).
CREATE FUNCTION sautorizacion(p_id integer) RETURNS SETOF vautorizacion
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(301, 316, 801);
  SELECT fverificapermiso(316) WHERE p_id IS NULL;
  SELECT a.autorizacionid, a.prestamoid, a.serie, a.fecha, a.interesnormal, a.interesmoratorio, a.dato6,
         a.motivo, a.estatus,
         CASE WHEN a.estatus = 0 AND NOT ftienemodulo(316) THEN ''::varchar ELSE a.clave END,
         a.clienteid
    FROM vautorizacion a WHERE p_id IS NULL OR a.autorizacionid = p_id ORDER BY a.autorizacionid
$$;

CREATE FUNCTION sautorizacion(p_clave text) RETURNS SETOF vautorizacion
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(301, 316, 801);
  SELECT fverificapermiso(316) WHERE p_clave IS NULL;
  SELECT * FROM vautorizacion WHERE p_clave IS NULL OR clave = upper(btrim(p_clave))
   ORDER BY autorizacionid
$$;

-- The date comes as the window shows it (dd/mm/yyyy) or as yyyy-mm-dd
-- (ffechatexto); a blank date is refused. An authorisation is dated the
-- day it is issued, the server's today (the window's date is today's and
-- cannot be changed): another day, 01/01/1900 included, is refused, so a
-- key issued today is never filed under another month of the list. A new
-- authorisation always starts unused, whatever status is sent. Returns
-- the id and the key.
CREATE FUNCTION iautorizacion(p_prestamoid integer, p_serie text, p_fecha text,
    p_interesnormal numeric, p_interesmoratorio numeric, p_dato6 integer, p_motivo text,
    p_estatus integer, p_clienteid integer)
RETURNS TABLE(autorizacionid integer, clave varchar)
LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
  v_fecha date;
  v_clave varchar;
  v_id    integer;
BEGIN
  PERFORM fverificapermiso(316);
  PERFORM fverificaimportes(p_interesnormal, p_interesmoratorio);
  p_serie := fverificaserie(p_serie);
  v_fecha := ffechatexto(p_fecha);
  IF v_fecha IS NULL THEN
    RAISE EXCEPTION 'No ha especificado la Fecha';
  ELSIF v_fecha <> current_date THEN
    RAISE EXCEPTION 'La autorización lleva la fecha del día en que se emite, hoy %, no el %',
      to_char(current_date, 'DD/MM/YYYY'), to_char(v_fecha, 'DD/MM/YYYY')
      USING ERRCODE = 'invalid_parameter_value';
  END IF;
  IF coalesce(p_interesnormal, 0) < 0 OR coalesce(p_interesmoratorio, 0) < 0 THEN
    RAISE EXCEPTION 'Los importes de la autorización no pueden ser negativos';
  END IF;
  -- One issued for a loan or a member names one that exists (0: any).
  IF coalesce(p_prestamoid, 0) <> 0 AND NOT EXISTS (SELECT 1 FROM prestamo p WHERE p.prestamoid = p_prestamoid) THEN
    RAISE EXCEPTION 'El dato «Préstamo» no corresponde a ningún registro: no existe el préstamo %', p_prestamoid
      USING ERRCODE = 'foreign_key_violation';
  END IF;
  IF coalesce(p_clienteid, 0) <> 0 AND NOT EXISTS (SELECT 1 FROM cliente c WHERE c.clienteid = p_clienteid) THEN
    RAISE EXCEPTION 'El dato «Socio» no corresponde a ningún registro: no existe el socio %', p_clienteid
      USING ERRCODE = 'foreign_key_violation';
  END IF;
  LOOP
    v_clave := upper(substr(md5(random()::text || clock_timestamp()::text), 1, 10));
    EXIT WHEN NOT EXISTS (SELECT 1 FROM autorizacion a WHERE a.clave = v_clave);
  END LOOP;
  INSERT INTO autorizacion(prestamoid, serie, fecha, interesnormal, interesmoratorio, dato6, motivo,
                           estatus, clave, clienteid)
  VALUES (coalesce(p_prestamoid, 0), p_serie, v_fecha, round(coalesce(p_interesnormal, 0), 2),
          round(coalesce(p_interesmoratorio, 0), 2), coalesce(p_dato6, 0), p_motivo, 0, v_clave,
          coalesce(p_clienteid, 0))
  RETURNING autorizacion.autorizacionid INTO v_id;
  RETURN QUERY SELECT v_id, v_clave;
END
$$;

-- Whether an authorisation may be used for a member and a loan (0 for a
-- withdrawal): it exists, it has not been used, and one issued for a loan
-- or a member serves only that loan and member. Raises the refusal; the
-- caller that uses it locks the row first.
CREATE FUNCTION fautorizacionlibre(p_id integer, p_clienteid integer, p_prestamoid integer)
RETURNS void LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_a autorizacion%ROWTYPE;
BEGIN
  SELECT * INTO v_a FROM autorizacion a WHERE a.autorizacionid = p_id;
  IF NOT FOUND OR v_a.estatus <> 0 THEN
    RAISE EXCEPTION 'No existe clave de autorización o ya fue utilizada, Verifique !!!';
  END IF;
  IF (v_a.prestamoid <> 0 AND v_a.prestamoid <> coalesce(p_prestamoid, 0))
     OR (v_a.clienteid <> 0 AND v_a.clienteid <> coalesce(p_clienteid, 0)) THEN
    RAISE EXCEPTION 'La autorización fue emitida para otro préstamo o socio, Verifique !!!';
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fautorizacionlibre(integer,integer,integer) FROM PUBLIC;

-- The authorisation prompt's check of a key for a member and a loan: it
-- says whether the key may be used (fautorizacionlibre) and uses nothing.
-- A key authorises the payment or withdrawal it was given for and is used
-- when the cash desk registers that line, in the register's transaction
-- (fusaautorizacion): a line never queued, or a register refused, leaves
-- the key unused.
CREATE FUNCTION fverificaautorizacion(p_id integer, p_clienteid integer, p_prestamoid integer)
RETURNS TABLE(autorizacionid integer)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM fverificapermiso(301, 801);
  PERFORM fautorizacionlibre(p_id, p_clienteid, p_prestamoid);
  RETURN QUERY SELECT p_id;
END
$$;

-- Uses an authorisation for the line being registered (a loan payment, or
-- a withdrawal with loan 0), in the register's transaction: an unused key
-- that may serve this member and loan (fautorizacionlibre) is marked used
-- for them here, so that a refused register leaves it unused. One already
-- claimed with uautorizacionestatus is returned as it stands, for the
-- caller to check that it was claimed for this line. The row lock makes a
-- second register of the same key wait for the first and then find it
-- used. Returns the row (all NULL when there is none).
CREATE FUNCTION fusaautorizacion(p_id integer, p_clienteid integer, p_prestamoid integer)
RETURNS autorizacion LANGUAGE plpgsql AS $$
DECLARE
  v_a autorizacion%ROWTYPE;
BEGIN
  SELECT * INTO v_a FROM autorizacion a WHERE a.autorizacionid = p_id FOR UPDATE;
  IF FOUND AND v_a.estatus = 0 THEN
    PERFORM fautorizacionlibre(p_id, p_clienteid, p_prestamoid);
    -- The loan and member it was issued for stay with it: cancelling the
    -- line that used it frees it as issued (fliberaautorizacion).
    UPDATE autorizacion a SET estatus = 1, clienteid = coalesce(p_clienteid, 0),
           prestamoid = coalesce(p_prestamoid, 0), utilizada = now(),
           prestamoidemision = a.prestamoid, clienteidemision = a.clienteid
     WHERE a.autorizacionid = p_id
    RETURNING a.* INTO v_a;
  END IF;
  RETURN v_a;
END
$$;
REVOKE EXECUTE ON FUNCTION fusaautorizacion(integer,integer,integer) FROM PUBLIC;

-- Claims an authorisation for a member and a loan at once, in its own
-- call: the cash desk's register claims the keys it applies by itself
-- (fusaautorizacion); this stays for a claim made ahead of the register.
-- Only the authorisation module issues a key (iautorizacion). The row lock
-- makes a second teller wait for the first: when the first commits, the
-- second finds the key used and is refused, so a key is never used twice.
-- An authorisation issued for a loan or a member is claimed only for that
-- loan and member.
CREATE FUNCTION uautorizacionestatus(p_id integer, p_clienteid integer, p_prestamoid integer)
RETURNS TABLE(autorizacionid integer)
LANGUAGE plpgsql AS $$
#variable_conflict use_column
BEGIN
  PERFORM fverificapermiso(301, 801, 802);
  PERFORM 1 FROM autorizacion a WHERE a.autorizacionid = p_id FOR UPDATE;
  -- Refused when used already; fusaautorizacion then marks it used.
  PERFORM fautorizacionlibre(p_id, p_clienteid, p_prestamoid);
  PERFORM fusaautorizacion(p_id, p_clienteid, p_prestamoid);
  RETURN QUERY SELECT p_id;
END
$$;
-- No window claims a key ahead of the register any more: the register's own
-- step marks it used (fusaautorizacion). Maintenance only.
REVOKE EXECUTE ON FUNCTION uautorizacionestatus(integer,integer,integer) FROM PUBLIC;
