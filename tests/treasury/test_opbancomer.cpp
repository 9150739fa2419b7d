// "Ordenes de pago bancomer": the ticked loans are disbursed all together
// or not at all, and "opbancomer.csv" (UTF-8) is written before the COMMIT
// under a temporary name and takes its name after it.
#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/grid.h>

#include "../members_windows_fixture.h"
#include "tesoreria_fixture.h"
#include "treasury/dlggmovibanco.h"
#include "treasury/dlgopbancomer.h"

namespace {

using Cajas = std::vector<std::string>;
using D = dlgOPBancomer;

// Runs the payment order window against three loans in status 2 and checks the loans, the bank
// file and the boxes together. SetUp leaves the loan ids in prestamos; Marcados fills the window
// and ticks every row, and the order command then does the work in one transaction. Estatus sums
// up the result as one digit per loan: "222" before, "333" once all are paid, and anything mixed
// shows which loan moved. The opener records the files that would be opened.
class OPBancomerTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    // The demo's authorised loan of member 2 (JUAN CARLOS MUÑOZ O'BRIEN)
    // and two more like it, of members 1 and 3.
    prestamos.push_back(Scalar("select min(prestamoid) from prestamo where estatus = 2"));
    for (const char* socio : {"1", "3"}) {
      const std::string id = Scalar("select iprestamocopiar(" + prestamos[0] + ", 'ADM')");
      // The copy gets an amount and a number of its own so that its row can be recognised: member
      // 3 gives 3000 and "OP-PRUEBA-3".
      Exec("update prestamo set estatus = 2, clienteid = " + std::string(socio) +
           ", monto = 1000 * " + socio + ", noprestamo = 'OP-PRUEBA-" + socio + "', prestamoorigenid = 0, "
           "tipoorigen = 0 where prestamoid = " + id);
      prestamos.push_back(id);
    }
  }
  // The window with every loan listed and ticked.
  void Marcados(D& d) {
    Comando(&d, D::kIdActualizar);
    // A failed ASSERT leaves only this helper and the calling test goes on, so later failures in
    // the same test may only be a consequence of this one.
    ASSERT_EQ(d.Rows().RowCount(), 3);
    for (int r = 0; r < 3; ++r) {
      // The tick is made with a click event on the mark column, so it goes through the window's
      // own handler and not straight into the rows.
      wxGridEvent e(d.grid->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, d.grid, r, D::kMarca);
      d.grid->GetEventHandler()->ProcessEvent(e);
      ASSERT_TRUE(d.Rows().Checked(r, D::kMarca));
    }
  }
  std::string Estatus() {
    // The order by id makes the position of each digit stand for one loan; without it the digits
    // could come in any order.
    return Scalar("select string_agg(estatus::text, '' order by prestamoid) from prestamo where prestamoid in (" +
                  prestamos[0] + "," + prestamos[1] + "," + prestamos[2] + ")");
  }
  std::vector<std::string> prestamos;
  RecordingOpener abiertos;
};

TEST_F(OPBancomerTest, AnAccountThatIsNoCheckbookRefusesToOpen) {
  D d(nullptr, "NO EXISTE");
  EXPECT_FALSE(d.Abierto());
  // ShowModal gives wxID_CANCEL without a second box: the single error below covers both the
  // constructor and this call.
  EXPECT_EQ(d.ShowModal(), wxID_CANCEL);
  EXPECT_EQ(hook.Boxes(), Cajas({"Error: Cuenta de banco no encontrada"}));

  // The list's tool asks for an account first.
  hook.records.clear();
  dlgGMoviBanco lista(nullptr);
  Comando(&lista, dlgGMoviBanco::kIdOrdenPago);
  EXPECT_EQ(hook.Boxes(), Cajas({"Error: Seleccione la cuenta de banco"}));
}

