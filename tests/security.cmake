# The database as the security boundary: ordinary users against the
# database, the privilege check of the loaded database, stored files.
vesko_test(test_seguridad test_seguridad.cpp)
target_compile_definitions(test_seguridad PRIVATE
                           VESKO_SQL_PRIVILEGIOS="${CMAKE_CURRENT_SOURCE_DIR}/sql/privilegios.sql")
