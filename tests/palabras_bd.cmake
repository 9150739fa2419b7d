# The database's rules in the system's words: every rule of the editors'
# tables worded and naming its field, and the editors' refusals as a user
# with psql meets them.
vesko_test(test_palabras_bd test_palabras_bd.cpp)
target_compile_definitions(test_palabras_bd PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# The same words for any function's refusal, through the program's one call
# path.
vesko_test(test_palabras_llamadas test_palabras_llamadas.cpp)
