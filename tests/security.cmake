# The database as the security boundary: ordinary users against the
# database, the privilege check of the loaded database, stored files.
vesko_test(test_seguridad test_seguridad.cpp)
target_compile_definitions(test_seguridad PRIVATE
                           VESKO_SQL_PRIVILEGIOS="${CMAKE_CURRENT_SOURCE_DIR}/sql/privilegios.sql")

# Every writing function and report lists the modules of every menu option
# whose windows reach it (scripts/permisos works them out from the sources).
add_test(NAME permisos_funciones COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/permisos)

# The money's and the books' invariants under any user's hand: the cash
# desk's lines and payments, the books and the banks, the lists of many
# members and the stored files.
vesko_test(test_seguridad_caja test_seguridad_caja.cpp)
vesko_test(test_seguridad_libros test_seguridad_libros.cpp)
vesko_test(test_seguridad_lecturas test_seguridad_lecturas.cpp)

# Loans under a loan officer's psql: statuses, numbers and collectors.
vesko_test(test_seguridad_prestamos test_seguridad_prestamos.cpp)

# Each module of the menu alone opens and works its windows over the demo,
# with no call refused; no module opens none.
vesko_gui_test(test_acceso_modulos test_acceso_modulos.cpp)

# The questions a window asks of a module of its own before a command (the
# cash desk's registration and inquiries, a loan's authorisation, renewal,
# restructure and write-off) are asked by the server too.
vesko_test(test_seguridad_preguntas test_seguridad_preguntas.cpp)

# The program's connection in a process of its own, put on a network that
# dies by the security test of a dead client.
add_executable(conexion_probe conexion_probe.cpp)
target_link_libraries(conexion_probe PRIVATE veskocore)
target_compile_definitions(test_seguridad PRIVATE VESKO_CONEXION_PROBE="$<TARGET_FILE:conexion_probe>")
add_dependencies(test_seguridad conexion_probe)

# Somebody is always left to administer: two administrators at once, a
# renamed login, module 102 given by any function; and the users' and
# branches' functions refuse what their editors never send.
vesko_test(test_administradores test_administradores.cpp)
