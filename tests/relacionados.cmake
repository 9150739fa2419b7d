# The related-party loans and the common-risk groups: the reports in the
# database and their windows.
vesko_test(test_relacionados_db loan_fixture.cpp loans/test_relacionados_db.cpp)
target_compile_definitions(test_relacionados_db PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
vesko_gui_test(test_relacionados_ventanas loans/test_relacionados.cpp)
target_compile_definitions(test_relacionados_ventanas PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
