// Printed forms (applications, contracts, promissory notes, checklists):
// what every printed-form command shares on the route that fills a PDF
// template with the form filler (platform/forms/form_filler.h).
//
// The database says which route a document takes (its form-kind function,
// over the table formatodocumento) and composes the whole FDF text; the
// client moves that text into the data file unchanged and runs the filler.
#pragma once

#include <functional>
#include <vector>
#include <wx/string.h>

// Writes the form filler's data file `fdfName` in the working folder: the
// text the database composed followed by CR LF, in UTF-8 without a
// byte-order mark, nothing added or escaped. Our composers write FDF in
// ASCII only (values as UTF-16BE hex strings), so the bytes are the
// database's whatever the encoding. The old file is removed first and the
// new one replaced only when complete. Throws AppError.
void WriteFormData(const wxString& fdfName, const wxString& text);

// Makes a printed form and opens it: `make` runs the steps (data file,
// filling, photo page, stamping, joining) and returns the name of the
// finished document, or throws AppError naming the step that failed. On a
// failure a box titled "Error" shows that text and nothing is opened. True
// when the document was made and handed to OpenWithShell (which says itself
// when nothing opens it).
bool MakeAndOpenForm(const std::function<wxString()>& make);

// The markup route of a printed document: each text the database composed
// (PDF kit markup, in window text) drawn on a page of its own, portrait A4,
// Arial 8, into `fileName` in the working folder, and opened. The old file
// is replaced only once the new document is whole; a markup that cannot be
// read, or a document that cannot be written, is an "Error" box and nothing
// is opened. True when the document was made and handed to OpenWithShell.
bool MarkupPagesToPdf(const wxString& fileName, const std::vector<wxString>& pages);
