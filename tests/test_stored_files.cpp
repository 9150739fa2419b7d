// Files kept as large objects: the supplier PDF and XML of a journal line,
// and the mechanism every owner shares.
#include <gtest/gtest.h>

#include <wx/filefn.h>

#include "accounting_fixture.h"
#include "data/stored_files.h"

namespace {

class StoredFilesTest : public AccountingTest {
 protected:
  // A saved journal line to attach files to.
  int SavedLine() {
    OpenPeriod(2031, 6);
    SaveEntry(Fecha(2031, 6, 1), {Line(kGastos, 116, 0), Line(kCaja, 0, 116)});
    return gMoviPolizas[0].movipolizaid;
  }
  long long Objects() { return Count("from pg_largeobject_metadata"); }
  std::string Column(const char* column, int id) {
    return Scalar(std::string("select ") + column + " from movipoliza where movipolizaid = " + std::to_string(id));
  }
  std::string Local(const char* name) { return WorkFile(name); }
};

// Bytes that no text conversion leaves alone.
std::string Binary(char seed) {
  std::string b;
  for (int i = 0; i < 70000; ++i) b += static_cast<char>((i * 7 + seed) & 0xFF);
  b += std::string("\r\n\0\xFF", 4);
  return b;
}

TEST_F(StoredFilesTest, PdfRoundTripReplaceAndRemove) {
  const int line = SavedLine();
  const long long before = Objects();
  const std::string factura = Binary(1);
  WriteFile(WorkFile("factura.pdf"), factura);

  MoviPoliza::StorePdf(wxString::FromUTF8(WorkFile("factura.pdf")), line);
  EXPECT_EQ(gNivelTransaccion, 0);
  EXPECT_EQ(ReadFile(Local("pdf.pdf")), factura);  // fetched right after storing
  EXPECT_EQ(Objects(), before + 1);
  const unsigned oid = std::stoul(Column("pdfoid", line));
  ASSERT_NE(oid, 0u);
  // The object belongs to the database's owner, and no other role holds a
  // right on it: users read it through flargeobjectlee.
  EXPECT_EQ(Scalar("select lomowner::regrole from pg_largeobject_metadata where oid = " + std::to_string(oid)),
            "vesko_propietario");
  EXPECT_EQ(Scalar("select count(*) from pg_largeobject_metadata m, aclexplode(m.lomacl) a "
                   "where m.oid = " + std::to_string(oid) + " and a.grantee <> m.lomowner"),
            "0");

  // Consulted later, from the id loaded with the line.
  Poliza p;
  p.polizaid = std::stoi(Scalar("select polizaid from movipoliza where movipolizaid = " + std::to_string(line)));
  p.LoadById();
  EXPECT_EQ(gMoviPolizas[0].pdfoid, oid);
  MoviPoliza::ExportPdf(gMoviPolizas[0], gMoviPolizas[0].pdfoid);
  EXPECT_EQ(ReadFile(Local("doc.pdf")), factura);

  // Storing again replaces the object: the old one is gone.
  const std::string otra = Binary(2);
  WriteFile(WorkFile("otra.pdf"), otra);
  MoviPoliza::StorePdf(wxString::FromUTF8(WorkFile("otra.pdf")), line);
  EXPECT_EQ(Objects(), before + 1);
  EXPECT_EQ(Count("from pg_largeobject_metadata where oid = " + std::to_string(oid)), 0);
  EXPECT_EQ(ReadFile(Local("pdf.pdf")), otra);

  // Removing clears the reference and the object together.
  MoviPoliza::DeletePdf(line);
  EXPECT_EQ(Column("pdfoid", line), "0");
  EXPECT_EQ(Objects(), before);
  EXPECT_FALSE(wxFileExists(wxString::FromUTF8(Local("pdf.pdf"))));
  EXPECT_EQ(gNivelTransaccion, 0);
}

TEST_F(StoredFilesTest, XmlUnlinkedByIdClearsItsReference) {
  const int line = SavedLine();
  const long long before = Objects();
  const std::string cfdi = "<?xml version=\"1.0\"?><cfdi:Comprobante Total=\"116.00\"/>\r\n";
  WriteFile(WorkFile("cfdi.xml"), cfdi);
  MoviPoliza::StoreXml(wxString::FromUTF8(WorkFile("cfdi.xml")), line);
  EXPECT_EQ(ReadFile(Local("xml.xml")), cfdi);
  const unsigned oid = std::stoul(Column("xmloid", line));

  std::remove(Local("xml.xml").c_str());
  MoviPoliza::ExportXml(oid);
  EXPECT_EQ(ReadFile(Local("xml.xml")), cfdi);

  // "Borrar XML": by the id alone; no journal line keeps a dead reference.
  UnlinkLargeObject(oid);
  EXPECT_EQ(Column("xmloid", line), "0");
  EXPECT_EQ(Objects(), before);

  // Deleting a line removes the files it still holds (the entry keeps two
  // lines: the expense captured again without the invoice).
  MoviPoliza::StoreXml(wxString::FromUTF8(WorkFile("cfdi.xml")), line);
  EXPECT_EQ(Objects(), before + 1);
  Poliza p;
  p.polizaid = std::stoi(Scalar("select polizaid from movipoliza where movipolizaid = " + std::to_string(line)));
  p.LoadById();
  MarkLineDeleted(gMoviPolizas, 0);
  AddWorkingLine(gMoviPolizas, Line(kGastos, 116, 0));
  p.SetConcepto("SIN FACTURA");
  p.Update();
  EXPECT_EQ(Count("from movipoliza where movipolizaid = " + std::to_string(line)), 0);
  EXPECT_EQ(Count("from movipoliza"), 2);
  EXPECT_EQ(Objects(), before);
}

TEST_F(StoredFilesTest, FailedImportChangesNothing) {
  const int line = SavedLine();
  const long long before = Objects();
  WriteFile(Local("pdf.pdf"), "ANTERIOR");
  struct Case {
    std::string path;
  };
  const Case cases[] = {{WorkFile("no-existe.pdf")}, {workDir_}};  // missing, and a folder
  for (const auto& c : cases) {
    EXPECT_THROW(MoviPoliza::StorePdf(wxString::FromUTF8(c.path), line), AppError) << c.path;
    RollbackTransaction();
  }
  EXPECT_EQ(gNivelTransaccion, 0);
  EXPECT_EQ(Column("pdfoid", line), "0");
  EXPECT_EQ(Objects(), before);
  EXPECT_EQ(ReadFile(Local("pdf.pdf")), "ANTERIOR");

  // A line that does not exist: the import is undone with the refusal.
  WriteFile(WorkFile("f.pdf"), "PDF");
  EXPECT_THROW(MoviPoliza::StorePdf(wxString::FromUTF8(WorkFile("f.pdf")), 999999), AppError);
  EXPECT_EQ(gNivelTransaccion, 0);
  EXPECT_EQ(Objects(), before);

  // Owner id 0: nothing at all.
  CallLog log;
  MoviPoliza::StorePdf(wxString::FromUTF8(WorkFile("f.pdf")), 0);
  MoviPoliza::DeleteXml(0);
  EXPECT_TRUE(log.sent.empty());
}

TEST_F(StoredFilesTest, FetchThatFindsNothingLeavesNoOldFile) {
  const int line = SavedLine();
  WriteFile(Local("doc.pdf"), "DE OTRO SOCIO");
  EXPECT_EQ(FetchLargeObject(Sql("select * from spdf(%li);", line), kDocumentoLocal), 0u);
  EXPECT_FALSE(wxFileExists(wxString::FromUTF8(Local("doc.pdf"))));
  // No owner row at all reads as none too.
  WriteFile(Local("doc.pdf"), "DE OTRO SOCIO");
  EXPECT_EQ(FetchLargeObject(Sql("select * from spdf(%li);", 999999), kDocumentoLocal), 0u);
  EXPECT_FALSE(wxFileExists(wxString::FromUTF8(Local("doc.pdf"))));

  // A reference to an object that is gone is an error, and leaves no file.
  const std::string factura = Binary(3);
  WriteFile(WorkFile("factura.pdf"), factura);
  MoviPoliza::StorePdf(wxString::FromUTF8(WorkFile("factura.pdf")), line);
  const std::string oid = Column("pdfoid", line);
  Exec("select lo_unlink(" + oid + ")");
  WriteFile(Local("doc.pdf"), "VIEJO");
  EXPECT_THROW(FetchLargeObject(Sql("select * from spdf(%li);", line), kDocumentoLocal), AppError);
  EXPECT_EQ(gNivelTransaccion, 0);
  EXPECT_FALSE(wxFileExists(wxString::FromUTF8(Local("doc.pdf"))));
  EXPECT_FALSE(wxFileExists(wxString::FromUTF8(Local("doc.pdf.tmp"))));
  // ... and can still be removed.
  MoviPoliza::DeletePdf(line);
  EXPECT_EQ(Column("pdfoid", line), "0");
}

}  // namespace

