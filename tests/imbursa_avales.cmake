# The insurer Imbursa's borrowers and the guarantors report: their
# functions in the database and their windows.
vesko_test(test_imbursa_avales_db loan_fixture.cpp loans/test_imbursa_avales_db.cpp)
target_compile_definitions(test_imbursa_avales_db PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
vesko_gui_test(test_imbursa_avales_ventanas loans/test_imbursa_avales.cpp)
