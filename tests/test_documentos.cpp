// A member's document check-list: the lines created once per document type,
// the delivery tick confirmed or refused, and the scanned copies stored,
// shown and deleted with their large objects.
#include <gtest/gtest.h>

#include <wx/filefn.h>

#include "members/documentos.h"
#include "members_windows_fixture.h"
#include "table/table_control.h"

namespace {

// Drives the document dialog as a user would, with grid clicks and tool commands, then compares
// three views of the same line: the grid's model, the database row and the message boxes the hook
// recorded. The helpers read and act on member 1's lines unless told otherwise. Grid rows count
// from 0 and follow the document types, so row 0 is checked against type 1 and row 1 against type
// 2.
class DocumentosTest : public VentanasMiembrosTest {
 protected:
  // Sends the click straight to the grid's event handler. ProcessEvent returns only once the
  // handlers have run, so the caller can check the tick, the boxes and the database on the next
  // line.
  static void Clic(dlgDocumentos& d, int fila, int col) {
    wxGridEvent e(d.tabla->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, d.tabla, fila, col);
    d.tabla->GetEventHandler()->ProcessEvent(e);
  }
  // Pairs each line's id with its type, so lines deleted and created again under new ids would
  // show up even if their number stayed the same.
  std::string Lineas(int cliente) {
    return Scalar("select string_agg(documentoid || ':' || tipodocumentoid, ',' order by tipodocumentoid) "
                  "from documento where clienteid = " + std::to_string(cliente));
  }
  // The stream is a temporary, closed at the end of its statement, so the file is complete on disk
  // before its path is returned.
  std::string Pdf(const std::string& nombre, const std::string& contenido) {
    std::ofstream(WorkFile(nombre), std::ios::binary) << contenido;
    return WorkFile(nombre);
  }
  // The large object's id as text; "0" means the line has no copy.
  std::string Copia(int tipo) {
    return Scalar("select docoid from documento where clienteid = 1 and tipodocumentoid = " + std::to_string(tipo));
  }
};

TEST_F(DocumentosTest, TheListIsCreatedOncePerDocumentTypeOfTheMembersFile) {
  EXPECT_EQ(Count("from documento where clienteid = 1"), 0);
  Exec("SELECT * FROM sdocumentoingreso(1)");
  const std::string primera = Lineas(1);
  // The second call must keep the same ids, not just the same count.
  Exec("SELECT * FROM sdocumentoingreso(1)");
  EXPECT_EQ(Lineas(1), primera);
  EXPECT_EQ(Count("from documento where clienteid = 1"), Count("from tipodocumento where persona = 1"));

  Exec("UPDATE documento SET entregado = 1, usuario = 'ADM', fecha = '2024-03-05' "
       "WHERE clienteid = 1 AND tipodocumentoid = 2");
  Exec("UPDATE tipodocumento SET persona = 1 WHERE tipodocumentoid = 11");  // a type the cache lacks the flag of
  Exec("INSERT INTO tipodocumento(tipodocumentoid, nombre, persona) VALUES (40, 'NUEVO', 1)");  // not cached
  // Built after the updates above because the constructor fills the grid. Type 40 was added after
  // the member's lines were first created, and it must have a row too.
  dlgDocumentos d(nullptr, 1);
  const TableModel& m = d.tabla->Model();
  ASSERT_EQ(m.RowCount(), Count("from tipodocumento where persona = 1"));
  EXPECT_EQ(m.Text(0, dlgDocumentos::kColDocumento), W(" IDENTIFICACIÓN OFICIAL (INE)"));
  EXPECT_EQ(m.Text(1, dlgDocumentos::kColFecha), "05/03/2024");
  EXPECT_TRUE(m.Checked(1, dlgDocumentos::kColEntregado));
  EXPECT_FALSE(m.Checked(0, dlgDocumentos::kColEntregado));
  EXPECT_TRUE(m.Text(0, dlgDocumentos::kColFecha).Trim().empty());
  EXPECT_EQ(m.Text(1, dlgDocumentos::kColUsuario), " " + FromLatin1(gUsuarios.at("ADM").nombre.c_str()));
  // Type 40 sorts last. Its name NUEVO is not in the cache, so the row shows the code instead.
  EXPECT_EQ(m.Text(m.RowCount() - 1, dlgDocumentos::kColDocumento), " 40");  // its code
  EXPECT_FALSE(m.Checked(0, dlgDocumentos::kColDigitalizado));
}

TEST_F(DocumentosTest, TheDeliveryTickIsRecordedOnYesAndPutBackOnNo) {
  dlgDocumentos d(nullptr, 1);
  const TableModel& m = d.tabla->Model();
  CallLog log;
  // The queued No serves one box only; the next click finds nothing queued and gets Yes.
  hook.Answer(wxID_NO);
  Clic(d, 2, dlgDocumentos::kColEntregado);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Pregunta: Registrar ?"}));
  EXPECT_FALSE(m.Checked(2, dlgDocumentos::kColEntregado));
  // A refusal must send nothing to the database, not merely restore the tick.
  EXPECT_TRUE(log.sent.empty());

  Clic(d, 2, dlgDocumentos::kColEntregado);  // Yes
  const std::string id = std::to_string(m.Integer(2, dlgDocumentos::kColId));
  const std::string hoy = Scalar("select to_char(current_date, 'YYYY-MM-DD')");
  EXPECT_TRUE(log.Sent("select udocumento(" + id + ", 'ADM', 1, 3, 0, 1, '" + hoy + "');"))
      << (log.sent.empty() ? "" : log.sent.back());
  // The three columns are joined without separators: ADM, then 1, then the date, as in
  // ADM12024-03-05.
  EXPECT_EQ(Scalar("select usuario || entregado || fecha from documento where documentoid = " + id), "ADM1" + hoy);
  EXPECT_TRUE(m.Checked(2, dlgDocumentos::kColEntregado));
  EXPECT_EQ(m.Text(2, dlgDocumentos::kColFecha), Scalar("select to_char(current_date, 'DD/MM/YYYY')"));
  EXPECT_EQ(m.Text(2, dlgDocumentos::kColUsuario), " " + FromLatin1(gUsuarios.at("ADM").nombre.c_str()));

  // Unticked and confirmed: entregado 0; refused: ticked again.
  hook.Answer(wxID_NO);
  Clic(d, 2, dlgDocumentos::kColEntregado);
  EXPECT_TRUE(m.Checked(2, dlgDocumentos::kColEntregado));
  Clic(d, 2, dlgDocumentos::kColEntregado);
  EXPECT_EQ(Scalar("select entregado from documento where documentoid = " + id), "0");
  EXPECT_FALSE(m.Checked(2, dlgDocumentos::kColEntregado));

  // A line gone from the database: the "Error" box and the tick back.
  Exec("DELETE FROM documento WHERE documentoid = " + id);
  // Cleared so that the two boxes counted below are the confirmation question and then the error.
  hook.records.clear();
  Clic(d, 2, dlgDocumentos::kColEntregado);
  ASSERT_EQ(hook.records.size(), 2u);
  EXPECT_EQ(hook.records[1].title, "Error");
  // The line was left unticked before the failed click, so putting the tick back means unticked.
  EXPECT_FALSE(m.Checked(2, dlgDocumentos::kColEntregado));
  // The failed save must also close its transaction, or later work would run inside it.
  EXPECT_EQ(gNivelTransaccion, 0);
}

TEST_F(DocumentosTest, ACopyIsStoredViewedAndDeletedWithItsLargeObject) {
  // Large objects are counted against this starting number, so ones already in the database do not
  // matter.
  const long long objetos = Objetos();
  RecordingChooser elige;
  RecordingOpener abre;
  dlgDocumentos d(nullptr, 1);
  const TableModel& m = d.tabla->Model();

  // Before any click the tools ask for a row.
  hook.records.clear();
  Comando(&d, dlgDocumentos::kIdCapturar);
  Comando(&d, dlgDocumentos::kIdVerDocumento);
  Comando(&d, dlgDocumentos::kIdBorrar);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>(3, "Error: Seleccione el registro"));
  EXPECT_TRUE(elige.asked.empty());

