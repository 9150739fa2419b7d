# The supervisor's and the prevention desk's reports on generated data of a
# realistic shape (bench/datos_dinero.sql and bench/datos_prevencion.sql at
# a small size): the prevention data keeps the rules of the functions that
# write it, and no call of the reports reads a large table whole.
if(TARGET veskomedicion AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/bench/datos_dinero.cpp)
  vesko_test(test_regulatorios_grande bench/test_regulatorios_grande.cpp bench/datos_dinero.cpp)
  target_link_libraries(test_regulatorios_grande PRIVATE veskomedicion)
  target_compile_definitions(test_regulatorios_grande PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
