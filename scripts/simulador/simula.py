#!/usr/bin/python3
"""The search behind scripts/simula (which starts its server and loads its
database first): a seeded search for a sequence of calls that breaks what
the data must be.

Users made by the program's own functions, each holding the modules of one
window, call every function users may call (taken from the catalogue, its
arguments drawn from the live rows by the table of generators), alone or K
sessions at once with their statements interleaved inside open
transactions, on copies of the demo database (with its movements, its
months closed up to two before today). The search fails on a broken
invariant (db/auditoria), a closed month's report that moved, a refusal
that changed something, a deadlock, a wait without end or an error the
program does not word; it then prints its seed and the shortest sequence of
calls that still fails (shrunk by Hypothesis).

  scripts/simula [--semilla N] [--pasos N] [--sesiones K] [--ejemplos N]
                 [--tiempo S] [--plantilla BD] [--con-movimientos]
  scripts/simula --revisa [--plantilla BD]   only checks the table of
                 generators against the catalogue (every function users may
                 call has its line), printing the line a missing one takes

The server is the one the libpq variables name (PGHOST, PGPORT, PGUSER: a
superuser), reached over TCP at VESKO_TCP_HOST (127.0.0.1) by the search's
users; the template is --plantilla, else VESKO_TEMPLATE_DB, else vesko (a
database loaded by scripts/db --demo, nobody connected to it). Exit 0 when
nothing failed, 1 with a failure, 2 when the search could not run.
"""
import argparse
import os
import random
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def main():
    p = argparse.ArgumentParser(prog="scripts/simula", description=__doc__.split("\n")[0])
    p.add_argument("--semilla", type=int, default=None)
    p.add_argument("--pasos", type=int, default=30, help="pasos por secuencia (30)")
    p.add_argument("--sesiones", type=int, default=1, help="sesiones a la vez (1)")
    p.add_argument("--ejemplos", type=int, default=20, help="secuencias por corrida (20)")
    p.add_argument("--tiempo", type=float, default=None,
                   help="segundos tras los que no empieza otra secuencia (sin límite)")
    p.add_argument("--plantilla", default=os.environ.get("VESKO_TEMPLATE_DB", "vesko"))
    p.add_argument("--con-movimientos", action="store_true",
                   help="la plantilla ya tiene los movimientos de demostración")
    p.add_argument("--revisa", action="store_true")
    p.add_argument("--explora", action="store_true",
                   help="no se detiene en la primera falla: las junta todas, sin encogerlas")
    a = p.parse_args()
    semilla = a.semilla if a.semilla is not None else random.randrange(1 << 31)

    try:
        from hypothesis import HealthCheck, Phase, seed, settings
        from hypothesis.stateful import run_state_machine_as_test
    except ImportError:
        print("simula: falta Hypothesis (el paquete python3-hypothesis; scripts/test lo instala)", file=sys.stderr)
        return 2
    from simulador import entorno as ent, maquina

    inicio = time.monotonic()
    try:
        e = ent.Entorno(a.plantilla, a.sesiones, movimientos=not a.con_movimientos and not a.revisa,
                        cierra_meses=not a.revisa, tiempo=a.tiempo) if not a.revisa else None
        if a.revisa:
            return revisa(a.plantilla, ent)
    except ent.ErrorTabla as x:
        print("simula: la tabla de generadores no está al día:\n%s" % x, file=sys.stderr)
        return 1
    except Exception as x:
        print("simula: no se pudo preparar la búsqueda: %s" % x, file=sys.stderr)
        return 2
    maquina.ENTORNO = e
    limita_tiempo(e)
    e.explora = a.explora
    print("simula: semilla %d, %d secuencias de %d pasos, %d %s" % (
        semilla, a.ejemplos, a.pasos, a.sesiones, "sesión" if a.sesiones == 1 else "sesiones a la vez"), flush=True)
    estado = 0
    try:
        Busqueda = seed(semilla)(maquina.Busqueda)
        run_state_machine_as_test(Busqueda, settings=settings(
            max_examples=a.ejemplos, stateful_step_count=a.pasos, deadline=None, database=None,
            suppress_health_check=list(HealthCheck), print_blob=False,
            phases=[Phase.explicit, Phase.reuse, Phase.generate, Phase.shrink]))
    except maquina.Falla as x:
        # Hypothesis hangs the shrunk sequence on the exception: the steps,
        # and our notes of each statement sent with its answer.
        print("\nsimula: FALLA con la semilla %d (scripts/simula --semilla %d --pasos %d --sesiones %d --ejemplos %d):\n%s"
              % (semilla, semilla, a.pasos, a.sesiones, a.ejemplos, x), file=sys.stderr)
        notas = [n for n in getattr(x, "__notes__", []) if n.startswith("S") and " -> " in n or " espera: " in n]
        print("\nla secuencia más corta que falla (%d sentencias):\n%s\n" % (len(notas), "\n".join(notas)),
              file=sys.stderr)
        estado = 1
    except Exception as x:
        if os.environ.get("SIMULA_TRAZA"):
            import traceback
            traceback.print_exc()
        print("\nsimula: la búsqueda se detuvo con la semilla %d: %s: %s" % (semilla, type(x).__name__, x),
              file=sys.stderr)
        estado = 2
    finally:
        print(e.informe())
        if e.hallazgos:
            estado = estado or 1
            for clave, (texto, bitacora) in sorted(e.hallazgos.items()):
                print("\nFALLA: %s\n  tras %d sentencias; las últimas:\n    %s" % (
                    texto, len(bitacora), "\n    ".join(b[:600] for b in bitacora[-6:])), file=sys.stderr)
        e.cierra()
    print("simula: %s en %.0f s (semilla %d)" % ("sin fallas" if estado == 0 else "con falla", time.monotonic() - inicio,
                                                semilla))
    return estado


def limita_tiempo(e):
    """Past the run's time (--tiempo) Hypothesis starts no other sequence:
    it ends its generation where it would end it at --ejemplos, and a
    failure found by then is shrunk as always. Hypothesis has no setting
    for a time: its engine's one test of whether to go on generating is
    wrapped here (a Hypothesis without it runs to --ejemplos)."""
    try:
        from hypothesis.internal.conjecture import engine
        original = engine.ConjectureRunner.should_generate_more
    except (ImportError, AttributeError):
        return

    def genera_mas(self):
        return original(self) and not e.agotado()
    engine.ConjectureRunner.should_generate_more = genera_mas


def revisa(plantilla, ent):
    from simulador.catalogo import Catalogo
    from simulador.sesiones import Observador
    obs = Observador("dbname=%s" % plantilla)
    try:
        falso = ent.Entorno.__new__(ent.Entorno)
        falso.catalogo = Catalogo(obs)
        falso.revisa_tabla()
    except ent.ErrorTabla as x:
        print("simula: la tabla de generadores no está al día:\n%s" % x, file=sys.stderr)
        return 1
    finally:
        obs.cierra()
    print("simula: la tabla de generadores tiene las %d funciones que los usuarios pueden llamar" % len(
        falso.catalogo.funciones))
    return 0


if __name__ == "__main__":
    sys.exit(main())
