# A member's document check-list, file change log and movement history.
vesko_gui_test(test_members_history test_documentos.cpp test_historico.cpp test_logcliente.cpp)
