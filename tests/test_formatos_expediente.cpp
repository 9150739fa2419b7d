// The printed forms of a member's file ("Solicitud", "Check List", "Aviso
// Privacidad", "Conocimiento PLD"): what the database composes for our own
// templates and as markup, and the four tools of the member-files list,
// with the real pdftk filling the templates the build generates.
#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/grid.h>
#include <wx/image.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>

#include "data/records/cliente.h"
#include "forms/form_filler.h"
#include "members/dlgclientegrid.h"
#include "members/formatos_expediente.h"
#include "members_windows_fixture.h"
#include "pdf/pdf_document.h"
#include "shell/formatos.h"
#include "test_report_helpers.h"

namespace {

// Runs the four printing tools of the member list through real windows, the database and pdftk,
// and also calls the database functions directly to check their answers. The helpers turn PDFs and
// FDF text into maps and lists, and the fixture prepares member 1, the templates, a photo and the
// list window. A test usually sets up rows and files, opens the list, sends a tool's command, then
// reads what was recorded: message boxes in `hook`, opened files in `opener`, SQL and traces in a
// `CallLog`. These records pile up until cleared, so a log is created after the list is loaded,
// and boxes are taken between steps.
const char* const kSeleccione = "Error: Seleccione el registro";
const char* const kErrorFormato = "Error: Error al generar formato, Verifique !!!";
// Demo member 1, the one with a key.
const char* const kClave = "SJ000100";

// Field name -> value, as `pdftk dump_data_fields_utf8` reads a form.
std::map<std::string, std::string> Campos(const std::string& pdf) {
  // The dump is read line by line, with `nombre` holding the last field name seen, so a value goes
  // to the name printed before it. Only the first line of a multi-line value is kept.
  std::map<std::string, std::string> campos;
  std::istringstream lineas(CommandOutput("pdftk '" + pdf + "' dump_data_fields_utf8 2>/dev/null"));
  std::string linea, nombre;
  while (std::getline(lineas, linea)) {
    if (linea.rfind("FieldName: ", 0) == 0) {
      nombre = linea.substr(11);
      // Indexing the map creates the entry with an empty value. A field that has no FieldValue
      // line thus still counts as present, which lets a test tell an empty field ("noint" reads
      // "") from one the form does not have.
      campos[nombre];
    }
    if (linea.rfind("FieldValue: ", 0) == 0) campos[nombre] = linea.substr(12);
  }
  return campos;
}

// The field names of an FDF text, in order.
std::vector<std::string> NombresFdf(const std::string& fdf) {
  std::vector<std::string> nombres;
  // A name runs from just after "/T (" to the next closing parenthesis. In "<< /T (fecha1)" the
  // match is at 3 and the parenthesis at 13, so the length is 13 - 3 - 4 = 6. A name that itself
  // held a closing parenthesis would be cut there.
  for (size_t p = fdf.find("/T ("); p != std::string::npos; p = fdf.find("/T (", p + 1))
    nombres.push_back(fdf.substr(p + 4, fdf.find(')', p) - p - 4));
  return nombres;
}

// The pictures `pdfimages -list` finds: one line of columns each.
std::vector<std::vector<std::string>> Imagenes(const std::string& pdf) {
  std::vector<std::vector<std::string>> imagenes;
  std::istringstream lineas(CommandOutput("pdfimages -list '" + pdf + "' 2>/dev/null"));
  std::string linea;
  while (std::getline(lineas, linea)) {
    // The heading lines have no " image " between blanks, so they drop out, and so do entries of
    // another type, such as soft masks.
    if (linea.find(" image ") == std::string::npos) continue;
    std::istringstream cols(linea);
    imagenes.emplace_back(std::istream_iterator<std::string>(cols), std::istream_iterator<std::string>());
  }
  return imagenes;
}

bool Contiene(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

class FormatosTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    // The base goes first: the update below needs the database and the demo members to be there.
    VentanasMiembrosTest::SetUp();
    // Demo member 1 with accents in its surnames.
    Exec("UPDATE cliente SET paterno = '" + L("PEÑA") + "', materno = '" + L("NÚÑEZ") + "' WHERE clienteid = 1");
  }

  // Our templates, as scripts/run puts them in the working folder.
  void CopiaPlantillas() {
    // The copies keep the names the tools look for in the working folder. A failed ASSERT leaves
    // only this helper, not the test that called it.
    for (const char* doc : {"solicitud", "checklist", "avisoprivacidad"})
      ASSERT_TRUE(wxCopyFile(wxString(VESKO_FORMAS) + "/" + doc + ".pdf", W(WorkFile(std::string(doc) + ".pdf").c_str())));
  }