  Clic(d, 0, dlgDocumentos::kColDocumento);
  // A click on "Digitalizado" changes nothing.
  Clic(d, 0, dlgDocumentos::kColDigitalizado);
  EXPECT_FALSE(m.Checked(0, dlgDocumentos::kColDigitalizado));
  // The click on the copy column leaves row 0 current, and the tools below act on that row.
  EXPECT_EQ(d.filaActual, 0);

  // Nothing stored yet: nothing opened, no box.
  hook.records.clear();
  Comando(&d, dlgDocumentos::kIdVerDocumento);
  EXPECT_TRUE(abre.opened.empty());
  EXPECT_TRUE(hook.records.empty());

  // Cancelled chooser: nothing.
  Comando(&d, dlgDocumentos::kIdCapturar);
  EXPECT_EQ(elige.asked, std::vector<wxString>({"Seleccione el Archivo"}));
  EXPECT_TRUE(hook.records.empty());

  // A store that fails leaves the box unticked.
  elige.answers.push_back(wxString::FromUTF8(WorkFile("no-existe.pdf")));
  Comando(&d, dlgDocumentos::kIdCapturar);
  ASSERT_EQ(hook.records.size(), 1u);
  EXPECT_EQ(hook.records[0].title, "Error");
  EXPECT_FALSE(m.Checked(0, dlgDocumentos::kColDigitalizado));
  EXPECT_EQ(Copia(1), "0");
  EXPECT_EQ(Objetos(), objetos);

