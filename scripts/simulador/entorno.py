"""What every example of the search shares: the server, the base database
(a copy of the demo, its months closed up to two before today, and one user
per module made by the program's own functions), the catalogue and the
table of generators, and the counts of calls."""
import datetime
import glob
import os
import re
import secrets
import string
import queue
import subprocess
import threading
import time

import psycopg2
from hypothesis import strategies as st

from . import generadores
from .catalogo import Catalogo
from .dependencias import Dependencias
from .maquina import Cuentas
from .sesiones import Observador
from .tabla import TABLA

RAIZ = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# The cash desk's window (301) with its registration (312), and with its
# date picker (315) too: the teller who dates operations back.
CAJERO = (301, 312)
CAJERO_CON_FECHA = (301, 312, 315)

# Who reads the closed months' reports: the modules of the loan balances
# (502), the arrears buckets (520), the members' report (606), the trial
# balance (608) and the regulator's series (626).
LECTOR = (502, 520, 606, 608, 626)

# Functions whose writes reach past the database under search (the roles
# are the server's): the search leaves its own users out of their reach.
ROLES = {"iusuarioenpostgresc", "uusuarioenpostgresc", "uusuarioc", "iusuarioc", "ucambiopasswordc"}


# The numbers and keys a new row draws for itself (0 or blank in the
# window), not taken from the row it is made like.
CLAVES_NUEVAS = {"nosolicitud", "nocontrato", "noprestamo", "numero", "clave", "folio", "nocheque", "serie",
                 "noministracion", "numerointerno"}


class ErrorTabla(Exception):
    pass


