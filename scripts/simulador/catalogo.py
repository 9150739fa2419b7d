"""The functions users may call, read off the database's catalogue: their
arguments, and the modules their first line checks (fverificapermiso), which
say as whose user the search calls them."""
import re

# Tables whose rows a function's name says it writes or reads, when the
# name is not the table's (u + table, i + table + c...).
SIN_TABLA = {"abonoprestamo": "abono", "doc": "documento", "docprestamo": "documento",
             "pdf": "movipoliza", "xml": "movipoliza", "foto": "cliente"}


class Funcion:
    def __init__(self, nombre, firma, argumentos, tipos, volatil, modulos, todos):
        self.nombre = nombre
        self.firma = firma          # the table's key: the name, or name(types) when overloaded
        self.argumentos = argumentos
        self.tipos = tipos
        self.volatil = volatil
        self.modulos = modulos      # [] with `todos`: any user; [] without: the administrators'
        self.todos = todos

    def __repr__(self):
        return self.firma


class Catalogo:
    def __init__(self, obs):
        self.columnas = {}
        for tabla, col in obs.filas(
                "SELECT c.relname, a.attname FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid"
                " WHERE c.relnamespace = 'public'::regnamespace AND c.relkind = 'r' AND a.attnum > 0"
                "   AND NOT a.attisdropped ORDER BY c.relname, a.attnum"):
            self.columnas.setdefault(tabla, []).append(col)
        self.pk = {}
        for tabla, col in obs.filas(
                "SELECT c.relname, a.attname FROM pg_index i JOIN pg_class c ON c.oid = i.indrelid"
                "  JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = i.indkey[0]"
                " WHERE i.indisprimary AND i.indnatts = 1 AND c.relnamespace = 'public'::regnamespace"):
            self.pk[tabla] = col
        filas = obs.filas(
            "SELECT p.proname, coalesce(p.proargnames, '{}'), "
            "       ARRAY(SELECT format_type(t, NULL) FROM unnest(p.proargtypes::oid[]) t),"
            "       p.provolatile = 'v', p.prosrc"
            "  FROM pg_proc p WHERE p.pronamespace = 'public'::regnamespace AND p.prosecdef"
            "   AND has_function_privilege('vesko_usuarios', p.oid, 'EXECUTE')"
            " ORDER BY p.proname, p.pronargs, p.oid")
        nombres = {}
        for f in filas:
            nombres[f[0]] = nombres.get(f[0], 0) + 1
        self.funciones = []
        for nombre, args, tipos, volatil, src in filas:
            args = list(args)[:len(tipos)]
            firma = nombre if nombres[nombre] == 1 else "%s(%s)" % (nombre, ",".join(tipos))
            m = re.search(r"fverificapermiso\s*\(([0-9,\s]*)\)", src)
            modulos = [int(x) for x in m.group(1).split(",") if x.strip()] if m else []
            todos = not m and bool(re.search(r"fverificausuario\s*\(", src))
            if not m and re.search(r"fverificaadministrador\s*\(\s*([0-9]+)", src):
                modulos = [int(re.search(r"fverificaadministrador\s*\(\s*([0-9]+)", src).group(1))]
            self.funciones.append(Funcion(nombre, firma, args, tipos, volatil, modulos, todos))
        self.por_firma = {f.firma: f for f in self.funciones}

    def tabla_de(self, nombre):
        """The table a function's name names: prestamo for uprestamo,
        colonia for icoloniac."""
        resto = nombre[1:]
        for cand in (resto, resto[:-1] if resto.endswith("c") else None, SIN_TABLA.get(resto)):
            if cand and cand in self.columnas:
                return cand
        # uprestamocastigo, uprestamoestatus: the longest table the name
        # starts with (of five letters at least).
        if nombre[:1] not in ("i", "u", "d"):
            return None
        prefijos = [t for t in self.columnas if len(t) >= 5 and resto.startswith(t)]
        return max(prefijos, key=len) if prefijos else None

    def clase(self, funcion, tabla, arg, tipo):
        """The generator a parameter takes by its name and type, when the
        table of generators says nothing else."""
        n = arg[2:] if arg.startswith("p_") else arg
        if tipo.endswith("[]"):
            return "ids:contrato" if "contrato" in n else "ids:prestamo"
        if n == "id" and tabla and self.pk.get(tabla):
            return "id:" + tabla
        if n.endswith("id") and tipo in ("integer", "bigint"):
            t = n[:-2]
            if t in self.pk and self.pk[t] == n:
                return "id:" + t
            if t in ("prestamopadre", "prestamoorigen"):
                return "id:prestamo"
            if t in ("conyuge", "relacionado"):
                return "id:cliente"
            if n == "oid":
                return "oid"
            return "entero"
        if tipo == "bigint" and "oid" in n:
            return "oid"
        if tipo == "text" and n in ("serie", "usuario", "gestor", "promotor", "capturista", "usuarioid"):
            return "serie"
        if tipo == "text" and n == "producto":
            if tabla in ("contrato", "productop", "movimientoahorro") or funcion.startswith(("fdeposito", "fretiro")):
                return "clave:productop.clave"
            return "clave:productoa.clave"
        if tipo == "text" and n == "clave" and tabla in ("productoa", "productop"):
            return "clave:%s.clave" % tabla
        if tipo == "text" and n in ("clave", "delaclave", "alaclave", "clavede", "clavea", "claveinicial",
                                    "clavefinal", "clavecliente"):
            return "clave:cliente.clave"
        if tipo == "text" and (n.startswith("cuenta") or n.startswith("cta")):
            return "cuenta"
        if tipo == "date":
            return "fecha"
        if tipo == "text" and n.startswith("fecha"):
            return "fechatexto"
        if tipo in ("numeric", "double precision", "real"):
            if "tasa" in n or "puntos" in n or "porcentaje" in n:
                return "tasa"
            return "importe"
        if tipo in ("integer", "smallint", "bigint"):
            if n == "ejercicio":
                return "ejercicio"
            if n in ("periodo", "mes"):
                return "mes"
            if n.startswith("estatus") or n == "tipo" or n.startswith("tipo"):
                return "estado"
            if n in ("activo", "vigente", "efectuado", "entregado", "dispersada", "conciliado", "inactiva",
                     "reinvierte", "seguro", "domiciliado", "quincenal", "global", "acepto", "marca") \
                    or n.startswith(("aplica", "acepta", "maneja", "cobra")):
                return "bandera"
            return "entero"
        return "texto"

    def propuesta(self, f):
        """The line of the table of generators this function would take."""
        tabla = self.tabla_de(f.nombre)
        clases = " ".join(self.clase(f.nombre, tabla, a, t) for a, t in zip(f.argumentos, f.tipos))
        return "    F(%r, %r, %r)," % (f.firma, tabla, clases)
