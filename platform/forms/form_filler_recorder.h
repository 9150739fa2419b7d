// A stand-in for the form filler in tests: keeps every pdftk operation asked
// for, writes a small placeholder under the output name, or fails as a
// broken template would.
#pragma once

#include <cstdio>
#include <string>
#include <vector>
#include <wx/string.h>

#include "data/error.h"
#include "forms/form_filler.h"

class RecordingFormFiller : public FormFiller {
 public:
  struct Run {
    std::string operation;        // "fill_form", "stamp" or "cat"
    std::vector<wxString> files;  // the inputs, in pdftk's order
    wxString output;
  };

  RecordingFormFiller() { SetFormFiller(this); }
  ~RecordingFormFiller() override { SetFormFiller(nullptr); }

  void FillForm(const wxString& templateName, const wxString& fdfName, const wxString& output) override {
    Record("fill_form", {templateName, fdfName}, output);
  }
  void Stamp(const wxString& input, const wxString& stamp, const wxString& output) override {
    Record("stamp", {input, stamp}, output);
  }
  void Cat(const std::vector<wxString>& inputs, const wxString& output) override {
    Record("cat", inputs, output);
  }

  std::vector<Run> runs;
  wxString failWith;         // non-empty: every operation fails with this text
  bool writeOutput = true;   // write a placeholder file under the output name

 private:
  void Record(const char* operation, std::vector<wxString> files, const wxString& output) {
    runs.push_back({operation, std::move(files), output});
    if (!failWith.empty()) throw AppError(failWith);
    if (!writeOutput) return;
    if (std::FILE* f = std::fopen(std::string(output.fn_str()).c_str(), "wb")) {
      std::fputs("%PDF-1.4\n% relleno de prueba\n", f);
      std::fclose(f);
    }
  }
};
