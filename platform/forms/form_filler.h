// The form filler: fills PDF form templates from FDF data, stamps one PDF
// page over another and joins PDF files, through the outside program pdftk.
//
// Every operation runs in the working folder and waits for pdftk to end. It
// removes the output first, so that a stale file of an earlier run can never
// pass for the result, and it succeeds only when pdftk ends with status 0
// and the output exists; otherwise the output it may have left half written
// is removed and AppError names the step that failed ("el llenado del
// formato solicitud.pdf", ...) and why.
#pragma once

#include <string>
#include <vector>
#include <wx/string.h>

class FormFiller {
 public:
  virtual ~FormFiller() = default;
  // pdftk TEMPLATE fill_form FDF output OUTPUT dont_ask
  virtual void FillForm(const wxString& templateName, const wxString& fdfName,
                        const wxString& output) = 0;
  // pdftk INPUT stamp STAMP output OUTPUT: the first page of STAMP laid over
  // every page of INPUT.
  virtual void Stamp(const wxString& input, const wxString& stamp, const wxString& output) = 0;
  // pdftk INPUT... cat output OUTPUT dont_ask: the pages of the inputs, in
  // the order given.
  virtual void Cat(const std::vector<wxString>& inputs, const wxString& output) = 0;
};

// The filler in use; tests put a recorder in its place (nullptr restores
// pdftk).
FormFiller& GetFormFiller();
void SetFormFiller(FormFiller* filler);

// The filler over pdftk. `program` is the command that runs it (found on
// PATH); tests may name a stand-in.
class PdftkFiller : public FormFiller {
 public:
  explicit PdftkFiller(std::string program = "pdftk") : program_(std::move(program)) {}
  void FillForm(const wxString& templateName, const wxString& fdfName,
                const wxString& output) override;
  void Stamp(const wxString& input, const wxString& stamp, const wxString& output) override;
  void Cat(const std::vector<wxString>& inputs, const wxString& output) override;

 private:
  // Runs pdftk with `args` for `step` (a phrase such as "el llenado del
  // formato x.pdf"), after checking that every file of `inputs` exists.
  void Run(const wxString& step, const std::vector<wxString>& inputs,
           const std::vector<wxString>& args, const wxString& output);
  std::string program_;
};

// The files of the working folder whose names match `pattern` ("*" and "?"
// as in the command interpreter; the pattern names no folder), sorted by
// name the way the command interpreter expands it in the C locale. What
// "pdftk si00042-*.pdf cat ..." would have joined.
std::vector<wxString> MatchingFiles(const wxString& pattern);
