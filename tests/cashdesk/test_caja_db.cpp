// The cash desk's register and what the database does around it: the count
// and its cash, the bank deposit with its journal entry, the folio's lines
// and receipts, the folio cancellation, the month's cash deposits with their
// tax, and the anti-money-laundering alerts.
#include <gtest/gtest.h>

#include "caja_fixture.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

// UTF-8 source text as the ISO-8859-1 bytes the checker connection reads.
std::string L(const char* utf8) { return ToLatin1(wxString::FromUTF8(utf8)); }

// A receipt line: the text in 26 columns, the amount right-aligned in 14.
std::string Renglon(std::string texto, const std::string& importe) {
  texto.resize(26, ' ');
  return texto + std::string(14 - importe.size(), ' ') + importe;
}

// ---------------------------------------------------------------- arithmetic

TEST(CajaAritmetica, CountsChangeAndCash) {
  // A count is digits only: nothing is read out of letters or a sign.
  struct Caso {
    const char* texto;
    bool valida;
    long cantidad;
  };
  for (const Caso& c : {Caso{"", true, 0}, Caso{"7", true, 7}, Caso{" 12abc", false, 0}, Caso{"abc", false, 0},
                        Caso{"-3", false, 0}, Caso{"+4", true, 4}, Caso{"100000001", false, 0}}) {
    long n = 0;
    bool valida = true;
    try {
      n = LeeCantidad(wxString::FromUTF8(c.texto));
    } catch (const AppError&) {
      valida = false;
    }
    EXPECT_EQ(valida, c.valida) << c.texto;
    EXPECT_EQ(n, c.cantidad) << c.texto;
  }

  // Received 2 x 1,000.00 and a cheque of 50.00, paid out 3 x 100.00, for a
  // net of 1,700.00: tabulated 1,750.00, change 50.00.
  Tabulado recibido;
  recibido.denominaciones = {{1, 1000, 2}, {12, 0.5, 0}};
  recibido.cheque = 50;
  Tabulado pagado;
  pagado.denominaciones = {{4, 100, 3}};
  const Cuadre c = CalculaCuadre(recibido, pagado, 1700);
  EXPECT_DOUBLE_EQ(c.recibido, 2050);
  EXPECT_DOUBLE_EQ(c.pagado, 300);
  EXPECT_DOUBLE_EQ(c.netoTabulado, 1750);
  EXPECT_DOUBLE_EQ(c.cambio, 350);
  EXPECT_FALSE(TabulacionCuadra(1700, c.netoTabulado));
  EXPECT_TRUE(TabulacionCuadra(1750, 1750.004));

  // The cash lines leave the cheque out and keep the cents of the coins.
  recibido.denominaciones = {{4, 100, 1}, {12, 0.5, 1}};
  const std::vector<Tabulacion> lineas = LineasEfectivo(recibido, pagado, 1);
  ASSERT_EQ(lineas.size(), 3u);
  EXPECT_DOUBLE_EQ(lineas[2].cantidad, -3);
  EXPECT_DOUBLE_EQ(lineas[2].importe, -300);
  EXPECT_DOUBLE_EQ(EfectivoDe(lineas), -199.5);
  const Tabulacion cheque = LineaDocumento(kInstrumentoCheque, 50, true, 1);
  EXPECT_DOUBLE_EQ(cheque.cantidad, -1);
  EXPECT_DOUBLE_EQ(cheque.valor, 50);
  EXPECT_DOUBLE_EQ(cheque.importe, -50);
  EXPECT_TRUE(cheque.banco.empty());
}

// The rounding rule: with 0.10 the smallest coin, a difference under 0.10
// between the count and the net balances by rounding; 0.10 or more does not.
TEST(CajaAritmetica, CashThatNoCoinCanMakeBalancesByRounding) {
  struct Caso {
    double neto, tabulado, moneda;
    bool cuadra;
    double redondeo;
  };
  for (const Caso& c : {Caso{1893.98, 1894.00, 0.10, true, 0.02}, Caso{1893.98, 1893.90, 0.10, true, -0.08},
                        Caso{1893.98, 1893.98, 0.10, true, 0}, Caso{1893.98, 1894.08, 0.10, false, 0.10},
                        Caso{1893.98, 1893.88, 0.10, false, -0.10}, Caso{1893.98, 1894.00, 0, false, 0.02},
                        Caso{-1234.56, -1234.50, 0.10, true, 0.06}}) {
    SCOPED_TRACE(std::to_string(c.neto) + " " + std::to_string(c.tabulado));
    EXPECT_EQ(TabulacionCuadra(c.neto, c.tabulado, c.moneda), c.cuadra);
    EXPECT_DOUBLE_EQ(RedondeoTabulacion(c.neto, c.tabulado), c.redondeo);
  }
  // Kept by the till: one piece of 0.02 counted out, so the lines add up to
  // the net; given beyond the net, counted in.
  const Tabulacion guardado = LineaRedondeo(0.02, 1);
  EXPECT_EQ(guardado.instrumentoid, kInstrumentoRedondeo);
  EXPECT_DOUBLE_EQ(guardado.cantidad, -1);
  EXPECT_DOUBLE_EQ(guardado.valor, 0.02);
  EXPECT_DOUBLE_EQ(guardado.importe, -0.02);
  EXPECT_DOUBLE_EQ(LineaRedondeo(-0.08, 1).importe, 0.08);
  EXPECT_EQ(TextoDescuadre(1893.98, 1850).utf8_string(),
            "Debe capturar correctamente su tabulación, Verifique !!!\nLo tabulado (1,850.00) no cuadra con "
            "el total de la transacción (1,893.98): faltan 43.98.");
}

// ---------------------------------------------------------------- register

class CajaRegistroTest : public CajaFixture {};

// Deposit 1,500.00 and payment 200.00; received 2 x 1,000.00, paid out
// 3 x 100.00: net = tabulated = 1,700.00.
TEST_F(CajaRegistroTest, TheTillTakesTheLinesAndTheCountUnderOneFolio) {
  const int prestamo = PrestamoDeHoy();
  Transaccion t;
  EncolaDepositoYPago(prestamo);
  const Tabulado recibido = Cuenta({{1, 2}});
  const Tabulado pagado = Cuenta({{4, 3}});
  ASSERT_DOUBLE_EQ(CalculaTotales().Neto(), 1700);
  ASSERT_TRUE(TabulacionCuadra(1700, CalculaCuadre(recibido, pagado, 1700).netoTabulado));

  const ResultadoRegistro r = Registra(t, recibido, pagado);
  const std::string tid = std::to_string(r.transaccionid);
  EXPECT_GT(r.transaccionid, 0);
  EXPECT_EQ(r.movibancoid, 0);
  EXPECT_DOUBLE_EQ(t.efectivo, 1700);
  EXPECT_EQ(Rows("select tipo, monto, efectivo, saldo from movimientoahorro where transaccionid = " + tid),
            (Table{{"D", "1500.00", "1500.00", "1500.00"}}));
  EXPECT_EQ(Rows("select total, capital + interesnormal + iva from abono where transaccionid = " + tid),
            (Table{{"200.00", "200.00"}}));
  EXPECT_EQ(Rows("select instrumentoid, cantidad, importe from tabulacion where transaccionid = " + tid +
                 " order by tabulacionid"),
            (Table{{"1", "2.00", "2000.00"}, {"4", "-3.00", "-300.00"}}));
  EXPECT_EQ(Rows("select serie, numero, tipo from folio where transaccionid = " + tid),
            (Table{{"ADM", "1", "2"}}));
  EXPECT_EQ(Count("from movibanco") + Count("from poliza"), 0);
}

