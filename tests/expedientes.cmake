# The member files at a date and their movements: the reports in the
# database and their windows.
vesko_test(test_expedientes_db members/test_expedientes_db.cpp)
vesko_gui_test(test_expedientes_ventanas members/test_expedientes.cpp)
target_compile_definitions(test_expedientes_ventanas PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
