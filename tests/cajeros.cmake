# Tellers at once: eight login roles of one branch registering mixed cash
# transactions on shared members; and the plans of the calls a teller or an
# officer makes all day, on generated data of a realistic shape.
if(TARGET veskomedicion AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/bench/datos_dinero.cpp)
  vesko_test(test_cajeros bench/test_cajeros.cpp bench/test_planes.cpp bench/datos_dinero.cpp)
  target_link_libraries(test_cajeros PRIVATE veskomedicion)
  target_compile_definitions(test_cajeros PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                             VESKO_CAJERO="$<TARGET_FILE:vesko_cajero>")
  add_dependencies(test_cajeros vesko_cajero)
endif()
