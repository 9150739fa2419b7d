# The report window frame, the table control and the text export writer.
vesko_gui_test(test_reporte_frame test_reporte_frame.cpp)
target_compile_definitions(test_reporte_frame PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
