# Loading and upgrading the database with scripts/db: rows kept, each change
# applied once, failures undone, the earlier version's database upgraded.
vesko_test(test_actualizacion test_actualizacion.cpp)
target_compile_definitions(test_actualizacion PRIVATE
                           VESKO_SQL_PRIVILEGIOS="${CMAKE_CURRENT_SOURCE_DIR}/sql/privilegios.sql"
                           VESKO_SQL_CATALOGO="${CMAKE_CURRENT_SOURCE_DIR}/sql/catalogo.sql"
                           VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# A first institution without the demo, by the commands docs/database.md gives.
vesko_test(test_primera_institucion test_primera_institucion.cpp)
target_compile_definitions(test_primera_institucion PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                           VESKO_BUILD_DIR="${CMAKE_BINARY_DIR}")
# The README's first walk: its numbers are those a fresh demo gives.
vesko_test(test_recorrido_readme test_recorrido_readme.cpp)
target_compile_definitions(test_recorrido_readme PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
