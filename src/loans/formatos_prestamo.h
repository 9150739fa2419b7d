// The printed forms of a loan: the application, the amortisation table, the
// promissory note, the contract, the guarantors' verification and the
// document checklist of one loan, and the application, table, promissory
// note and contract of a whole group loan. One routine, PrintLoanForm, runs
// every document of the table below.
//
// The database decides each document's route (its form-kind call) and
// composes its whole content: on the fill route the FDF text that the form
// filler puts into the template "<documento>.pdf" of the working folder, on
// the markup route the page as markup, drawn with the PDF kit. The finished
// document is opened with the desktop's viewer.
//
// Per-member documents (application, promissory note and table) of a
// member's loan inside a group loan are made for every member loan of the
// group (sintegrantesprestamo), each from its own loan id, one page or file
// per member in loan-id order, joined into one document. The verification
// is made once per guarantor of the loan (savalesverificacion).
//
// Every call and every run of the form filler is checked: a call the server
// rejects, a member whose form the database cannot compose, or a failed
// fill or join stops the document with a box titled "Error" that names the
// member or guarantor it stopped at; nothing is opened and no partial
// document is left under the output's name.
#pragma once

#include <wx/string.h>

class wxWindow;

// What a document's calls take, besides the fixed texts.
enum class ArgumentosForma {
  Prestamo,             // (%li) the loan
  PrestamoSucursal,     // (%li,%i) the loan and the branch
  PrestamoSucursalUno,  // (%li,%i,%i) the loan, the branch and the layout 1
  PrestamoAval,         // (%li,%li,%li) the loan, the guarantor and its member id
  Grupo,                // (%i,%i,%li) the branch, the group and the request number
};

// How the fill route makes a document.
enum class FormaLlenado {
  Unica,          // one form from one data call
  PorIntegrante,  // one form per member loan, joined
  PorAval,        // one form per guarantor, joined
};

struct DocumentoPrestamo {
  // The document's stem: template "<documento>.pdf", data "<documento>.fdf".
  const char* documento;
  // "SELECT * FROM f...tipoformato();"; nullptr: the document is markup only.
  const char* llamadaTipo;
  const char* llamadaDatos;
  ArgumentosForma argumentosDatos;
  FormaLlenado forma;
  // The member files' prefix ("si": si00042-00.pdf ...); nullptr for a single form.
  const char* prefijo;
  // What the fill route opens.
  const char* salida;
  const char* llamadaMarcado;
  ArgumentosForma argumentosMarcado;
  // The markup answer has the page header's and footer's texts (framed,
  // portrait A4 with page numbers) or the body alone (plain A4).
  bool enmarcado;
  // The markup route draws one page (or more) per member loan too.
  bool marcadoPorIntegrante;
  // What the markup route opens.
  const char* salidaMarcado;
};

extern const DocumentoPrestamo kSolicitudPrestamo;
extern const DocumentoPrestamo kTablaIndividual;
extern const DocumentoPrestamo kPagareIndividual;
extern const DocumentoPrestamo kContratoIndividual;
extern const DocumentoPrestamo kVerificacion;
extern const DocumentoPrestamo kCheckListPrestamo;
extern const DocumentoPrestamo kSolicitudPrestamoGrupal;
extern const DocumentoPrestamo kTablaGrupal;
extern const DocumentoPrestamo kPagareGrupal;
extern const DocumentoPrestamo kContratoGrupal;

// The loan a form is made for, as the list shows it when the command runs.
struct PrestamoElegido {
  long prestamoId = 0;
  // The branch the calls that take one receive (0: all branches).
  int sucursalId = 0;
  // The list classifies the loan as a member's loan of a group loan.
  bool grupal = false;
  // The borrower as the list shows it, for the messages.
  wxString clave;
  wxString nombre;
};

// Makes `documento` for `prestamo` and opens it. Returns the name of the
// document opened, empty when none was (every failure has been told in a
// box over `parent`).
wxString PrintLoanForm(const DocumentoPrestamo& documento, const PrestamoElegido& prestamo, wxWindow* parent);
