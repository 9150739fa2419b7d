# The client after a lost link: a register whose session the server ended
# right after its commit, the progress box of a call that waits while the
# main window is asked to close, and the cash cut that keeps its rows when
# a refresh is cancelled or loses its connection.
vesko_gui_test(test_caja_enlace_perdido cashdesk/test_caja_enlace_perdido.cpp)
target_compile_definitions(test_caja_enlace_perdido PRIVATE VESKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
