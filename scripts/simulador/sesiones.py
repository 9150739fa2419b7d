"""The search's sessions: a user's connection over TCP, as the program opens
it (LATIN1, ISO dates, the client's lock and statement limits, the branch's
search path, flogin), sending one statement at a time without waiting, so
that a statement that waits for another session's lock is left pending
while the search goes on with the other sessions.
"""
import select
import time

import psycopg2
import psycopg2.extensions as ext

# The program's own limits (src/data/db.h): a lock waited for 5 s, a
# statement 30 s.
OPCIONES = "-c DateStyle=ISO,DMY -c lock_timeout=5s -c statement_timeout=30s"


class Resultado:
    """What a statement gave: its rows, or its error's code and words."""

    def __init__(self, filas=None, error=None):
        self.filas = filas or []
        self.error = error  # psycopg2.Error or None

    @property
    def ok(self):
        return self.error is None

    @property
    def estado(self):
        return getattr(self.error, "pgcode", None) or ("" if self.error is None else "?????")

    @property
    def rutina(self):
        d = getattr(self.error, "diag", None)
        return getattr(d, "source_function", None) if d else None

    @property
    def mensaje(self):
        if self.error is None:
            return ""
        d = getattr(self.error, "diag", None)
        texto = getattr(d, "message_primary", None) if d else None
        return texto or str(self.error).strip()

    def valor(self):
        return self.filas[0][0] if self.filas and self.filas[0] else None


def _espera_conexion(conn, limite=60.0):
    fin = time.monotonic() + limite
    while True:
        st = conn.poll()
        if st == ext.POLL_OK:
            return
        if time.monotonic() > fin:
            raise TimeoutError("la conexión no respondió")
        if st == ext.POLL_READ:
            select.select([conn.fileno()], [], [], 1.0)
        elif st == ext.POLL_WRITE:
            select.select([], [conn.fileno()], [], 1.0)


class Sesion:
    """A user's session: one connection, at most one statement under way."""

    def __init__(self, nombre, dsn, serie, sucursalid=1, esquema="matriz"):
        self.nombre = nombre
        self.serie = serie
        self.conn = psycopg2.connect(dsn + " client_encoding=LATIN1 options='" + OPCIONES + "'", async_=1)
        _espera_conexion(self.conn)
        self.pid = self.conn.get_backend_pid()
        self.cur = self.conn.cursor()
        self.pendiente = None      # the text of a statement under way
        self.en_transaccion = False
        for sql in ("SELECT set_config('search_path', 'public, ' || %s, false)" % ext.adapt(esquema).getquoted().decode(),
                    "SELECT * FROM flogin(%d, %s)" % (sucursalid, ext.adapt(serie).getquoted().decode())):
            r = self.corre(sql)
            if not r.ok:
                raise RuntimeError("la sesión de %s no pudo entrar: %s" % (nombre, r.mensaje))

    def envia(self, sql):
        assert self.pendiente is None
        self.pendiente = sql
        try:
            self.cur.execute(sql)
        except psycopg2.Error as e:  # sent and refused at once
            self.pendiente = None
            return Resultado(error=e)
        return None

    def lista(self):
        """The statement's result when it is done, else None (still running)."""
        if self.pendiente is None:
            return None
        try:
            st = self.conn.poll()
        except psycopg2.Error as e:
            self.pendiente = None
            return Resultado(error=e)
        if st != ext.POLL_OK:
            return None
        self.pendiente = None
        try:
            filas = self.cur.fetchall() if self.cur.description else []
        except psycopg2.ProgrammingError:
            filas = []
        return Resultado(filas=filas)

    def espera(self, observador=None, limite=60.0):
        """Waits for the statement under way: its result, or None when the
        server says it waits for a lock another session holds (the observer
        asks pg_stat_activity)."""
        fin = time.monotonic() + limite
        siguiente_vistazo = time.monotonic() + 0.05
        while True:
            r = self.lista()
            if r is not None:
                return r
            ahora = time.monotonic()
            if observador is not None and ahora >= siguiente_vistazo:
                siguiente_vistazo = ahora + 0.05
                if observador.bloqueada(self.pid):
                    return None
            if ahora > fin:
                raise TimeoutError("la sentencia de %s no terminó en %d s: %s" % (self.nombre, limite, self.pendiente))
            select.select([self.conn.fileno()], [], [], 0.02)

    def corre(self, sql, observador=None, limite=60.0):
        r = self.envia(sql)
        if r is not None:
            return r
        r = self.espera(observador, limite)
        if r is None:
            raise RuntimeError("la sentencia de %s espera un bloqueo: %s" % (self.nombre, sql))
        return r

    def cierra(self):
        try:
            self.conn.close()
        except Exception:
            pass


class Observador:
    """The superuser's own connection to the database under search: it reads
    what the sessions committed, runs the invariants and the reports, and
    tells a session that waits for a lock."""

    def __init__(self, dsn):
        self.conn = psycopg2.connect(dsn + " client_encoding=UTF8 options='-c DateStyle=ISO,DMY'")
        self.conn.autocommit = True

    def filas(self, sql, args=None):
        with self.conn.cursor() as c:
            c.execute(sql, args)
            return c.fetchall() if c.description else []

    def valor(self, sql, args=None):
        f = self.filas(sql, args)
        return f[0][0] if f else None

    def bloqueada(self, pid):
        return bool(self.valor(
            "SELECT wait_event_type = 'Lock' AND cardinality(pg_blocking_pids(pid)) > 0"
            "  FROM pg_stat_activity WHERE pid = %s", (pid,)))

    def cierra(self):
        try:
            self.conn.close()
        except Exception:
            pass
