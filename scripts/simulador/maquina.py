"""The search: a state machine whose one rule is a step of a user at work.

Each example (a sequence of steps) starts on a fresh copy of the base
database. A step takes one of the K sessions that is not waiting for a lock
and either starts an operation there or sends the next statement of the one
it has under way. An operation is a call of a function taken from the
catalogue (as the user that holds one of the modules its check names, its
arguments drawn by the table of generators), or a cash transaction as the
program sends it (begin, the transaction's number, the lock of its
contracts and loans, its lines, its tabulation, commit). With one session an
operation runs whole in its step; with several, each statement is a step of
its own, so that the sessions' statements interleave inside open
transactions, and a statement that waits for another session's lock stays
pending until that session ends its transaction.

After every commit: every invariant holds (auditoria.audita), and each
closed month's reports read as they read when it was seen closed. After a
refusal, nothing changed. No error reaches the user but the program's own
refusals: a deadlock, a wait that ends by timing out, an internal error, or
any server error the program does not word is a failure.
"""
import collections
import os
import datetime
import decimal
import hashlib
import itertools

from hypothesis import note, strategies as st
from hypothesis.stateful import RuleBasedStateMachine, initialize, precondition, rule

from . import generadores
from .sesiones import Observador, Sesion

# Set by the runner before the search starts.
ENTORNO = None


class Falla(AssertionError):
    pass




# ---------------------------------------------------------------- statistics

class Cuentas:
    def __init__(self):
        self.llamadas = collections.Counter()
        self.aceptadas = collections.Counter()
        self.rechazadas = collections.Counter()
        self.razones = collections.defaultdict(collections.Counter)

    def suma(self, firma, resultado):
        self.llamadas[firma] += 1
        if resultado.ok:
            self.aceptadas[firma] += 1
        else:
            self.rechazadas[firma] += 1
            self.razones[firma][resultado.mensaje[:90]] += 1


# ---------------------------------------------------------------- operations

class Llamada:
    """One statement of an operation: its SQL and the function it calls."""

    def __init__(self, sql, firma=None):
        self.sql = sql
        self.firma = firma

    @property
    def nombre(self):
        """The function's name, with its number of arguments when the name
        is overloaded."""
        if not self.firma:
            return self.sql.split()[0]
        if "(" not in self.firma:
            return self.firma
        return "%s/%d" % (self.firma.split("(")[0], self.firma.count(",") + 1)


def operacion_llamada(funcion, sql, explicita):
    """A function's call: alone (the server commits it), or inside BEGIN ...
    COMMIT when sessions interleave."""
    if explicita:
        r = yield Llamada("BEGIN")
    r = yield Llamada(sql, funcion.firma)
    if not r.ok:
        return
    if explicita:
        yield Llamada("COMMIT")


