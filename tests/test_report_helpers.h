// Helpers of the report tests: a throw-away working folder and the text
// poppler reads from a PDF file.
#pragma once

#include <wx/bitmap.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/filename.h>
#include <wx/string.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

// Makes a fresh folder the working folder for the life of the object.
class WorkFolder {
 public:
  WorkFolder() {
    char pattern[] = "/tmp/vesko-report-XXXXXX";
    path_ = mkdtemp(pattern);
    previous_ = wxGetCwd();
    wxSetWorkingDirectory(path_);
  }
  ~WorkFolder() {
    wxSetWorkingDirectory(previous_);
    wxFileName::Rmdir(path_, wxPATH_RMDIR_RECURSIVE);
  }
  wxString File(const wxString& name) const { return path_ + "/" + name; }
  // Copies the program's logo into the folder, as the run script does.
  void CopyLogo() const { wxCopyFile(wxString(VESKO_SOURCE_DIR) + "/assets/vesko.png", File("vesko.png")); }

 private:
  wxString path_;
  wxString previous_;
};

// Standard output of a shell command.
inline std::string CommandOutput(const std::string& command) {
  std::string out;
  if (std::FILE* p = popen(command.c_str(), "r")) {
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), p)) > 0) out.append(buffer.data(), n);
    pclose(p);
  }
  return out;
}

// The text of a PDF file as `pdftotext -layout` reads it (UTF-8), pages
// separated by form feeds.
inline std::string PdftotextOf(const wxString& path) {
  return CommandOutput("pdftotext -layout -enc UTF-8 '" + path.utf8_string() + "' -");
}

inline std::string Utf8(const wxString& s) { return s.utf8_string(); }

// The pixels of a picture, to tell whether two tools show the same one.
inline std::string Pixeles(const wxBitmap& b) {
  if (!b.IsOk()) return std::string();
  const wxImage i = b.ConvertToImage();
  return std::string(reinterpret_cast<const char*>(i.GetData()),
                     static_cast<size_t>(i.GetWidth()) * static_cast<size_t>(i.GetHeight()) * 3);
}

// The size in points of a PDF file's pages as pdfinfo reads it (0 x 0 when
// it cannot be read).
struct TamanoPagina {
  double ancho = 0, alto = 0;
};
inline TamanoPagina TamanoPdf(const std::string& path) {
  const std::string info = CommandOutput("pdfinfo '" + path + "'");
  TamanoPagina t;
  const size_t p = info.find("Page size:");
  if (p == std::string::npos || std::sscanf(info.c_str() + p, "Page size: %lf x %lf", &t.ancho, &t.alto) != 2)
    t = TamanoPagina();
  return t;
}

// The bytes of a file as written (empty when it cannot be read).
inline std::string Leido(const wxString& path) {
  std::ifstream in(path.utf8_string(), std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}
