# The large demo data of the money path (bench/datos_dinero.sql), loaded at a
# small size: its invariants, and the cash functions working on it.
vesko_test(test_datos_dinero bench/test_datos_dinero.cpp bench/datos_dinero.cpp)
target_compile_definitions(test_datos_dinero PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