TEST_F(CajaRegistroTest, ABankDepositBooksABalancedEntryAndALinkedMovement) {
  const int prestamo = PrestamoDeHoy();
  Transaccion t;
  EncolaDepositoYPago(prestamo);
  const DepositoBanco banco = AlBanco(1700);
  const ResultadoRegistro r = Registra(t, Cuenta({{1, 2}}), Cuenta({{4, 3}}), &banco);
  ASSERT_GT(r.movibancoid, 0);
  const std::string mov = std::to_string(r.movibancoid);
  // The till's money goes as cash: the instrument is its amount.
  EXPECT_EQ(Rows("select chequeraid, importe, instrumento, tipomovimiento, numero, beneficiario, transaccionid, "
                 "fecha = current_date, serie from movibanco where movibancoid = " + mov),
            (Table{{"1", "1700.00", "1700.00", "DE", "DEP", "ENTIDAD", std::to_string(r.transaccionid), "t", "ADM"}}));
  const std::string poliza = Scalar("select polizaid from movibanco where movibancoid = " + mov);
  EXPECT_EQ(Rows("select p.tipo, p.tipointerno, p.numero = p.numerointerno, p.fecha = current_date, "
                 "pe.ejercicio = extract(year from current_date), pe.periodo = extract(month from current_date), "
                 "p.concepto from poliza p join periodo pe using (periodoid) where p.polizaid = " + poliza),
            (Table{{"I", "P", "t", "t", "t", "t", "DEPOSITO-SJ009001-PEREZ"}}));
  EXPECT_EQ(Rows("select cuenta, cargo, abono, referencia, concepto from movipoliza where polizaid = " + poliza +
                 " order by movipolizaid"),
            (Table{{"1102-01-001", "1700.00", "0.00", "SJ009001", "SJ009001-PEREZ"},
                   {"1101-01-001", "0.00", "1700.00", "SJ009001", "SJ009001-PEREZ"}}));
  EXPECT_EQ(Scalar("select movipolizacargo from movibanco where movibancoid = " + mov),
            Scalar("select min(movipolizaid) from movipoliza where polizaid = " + poliza));
  EXPECT_EQ(Scalar("select saldoactual from chequera where chequeraid = 1"), "251700.00");
  // The bank list shows the instrument, not the member key of the entry's lines.
  EXPECT_EQ(Scalar("select referencia from smovibanco(0, 0, 0, '', '') where movibancoid = " + mov), "EFECTIVO");
}

// A payment beyond what the loan owes makes the server refuse the register:
// nothing of the transaction stays, to the till or to a bank, and no folio,
// transaction or entry number is used up.
TEST_F(CajaRegistroTest, AFailingLineLeavesNothingWrittenAndNoNumberUsed) {
  const int prestamo = PrestamoDeHoy();
  for (bool aBanco : {false, true}) {
    SCOPED_TRACE(aBanco ? "banco" : "caja");
    Transaccion t;
    t.Clear();
    EncolaDepositoYPago(prestamo, 1058.01);
    const DepositoBanco banco = AlBanco(2558.01);
    try {
      Registra(t, Cuenta({}), Cuenta({}), aBanco ? &banco : nullptr);
      ADD_FAILURE() << "el registro no falló";
    } catch (const AppError& e) {
      EXPECT_NE(std::string(e.what()).find("lo que liquida el pr"), std::string::npos) << e.what();
    }
    EXPECT_EQ(gNivelTransaccion, 0);
    EXPECT_EQ(Count("from movimientoahorro") + Count("from abono") + Count("from tabulacion") +
                  Count("from folio") + Count("from poliza") + Count("from movipoliza") + Count("from movibanco") +
                  Count("from polizafolio"),
              0);
    EXPECT_EQ(Folios(), "0");
    EXPECT_EQ(gCajaDepositos.size() + gCajaAbonos.size(), 2u);  // kept for another try
    t.Clear();
  }
}

// The teller's transaction waits in the window while the server is away
// (here its process is ended); registered again after, it lands once.
TEST_F(CajaRegistroTest, ATransactionEnteredBeforeALostServerRegistersOnceAfterIt) {
  const int prestamo = PrestamoDeHoy();
  Transaccion t;
  EncolaDepositoYPago(prestamo);
  Scalar("select pg_terminate_backend(" + std::to_string(PQbackendPID(gConexion)) + ")");
  EXPECT_THROW(Registra(t, Cuenta({{1, 2}}), Cuenta({{4, 3}})), ConexionPerdida);
  EXPECT_EQ(gNivelTransaccion, 0);
  EXPECT_EQ(gCajaDepositos.size() + gCajaAbonos.size(), 2u);
  EXPECT_EQ(Count("from movimientoahorro") + Count("from abono") + Count("from folio"), 0);
  const ResultadoRegistro r = Registra(t, Cuenta({{1, 2}}), Cuenta({{4, 3}}));
  EXPECT_GT(r.transaccionid, 0);
  EXPECT_EQ(Rows("select tipo, monto from movimientoahorro"), (Table{{"D", "1500.00"}}));
  EXPECT_EQ(Rows("select total from abono"), (Table{{"200.00"}}));
  EXPECT_EQ(Count("from folio"), 1);
}

// A contract another session holds (a "select ... for update" left open):
// the register gives up within the lock limit with the "en uso" sentence
// and writes nothing; once the other session lets go the same lines land.
TEST_F(CajaRegistroTest, AContractHeldElsewhereIsInUseAndNothingIsWritten) {
  const int prestamo = PrestamoDeHoy();
  Transaccion t;
  EncolaDepositoYPago(prestamo);
  PGconn* otra = Other();
  Run(otra, "begin; select contratoid from contrato where contratoid = " + std::to_string(ahorro) + " for update;");
  try {
    Registra(t, Cuenta({{1, 2}}), Cuenta({{4, 3}}));
    ADD_FAILURE() << "el registro no esperó al bloqueo";
  } catch (const AppError& e) {
    EXPECT_EQ(e.Message().utf8_string(), "Otra operación estaba usando los mismos datos: no se guardó nada de esta operación; intente de nuevo");
  }
  EXPECT_EQ(gNivelTransaccion, 0);
  EXPECT_EQ(Count("from movimientoahorro") + Count("from abono") + Count("from folio"), 0);
  EXPECT_EQ(Folios(), "0");
  Run(otra, "commit;");
  Registra(t, Cuenta({{1, 2}}), Cuenta({{4, 3}}));
  EXPECT_EQ(Count("from movimientoahorro") + Count("from abono") + Count("from folio"), 3);
}

