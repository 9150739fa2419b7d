# The member-files list, the company member file and the photo consultation.
vesko_gui_test(test_members_list test_expedientes.cpp)
