// What the journal-entry windows read from the database: the entries of a
// period (spolizas), one entry's print (rpolizaxml) and who changed an
// entry last (fultimousuariomodifico).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../accounting_fixture.h"
#include "data/db.h"
#include "shell/report.h"
#include "../test_report_helpers.h"

namespace {

class PolizasDbTest : public AccountingTest {
 protected:
  void SetUp() override {
    AccountingTest::SetUp();
    // A second branch, a copy of the head office under another name, with
    // its own period of the month the entries fall in.
    Exec("insert into sucursal select (jsonb_populate_record(null::sucursal, to_jsonb(s) || "
         "'{\"sucursalid\": 2, \"nombre\": \"NORTE\", \"esquema\": \"norte\"}')).* from sucursal s "
         "where sucursalid = 1");
    periodo1_ = OpenPeriod(2031, 3);
    periodo2_ = std::stoi(Scalar("select pabreperiodo(2, 2031, 3, 'ADM')"));
  }

  // An entry stored by the server's own functions; its id. Each line is
  // account, debit, credit, reference.
  struct Linea {
    const char* cuenta;
    const char* cargo;
    const char* abono;
    const char* referencia;
  };
  std::string Entry(int sucursal, const char* serie, const char* tipo, const char* fecha, const char* concepto,
                    std::vector<Linea> lineas = {{kCaja, "100", "0", ""}, {kIntereses, "0", "100", ""}}) {
    const std::string per = std::to_string(sucursal == 1 ? periodo1_ : periodo2_);
    const std::string suc = std::to_string(sucursal);
    const std::string id = Scalar(std::string("select ipoliza(") + suc + ", '" + serie + "', " + per + ", '" +
                                  fecha + "', '" + tipo + "', fnopolizasiguiente(" + suc + ", '" + tipo +
                                  "', 2031, 3), 0, 'P', '" + concepto + "', NULL)");
    for (const auto& l : lineas)
      Scalar("select imovipoliza(" + suc + ", " + per + ", " + id + ", '" + l.cuenta + "', " + l.cargo + ", " +
             l.abono + ", '" + l.referencia + "', 'PARTIDA', 0, '', '', 0, '', '')");
    return id;
  }

  // The concepts spolizas lists, in its order.
  std::string Lista(int sucursal, const char* serie, const char* tipo, int porNumero, int mes = 3) {
    std::string r;
    for (const auto& row : Rows("select concepto from spolizas(" + std::to_string(sucursal) + ", 2031, " +
                                std::to_string(mes) + ", '" + serie + "', '" + tipo + "', " +
                                std::to_string(porNumero) + ")"))
      r += (r.empty() ? "" : " ") + row[0];
    return r;
  }
  // Every row of a query as texts (NULL as "<NULL>").
  std::vector<std::vector<std::string>> Rows(const std::string& sql) { return DbTest::Rows(sql, "<NULL>"); }

  int periodo1_ = 0;
  int periodo2_ = 0;
};

}  // namespace

// Six entries of March 2031: type D numbers 1 (C), 2 (A), 3 (E, cancelled)
// and 4 (F) at the head office, I 1 (B) there, D 1 (D) at the second
// branch. By date the day 1 entries come first (D before F by number),
// then day 2 (C, type D, before B, type I), E on day 3, then A on day 5;
// by number the ones come first. The cancelled entry stays listed in its
// place, its concept marked "CANCELADA - ", so its number leaves no gap.
TEST_F(PolizasDbTest, TheListFiltersByBranchSeriesAndTypeAndOrdersByDateOrNumber) {
  Entry(1, "OTR", "D", "2031-03-02", "C");
  const std::string a = Entry(1, "ADM", "D", "2031-03-05", "A",
                              {{kCaja, "100", "0", ""}, {kIntereses, "0", "60", "R-A2"}, {kIntereses, "0", "40", "R-A3"}});
  const std::string e = Entry(1, "ADM", "D", "2031-03-03", "E");
  Entry(1, "ADM", "D", "2031-03-01", "F");
  Entry(1, "ADM", "I", "2031-03-02", "B");
  Entry(2, "ADM", "D", "2031-03-01", "D");
  Scalar("select pcancelapoliza(" + e + ", 'ADM')");
  Scalar("select faplicarpoliza(" + a + ")");

  struct Caso {
    int sucursal;
    const char* serie;
    const char* tipo;
    int porNumero;
    const char* lista;
  };
  for (const Caso& c : std::vector<Caso>{
           {0, "", "<", 0, "D F C B CANCELADA - E A"},
           {1, "", "<", 0, "F C B CANCELADA - E A"},
           {2, "", "<", 0, "D"},
           {1, "adm", "<", 0, "F B CANCELADA - E A"},
           {1, " ADM ", "<", 0, "F B CANCELADA - E A"},
           {1, "OTR", "<", 0, "C"},
           {1, "", "D", 0, "F C CANCELADA - E A"},
           {1, "", "d", 0, "F C CANCELADA - E A"},
           {1, "", "I", 0, "B"},
           {1, "", "O", 0, ""},
           {1, "", "D", 1, "C A CANCELADA - E F"},
           {0, "", "D", 1, "D C A CANCELADA - E F"},
           {0, "", "<", 1, "D C B A CANCELADA - E F"},
       }) {
    EXPECT_EQ(Lista(c.sucursal, c.serie, c.tipo, c.porNumero), c.lista)
        << c.sucursal << " '" << c.serie << "' " << c.tipo << " " << c.porNumero;
  }
  EXPECT_EQ(Lista(0, "", "<", 0, 4), "");

  // The columns: branch name, dates, series, type, number, concept, the
  // first line reference that is not empty, and whether it is cancelled;
  // no application date until the entry is applied.
  const auto filas = Rows("select polizaid, sucursal, fecha, coalesce(fechaaplicacion::text, '<NULL>'), serie, "
                          "tipo, numero, concepto, referencia, cancelada from spolizas(0, 2031, 3, '', '<', 0)");
  ASSERT_EQ(filas.size(), 6u);
  EXPECT_EQ(filas[0],
            (std::vector<std::string>{filas[0][0], "NORTE", "2031-03-01", "<NULL>", "ADM", "D", "1", "D", "", "0"}));
  EXPECT_EQ(filas[4], (std::vector<std::string>{e, "MATRIZ", "2031-03-03", "<NULL>", "ADM", "D", "3",
                                                "CANCELADA - E", "", "1"}));
  EXPECT_EQ(filas[5], (std::vector<std::string>{a, "MATRIZ", "2031-03-05", Scalar("select current_date::text"), "ADM",
                                                "D", "2", "A", "R-A2", "0"}));
}