TEST_F(CajaRegistroTest, ABankDepositNeedsANetAboveZero) {
  const int b = ContratoConSaldo(1000);
  const std::string antes = Folios();
  for (double neto : {0.0, -300.0}) {
    Transaccion t;
    t.Clear();
    AddPendingLine(gCajaRetiros, Ret(b, 300));
    const DepositoBanco banco = AlBanco(neto);
    try {
      Registra(t, Cuenta({}), Cuenta({{4, 3}}), &banco);
      ADD_FAILURE() << "se registró un depósito de " << neto;
    } catch (const AppError& e) {
      EXPECT_NE(e.Message().Find(wxString::FromUTF8("debe ser mayor a cero")), wxNOT_FOUND);
    }
    t.Clear();
  }
  EXPECT_EQ(Saldo(b), "1000.00");
  EXPECT_EQ(Folios(), antes);
  EXPECT_EQ(Count("from movibanco"), 0);
}

// Coins keep their cents: 100.50 counted in cash is a cash amount of 100.50,
// the whole cash part of a deposit of 100.50.
TEST_F(CajaRegistroTest, CashKeepsItsCents) {
  Transaccion t;
  AddPendingLine(gCajaDepositos, Dep(ahorro, 100.5));
  const ResultadoRegistro r = Registra(t, Cuenta({{4, 1}, {12, 1}}), Cuenta({}));
  EXPECT_DOUBLE_EQ(t.efectivo, 100.5);
  EXPECT_EQ(Scalar("select efectivo from movimientoahorro where transaccionid = " +
                   std::to_string(r.transaccionid)),
            "100.50");
}

// ---------------------------------------------------------------- folios and receipts

class CajaFolioTest : public CajaFixture {
 protected:
  // Registers the main example to the till; returns the folio's number.
  std::string RegistraEjemplo(int prestamo) {
    Transaccion t;
    t.Clear();
    EncolaDepositoYPago(prestamo);
    Registra(t, Cuenta({{1, 2}}), Cuenta({{4, 3}}));
    t.Clear();
    return UltimoFolio();
  }
  std::string FolioId(const std::string& numero) {
    return Scalar("select folioid from folio where serie = 'ADM' and numero = " + numero);
  }
};

TEST_F(CajaFolioTest, AFolioNamesItsKindItsLinesAndItsReceipt) {
  Exec("update sucursal set leyendarecibo = 'GRACIAS POR SU PREFERENCIA, ESTE RECIBO ES SU COMPROBANTE'");
  const std::string numero = RegistraEjemplo(PrestamoDeHoy());
  const std::string id = FolioId(numero);
  EXPECT_EQ(Rows("select * from ftipodefolio(" + numero + ", 'ADM', '" + hoy + "')"), (Table{{"2", id}}));
  // Another date, series or number: one row, kind 0 and key -1.
  for (const std::string& otro : {"ftipodefolio(" + numero + ", 'ADM', '2001-01-01')",
                                  "ftipodefolio(" + numero + ", 'ADMX', '" + hoy + "')",
                                  "ftipodefolio(999, 'ADM', '" + hoy + "')"})
    EXPECT_EQ(Rows("select * from " + otro), (Table{{"0", "-1"}})) << otro;

  EXPECT_EQ(Rows("select renglon, clase, clave, recibo, descripcion, importe from smovimiento(" + id + ", 'ADM')"),
            (Table{{"1", "DEPOSITO", "SJ009001", id, "TAH " + NoContrato(ahorro), "1500.00"},
                   {"2", "ABONO", "SJ009001", id, "PRESTAMO P-1", "200.00"}}));
  EXPECT_EQ(Count("from smovimiento(" + id + ", 'XYZ')"), 0);

  const std::string recibo = Scalar("select * from rfoliot(" + id + ", 'ADM', " + id + ")");
  const std::string esperado =
      "RECIBO DE CAJA\r\n"
      "FOLIO: ADM-1";
  EXPECT_NE(recibo.find(esperado), std::string::npos) << recibo;
  std::vector<std::string> lineas;
  for (size_t i = 0, j; (j = recibo.find("\r\n", i)) != std::string::npos; i = j + 2)
    lineas.push_back(recibo.substr(i, j - i));
  ASSERT_GE(lineas.size(), 12u);
  for (const std::string& l : lineas) EXPECT_LE(l.size(), 40u) << l;
  auto tiene = [&](const std::string& l) {
    return std::find(lineas.begin(), lineas.end(), l) != lineas.end();
  };
  EXPECT_TRUE(tiene(Renglon("DEPOSITO TAH " + NoContrato(ahorro), "1,500.00"))) << recibo;
  EXPECT_TRUE(tiene(Renglon("ABONO PRESTAMO P-1", "200.00")));
  // What the payment covered, a concept a line.
  for (auto [concepto, importe] : {std::pair{"  CAPITAL", "142.00"}, {"  INTERES", "50.00"},
                                   {"  MORATORIO", "0.00"}, {"  IVA", "8.00"}})
    EXPECT_TRUE(tiene(Renglon(concepto, importe))) << concepto << "\n" << recibo;
  EXPECT_TRUE(tiene(Renglon("TOTAL", "1,700.00")));
  EXPECT_TRUE(tiene("SOCIO: SJ009001"));
  // The legend is broken between words.
  ASSERT_GE(lineas.size(), 2u);
  EXPECT_EQ(lineas[lineas.size() - 2], "GRACIAS POR SU PREFERENCIA, ESTE RECIBO");
  EXPECT_EQ(lineas.back(), "ES SU COMPROBANTE");
  EXPECT_EQ(Count("from rfoliot(" + id + ", 'ADM', 12345)"), 0);
  EXPECT_EQ(Count("from rfoliot(" + id + ", 'OTR', " + id + ")"), 0);

  const Table xml = Rows("select titulo, pie, folioid, cuerpo like '%<b>TOTAL</b>%1,700.00%' from rfolioxml(" + id +
                         ", 'ADM')");
  ASSERT_EQ(xml.size(), 1u);
  EXPECT_EQ(xml[0][0], "RECIBO DE CAJA");
  EXPECT_EQ(xml[0][2], id);
  EXPECT_EQ(xml[0][3], "t");
}

