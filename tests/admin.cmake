# The administration editors: occupations, non-working days, companies,
# branches, users with their permissions, the access log.
vesko_gui_test(test_admin_catalogos admin/test_ocupacion_inhabil.cpp admin/test_empresa.cpp admin/test_sucursal.cpp
               admin/test_listas.cpp admin/test_colonias.cpp admin/test_tablon.cpp)
vesko_gui_test(test_admin_usuarios admin/test_usuario_editor.cpp admin/test_logacceso.cpp)
target_compile_definitions(test_admin_usuarios PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
