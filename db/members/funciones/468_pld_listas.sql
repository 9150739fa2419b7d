-- The watch lists as the compliance officer browses and prints them
-- (Prevención > Listas).

-- The persons of the watch lists. The list type is the type's id (0: every
-- list). A non-empty name filter matches the start of its column, read the
-- way the member search reads names: upper case, accents folded ("pena"
-- finds "PEÑA"), runs of blanks as one; a filter of only blanks filters
-- nothing. The last column is the list type's name.
CREATE FUNCTION spersonasexpuestas(p_tipo integer, p_nombre text, p_paterno text, p_materno text)
RETURNS TABLE(listapldid integer, nombre varchar, paterno varchar, materno varchar, rfc varchar,
              alias varchar, direccion varchar, tipolista varchar)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_nombre  text;
  v_paterno text;
  v_materno text;
BEGIN
  PERFORM fverificapermiso(1103);
  v_nombre := fclavebusqueda(p_nombre);
  v_paterno := fclavebusqueda(p_paterno);
  v_materno := fclavebusqueda(p_materno);
  RETURN QUERY
  SELECT l.listapldid, l.nombre, l.paterno, l.materno, l.rfc, l.alias, l.direccion, t.descripcion
    FROM listapld l JOIN tipolistapld t ON t.tipolistapldid = l.tipolistapldid
   WHERE (coalesce(p_tipo, 0) = 0 OR l.tipolistapldid = p_tipo)
     AND (v_nombre = '' OR fclavebusqueda(l.nombre) LIKE fpatronlike(v_nombre) || '%')
     AND (v_paterno = '' OR fclavebusqueda(l.paterno) LIKE fpatronlike(v_paterno) || '%')
     AND (v_materno = '' OR fclavebusqueda(l.materno) LIKE fpatronlike(v_materno) || '%')
   ORDER BY l.nombre, l.paterno, l.materno, l.listapldid;
END
$$;

-- The same persons as a printable document ("listapld.pdf"): a title, the
-- filters used and one table row per person.
CREATE FUNCTION flistapldxml(p_tipo integer, p_nombre text, p_paterno text, p_materno text)
RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_tipo   text;
  v_filas  text;
  v_total  integer;
BEGIN
  PERFORM fverificapermiso(1103);
  IF coalesce(p_tipo, 0) = 0 THEN
    v_tipo := '<TODOS>';
  ELSE
    SELECT t.descripcion INTO v_tipo FROM tipolistapld t WHERE t.tipolistapldid = p_tipo;
    v_tipo := coalesce(v_tipo, p_tipo::text);
  END IF;
  SELECT string_agg('<tr><td>' || fxmltexto(s.nombre) || '</td><td>' || fxmltexto(s.paterno)
                    || '</td><td>' || fxmltexto(s.materno) || '</td><td>' || fxmltexto(s.rfc)
                    || '</td><td>' || fxmltexto(s.alias) || '</td><td>' || fxmltexto(s.direccion)
                    || '</td><td>' || fxmltexto(s.tipolista) || '</td></tr>',
                    '' ORDER BY s.nombre, s.paterno, s.materno, s.listapldid),
         count(*)
    INTO v_filas, v_total
    FROM spersonasexpuestas(p_tipo, p_nombre, p_paterno, p_materno) s;
  RETURN '<h2 align="center">LISTAS DE PREVENCION</h2>'
      || '<p>Tipo de lista: ' || fxmltexto(v_tipo)
      || CASE WHEN btrim(coalesce(p_nombre, '') || coalesce(p_paterno, '') || coalesce(p_materno, '')) = ''
              THEN ''
              ELSE '&nbsp;&nbsp;Nombre: ' || fxmltexto(btrim(concat_ws(' ', p_nombre, p_paterno, p_materno)))
         END
      || '&nbsp;&nbsp;Personas: ' || v_total || '</p><br/>'
      || '<table border="1" cellpadding="1">'
      -- An RFC and the longest list name fit their cells whole.
      || '<col width="34"/><col width="22"/><col width="22"/><col width="28"/><col width="22"/>'
      || '<col width="32"/><col width="30"/>'
      || '<thead><tr bgcolor="#DDDDDD"><th>NOMBRE O RAZON SOCIAL</th><th>PATERNO</th><th>MATERNO</th>'
      || '<th>RFC</th><th>ALIAS</th><th>DIRECCION</th><th>TIPO LISTA</th></tr></thead>'
      || '<tbody>' || coalesce(v_filas, '<tr><td colspan="7">SIN PERSONAS</td></tr>') || '</tbody></table>';
END
$$;