// A group payment folio (kind 3) prints one receipt per member, each with
// that member's lines only.
TEST_F(CajaFolioTest, AGroupPaymentPrintsOneReceiptPerMember) {
  const int otro = NuevoCliente("LOPEZ");
  Exec("update cliente set clave = 'SJ009002' where clienteid = " + std::to_string(otro));
  const int p1 = PrestamoDeHoy("G-1");
  Hecho h{"TSIV", "0", {{hoy, "1000", "50"}}, otro, 0, 0, "G-2"};
  const int p2 = PrestamoMano(h);
  Transaccion t;
  t.Clear();
  for (auto [cliente, prestamo] : {std::make_pair(socio, p1), std::make_pair(otro, p2)}) {
    Abono a;
    a.clienteid = cliente;
    a.prestamoid = prestamo;
    a.referenciaid = 77;
    a.usuario.Set("ADM");
    a.total = 100;
    AddPendingLine(gCajaAbonos, a);
  }
  Registra(t, Cuenta({{4, 2}}), Cuenta({}));
  const std::string id = Scalar("select folioid from folio where tipo = 3");
  EXPECT_EQ(Rows("select * from ftipodefolio(1, 'ADM', '" + hoy + "')"), (Table{{"3", id}}));
  EXPECT_EQ(Rows("select clave, recibo from smovimiento(" + id + ", 'ADM')"),
            (Table{{"SJ009001", std::to_string(socio)}, {"SJ009002", std::to_string(otro)}}));
  const std::string segundo = Scalar("select * from rfichaprestamot(" + id + ", 'ADM', " + std::to_string(otro) + ")");
  EXPECT_NE(segundo.find("FICHA DE ABONO GRUPAL"), std::string::npos);
  EXPECT_NE(segundo.find("SOCIO: SJ009002"), std::string::npos);
  EXPECT_NE(segundo.find("PRESTAMO G-2"), std::string::npos);
  EXPECT_EQ(segundo.find("PRESTAMO G-1"), std::string::npos);
}

// ---------------------------------------------------------------- disbursements

class CajaDispersionTest : public CajaFolioTest {
 protected:
  // An authorised loan of 10,000.00 of the member, numbered.
  int Autorizado(const std::string& numero) {
    const int id = NuevoPrestamo(2, "10000", hoy, hoy);
    Exec("update prestamo set noprestamo = '" + numero + "' where prestamoid = " + std::to_string(id));
    return id;
  }
  // The disbursement of `prestamo` into `contrato`, registered with no cash.
  void Dispersa(int prestamo, int contrato) {
    Transaccion t;
    t.Clear();
    AddPendingLine(gCajaDispersiones, Disp(prestamo, contrato, 10000));
    try {
      Registra(t, Cuenta({}), Cuenta({}));
    } catch (...) {
      t.Clear();
      throw;
    }
    t.Clear();
  }
};

// 10,000.00 paid out into the AA account: the account holds 10,000.00, its
// history shows the movement (no cash), the loan is current, the receipt
// names the account, and the cut shows both sides of the move (the AA
// deposit and the loan's 10,000.00 out), which add up to no cash.
TEST_F(CajaDispersionTest, ALoanIsPaidIntoTheMembersAAAccount) {
  const int aa = NuevoContrato("AA");
  const int prestamo = Autorizado("TNIV-01-000123");
  Dispersa(prestamo, aa);

  EXPECT_EQ(Saldo(aa), "10000.00");
  EXPECT_EQ(Rows("select tipo, monto, efectivo, saldo, concepto from smovimientoscontrato(" + std::to_string(aa) + ")"),
            (Table{{"D", "10000.00", "0.00", "10000.00", "DISPERSION PRESTAMO TNIV-01-000123"}}));
  EXPECT_EQ(Scalar("select estatus from prestamo where prestamoid = " + std::to_string(prestamo)), "3");

  const std::string numero = UltimoFolio();
  const std::string id = FolioId(numero);
  EXPECT_EQ(Scalar("select tipo from folio where folioid = " + id), "1");
  const std::string recibo = Scalar("select * from rfichadisperciont(" + id + ", 'ADM', " + id + ")");
  // A line too long to carry its amount beside it gives the amount a line
  // of its own: neither is cut.
  EXPECT_NE(recibo.find("DISPERSION PRESTAMO TNIV-01-000123\r\n" + Renglon("", "10,000.00") + "\r\n"
                        "  ABONADO A AA " + NoContrato(aa) + "\r\n"),
            std::string::npos)
      << recibo;
  EXPECT_NE(recibo.find(Renglon("TOTAL", "10,000.00")), std::string::npos) << recibo;

  EXPECT_EQ(Rows("select * from rcortecajaresumen(1, '" + hoy + "', 'ADM')"),
            (Table{{"AA", "PRUEBA AHORRO ACREDITADOS", "10000.00", "0.00", "10000.00"},
                   {"TNIV", "DISPERSION PRUEBA NIVELADO", "0.00", "10000.00", "-10000.00"},
                   {"", "TOTAL", "10000.00", "10000.00", "0.00"}}));
  EXPECT_EQ(Count("from rcortecajatabulacion(1, '" + hoy + "', 'ADM')"), 0);
}

// The money goes only into an open AA account of the borrower; any other
// contract refuses the whole transaction and nothing is written.
TEST_F(CajaDispersionTest, AContractThatCannotTakeTheLoanRefusesAndNothingIsWritten) {
  const int otroSocio = NuevoCliente("LOPEZ");
  const int ajeno = std::stoi(Scalar("select icontrato(1, 'ADM', 'AA', 0, " + std::to_string(otroSocio) +
                                     ", 'ADM', 0, 0, '2025-01-01', '2025-01-01', 0, 0, 0, '2025-01-01', 0, 0, 0, 1)"));
  const int cancelado = NuevoContrato("AA", 3);
  const int prestamo = Autorizado("TNIV-01-000124");
  struct Caso {
    int contrato;
    std::string error;
  };
  for (const Caso& c : {Caso{ajeno, "El contrato " + NoContrato(ajeno) + " no pertenece al socio " +
                                        std::to_string(socio)},
                        Caso{ahorro, "El contrato " + NoContrato(ahorro) + " es del producto TAH, no del producto AA"},
                        Caso{cancelado, "El contrato " + NoContrato(cancelado) + " no está activo (CANCELADO)"},
                        Caso{0, "La dispersión del préstamo TNIV-01-000124 no tiene el contrato de ahorro AA"}}) {
    SCOPED_TRACE(c.contrato);
    const std::string folios = Folios();
    try {
      Dispersa(prestamo, c.contrato);
      ADD_FAILURE() << "se dispersó";
    } catch (const AppError& e) {
      EXPECT_EQ(e.Message().utf8_string().rfind(c.error, 0), 0u) << e.Message();
    }
    EXPECT_EQ(Count("from dispersion"), 0);
    EXPECT_EQ(Count("from movimientoahorro where contratoid in (" + std::to_string(ajeno) + ", " +
                    std::to_string(cancelado) + ", " + std::to_string(ahorro) + ")"),
              0);
    EXPECT_EQ(Folios(), folios);
    EXPECT_EQ(Scalar("select estatus from prestamo where prestamoid = " + std::to_string(prestamo)), "2");
  }
}

// ---------------------------------------------------------------- cancellation

