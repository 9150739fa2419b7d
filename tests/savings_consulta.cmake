# A member's holdings at the cash desk: savings and leasing balances, the
# analytic of a contract and its accrual month by month.
vesko_gui_test(test_consulta_haberes savings/test_consulta_haberes.cpp)
target_compile_definitions(test_consulta_haberes PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
