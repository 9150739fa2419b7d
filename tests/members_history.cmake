# A member's document check-list, file change log and movement history.
vesko_gui_test(test_members_history test_documentos.cpp test_historico.cpp test_logcliente.cpp)
target_compile_definitions(test_members_history PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
