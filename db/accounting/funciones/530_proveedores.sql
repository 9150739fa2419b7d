CREATE VIEW vproveedor AS
  SELECT proveedorid, cuentaproveedor0, cuentaproveedorsubtotal, cuentaproveedoriva,
         cuentaproveedorexcento, clave, razonsocial, rfc, calle, noext, noint, colonia, cp, telefono,
         fax, email, horario, limitecredito, saldocredito, diascredito, contacto1, contacto2,
         observaciones, tipo, nombre, estadoid, municipioid, cuentacompras0, cuentacompras16, cuentaiva
    FROM proveedor;

CREATE FUNCTION fvalidaproveedor(p_proveedorid integer, p_clave text, p_razonsocial text,
    p_tipo integer) RETURNS void
LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF coalesce(btrim(p_clave), '') = '' THEN
    RAISE EXCEPTION 'No ha especificado la clave del proveedor';
  END IF;
  IF coalesce(btrim(p_razonsocial), '') = '' THEN
    RAISE EXCEPTION 'No ha especificado la razón social';
  END IF;
  IF coalesce(p_tipo, 0) NOT IN (0, 1, 2) THEN
    RAISE EXCEPTION 'El tipo de proveedor % no es valido', p_tipo;
  END IF;
  IF EXISTS (SELECT 1 FROM proveedor WHERE clave = p_clave AND proveedorid <> coalesce(p_proveedorid, 0)) THEN
    RAISE EXCEPTION 'Ya existe un proveedor con la clave %', p_clave;
  END IF;
END
$$;
REVOKE EXECUTE ON FUNCTION fvalidaproveedor(integer,text,text,integer) FROM PUBLIC;

-- The supplier's seven ledger accounts, each by the label of its list in
-- the supplier's window: one left blank is none (a supplier may be saved
-- without accounts), one given is posted to by the supplier's entries, so
-- it is in the chart and takes postings (fverificacuentaafectable).
CREATE FUNCTION fverificacuentasproveedor(p_clave text, p_cuentaproveedor0 text,
    p_cuentaproveedorsubtotal text, p_cuentaproveedoriva text, p_cuentaproveedorexcento text,
    p_cuentacompras0 text, p_cuentacompras16 text, p_cuentaiva text) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  r record;
BEGIN
  FOR r IN SELECT * FROM (VALUES (1, 'Proveedor 0%', p_cuentaproveedor0),
                                 (2, 'Proveedor Subtotal', p_cuentaproveedorsubtotal),
                                 (3, 'Proveedor Iva', p_cuentaproveedoriva),
                                 (4, 'Proveedor Excento', p_cuentaproveedorexcento),
                                 (5, 'Compras 0%', p_cuentacompras0),
                                 (6, 'Compras 16%', p_cuentacompras16),
                                 (7, 'Cuenta Iva', p_cuentaiva)) c(orden, etiqueta, cuenta)
            WHERE coalesce(btrim(c.cuenta), '') <> '' ORDER BY c.orden LOOP
    PERFORM fverificacuentaafectable(r.cuenta,
      format('la cuenta "%s" del proveedor %s', r.etiqueta, btrim(coalesce(p_clave, ''))));
  END LOOP;
END
$$;
REVOKE EXECUTE ON FUNCTION fverificacuentasproveedor(text,text,text,text,text,text,text,text) FROM PUBLIC;

