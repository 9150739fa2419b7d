#include "files.h"

#include <cstdio>
#include <vector>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "db.h"
#include "error.h"
#include "text.h"

wxString WorkDir() { return wxGetCwd(); }

wxString WorkPath(const wxString& name) {
  wxFileName f(WorkDir(), name);
  return f.GetFullPath();
}

bool RemoveWorkFiles(std::initializer_list<const char*> patterns) {
  const wxString carpeta = WorkDir();
  wxLogNull silencio;  // a file that stays is not the user's concern
  for (const char* patron : patterns) {
    // The names first, then the deletions: the folder is not changed under its listing.
    std::vector<wxString> nombres;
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

void ReplaceFile(const wxString& path, const std::string& bytes) {
  wxString temp = path + ".tmp";
  std::string tempName = std::string(temp.fn_str());
  std::FILE* f = std::fopen(tempName.c_str(), "wb");
  if (!f) throw AppError(wxString::Format("No se pudo crear el archivo %s", path));
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = (std::fclose(f) == 0) && ok;
  if (!ok || std::rename(tempName.c_str(), std::string(path.fn_str()).c_str()) != 0) {
    std::remove(tempName.c_str());
    throw AppError(wxString::Format("No se pudo escribir el archivo %s", path));
  }
}

std::string Latin1Lines(const wxString& text) {
  std::string bytes = ToLatin1Lossy(text);
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 16);
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\r') continue;
    if (c == '\n') out += "\r\n";
    else out += c;
  }
  return out;
}
