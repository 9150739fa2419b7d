# The housing agency's and the funder's loan lists: their stored functions
# against hand-worked figures, and their windows.
vesko_test(test_prestamos_fondeo_db loan_fixture.cpp loans/test_prestamos_fondeo_db.cpp)
vesko_gui_test(test_prestamos_fondeo_ventanas loans/test_reportes_fondeo.cpp)
target_compile_definitions(test_prestamos_fondeo_ventanas PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_compile_definitions(test_prestamos_fondeo_db PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
