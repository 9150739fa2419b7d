# The statements the database composes (the balance sheet and the changes
# in capital) and the catalogue annexes, through their windows.
vesko_gui_test(test_estados_ventanas accounting/test_estados_ventanas.cpp)
target_compile_definitions(test_estados_ventanas PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
