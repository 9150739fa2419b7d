"""Which tables a function may write and which an invariant or a report
reads, read off the functions' texts: a write is an INSERT INTO, UPDATE or
DELETE FROM naming a table, in the function, in any function it calls, or in
a trigger its writes fire; a read is any table a body reads FROM or JOINs,
itself or through what it calls, and every table for a query built at run
time. Both err on the
side of more: after a commit, the search runs only the invariants and
reports that read a table the committed work may have written, and
skipping one that could have moved is the one mistake it must not make.
"""
import re

ESCRITURA = re.compile(r"\b(?:insert\s+into|update|delete\s+from)\s+(?:only\s+)?(?:public\.)?([a-z_][a-z0-9_]*)", re.I)
LLAMADA = re.compile(r"\b([a-z_][a-z0-9_]*)\s*\(", re.I)
LECTURA = re.compile(r"\b(?:from|join)\s+(?:only\s+)?(?:public\.)?([a-z_][a-z0-9_]*)", re.I)
DINAMICA = re.compile(r"\bEXECUTE\s+(?:format\s*\(|'|v_|\$)", re.I)


class Dependencias:
    def __init__(self, obs):
        self.tablas = {t for (t,) in obs.filas(
            "SELECT relname FROM pg_class WHERE relnamespace = 'public'::regnamespace AND relkind = 'r'")}
        self.cuerpos = {}
        for nombre, src in obs.filas(
                "SELECT p.proname, p.prosrc FROM pg_proc p"
                " WHERE p.pronamespace IN ('public'::regnamespace, 'auditoria'::regnamespace)"):
            self.cuerpos[nombre.lower()] = self.cuerpos.get(nombre.lower(), "") + "\n" + (src or "")
        self.disparadores = {}
        for tabla, funcion in obs.filas(
                "SELECT c.relname, p.proname FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid"
                "  JOIN pg_proc p ON p.oid = t.tgfoid"
                " WHERE NOT t.tgisinternal AND c.relnamespace = 'public'::regnamespace"):
            self.disparadores.setdefault(tabla, set()).add(funcion.lower())
        self._llama = {n: {m.lower() for m in LLAMADA.findall(c) if m.lower() in self.cuerpos and m.lower() != n}
                       for n, c in self.cuerpos.items()}
        self._escribe = {n: {t.lower() for t in ESCRITURA.findall(c) if t.lower() in self.tablas}
                         for n, c in self.cuerpos.items()}
        self._nombra = {n: {w.lower() for w in LECTURA.findall(c) if w.lower() in self.tablas}
                        for n, c in self.cuerpos.items()}
        self._memo_escribe, self._memo_lee = {}, {}

    def _cierre(self, funcion, memo, directas, sigue):
        """The tables `directas` gives of `funcion` and of every function
        `sigue` leads to from it, memoised in `memo`."""
        funcion = funcion.lower()
        if funcion not in memo:
            tablas, vistas, pendientes = set(), set(), [funcion]
            while pendientes:
                f = pendientes.pop()
                if f in vistas:
                    continue
                vistas.add(f)
                nuevas = directas(f)
                tablas |= nuevas
                pendientes += sigue(f, nuevas)
            memo[funcion] = tablas
        return memo[funcion]

    def escribe(self, funcion):
        """The tables a call of `funcion` may write: its own writes, those
        of the functions it calls and of the triggers its writes fire."""
        return self._cierre(
            funcion, self._memo_escribe, lambda f: self._escribe.get(f, set()),
            lambda f, nuevas: list(self._llama.get(f, set())) +
            [d for t in nuevas for d in self.disparadores.get(t, set())])

    def lee(self, funcion):
        """The tables `funcion` (an invariant, a report) reads, itself or
        through the functions it calls; a query built at run time (the
        references' walk over the catalogue) may read any table."""
        return self._cierre(
            funcion, self._memo_lee,
            lambda f: self.tablas if DINAMICA.search(self.cuerpos.get(f, "")) else self._nombra.get(f, set()),
            lambda f, _: list(self._llama.get(f, set())))