class CajaCancelacionTest : public CajaFolioTest {
 protected:
  std::string Cancela(const std::string& funcion, const std::string& numero, const std::string& concepto =
                                                                                  "ERROR DE CAPTURA") {
    return Scalar("select lineas from " + funcion + "('" + hoy + "', 'ADM', " + numero + ", '" + concepto +
                  "', 'ADM')");
  }
  // The server's message of a refused cancellation ("" when it went through).
  std::string Rechazo(const std::string& funcion, const std::string& numero,
                      const std::string& concepto = "OTRA VEZ") {
    PGresult* r = PQexec(Checker(), ("select * from " + funcion + "('" + hoy + "', 'ADM', " + numero + ", '" +
                                     concepto + "', 'ADM')").c_str());
    std::string mensaje = PQresultStatus(r) == PGRES_TUPLES_OK ? "" : PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
    PQclear(r);
    return mensaje;
  }
  // Everything a cancellation writes to.
  std::string Huella() {
    return Scalar(
        "select md5(string_agg(t, '|' order by t)) from ("
        " select 'f' || f::text from folio f union all select 'm' || m::text from movimientoahorro m union all"
        " select 'a' || a::text from abono a union all select 'd' || d::text from dispersion d union all"
        " select 't' || t::text from tabulacion t union all select 'x' || x::text from transaccion x union all"
        " select 'b' || b::text from movibanco b union all select 'p' || p::text from poliza p union all"
        " select 'c' || c::text from chequera c union all select 'k' || k::text from contrato k) s(t)");
  }
  // The cancellation's own transaction and its count, in the order written.
  std::string TransaccionCancelacion(const std::string& numero) {
    return Scalar("select transaccioncancelacion from folio where serie = 'ADM' and numero = " + numero);
  }
  Table Cuenta(const std::string& transaccion) {
    return Rows("select instrumentoid, cantidad, importe from tabulacion where transaccionid = " + transaccion +
                " order by tabulacionid");
  }
  using CajaFixture::Cuenta;
};

TEST_F(CajaCancelacionTest, CancellingUndoesEveryLineAndKeepsTheOriginals) {
  const int prestamo = PrestamoDeHoy();
  const Table cuotas = Cuotas(prestamo);
  const Table estado = Rows("select estatus, fechaultimoabono from prestamo where prestamoid = " +
                            std::to_string(prestamo));
  const std::string numero = RegistraEjemplo(prestamo);
  ASSERT_NE(Cuotas(prestamo), cuotas);

  EXPECT_EQ(Cancela("fcancelafolio", numero), "2");
  EXPECT_EQ(Saldo(ahorro), "0.00");
  EXPECT_EQ(Rows("select tipo, monto, saldo, reversoid > 0 from movimientoahorro order by movimientoid"),
            (Table{{"D", "1500.00", "1500.00", "f"}, {"R", "1500.00", "0.00", "t"}}));
  EXPECT_EQ(Cuotas(prestamo), cuotas);
  EXPECT_EQ(Rows("select estatus, fechaultimoabono from prestamo where prestamoid = " + std::to_string(prestamo)),
            estado);
  EXPECT_EQ(Rows("select total, reversoid > 0 from abono order by abonoid"),
            (Table{{"200.00", "f"}, {"-200.00", "t"}}));
  EXPECT_EQ(Rows("select cancelado, fechacancelacion = current_date, usuariocancelacion, conceptocancelacion "
                 "from folio"),
            (Table{{"1", "t", "ADM", "ERROR DE CAPTURA"}}));
  // The opposite lines are the cancellation's own transaction, which hands
  // back the count turned: 2 x 1,000.00 out, 3 x 100.00 in, -1,700.00;
  // both transactions balance, the drawer is back where it was, and the
  // opposite payment drew no folio.
  const std::string original = Scalar("select transaccionid from folio");
  const std::string cancelacion = TransaccionCancelacion(numero);
  ASSERT_NE(cancelacion, "0");
  EXPECT_EQ(Rows("select transaccionid::text = '" + cancelacion + "' from movimientoahorro where reversoid > 0 "
                 "union all select transaccionid::text = '" + cancelacion + "' from abono where reversoid > 0"),
            (Table{{"t"}, {"t"}}));
  EXPECT_EQ(Cuenta(cancelacion), (Table{{"1", "-2.00", "-2000.00"}, {"4", "3.00", "300.00"}}));
  EXPECT_EQ(Rows("select * from fcuadretransaccion(" + original + ") union all select * from fcuadretransaccion(" +
                 cancelacion + ")"),
            (Table{{"1700.00", "1700.00"}, {"-1700.00", "-1700.00"}}));
  EXPECT_EQ(Rows("select descripcion, piezas, importe from scajasaldo(1)"),
            (Table{{"BILLETE DE 1000", "0.00", "0.00"}, {"BILLETE DE 100", "0.00", "0.00"}}));
  EXPECT_EQ(Folios(), "1");
  // The folio still lists its original lines, and its receipt says it was cancelled.
  const std::string id = FolioId(numero);
  EXPECT_EQ(Count("from smovimiento(" + id + ", 'ADM')"), 2);
  EXPECT_NE(Scalar("select * from rfoliot(" + id + ", 'ADM', " + id + ")").find("*** FOLIO CANCELADO"),
            std::string::npos);

  EXPECT_EQ(Rechazo("fcancelafolio", numero).rfind("El folio ADM-1 ya fue cancelado", 0), 0u);
  EXPECT_EQ(Rechazo("fcanceladispercion", numero).rfind("El folio ADM-1 no es de los que cancela", 0), 0u);
  EXPECT_EQ(Rechazo("fcancelafolio", "99"), "Folio no encontrado");
}

TEST_F(CajaCancelacionTest, OnlyTheLatestPaymentAndNoOverdraft) {
  const int prestamo = PrestamoDeHoy();
  const Table cuotas = Cuotas(prestamo);
  const std::string primero = RegistraEjemplo(prestamo);
  const std::string segundo = RegistraEjemplo(prestamo);
  EXPECT_EQ(Rechazo("fcancelafolio", primero).rfind(L("El abono al préstamo P-1 no es el último"), 0), 0u);
  EXPECT_EQ(Cancela("fcancelafolio", segundo), "2");
  EXPECT_EQ(Cancela("fcancelafolio", primero), "2");
  EXPECT_EQ(Cuotas(prestamo), cuotas);

  // A deposit of 500.00 of which 400.00 were withdrawn later cannot be undone.
  Transaccion t;
  t.Clear();
  AddPendingLine(gCajaDepositos, Dep(ahorro, 500));
  Registra(t, Cuenta({{2, 1}}), Cuenta({}));
  const std::string deposito = UltimoFolio();
  t.Clear();
  AddPendingLine(gCajaRetiros, Ret(ahorro, 400));
  Registra(t, Cuenta({}), Cuenta({{3, 2}}));
  t.Clear();
  EXPECT_EQ(Rechazo("fcancelafolio", deposito).rfind(L("Cancelar el depósito de 500.00 dejaría el contrato"), 0), 0u);
  EXPECT_EQ(Saldo(ahorro), "100.00");
  EXPECT_EQ(Scalar("select cancelado from folio where numero = " + deposito), "0");
  // Without a concept nothing is cancelled either.
  EXPECT_EQ(Rechazo("fcancelafolio", UltimoFolio(), " "), L("No ha especificado el concepto de la cancelación"));
  EXPECT_EQ(Saldo(ahorro), "100.00");
}

