vesko_test(test_members_records test_cliente.cpp test_miembros_anexos.cpp
           test_grupos_domicilios.cpp test_pld_tablon.cpp)
