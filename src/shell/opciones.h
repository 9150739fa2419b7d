// Where the windows of the menu options are plugged in.
//
// The main window's gate asks the permission and then opens the option's
// window through this registry. An option whose window is not built yet
// shows a box saying so. To plug a window in, add one line to
// RegisterMenuOptions() in opciones.cpp:
//
//   RegisterMenuOption(10, AbreModal<dlgClienteGrid>);        // Expedientes
//   RegisterMenuOption(68, [](wxWindow* p) {                  // takes a text
//     dlgProveedorGrid d(p, gFiltroProveedor); d.ShowModal(); });
//
// The opener builds the window with the main window as parent, shows it
// modally and destroys it. It may throw AppError: the gate rolls back and
// shows the text in an "Error" box.
#pragma once

#include <functional>
#include <wx/string.h>

class wxWindow;

using AbreOpcion = std::function<void(wxWindow* padre)>;
// The regulatory reports' window: parent, title, landscape flag (1/0), PDF
// function and regulator's-file function.
using AbreRegulatorio = std::function<void(wxWindow* padre, const wxString& titulo, int horizontal,
                                           const wxString& funcionPdf, const wxString& funcionSiti)>;
// The collection alert window: parent and the user's code.
using AbreAlerta = std::function<void(wxWindow* padre, const wxString& usuario)>;
// A journal entry in its editor, by id, from the statements' ledgers: the
// opener asks the journal entries' own module first, so a ledger shows
// entries only to those who may edit them.
using AbrePoliza = std::function<void(wxWindow* padre, long polizaid)>;

template <class Dialogo>
void AbreModal(wxWindow* padre) {
  Dialogo d(padre);
  d.ShowModal();
}

// Replaces the opener of a command id (nullptr removes it).
void RegisterMenuOption(int id, AbreOpcion abre);
void RegisterRegulatorio(AbreRegulatorio abre);
void RegisterAlerta(AbreAlerta abre);
void RegisterPoliza(AbrePoliza abre);

// The windows built so far; run once by the main window.
void RegisterMenuOptions();

const AbreOpcion* OpcionRegistrada(int id);
const AbreRegulatorio& RegulatorioRegistrado();
const AbreAlerta& AlertaRegistrada();
const AbrePoliza& PolizaRegistrada();

// The box of an option whose window is not in this version.
void AvisoNoDisponible(const wxString& opcion);
