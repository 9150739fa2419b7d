# The database as the security boundary: ordinary users against the
# database, the privilege check of the loaded database, stored files.
vesko_test(test_seguridad test_seguridad.cpp)
target_compile_definitions(test_seguridad PRIVATE
                           VESKO_SQL_PRIVILEGIOS="${CMAKE_CURRENT_SOURCE_DIR}/sql/privilegios.sql")

# Every writing function and report lists the modules of every menu option
# whose windows reach it (scripts/permisos works them out from the sources).
add_test(NAME permisos_funciones COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/permisos)
