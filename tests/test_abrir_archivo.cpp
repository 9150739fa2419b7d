// Opening the files the program writes through the desktop's own opener,
// with a launcher that stands for the desktop: what the user is told when
// nothing opens the file, the path the desktop is handed, and what the
// spreadsheet reads from the workbook handed for an export.
#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/text.h"
#include "hoja_gnumeric.h"
#include "recorders.h"
#include "shell/abrir_archivo.h"
#include "spreadsheet_view.h"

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

std::string Bytes(const wxString& path) {
  std::ifstream in(path.utf8_string(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const wxString& path, const std::string& bytes) {
  std::ofstream(path.utf8_string(), std::ios::binary) << bytes;
}

// Opens `name` (in the current folder) through the desktop's opener, on a
// desktop that opens everything, and returns the path the desktop got.
wxString Opened(const wxString& name) {
  DesktopWithoutPrograms escritorio;
  escritorio.answer = {OpenResult::kOpened, wxString()};
  ModalRecorder hook;
  EXPECT_TRUE(OpenWithShell(name));
  EXPECT_TRUE(hook.records.empty());
  return escritorio.asked.size() == 1 ? escritorio.asked[0] : wxString();
}

// A "|" export hands the spreadsheet its workbook: every field in its own
// column, amounts as numbers shown as the export writes them, dates as
// dates, and every other field as the text it is, keys with their zeros
// and a field marked "'" (the balance's account numbers) without the mark.
// The same whether the export was written in ISO-8859-1 or in UTF-8; the
// export itself is left byte for byte as it was.
TEST(AbrirArchivo, AnExportOpensAsAWorkbookWithEveryFieldInItsColumnAndItsType) {
  struct Celda {
    const char* texto;   // as the export writes it (UTF-8 here)
    bool numero;
    const char* valor;   // what the spreadsheet keeps
    const char* mostrado;
  };
  const Celda celdas[] = {
      {"000018", false, "000018", "000018"},             // a contract: a key keeps its zeros
      {"1,545.98", true, "1545.98", "1,545.98"},         // thousands comma: one number
      {"-8,454,020.50", true, "-8454020.5", "\u22128,454,020.50"},
      {"300.00", true, "300", "300.00"},
      {"0.1250", true, "0.125", "0.1250"},               // a rate keeps its decimals
      {"30", true, "30", "30"},
      {"123456789012345", true, "123456789012345", "123456789012345"},
      {"1234567890123456", false, "1234567890123456", "1234567890123456"},  // past a double's digits
      {"13/01/2027", true, "46400", "13/01/2027"},       // a date
      {"31/02/2027", false, "31/02/2027", "31/02/2027"}, // no such day
      {"1,23.40", false, "1,23.40", "1,23.40"},
      {"3.00%", false, "3.00%", "3.00%"},
      {"JOSÉ PEÑA", false, "JOSÉ PEÑA", "JOSÉ PEÑA"},
      {"=1+1", false, "=1+1", "=1+1"},                   // never a formula
      {"'30", false, "30", "30"},                        // text, as a spreadsheet reads the mark
  };
  for (const bool utf8 : {false, true}) {
    SCOPED_TRACE(utf8 ? "UTF-8" : "ISO-8859-1");
    Carpeta carpeta;
    wxString titulos, fila;
    for (size_t i = 0; i < std::size(celdas); ++i) {
      titulos += (i ? "|C" : "C") + std::to_string(i);
      fila += (i ? "|" : "") + wxString::FromUTF8(celdas[i].texto);
    }
    const std::string texto = (titulos + "\r\n" + fila + "\r\n").utf8_string();
    const std::string bytes = utf8 ? texto : ToLatin1(wxString::FromUTF8(texto));
    const wxString csv = carpeta.path + "/movimientos.csv";
    Write(csv, bytes);

    const wxString libro = Opened("movimientos.csv");
    EXPECT_EQ(libro, carpeta.path + "/" + kSpreadsheetViews + "/movimientos.xls");
    EXPECT_EQ(Bytes(csv), bytes);
    const auto hoja = LeeConGnumeric(libro);
    for (size_t i = 0; i < std::size(celdas); ++i) {
      const std::string columna(1, char('A' + i));
      SCOPED_TRACE(celdas[i].texto);
      ASSERT_TRUE(hoja.count(columna + "1") && hoja.count(columna + "2"));
      EXPECT_FALSE(hoja.at(columna + "1").numero);
      EXPECT_EQ(hoja.at(columna + "1").valor, "C" + std::to_string(i));
      const CeldaLeida& c = hoja.at(columna + "2");
      EXPECT_EQ(c.numero, celdas[i].numero);
      EXPECT_EQ(c.valor, celdas[i].valor);
      EXPECT_EQ(c.mostrado, celdas[i].mostrado);
    }
    EXPECT_EQ(hoja.size(), 2 * std::size(celdas));
  }
}

// A statement saved as an HTML table (the database's markup, ".xls") hands
// the spreadsheet its workbook: the lines above the table in rows of their
// own, a blank row, the table with its joined titles, and the amounts as
// numbers; the ".xls" itself stays as it was.
TEST(AbrirArchivo, AStatementSavedAsATableOpensWithItsAmountsAsNumbers) {
  Carpeta carpeta;
  const std::string markup = ToLatin1(wxString::FromUTF8(
      "<html><body><h2 align=\"center\">CAJA PEÑA</h2><h3 align=\"center\">BALANZA DE COMPROBACIÓN</h3>"
      "<p align=\"center\">EJERCICIO 2027 PERIODO 1<br/>CONSOLIDADO</p><br/>"
      "<table border=\"1\"><col width=\"24\"/><thead>"
      "<tr bgcolor=\"#C8D7E6\"><th></th><th></th><th colspan=\"2\">Saldo inicial</th><th>Cargos</th></tr>"
      "<tr><th>Cuenta</th><th>Nombre</th><th>Deudor</th><th>Acreedor</th><th></th></tr></thead><tbody>"
      "<tr><td>000018</td><td>CAJA &amp; BANCOS</td><td align=\"right\">1,545.98</td><td align=\"right\"></td>"
      "<td align=\"right\"><font size=\"7\">12,000.00</font></td></tr>"
      "<tr><td></td><td><b>SUMAS</b></td><td align=\"right\"><b>1,545.98</b></td>"
      "<td align=\"right\"><b>0.00</b></td><td align=\"right\"><b>12,000.00</b></td></tr>"
      "</tbody></table></body></html>")) + "\r\n";
  Write(carpeta.path + "/balanzada.xls", markup);

  const wxString libro = Opened("balanzada.xls");
  EXPECT_EQ(libro, carpeta.path + "/" + kSpreadsheetViews + "/balanzada.xls");
  EXPECT_EQ(Bytes(carpeta.path + "/balanzada.xls"), markup);
  struct Esperada {
    const char* celda;
    bool numero;
    const char* valor;
  };
  const Esperada esperadas[] = {
      {"A1", false, "CAJA PEÑA"}, {"A2", false, "BALANZA DE COMPROBACIÓN"},
      {"A3", false, "EJERCICIO 2027 PERIODO 1"}, {"A4", false, "CONSOLIDADO"},
      {"C6", false, "Saldo inicial"}, {"E6", false, "Cargos"},
      {"A7", false, "Cuenta"}, {"B7", false, "Nombre"}, {"C7", false, "Deudor"}, {"D7", false, "Acreedor"},
      {"A8", false, "000018"}, {"B8", false, "CAJA & BANCOS"}, {"C8", true, "1545.98"}, {"E8", true, "12000"},
      {"B9", false, "SUMAS"}, {"C9", true, "1545.98"}, {"D9", true, "0"}, {"E9", true, "12000"},
  };
  const auto hoja = LeeConGnumeric(libro);
  for (const Esperada& e : esperadas) {
    SCOPED_TRACE(e.celda);
    ASSERT_TRUE(hoja.count(e.celda));
    EXPECT_EQ(hoja.at(e.celda).numero, e.numero);
    EXPECT_EQ(hoja.at(e.celda).valor, e.valor);
  }
  EXPECT_EQ(hoja.at("C8").mostrado, "1,545.98");
  EXPECT_EQ(hoja.size(), std::size(esperadas));
}

// Only "|" exports and HTML statements get a workbook: any other file goes
// to the desktop as itself. A desktop with a program for the export's text
// but none for workbooks is handed the export after the workbook.
TEST(AbrirArchivo, OtherFilesOpenAsThemselvesAndAnExportWithoutASpreadsheetAsItsText) {
  Carpeta carpeta;
  const wxString libros = carpeta.path + "/" + kSpreadsheetViews;
  struct Caso {
    const char* name;
    std::string bytes;
  };
  const Caso propios[] = {
      {"patmir.csv", "CLAVE,NOMBRE\r\n1,\"PEREZ|LUNA\"\r\n"},  // a comma file: "|" only past its first line
      {"hoja.xls", "\xD0\xCF\x11\xE0 binaria"},
      {"notas.txt", "A|B\r\n"},
  };
  for (const Caso& c : propios) {
    SCOPED_TRACE(c.name);
    Write(carpeta.path + "/" + c.name, c.bytes);
    EXPECT_EQ(Opened(c.name), carpeta.path + "/" + c.name);
    EXPECT_EQ(Bytes(carpeta.path + "/" + c.name), c.bytes);
  }
  EXPECT_FALSE(wxDirExists(libros));

  Write(carpeta.path + "/folios.csv", "FOLIO|IMPORTE\r\n1|1,000.00\r\n");
  DesktopWithoutPrograms escritorio;
  escritorio.answer = {OpenResult::kNoProgram, wxString()};
  ModalRecorder hook;
  EXPECT_FALSE(OpenWithShell("folios.csv"));
  EXPECT_EQ(escritorio.asked, (std::vector<wxString>{libros + "/folios.xls", carpeta.path + "/folios.csv"}));
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>{"Error: No hay un programa para abrir el archivo:\n" +
                                                   (carpeta.path + "/folios.csv").utf8_string()});
}

}  // namespace
