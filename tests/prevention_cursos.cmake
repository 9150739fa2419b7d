# The prevention desk's training courses: the server's functions, and the
# windows "Cursos y capacitaciones" and "Curso y/o capacitacion".
vesko_test(test_prevencion_cursos_db prevention/test_cursos_pld_db.cpp)
target_compile_definitions(test_prevencion_cursos_db PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
vesko_gui_test(test_prevencion_cursos_ventanas prevention/test_cursos_pld_ventanas.cpp)
target_compile_definitions(test_prevencion_cursos_ventanas PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
