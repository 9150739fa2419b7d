#include "help.h"

#include "config.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/html/helpctrl.h>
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

void CloseHelp() {
  delete gAyuda;
  gAyuda = nullptr;
  gLibroCargado = false;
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