def operacion_caja(plan, serie, sucursalid=1):
    """A cash transaction as the cash desk registers it: its number, the
    lock of every contract and loan it names, the payments' invoice, the
    deposits and withdrawals, the tabulation, the disbursements and the
    payments, then commit (the balance is checked at commit)."""
    r = yield Llamada("BEGIN")
    r = yield Llamada("SELECT utransaccionid(%d)" % sucursalid, "utransaccionid")
    if not r.ok:
        return
    tr = r.valor()
    contratos = sorted({d["contratoid"] for d in plan["depositos"] + plan["retiros"]} |
                       {d["contratoid"] for d in plan["dispersiones"] if d["contratoid"] > 0})
    prestamos = sorted({a["prestamoid"] for a in plan["abonos"]} | {d["prestamoid"] for d in plan["dispersiones"]})
    r = yield Llamada("SELECT fbloqueatransaccion('{%s}', '{%s}')" % (
        ",".join(map(str, contratos)), ",".join(map(str, prestamos))), "fbloqueatransaccion")
    if not r.ok:
        return
    factura = 0
    if plan["abonos"]:
        r = yield Llamada("SELECT ffacturasiguiente(%s)" % generadores.literal(serie, "text"), "ffacturasiguiente")
        if not r.ok:
            return
        factura = r.valor()
    efectivo = decimal.Decimal("0")
    L = generadores.literal
    for d in plan["depositos"]:
        r = yield Llamada("SELECT * FROM fdeposito(%d, %d, 0, %d, %s, %s, %s, %s, %s, 'DEPOSITO')" % (
            tr, d["clienteid"], d["contratoid"], L(serie, "text"), L(d["fecha"], "date"), L(d["producto"], "text"),
            L(d["monto"], "numeric"), L(d["monto"], "numeric")), "fdeposito")
        if not r.ok:
            return
        efectivo += d["monto"]
    for d in plan["retiros"]:
        r = yield Llamada("SELECT * FROM fretiro(%d, %d, 0, %d, %s, %s, %s, %s, %s, 'RETIRO', 0)" % (
            tr, d["clienteid"], d["contratoid"], L(serie, "text"), L(d["fecha"], "date"), L(d["producto"], "text"),
            L(d["monto"], "numeric"), L(d["monto"], "numeric")), "fretiro")
        if not r.ok:
            return
        efectivo -= d["monto"]
    abonos = []
    for a in plan["abonos"]:
        # What the payment window asks before it queues the payment: the
        # split of the amount the teller typed.
        r = yield Llamada("SELECT * FROM fdistribuirabono(%d, 0, 0, 0, 0, 0, 0, 0, %s, %s)" % (
            a["prestamoid"], L(a["importe"], "numeric"), L(a["fecha"], "date")), "fdistribuirabono")
        if not r.ok:
            return
        cap, inte, mora, gasto, iva, total = r.filas[0]
        abonos.append((a, cap, inte, mora, gasto, iva, total))
        efectivo += total
    # The count: what the lines took in, in notes and coins (what the till
    # hands out with a minus), the cents below the smallest coin as the
    # rounding line.
    for instrumento, cantidad, valor in plan["tabulacion"](efectivo):
        r = yield Llamada("SELECT itabulacion(%d, %d, %s, %s, %s, '', '', '', %d)" % (
            sucursalid, instrumento, cantidad, valor, (cantidad * valor).quantize(decimal.Decimal("0.01")), tr),
            "itabulacion")
        if not r.ok:
            return
    for d in plan["dispersiones"]:
        r = yield Llamada("SELECT * FROM fdispersacredito(%d, %d, 0, %d, %s, %s, %s, 0, 0, %d, %s)" % (
            tr, d["clienteid"], d["contratoid"], L(serie, "text"), L(d["fecha"], "date"), L(d["producto"], "text"),
            d["prestamoid"], L(d["monto"], "numeric")), "fdispersacredito")
        if not r.ok:
            return
    for a, cap, inte, mora, gasto, iva, total in abonos:
        r = yield Llamada(
            "SELECT * FROM fabonoprestamo(%d, %d, 0, 0, %d, %s, %s, %s, %s, %s, %s, %s, %s, %d, 0, 0, 0, %s, 'ABONO')" % (
                tr, a["clienteid"], a["prestamoid"], L(serie, "text"), L(a["fecha"], "date"), cap, inte, mora, iva,
                total, total, factura, gasto), "fabonoprestamo")
        if not r.ok:
            return
    r = yield Llamada("COMMIT")
    if r.ok and plan.get("alerta"):
        yield Llamada("SELECT * FROM fbuscaalertapld(%d)" % tr, "fbuscaalertapld")


DENOMINACIONES = [(1, decimal.Decimal("1000")), (2, decimal.Decimal("500")), (3, decimal.Decimal("200")),
                  (4, decimal.Decimal("100")), (5, decimal.Decimal("50")), (6, decimal.Decimal("20")),
                  (8, decimal.Decimal("10")), (9, decimal.Decimal("5")), (10, decimal.Decimal("2")),
                  (11, decimal.Decimal("1")), (12, decimal.Decimal("0.50")), (13, decimal.Decimal("0.20")),
                  (14, decimal.Decimal("0.10"))]


