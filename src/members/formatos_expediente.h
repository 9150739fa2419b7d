// The printed forms of a member's file: the application ("Solicitud"), the
// document checklist ("Check List"), the privacy notice ("Aviso
// Privacidad") and the customer-knowledge form of the prevention of money
// laundering ("Conocimiento PLD"), made for the member of a key and opened
// with the desktop's viewer.
//
// The database decides each document's route (its form-kind call) and
// composes its whole content: on the fill route the FDF text that the form
// filler puts into the template "<documento>.pdf" of the working folder, on
// the markup route the page as markup, drawn with the PDF kit. The
// application also carries the member's photo: exported into "foto.jpg",
// drawn on a page of its own and stamped over the filled form, or shown by
// the markup.
#pragma once

#include <string>
#include <wx/string.h>

class wxWindow;

// One printed form.
struct FormaImpresa {
  // The document's stem: template "<documento>.pdf", data "<documento>.fdf",
  // finished "<documento>f.pdf".
  const char* documento;
  // "SELECT * FROM f...tipoformato();": 0 the markup route, any other
  // number the fill route. nullptr: the form exists only as markup.
  const char* llamadaTipo;
  // The FDF call: "%s" the member key and, when the call has one, "%i" the
  // constant 1. nullptr for a form that exists only as markup.
  const char* llamadaLlenado;
  // The markup call: "%s" the member key.
  const char* llamadaMarcado;
  // The member's photo goes on the form.
  bool foto;
  // "{nb}" in the markup prints the number of pages.
  bool totalPaginas;
  // The document the markup route saves and opens.
  const char* salidaMarcado;
};

extern const FormaImpresa kFormaSolicitud;
extern const FormaImpresa kFormaCheckList;
extern const FormaImpresa kFormaAvisoPrivacidad;
extern const FormaImpresa kFormaConocimientoPLD;

// The box of a form the database could not compose, or whose template is
// missing.
extern const char* const kErrorFormato;

// Makes `forma` for the member of `clave` (ISO-8859-1 bytes) and opens it.
// Its old outputs are removed first, so a document of an earlier run is
// never shown. Every failure is told in a box titled "Error" over `parent`
// and opens nothing: a kind call without an answer or a form the database
// cannot compose ("Error al generar formato, Verifique !!!"), a call the
// server rejects (its sentence), a step of the filler or of the photo page
// (the step's name). Returns the name of the document opened, empty when
// none was.
wxString PrintForm(const FormaImpresa& forma, const std::string& clave, wxWindow* parent);