// A deposit of 1,500.00 and a payment of 200.00 sent to the bank (2 x
// 1,000.00 received, 3 x 100.00 of change): the account holds 250,000.00 +
// 1,700.00 = 251,700.00. Cancelling the folio cancels the deposit and its
// entry: the account is back to 250,000.00, and the till hands the count
// back as if the money had stayed in it.
TEST_F(CajaCancelacionTest, ABankDepositIsCancelledWithItsEntry) {
  const int prestamo = PrestamoDeHoy();
  Transaccion t;
  t.Clear();
  EncolaDepositoYPago(prestamo);
  const DepositoBanco banco = AlBanco(1700);
  const std::string mov = std::to_string(Registra(t, Cuenta({{1, 2}}), Cuenta({{4, 3}}), &banco).movibancoid);
  t.Clear();
  const std::string numero = UltimoFolio();
  ASSERT_EQ(Scalar("select saldoactual from chequera where chequeraid = 1"), "251700.00");

  EXPECT_EQ(Cancela("fcancelafolio", numero), "2");
  EXPECT_EQ(Rows("select m.cancelado, p.cancelada, p.usuariocancelo from movibanco m "
                 "join poliza p on p.polizaid = m.polizaid where m.movibancoid = " + mov),
            (Table{{"1", "1", "ADM"}}));
  EXPECT_EQ(Scalar("select saldoactual from chequera where chequeraid = 1"), "250000.00");
  EXPECT_EQ(Saldo(ahorro), "0.00");
  EXPECT_EQ(Cuenta(TransaccionCancelacion(numero)), (Table{{"1", "-2.00", "-2000.00"}, {"4", "3.00", "300.00"}}));
}

// When the money can no longer come back, nothing is cancelled: a deposit
// the bank's statement already shows, a deposit of a closed period, and a
// day whose period is closed.
TEST_F(CajaCancelacionTest, MoneyThatCannotComeBackRefusesTheCancellation) {
  const int prestamo = PrestamoDeHoy();
  Transaccion t;
  t.Clear();
  EncolaDepositoYPago(prestamo);
  const DepositoBanco banco = AlBanco(1700);
  const std::string mov = std::to_string(Registra(t, Cuenta({{1, 2}}), Cuenta({{4, 3}}), &banco).movibancoid);
  t.Clear();
  const std::string numero = UltimoFolio();
  const std::string hoyTexto = Scalar("select to_char(current_date, 'DD/MM/YYYY')");
  const std::string mes = Scalar("select extract(month from current_date) || '/' || extract(year from current_date)");
  // A closed month of last year to move the deposit into.
  Exec("insert into periodo(sucursalid, ejercicio, periodo, abierto, fechainicial, fechafinal) values "
       "(1, extract(year from current_date)::integer - 1, 1, 0, make_date(extract(year from current_date)::integer - 1, 1, 1), "
       "make_date(extract(year from current_date)::integer - 1, 1, 31)) on conflict (sucursalid, ejercicio, periodo) "
       "do update set abierto = 0");
  struct Caso {
    const char* nombre;
    std::string prepara, deshace, mensaje;
  };
  const std::string pasado = Scalar("select periodoid || ',' || fechainicial from periodo where sucursalid = 1 and "
                                    "ejercicio = extract(year from current_date) - 1 and periodo = 1");
  const std::string periodo = Scalar("select periodoid from movibanco where movibancoid = " + mov);
  for (const Caso& c :
       {Caso{"conciliado", "update movibanco set conciliado = 1 where movibancoid = " + mov,
             "update movibanco set conciliado = 0 where movibancoid = " + mov,
             "El depósito a banco " + mov + " del folio ADM-" + numero +
                 " ya está conciliado con el estado de cuenta del banco: el folio no se puede cancelar"},
        Caso{"periodo del deposito",
             "update movibanco set periodoid = " + pasado.substr(0, pasado.find(',')) +
                 ", fecha = '" + pasado.substr(pasado.find(',') + 1) + "' where movibancoid = " + mov,
             "update movibanco set periodoid = " + periodo + ", fecha = current_date where movibancoid = " + mov,
             "El depósito a banco " + mov + " del folio ADM-" + numero + " es del periodo 1/" +
                 Scalar("select extract(year from current_date) - 1") +
                 ", que está cerrado: el folio no se puede cancelar"},
        Caso{"periodo del dia", "update periodo set abierto = 0 where periodoid = " + periodo,
             "update periodo set abierto = 1 where periodoid = " + periodo,
             "El periodo " + mes + " de la sucursal MATRIZ está cerrado: el folio ADM-" + numero +
                 " no se puede cancelar con fecha " + hoyTexto}}) {
    SCOPED_TRACE(c.nombre);
    Exec(c.prepara);
    const std::string antes = Huella();
    EXPECT_EQ(Rechazo("fcancelafolio", numero), L(c.mensaje.c_str()));
    EXPECT_EQ(Huella(), antes);
    Exec(c.deshace);
  }
  EXPECT_EQ(Saldo(ahorro), "1500.00");
  EXPECT_EQ(Cancela("fcancelafolio", numero), "2");
}

// One folio of a transaction that holds another: a disbursement of 5,000.00
// into the AA account and a deposit of 1,234.56 by cheque. Undoing the
// deposit hands back 1,234.56 in pesos, the largest first: 1,000 + 200 +
// 20 + 10 + 2 x 2 + 0.50, and 0.06 that no coin makes as the rounding.
// Undoing the disbursement moves no cash and counts nothing.
TEST_F(CajaCancelacionTest, OneFolioOfTwoIsHandedBackInPesos) {
  const int contrato = NuevoContrato("AA");
  const int prestamo = NuevoPrestamo(2, "5000", hoy, hoy);
  Transaccion t;
  t.Clear();
  AddPendingLine(gCajaDispersiones, Disp(prestamo, contrato, 5000));
  AddPendingLine(gCajaDepositos, Dep(ahorro, 1234.56));
  Registra(t, Cuenta({}, 1234.56), Cuenta({}));
  t.Clear();
  const std::string deposito = Scalar("select numero from folio where tipo = 2");
  const std::string dispersion = Scalar("select numero from folio where tipo = 1");

  EXPECT_EQ(Cancela("fcancelafolio", deposito), "1");
  const std::string tr = TransaccionCancelacion(deposito);
  EXPECT_EQ(Cuenta(tr), (Table{{"1", "-1.00", "-1000.00"},
                               {"3", "-1.00", "-200.00"},
                               {"6", "-1.00", "-20.00"},
                               {"8", "-1.00", "-10.00"},
                               {"10", "-2.00", "-4.00"},
                               {"12", "-1.00", "-0.50"},
                               {"17", "-1.00", "-0.06"}}));
  EXPECT_EQ(Rows("select * from fcuadretransaccion(" + tr + ")"), (Table{{"-1234.56", "-1234.56"}}));

  EXPECT_EQ(Cancela("fcanceladispercion", dispersion), "1");
  const std::string tr2 = TransaccionCancelacion(dispersion);
  EXPECT_EQ(Count("from tabulacion where transaccionid = " + tr2), 0);
  EXPECT_EQ(Rows("select * from fcuadretransaccion(" + tr2 + ")"), (Table{{"0", "0"}}));
  EXPECT_EQ(Saldo(ahorro), "0.00");
  EXPECT_EQ(Saldo(contrato), "0.00");
}

