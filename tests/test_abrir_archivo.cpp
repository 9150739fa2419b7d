// Opening the files the program writes through the desktop's own opener,
// with a launcher that stands for the desktop: what the user is told when
// nothing opens the file, and the path the desktop is handed.
#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "recorders.h"
#include "shell/abrir_archivo.h"

namespace {

// The current folder for one test: a new one whose name has blanks and
// accents, holding a report "cartera.pdf".
class Carpeta {
 public:
  Carpeta() {
    char pattern[] = "/tmp/vesko-abrir-XXXXXX";
    raiz_ = mkdtemp(pattern);
    path = raiz_ + wxString::FromUTF8("/Reportes de Peña");
    wxMkdir(path);
    previous_ = wxGetCwd();
    wxSetWorkingDirectory(path);
    wxFFile(path + "/cartera.pdf", "wb").Write(std::string("%PDF-1.4\n"));
  }
  ~Carpeta() {
    wxSetWorkingDirectory(previous_);
    wxFileName::Rmdir(raiz_, wxPATH_RMDIR_RECURSIVE);
  }
  wxString path;

 private:
  wxString raiz_;
  wxString previous_;
};

// Each answer of the desktop, and a file that is not there (the desktop is
// not asked). The box names the file by its whole absolute path, however
// the caller named it.
TEST(AbrirArchivo, WhatTheUserIsToldForEachAnswerOfTheDesktop) {
  Carpeta carpeta;
  const std::string cartera = (carpeta.path + "/cartera.pdf").utf8_string();
  const std::string falta = (carpeta.path + "/falta.pdf").utf8_string();
  const wxString noArranca = wxString::FromUTF8("Falló al ejecutar el proceso hijo «visor»");
  struct Caso {
    const char* name;
    OpenResult answer;
    bool opened;
    std::vector<std::string> boxes;
    std::vector<std::string> asked;
  };
  const Caso casos[] = {
      {"cartera.pdf", {OpenResult::kOpened, wxString()}, true, {}, {cartera}},
      {"cartera.pdf", {OpenResult::kNoProgram, wxString()}, false,
       {"Error: No hay un programa para abrir el archivo:\n" + cartera}, {cartera}},
      {"../Reportes de Peña/./cartera.pdf", {OpenResult::kNotStarted, noArranca}, false,
       {"Error: No se pudo abrir el archivo:\n" + cartera + "\n" + noArranca.utf8_string()}, {cartera}},
      {"falta.pdf", {OpenResult::kOpened, wxString()}, false, {"Error: No existe el archivo:\n" + falta}, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.name);
    DesktopWithoutPrograms escritorio;
    escritorio.answer = c.answer;
    ModalRecorder hook;
    EXPECT_EQ(OpenWithShell(wxString::FromUTF8(c.name)), c.opened);
    EXPECT_EQ(hook.Boxes(), c.boxes);
    for (const ModalRecord& r : hook.records) EXPECT_TRUE(r.style & wxICON_ERROR);
    std::vector<std::string> asked;
    for (const wxString& a : escritorio.asked) asked.push_back(a.utf8_string());
    EXPECT_EQ(asked, c.asked);
  }
}

}  // namespace
