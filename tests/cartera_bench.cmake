# The loan portfolio's reports on generated data of a realistic shape: the
# plans of the calls the portfolio, reserve and bureau windows send, and
# their totals against each other.
if(TARGET veskomedicion AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/bench/datos_dinero.cpp)
  vesko_test(test_cartera_grande bench/test_cartera_grande.cpp bench/datos_dinero.cpp)
  target_link_libraries(test_cartera_grande PRIVATE veskomedicion)
  target_compile_definitions(test_cartera_grande PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
