# Long PDFs in the progress box (their pages, the cancel that keeps the old
# file, the report's name whole), and the window the box names during a
# wait at the cash desk.
vesko_gui_test(test_progreso_paginas test_progreso_paginas.cpp)
vesko_gui_test(test_cashdesk_progress cashdesk/test_caja_progreso.cpp)
