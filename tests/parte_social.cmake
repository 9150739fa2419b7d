# The share capital report and the member balances and movements report:
# the functions in the database and their windows.
vesko_test(test_parte_social_db savings/test_parte_social_db.cpp)
vesko_gui_test(test_parte_social_ventanas savings/test_parte_social.cpp)
target_compile_definitions(test_parte_social_ventanas PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