def tabulacion_en_efectivo(importe):
    """Notes and coins for an amount (negative: paid out), the cents below
    0.10 as the rounding line."""
    signo = 1 if importe >= 0 else -1
    resto = abs(importe)
    lineas = []
    for inst, valor in DENOMINACIONES:
        n = int(resto // valor)
        if n:
            lineas.append((inst, decimal.Decimal(n * signo), valor))
            resto -= n * valor
    if resto:
        lineas.append((17, decimal.Decimal(signo), resto))
    return lineas


# The columns of a past report that name people rather than hold the month's
# figures: left out of its fingerprint.
DESCRIPTIVAS = {"nombre", "nombregrupo", "grupo", "promotor", "gestor", "nombrepromotor", "nombregestor"}


# ---------------------------------------------------------------- the world of an example

class Mundo:
    """One example's database, its observer and its sessions."""

    def __init__(self, entorno, numero):
        self.e = entorno
        self.bd = entorno.toma_base()
        self.obs = Observador(entorno.dsn_superusuario(self.bd))
        # The reports are read as a user of the reports' modules, whom the
        # search's own calls never touch.
        lector = entorno.usuarios[entorno.LECTOR]
        self.lector = Observador(entorno.dsn_superusuario(self.bd))
        self.lector.filas('SET SESSION AUTHORIZATION "%s"' % lector["login"])
        self.lector.filas("SELECT * FROM flogin(1, %s)", (lector["serie"],))
        self.ctx = generadores.Contexto(self.obs, entorno.catalogo)
        self.conexiones = {}                  # (session, user key) -> Sesion
        self.operaciones = [None] * entorno.sesiones   # per session: [generator, Sesion, pending Llamada]
        self.huellas = {}                     # closed period -> fingerprint of its reports
        self.bitacora = []
        self.pasos = 0
        self.refusal_baseline = None
        self.huella_actual = None
        self.rota = False
        self.escritas = [set() for _ in range(entorno.sesiones)]
        self._huella_preparada = False
        # Every example starts from the same base: its invariants and its
        # closed months' reports are read once.
        if entorno.inicial is None:
            malas = self.obs.filas("SELECT invariante, tabla, clave, detalle FROM auditoria.audita()")
            if malas:
                raise Falla("la base de la búsqueda ya rompe invariantes:\n" +
                            "\n".join("  %s %s %s: %s" % tuple(m) for m in malas))
            self.revisa_reportes(inicial=True)
            entorno.inicial = dict(self.huellas)
        self.huellas = dict(entorno.inicial)

    def cierra(self):
        for s in self.conexiones.values():
            s.cierra()
        self.obs.cierra()
        self.lector.cierra()
        self.e.devuelve_base(self.bd)

    def sesion(self, indice, clave):
        k = (indice, clave)
        if k not in self.conexiones:
            u = self.e.usuarios[clave]
            self.conexiones[k] = Sesion("S%d/%s" % (indice, u["serie"]), self.e.dsn_usuario(self.bd, u),
                                        u["serie"])
        return self.conexiones[k]

    # -- the checks after a commit

    def revisa_invariantes(self, despues_de, escritas=None):
        """Every invariant that reads a table the committed work may have
        written (all when `escritas` is None)."""
        nombres = self.e.invariantes_de(escritas)
        malas = []
        if escritas is not None and "referencia_viva" in nombres:
            # The references that start or end in a table written: the rest
            # held before and nothing touched them.
            nombres.remove("referencia_viva")
            malas += self.obs.filas("SELECT 'referencia_viva', tabla, clave, detalle"
                                    "  FROM auditoria.referencias_rotas(%s)", (sorted(escritas),))
        if nombres:
            malas += self.obs.filas("SELECT invariante, tabla, clave, detalle FROM auditoria.audita(%s)", (nombres,))
        if malas:
            raise Falla("tras %s se rompen invariantes:\n%s" % (
                despues_de, "\n".join("  %s %s %s: %s" % tuple(m) for m in malas)))

    def revisa_reportes(self, inicial=False, despues_de="", escritas=None):
        cerrados = self.obs.filas(
            "SELECT sucursalid, ejercicio, periodo, fechafinal FROM periodo WHERE abierto = 0"
            " AND fechafinal < current_date ORDER BY fechafinal DESC, sucursalid LIMIT 2")
        vigentes = set()
        for n, (suc, ej, mes, fin) in enumerate(cerrados):
            clave = (suc, ej, mes)
            vigentes.add(clave)
            if clave not in self.huellas:
                self.huellas[clave] = self.huella_reportes(suc, ej, mes, fin, n == 0)
                continue
            h = self.huella_reportes(suc, ej, mes, fin, n == 0, escritas)
            if not h:
                continue
            antes, ahora = self.huellas[clave], h
            movidos = [n for n in ahora if antes.get(n) != ahora[n]]
            if movidos:
                raise Falla("tras %s cambian reportes del mes cerrado %d/%d de la sucursal %d: %s" % (
                    despues_de, mes, ej, suc, ", ".join(movidos)))
        # A month reopened may change: its fingerprint is taken again when it closes.
        for clave in list(self.huellas):
            if clave not in vigentes:
                del self.huellas[clave]

    def huella_reportes(self, suc, ej, mes, fin, ultimo, escritas=None):
        """The fingerprints of a closed month's reports: of those that read
        a table of `escritas` (all when None)."""
        h = {}
        for nombre, sql in self.e.reportes(suc, ej, mes, fin, ultimo):
            if escritas is not None and not (self.e.reporte_lee(sql) & escritas):
                continue
            try:
                with self.lector.conn.cursor() as c:
                    c.execute(sql)
                    columnas = [d.name for d in c.description]
                    filas = c.fetchall()
                # The figures, keys and dates of the month; not the names
                # and people a row shows (a member's name, a group's, the
                # promoter's), which the reports print as they stand today.
                guarda = [i for i, n in enumerate(columnas) if n not in DESCRIPTIVAS]
                # (and so not the order they put the rows in either).
                h[nombre] = hashlib.md5(repr(sorted(repr([f[i] for i in guarda]) for f in filas)).encode()).hexdigest()
            except Exception as e:  # a report that refuses a month refuses it for ever
                self.lector.conn.rollback() if not self.lector.conn.autocommit else None
                h[nombre] = "rechazo: " + getattr(getattr(e, "diag", None), "message_primary", "") or str(e)
        return h

    def huella_tablas(self):
        if not self._huella_preparada:
            self.obs.filas("PREPARE huella AS " + self.e.sql_huella)
            self._huella_preparada = True
        return self.obs.valor("EXECUTE huella")

    # -- the outcome of a statement

    def juzga(self, sesion, llamada, r):
        """Raises on an error that no user should see."""
        if r.ok:
            return "aceptada"
        estado = r.estado or ""
        if r.rutina == "exec_stmt_raise":
            return "rechazada"
        if estado.startswith(("22", "23")):
            # The program's call path words these (fpalabraserror): its words
            # must not be the server's.
            palabras = self.lector.valor("SELECT fpalabraserror(%s, %s, %s, %s, %s)", (
                estado, getattr(r.error.diag, "constraint_name", None), getattr(r.error.diag, "table_name", None),
                getattr(r.error.diag, "column_name", None), r.mensaje))
            restriccion = getattr(r.error.diag, "constraint_name", None)
            if palabras and palabras != r.mensaje and not (restriccion and restriccion in palabras):
                return "rechazada"
            raise Falla("%s de %s llega sin palabras del sistema (%s): %s" % (
                llamada.nombre, sesion.nombre, estado, r.mensaje))
        que = {"40P01": "un interbloqueo", "55P03": "una espera de bloqueo que no terminó",
               "40001": "una transacción que no se pudo serializar", "57014": "una sentencia que no terminó",
               "XX000": "un error interno"}.get(estado, "un error del servidor (%s)" % estado)
        raise Falla("%s de %s termina en %s: %s\n  %s" % (
            llamada.nombre, sesion.nombre, que, r.mensaje, llamada.sql))


# ---------------------------------------------------------------- the machine

class Busqueda(RuleBasedStateMachine):
    numeros = itertools.count()

    def __init__(self):
        super().__init__()
        self._m = None

    @property
    def m(self):
        # The database is copied at the first step: a sequence Hypothesis
        # cuts before its first step costs nothing.
        if self._m is None:
            self._m = Mundo(ENTORNO, next(Busqueda.numeros))
        return self._m

    def teardown(self):
        if self._m is None:
            return
        ENTORNO.pasos_por_ejemplo.append(self.m.pasos)
        if os.environ.get("SIMULA_BITACORA"):
            with open(os.environ["SIMULA_BITACORA"], "a") as f:
                f.write("== secuencia\n" + "".join(b + "\n" for b in self.m.bitacora))
        self.m.cierra()

    @rule(data=st.data())
    def paso(self, data):
        if self.m.rota:
            return
        try:
            self._paso(data)
        except Falla as x:
            if ENTORNO.explora:
                # Exploring: every failure is kept with the calls that led
                # to it, unshrunk, and the search goes on with a new
                # sequence.
                ENTORNO.hallazgos.setdefault(str(x).split("\n")[0], (str(x), list(self.m.bitacora)))
                self.m.rota = True
                return
            ENTORNO.fallo_visto = True   # its shrinking takes the time it needs
            raise

    def _paso(self, data):
        e, m = ENTORNO, self.m
        m.pasos += 1
        m.ctx.olvida()
        libres = [i for i in range(e.sesiones) if not (m.operaciones[i] and m.operaciones[i][2] is not None)]
        if not libres:
            raise Falla("todas las sesiones esperan un bloqueo")
        s = generadores.elige(data, libres, "sesión") if e.sesiones > 1 else libres[0]
        if m.operaciones[s] is None:
            m.operaciones[s] = self.nueva_operacion(data, s)
            if m.operaciones[s] is None:
                return
            # With one session, what a refused operation changed is seen
            # against the tables before it: read once after each change, and
            # only before an operation that may write (a STABLE function
            # cannot).
            m.refusal_baseline = None
            if e.sesiones == 1 and m.operaciones[s][4] is not None and m.operaciones[s][5]:
                if m.huella_actual is None:
                    m.huella_actual = m.huella_tablas()
                m.refusal_baseline = m.huella_actual
        if e.sesiones == 1:
            while m.operaciones[s] is not None:
                self.avanza(s)
        else:
            self.avanza(s)

    def nueva_operacion(self, data, s):
        e, m = ENTORNO, self.m
        tipo = data.draw(st.integers(0, 9), label="operación")
        # Sessions at once meet at the cash desk: there more often.
        if tipo >= (4 if e.sesiones > 1 else 7):
            op = self.plan_caja(data, s)
            if op is not None:
                return op
        fn, entrada = generadores.elige(data, e.funciones, "función")
        clave = e.usuario_de(fn, data)
        sesion = m.sesion(s, clave)
        sql = e.llamada((fn, entrada), m.ctx, sesion.serie, data)
        gen = operacion_llamada(fn, sql, e.sesiones > 1)
        return [gen, sesion, None, gen.send(None), clave, fn.volatil]

    def plan_caja(self, data, s):
        """A cash transaction of one member: a deposit, a withdrawal, a
        payment or a disbursement, or two of them, each with its amount
        and date drawn, and its tabulation in cash."""
        e, m = ENTORNO, self.m
        ctx = m.ctx
        socios = ctx.clientes_por_estado()
        # Sessions at once work on the same two members (the active ones
        # holding the most contracts and loans), so that their transactions
        # meet on the same rows.
        if e.sesiones > 1:
            socios = [f[0] for f in m.obs.filas(
                "SELECT c.clienteid FROM cliente c WHERE c.estatusclienteid = 2 ORDER BY"
                " (SELECT count(*) FROM contrato k WHERE k.clienteid = c.clienteid)"
                " + (SELECT count(*) FROM prestamo p WHERE p.clienteid = c.clienteid) DESC, c.clienteid LIMIT 2")]
        cliente = generadores.elige(data, socios, "socio")
        contratos = m.obs.filas("SELECT contratoid, producto, saldo FROM contrato WHERE clienteid = %s"
                                " ORDER BY estatuscontratoid, saldo DESC, contratoid", (cliente,))
        prestamos = m.obs.filas("SELECT prestamoid, estatus, monto FROM prestamo WHERE clienteid = %s"
                                " ORDER BY estatus DESC, prestamoid", (cliente,))
        plan = {"depositos": [], "retiros": [], "abonos": [], "dispersiones": [], "alerta": True}
        fechas = ctx.fechas()
        # The same draws whatever the member holds: a line that finds no
        # contract or loan to name is left out.
        for _ in range(data.draw(st.integers(1, 2), label="líneas")):
            clase = data.draw(st.sampled_from(["deposito", "retiro", "abono", "dispersion"]), label="línea")
            # Today, as the cash desk registers, three times in four; else
            # a day drawn among the others (the teller who dates back).
            otro_dia = data.draw(st.integers(0, 3), label="otro día") == 3
            fecha = generadores.elige(data, fechas, "fecha") if otro_dia else fechas[0]
            c = generadores.elige(data, contratos, "contrato")
            p = generadores.elige(data, prestamos, "préstamo")
            base = c[2] if clase == "retiro" and c and c[2] else decimal.Decimal("500.00")
            monto = generadores.elige(data, generadores._importes(base), "monto")
            if monto is None or monto != monto or monto < 0 or monto > decimal.Decimal("10000000"):
                monto = decimal.Decimal("100.00")
            if clase in ("deposito", "retiro") and c:
                if monto == 0:
                    monto = decimal.Decimal("100.00")
                plan[clase + "s"].append({"clienteid": cliente, "contratoid": c[0], "producto": c[1],
                                          "monto": monto, "fecha": fecha})
            elif clase == "abono" and p:
                plan["abonos"].append({"clienteid": cliente, "prestamoid": p[0], "importe": monto, "fecha": fecha})
            elif clase == "dispersion" and p:
                # Paid into the member's account for loans (AA), as the cash
                # desk proposes it.
                cc = next((k for k in contratos if k[1].strip() == "AA"), contratos[0] if contratos else (0, "", 0))
                plan["dispersiones"].append({"clienteid": cliente, "prestamoid": p[0], "contratoid": cc[0],
                                             "producto": cc[1], "monto": p[2], "fecha": fecha})
        if not any(plan[k] for k in ("depositos", "retiros", "abonos", "dispersiones")):
            return None
        plan["tabulacion"] = tabulacion_en_efectivo
        clave = e.usuario_caja(data)
        sesion = m.sesion(s, clave)
        gen = operacion_caja(plan, sesion.serie)
        return [gen, sesion, None, gen.send(None), clave, True]

    def avanza(self, s):
        """Sends the next statement of session s's operation; takes every
        pending statement's result that has come."""
        e, m = ENTORNO, self.m
        op = m.operaciones[s]
        gen, sesion, pendiente, llamada, clave, _ = op
        r = sesion.envia(llamada.sql)
        if r is None:
            r = sesion.espera(m.obs)
        if r is None:
            op[2] = llamada           # waits for a lock: another session goes on
            e.esperas += 1
            m.bitacora.append("S%d espera: %s" % (s, llamada.sql))
            note("S%d (%s) espera: %s" % (s, sesion.nombre, llamada.sql))
            return
        self.recibe(s, llamada, r)
        self.recoge_pendientes()

    def recoge_pendientes(self):
        m = self.m
        otra_vez = True
        while otra_vez:
            otra_vez = False
            for i, op in enumerate(m.operaciones):
                if op and op[2] is not None:
                    r = op[1].lista()
                    if r is None and not m.obs.bloqueada(op[1].pid):
                        r = op[1].espera(m.obs)
                    if r is not None:
                        llamada = op[2]
                        op[2] = None
                        self.recibe(i, llamada, r)
                        otra_vez = True

    def recibe(self, s, llamada, r):
        e, m = ENTORNO, self.m
        op = m.operaciones[s]
        gen, sesion, _, _, clave, _ = op
        m.juzga(sesion, llamada, r)
        if llamada.firma:
            e.cuentas.suma(llamada.firma, r)
        texto = "S%d %s [%s]: %s -> %s" % (s, sesion.nombre, "+".join(map(str, clave)), llamada.sql,
                                          "ok" if r.ok else "%s %s" % (r.estado, r.mensaje))
        note(texto)
        m.bitacora.append(texto)
        if r.ok and llamada.firma:
            m.escritas[s] |= e.dependencias.escribe(llamada.firma.split("(")[0])
        if r.ok and not sesion_en_transaccion(sesion) and llamada.sql != "ROLLBACK":
            # Committed: alone, or the operation's COMMIT. Only what reads a
            # table the work may have written can have moved.
            escritas, m.escritas[s] = m.escritas[s], set()
            if escritas:
                despues = llamada.nombre if llamada.firma else "la transacción de %s" % sesion.nombre
                m.revisa_invariantes(despues, escritas)
                m.revisa_reportes(despues_de=despues, escritas=escritas)
                m.huella_actual = None
            m.refusal_baseline = None
        if not r.ok:
            m.escritas[s] = set()
            if sesion_en_transaccion(sesion):
                # The program undoes the whole work on a refusal.
                m.juzga(sesion, Llamada("ROLLBACK"), sesion.corre("ROLLBACK", m.obs))
            if m.refusal_baseline is not None and m.huella_tablas() != m.refusal_baseline:
                raise Falla("%s fue rechazada y aun así cambió datos: %s" % (llamada.nombre, r.mensaje))
            m.refusal_baseline = None
        try:
            siguiente = gen.send(r)
        except StopIteration:
            siguiente = None
        if siguiente is None:
            m.operaciones[s] = None
        else:
            op[3] = siguiente


def sesion_en_transaccion(sesion):
    import psycopg2.extensions as ext
    return sesion.conn.info.transaction_status in (ext.TRANSACTION_STATUS_INTRANS, ext.TRANSACTION_STATUS_INERROR)
