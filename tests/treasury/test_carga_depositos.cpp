// "Carga": the deposit upload reads a "|" file into the table, marks the
// lines that cannot go, and queues the others in the cash desk's pending
// transaction, which registers them as any other deposit or withdrawal.
#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <fstream>

#include "../members_windows_fixture.h"
#include "tesoreria_fixture.h"
#include "data/records/transaccion.h"
#include "table/table_control.h"
#include "treasury/dlgcargadepositos.h"

namespace {

using Cajas = std::vector<std::string>;
using D = dlgCargaDepositos;

class CargaDepositosTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    Transaccion().Clear();
    contrato = Scalar("insert into contrato(sucursalid, producto, clienteid, nocontrato, fechacontrato, "
                      "fechavencimiento, fechaultimopago, estatuscontratoid) values (1, 'AH', 1, 9001, current_date, "
                      "current_date, current_date, 1) returning contratoid");
  }
  void TearDown() override {
    Transaccion().Clear();
    VentanasMiembrosTest::TearDown();
  }
  // Writes `bytes` as the file `nombre` and picks it in the window.
  void Lee(D& d, const std::string& nombre, const std::string& bytes) {
    std::ofstream(WorkFile(nombre), std::ios::binary) << bytes;
    elegidor.answers.push_back(wxString::FromUTF8(WorkFile(nombre)));
    Comando(&d, D::kIdSeleccionar);
  }
  std::string Observacion(D& d, int fila) { return d.grid->Text(fila, D::kObservaciones).utf8_string(); }

  std::string contrato;
  RecordingChooser elegidor;
};

// A good line, an unknown key and a negative amount: one deposit, one
// withdrawal, one line refused; the cash desk registers the two.
TEST_F(CargaDepositosTest, QueuesADepositAndAWithdrawalAndRefusesAnUnknownMember) {
  // Two deposits are pending already.
  AddPendingLine(gCajaDepositos, Deposito());
  AddPendingLine(gCajaDepositos, Deposito());
  D d(nullptr, 1, nullptr, "SJ000100");
  Lee(d, "carga.csv",
      "SJ000100|AH|1,500.00|05/03/19|Dep\xF3sito de n\xF3mina\r\n"  // ISO-8859-1
      "NOEXISTE|AH|100|05/03/2019|otro\r\n"
      "sj000100|ah|-200|06/03/2019|retiro|\r\n");
  EXPECT_EQ(elegidor.asked, std::vector<wxString>{"Seleccione el Archivo"});
  ASSERT_EQ(d.grid->Model().RowCount(), 3);
  EXPECT_EQ(d.txtArchivo->GetValue(), "carga.csv");
  EXPECT_EQ(d.grid->Text(0, D::kCliente), "1");
  EXPECT_EQ(d.grid->Text(0, D::kContrato), contrato);
  EXPECT_EQ(d.grid->Text(0, D::kNombre), W("MARÍA GUADALUPE PÉREZ LÓPEZ"));
  EXPECT_EQ(d.grid->Text(0, D::kImporte), "1,500.00");
  EXPECT_EQ(d.grid->Text(0, D::kFecha), "05/03/2019");
  EXPECT_EQ(d.grid->Text(0, D::kConcepto), W("Depósito de nómina"));
  EXPECT_EQ(Observacion(d, 0), "");
  EXPECT_EQ(Observacion(d, 1), "No existe el socio de esa clave");
  EXPECT_EQ(d.grid->Text(2, D::kImporte), "-200.00");
  EXPECT_EQ(Observacion(d, 2), "");

  CapturaVentana(&d, "carga_de_depositos");
  Comando(&d, D::kIdGuardar);
  EXPECT_EQ(hook.Boxes(),
            Cajas({"Información: Se cargaron 1 depósitos y 1 retiros; 1 renglones marcados no se cargaron."}));
  ASSERT_EQ(gCajaDepositos.size(), 3u);
  const Deposito& dep = gCajaDepositos.at(3);
  EXPECT_EQ(dep.clienteid, 1);
  EXPECT_EQ(std::to_string(dep.contratoid), contrato);
  EXPECT_STREQ(dep.usuario.c_str(), "ADM");
  EXPECT_STREQ(dep.fecha.iso, "2019-03-05");
  EXPECT_STREQ(dep.producto.c_str(), "AH");
  EXPECT_DOUBLE_EQ(dep.monto, 1500.0);
  EXPECT_STREQ(dep.clave.c_str(), "SJ000100");
  EXPECT_EQ(std::string(dep.concepto.c_str()), L("Depósito de nómina"));
  ASSERT_EQ(gCajaRetiros.size(), 1u);
  const Retiro& ret = gCajaRetiros.at(1);
  EXPECT_DOUBLE_EQ(ret.cantidad, 200.0);
  EXPECT_STREQ(ret.fecha.iso, "2019-03-06");
  EXPECT_EQ(ret.autorizacionid, 0);

  // The cash desk registers them (the two placeholders out of the way).
  gCajaDepositos.erase(1);
  gCajaDepositos.erase(2);
  Transaccion t;
  t.fecha = Fecha(2025, 2, 15);
  BeginTransaction();
  t.Register();
  CommitTransaction();
  EXPECT_EQ(Scalar("select saldo from contrato where contratoid = " + contrato), "1300.00");
  EXPECT_EQ(Scalar("select string_agg(tipo || monto, ' ' order by movimientoid) from movimientoahorro"),
            "D1500.00 R200.00");
}

