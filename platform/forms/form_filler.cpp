/*
 * Fills, stamps and joins PDF files by running pdftk as a separate program. The three operations
 * only build its arguments; Run checks the inputs, runs it and turns a failure into an AppError
 * with a text for the user. The filler in use sits behind a replaceable pointer, which does not
 * own it.
 */
#include "forms/form_filler.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>

#include "data/error.h"
#include "run_program.h"

namespace {

PdftkFiller gPdftk;
FormFiller* gFiller = &gPdftk;

std::string FileArg(const wxString& name) { return std::string(name.fn_str()); }

// pdftk's own words, as a short text for the box: its last lines.
wxString ProgramWords(const std::string& output) {
  wxString text = wxString::FromUTF8(output);
  // FromUTF8 gives an empty text for invalid bytes; Latin-1 accepts any byte, so the message is
  // not lost.
  if (text.empty() && !output.empty()) text = wxString(output.c_str(), wxConvISO8859_1);
  text.Trim().Trim(false);
  // The null escape character keeps wxSplit from treating backslashes as escapes.
  wxArrayString lines = wxSplit(text, '\n', '\0');
  wxString shown;
  // Of ten lines, 6 to 9 are kept; blank ones among them are then dropped.
  size_t first = lines.size() > 4 ? lines.size() - 4 : 0;
  for (size_t i = first; i < lines.size(); ++i) {
    wxString line = lines[i];
    line.Trim().Trim(false);
    if (line.empty()) continue;
    if (!shown.empty()) shown += "\n";
    shown += line;
  }
  return shown;
}

void RemoveIfPresent(const wxString& name) {
  if (wxFileExists(name)) wxRemoveFile(name);
}

}  // namespace

FormFiller& GetFormFiller() { return *gFiller; }

void SetFormFiller(FormFiller* filler) { gFiller = filler ? filler : &gPdftk; }

void PdftkFiller::Run(const wxString& step, const std::vector<wxString>& inputs,
                      const std::vector<wxString>& args, const wxString& output) {
  // Removing the old output first makes its presence afterwards proof that pdftk wrote it. The
  // output must therefore not be one of the inputs.
  RemoveIfPresent(output);
  for (const wxString& input : inputs) {
    if (!wxFileExists(input))
      throw AppError(wxString::Format(L"Falló %s: no existe el archivo %s.", step, input));
  }
  std::vector<std::string> argv{program_};
  for (const wxString& a : args) argv.push_back(FileArg(a));
  ProgramResult r = RunProgram(argv);
  wxString reason;
  // The order matters: a signal or exit code means something only once the program has started.
  if (!r.started) {
    reason = wxString::Format(L"no se pudo ejecutar %s (%s).", wxString::FromUTF8(program_),
                              wxString::FromUTF8(r.output));
  } else if (r.signal != 0) {
    reason = wxString::Format(L"pdftk se interrumpió (señal %d).", r.signal);
  } else if (r.exitCode != 0) {
    reason = wxString::Format(L"pdftk terminó con el código %d.", r.exitCode);
  } else if (!wxFileExists(output)) {
    reason = wxString::Format(L"pdftk no escribió %s.", output);
  }
  if (reason.empty()) return;
  // A failed run leaves no partial output behind. When the program did not start, its output is
  // already in the reason and is not repeated.
  RemoveIfPresent(output);
  wxString words = r.started ? ProgramWords(r.output) : wxString();
  if (!words.empty()) reason += "\n" + words;
  throw AppError(wxString::Format(L"Falló %s: %s", step, reason));
}

void PdftkFiller::FillForm(const wxString& templateName, const wxString& fdfName,
                           const wxString& output) {
  Run(wxString::Format(L"el llenado del formato %s", templateName), {templateName, fdfName},
      {templateName, "fill_form", fdfName, "output", output, "dont_ask"}, output);
}

void PdftkFiller::Stamp(const wxString& input, const wxString& stamp, const wxString& output) {
  Run(wxString::Format(L"el estampado de %s sobre %s", stamp, input), {input, stamp},
      {input, "stamp", stamp, "output", output, "dont_ask"}, output);
}

void PdftkFiller::Cat(const std::vector<wxString>& inputs, const wxString& output) {
  wxString step = wxString::Format(L"la unión de los archivos en %s", output);
  // Fails before pdftk runs, yet clears the old output as Run would.
  if (inputs.empty()) {
    RemoveIfPresent(output);
    throw AppError(wxString::Format(L"Falló %s: no hay archivos que unir.", step));
  }
  // Gives, for example, a.pdf b.pdf cat output all.pdf dont_ask, joining in the order given.
  std::vector<wxString> args(inputs);
  for (const char* a : {"cat", "output"}) args.push_back(a);
  args.push_back(output);
  args.push_back("dont_ask");
  Run(step, inputs, args, output);
}

std::vector<wxString> MatchingFiles(const wxString& pattern) {
  std::vector<wxString> names;
  wxDir dir(wxGetCwd());
  if (!dir.IsOpened()) return names;
  wxString name;
  for (bool more = dir.GetFirst(&name, pattern, wxDIR_FILES); more; more = dir.GetNext(&name))
    names.push_back(name);
  // Directory order is not guaranteed, so names are sorted by bytes, whatever the locale: 10.pdf
  // comes before 2.pdf.
  std::sort(names.begin(), names.end(), [](const wxString& a, const wxString& b) {
    return std::string(a.fn_str()) < std::string(b.fn_str());
  });
  return names;
}
