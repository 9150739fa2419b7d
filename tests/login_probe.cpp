// Runs the login the way the program does and writes every box it shows to
// standard output, for the tests of the paths that end the process (they
// check the exit code and what reached the server).
//
//   login_probe login PASSWORD...   the login dialog, one attempt per password
//   login_probe frame [PASSWORD]    the main window (no password: the login
//                                   dialog is closed without logging in)
//
// The configuration file is the one VESKO_CONFIG names. Exit code 3 means
// the process was not ended by the program.
#include <cstdio>
#include <string>
#include <vector>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/toolbar.h>
#include <wx/textctrl.h>

#include "shell/config.h"
#include "shell/idioma.h"
#include "shell/login.h"
#include "shell/session.h"
#include "shell/topframe.h"

namespace {

class ProbeApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

std::string Una(const wxString& text) {
  std::string s = text.utf8_string();
  std::string out;
  for (char c : s) out += (c == '\n') ? std::string("\\n") : std::string(1, c);
  return out;
}

void Entra(MyLoginDialog* login, const std::vector<std::string>& passwords) {
  for (const std::string& p : passwords) {
    login->password->SetValue(wxString::FromUTF8(p));
    wxCommandEvent press(wxEVT_TOOL, 10005);
    press.SetEventObject(login);
    login->ProcessWindowEvent(press);
  }
}

class ProbeHook : public wxModalDialogHook {
 public:
  explicit ProbeHook(std::vector<std::string> passwords) : passwords_(std::move(passwords)) { Register(); }

 protected:
  int Enter(wxDialog* dialog) override {
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
      std::printf("CAJA|%s|%s\n", Una(box->GetTitle()).c_str(), Una(box->GetMessage()).c_str());
      std::fflush(stdout);
      return wxID_OK;
    }
    if (auto* login = dynamic_cast<MyLoginDialog*>(dialog)) Entra(login, passwords_);
    return wxID_CANCEL;
  }
  void Exit(wxDialog*) override {}

 private:
  std::vector<std::string> passwords_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string modo = argv[1];
  std::vector<std::string> passwords(argv + 2, argv + argc);
  PreparaEntorno();
  wxApp::SetInstance(new ProbeApp());
  int wxArgc = 1;
  if (!wxEntryStart(wxArgc, argv)) return 2;
  IniciaIdioma();
  wxTheApp->CallOnInit();
  InitConfig();
  gVersion = VESKO_VERSION;
  ProbeHook hook(passwords);
  if (modo == "frame") {
    new TopFrame();
    std::printf("FIN frame\n");
    return 3;
  }
  ReadLoginConfig();
  {
    MyLoginDialog login(nullptr);
    Entra(&login, passwords);
  }
  std::printf("FIN conectado=%d\n", gConectado ? 1 : 0);
  return 3;
}
