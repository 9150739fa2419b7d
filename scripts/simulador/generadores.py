"""What the search calls with: every argument drawn from the rows that live
in the database at that step, or from a short list of values at and around
the limits a rule draws (zero, a cent, a cent below zero, NaN, the largest
amount a window takes; today, a closed month's last day and the day after,
the member's application day and the day before, 1900).

A value is chosen by its index in a list whose first element is the most
ordinary one (the row's own value, the session's own user, today), so that
the shrinker, which brings indexes down to 0, brings a failing call down to
the most ordinary call that still fails.
"""
import datetime
import decimal

import psycopg2.extensions as ext

HOY = datetime.date.today()
MAXIMO = decimal.Decimal("999999999999.99")  # the largest amount a window's box takes


def elige(data, lista, etiqueta, desde=0):
    """One element of a list drawn by the search, from index `desde` on.
    The draw's range never depends on the list, so that the same choices
    replay as the same draws whatever the database holds; the shrinker,
    bringing the draw to 0, brings the choice to the list's first
    element (or to `desde`)."""
    from hypothesis import strategies as st
    n = data.draw(st.integers(0, 1023), label=etiqueta)
    if not lista or len(lista) <= desde:
        return None
    return lista[desde + n % (len(lista) - desde)]


def indice(data, n, etiqueta, desde=0):
    """An index below n drawn the same way (None when n <= desde)."""
    return elige(data, list(range(n)), etiqueta, desde)


class Contexto:
    """What the generators read, from the superuser's connection, once per
    step: the live rows."""

    def __init__(self, obs, catalogo):
        self.obs = obs
        self.cat = catalogo
        self._cache = {}

    def olvida(self):
        self._cache.clear()

    def _memo(self, clave, fn):
        if clave not in self._cache:
            self._cache[clave] = fn()
        return self._cache[clave]

    def columnas(self, tabla):
        return self.cat.columnas.get(tabla, [])

    def filas(self, tabla, orden=None, limite=400):
        """Rows of a table as dicts, ordered by its key (or `orden`)."""
        pk = self.cat.pk.get(tabla)
        orden = orden or (pk and ('"%s"' % pk)) or "1"

        def leer():
            cols = self.columnas(tabla)
            if not cols:
                return []
            filas = self.obs.filas('SELECT * FROM public."%s" ORDER BY %s LIMIT %d' % (tabla, orden, limite))
            return [dict(zip(cols, f)) for f in filas]
        return self._memo(("filas", tabla, orden), leer)

    def ids(self, tabla):
        pk = self.cat.pk.get(tabla)
        if not pk:
            return []
        return [f[pk] for f in self.filas(tabla)]

    def prestamos_por_estado(self):
        """One loan of each status first (request, authorised, paid out,
        ended, written off...), then the rest."""
        def leer():
            filas = self.obs.filas(
                "SELECT prestamoid FROM (SELECT prestamoid, row_number() OVER (PARTITION BY estatus ORDER BY prestamoid) n"
                "  FROM prestamo) x ORDER BY n, prestamoid")
            return [f[0] for f in filas]
        return self._memo("prestamos", leer)

    def contratos_por_clase(self):
        """Contracts with a pledge, without one, closed, investments: one of
        each first."""
        def leer():
            filas = self.obs.filas(
                "SELECT contratoid FROM (SELECT c.contratoid, row_number() OVER (PARTITION BY c.estatuscontratoid,"
                "  EXISTS (SELECT 1 FROM garantia g WHERE g.contratoid = c.contratoid), c.saldo > 0 ORDER BY c.contratoid) n"
                "  FROM contrato c) x ORDER BY n, contratoid")
            return [f[0] for f in filas]
        return self._memo("contratos", leer)

    def clientes_por_estado(self):
        def leer():
            filas = self.obs.filas(
                "SELECT clienteid FROM (SELECT clienteid, row_number() OVER (PARTITION BY estatusclienteid ORDER BY clienteid) n"
                "  FROM cliente) x ORDER BY n, clienteid")
            return [f[0] for f in filas]
        return self._memo("clientes", leer)

    def fechas(self):
        """Today, then the days around the closed months and the members'
        applications, then the limits."""
        def leer():
            d = [HOY]
            for (fin,) in self.obs.filas("SELECT DISTINCT fechafinal FROM periodo WHERE abierto = 0 ORDER BY 1 DESC"):
                d += [fin, fin + datetime.timedelta(days=1)]
            for (ini,) in self.obs.filas("SELECT DISTINCT fechainicial FROM periodo WHERE abierto = 1"
                                         " AND fechainicial <= current_date ORDER BY 1 DESC LIMIT 3"):
                d += [ini, ini - datetime.timedelta(days=1)]
            for (f,) in self.obs.filas("SELECT DISTINCT fechasolicitud FROM cliente ORDER BY 1 DESC LIMIT 4"):
                d += [f, f - datetime.timedelta(days=1)]
            d += [HOY - datetime.timedelta(days=1), HOY + datetime.timedelta(days=1),
                  HOY.replace(day=1), datetime.date(HOY.year, 1, 1), HOY + datetime.timedelta(days=365),
                  datetime.date(1900, 1, 1), None]
            vistos, out = set(), []
            for x in d:
                if x not in vistos:
                    vistos.add(x)
                    out.append(x)
            return out
        return self._memo("fechas", leer)

    def series(self):
        return self._memo("series", lambda: [f[0].strip() for f in self.obs.filas(
            "SELECT serie FROM usuario ORDER BY serie")])

    def cuentas(self):
        return self._memo("cuentas", lambda: [f[0] for f in self.obs.filas(
            "SELECT rtrim(cuenta) FROM catalogo ORDER BY (SELECT count(*) FROM catalogo h WHERE h.acumula = catalogo.cuenta), cuenta LIMIT 200")])


