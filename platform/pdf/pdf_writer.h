// Writing a laid-out document as a PDF file through libharu.
#pragma once

#include <string>
#include <wx/string.h>

class PdfDocument;

// The bytes of the PDF file of a closed document. Throws AppError when
// libharu fails.
std::string RenderPdf(const PdfDocument& doc);

// RenderPdf, then the file replaced in one step (temporary file + rename).
void WritePdfFile(const PdfDocument& doc, const wxString& path);