namespace {

// Two application users (login roles of the users' group, not
// superusers): what one stores, the other reads and removes.
TEST_F(StoredFilesTest, FilesAreSharedBetweenApplicationUsers) {
  const int line = SavedLine();
  // The line's entry is a bank transfer's, the kind the treasury reaches.
  Exec("insert into movibancor(fecha, periodoid, polizaid, chequeraid, movipolizaabono, sucursalid, tipomovimiento, "
       "importe) select p.fecha, p.periodoid, p.polizaid, 1, m.movipolizaid, 1, 'TR', 116 from movipoliza m "
       "join poliza p using (polizaid) where m.movipolizaid = " + std::to_string(line));
  const std::string a = "a" + DbName(), b = "b" + DbName();
  for (const auto& role : {a, b}) {
    Exec("create role " + role + " login password 'clave' in role vesko_usuarios");
    Exec("grant connect on database " + DbName() + " to " + role);
    // Users of the treasury, whose bank movements keep the files.
    const std::string serie = role == a ? "FSA" : "FSB";
    Exec("insert into usuario(serie, sucursalid, departamentoid, cuenta, usuarioid, nombre) values ('" + serie +
         "', 1, 1, '1101-01-001', '" + role + "', 'TESORERO')");
    Exec("insert into permisomodulo(serie, moduloid, valor) values ('" + serie + "', 401, 1)");
  }
  const char* host = std::getenv("VESKO_TCP_HOST");
  const char* port = std::getenv("PGPORT");
  auto connectAs = [&](const std::string& role) {
    OpenConnection(host ? host : "127.0.0.1", port ? port : "5432", DbName(), role, "clave");
  };
  const std::string factura = Binary(4);
  WriteFile(WorkFile("factura.pdf"), factura);

  connectAs(a);
  MoviPoliza::StorePdf(wxString::FromUTF8(WorkFile("factura.pdf")), line);
  const unsigned oid = std::stoul(Column("pdfoid", line));
  ASSERT_NE(oid, 0u);

  connectAs(b);
  std::remove(Local("doc.pdf").c_str());
  MoviPoliza line0;
  line0.pdfoid = oid;
  MoviPoliza::ExportPdf(line0, oid);
  EXPECT_EQ(ReadFile(Local("doc.pdf")), factura);
  MoviPoliza::DeletePdf(line);
  EXPECT_EQ(Column("pdfoid", line), "0");
  EXPECT_EQ(Count("from pg_largeobject_metadata where oid = " + std::to_string(oid)), 0);
}

}  // namespace
