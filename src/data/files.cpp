/*
 * Names, writes and clears files in the working folder. ExportPath records a name in the folder's
 * list, and RemoveNotedExports later reads that list, deletes the files and writes back the names
 * that remain. RemoveWorkFiles deletes by pattern instead and does not consult the list. Contents,
 * the list's included, are written through ReplaceFileWith, which fills a temporary file and then
 * renames it.
 */
#include "files.h"

#include <algorithm>
#include <cstdio>
#include <vector>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/textfile.h>

#include "db.h"
#include "error.h"
#include "text.h"

wxString WorkDir() { return wxGetCwd(); }

wxString WorkPath(const wxString& name) {
  wxFileName f(WorkDir(), name);
  return f.GetFullPath();
}

// The leading dot hides the list from RemoveWorkFiles and also makes NotedExports refuse it as an
// entry.
const char* const kExportList = ".exportaciones";

namespace {

// The names noted in a folder's list, one per line.
std::vector<wxString> NotedExports(const wxString& folder) {
  std::vector<wxString> names;
  wxTextFile list(wxFileName(folder, kExportList).GetFullPath());
  wxLogNull silencio;
  // A missing or unreadable list counts as an empty one.
  if (!list.Exists() || !list.Open(wxConvUTF8)) return names;
  for (size_t i = 0; i < list.GetLineCount(); ++i) {
    wxString line = list[i];
    line.Trim().Trim(false);
    // Only bare names of this folder: the list never reaches elsewhere.
    if (!line.empty() && !line.StartsWith(".") && line.find_first_of("/\\") == wxString::npos)
      names.push_back(line);
  }
  return names;
}

void WriteNotedExports(const wxString& folder, const std::vector<wxString>& names) {
  wxLogNull silencio;  // a name not noted only leaves an old export behind
  const wxString path = wxFileName(folder, kExportList).GetFullPath();
  if (names.empty()) {
    if (wxFileExists(path)) wxRemoveFile(path);
    return;
  }
  std::string bytes;
  for (const wxString& n : names) bytes += n.utf8_string() + "\n";
  try {
    // An AppError is swallowed here, so a failure to write the list does not stop the export or
    // the clean-up that called.
    ReplaceFile(path, bytes);
  } catch (const AppError&) {
  }
}

}  // namespace

// The name is noted before the caller gets the path, so even a half-written export is known to the
// clean-up. Pass a bare name without a leading dot or slash, since NotedExports drops others.
wxString ExportPath(const wxString& name) {
  const wxString folder = WorkDir();
  std::vector<wxString> names = NotedExports(folder);
  if (std::find(names.begin(), names.end(), name) == names.end()) {
    names.push_back(name);
    WriteNotedExports(folder, names);
  }
  return WorkPath(name);
}

void RemoveNotedExports(const wxString& folder) {
  if (folder.empty() || !wxDirExists(folder)) return;
  wxLogNull silencio;
  std::vector<wxString> left;
  for (const wxString& n : NotedExports(folder)) {
    const wxString path = wxFileName(folder, n).GetFullPath();
    // A file already gone is not a failure: its name simply leaves the list.
    if (wxFileExists(path) && !wxRemoveFile(path)) {
      left.push_back(n);
      continue;
    }
    TraceLine(path.utf8_string());
  }
  // With nothing left over, this removes the list itself.
  WriteNotedExports(folder, left);
}

bool RemoveWorkFiles(std::initializer_list<const char*> patterns) {
  const wxString carpeta = WorkDir();
  wxLogNull silencio;  // a file that stays is not the user's concern
  for (const char* patron : patterns) {
    // The names first, then the deletions: the folder is not changed under its listing.
    std::vector<wxString> nombres;
    // The folder is listed anew for each pattern, so a file matching two patterns is not deleted
    // twice. Files removed before a failure stay removed.
    wxDir dir(carpeta);
    if (!dir.IsOpened()) return false;
    wxString nombre;
    for (bool hay = dir.GetFirst(&nombre, patron, wxDIR_FILES); hay; hay = dir.GetNext(&nombre))
      nombres.push_back(nombre);
    for (const wxString& n : nombres) {
      if (!wxRemoveFile(wxFileName(carpeta, n).GetFullPath())) return false;
      TraceLine(n.utf8_string());
    }
  }
  return true;
}

void ReplaceFileWith(const wxString& path, const std::function<bool(std::FILE*)>& write) {
  // Being in the same folder keeps the rename within one file system.
  wxString temp = path + ".tmp";
  std::string tempName = std::string(temp.fn_str());
  std::FILE* f = std::fopen(tempName.c_str(), "wb");
  if (!f) throw AppError(wxString::Format("No se pudo crear el archivo %s", path));
  bool ok = false;
  try {
    ok = write(f);
  } catch (...) {
    // The exception goes on to the caller only after the file is closed and the partial output
    // removed.
    std::fclose(f);
    std::remove(tempName.c_str());
    throw;
  }
  // fclose flushes the last buffered bytes, so a full disk may show only here. It stands first in
  // the condition so that the file is closed even when `write` failed.
  ok = (std::fclose(f) == 0) && ok;
  if (!ok || std::rename(tempName.c_str(), std::string(path.fn_str()).c_str()) != 0) {
    std::remove(tempName.c_str());
    throw AppError(wxString::Format("No se pudo escribir el archivo %s", path));
  }
}

void ReplaceFile(const wxString& path, const std::string& bytes) {
  // Empty `bytes` count as success and leave an empty file.
  ReplaceFileWith(path, [&](std::FILE* f) { return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size(); });
}

std::string Latin1Lines(const wxString& text) {
  std::string bytes = ToLatin1Lossy(text);
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 16);
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    // Dropping each CR keeps text that already has CR LF from getting a second one: "a\r\nb\n"
    // becomes "a\r\nb\r\n". A lone CR disappears.
    if (c == '\r') continue;
    if (c == '\n') out += "\r\n";
    else out += c;
  }
  return out;
}
