# The large demo data of the books (bench/datos_libros.sql), loaded at a
# small size on top of the money path's: its rules, the plans of the
# month-end reports, and the trial balance against the balance sheet.
if(TARGET veskomedicion AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/bench/test_libros.cpp)
  vesko_test(test_libros_bench bench/test_libros.cpp bench/datos_dinero.cpp)
  target_link_libraries(test_libros_bench PRIVATE veskomedicion)
  target_compile_definitions(test_libros_bench PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