def _unicos(valores):
    vistos, out = set(), []
    for v in valores:
        k = (type(v).__name__, str(v))
        if k not in vistos:
            vistos.add(k)
            out.append(v)
    return out


def _importes(base):
    b = decimal.Decimal(str(base)) if base not in (None, "") else decimal.Decimal("100.00")
    return _unicos([b, decimal.Decimal("0"), decimal.Decimal("0.01"), decimal.Decimal("-0.01"),
                    (b * 2).quantize(decimal.Decimal("0.01")), (b / 2).quantize(decimal.Decimal("0.01")),
                    b + decimal.Decimal("0.01"), b - decimal.Decimal("0.01"),
                    decimal.Decimal("1000000.00"), MAXIMO, decimal.Decimal("NaN"), None])


def candidatos(ctx, clase, defecto, sesion_serie):
    """The values a parameter of this class may take, the most ordinary
    first."""
    tipo, _, arg = clase.partition(":")
    if tipo == "id":
        if arg == "prestamo":
            base = ctx.prestamos_por_estado()
        elif arg == "contrato":
            base = ctx.contratos_por_clase()
        elif arg == "cliente":
            base = ctx.clientes_por_estado()
        else:
            base = ctx.ids(arg)
        return _unicos(([defecto] if defecto is not None else []) + base[:60] + [0, -1, 2147483647])
    if tipo == "ids":
        base = ctx.contratos_por_clase() if arg == "contrato" else ctx.prestamos_por_estado()
        return _unicos([[defecto] if defecto else [], base[:1], base[:3], [0], []])
    if tipo == "clave":  # a text key of a table (a product, an account, a user's code)
        tabla, _, col = arg.partition(".")
        base = [str(f[col]).rstrip() for f in ctx.filas(tabla)] if ctx.cat.columnas.get(tabla) else []
        return _unicos(([defecto] if defecto is not None else []) + base[:60] + ["", "ZZZ"])
    if tipo == "serie":
        return _unicos([sesion_serie] + ([defecto.strip()] if isinstance(defecto, str) else []) +
                       ctx.series() + ["", "ZZZ"])
    if tipo == "cuenta":
        return _unicos(([defecto.rstrip()] if isinstance(defecto, str) and defecto.strip() else []) +
                       ctx.cuentas()[:80] + ["", "9999-99-999"])
    if tipo == "fecha":
        base = ctx.fechas()
        if isinstance(defecto, datetime.date):
            base = [defecto, defecto - datetime.timedelta(days=1), defecto + datetime.timedelta(days=1)] + base
        return _unicos(base)
    if tipo == "fechatexto":
        return [None if f is None else f.isoformat() for f in candidatos(ctx, "fecha", defecto, sesion_serie)]
    if tipo == "importe":
        return _importes(defecto)
    if tipo == "tasa":
        b = defecto if defecto is not None else 2.0
        return _unicos([b, 0, 0.5, 3, -1, 100, 1000, float("nan"), None])
    if tipo == "ejercicio":
        return _unicos(([defecto] if defecto else []) + [HOY.year, HOY.year - 1, HOY.year + 1, 1900, 0, None])
    if tipo == "mes":
        return _unicos(([defecto] if defecto else []) + [HOY.month, 12, 1, (HOY.month % 12) + 1, 0, 13, None])
    if tipo == "estado":
        return _unicos(([defecto] if defecto is not None else []) + list(range(0, 10)) + [-1, 99])
    if tipo == "entero":
        return _unicos(([defecto] if defecto is not None else []) + [0, 1, 2, -1, 3, 30, 999999, None])
    if tipo == "bandera":
        return _unicos(([defecto] if defecto is not None else []) + [0, 1, 2, -1])
    if tipo == "numero":
        return _unicos(([defecto] if defecto is not None else []) + [0, 1, -1, 0.5, 100, float("nan"), None])
    if tipo == "oid":
        return _unicos(([defecto] if defecto else []) + [0, 1, 4294967295])
    if tipo == "fijo":
        return [arg]
    # texto
    base = [defecto] if isinstance(defecto, str) else []
    return _unicos(base + ["", "PRUEBA", "O'Brien ñ \\ \"x\"", "A" * 300, None])


def literal(valor, tipo):
    """The value as the program's call builder writes it, with its type
    said, so that an overloaded function is chosen by its types."""
    t = tipo
    if valor is None:
        return "NULL::%s" % t
    if t.endswith("[]"):
        return "'{%s}'::%s" % (",".join(str(int(x)) for x in valor), t)
    if t in ("integer", "bigint", "smallint"):
        return "%d::%s" % (int(valor), t) if not isinstance(valor, str) else "%s::%s" % (
            ext.adapt(valor).getquoted().decode("latin1"), t)
    if t in ("numeric", "double precision", "real"):
        if isinstance(valor, (float, decimal.Decimal)) and valor != valor:
            return "'NaN'::%s" % t
        return "%s::%s" % (str(valor), t)
    if t == "date":
        return "'%s'::date" % (valor.isoformat() if hasattr(valor, "isoformat") else valor)
    if t == "boolean":
        return "true" if valor else "false"
    texto = valor if isinstance(valor, str) else str(valor)
    texto = texto.encode("latin1", "replace").decode("latin1")
    return "%s::%s" % (ext.QuotedString(texto).getquoted().decode("latin1"), t)
