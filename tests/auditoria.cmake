# The auditor's invariants through scripts/audita: the demo holds them, and a
# row planted against each is named.
vesko_test(test_auditoria test_auditoria.cpp)
target_include_directories(test_auditoria PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(test_auditoria PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
