/*
 * Starts the program, handles errors that reach the main loop and reports user activity. OnInit
 * prepares the language, the configuration and the working folder before it builds TopFrame, whose
 * constructor already runs the login; the window is shown only at the end.
 */
#include "vesko.h"

#include <string>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/splash.h>

#include "captura.h"
#include "config.h"
#include "data/db.h"
#include "help.h"
#include "idioma.h"
#include "imagenes.h"
#include "modales.h"
#include "progreso.h"
#include "session.h"
#include "titulos.h"
#include "topframe.h"

bool Vesko::OnInit() {
  IniciaIdioma();
  wxInitAllImageHandlers();
  InstalaAvisosDeCaptura(*this);
  InstalaAnchoDeTitulos();
  SetVendorName("Vesko Sistemas");
  SetAppName("vesko");
  gVersion = VESKO_VERSION;
  InitConfig();
  gConectado = false;
  // Returning false ends the program before TopFrame is built.
  if (!PreparaCarpetaTrabajo()) return false;
  wxBitmap splash = ImagenPrograma("splash");
  ModalesAbiertos::Get();
  // A call that runs longer than a moment shows its progress box.
  InstalaProgresoLlamadas();

  auto* frame = new TopFrame();
  SetTopWindow(frame);
  InitHelp();
  // A readable splash.png in the current directory replaces the program's own picture; if it does
  // not load, the first one stays.
  if (wxFileExists("splash.png")) {
    wxBitmap archivo;
    if (archivo.LoadFile("splash.png", wxBITMAP_TYPE_PNG)) splash = archivo;
  }
  new wxSplashScreen(splash, wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_TIMEOUT, 3000, frame, wxID_ANY,
                     wxDefaultPosition, wxDefaultSize, wxSIMPLE_BORDER | wxSTAY_ON_TOP);
  TraceLine("gNivelOperacion" + std::to_string(gNivelOperacion));
  frame->Show();
  return true;
}

bool Vesko::OnExceptionInMainLoop() {
  wxString texto;
  try {
    // Rethrowing the exception in flight lets the clauses below sort it by type.
    throw;
  } catch (const AppError& e) {
    texto = e.Message();
  } catch (const std::exception& e) {
    texto = wxString::FromUTF8(e.what());
  } catch (...) {
    texto = wxString::FromUTF8("Error inesperado");
  }
  RollbackTransaction();
  wxMessageBox(texto, "Error", wxOK | wxICON_ERROR);
  return true;
}

int Vesko::FilterEvent(wxEvent& event) {
  const wxEventType tipo = event.GetEventType();
  if (tipo == wxEVT_KEY_DOWN || tipo == wxEVT_LEFT_DOWN || tipo == wxEVT_RIGHT_DOWN) MarcaActividad();
  // Event_Skip lets the event go on to its normal handling.
  return Event_Skip;
}
