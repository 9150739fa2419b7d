/*
 * Writes the form filler's data, and makes printed documents and opens them. The markup route
 * hands its steps as a function to MakeAndOpenForm, which gives failures one exit: an AppError
 * thrown by a step, or a finished name with no file behind it, ends in the same box and nothing is
 * opened.
 */
#include "formatos.h"

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <memory>

#include "data/error.h"
#include "data/files.h"
#include "pdf/pdf_document.h"
#include "shell/abrir_archivo.h"
#include "shell/report.h"

void WriteFormData(const wxString& fdfName, const wxString& text) {
  if (wxFileExists(fdfName)) wxRemoveFile(fdfName);
  std::string bytes(text.utf8_str());
  bytes += "\r\n";
  ReplaceFile(fdfName, bytes);
}

bool MakeAndOpenForm(const std::function<wxString()>& make) {
  wxString document;
  try {
    // Declared inside the try, so the busy cursor is gone before the error box appears.
    std::unique_ptr<wxBusyCursor> busy;
    if (wxTheApp && wxTheApp->IsGUI()) busy = std::make_unique<wxBusyCursor>();
    document = make();
    if (!wxFileExists(document))
      throw AppError(wxString::Format(L"No se generó el documento %s.", document));
  } catch (const AppError& e) {
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR);
    return false;
  }
  OpenWithShell(document);  // no window of its own: the box goes over the active one
  return true;
}

bool MarkupPagesToPdf(const wxString& fileName, const std::vector<wxString>& pages) {
  return MakeAndOpenForm([&] {
    const wxString target = WorkPath(fileName);
    // Drawn under another name: a failure while drawing or saving leaves the previous document
    // untouched, and the rename puts the new one in its place.
    const wxString draft = target + ".nuevo";
    PdfDocument pdf(wxPORTRAIT, "mm", wxPAPER_A4);
    for (const wxString& page : pages) AddMarkupPage(pdf, page, 8);
    pdf.SaveAsFile(draft);
    if (!wxRenameFile(draft, target, true)) {
      wxRemoveFile(draft);
      throw AppError(wxString::Format(L"No se pudo escribir el archivo %s.", fileName));
    }
    return target;
  });
}