class Entorno:
    LECTOR = LECTOR

    def __init__(self, plantilla, sesiones, movimientos, cierra_meses=True, tiempo=None):
        self.sesiones = sesiones
        self.limite = None if not tiempo else time.monotonic() + tiempo
        self.prefijo = "simula_%d" % os.getpid()
        self.base = self.prefijo + "_base"
        self.admin = Observador("dbname=postgres")
        self.cuentas = Cuentas()
        self.pasos_por_ejemplo = []
        self.inicial = None
        self.esperas = 0
        self.fallo_visto = False
        self.explora = False
        self.hallazgos = {}
        self._hilo = None
        self.usuarios = {}
        self.roles = []
        try:
            self._prepara(plantilla, movimientos, cierra_meses)
        except BaseException:
            self.cierra()
            raise
        por_firma = {f.firma: f for f in TABLA}
        self.funciones = []
        for fn in self.catalogo.funciones:
            entrada = por_firma[fn.firma]
            # Writers are drawn four times as often as readers.
            self.funciones += [(fn, entrada)] * (4 if fn.volatil else 1)

    def _prepara(self, plantilla, movimientos, cierra_meses):
        self.admin.filas('CREATE DATABASE "%s" TEMPLATE "%s"' % (self.base, plantilla))
        if movimientos:
            self._carga_movimientos()
        obs = Observador(self.dsn_superusuario(self.base))
        try:
            self.catalogo = Catalogo(obs)
            self.revisa_tabla()
            self.dependencias = Dependencias(obs)
            # Each invariant with the tables it reads.
            self.invariantes = [(n, self.dependencias.lee("inv_" + n))
                                for (n,) in obs.filas("SELECT invariante FROM auditoria.invariantes()")]
            if cierra_meses:
                self._cierra_meses(obs)
            self._crea_usuarios(obs)
            # What a refusal must leave as it was: every table but the
            # session's own records (the logins the search's sessions
            # write), each as its number of rows and its newest row version
            # (xmin): an insert or an update writes a newer version, a
            # delete lowers the count. No row is read as text.
            # Only the tables some function writes (a table no function
            # writes, no refusal changes).
            escritas = {t for (t,) in obs.filas(
                "SELECT DISTINCT lower(m[3]) FROM pg_proc p,"
                " regexp_matches(p.prosrc, '\\m(insert\\s+into|update|delete\\s+from)\\s+(only\\s+)?"
                "(?:public\\.)?([A-Za-z_][A-Za-z0-9_]*)', 'gi') m"
                " WHERE p.pronamespace = 'public'::regnamespace")}
            partes = ["SELECT %s AS t, count(*) || ':' || coalesce(max(x.xmin::text::bigint), 0) AS h"
                      " FROM public.\"%s\" x" % (psycopg2.extensions.adapt(t).getquoted().decode(), t)
                      for t in sorted(self.catalogo.columnas)
                      if t in escritas and t not in ("logacceso", "sesionactividad", "rolcontrasenatecleada")]
            self.tablas_huella = len(partes)
            self.sql_huella = "SELECT md5(string_agg(t || '=' || h, ',' ORDER BY t)) FROM (%s) y" % " UNION ALL ".join(partes)
        finally:
            obs.cierra()

    # -- the examples' databases, copied ahead in a thread of their own

    def _reserva(self):
        conn = psycopg2.connect("dbname=postgres")
        conn.autocommit = True
        n = 0
        try:
            while True:
                orden = self._ordenes.get()
                if orden is None:
                    return
                if orden == "copia":
                    nombre = "%s_%d" % (self.prefijo, n)
                    n += 1
                    with conn.cursor() as c:
                        c.execute('CREATE DATABASE "%s" TEMPLATE "%s"' % (nombre, self.base))
                    self._listas.put(nombre)
                else:
                    with conn.cursor() as c:
                        c.execute('DROP DATABASE IF EXISTS "%s" WITH (FORCE)' % orden)
        except Exception as x:  # the search sees it as a database that never comes
            self._listas.put(x)
        finally:
            conn.close()

    def toma_base(self):
        """A fresh copy of the base for an example (and another one is
        started for the next)."""
        if self._hilo is None:
            self._ordenes, self._listas = queue.Queue(), queue.Queue()
            self._hilo = threading.Thread(target=self._reserva, daemon=True)
            self._hilo.start()
            self._ordenes.put("copia")
        self._ordenes.put("copia")
        nombre = self._listas.get(timeout=120)
        if isinstance(nombre, Exception):
            raise nombre
        return nombre

    def devuelve_base(self, nombre):
        self._ordenes.put(nombre)

    def invariantes_de(self, escritas):
        """The invariants that read a table of `escritas` (all of them when
        None)."""
        return [n for n, lee in self.invariantes if escritas is None or lee & escritas]

    def reporte_lee(self, sql):
        return self.dependencias.lee(re.search(r"FROM\s+([a-z0-9_]+)\s*\(", sql).group(1))

    def agotado(self):
        return self.limite is not None and not self.fallo_visto and time.monotonic() > self.limite

    def escritora(self, firma):
        return self.catalogo.por_firma[firma].volatil if firma in self.catalogo.por_firma else True

    # -- connections

    @staticmethod
    def dsn_superusuario(bd):
        return "dbname=%s" % bd

    @staticmethod
    def dsn_usuario(bd, u):
        return "host=%s port=%s dbname=%s user=%s password=%s" % (
            os.environ.get("VESKO_TCP_HOST", "127.0.0.1"), os.environ.get("PGPORT", "5432"), bd, u["login"],
            u["clave"])

    # -- the base

    def _carga_movimientos(self):
        env = dict(os.environ, PGDATABASE=self.base, PGCLIENTENCODING="UTF8", LC_ALL="C")
        for f in sorted(glob.glob(os.path.join(RAIZ, "db", "demo", "movimientos", "*.sql"))):
            r = subprocess.run(["psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-f", f], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            if r.returncode != 0:
                raise RuntimeError("no se pudieron cargar los movimientos de demostración (%s): %s" % (
                    os.path.basename(f), r.stderr.strip().splitlines()[-1] if r.stderr.strip() else "?"))

    def _cierra_meses(self, obs):
        """The months of this year up to two before today, closed as the
        accountant closes them: the search's past reports read them."""
        obs.filas("SET SESSION AUTHORIZATION admin")
        obs.filas("SELECT * FROM flogin(1, 'ADM')")
        hoy = datetime.date.today()
        for mes in range(1, hoy.month - 1):
            try:
                obs.filas("SELECT pcierraperiodo(1, %s, %s, 'ADM')", (hoy.year, mes))
            except psycopg2.Error:
                break
        obs.filas("RESET SESSION AUTHORIZATION")

    def _crea_usuarios(self, obs):
        """One user per module a function's check names (and the teller who
        also dates back), made as the users' window makes them, as the
        demo's administrator."""
        claves = set()
        for f in self.catalogo.funciones:
            for m in f.modulos:
                claves.add((m,))
        claves.add((200,))
        claves.add(CAJERO)
        claves.add(CAJERO_CON_FECHA)
        claves.add(LECTOR)
        obs.filas("SET SESSION AUTHORIZATION admin")
        obs.filas("SELECT * FROM flogin(1, 'ADM')")
        letras = string.ascii_uppercase + string.digits
        for n, clave in enumerate(sorted(claves)):
            serie = "Q" + letras[n // len(letras)] + letras[n % len(letras)]
            login = "sim_%s_%d" % (serie.lower(), os.getpid() % 100000)
            nombre = "SIMULACION " + "+".join(map(str, clave))
            contrasena = secrets.token_hex(12)
            obs.filas("SELECT * FROM iusuarioenpostgresc(%s, %s, %s, 'matriz')", (login, contrasena, self.base))
            self.roles.append(login)
            obs.filas("SELECT iusuarioc(%s, 1, 0, 7, '1101-01-001', %s, %s, 0, 0, current_date, 1)",
                      (serie, login, nombre[:60]))
            for m in clave:
                obs.filas("SELECT ipermisomodulo(%s, %s, 1)", (serie, m))
            obs.filas("SELECT * FROM ipermisomoduloc(%s)", (serie,))
            self.usuarios[clave] = {"serie": serie, "login": login, "clave": contrasena}
        # Each user holds as many sessions as the search opens.
        obs.filas("RESET SESSION AUTHORIZATION")
        obs.filas("INSERT INTO parametrosesion(sucursalid, sesionesporusuario) SELECT sucursalid, %s FROM sucursal"
                  " ON CONFLICT (sucursalid) DO UPDATE"
                  " SET sesionesporusuario = greatest(parametrosesion.sesionesporusuario, %s)",
                  (self.sesiones + 1, self.sesiones + 1))

    def cierra(self):
        if self._hilo is not None:
            self._ordenes.put(None)
            self._hilo.join(timeout=120)
        try:
            for (nombre,) in self.admin.filas("SELECT datname FROM pg_database WHERE datname LIKE %s",
                                              (self.prefijo + "\\_%",)):
                self.admin.filas('DROP DATABASE IF EXISTS "%s" WITH (FORCE)' % nombre)
            for rol in self.roles:
                self.admin.filas('DROP ROLE IF EXISTS "%s"' % rol)
        finally:
            self.admin.cierra()

    # -- the table of generators

    def revisa_tabla(self):
        """Every function users may call has its line, and every line names
        one with as many generators as it has arguments."""
        problemas = []
        por_firma = {}
        for f in TABLA:
            if f.firma in por_firma:
                problemas.append("%s está dos veces en la tabla de generadores" % f.firma)
            por_firma[f.firma] = f
        for fn in self.catalogo.funciones:
            f = por_firma.get(fn.firma)
            if f is None:
                problemas.append("a %s le falta su línea en la tabla de generadores (scripts/simulador/tabla.py):\n%s"
                                 % (fn.firma, self.catalogo.propuesta(fn)))
                continue
            if len(f.clases) != len(fn.argumentos):
                problemas.append("%s tiene %d argumentos y su línea %d generadores:\n%s" % (
                    fn.firma, len(fn.argumentos), len(f.clases), self.catalogo.propuesta(fn)))
            if f.fila and f.fila not in self.catalogo.columnas:
                problemas.append("la línea de %s nombra la tabla %s, que no existe" % (fn.firma, f.fila))
        for firma in por_firma:
            if firma not in self.catalogo.por_firma:
                problemas.append("la tabla de generadores nombra %s, que los usuarios no pueden llamar" % firma)
        if problemas:
            raise ErrorTabla("\n".join(problemas))

    # -- who calls and with what

    def usuario_de(self, fn, data):
        if fn.modulos:
            opciones = [(m,) for m in fn.modulos]
            if 312 in fn.modulos:
                opciones += [CAJERO, CAJERO_CON_FECHA]
        else:
            opciones = [(200,)]  # every user's functions: any user
        return generadores.elige(data, opciones, "usuario")

    def usuario_caja(self, data):
        return generadores.elige(data, [CAJERO, CAJERO_CON_FECHA], "cajero")

    def llamada(self, fn, ctx, serie, data):
        fn_, entrada = fn if isinstance(fn, tuple) else (fn, None)
        fila = {}
        if entrada.fila:
            tabla = entrada.fila
            if tabla == "prestamo":
                ids = ctx.prestamos_por_estado()
                filas = {f["prestamoid"]: f for f in ctx.filas("prestamo")}
                candidatas = [filas[i] for i in ids if i in filas]
            elif tabla == "contrato":
                ids = ctx.contratos_por_clase()
                filas = {f["contratoid"]: f for f in ctx.filas("contrato")}
                candidatas = [filas[i] for i in ids if i in filas]
            else:
                candidatas = ctx.filas(tabla)
            fila = generadores.elige(data, candidatas, "fila de " + tabla) or {}
        # Every argument takes its ordinary value (the row's, the
        # session's own user, today) but up to three, each drawn among
        # its generator's other values: few draws per call, and a failure
        # shrinks towards the ordinary call.
        cands = []
        for arg, tipo, clase in zip(fn_.argumentos, fn_.tipos, entrada.clases):
            n = arg[2:] if arg.startswith("p_") else arg
            if clase.startswith("de:"):
                _, n, clase = clase.split(":", 2)
            defecto = fila.get(n)
            if n == "id" and entrada.fila:
                defecto = fila.get(self.catalogo.pk.get(entrada.fila))
            if fn_.nombre.startswith("i") and n in CLAVES_NUEVAS:
                # A new row is like another of its table but for its own
                # numbers and keys: the window leaves them for the
                # function to draw.
                defecto = None
            c = generadores.candidatos(ctx, clase, defecto, serie)
            if fn_.nombre.startswith("i") and n in CLAVES_NUEVAS:
                c = generadores._unicos(["" if tipo == "text" else 0] + c)
            if fn_.nombre in ROLES:
                propios = {u["login"] for u in self.usuarios.values()} | {u["serie"] for u in self.usuarios.values()}
                c = [x for x in c if x not in propios] or [None]
            cands.append(c)
        elegidos = [0] * len(cands)
        if cands:
            for _ in range(data.draw(st.integers(0, 3), label="argumentos cambiados")):
                k = generadores.indice(data, len(cands), "argumento")
                otro = generadores.indice(data, len(cands[k]), fn_.argumentos[k], desde=1)
                if otro is not None:
                    elegidos[k] = otro
        valores = [generadores.literal(c[i], t) for c, i, t in zip(cands, elegidos, fn_.tipos)]
        return "SELECT * FROM %s(%s)" % (fn_.nombre, ", ".join(valores))

    # -- the past reports of a closed month

    @staticmethod
    def reportes(suc, ej, mes, fin, ultimo):
        """The reports read of a closed month: the last one closed gets them
        all (the loan balances, the arrears bucket, the members' report, the
        trial balance, and R08 at a quarter's end), an earlier one its trial
        balance (and R08)."""
        f = "'%s'::date" % fin.isoformat()
        r = [("balanza de comprobación", "SELECT * FROM sbalanza(%d, %d, '', 'ZZZZ', 5, %d)" % (ej, mes, suc))]
        if ultimo:
            r += [("saldos de préstamos",
                   "SELECT * FROM rsaldoprestamos(%d, '', 'ZZZZZZZZZZ', %s, 0, '', '', 0)" % (suc, f)),
                  ("cartera vencida a 30 días", "SELECT * FROM rcartimpago30(%d, %s)" % (suc, f)),
                  ("informe de socios", "SELECT * FROM finformeclientesxml(%d, %d, %d)" % (suc, ej, mes))]
        if mes % 3 == 0:
            r.append(("R08 D0841", "SELECT * FROM r08d0841siti(%d, %d)" % (ej, mes)))
        return r

    # -- the counts

    def informe(self):
        c = self.cuentas
        lineas = ["%-40s %8s %8s %8s" % ("función", "llamadas", "aceptada", "rechazad")]
        for firma in sorted(c.llamadas):
            lineas.append("%-40s %8d %8d %8d" % (firma[:40], c.llamadas[firma], c.aceptadas[firma], c.rechazadas[firma]))
        nunca = sorted(fn.firma for fn in self.catalogo.funciones if not c.aceptadas[fn.firma])
        if os.environ.get("SIMULA_RAZONES"):
            lineas.append("")
            for firma in sorted(c.llamadas):
                if not c.aceptadas[firma]:
                    razon, n = c.razones[firma].most_common(1)[0]
                    lineas.append("  %s: %s (%d)" % (firma, razon, n))
        lineas.append("")
        lineas.append("pasos por secuencia: %s" % " ".join(map(str, self.pasos_por_ejemplo)))
        if self.sesiones > 1:
            lineas.append("sentencias que esperaron el bloqueo de otra sesión: %d" % self.esperas)
        lineas.append("%d de %d funciones aceptadas al menos una vez; nunca aceptadas (%d): %s" % (
            len(self.catalogo.funciones) - len(nunca), len(self.catalogo.funciones), len(nunca), " ".join(nunca)))
        return "\n".join(lineas)