TEST_F(OPBancomerTest, AllTickedLoansAreDisbursedTogetherAndWrittenForTheBank) {
  D d(nullptr, "0123456789");
  ASSERT_TRUE(d.Abierto());
  EXPECT_EQ(d.chequeraId, 1);
  EXPECT_EQ(d.Rows().RowCount(), 0);  // nothing until F2
  Comando(&d, D::kIdOrdenes);
  EXPECT_EQ(hook.Boxes(), Cajas({"Error: Seleccione el registro"}));

  Marcados(d);
  CapturaVentana(&d, "ordenes_de_pago");
  // When the COMMIT goes, the file is whole under its temporary name.
  bool listoAntes = false, finalAntes = true;
  // The listener sees every text sent and looks at the disk only when it is exactly the COMMIT.
  // Both flags start at the opposite of what is expected, so the checks fail if no COMMIT is ever
  // sent.
  SetSentListener([&](const std::string& texto) {
    if (texto != "COMMIT;") return;
    listoAntes = wxFileExists("opbancomer.csv.nuevo");
    finalAntes = wxFileExists("opbancomer.csv");
  });
  hook.records.clear();
  Comando(&d, D::kIdOrdenes);
  // The listener holds references to local variables, so it is removed before the test ends.
  SetSentListener(nullptr);
  EXPECT_EQ(hook.Boxes(), Cajas({"Pregunta: Generar ordenes de pago ?"}));
  EXPECT_TRUE(listoAntes);
  EXPECT_FALSE(finalAntes);
  EXPECT_EQ(Estatus(), "333");
  EXPECT_EQ(Count("from movibancor where tipomovimiento = 'TR'"), 3);
  EXPECT_EQ(Count("from dispersion"), 3);
  EXPECT_EQ(d.Rows().RowCount(), 0);  // refilled: nothing left to pay
  ASSERT_EQ(abiertos.opened.size(), 1u);
  EXPECT_EQ(abiertos.opened[0], WorkFile("opbancomer.csv"));
  EXPECT_FALSE(wxFileExists("opbancomer.csv.nuevo"));

  const std::string archivo = ReadFile(WorkFile("opbancomer.csv"));
  std::vector<std::string> lineas;
  // Takes only text that ends in CR LF; a last line without it would be left out.
  for (size_t p = 0, q; (q = archivo.find("\r\n", p)) != std::string::npos; p = q + 2)
    lineas.push_back(archivo.substr(p, q - p));
  ASSERT_EQ(lineas.size(), 4u);
  // Four line ends of two bytes make the 8. If the sizes add up, nothing follows the last line
  // end.
  EXPECT_EQ(archivo.size(), lineas[0].size() + lineas[1].size() + lineas[2].size() + lineas[3].size() + 8);
  EXPECT_EQ(lineas[0], D::kEncabezado);
  const std::string noprestamo = Scalar("select noprestamo from prestamo where prestamoid = " + prestamos[0]);
  // The first date is the later of the delivery date and today, followed by 15 and 30 days more. A
  // first date of 01/03/2024 would give 01/03/2024|16/03/2024|31/03/2024.
  const std::string fechas = Scalar("select to_char(f, 'DD/MM/YYYY') || '|' || to_char(f + 15, 'DD/MM/YYYY') || '|' || "
                                    "to_char(f + 30, 'DD/MM/YYYY') from (select greatest(fechaentrega, current_date) f "
                                    "from prestamo where prestamoid = " + prestamos[0] + ") x");
  // The "Ñ" and the "É" as the two bytes of UTF-8.
  EXPECT_EQ(lineas[1], "A|" + noprestamo + "|CPS980512AB1|OP|01|00|MXP|12,500.00|1|JUAN CARLOS MU\xC3\x91OZ O'BRIEN|SJ000101|" +
                           fechas + "||PRESTAMO " + noprestamo + "|COMERCIAL INDIVIDUAL TASA FIJA|CAJA POPULAR SAN "
                           "JOS\xC3\x89 DE LA SIERRA S.C. DE A.P. DE R.L. DE C.V.||ADM");
  // D1 is the "Ñ" in Latin-1, so finding it would mean that the text was written without
  // conversion.
  EXPECT_EQ(archivo.find('\xD1'), std::string::npos);
  EXPECT_EQ(lineas[2].substr(0, 24), "A|OP-PRUEBA-1|CPS980512A");
  EXPECT_NE(lineas[3].find("|3,000.00|"), std::string::npos);
}

