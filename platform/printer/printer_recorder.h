// A stand-in for the printing system in tests: answers the print dialog
// from a script and keeps every document sent, or fails as a stopped queue
// would.
#pragma once

#include <deque>
#include <string>
#include <vector>
#include <wx/string.h>

#include "data/error.h"
#include "printer/raw_printer.h"

class RecordingPrinter : public RawPrinter {
 public:
  struct Job {
    wxString printer;
    wxString document;
    std::string bytes;
  };

  RecordingPrinter() { SetRawPrinter(this); }
  ~RecordingPrinter() override { SetRawPrinter(nullptr); }

  bool Choose(wxWindow*, RawTarget& target) override {
    ++dialogs;
    if (answers.empty()) return false;  // no scripted answer: Cancel
    target = answers.front();
    answers.pop_front();
    return true;
  }

  void Send(const wxString& printer, const wxString& document, const std::string& bytes) override {
    if (!failWith.empty()) throw AppError(failWith);
    jobs.push_back({printer, document, bytes});
  }

  // What the dialogs chose, in order: a printer, RawTarget::File(path) for
  // "Imprimir a un archivo", or RawTarget() for "Imprimir" with neither.
  std::deque<RawTarget> answers;
  int dialogs = 0;
  std::vector<Job> jobs;
  wxString failWith;  // non-empty: every document fails with this text
};