-- Suppliers (their RFC, payable accounts and credit limit) are written by
-- the accounting module that opens the suppliers' catalogue and its
-- editor.
CREATE FUNCTION iproveedor(p_cuentaproveedor0 text, p_cuentaproveedorsubtotal text,
    p_cuentaproveedoriva text, p_cuentaproveedorexcento text, p_clave text, p_razonsocial text,
    p_rfc text, p_calle text, p_noext text, p_noint text, p_colonia text, p_cp text, p_telefono text,
    p_fax text, p_email text, p_horario text, p_limitecredito numeric, p_saldocredito numeric,
    p_diascredito integer, p_contacto1 text, p_contacto2 text, p_observaciones text, p_tipo integer,
    p_nombre text, p_estadoid integer, p_municipioid integer, p_cuentacompras0 text,
    p_cuentacompras16 text, p_cuentaiva text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
  v_id integer;
BEGIN
  PERFORM fverificapermiso(600);
  PERFORM fverificaimportes(p_limitecredito, p_saldocredito);
  PERFORM fvalidaproveedor(NULL, p_clave, p_razonsocial, p_tipo);
  PERFORM fverificacuentasproveedor(p_clave, p_cuentaproveedor0, p_cuentaproveedorsubtotal, p_cuentaproveedoriva,
                                    p_cuentaproveedorexcento, p_cuentacompras0, p_cuentacompras16, p_cuentaiva);
  INSERT INTO proveedor(cuentaproveedor0, cuentaproveedorsubtotal, cuentaproveedoriva,
      cuentaproveedorexcento, clave, razonsocial, rfc, calle, noext, noint, colonia, cp, telefono, fax,
      email, horario, limitecredito, saldocredito, diascredito, contacto1, contacto2, observaciones,
      tipo, nombre, estadoid, municipioid, cuentacompras0, cuentacompras16, cuentaiva)
  VALUES (p_cuentaproveedor0, p_cuentaproveedorsubtotal, p_cuentaproveedoriva,
      p_cuentaproveedorexcento, p_clave, p_razonsocial, p_rfc, p_calle, p_noext, p_noint, p_colonia,
      p_cp, p_telefono, p_fax, p_email, p_horario, round(coalesce(p_limitecredito, 0), 2),
      round(coalesce(p_saldocredito, 0), 2), coalesce(p_diascredito, 0), p_contacto1, p_contacto2,
      p_observaciones, coalesce(p_tipo, 0), p_nombre, coalesce(p_estadoid, 0),
      coalesce(p_municipioid, 0), p_cuentacompras0, p_cuentacompras16, p_cuentaiva)
  RETURNING proveedorid INTO v_id;
  RETURN v_id;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

CREATE FUNCTION uproveedor(p_proveedorid integer, p_cuentaproveedor0 text,
    p_cuentaproveedorsubtotal text, p_cuentaproveedoriva text, p_cuentaproveedorexcento text,
    p_clave text, p_razonsocial text, p_rfc text, p_calle text, p_noext text, p_noint text,
    p_colonia text, p_cp text, p_telefono text, p_fax text, p_email text, p_horario text,
    p_limitecredito numeric, p_saldocredito numeric, p_diascredito integer, p_contacto1 text,
    p_contacto2 text, p_observaciones text, p_tipo integer, p_nombre text, p_estadoid integer,
    p_municipioid integer, p_cuentacompras0 text, p_cuentacompras16 text, p_cuentaiva text)
RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  e_restriccion text;
  e_tabla text;
  e_columna text;
BEGIN
  PERFORM fverificapermiso(600);
  PERFORM fverificaimportes(p_limitecredito, p_saldocredito);
  PERFORM fvalidaproveedor(p_proveedorid, p_clave, p_razonsocial, p_tipo);
  PERFORM fverificacuentasproveedor(p_clave, p_cuentaproveedor0, p_cuentaproveedorsubtotal, p_cuentaproveedoriva,
                                    p_cuentaproveedorexcento, p_cuentacompras0, p_cuentacompras16, p_cuentaiva);
  UPDATE proveedor SET cuentaproveedor0 = p_cuentaproveedor0,
         cuentaproveedorsubtotal = p_cuentaproveedorsubtotal,
         cuentaproveedoriva = p_cuentaproveedoriva, cuentaproveedorexcento = p_cuentaproveedorexcento,
         clave = p_clave, razonsocial = p_razonsocial, rfc = p_rfc, calle = p_calle, noext = p_noext,
         noint = p_noint, colonia = p_colonia, cp = p_cp, telefono = p_telefono, fax = p_fax,
         email = p_email, horario = p_horario, limitecredito = round(coalesce(p_limitecredito, 0), 2),
         saldocredito = round(coalesce(p_saldocredito, 0), 2), diascredito = coalesce(p_diascredito, 0),
         contacto1 = p_contacto1, contacto2 = p_contacto2, observaciones = p_observaciones,
         tipo = coalesce(p_tipo, 0), nombre = p_nombre, estadoid = coalesce(p_estadoid, 0),
         municipioid = coalesce(p_municipioid, 0), cuentacompras0 = p_cuentacompras0,
         cuentacompras16 = p_cuentacompras16, cuentaiva = p_cuentaiva
   WHERE proveedorid = p_proveedorid;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'No existe el proveedor %', p_proveedorid;
  END IF;
  RETURN p_proveedorid;
EXCEPTION WHEN integrity_constraint_violation OR data_exception THEN
  GET STACKED DIAGNOSTICS e_restriccion = CONSTRAINT_NAME, e_tabla = TABLE_NAME,
                          e_columna = COLUMN_NAME;
  PERFORM fpalabrasbd(SQLSTATE, e_restriccion, e_tabla, e_columna);
  RAISE;
END
$$;

-- One supplier; NULL gives them all, by key.
CREATE FUNCTION sproveedor(p_proveedorid integer) RETURNS SETOF vproveedor
LANGUAGE sql STABLE AS $$
  SELECT fverificausuario();  -- catalogue: the suppliers
  SELECT * FROM vproveedor WHERE p_proveedorid IS NULL OR proveedorid = p_proveedorid
   ORDER BY clave, proveedorid
$$;

-- The suppliers' list window: the suppliers whose key begins with the
-- first text and whose company name holds the second, letter case ignored
-- in both; empty texts match everything. The texts are matched literally:
-- a "%" or "_" typed is just that character. The type picks the suppliers
-- a kind of book-keeping uses: 0 those of purchases (types 0 and 2), 1
-- those of expenses (types 1 and 2), 2 every supplier. By key, then id.
CREATE FUNCTION sproveedorgrid(p_clave text, p_razonsocial text, p_tipo integer)
RETURNS TABLE(proveedorid integer, clave varchar, razonsocial varchar)
LANGUAGE sql STABLE AS $$
  SELECT fverificapermiso(600);
  SELECT p.proveedorid, p.clave, p.razonsocial FROM proveedor p
   WHERE starts_with(lower(p.clave), lower(coalesce(p_clave, '')))
     AND strpos(lower(p.razonsocial), lower(coalesce(p_razonsocial, ''))) > 0
     AND (p_tipo = 2 OR (p_tipo = 0 AND p.tipo IN (0, 2)) OR (p_tipo = 1 AND p.tipo IN (1, 2)))
   ORDER BY p.clave, p.proveedorid
$$;
