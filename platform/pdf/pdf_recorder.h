// A stand-in for the PDF file writer in tests: keeps what each saved
// document drew (pages and their texts) and, when asked, writes the file too
// or fails as a full disk would.
#pragma once

#include <vector>
#include <wx/string.h>

#include "data/error.h"
#include "pdf/pdf_document.h"
#include "pdf/pdf_writer.h"

class RecordingPdfWriter : public PdfFileWriter {
 public:
  struct Saved {
    wxString path;
    int pages = 0;
    std::vector<std::vector<wxString>> texts;  // per page, alias replaced
    std::vector<std::vector<PdfText>> runs;    // per page: each text with its place and letters
    std::vector<std::vector<PdfLine>> lines;   // per page
    wxString title, author;
    double fontSize = 0;  // the font size when saved
  };

  RecordingPdfWriter() { SetPdfFileWriter(this); }
  ~RecordingPdfWriter() override { SetPdfFileWriter(nullptr); }

  void Write(const PdfDocument& doc, const wxString& path) override {
    if (!failWith.empty()) throw AppError(failWith);
    Saved s;
    s.path = path;
    s.pages = doc.PageCount();
    for (int p = 1; p <= doc.PageCount(); ++p) {
      s.texts.push_back(doc.PageStrings(p));
      s.runs.push_back(doc.PageTexts(p));
      s.lines.push_back(doc.PageLines(p));
    }
    s.title = doc.GetTitle();
    s.author = doc.GetAuthor();
    s.fontSize = doc.GetFontSize();
    saved.push_back(std::move(s));
    if (alsoWrite) WritePdfFile(doc, path);
  }

  std::vector<Saved> saved;
  bool alsoWrite = false;  // also write the real file
  wxString failWith;       // non-empty: every save fails with this text
};