  // Member 1's photo: a blue JPEG of 60 x 80 pixels.
  void FotoSocio() {
    // wxImage can save a JPEG only once its handler is registered, so this comes before SaveFile.
    AseguraImagenes();
    wxImage foto(60, 80);
    foto.SetRGB(wxRect(0, 0, 60, 80), 20, 60, 200);
    const std::string ruta = WorkFile("retrato.jpg");
    ASSERT_TRUE(foto.SaveFile(W(ruta.c_str()), wxBITMAP_TYPE_JPEG));
    ASSERT_NE(Cliente::ImportFoto(W(ruta.c_str()), 1), 0u);
    // Both files go once the photo is in the database. A "foto.jpg" found later in a test
    // therefore came from the tool's own export, not from this preparation.
    std::remove(WorkFile("foto.jpg").c_str());
    std::remove(ruta.c_str());
  }
  static void AseguraImagenes() {
    // Looking for the handler first makes repeated calls harmless. wxImage takes ownership of the
    // handlers added here, so nothing deletes them.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  }

  // Chooses how a document is printed: 1 fills the PDF template, 0 draws the database's markup.
  // The customer-knowledge form is drawn from markup in these tests without any such setting.
  void Ruta(const char* documento, int tipo) {
    Exec("UPDATE formatodocumento SET tipoformato = " + std::to_string(tipo) + " WHERE documento = '" + documento +
         "'");
  }

  // The text of the first column of a function's answer, as the client
  // reads it; "no row" when there is none.
  std::string Responde(const std::string& llamada) {
    // A count of zero or less reads as "no row", so this helper cannot tell a refused call from an
    // empty answer. Tests that expect a refusal use PQexec and look at the status instead.
    const int filas = ExecRead(Sql(llamada.c_str()), Echo::None);
    // The cell is copied into a string of its own before the result is cleared on the next line.
    std::string texto = filas > 0 ? CellString(0, 0).utf8_string() : "no row";
    ClearResult();
    return texto;
  }

  // The list showing the demo members of 2023, member 1 (row 2) chosen.
  std::unique_ptr<dlgClienteGrid> Lista(bool elegir = true) {
    // The list is loaded as a user would do it: year and period are typed in, then the refresh
    // command is sent. With `elegir` false no row is clicked, which is the state the tools must
    // refuse.
    auto g = std::make_unique<dlgClienteGrid>(nullptr);
    g->txtEjercicio->SetValue("2023");
    g->txtPeriodo->SetValue("0");
    Comando(g.get(), dlgClienteGrid::kIdActualizar);
    EXPECT_EQ(g->grid->GetNumberRows(), 3);
    if (elegir) {
      // The click is a made-up event for row 2, column 4, handed straight to the grid's handler,
      // so no real mouse is needed. The key read back afterwards proves that row 2 is the member
      // the tests expect.
      wxGridEvent e(g->grid->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, g->grid, 2, 4);
      g->grid->GetEventHandler()->ProcessEvent(e);
      EXPECT_EQ(g->grid->GetCellValue(2, dlgClienteGrid::kColClave), kClave);
    }
    // Anything recorded while loading is dropped, so the boxes a test counts come from its own
    // commands.
    hook.records.clear();
    return g;
  }

  std::vector<std::string> Cajas() {
    // Takes the boxes and empties the record, so each call tells only what came up since the last
    // one. A test that also wants a box's style has to read `hook.records` before calling this.
    std::vector<std::string> b = hook.Boxes();
    hook.records.clear();
    return b;
  }
  bool Existe(const std::string& nombre) const { return wxFileExists(W(WorkFile(nombre).c_str())); }
  std::string TextoPdf(const std::string& pdf) const { return PdftotextOf(W(WorkFile(pdf).c_str())); }
  // Gives -1 when pdfinfo prints no "Pages:" line, for example when the file is absent or is not a
  // PDF.
  int Paginas(const std::string& pdf) const {
    std::istringstream lineas(CommandOutput("pdfinfo '" + WorkFile(pdf) + "' 2>/dev/null"));
    std::string linea;
    while (std::getline(lineas, linea))
      if (linea.rfind("Pages:", 0) == 0) return std::stoi(linea.substr(6));
    return -1;
  }
  void Escribe(const std::string& nombre, const std::string& bytes) const {
    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before the next step. An existing file is replaced.
    std::ofstream(WorkFile(nombre), std::ios::binary) << bytes;
  }

  // Keeps the names of the files the tools ask to open. Being a fixture member, it starts empty in
  // each test, since googletest builds a new fixture object every time.
  RecordingOpener opener;
};

// ---------------------------------------------------------------- the database

TEST_F(FormatosTest, OurTemplatesTakeEveryFieldTheDatabaseFillsAndShowAccentsRight) {
  CopiaPlantillas();
  struct Caso {
    const char* documento;
    std::string llamada;
    std::map<std::string, std::string> esperados;  // some fields, as they read back
  } casos[] = {
      {"solicitud", "select * from fsolicitud('SJ000100',1)",
       {{"paterno", "PEÑA"}, {"materno", "NÚÑEZ"}, {"nombre", "MARÍA GUADALUPE"}, {"clave", kClave},
        {"fechasolicitud", "12/02/2023"}, {"ingresomensual", "18,500.00"}, {"estadocivil", "CASADO(A)"},
        {"conyuge", "JUAN CARLOS MUÑOZ O'BRIEN"}, {"sucursal", "MATRIZ"}, {"motivoingreso", "AHORRO"},
        {"noint", ""}}},
      {"checklist", "select * from fchecklist('SJ000100')",
       {{"nombre", "MARÍA GUADALUPE PEÑA NÚÑEZ"}, {"documento1", "IDENTIFICACIÓN OFICIAL (INE)"},
        {"obligatorio1", "SÍ"}, {"entregado1", "NO"}, {"documento10", "PODER DEL REPRESENTANTE LEGAL"},
        {"obligatorio10", "NO"}}},
      {"avisoprivacidad", "select * from favisoprivacidad('SJ000100',1)",
       {{"nombre", "MARÍA GUADALUPE PEÑA NÚÑEZ"}, {"clave", kClave}, {"sucursal", "MATRIZ"}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.documento);
    const std::string fdf = Responde(c.llamada);
    ASSERT_NE(fdf, "no row");
    // ASCII only, whatever the accents.
    for (unsigned char b : fdf) ASSERT_LT(b, 0x80) << fdf;
    // Every field the database names is one of the template's.
    const std::string plantilla = WorkFile(std::string(c.documento) + ".pdf");
    const auto enPlantilla = Campos(plantilla);
    // The check goes one way only: the template may have more fields than the database names, but
    // a name the template lacks fails here.
    for (const std::string& nombre : NombresFdf(fdf)) EXPECT_EQ(enPlantilla.count(nombre), 1u) << nombre;

    // A real fill reads back right.
    const std::string datos = std::string(c.documento) + ".fdf";
    WriteFormData(W(datos.c_str()), wxString::FromUTF8(fdf));
    // All three cases write the same "lleno.pdf", so it has to be read back before the next case
    // fills it again.
    GetFormFiller().FillForm(std::string(c.documento) + ".pdf", W(datos.c_str()), "lleno.pdf");
    const auto leidos = Campos(WorkFile("lleno.pdf"));
    for (const auto& [campo, valor] : c.esperados) {
      // Fatal on purpose: `at` on the next line would throw for a field that is not in the filled
      // form.
      ASSERT_EQ(leidos.count(campo), 1u) << campo;
      EXPECT_EQ(leidos.at(campo), valor) << campo;
    }
  }
}

TEST_F(FormatosTest, AKeyThatNamesNoMemberGivesNoRowAndOnlyLayoutOneExists) {
  // An unknown key, an empty one and one of blanks only must all behave alike.
  for (const char* clave : {"NOEXISTE", "", "  "}) {
    SCOPED_TRACE(clave);
    for (const std::string f : {"fsolicitud('%s',1)", "fchecklist('%s')", "favisoprivacidad('%s',1)",
                                "fsolicitudxml('%s')", "fchecklistxml('%s')", "favisoprivacidadxml('%s')",
                                "fconocimientopldxml('%s')"}) {
      std::string llamada = "select * from " + f;
      // Puts the key in place of the two characters "%s": with an empty key, "fsolicitud('%s',1)"
      // becomes "fsolicitud('',1)".
      llamada.replace(llamada.find("%s"), 2, clave);
      EXPECT_EQ(Responde(llamada), "no row") << f;
    }
    // The photo query differs from the others: it always answers, and 0 stands for no photo,
    // whether the key or the picture is lacking.
    EXPECT_EQ(Responde(std::string("select * from fclienteidfoto('") + clave + "')"), "0");
  }
  // Applicants share the empty key: it never picks one of them.
  Exec("update cliente set clave = '' where clienteid = 2");
  ASSERT_GE(Count("from cliente where clave = ''"), 2);

  for (const char* llamada : {"select * from fsolicitud('SJ000100',2)", "select * from favisoprivacidad('SJ000100',0)"}) {
    // Sent directly through libpq because the refusal itself is checked, and that needs the
    // result's status and message. The message belongs to the result, so it is read before
    // PQclear.
    PGresult* r = PQexec(Checker(), llamada);
    EXPECT_EQ(PQresultStatus(r), PGRES_FATAL_ERROR) << llamada;
    EXPECT_TRUE(Contiene(PQresultErrorMessage(r), "No existe el formato")) << PQresultErrorMessage(r);
    PQclear(r);
  }
}

TEST_F(FormatosTest, PhotoIdOnlyForAMemberWithAPhotoAndItsPlaceFromTheSettings) {
  EXPECT_EQ(Responde("select * from fclienteidfoto('SJ000100')"), "0");
  FotoSocio();
  // The answer is the member's id, 1, not the id of the stored picture.
  EXPECT_EQ(Responde("select * from fclienteidfoto('SJ000100')"), "1");
  // Another member's photo is not this one's.
  Exec("UPDATE cliente SET clave = 'SJ000200' WHERE clienteid = 2");
  EXPECT_EQ(Responde("select * from fclienteidfoto('SJ000200')"), "0");

  // The six numbers in the photo step's order; the photo lies inside our
  // application's photo box (472,36 sized 100 x 125).
  ASSERT_EQ(ExecRead(Sql("SELECT * FROM sparametrosfotosolicitud();"), Echo::None), 1);
  std::vector<int> n;
  for (int c = 0; c < 6; ++c) n.push_back(CellInt(0, c));
  ClearResult();
  // The first two numbers are the photo's width and height, the last two its left and bottom
  // offsets. The width ends at 474 + 96 = 570, within 472 + 100 = 572, and the height at 38 + 121
  // = 159, within 36 + 125 = 161. Changing the settings or the template's box alone can break this
  // fit.
  EXPECT_EQ(n, (std::vector<int>{96, 121, 612, 792, 474, 38}));
  EXPECT_GE(n[4], 472);
  EXPECT_LE(n[4] + n[0], 572);
  EXPECT_GE(n[5], 36);
  EXPECT_LE(n[5] + n[1], 161);
  // A document without all six numbers has no photo place.
  Exec("UPDATE formatodocumento SET fotoy = NULL WHERE documento = 'solicitud'");
  // One null among the six is enough to get no row at all. The application tool takes that as "no
  // place for the photo" and skips the stamp.
  EXPECT_EQ(ExecRead(Sql("SELECT * FROM sparametrosfotosolicitud();"), Echo::None), 0);
  ClearResult();
}

TEST_F(FormatosTest, ChecklistMarksEachDocumentTypeByTheMembersLatestLine) {
  // Type 2 delivered, then a later line of it not delivered; type 3
  // delivered; type 1 only in a loan's file; type 11 is a loan document.
  Exec("INSERT INTO documento(clienteid, tipodocumentoid, prestamoid, entregado, fecha) VALUES "
       "(1, 2, 0, 1, '2023-02-01'), (1, 2, 0, 0, NULL), (1, 3, 0, 1, '2023-02-15'), (1, 1, 7, 1, '2023-03-01'), "
       "(1, 11, 0, 1, '2023-03-01'), (2, 4, 0, 1, '2023-03-01')");
  // Type 1 stays at NO because its only line belongs to loan 7, type 2 because its later line
  // overrides the delivered one, and type 4 because its line is member 2's. Type 3 alone is
  // delivered. Its value is in the hexadecimal UTF-16 form PDF uses for accented text, which keeps
  // the answer in ASCII.
  const std::string fdf = Responde("select * from fchecklist('SJ000100')");
  for (const char* linea : {"<< /T (entregado1) /V (NO) >>", "<< /T (fecha1) /V () >>",
                            "<< /T (entregado2) /V (NO) >>", "<< /T (entregado3) /V <FEFF005300CD> >>",
                            "<< /T (fecha3) /V (15/02/2023) >>", "<< /T (entregado4) /V (NO) >>",
                            "<< /T (documento10) /V (PODER DEL REPRESENTANTE LEGAL) >>"})
    EXPECT_TRUE(Contiene(fdf, linea)) << linea << "\n" << fdf;
  // The list for this member ends at ten documents, so the delivered loan document of type 11 gets
  // no line.
  EXPECT_FALSE(Contiene(fdf, "documento11")) << fdf;
  const std::string xml = Responde("select * from fchecklistxml('SJ000100')");
  // The markup must agree with the FDF on the same row: required, delivered, and the date of type
  // 3. Here the accents are plain text, not hexadecimal.
  EXPECT_TRUE(Contiene(xml, "<td>CURP</td><td align=\"center\">SÍ</td><td align=\"center\">SÍ</td>"
                            "<td align=\"center\">15/02/2023</td>")) << xml;

  // More document types than the template's 20 lines: an error, never a
  // list that leaves documents out.
  for (int i = 0; i < 11; ++i) Exec("INSERT INTO tipodocumento(nombre, persona) VALUES ('EXTRA " + std::to_string(i) + "', 1)");
  // The ten types listed above and the eleven just added make 21, one more than the template can
  // hold.
  PGresult* r = PQexec(Checker(), "select * from fchecklist('SJ000100')");
  EXPECT_EQ(PQresultStatus(r), PGRES_FATAL_ERROR);
  EXPECT_TRUE(Contiene(PQresultErrorMessage(r), "20 renglones")) << PQresultErrorMessage(r);
  PQclear(r);
}

TEST_F(FormatosTest, EveryMarkupPrintsAndEscapesTheMembersText) {
  // The text holds the three characters that markup must escape. The file gets risk level 1 while
  // the profile gets 3 below, so the printed level shows which of the two was used.
  Exec("UPDATE cliente SET observaciones = 'A & B <C>', nivelriesgoid = 1 WHERE clienteid = 1");
  Exec("INSERT INTO clientepld(clienteid, nivelriesgoid) VALUES (1, 3)");
  for (const char* f : {"fsolicitudxml", "fchecklistxml", "favisoprivacidadxml", "fconocimientopldxml"}) {
    SCOPED_TRACE(f);
    const std::string xml = Responde(std::string("select * from ") + f + "('SJ000100')");
    ASSERT_NE(xml, "no row");
    // CheckXml throws on markup the PDF writer cannot read, so this proves each answer printable
    // without drawing it.
    EXPECT_NO_THROW(PdfDocument::CheckXml(wxString::FromUTF8(xml)));
    EXPECT_TRUE(Contiene(xml, "PEÑA")) << xml;
  }
  const std::string solicitud = Responde("select * from fsolicitudxml('SJ000100')");
  EXPECT_TRUE(Contiene(solicitud, "A &amp; B &lt;C&gt;"));
  EXPECT_FALSE(Contiene(solicitud, "foto.jpg"));  // no photo yet
  const std::string pld = Responde("select * from fconocimientopldxml('SJ000100')");
  // The risk profile's level wins over the file's; the page footers.
  EXPECT_TRUE(Contiene(pld, "<b>Nivel de riesgo</b></td><td colspan=\"3\">ALTO</td>")) << pld;
  // The database leaves "{nb}" as it is, since the number of pages is known only when the PDF is
  // drawn; the drawing step puts the count there.
  EXPECT_TRUE(Contiene(pld, "Página 1 de {nb}"));
  EXPECT_TRUE(Contiene(pld, "Página 2 de {nb}"));
  for (const char* f : {"fsolicitudxml", "fchecklistxml", "favisoprivacidadxml"})
    EXPECT_FALSE(Contiene(Responde(std::string("select * from ") + f + "('SJ000100')"), "{nb}")) << f;

  FotoSocio();
  // The markup names a file and does not carry the picture, so the tool has to export the photo to
  // "foto.jpg" in the working folder before drawing.
  EXPECT_TRUE(Contiene(Responde("select * from fsolicitudxml('SJ000100')"), "<img src=\"foto.jpg\""));
}

// ---------------------------------------------------------------- the list's tools

struct Herramienta {
  int id;
  const char* nombre;
  // The application is the exception: with a template but without a stamped photo, it opens
  // "solicitudt.pdf" instead.
  const char* terminado;  // what the fill or markup route opens
};
// The order matters: the first three tools have a template and the fourth does not, and the
// broken-template test picks them by index.
const Herramienta kHerramientas[] = {
    {dlgClienteGrid::kIdSolicitud, "Solicitud", "solicitudf.pdf"},
    {dlgClienteGrid::kIdCheckList, "Check List", "checklistf.pdf"},
    {dlgClienteGrid::kIdAvisoPrivacidad, "Aviso Privacidad", "avisoprivacidadf.pdf"},
    {dlgClienteGrid::kIdConocimientoPLD, "Conocimiento PLD", "conocimientopld.pdf"},
};

TEST_F(FormatosTest, WithoutAChosenRowEachToolSaysSoAndTouchesNothing) {
  CopiaPlantillas();
  auto g = Lista(false);
  const std::vector<std::string> viejos = {"solicitud.fdf", "solicitudf.pdf", "solicitudt.pdf", "foto.pdf",
                                           "foto.jpg",      "checklistf.pdf", "conocimientopld.pdf"};
  // Every leftover gets the same known text, so a tool that deletes or rewrites one before
  // checking the row shows up in the comparison at the end.
  for (const std::string& n : viejos) Escribe(n, "anterior");
  CallLog log;
  for (const Herramienta& h : kHerramientas) {
    SCOPED_TRACE(h.nombre);
    Comando(g.get(), h.id);
    ASSERT_EQ(hook.records.size(), 1u);
    // The style is read here because Cajas, on the next line, empties the records.
    EXPECT_EQ(hook.records[0].style, wxOK | wxCANCEL | wxICON_ERROR);
    EXPECT_EQ(Cajas(), std::vector<std::string>{kSeleccione});
  }
  EXPECT_TRUE(log.sent.empty());
  EXPECT_TRUE(opener.opened.empty());
  for (const std::string& n : viejos) EXPECT_EQ(ReadFile(WorkFile(n)), "anterior") << n;
  EXPECT_TRUE(log.Traced("Desplegando"));
  EXPECT_TRUE(log.Traced("-1"));

  // A row without a key (an applicant) names no member.
  wxGridEvent e(g->grid->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, g->grid, 0, 4);
  // Row 0 is a chosen row, so the tools get past the first check and must stop at the second, the
  // empty key, with a message of its own.
  g->grid->GetEventHandler()->ProcessEvent(e);
  ASSERT_EQ(g->grid->GetCellValue(0, dlgClienteGrid::kColClave), "");
  for (const Herramienta& h : kHerramientas) {
    Comando(g.get(), h.id);
    EXPECT_EQ(Cajas(), std::vector<std::string>{"Error: El registro elegido no tiene clave de socio, Verifique !!!"});
  }
  EXPECT_TRUE(log.sent.empty());
  EXPECT_TRUE(opener.opened.empty());
}

TEST_F(FormatosTest, ApplicationWithAPhotoIsFilledStampedAndOpened) {
  CopiaPlantillas();
  FotoSocio();
  // A leftover under the name of the final output: the checks below on its text and picture pass
  // only if it was really replaced.
  Escribe("solicitudf.pdf", "de una corrida anterior");
  auto g = Lista();
  CallLog log;
  Comando(g.get(), dlgClienteGrid::kIdSolicitud);
  EXPECT_EQ(Cajas(), std::vector<std::string>{});
  ASSERT_EQ(opener.opened, std::vector<wxString>{"solicitudf.pdf"});
  // The calls, as echoed, in order.
  std::vector<std::string> llamadas;
  // Other traces, such as the progress messages, are left out, so the comparison covers the calls
  // alone: the kind of form, the photo's id, the fill, and last the photo's place.
  for (const std::string& t : log.traced)
    if (t.rfind("SELECT", 0) == 0) llamadas.push_back(t);
  EXPECT_EQ(llamadas, (std::vector<std::string>{"SELECT * FROM fsolicitudtipoformato();",
                                                "SELECT * FROM fclienteidfoto('SJ000100');",
                                                "SELECT * FROM fsolicitud('SJ000100',1);",
                                                "SELECT * FROM sparametrosfotosolicitud();"}));
  EXPECT_TRUE(log.Traced("2"));
  EXPECT_TRUE(log.Traced("PLasmando foto en formato PDF"));

  const std::string texto = TextoPdf("solicitudf.pdf");
  EXPECT_TRUE(Contiene(texto, "PEÑA")) << texto;
  EXPECT_TRUE(Contiene(texto, "NÚÑEZ")) << texto;
  EXPECT_TRUE(Contiene(texto, "SOLICITUD DE INGRESO"));
  // One picture on the page: the 60 x 80 photo fitted to the box's height
  // (121 points for 80 pixels).
  const auto imagenes = Imagenes(WorkFile("solicitudf.pdf"));
  ASSERT_EQ(imagenes.size(), 1u);
  // The resolution is read from column 13, so at least 14 columns are needed before indexing.
  ASSERT_GE(imagenes[0].size(), 14u);
  EXPECT_EQ(imagenes[0][0], "1");  // page 1
  EXPECT_EQ(imagenes[0][3], "60");
  EXPECT_EQ(imagenes[0][4], "80");
  // A point is 1/72 inch, so the vertical resolution is 80 / 121 x 72 = 47.6, which pdfimages
  // rounds to 48.
  EXPECT_EQ(imagenes[0][13], "48");  // 80 pixels over 121 points: 48 ppi
  // The filled fields survive the stamp; the data file is the database's.
  EXPECT_EQ(Campos(WorkFile("solicitudf.pdf"))["paterno"], "PEÑA");
  // The data file is the database's answer unchanged, plus one line end.
  EXPECT_EQ(ReadFile(WorkFile("solicitud.fdf")), Responde("select * from fsolicitud('SJ000100',1)") + "\r\n");
  EXPECT_TRUE(Existe("foto.jpg"));
  EXPECT_TRUE(Existe("foto.pdf"));
}

TEST_F(FormatosTest, ApplicationWithoutAPhotoOrItsPlaceOpensTheFilledForm) {
  CopiaPlantillas();
  auto g = Lista();
  // Written after the list is open and before the command, so the tool itself has to remove it.
  Escribe("foto.jpg", "foto de otro socio");
  Comando(g.get(), dlgClienteGrid::kIdSolicitud);
  EXPECT_EQ(Cajas(), std::vector<std::string>{});
  // "solicitudt.pdf" is the filled form before any stamp and "solicitudf.pdf" the stamped one.
  // Without a photo the first is opened and the second is never made.
  EXPECT_EQ(opener.opened, std::vector<wxString>{"solicitudt.pdf"});
  EXPECT_FALSE(Existe("foto.jpg"));  // another member's photo never stays
  EXPECT_FALSE(Existe("solicitudf.pdf"));
  EXPECT_TRUE(Imagenes(WorkFile("solicitudt.pdf")).empty());
  EXPECT_TRUE(Contiene(TextoPdf("solicitudt.pdf"), "NÚÑEZ"));

  // With a photo but no place for it.
  FotoSocio();
  Exec("UPDATE formatodocumento SET fotoancho = NULL WHERE documento = 'solicitud'");
  opener.opened.clear();
  CallLog log;
  Comando(g.get(), dlgClienteGrid::kIdSolicitud);
  EXPECT_EQ(Cajas(), std::vector<std::string>{});
  EXPECT_EQ(opener.opened, std::vector<wxString>{"solicitudt.pdf"});
  // The photo exists this time, so the tool does ask for its place; with no row in the answer it
  // stops short of the stamping step.
  EXPECT_TRUE(log.Traced("SELECT * FROM sparametrosfotosolicitud();"));
  EXPECT_FALSE(log.Traced("PLasmando foto en formato PDF"));
  EXPECT_TRUE(Imagenes(WorkFile("solicitudt.pdf")).empty());
}

TEST_F(FormatosTest, TheOtherTwoTemplatesAreFilledAndOpened) {
  CopiaPlantillas();
  Exec("INSERT INTO documento(clienteid, tipodocumentoid, entregado, fecha) VALUES (1, 3, 1, '2023-02-15')");
  auto g = Lista();
  Comando(g.get(), dlgClienteGrid::kIdCheckList);
  Comando(g.get(), dlgClienteGrid::kIdAvisoPrivacidad);
  EXPECT_EQ(Cajas(), std::vector<std::string>{});
  // Unlike the application, these two have no photo step, so the fill writes the final file
  // directly.
  EXPECT_EQ(opener.opened, (std::vector<wxString>{"checklistf.pdf", "avisoprivacidadf.pdf"}));
  EXPECT_EQ(Campos(WorkFile("checklistf.pdf"))["fecha3"], "15/02/2023");
  EXPECT_TRUE(Contiene(TextoPdf("checklistf.pdf"), "MARÍA GUADALUPE PEÑA NÚÑEZ"));
  const std::string aviso = TextoPdf("avisoprivacidadf.pdf");
  EXPECT_TRUE(Contiene(aviso, "AVISO DE PRIVACIDAD"));
  EXPECT_TRUE(Contiene(aviso, "MARÍA GUADALUPE PEÑA NÚÑEZ"));
}

TEST_F(FormatosTest, KindZeroDrawsTheMarkupEvenWithTheTemplatePresent) {
  CopiaPlantillas();
  FotoSocio();
  for (const char* doc : {"solicitud", "checklist", "avisoprivacidad"}) Ruta(doc, 0);
  auto g = Lista();
  CallLog log;
  for (const Herramienta& h : kHerramientas) Comando(g.get(), h.id);
  EXPECT_EQ(Cajas(), std::vector<std::string>{});
  ASSERT_EQ(opener.opened, (std::vector<wxString>{"solicitudf.pdf", "checklistf.pdf", "avisoprivacidadf.pdf",
                                                  "conocimientopld.pdf"}));
  // The open parenthesis is part of the fragment: "fsolicitud(" matches the fill call but not
  // "fsolicitudxml(" or "fsolicitudtipoformato(", which are expected on this route.
  for (const char* f : {"fsolicitud(", "fchecklist(", "favisoprivacidad(", "sparametrosfotosolicitud"}) {
    for (const std::string& t : log.traced) EXPECT_FALSE(Contiene(t, f)) << t;
  }
  EXPECT_TRUE(log.Traced("SELECT * FROM fconocimientopldxml('SJ000100');"));
  // The data file belongs to the template route, so its absence shows that nothing was prepared
  // for pdftk.
  EXPECT_FALSE(Existe("solicitud.fdf"));
  for (const Herramienta& h : kHerramientas) {
    const std::string texto = TextoPdf(h.terminado);
    EXPECT_TRUE(Contiene(texto, "PEÑA")) << h.nombre << "\n" << texto;
    EXPECT_TRUE(Contiene(texto, "NÚÑEZ")) << h.nombre;
    EXPECT_TRUE(Campos(WorkFile(h.terminado)).empty()) << h.nombre;  // drawn, not a form
  }
  // The application shows the photo; the page is A4.
  EXPECT_EQ(Imagenes(WorkFile("solicitudf.pdf")).size(), 1u);
  EXPECT_TRUE(Contiene(CommandOutput("pdfinfo '" + WorkFile("solicitudf.pdf") + "'"), "(A4)"));
  // "{nb}" is the page count in the customer-knowledge form.
  const std::string pld = TextoPdf("conocimientopld.pdf");
  EXPECT_TRUE(Contiene(pld, "Página 1 de 2")) << pld;
  EXPECT_TRUE(Contiene(pld, "Página 2 de 2")) << pld;
  EXPECT_TRUE(Contiene(pld, "ALTO") || Contiene(pld, "BAJO"));
}

TEST_F(FormatosTest, PageCountAliasOnlyInTheCustomerKnowledgeForm) {
  // Without this the check list would go through its template, and the markup function replaced
  // below would not be asked.
  Ruta("checklist", 0);
  Exec("CREATE OR REPLACE FUNCTION fchecklistxml(p_clave text) RETURNS TABLE(xml text) LANGUAGE sql AS "
       "$$ SELECT 'Hoja 1 de {nb}'::text $$");
  Exec("CREATE OR REPLACE FUNCTION fconocimientopldxml(p_clave text) RETURNS TABLE(xml text) LANGUAGE sql AS "
       "$$ SELECT 'Hoja 1 de {nb}'::text $$");
  auto g = Lista();
  Comando(g.get(), dlgClienteGrid::kIdCheckList);
  Comando(g.get(), dlgClienteGrid::kIdConocimientoPLD);
  EXPECT_EQ(Cajas(), std::vector<std::string>{});
  // Both functions return the same text, so the difference comes from the tool: the check list
  // prints the alias as it stands, while the customer-knowledge form turns it into the page count,
  // 1.
  EXPECT_TRUE(Contiene(TextoPdf("checklistf.pdf"), "Hoja 1 de {nb}"));
  EXPECT_TRUE(Contiene(TextoPdf("conocimientopld.pdf"), "Hoja 1 de 1"));

  // An empty markup answer is a blank page, as the database asked.
  Exec("CREATE OR REPLACE FUNCTION fchecklistxml(p_clave text) RETURNS TABLE(xml text) LANGUAGE sql AS "
       "$$ SELECT ''::text WHERE false $$");
  opener.opened.clear();
  Comando(g.get(), dlgClienteGrid::kIdCheckList);
  EXPECT_EQ(Cajas(), std::vector<std::string>{});
  EXPECT_EQ(opener.opened, std::vector<wxString>{"checklistf.pdf"});
  // No row of markup still gives a document of one page and no box, whereas a fill without a row
  // is reported as an error.
  EXPECT_EQ(Paginas("checklistf.pdf"), 1);
}

TEST_F(FormatosTest, AMissingOrBrokenTemplateOpensNothing) {
  // The templates are deliberately not copied, so the first command meets a folder without them.
  auto g = Lista();
  // No template: the data file is written for a look, the box, no filler.
  Escribe("checklistf.pdf", "de una corrida anterior");
  Comando(g.get(), dlgClienteGrid::kIdCheckList);
  ASSERT_EQ(hook.records.size(), 1u);
  EXPECT_EQ(hook.records[0].style, wxOK | wxCANCEL | wxICON_ERROR);
  EXPECT_EQ(Cajas(), std::vector<std::string>{kErrorFormato});
  EXPECT_TRUE(opener.opened.empty());
  // The data file is complete although the command failed, so it is written before the template is
  // missed.
  EXPECT_EQ(ReadFile(WorkFile("checklist.fdf")), Responde("select * from fchecklist('SJ000100')") + "\r\n");
  // The output of an earlier run is gone too, so an old form cannot be taken for the new one.
  EXPECT_FALSE(Existe("checklistf.pdf"));

  // A broken template: pdftk fails, the box names the step.
  for (const char* doc : {"solicitud", "checklist", "avisoprivacidad"}) Escribe(std::string(doc) + ".pdf", "no es un PDF");
  FotoSocio();
  // Just the three tools with a template; the customer-knowledge form is drawn and would not
  // notice a broken one.
  for (const Herramienta& h : {kHerramientas[0], kHerramientas[1], kHerramientas[2]}) {
    SCOPED_TRACE(h.nombre);
    Escribe(h.terminado, "de una corrida anterior");
    Comando(g.get(), h.id);
    const std::vector<std::string> cajas = Cajas();
    ASSERT_EQ(cajas.size(), 1u);
    // `rfind` with position 0 looks only at the start, so a result of 0 means the box begins with
    // this text. The template's name and pdftk's exit code come after it.
    EXPECT_EQ(cajas[0].rfind("Error: Falló el llenado del formato ", 0), 0u) << cajas[0];
    EXPECT_TRUE(Contiene(cajas[0], "pdftk terminó con el código")) << cajas[0];
    EXPECT_FALSE(Existe(h.terminado));
  }
  // The fill is the step that fails, so not even the unstamped form remains, and the photo is
  // never reached.
  EXPECT_FALSE(Existe("solicitudt.pdf"));
  EXPECT_TRUE(opener.opened.empty());
}

TEST_F(FormatosTest, FailuresOfTheDatabaseOrThePhotoAreToldAndOpenNothing) {
  CopiaPlantillas();
  auto g = Lista();
  struct Caso {
    const char* nombre;
    std::string preparacion;  // SQL
    int herramienta;
    std::string caja;         // the box starts with it
  } casos[] = {
      {"kind without a row",
       "CREATE OR REPLACE FUNCTION fsolicitudtipoformato() RETURNS integer LANGUAGE sql AS $$ SELECT NULL::integer $$",
       dlgClienteGrid::kIdSolicitud, kErrorFormato},
      {"kind refused",
       "CREATE OR REPLACE FUNCTION fchecklisttipoformato() RETURNS integer LANGUAGE plpgsql AS "
       "$$ BEGIN RAISE EXCEPTION 'tipo no disponible'; END $$",
       dlgClienteGrid::kIdCheckList, "Error: tipo no disponible"},
      {"fill refused",
       "CREATE OR REPLACE FUNCTION favisoprivacidad(p_clave text, p_formato integer) RETURNS TABLE(fdf text) "
       "LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'aviso no disponible'; END $$",
       dlgClienteGrid::kIdAvisoPrivacidad, "Error: aviso no disponible"},
      {"fill without a row",
       "CREATE OR REPLACE FUNCTION fsolicitud(p_clave text, p_formato integer) RETURNS TABLE(fdf text) "
       "LANGUAGE sql AS $$ SELECT ''::text WHERE false $$",
       dlgClienteGrid::kIdSolicitud, kErrorFormato},
      {"markup refused",
       "CREATE OR REPLACE FUNCTION fconocimientopldxml(p_clave text) RETURNS TABLE(xml text) "
       "LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'pld no disponible'; END $$",
       dlgClienteGrid::kIdConocimientoPLD, "Error: pld no disponible"},
      {"markup unreadable",
       "CREATE OR REPLACE FUNCTION fconocimientopldxml(p_clave text) RETURNS TABLE(xml text) "
       "LANGUAGE sql AS $$ SELECT '<blink>x</blink>'::text $$",
       dlgClienteGrid::kIdConocimientoPLD, "Error: El texto del documento no se puede imprimir"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Exec(c.preparacion);
    Comando(g.get(), c.herramienta);
    // The boxes are taken in each case, so one case's message cannot be counted in the next.
    const std::vector<std::string> cajas = Cajas();
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_EQ(cajas[0].rfind(c.caja, 0), 0u) << cajas[0];
    EXPECT_TRUE(opener.opened.empty());
    // A refused call must not leave a transaction open, or the window's later commands would run
    // inside it.
    EXPECT_EQ(gNivelTransaccion, 0);
  }
  // The fill without a row left its data file empty.
  EXPECT_EQ(ReadFile(WorkFile("solicitud.fdf")), "");
  // The unreadable markup is refused with no PDF left behind.
  EXPECT_FALSE(Existe("conocimientopld.pdf"));
}

TEST_F(FormatosTest, APhotoThatCannotBeExportedOrReadIsToldAndOpensNothing) {
  CopiaPlantillas();
  auto g = Lista();
  // The stored photo is not a picture: the photo page names its step.
  Escribe("texto.jpg", "no es una foto");
  // The import stores the bytes of any file without looking at them, so a bad picture is noticed
  // only when its page is made.
  ASSERT_NE(Cliente::ImportFoto(W(WorkFile("texto.jpg").c_str()), 1), 0u);
  Comando(g.get(), dlgClienteGrid::kIdSolicitud);
  std::vector<std::string> cajas = Cajas();
  ASSERT_EQ(cajas.size(), 1u);
  EXPECT_EQ(cajas[0], "Error: Falló la hoja de la foto foto.pdf: No se pudo leer la foto foto.jpg (JPEG o PNG).");
  EXPECT_TRUE(opener.opened.empty());
  // The form's fill can succeed here, but without the photo's page there is nothing to stamp, so
  // the final file is not made.
  EXPECT_FALSE(Existe("solicitudf.pdf"));

  // The export itself refused by the server.
  Exec("CREATE OR REPLACE FUNCTION sfoto(p_clienteid integer) RETURNS TABLE(fotooid oid) LANGUAGE plpgsql AS "
       "$$ BEGIN RAISE EXCEPTION 'foto no disponible'; END $$");
  // Both routes export the photo, the template one to stamp it and the markup one to draw it, so
  // the same refusal has to reach the user either way.
  for (int tipo : {1, 0}) {
    Ruta("solicitud", tipo);
    Comando(g.get(), dlgClienteGrid::kIdSolicitud);
    cajas = Cajas();
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_EQ(cajas[0].rfind("Error: ", 0), 0u) << cajas[0];
    EXPECT_TRUE(Contiene(cajas[0], "foto no disponible")) << cajas[0];
    EXPECT_TRUE(opener.opened.empty());
    // PostgreSQL reads large objects inside a transaction, so the failed export has to close the
    // one it opened.
    EXPECT_EQ(gNivelTransaccion, 0);
  }
}

}  // namespace
