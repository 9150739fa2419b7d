// The printed documents of a savings contract: the investment contract
// ("Contrato") and the leasing table ("Tabla Arrendamiento"), made for the
// chosen contract's id and opened with the desktop's viewer.
//
// The database decides the route of a document that has two (its
// form-kind call) and composes its whole content: the FDF text that the
// form filler puts into the template "<documento>.pdf" of the working
// folder, or the page as markup, drawn with the PDF kit.
#pragma once

#include <wx/string.h>

class wxWindow;

struct FormaContrato {
  // The document's stem: template "<documento>.pdf", data "<documento>.fdf".
  const char* documento;
  // "SELECT * FROM f...tipoformato();": 0 the markup route, any other
  // number the fill route. nullptr: the document exists only as markup.
  const char* llamadaTipo;
  // The FDF call ("%li" the contract id); nullptr for markup only.
  const char* llamadaLlenado;
  // The markup call ("%li" the contract id) and the column of its row 0
  // that holds the markup.
  const char* llamadaMarcado;
  int columnaMarcado;
  // What both routes save and open.
  const char* salida;
};

extern const FormaContrato kFormaContratoInversion;
extern const FormaContrato kFormaTablaArrendamiento;

// Makes `forma` for contract `contratoid` and opens it. The old outputs are
// removed first, so a document of an earlier run is never shown. Failures
// are told in a box titled "Error" over `parent` and open nothing: a form
// the database cannot compose or whose template is missing ("Error al
// generar formato, Verifique !!!"), a call the server rejects (its
// sentence), a step of the filler (the step's name). On the markup route a
// contract without markup prints one empty page. Returns the name of the
// document opened, empty when none was.
wxString PrintContractForm(const FormaContrato& forma, long contratoid, wxWindow* parent);
