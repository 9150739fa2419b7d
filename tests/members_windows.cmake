# The member search, the ledger-account search and the person's member file.
vesko_test(test_members_derived test_rfc_curp.cpp)
vesko_gui_test(test_members_windows test_busquedas.cpp test_expediente.cpp test_expediente_guardar.cpp
               test_foto_consulta.cpp)
