# The seeded search's own check: every function users may call has its line
# in the table of generators (scripts/simulador/tabla.py), with as many
# generators as it has arguments; a missing one is named with the line it
# would take.
add_test(NAME simula_tabla_de_generadores
         COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/scripts/simulador/simula.py --revisa)
