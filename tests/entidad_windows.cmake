# The program's own pie chart drawer.
vesko_gui_test(test_pie_chart test_pie_chart.cpp)
target_compile_definitions(test_pie_chart PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