// The same with a folio of two deposits of 600,000,000,000.00 (received as
// 600,000,000 notes of 1,000 and a cheque): the 1,200,000,000,000.00 handed
// back do not fit one line, so the notes go in lines of at most what an
// amount holds: 999,999,999 notes (999,999,999,000.00) and the other
// 200,000,001 (200,000,001,000.00).
TEST_F(CajaCancelacionTest, AHandBackPastWhatALineHoldsGoesInSeveralLines) {
  const int otro = NuevoContrato("TAH");
  const int contrato = NuevoContrato("AA");
  const int prestamo = NuevoPrestamo(2, "5000", hoy, hoy);
  Transaccion t;
  t.Clear();
  AddPendingLine(gCajaDispersiones, Disp(prestamo, contrato, 5000));
  AddPendingLine(gCajaDepositos, Dep(ahorro, 600000000000));
  AddPendingLine(gCajaDepositos, Dep(otro, 600000000000));
  Registra(t, Cuenta({{1, 600000000}}, 600000000000), Cuenta({}));
  t.Clear();
  const std::string deposito = Scalar("select numero from folio where tipo = 2");

  EXPECT_EQ(Cancela("fcancelafolio", deposito), "2");
  const std::string tr = TransaccionCancelacion(deposito);
  EXPECT_EQ(Cuenta(tr), (Table{{"1", "-999999999.00", "-999999999000.00"},
                               {"1", "-200000001.00", "-200000001000.00"}}));
  EXPECT_EQ(Rows("select * from fcuadretransaccion(" + tr + ")"),
            (Table{{"-1200000000000.00", "-1200000000000.00"}}));
  EXPECT_EQ(Saldo(ahorro), "0.00");
  EXPECT_EQ(Saldo(otro), "0.00");
}

// A payment with a collection fee and default interest prints every
// concept on a line of its own, none cut: 1,000.00 due 15/02/2025 with
// 30.00 of interest, paid on 20/02: 5 days late at 3 % a month, 5.00;
// fee 100.00; IVA 16 % of (30.00 + 5.00 + 100.00) = 21.60; 1,156.60.
TEST_F(CajaFolioTest, AReceiptShowsEveryConceptOfAPaymentWhole) {
  const int prestamo = PrestamoMano({"TCOB", "3", {{"2025-02-15", "1000", "30"}}, 0, 0, 0, "P-9"});
  Cobrar(prestamo, 1156.60, Fecha(2025, 2, 20));
  const std::string id = Scalar("select folioid from folio");
  const std::string recibo = Scalar("select * from rfoliot(" + id + ", 'ADM', " + id + ")");
  const std::string esperado = Renglon("ABONO PRESTAMO P-9", "1,156.60") + "\r\n" +
                               Renglon("  CAPITAL", "1,000.00") + "\r\n" + Renglon("  INTERES", "30.00") + "\r\n" +
                               Renglon("  MORATORIO", "5.00") + "\r\n" + Renglon("  IVA", "21.60") + "\r\n" +
                               Renglon("  GASTO DE COBRANZA", "100.00") + "\r\n";
  EXPECT_NE(recibo.find(esperado), std::string::npos) << recibo;
  // Registered without a count, it prints nothing of one.
  EXPECT_EQ(recibo.find("RECIBIDO"), std::string::npos) << recibo;
}

// Every figure prints whole on the 40th column, whatever its size: one
// wider than the usual 14 columns widens its field and leaves the text
// fewer; a text that then no longer fits keeps its own line, whole, and the
// figure goes under it. Sums go beyond the largest amount: two of
// 999,999,999,000.00 are 1,999,999,998,000.00.
TEST_F(CajaFolioTest, EveryFigurePrintsWholeOnTheLastColumn) {
  using Lineas = std::vector<std::string>;
  auto imprime = [&](const std::string& texto, const std::string& importe) {
    Lineas v;
    for (const auto& r : Rows("select l from unnest(frecibomonto('" + texto + "', " + importe + ")) l"))
      v.push_back(r[0]);
    return v;
  };
  // The text, the blanks, the figure: 40 columns, with a blank between.
  auto linea = [](const std::string& texto, const std::string& cifra) {
    EXPECT_LT(texto.size() + cifra.size(), 40u) << texto << cifra;
    return texto + std::string(40 - texto.size() - cifra.size(), ' ') + cifra;
  };
  const std::string liquida = "  LIQUIDA PRESTAMO PREVIO";  // the longest detail: 25 columns
  const struct {
    const char* importe;
    const char* cifra;
    bool liquidaEnSuLinea;  // the figure leaves the detail's text less than 25 columns
  } casos[] = {
      {"0", "0.00", false},
      {"1.02", "1.02", false},
      {"999999999.99", "999,999,999.99", false},
      {"1234567890.12", "1,234,567,890.12", true},
      {"999999999999.99", "999,999,999,999.99", true},
      {"1999999998000", "1,999,999,998,000.00", true},
      {"-0.02", "-0.02", false},
      {"-999999999999.99", "-999,999,999,999.99", true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.importe);
    for (const char* texto : {"TOTAL", "RECIBIDO", "CAMBIO", "REDONDEO", "  CAPITAL", "  INTERES",
                              "RETIRO TAH 000001"})
      EXPECT_EQ(imprime(texto, c.importe), Lineas{linea(texto, c.cifra)});
    EXPECT_EQ(imprime(liquida, c.importe),
              c.liquidaEnSuLinea ? (Lineas{liquida, linea("", c.cifra)}) : Lineas{linea(liquida, c.cifra)});
  }
  // A line's text longer than 26 columns: broken between words, the figure
  // beside its last line when it fits there, else under it.
  EXPECT_EQ(imprime("DISPERSION PRESTAMO TNIV-01-000123", "-999999999999.99"),
            (Lineas{"DISPERSION PRESTAMO TNIV-01-000123", linea("", "-999,999,999,999.99")}));
  EXPECT_EQ(imprime("ABONO PRESTAMO DE LA LINEA DE CREDITO GRUPAL 0001", "1234567890.12"),
            (Lineas{"ABONO PRESTAMO DE LA LINEA DE CREDITO", linea("GRUPAL 0001", "1,234,567,890.12")}));
  // The markup receipt's figures are the same texts.
  EXPECT_EQ(Scalar("select fxmlimporte(1999999998000)"), "1,999,999,998,000.00");
}

