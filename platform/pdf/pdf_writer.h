// Writing a laid-out document as a PDF file through libharu.
#pragma once

#include <string>
#include <wx/string.h>

class PdfDocument;

// The bytes of the PDF file of a closed document, telling the document's
// progress listener each page written. Throws AppError when libharu fails,
// and lets through what the listener throws.
std::string RenderPdf(const PdfDocument& doc);

// The same bytes written straight into a temporary file, which then
// replaces the file in one step (rename).
void WritePdfFile(const PdfDocument& doc, const wxString& path);