TEST_F(OPBancomerTest, ALoanRefusedRollsEveryLoanBackAndWritesNoFile) {
  D d(nullptr, "0123456789");
  // The window has to be filled before the loan is paid elsewhere. Afterwards the loan is no
  // longer in status 2, and the refusal must come from the database during the disbursement.
  Marcados(d);
  // The second is paid out meanwhile, elsewhere.
  Scalar("select * from fdispersacreditoopbancomer(0, 1, 0, 0, 'ADM', current_date, '00', 0, 0, " + prestamos[1] +
         ", 1000, 1)");
  Comando(&d, D::kIdOrdenes);
  ASSERT_EQ(hook.Boxes().size(), 2u);
  // rfind with position 0 tests only the start of the message, since the reason for the refusal
  // follows it.
  EXPECT_EQ(hook.Boxes()[1].rfind("Error: No se dispersó ningún préstamo ni se escribió el archivo opbancomer.csv.\n\n"
                                  "El préstamo OP-PRUEBA-1 de MARÍA GUADALUPE PÉREZ LÓPEZ fue rechazado:\n",
                                  0),
            0u)
      << hook.Boxes()[1];
  // The 3 in the middle is the payment made elsewhere, which must survive. The first loan is back
  // at 2 and the third never left it; the single dispersion row counted below is also the outside
  // one.
  EXPECT_EQ(Estatus(), "232");
  EXPECT_EQ(Count("from dispersion"), 1);
  EXPECT_FALSE(wxFileExists("opbancomer.csv"));
  EXPECT_FALSE(wxFileExists("opbancomer.csv.nuevo"));
  EXPECT_TRUE(abiertos.opened.empty());
  // No transaction may stay open after the refusal, or later work would run inside it.
  EXPECT_EQ(gNivelTransaccion, 0);
  // The ticks stay for another try.
  EXPECT_TRUE(d.Rows().Checked(0, D::kMarca));
}

TEST_F(OPBancomerTest, AFieldWithABarRefusesItsRowBeforeAnythingIsSent) {
  // The bar separates the fields of the file, so a name that contains one would shift every field
  // after it.
  Exec("update cliente set nombre = 'ANA|SOFIA' where clienteid = 3");
  D d(nullptr, "0123456789");
  Marcados(d);
  // The log starts after the window is filled, so the queries of the fill do not count as
  // something sent by the order.
  CallLog log;
  Comando(&d, D::kIdOrdenes);
  ASSERT_EQ(hook.Boxes().size(), 1u);
  EXPECT_EQ(hook.Boxes()[0], "Error: El préstamo OP-PRUEBA-3 de ANA|SOFIA NÚÑEZ no puede ir en el archivo del banco: "
                             "su campo \"Nombre del beneficiario\" tiene el carácter \"|\" o un salto de línea. No se "
                             "generó ninguna orden de pago.");
  EXPECT_TRUE(log.sent.empty());
  EXPECT_EQ(Estatus(), "222");

  // Answering No sends nothing either.
  Exec("update cliente set nombre = 'ANA SOFIA' where clienteid = 3");
  Comando(&d, D::kIdActualizar);
  for (int r = 0; r < 3; ++r) d.Rows().SetChecked(r, D::kMarca, true);
  log.Clear();
  // Prepares the answer for the next question, so it must come before the command that asks it.
  hook.Answer(wxID_NO);
  Comando(&d, D::kIdOrdenes);
  EXPECT_EQ(log.sent.size(), 0u);
  EXPECT_EQ(Estatus(), "222");
}

}  // namespace
