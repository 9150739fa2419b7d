// A treasurer's day in one login, as an ordinary user over its own
// connection: deposits and withdrawals of every kind in turn through the
// bank movement windows, a save the books refuse in between, a cash-desk
// deposit to the bank and a payment order, each committed before the next.
// The rules the database checks at commit hold for every kind of movement
// in any order within one session: the first movement's checks must not
// spoil the next one's.
#include <gtest/gtest.h>

#include <wx/grid.h>

#include "../members_windows_fixture.h"
#include "../seguridad_fixture.h"
#include "cashdesk/caja_registro.h"
#include "data/records/transaccion.h"
#include "treasury/dlggmovibanco.h"
#include "treasury/dlgmovibanco.h"
#include "treasury/dlgopbancomer.h"

namespace {

using Cajas = std::vector<std::string>;
const Cajas kGuardado = {"Pregunta: Registrar ?", "Mensaje: Registro Exitoso"};

class JornadaTesoreriaTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    gMoviPolizas.clear();
    tesorero_ = "j" + DbName();
    // The treasurer also takes the cash desk's bank deposits.
    Exec("INSERT INTO catalogo(cuenta, acumula, nombre, rubro, naturaleza, tipo, nivel) "
         "SELECT '1101-01-009', acumula, 'CAJA DEL TESORERO', rubro, naturaleza, tipo, nivel FROM catalogo "
         "WHERE cuenta = '1101-01-001'");
    CreaUsuarioPorPrograma("TES", tesorero_, kClave,
                           {{301, 1}, {302, 1}, {303, 1}, {305, 1}, {308, 1}, {312, 1}, {400, 1}, {401, 1}, {402, 1}});
    Exec("INSERT INTO productop(clave, descripcion, clasificacionproductoid, aceptadepositos, aceptaretiros, "
         "autorizacionretiro, tasa, plazodefault) VALUES ('TAH', 'PRUEBA AHORRO', 1, 1, 1, 0, 2, 0)");
    contrato_ = Scalar("select icontrato(1, 'ADM', 'TAH', 0, 1, 'ADM', 0, 0, current_date, current_date, 0, 0, 0, "
                       "current_date, 0, 0, 0, 1)");
    // This month open; last month open and then closed.
    Exec("select pabreperiodo(1, extract(year from current_date)::integer, "
         "extract(month from current_date)::integer, 'ADM')");
    const std::string antes = "(current_date - interval '1 month')";
    Exec("select pabreperiodo(1, extract(year from " + antes + ")::integer, extract(month from " + antes +
         ")::integer, 'ADM')");
    Exec("select pcierraperiodo(1, extract(year from " + antes + ")::integer, extract(month from " + antes +
         ")::integer, 'ADM')");
    OpenConnection(wxString::FromUTF8(TcpHost()), wxString::FromUTF8(TcpPort()), wxString::FromUTF8(DbName()),
                   wxString::FromUTF8(tesorero_), kClave);
    gUsuario = "TES";
  }
  void TearDown() override {
    gMoviPolizas.clear();
    gCajaDepositos.clear();
    gCajaTabulaciones.clear();
    VentanasMiembrosTest::TearDown();
    PGconn* a = AdminConnection();
    PQclear(PQexec(a, ("DROP ROLE IF EXISTS " + tesorero_).c_str()));
    PQfinish(a);
  }

  // A line of the entry besides the bank's.
  static void Partida(const char* cuenta, double cargo, double abono) {
    MoviPoliza l;
    l.Set(l.sucursalid, 1);
    l.SetCuenta(cuenta);
    l.Set(l.cargo, cargo);
    l.Set(l.abono, abono);
    l.SetConcepto("JORNADA");
    AddWorkingLine(gMoviPolizas, l);
  }
  // A deposit to savings on demand through "Depositos de banco".
  std::string Deposito(const char* instrumento, const char* cantidad, double importe) {
    gMoviPolizas.clear();
    hook.records.clear();
    dlgMoviBanco d(nullptr, "0123456789", 0);
    Elige(d.cbMov, "DE Deposito");
    Elige(d.cbInstrumento, instrumento);
    d.txtCantidad->SetValue(cantidad);
    d.txtConcepto->ChangeValue("DEPOSITO DEL DIA");
    Partida("2101-01-001", 0, importe);
    Comando(&d, dlgMovimientoBanco::kIdGuardar);
    EXPECT_EQ(hook.Boxes(), kGuardado) << instrumento;
    EXPECT_EQ(gNivelTransaccion, 0);
    return std::to_string(d.movimiento.movibancoid);
  }
  // A withdrawal of the type chosen in "Mov:" through "Retiros de banco",
  // charged to administration expenses; the boxes it showed.
  Cajas Retiro(const char* mov, const char* cantidad, double importe, std::string* id, std::string* numero = nullptr,
               bool mesPasado = false) {
    gMoviPolizas.clear();
    hook.records.clear();
    dlgMoviBancoR d(nullptr, "0123456789", 0);
    Elige(d.cbMov, mov);
    if (numero) *numero = d.txtNumero->GetValue().utf8_string();
    if (mesPasado) {
      const wxDateTime f = wxDateTime::Today() - wxDateSpan::Months(1);
      CambiaFecha(d.dpFecha, f.GetYear(), f.GetMonth() + 1, 1);
    }
    d.txtBeneficiario->ChangeValue("PROVEEDOR");
    d.txtConcepto->ChangeValue("PAGO DEL DIA");
    d.txtCantidad->SetValue(cantidad);
    Partida("5201-01-001", importe, 0);
    Comando(&d, dlgMovimientoBanco::kIdGuardar);
    EXPECT_EQ(gNivelTransaccion, 0);
    if (id) *id = std::to_string(d.movimiento.movibancoid);
    return hook.Boxes();
  }
  // What numbers the day has drawn: the checkbook's next cheque and the
  // entry counters.
  std::string Contadores() {
    return Scalar("select (select nocheque from chequera where chequeraid = 1) || ' ' || "
                  "coalesce((select string_agg(tipo || ejercicio || '/' || periodo || '=' || ultimo, ' ' "
                  "order by tipo, ejercicio, periodo) from polizafolio), '')");
  }

  static constexpr const char* kClave = "Tesorero-Clave-5";
  std::string tesorero_, contrato_;
  RecordingOpener abiertos;
};

