vesko_test(test_accounting_records test_catalogo.cpp test_poliza.cpp test_bancos.cpp
           test_proveedor.cpp test_stored_files.cpp)
