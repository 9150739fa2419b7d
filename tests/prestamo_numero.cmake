# A loan past a request carries its number: the loan window's save, the
# table's rule, the disbursement's refusal and the change that adds the rule.
vesko_gui_test(test_loans_number loans/test_prestamo_numero.cpp)
target_compile_definitions(test_loans_number PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
