// A member's movement history: the stored functions over the savings
// movements and the loan payments, and the window with its branch and date
// filters and its PDF and text exports.
#include <gtest/gtest.h>

#include <wx/datectrl.h>
#include <wx/filefn.h>
#include <wx/odcombo.h>

#include "members/historico.h"
#include "members_windows_fixture.h"
#include "test_report_helpers.h"

namespace {

// Stores one movement of each kind the history shows, all of member 1, so the expected amounts can
// be worked out by hand. The tests check the stored functions first and then the window, whose
// rows, filters and exports must give the same figures.
class HistoricoTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    // Member 1: a deposit of 1,500.00 on 01/03/2024 and a withdrawal of
    // 200.00 on 05/03/2024 (receipts 1 and 2 of ADM), a loan payment on
    // 10/03/2024 of 833.33 capital, 300.00 interest and 48.00 IVA.
    Exec("INSERT INTO productop(clave, descripcion, clasificacionproductoid, aceptadepositos, aceptaretiros, "
         "autorizacionretiro, tasa, plazodefault) VALUES ('TAH', 'PRUEBA AHORRO', 1, 1, 1, 0, 2, 0)");
    Exec("INSERT INTO productoa(clave, descripcion, tipotablaamortizacion, tasanormal, tasamoratorio, aplicaiva, "
         "formulagastocobranza, finalidad) VALUES ('TNIV', 'PRUEBA NIVELADO', 1, 3, 6, 1, 1, 1)");
    // The contract comes before the movements, which take their contratoid from it: without it
    // those inserts would select no row and store nothing, with no error.
    Scalar("SELECT icontrato(1, 'ADM', 'TAH', 0, 1, 'ADM', 0, 0, '2024-01-01', '2024-01-01', 0, 0, 0, "
           "'2024-01-01', 0, 0, 0, 1)");
    Exec("INSERT INTO movimientoahorro(transaccionid, folioid, tipo, clienteid, contratoid, usuario, fecha, "
         "producto, monto, saldo) SELECT 1, ffolioasigna(1, 'ADM', 2, '2024-03-01'), 'D', 1, c.contratoid, 'ADM', "
         "'2024-03-01', 'TAH', 1500, 1500 FROM contrato c WHERE c.clienteid = 1");
    // The balance follows from the deposit: 1,500 - 200 = 1,300.
    Exec("INSERT INTO movimientoahorro(transaccionid, folioid, tipo, clienteid, contratoid, usuario, fecha, "
         "producto, monto, saldo) SELECT 2, ffolioasigna(2, 'ADM', 2, '2024-03-05'), 'R', 1, c.contratoid, 'ADM', "
         "'2024-03-05', 'TAH', 200, 1300 FROM contrato c WHERE c.clienteid = 1");
    Exec("INSERT INTO prestamo(sucursalid, producto, usuario, gestor, promotor, grupoid, clienteid, estatus, "
         "finalidad, condicionpago, tasaid, monto, noamortizaciones, tasanormal, tasamoratorio, periododias, "
         "quincenal, fechaentrega, fechaprimerpago, noprestamo) VALUES (1, 'TNIV', 'ADM', 'ADM', 'ADM', 1, 1, 2, "
         "1, 1, 1, 5000, 6, 3, 6, 30, 0, '2024-02-10', '2024-03-10', 'P-77')");
    // max(prestamoid) is the loan just inserted. The total is 833.33 + 300.00 + 48.00 = 1,181.33.
    Exec("INSERT INTO abono(transaccionid, clienteid, prestamoid, usuario, fecha, capital, interesnormal, iva, "
         "total, importe) SELECT 3, 1, max(prestamoid), 'ADM', '2024-03-10', 833.33, 300, 48, 1181.33, 1181.33 "
         "FROM prestamo");
  }
  // Joins the cells of each report row with "|", the TOTAL row included, so that a whole row can
  // be compared as one text.
  static std::vector<std::string> Filas(ReportFrame& d) {
    std::vector<std::string> out;
    for (const wxArrayString& r : d.Rows().Rows()) {
      std::string s;
      for (size_t c = 0; c < r.size(); ++c) s += (c ? "|" : "") + r[c].utf8_string();
      out.push_back(s);
    }
    return out;
  }
};

