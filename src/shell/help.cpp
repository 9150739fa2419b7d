#include "help.h"

#include "config.h"

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/msgdlg.h>

wxHtmlHelpController* gAyuda = nullptr;

namespace {

bool gLibroCargado = false;

void SinAyuda() {
  wxMessageBox(wxString::FromUTF8("No se encontró la ayuda del sistema (el archivo \"ayuda.zip\" de la "
                                  "carpeta de trabajo)."),
               wxString::FromUTF8("Información"), wxOK | wxICON_INFORMATION);
}

}  // namespace

void InitHelp() {
  static bool handler = false;
  if (!handler) {
    wxFileSystem::AddHandler(new wxArchiveFSHandler);
    handler = true;
  }
  CloseHelp();
  gAyuda = new wxHtmlHelpController(wxHF_DEFAULT_STYLE, nullptr);
  gAyuda->UseConfig(AppConfig(), "/Ayuda");  // the help window's size and fonts
  gAyuda->SetTitleFormat("Ayuda: %s");
  gLibroCargado = wxFileExists("ayuda.zip") && gAyuda->AddBook(wxFileName("ayuda.zip"), false);
}

// The help window is deleted at the next idle time, not at once, and as it
// goes it tells its controller so: a controller deleted before it would be
// written to after it is freed. So the controller saves the window's size
// now and is deleted only once its window is gone.
void CloseHelp() {
  wxHtmlHelpController* ayuda = gAyuda;
  gAyuda = nullptr;
  gLibroCargado = false;
  if (!ayuda) return;
  wxHtmlHelpFrame* ventana = ayuda->GetFrame();
  if (!ventana) {
    delete ayuda;
    return;
  }
  ayuda->WriteCustomization(AppConfig(), "/Ayuda");
  ventana->Bind(wxEVT_DESTROY, [ayuda, ventana](wxWindowDestroyEvent& e) {
    e.Skip();
    // The window's children go after this event: the controller after them.
    if (e.GetEventObject() == ventana && wxTheApp) wxTheApp->CallAfter([ayuda] { delete ayuda; });
  });
  ayuda->Quit();
}

void ShowHelpContents() {
  if (!gAyuda) InitHelp();
  if (!gLibroCargado) return SinAyuda();
  gAyuda->DisplayContents();
}

void ShowHelpSection(int section) {
  if (!gAyuda) InitHelp();
  if (!gLibroCargado) return SinAyuda();
  if (!gAyuda->Display(section))
    wxMessageBox(wxString::Format(wxString::FromUTF8("La ayuda no tiene la sección %d."), section),
                 wxString::FromUTF8("Información"), wxOK | wxICON_INFORMATION);
}
