# The investment reports: opened in a period and the balances at a date, in
# the database and in their windows.
vesko_test(test_inversiones_reportes_db savings/test_inversiones_reportes_db.cpp)
target_compile_definitions(test_inversiones_reportes_db PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
vesko_gui_test(test_inversiones_reportes_ventanas savings/test_inversiones_reportes.cpp)
target_compile_definitions(test_inversiones_reportes_ventanas PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
