# A loan's amount above zero: the loan window, the loan record, the
# database's check and the change that adds it.
vesko_gui_test(test_loans_amount loans/test_prestamo_monto.cpp)
target_compile_definitions(test_loans_amount PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
