# The administration editors: occupations, non-working days, companies,
# branches, users with their permissions, the access log.
vesko_gui_test(test_admin_catalogos admin/test_ocupacion_inhabil.cpp admin/test_empresa.cpp admin/test_sucursal.cpp)
