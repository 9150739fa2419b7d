// "Regulatorio": the window of the eighteen reports of the supervisor's
// regulatory series (Contabilidad > Reportes regulatorios, options 96-113).
// The database composes each report whole: for the chosen exercise and
// period one stored function returns the PDF's markup and another the text
// of the SITI file the institution uploads. The window only asks for the
// two numbers, runs the function and writes what comes back:
//
// - " PDF": the markup rendered on Letter pages (landscape when the
//   report's row says so) into "<pdf function>.pdf" in the working folder,
//   then opened; R04 C0451's function returns a spreadsheet instead, saved
//   as "r04c0451pdf.xls" and opened.
// - " Siti": the text saved, with CR LF after it, into a ".txt" file the
//   user names.
//
// Both commands refuse a year outside 1900-2100 or a month outside 1-12
// before asking the server, run the call before touching any file, replace
// a file only by a whole new one, and say so in a box when the server fails
// or sends nothing (no file then).
#pragma once

#include <wx/dialog.h>

class wxTextCtrl;
class wxStaticText;

class dlgRegulatorio : public wxDialog {
 public:
  // The tools' ids.
  enum { kIdPdf = 0, kIdSiti = 4 };

  // titulo: the report's title as the window shows it; horizontal: non-zero
  // for landscape PDF pages; the names of the report's two functions.
  dlgRegulatorio(wxWindow* parent, const wxString& titulo, int horizontal, const wxString& funcionPdf,
                 const wxString& funcionSiti);

  wxTextCtrl* ejercicio = nullptr;
  wxTextCtrl* periodo = nullptr;
  wxStaticText* etiquetaTitulo = nullptr;
  const int horizontal;
  const wxString funcionPdf;
  const wxString funcionSiti;

  // The file " PDF" writes: the PDF function's name with ".pdf", or
  // ".xls" for the one report whose function returns a spreadsheet.
  wxString ArchivoPdf() const;

  void OnPDF(wxCommandEvent& event);
  void OnSiti(wxCommandEvent& event);
};
