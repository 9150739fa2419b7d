# The report window frame, the table control and the text export writer;
# every report window of the menu walked over the demo and its movements.
vesko_gui_test(test_reporte_frame test_reporte_frame.cpp test_reportes_recorrido.cpp)
target_compile_definitions(test_reporte_frame PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