// A two-line entry printed through the program's markup renderer reads its
// header, both accounts with their names, the amounts and equal sums; a
// cancelled or unapplied entry says so; an unknown id gives no row.
TEST_F(PolizasDbTest, AnEntrysPrintShowsItsLinesAndEqualSums) {
  const std::string id = Entry(1, "ADM", "E", "2031-03-04", "PAGO DE LUZ & AGUA",
                               {{kGastos, "1234.56", "0", "REC-9"}, {kCaja, "0", "1234.56", ""}});
  const std::string markup = Scalar("select xml from rpolizaxml(" + id + ")");
  pdfxml doc;
  AddMarkupPage(doc, wxString(markup.c_str(), wxConvISO8859_1), 8);
  const wxString path = WorkFile("poliza.pdf");
  doc.SaveAsFile(path);
  const std::string texto = PdftotextOf(path);
  for (const char* esperado : {"PÓLIZA DE EGRESOS", "ADM-1", "04/03/2031", "SIN APLICAR", "PAGO DE LUZ & AGUA",
                               kGastos, kCaja, "REC-9", "Elaboró", "Revisó", "Autorizó"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
  // "SUMAS" with both totals: 1,234.56 debit and 1,234.56 credit.
  const size_t sumas = texto.find("SUMAS");
  ASSERT_NE(sumas, std::string::npos) << texto;
  const std::string renglon = texto.substr(sumas, texto.find('\n', sumas) - sumas);
  size_t veces = 0;
  for (size_t p = renglon.find("1,234.56"); p != std::string::npos; p = renglon.find("1,234.56", p + 1)) ++veces;
  EXPECT_EQ(veces, 2u) << renglon;
  EXPECT_NE(texto.find("GASTOS DE ADMINISTRACI"), std::string::npos) << texto;

  Scalar("select pcancelapoliza(" + id + ", 'ADM')");
  EXPECT_NE(Scalar("select xml from rpolizaxml(" + id + ")").find("CANCELADA"), std::string::npos);
  EXPECT_EQ(Count("from rpolizaxml(0)"), 0);
}

// The editor's "Ultima modificación:": the capture's user and time until the
// entry is changed, then the changing user and time, and once cancelled
// the cancelling user and time with the mark the editor reads; nothing for
// an unknown id.
TEST_F(PolizasDbTest, TheLastChangeIsTheCaptureUntilTheEntryIsChanged) {
  const std::string id = Entry(1, "ADM", "D", "2031-03-04", "X");
  Exec("update poliza set fechacaptura = '2031-03-04 09:05' where polizaid = " + id);
  EXPECT_EQ(Scalar("select texto from fultimousuariomodifico(" + id + ")"), "ADM 04/03/2031 09:05");
  Exec("update poliza set usuariomodifico = 'OTR', fechamodificacion = '2031-03-06 17:45' where polizaid = " + id);
  EXPECT_EQ(Scalar("select texto || ' ' || cancelada from fultimousuariomodifico(" + id + ")"),
            "OTR 06/03/2031 17:45 0");
  Scalar("select pcancelapoliza(" + id + ", 'ADM')");
  Exec("update poliza set fechacancelacion = '2031-03-07 08:30' where polizaid = " + id);
  EXPECT_EQ(Scalar("select texto || ' ' || cancelada from fultimousuariomodifico(" + id + ")"),
            "ADM 07/03/2031 08:30 1");
  EXPECT_EQ(Count("from fultimousuariomodifico(0)"), 0);
}