TEST_F(CargaDepositosTest, MarksWhatCannotGoAndANewFileStartsAfresh) {
  D d(nullptr, 1, nullptr, "SJ000100");
  const std::string largo(256, 'x');
  Lee(d, "malas.csv",
      "SJ000100|AH|100|05/03/2019\n"               // four fields
      "SJ000100|IN|100|05/03/2019|inversion\n"      // no active contract of the product
      "SJ000100|AHORROSX|100|05/03/2019|x\n"       // product of eight
      "SJ000100|AH|100|05/03/2019|" + largo + "\n" // concept of 256
      "SJ000100|AH|0|05/03/2019|cero\n"
      "SJ000100|AH|mil|05/03/2019|letras\n"
      "SJ000100|AH|12,5|05/03/2019|coma\n"         // 12.5 or 125: not guessed
      "SJ000100|AH|100|31/02/2019|fecha\n"
      "\n"
      "SJ000100|AH|1.5|05/03/2019|bien\n");
  ASSERT_EQ(d.grid->Model().RowCount(), 9);
  EXPECT_EQ(Observacion(d, 0), "La línea tiene 4 campos; se esperan 5");
  EXPECT_EQ(Observacion(d, 1), "El socio no tiene contrato activo de ese producto");
  EXPECT_EQ(Observacion(d, 2), "La clave del producto es demasiado larga");
  EXPECT_EQ(Observacion(d, 3), "El concepto es demasiado largo (255 caracteres)");
  EXPECT_EQ(Observacion(d, 4), "Importe en cero: no se carga");
  EXPECT_EQ(Observacion(d, 5), "El importe \"mil\" no es válido: use el punto para los decimales y la coma sólo "
                               "para separar miles (12,345.67).");
  EXPECT_EQ(Observacion(d, 6), "El importe \"12,5\" no es válido: use el punto para los decimales y la coma sólo "
                               "para separar miles (12,345.67).");
  EXPECT_EQ(d.grid->Text(6, D::kNumero), "7");
  EXPECT_EQ(d.grid->Text(6, D::kImporte), "12,5");
  EXPECT_EQ(Observacion(d, 7), "La fecha no es válida (dd/mm/aaaa)");
  EXPECT_EQ(Observacion(d, 8), "");
  EXPECT_EQ(d.grid->Text(8, D::kNumero), "9");

  // Another file: only its lines.
  Lee(d, "una.csv", "SJ000100|AH|-1|05/03/2019|retiro\n");
  ASSERT_EQ(d.grid->Model().RowCount(), 1);
  EXPECT_EQ(d.grid->Text(0, D::kConcepto), "retiro");

  // Only marked lines: nothing is queued, the window stays.
  Lee(d, "nada.csv", "X|AH|1|05/03/2019|x\n");
  Comando(&d, D::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), Cajas({"Error: Ningún renglón se puede cargar: revise las observaciones."}));
  EXPECT_TRUE(gCajaDepositos.empty());
  EXPECT_TRUE(gCajaRetiros.empty());
  // A cancelled chooser changes nothing.
  Comando(&d, D::kIdSeleccionar);
  EXPECT_EQ(d.grid->Model().RowCount(), 1);
}

}  // namespace