  const std::string bytes = "%PDF-1.4\n\xe1\x00 copia escaneada\n%%EOF\n";
  elige.answers.push_back(wxString::FromUTF8(Pdf("ine.pdf", bytes)));
  hook.records.clear();
  Comando(&d, dlgDocumentos::kIdCapturar);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Información: Registro Exitoso"}));
  EXPECT_TRUE(m.Checked(0, dlgDocumentos::kColDigitalizado));
  EXPECT_NE(Copia(1), "0");
  // Exactly one object more: the failed attempt above left none behind.
  EXPECT_EQ(Objetos(), objetos + 1);

  // Removes any earlier working copy, so the file read below can only come from this viewing.
  std::remove(WorkFile("doc.pdf").c_str());
  Comando(&d, dlgDocumentos::kIdVerDocumento);
  ASSERT_EQ(abre.opened.size(), 1u);
  EXPECT_EQ(ReadFile(abre.opened[0].utf8_string()), bytes);

  // "Borrar Foto ?" refused: the copy stays.
  hook.records.clear();
  hook.Answer(wxID_NO);
  Comando(&d, dlgDocumentos::kIdBorrar);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Pregunta: Borrar Foto ?"}));
  EXPECT_TRUE(m.Checked(0, dlgDocumentos::kColDigitalizado));
  // No answer is queued now, so the question gets Yes. The line's id returns to 0 and the object
  // count to its start, which shows the object itself went and not just the reference to it.
  Comando(&d, dlgDocumentos::kIdBorrar);
  EXPECT_FALSE(m.Checked(0, dlgDocumentos::kColDigitalizado));
  EXPECT_EQ(Copia(1), "0");
  EXPECT_EQ(Objetos(), objetos);
  EXPECT_FALSE(wxFileExists(wxString::FromUTF8(WorkFile("doc.pdf"))));
  EXPECT_EQ(gNivelTransaccion, 0);

  // Reopened, the list shows what is stored.
  elige.answers.push_back(wxString::FromUTF8(Pdf("acta.pdf", "%PDF acta")));
  // Moves the current row from 0 to 3, so the capture goes to another line than the one just
  // deleted.
  Clic(d, 3, dlgDocumentos::kColFecha);
  Comando(&d, dlgDocumentos::kIdCapturar);
  // A second dialog reads the lines afresh, so its ticks come from the database and not from the
  // first dialog's model.
  dlgDocumentos otra(nullptr, 1);
  EXPECT_TRUE(otra.tabla->Model().Checked(3, dlgDocumentos::kColDigitalizado));
  EXPECT_FALSE(otra.tabla->Model().Checked(0, dlgDocumentos::kColDigitalizado));
}

TEST_F(DocumentosTest, AFailedFillSaysSo) {
  // Cleared before the dialog is built, because the fill and its error box happen in the
  // constructor.
  hook.records.clear();
  dlgDocumentos d(nullptr, 999999);
  ASSERT_EQ(hook.records.size(), 1u);
  EXPECT_EQ(hook.records[0].title, "Error");
  EXPECT_EQ(d.tabla->Model().RowCount(), 0);
}

}  // namespace
