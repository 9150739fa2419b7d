// Entry point of the test programs that build windows: the toolkit is
// started once (under Xvfb) in the program's own language, so date pickers
// and boxes behave as users see them; then every test runs on the GUI
// thread.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include "shell/captura.h"
#include "shell/idioma.h"

namespace {
class TestApp : public wxApp {
 public:
  // The boxes of what the toolkit refuses, as the program installs them.
  bool OnInit() override {
    InstalaAvisosDeCaptura(*this);
    return true;
  }
};
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  PreparaEntorno();
  wxApp::SetInstance(new TestApp());
  if (!wxEntryStart(argc, argv)) {
    fprintf(stderr, "no se pudo iniciar wxWidgets (¿hay DISPLAY?)\n");
    return 2;
  }
  // What the toolkit logs goes to standard error: a message left pending
  // would otherwise become a modal box when the program ends, and the test
  // program would wait for a click that never comes.
  delete wxLog::SetActiveTarget(new wxLogStderr);
  IniciaIdioma();
  wxTheApp->CallOnInit();
  int result = RUN_ALL_TESTS();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return result;
}