// A loan payment's capital goes in the deposit column: 1,500.00 + 833.33 = 2,333.33. The last
// total adds the withdrawal instead of subtracting it: 1,500.00 + 200.00 + 1,181.33 = 2,881.33.
const std::vector<std::string> kTodo = {
    "01/03/2024|ADM|1|1,500.00|0.00|0.00|0.00|0.00|0.00|0.00|1,500.00|DEPOSITO TAH",
    "05/03/2024|ADM|2|0.00|200.00|0.00|0.00|0.00|0.00|0.00|200.00|RETIRO TAH",
    "10/03/2024|ADM|3|833.33|0.00|300.00|0.00|48.00|0.00|0.00|1,181.33|ABONO PRESTAMO P-77",
    "|||2,333.33|200.00|300.00|0.00|48.00|0.00|0.00|2,881.33|TOTAL",
};

TEST_F(HistoricoTest, TheServerGivesOneRowPerMovementAndTheTotals) {
  // The range starts a day after the deposit, so the total is 200.00 + 1,181.33 = 1,381.33. The
  // TOTAL row has no date, and coalesce keeps it: a null would make its whole text null, and
  // string_agg skips nulls.
  EXPECT_EQ(Scalar("select string_agg(coalesce(fecha::text, '') || ' ' || deposito || ' ' || retiro || ' ' || "
                   "interes || ' ' || iva || ' ' || total || ' ' || descripcion, ';') "
                   "from shistoricoclienterango(1, 1, '2024-03-02', '2024-03-10')"),
            "2024-03-05 0 200.00 0 0 200.00 RETIRO TAH;"
            "2024-03-10 833.33 0 300.00 48.00 1181.33 ABONO PRESTAMO P-77;"
            " 833.33 200.00 300.00 48.00 1381.33 TOTAL");
  EXPECT_EQ(Count("from shistoricoclienterango(1, 0, '2024-03-01', '2024-03-01')"), 2);  // both ends count
  // With no movements there is no TOTAL row either. Above, the count of 2 is the deposit and its
  // TOTAL.
  EXPECT_EQ(Count("from shistoricoclienterango(1, 2, '2024-01-01', '2024-12-31')"), 0);
  EXPECT_EQ(Count("from shistoricocliente(2)"), 0);
}

// A movement belongs to the branch where it was made, whoever's series
// registered it: ADM, a user of MATRIZ (1), deposits 700.00 on 20/03/2024
// at the cash desk of NORTE (2). NORTE's history has it (and its TOTAL),
// MATRIZ's keeps the three movements made there.
TEST_F(HistoricoTest, AMovementBelongsToTheBranchWhereItWasMade) {
  // Copies branch 1 through JSON and replaces only three fields, so the other columns keep valid
  // values without being listed here.
  Exec("insert into sucursal select (jsonb_populate_record(null::sucursal, to_jsonb(s) || "
       "jsonb_build_object('sucursalid', 2, 'nombre', 'NORTE', 'esquema', 'norte'))).* from sucursal s "
       "where sucursalid = 1");
  Exec("select setval('transaccion_seq', 1000)");  // past the fixture's own numbers
  // The id is taken once, in the subquery, so that the movement and its receipt share the same
  // one. The 2 given to utransaccionid is the branch of the cash desk, while the user is still
  // ADM.
  Exec("INSERT INTO movimientoahorro(transaccionid, folioid, tipo, clienteid, contratoid, usuario, fecha, "
       "producto, monto, saldo) SELECT t.id, ffolioasigna(t.id, 'ADM', 2, '2024-03-20'), 'D', 1, c.contratoid, "
       "'ADM', '2024-03-20', 'TAH', 700, 2000 FROM contrato c, (SELECT utransaccionid(2) AS id) t "
       "WHERE c.clienteid = 1");
  EXPECT_EQ(Scalar("select string_agg(coalesce(fecha::text, '') || ' ' || total || ' ' || descripcion, ';') "
                   "from shistoricoclienterango(1, 2, '2024-01-01', '2024-12-31')"),
            "2024-03-20 700.00 DEPOSITO TAH; 700.00 TOTAL");
  EXPECT_EQ(Count("from shistoricoclienterango(1, 1, '2024-01-01', '2024-12-31') where descripcion <> 'TOTAL'"), 3);
  // Branch 0 stands for all of them: the three movements of MATRIZ plus the one of NORTE.
  EXPECT_EQ(Count("from shistoricoclienterango(1, 0, '2024-01-01', '2024-12-31') where descripcion <> 'TOTAL'"), 4);
}

