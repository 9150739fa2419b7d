# The entity state report and its members' report with the pie chart,
# through the window, and the program's own pie chart drawer.
vesko_gui_test(test_entidad_ventanas accounting/test_entidad_ventanas.cpp)
target_compile_definitions(test_entidad_ventanas PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
vesko_gui_test(test_pie_chart test_pie_chart.cpp)
target_compile_definitions(test_pie_chart PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