// The demo account opens at 250,000.00. The day: a cash deposit of
// 1,500.00, cheque CH-001001 of 250.00, a cheque dated in last month's
// closed period (refused: it spends neither its cheque nor its entry
// number), cheque CH-001002 of 300.00, a transfer of 100.00 (cancelled at
// the end), a deposit of 700.00 by transfer, the cash desk's deposit of a
// transfer of 800.00, and the payment order of the demo's loan
// COM-01-000001 for 12,500.00:
//   250,000.00 + 1,500.00 - 250.00 - 300.00 + 700.00 + 800.00 - 12,500.00
//   = 239,950.00.
TEST_F(JornadaTesoreriaTest, DepositsWithdrawalsTheCashDeskAndAPaymentOrderInOneLogin) {
  const std::string efectivo = Deposito("EFECTIVO", "1,500.00", 1500);
  std::string cheque1, numero1;
  EXPECT_EQ(Retiro("CH Cheque", "250", 250, &cheque1, &numero1), kGuardado);
  EXPECT_EQ(numero1, "CH-001001");
  const std::string contadores = Contadores();

  // Refused at the commit by the closed period: nothing of it stays, and
  // no number is spent.
  std::string rechazado;
  const Cajas cajas = Retiro("CH Cheque", "75", 75, &rechazado, nullptr, true);
  ASSERT_EQ(cajas.size(), 2u);
  EXPECT_EQ(cajas[0], "Pregunta: Registrar ?");
  EXPECT_NE(cajas[1].find("cerrado"), std::string::npos) << cajas[1];
  EXPECT_EQ(Contadores(), contadores);

  std::string cheque2, numero2, transferencia;
  EXPECT_EQ(Retiro("CH Cheque", "300", 300, &cheque2, &numero2), kGuardado);
  EXPECT_EQ(numero2, "CH-001002");
  EXPECT_EQ(Retiro("TR Transferencia", "100", 100, &transferencia), kGuardado);
  const std::string porTransferencia = Deposito("TRANSFERENCIA", "700", 700);

  // The cash desk: 800.00 received by transfer into the member's contract
  // goes to the bank as a transfer, with its reference.
  {
    ::Deposito dep;
    dep.clienteid = 1;
    dep.contratoid = std::stoi(contrato_);
    dep.usuario.Set("TES");
    dep.producto.Set("TAH");
    dep.monto = 800;
    dep.clave.Set("SJ000001");
    AddPendingLine(gCajaDepositos, dep);
    Tabulacion spei = LineaDocumento(15, 800, false, 1);
    spei.banco.Set("BBVA");
    spei.numcheque.Set("SPEI998877");
    AddPendingLine(gCajaTabulaciones, spei);
    ::Transaccion t;
    t.SetFecha(Fecha::Today());
    DepositoBanco banco;
    banco.cuenta = "0123456789";
    banco.neto = 800;
    banco.fecha = Fecha::Today();
    banco.clave = "SJ000001";
    banco.nombre = "SOCIO";
    const ResultadoRegistro r = RegistraTransaccion(t, &banco);
    ASSERT_GT(r.movibancoid, 0);
    EXPECT_EQ(Scalar("select instrumento || '|' || numero || '|' || origen from movibanco where movibancoid = " +
                     std::to_string(r.movibancoid)),
              "-1.00|SPEI998877|C");
    t.Clear();
  }

  // The payment order of the demo's authorised loan.
  {
    hook.records.clear();
    dlgOPBancomer op(nullptr, "0123456789");
    Comando(&op, dlgOPBancomer::kIdActualizar);
    ASSERT_EQ(op.Rows().RowCount(), 1);
    wxGridEvent e(op.grid->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, op.grid, 0, dlgOPBancomer::kMarca);
    op.grid->GetEventHandler()->ProcessEvent(e);
    Comando(&op, dlgOPBancomer::kIdOrdenes);
    EXPECT_EQ(hook.Boxes(), Cajas({"Pregunta: Generar ordenes de pago ?"}));
    EXPECT_EQ(gNivelTransaccion, 0);
  }

  // The transfer of 100.00 cancelled from the list.
  {
    hook.records.clear();
    dlgGMoviBanco lista(nullptr);
    int fila = -1;
    for (int r = 0; r < lista.grid->GetNumberRows(); ++r)
      if (lista.grid->GetCellValue(r, dlgGMoviBanco::kColId) == transferencia) fila = r;
    ASSERT_GE(fila, 0);
    wxGridEvent e(lista.grid->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, lista.grid, fila, 1);
    lista.grid->GetEventHandler()->ProcessEvent(e);
    Comando(&lista, dlgGMoviBanco::kIdCancelar);
    EXPECT_EQ(hook.Boxes().back(), "Mensaje: Registro Exitoso");
    // Every live movement of the day in the list, deposits with what they were paid with.
    EXPECT_EQ(Scalar("select string_agg(tipomovimiento || ' ' || numero || ' ' || referencia, ', ' "
                     "order by movibancoid) from smovibanco(1, 0, 0, '', '0123456789')"),
              "DE  EFECTIVO, CH CH-001001 , CH CH-001002 , DE  TRANSFERENCIA, "
              "DE SPEI998877 TRANSFERENCIA, TR OP-COM-01-000001 ORDEN DE PAGO");
  }

  EXPECT_EQ(Scalar("select count(*) from movibanco where cancelado = 0"), "3");
  EXPECT_EQ(Scalar("select string_agg(tipomovimiento || ' ' || numero || ' ' || importe || ' ' || cancelado, ', ' "
                   "order by movibancoid) from movibancor"),
            "CH CH-001001 250.00 0, CH CH-001002 300.00 0, TR  100.00 1, TR OP-COM-01-000001 12500.00 0");
  EXPECT_EQ(Scalar("select saldoactual from chequera where chequeraid = 1"), "239950.00");
  for (const std::string& id : {efectivo, porTransferencia, cheque1, cheque2}) EXPECT_NE(id, "0");
  EXPECT_EQ(rechazado, "0");
}

}  // namespace