// A disbursement is paid into the member's AA account; cancelling it takes
// that deposit back with the loan, and is refused once the loan has a
// payment or the account no longer holds the money.
TEST_F(CajaCancelacionTest, ADisbursementIsUndoneWhileItsLoanHasNoPayment) {
  enum Caso { kConAbono, kSinDinero, kCancelable };
  for (Caso caso : {kConAbono, kSinDinero, kCancelable}) {
    SCOPED_TRACE(caso);
    const int contrato = NuevoContrato("AA");
    const int prestamo = NuevoPrestamo(2, "5000", hoy, hoy);
    Transaccion t;
    t.Clear();
    AddPendingLine(gCajaDispersiones, Disp(prestamo, contrato, 5000));
    Registra(t, Cuenta({}), Cuenta({}));
    t.Clear();
    const std::string numero = UltimoFolio();
    EXPECT_EQ(Scalar("select tipo from folio where numero = " + numero), "1");
    EXPECT_EQ(Saldo(contrato), "5000.00");
    const std::string noprestamo =
        Scalar("select noprestamo from prestamo where prestamoid = " + std::to_string(prestamo));
    if (caso == kConAbono) {
      Cobrar(prestamo, 100, Fecha::Today());
      EXPECT_EQ(Rechazo("fcanceladispercion", numero).rfind(L("El préstamo ") + noprestamo + " ya tiene abonos", 0),
                0u)
          << Rechazo("fcanceladispercion", numero);
    } else if (caso == kSinDinero) {
      // The member took 4,000.00 out: the 5,000.00 cannot come back.
      AddPendingLine(gCajaRetiros, Ret(contrato, 4000, "AA"));
      Registra(t, Cuenta({}), Cuenta({{1, 4}}));
      t.Clear();
      EXPECT_EQ(Rechazo("fcanceladispercion", numero).rfind(L("Cancelar el depósito de 5,000.00 dejaría"), 0), 0u)
          << Rechazo("fcanceladispercion", numero);
      EXPECT_EQ(Scalar("select estatus from prestamo where prestamoid = " + std::to_string(prestamo)), "3");
      EXPECT_EQ(Saldo(contrato), "1000.00");
    } else {
      EXPECT_NE(Rechazo("fcancelafolio", numero), "");
      EXPECT_EQ(Cancela("fcanceladispercion", numero), "1");
      EXPECT_EQ(Scalar("select estatus from prestamo where prestamoid = " + std::to_string(prestamo)), "5");
      EXPECT_EQ(Rows("select montodispersado, neto from dispersion where prestamoid = " + std::to_string(prestamo) +
                     " order by dispersionid"),
                (Table{{"5000.00", "5000.00"}, {"-5000.00", "-5000.00"}}));
      EXPECT_EQ(Saldo(contrato), "0.00");
      EXPECT_EQ(Rows("select tipo, monto, saldo, concepto from smovimientoscontrato(" + std::to_string(contrato) +
                     ") order by movimientoid"),
                (Table{{"D", "5000.00", "5000.00", "DISPERSION PRESTAMO " + noprestamo},
                       {"R", "5000.00", "0.00", "CANCELACION DISPERSION PRESTAMO " + noprestamo}}));
    }
  }
}

// ---------------------------------------------------------------- cash of the month

// 20,000.00 in cash into a product that bears the tax, exempt 15,000.00,
// rate 3 %: 150.00. A product without the tax, a cancelled deposit and a
// deposit of another month add nothing to the tax; the first also counts as
// cash of the month.
TEST_F(CajaCancelacionTest, MonthlyCashDepositsAndTheirTax) {
  Exec("update sucursal set parteexentaide = 15000, tasaide = 3");
  Exec("update productop set aplicaide = 1 where clave = 'TAH'");
  Exec("insert into productop(clave, descripcion, clasificacionproductoid) values ('TSI', 'SIN IDE', 1)");
  const int sinIde = NuevoContrato("TSI");
  auto deposita = [&](int contrato, double monto, const std::string& producto) {
    Transaccion t;
    t.Clear();
    AddPendingLine(gCajaDepositos, Dep(contrato, monto, producto));
    Registra(t, Cuenta({{1, static_cast<long>(monto / 1000)}}), Cuenta({}));
    t.Clear();
  };
  deposita(ahorro, 20000, "TAH");
  deposita(sinIde, 1000, "TSI");
  deposita(ahorro, 7000, "TAH");
  Cancela("fcancelafolio", UltimoFolio());
  Exec("insert into movimientoahorro(transaccionid, folioid, tipo, clienteid, contratoid, usuario, fecha, "
       "producto, monto, efectivo, saldo) select 99, folioid, 'D', clienteid, contratoid, 'ADM', "
       "date_trunc('month', current_date)::date - 1, producto, 9000, 9000, 9000 from movimientoahorro limit 1");
  const std::string s = std::to_string(socio);
  EXPECT_EQ(Rows("select * from fdepositomensualefectivo(" + s + ")"), (Table{{"21000.00", "150.00"}}));
  Exec("update sucursal set parteexentaide = 25000");
  EXPECT_EQ(Rows("select * from fdepositomensualefectivo(" + s + ")"), (Table{{"21000.00", "0.00"}}));
  EXPECT_EQ(Rows("select * from fdepositomensualefectivo(0)"), (Table{{"0", "0"}}));
}

// ---------------------------------------------------------------- alerts

TEST_F(CajaRegistroTest, CashAtOrAboveAThresholdRaisesAnAlertOnce) {
  Exec("update umbralpld set monto = case veinticuatrohoras when 0 then 2000 else 2500 end");
  auto registra = [&](const Tabulado& recibido) {
    Transaccion t;
    t.Clear();
    AddPendingLine(gCajaDepositos, Dep(ahorro, recibido.Total()));
    const int id = Registra(t, recibido, Cuenta({})).transaccionid;
    t.Clear();
    return std::to_string(id);
  };
  auto alertas = [&](const std::string& id) {
    return Rows("select clienteid, veinticuatrohoras, descripcion from fbuscaalertapld(" + id + ")");
  };
  const std::string s = std::to_string(socio);
  // 2,000.00 in notes reach the one-transaction threshold only.
  const std::string primera = registra(Cuenta({{1, 2}}));
  const Table a = alertas(primera);
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0][0], s);
  EXPECT_EQ(a[0][1], "0");
  EXPECT_EQ(a[0][2], "OPERACION EN EFECTIVO: 2,000.00 (UMBRAL 2,000.00, TRANSACCION " + primera + ")");
  EXPECT_EQ(alertas(primera), a);
  EXPECT_EQ(Count("from alertapld"), 1);
  // 600.00 more (and a cheque, which is not cash): the member's 24 hours reach 2,600.00.
  const std::string segunda = registra(Cuenta({{2, 1}, {4, 1}}, 5000));
  EXPECT_EQ(Rows("select veinticuatrohoras from fbuscaalertapld(" + segunda + ")"), (Table{{"1"}}));
  // A transaction paid by cheque only raises nothing.
  Exec("update umbralpld set monto = 1");
  const std::string tercera = registra(Cuenta({}, 300));
  EXPECT_EQ(alertas(tercera).size(), 0u);
}

}  // namespace
