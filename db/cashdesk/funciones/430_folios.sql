-- The folio of kind p_tipo of a transaction, drawn for the user p_usuario
-- when the transaction has none of that kind yet. Returns its id.
CREATE FUNCTION ffolioasigna(p_transaccionid integer, p_usuario text, p_tipo integer, p_fecha date)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  v_id     integer;
  v_numero integer;
BEGIN
  IF coalesce(p_transaccionid, 0) <= 0 THEN
    RAISE EXCEPTION 'La operación no tiene número de transacción: no se le puede asignar folio';
  END IF;
  SELECT f.folioid INTO v_id FROM folio f WHERE f.transaccionid = p_transaccionid AND f.tipo = p_tipo;
  IF FOUND THEN
    RETURN v_id;
  END IF;
  -- A counter at the highest number a folio holds has no next one.
  UPDATE usuario u SET folio = u.folio + 1 WHERE u.serie = p_usuario::char(3) AND u.folio < 2147483647
  RETURNING u.folio INTO v_numero;
  IF NOT FOUND THEN
    IF EXISTS (SELECT 1 FROM usuario u WHERE u.serie = p_usuario::char(3)) THEN
      RAISE EXCEPTION 'Los folios del usuario % llegaron al numero mas alto (2147483647): no hay folio siguiente para el recibo',
        rtrim(p_usuario);
    END IF;
    RAISE EXCEPTION 'No existe el usuario % para asignar el folio del recibo', p_usuario;
  END IF;
  INSERT INTO folio(serie, numero, tipo, transaccionid, fecha)
  VALUES (p_usuario::char(3), v_numero, p_tipo, p_transaccionid, coalesce(p_fecha, current_date))
  RETURNING folioid INTO v_id;
  RETURN v_id;
END
$$;
REVOKE EXECUTE ON FUNCTION ffolioasigna(integer,text,integer,date) FROM PUBLIC;

-- The folio text of a registered transaction, as the cash desk shows it:
-- the user's code, a dash and the folio numbers in order ("ADM-15", or
-- "ADM-15,16" for a transaction with two receipts). No row when the
-- transaction has no folio.
CREATE FUNCTION sfoliotransaccion(p_transaccionid integer) RETURNS TABLE(folio text)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(312);
  SELECT string_agg(s.texto, ' ' ORDER BY s.primero)
    FROM (SELECT rtrim(f.serie) || '-' || string_agg(f.numero::text, ',' ORDER BY f.numero) AS texto,
                 min(f.numero) AS primero
            FROM folio f WHERE f.transaccionid = p_transaccionid
           GROUP BY f.serie) s
  HAVING count(*) > 0
$$;

-- The first folio number of a transaction (the receipt reprint starts
-- there). No row when the transaction has no folio.
CREATE FUNCTION ftransaccionfolioinicial(p_transaccionid integer) RETURNS TABLE(folio integer)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(312);
  SELECT min(f.numero) FROM folio f WHERE f.transaccionid = p_transaccionid HAVING count(*) > 0
$$;

-- Loan payments and disbursements registered at the cash desk take their
-- folios as they are written (payments made by a renewal or a restructuring,
-- tipo 1 and 2, print no receipt of their own; lines without a transaction
-- number are not cash-desk lines; the opposite lines of a cancelled folio,
-- reversoid > 0, belong to the folio they undo and draw none).
CREATE FUNCTION tfolioabono() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.tipo = 0 AND NEW.transaccionid > 0 AND NEW.reversoid = 0 THEN
    PERFORM ffolioasigna(NEW.transaccionid, NEW.usuario,
                         CASE WHEN NEW.referenciaid > 0 THEN 3 ELSE 2 END, NEW.fecha);
  END IF;
  RETURN NULL;
END
$$;
CREATE TRIGGER abono_folio AFTER INSERT ON abono FOR EACH ROW EXECUTE FUNCTION tfolioabono();

CREATE FUNCTION tfoliodispersion() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.transaccionid > 0 AND NEW.reversoid = 0 THEN
    PERFORM ffolioasigna(NEW.transaccionid, NEW.usuario, 1, NEW.fecha);
  END IF;
  RETURN NULL;
END
$$;
CREATE TRIGGER dispersion_folio AFTER INSERT ON dispersion FOR EACH ROW
  EXECUTE FUNCTION tfoliodispersion();
