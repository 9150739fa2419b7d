// Helpers of the report tests: a throw-away working folder and the text
// poppler reads from a PDF file.
#pragma once

#include <wx/bitmap.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/filename.h>
#include <wx/string.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

// The lines of a text, each as its words joined by one blank, blank lines
// left out: what pdftotext reads of a page laid out in columns has its
// letters exact, but spaces out each line from the places of its words.
inline std::vector<std::string> LineasDeTexto(const std::string& utf8) {
  std::vector<std::string> out;
  std::istringstream in(utf8);
  for (std::string l; std::getline(in, l);) {
    std::istringstream words(l);
    std::string line;
    for (std::string w; words >> w;) line += (line.empty() ? "" : " ") + w;
    if (!line.empty()) out.push_back(line);
  }
  return out;
}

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

// Whether `cortado` is `entero` cut by the PDF kit: a beginning of it,
// shorter, ended by "…".
inline bool CortadoDe(const wxString& cortado, const wxString& entero) {
  const wxString elipsis = wxString::FromUTF8("\u2026");
  if (!cortado.EndsWith(elipsis)) return false;
  const wxString inicio = cortado.Left(cortado.length() - 1);
  return inicio.length() < entero.length() && entero.StartsWith(inicio);
}

// A word of a PDF file as `pdftotext -bbox` reads it: its page (from 1),
// its text and its box in points from the page's top-left corner.
struct PalabraPdf {
  int pagina = 0;
  std::string texto;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

inline std::vector<PalabraPdf> PalabrasPdf(const wxString& path) {
  const std::string html = CommandOutput("pdftotext -bbox -enc UTF-8 '" + path.utf8_string() + "' -");
  std::vector<PalabraPdf> palabras;
  int pagina = 0;
  std::istringstream lineas(html);
  for (std::string l; std::getline(lineas, l);) {
    if (l.find("<page ") != std::string::npos) ++pagina;
    const size_t w = l.find("<word ");
    if (w == std::string::npos) continue;
    PalabraPdf p;
    p.pagina = pagina;
    if (std::sscanf(l.c_str() + w, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">", &p.x0, &p.y0,
                    &p.x1, &p.y1) != 4)
      continue;
    const size_t desde = l.find('>', w) + 1;
    std::string t = l.substr(desde, l.rfind("</word>") - desde);
    for (const auto& [entidad, letra] : {std::pair<std::string, std::string>{"&lt;", "<"}, {"&gt;", ">"},
                                         {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}})
      for (size_t i; (i = t.find(entidad)) != std::string::npos;) t.replace(i, entidad.size(), letra);
    p.texto = t;
    palabras.push_back(p);
  }
  return palabras;
}

// The words printed over one another (boxes that share more than a sliver),
// as "page: A / B", for a check that expects none.
inline std::vector<std::string> PalabrasEncimadas(const std::vector<PalabraPdf>& palabras) {
  std::vector<std::string> encimadas;
  for (size_t i = 0; i < palabras.size(); ++i)
    for (size_t j = i + 1; j < palabras.size(); ++j) {
      const PalabraPdf& a = palabras[i];
      const PalabraPdf& b = palabras[j];
      if (a.pagina != b.pagina) continue;
      const double x = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
      const double y = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
      if (x > 0.2 && y > 0.2)
        encimadas.push_back(std::to_string(a.pagina) + ": " + a.texto + " / " + b.texto);
    }
  return encimadas;
}

// Whether `texto` is one word of the PDF, whole.
inline bool PalabraEntera(const std::vector<PalabraPdf>& palabras, const std::string& texto) {
  for (const PalabraPdf& p : palabras)
    if (p.texto == texto) return true;
  return false;
}

// The texts of `enteras` that are no word of the PDF, whole (none, for a
// check that every one is printed whole).
inline std::vector<std::string> FaltanEnteras(const std::vector<PalabraPdf>& palabras,
                                              const std::vector<std::string>& enteras) {
  std::vector<std::string> faltan;
  for (const std::string& e : enteras)
    if (!PalabraEntera(palabras, e)) faltan.push_back(e);
  return faltan;
}