TEST_F(HistoricoTest, OpensWithTheWholeHistoryFiltersOnRefreshAndExports) {
  RecordingOpener abre;
  // Created before the window, so that it also catches the query sent while the window opens.
  CallLog log;
  wxCopyFile(wxString(VESKO_SOURCE_DIR) + "/assets/vesko.png", wxString::FromUTF8(WorkFile("vesko.png")));
  dlgHistoricoCliente d(nullptr, 1);
  EXPECT_TRUE(log.Sent("select * from shistoricocliente(1);"));
  EXPECT_EQ(Filas(d), kTodo);

  // Picker 0 is the start of the range and picker 1 its end; starting on the 2nd leaves out the
  // deposit of the 1st.
  CambiaFecha(d.Picker(0), 2024, 3, 2);
  CambiaFecha(d.Picker(1), 2024, 3, 31);
  // This choice is sent to the server as branch 0.
  Elige(d.BranchBox(), "<CONSOLIDADO>");
  Comando(&d, dlgHistoricoCliente::kIdActualizar);
  EXPECT_TRUE(log.Sent("select * from shistoricoclienterango(1, 0, '2024-03-02', '2024-03-31');"));
  // Two movements and the TOTAL; asserted because the rows are read by index next.
  ASSERT_EQ(Filas(d).size(), 3u);
  EXPECT_EQ(Filas(d)[0], kTodo[1]);
  EXPECT_EQ(Filas(d)[2], "|||833.33|200.00|300.00|0.00|48.00|0.00|0.00|1,381.33|TOTAL");

  Comando(&d, dlgHistoricoCliente::kIdCsv);
  // The text file has the filtered rows, not the whole history, under a header line and with
  // "\r\n" after each line, the last one included.
  EXPECT_EQ(ReadFile(WorkFile("historicomovimientos.csv")),
            "FECHA|SERIE|FOLIO|DEPOSITO|RETIRO|INTERES|MORATORIO|IVA|ISR|IDE|TOTAL|DESCRIPCION\r\n" + kTodo[1] +
                "\r\n" + kTodo[2] + "\r\n|||833.33|200.00|300.00|0.00|48.00|0.00|0.00|1,381.33|TOTAL\r\n");

  Comando(&d, dlgHistoricoCliente::kIdPdf);
  // Both exports open their file, the text one first, so the count is 2 by now.
  ASSERT_EQ(abre.opened.size(), 2u);
  const std::string pdf = PdftotextOf(wxString::FromUTF8(WorkFile("historicomovimientos.pdf")));
  EXPECT_NE(pdf.find("HISTORICO DE MOVIMIENTOS"), std::string::npos) << pdf;
  EXPECT_NE(pdf.find("CLAVE:"), std::string::npos) << pdf;
  EXPECT_NE(pdf.find("NOMBRE:"), std::string::npos);
  EXPECT_NE(pdf.find("ABONO PRESTAMO P-77"), std::string::npos);
  EXPECT_NE(pdf.find("1,381.33"), std::string::npos);
  // The deposit was filtered out of the window, so the PDF must not have it either.
  EXPECT_EQ(pdf.find("DEPOSITO TAH"), std::string::npos);
}

}  // namespace
