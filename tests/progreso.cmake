# The progress box of long calls and long files, and their cancel.
vesko_gui_test(test_progreso test_progreso.cpp)
