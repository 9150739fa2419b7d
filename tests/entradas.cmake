# What a person types that the database could not keep as typed (characters
# outside the connection's encoding, concepts longer than their column,
# amounts beyond the one limit of typed amounts); the connection that comes
# back after a password change; a working folder that cannot be written.
vesko_gui_test(test_captura_limites test_captura_limites.cpp)
vesko_gui_test(test_reconexion test_reconexion.cpp)
vesko_gui_test(test_carpeta_trabajo test_carpeta_trabajo.cpp)
