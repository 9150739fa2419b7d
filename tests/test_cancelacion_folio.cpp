// Cancelling a cash-desk folio undoes the operation whole or refuses it in
// words, typed into psql by the users who hold each module, each call
// committed alone: a maturity comes back due with the investment as it was
// and is processed again to the same figures; a waiver's key is freed and
// the redo takes it; a payment whose loan was written off since stays; and
// a cancelled cash deposit counts in no anti-money-laundering figure.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "seguridad_fixture.h"

namespace {

class CancelacionFolioTest : public CajaSeguridadTest {
 protected:
  void SetUp() override {
    CajaSeguridadTest::SetUp();
    vencimientos_ = "v" + DbName();
    castigos_ = "w" + DbName();
    autoriza_ = "z" + DbName();
    pld_ = "p" + DbName();
    CreaUsuario("VEN", vencimientos_, kClaveUsuario, {{700, 1}});
    CreaUsuario("CAS", castigos_, kClaveUsuario, {{518, 1}});
    CreaUsuario("AUT", autoriza_, kClaveUsuario, {{316, 1}});
    CreaUsuario("PLD", pld_, kClaveUsuario, {{1102, 1}, {1104, 1}, {1106, 1}, {1107, 1}, {1116, 1}});
    Exec("select pabreperiodo(1, extract(year from current_date)::integer, "
         "extract(month from current_date)::integer, 'ADM')");
    ven_ = Psql(vencimientos_, kClaveUsuario);
    cas_ = Psql(castigos_, kClaveUsuario);
    aut_ = Psql(autoriza_, kClaveUsuario);
    oficial_ = Psql(pld_, kClaveUsuario);
  }
  void TearDown() override {
    CajaSeguridadTest::TearDown();
    PGconn* a = AdminConnection();
    for (const std::string& rol : {vencimientos_, castigos_, autoriza_, pld_, "k" + DbName()})
      PQclear(PQexec(a, ("DROP ROLE IF EXISTS " + rol).c_str()));
    PQfinish(a);
  }

  // The single value a statement of session `c` answers ("" and a failure
  // when it answers none).
  static std::string De(PGconn* c, const std::string& sql) {
    PGresult* r = PQexec(c, sql.c_str());
    std::string v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << sql << ": " << PQresultErrorMessage(r);
    PQclear(r);
    return v;
  }
  // The teller's cancellation of the receipt folio of transaction `tr`; ""
  // or the refusal.
  std::string CancelaFolio(const std::string& tr) {
    const std::string f = Scalar("select fecha || ''', ''' || rtrim(serie) || ''', ' || numero from folio "
                                 "where tipo = 2 and transaccionid = " + tr);
    return Corre(psql_, "select * from fcancelafolio('" + f + ", 'ERROR DE CAPTURA', 'CJR')");
  }
  // A cash transaction of the teller, committed alone: the statements ("%t"
  // its number), then `importe` (a multiple of 100.00) in notes of 100.00,
  // received or, below 0, paid out. Returns its number.
  std::string EnEfectivo(const std::vector<std::string>& lineas, int importe) {
    const std::string tr = Transaccion();
    std::vector<std::string> sql;
    for (std::string s : lineas) {
      for (size_t p = s.find("%t"); p != std::string::npos; p = s.find("%t")) s.replace(p, 2, tr);
      sql.push_back(s);
    }
    sql.push_back("select itabulacion(1, 4, " + std::to_string(importe / 100) + ", 100, " + std::to_string(importe) +
                  ", '', '', '', " + tr + ")");
    EXPECT_EQ(EnTransaccion(sql), "");
    return tr;
  }
  // Everything a cancellation could touch.
  std::string Huella() {
    return Scalar(
        "select md5(string_agg(t, '|' order by t)) from ("
        " select 'c' || c::text from contrato c union all"
        " select 'm' || m::text from movimientoahorro m union all"
        " select 'b' || b::text from abono b union all"
        " select 'a' || a::text from amortizacion a union all"
        " select 'p' || p::text from prestamo p union all"
        " select 'h' || h.prestamoestatuscambioid from prestamoestatuscambio h union all"
        " select 't' || t::text from tabulacion t union all"
        " select 'x' || x::text from transaccion x union all"
        " select 'f' || f::text from folio f union all"
        " select 'v' || v::text from vencimientoinversion v union all"
        " select 'k' || k::text from vencimientoinversioncancelado k union all"
        " select 'z' || z::text from autorizacion z union all"
        " select 'l' || l::text from alertapld l) q(t)");
  }

  std::string vencimientos_, castigos_, autoriza_, pld_;
  PGconn* ven_ = nullptr;
  PGconn* cas_ = nullptr;
  PGconn* aut_ = nullptr;
  PGconn* oficial_ = nullptr;
};

// ---------------------------------------------------------------- maturities

// 50,000.00 at 8 % for 91 days that matured five days ago, paid in on its
// contract date, ISR 0.15 % with no exempt part, its linked account the
// member's savings contract (empty):
//   gross = 50,000.00 x 0.08 x 91 / 360  = 1,011.11
//   ISR   = 50,000.00 x 0.0015 x 91 / 365 =    18.70
//   net   = 1,011.11 - 18.70             =   992.41
// Paid out: the account holds 50,000.00 + 992.41 = 50,992.41 and the
// investment 0.00, cancelled, its interest paid up to its maturity. Reinvested (capital and interest): the
// investment holds and is agreed for 50,992.41, its new term from five
// days ago to 86 days ahead. Cancelling the receipt puts back 50,000.00 in
// the investment, in force from 96 days ago to five days ago, the account
// at 0.00, no maturity recorded and nothing in the till; processed again,
// the maturity gives the same figures.
TEST_F(CancelacionFolioTest, AMaturityIsUndoneWholeAndProcessedAgain) {
  Exec("insert into productop(clave, descripcion, clasificacionproductoid, aceptadepositos, aceptaretiros, "
       "autorizacionretiro, tasa, plazodefault, aplicaisr) values ('TIN', 'PRUEBA INVERSION', 2, 1, 1, 0, 8, 91, 1)");
  Exec("update sucursal set tasaisr = 0.15, parteexentaisr = 0 where sucursalid = 1");
  const struct {
    int reinvierte;
    const char* vencida;  // the investment after its maturity
    const char* cuenta;   // the linked account's balance after it
  } casos[] = {
      {0, "50000.00 0.00 3 -96 -5 -5", "50992.41"},
      {1, "50992.41 50992.41 4 -5 86 -5", "0.00"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.reinvierte);
    Exec("update contrato set saldo = 0 where contratoid = " + contrato_);
    const std::string inv = Scalar("select icontrato(1, 'ADM', 'TIN', 0, " + socio_ +
                                   ", 'ADM', 0, 0, current_date - 96, current_date - 5, 50000, 8, 3, "
                                   "current_date - 96, 0, 0, " + contrato_ + ", 4)");
    Exec("select fdeposito(utransaccionid(1), " + socio_ + ", 0, " + inv +
         ", 'ADM', current_date - 96, '', 50000, 0, '')");
    const auto inversion = [&] {
      return Scalar("select monto || ' ' || saldo || ' ' || estatuscontratoid || ' ' || "
                    "(fechacontrato - current_date) || ' ' || (fechavencimiento - current_date) || ' ' || "
                    "(fechaultimopago - current_date) from contrato where contratoid = " + inv);
    };
    const std::string procesa = "select transaccionid || ' ' || neto from fretiroinversion('X', " + inv +
                                ", 'VEN', to_char(current_date, 'DD/MM/YYYY'), 'TIN', 50000, 0, 0, 91, " +
                                std::to_string(c.reinvierte) + ")";
    const std::string antes = inversion();
    ASSERT_EQ(antes, "50000.00 50000.00 4 -96 -5 -96");

    for (int vez = 1; vez <= 2; ++vez) {
      SCOPED_TRACE(vez);
      const std::string r = De(ven_, procesa);
      const std::string tr = r.substr(0, r.find(' '));
      EXPECT_EQ(r.substr(r.find(' ') + 1), "992.41");
      EXPECT_EQ(inversion(), c.vencida);
      EXPECT_EQ(Saldo(), c.cuenta);
      if (vez == 2) break;

      ASSERT_EQ(CancelaFolio(tr), "");
      EXPECT_EQ(inversion(), antes);
      EXPECT_EQ(Saldo(), "0.00");
      EXPECT_EQ(Scalar("select count(*) from vencimientoinversion where contratoid = " + inv), "0");
      EXPECT_EQ(Scalar("select neto || ' ' || transaccionid from vencimientoinversioncancelado "
                       "where contratoid = " + inv),
                "992.41 " + tr);
      // No cash moved either way: the cancellation counts nothing, and
      // both transactions balance.
      const std::string cancelacion = Scalar("select transaccioncancelacion from folio where transaccionid = " + tr);
      EXPECT_EQ(Scalar("select count(*) from tabulacion where transaccionid in (" + tr + ", " + cancelacion + ")"),
                "0");
      EXPECT_EQ(Scalar("select string_agg(x.aplicado || ':' || x.tabulado, ' ') from (values (" + tr + "), (" +
                       cancelacion + ")) v(t), fcuadretransaccion(v.t) x"),
                "0.00:0 0.00:0");
      // The cut shows the interest the maturity paid and the cancellation
      // took back under the investment's product, netting to nothing.
      if (c.reinvierte == 0)
        EXPECT_EQ(Scalar("select string_agg(tp || ' ' || deposito || ' ' || retiro, ',') from "
                         "rcortecajaresumen(1, current_date, '') where descripcion like 'INTERES%'"),
                  "TIN 992.41 992.41");
      // Its number takes no other line, undone as it is.
      const std::string linea = Corre(ven_, "select * from fdeposito(" + tr + ", " + socio_ + ", 0, " + contrato_ +
                                               ", 'VEN', current_date, '', 500, 0, 'DEPOSITO')");
      EXPECT_EQ(linea.rfind(kSinPrivilegio, 0), 0u) << linea;
      // Due again, on the maturity window's list.
      EXPECT_EQ(De(ven_, "select neto from sprocesarvencimientos(1) where contratoid = " + inv), "992.41");
    }
  }
}

// A maturity whose linked account no longer holds what it paid in, one
// processed before its investment's prior state was kept, and one whose
// reinvested term was moved afterwards: refused in words, nothing written.
TEST_F(CancelacionFolioTest, AMaturityThatCannotBeUndoneWholeIsRefused) {
  Exec("insert into productop(clave, descripcion, clasificacionproductoid, aceptadepositos, aceptaretiros, "
       "autorizacionretiro, tasa, plazodefault, aplicaisr) values ('TIN', 'PRUEBA INVERSION', 2, 1, 1, 0, 8, 91, 0)");
  // 10,000.00 at 8 % for 91 days: net 10,000 x 0.08 x 91 / 360 = 202.22.
  const auto vence = [&](int reinvierte) {
    const std::string inv = Scalar("select icontrato(1, 'ADM', 'TIN', 0, " + socio_ +
                                   ", 'ADM', 0, 0, current_date - 96, current_date - 5, 10000, 8, 3, "
                                   "current_date - 96, 0, 0, " + contrato_ + ", 4)");
    Exec("select fdeposito(utransaccionid(1), " + socio_ + ", 0, " + inv +
         ", 'ADM', current_date - 96, '', 10000, 0, '')");
    return De(ven_, "select transaccionid from fretiroinversion('X', " + inv +
                        ", 'VEN', to_char(current_date, 'DD/MM/YYYY'), 'TIN', 10000, 0, 0, 91, " +
                        std::to_string(reinvierte) + ")");
  };
  const std::string pagada = vence(0), sinEstado = vence(0), movida = vence(1);
  ASSERT_EQ(Saldo(), "20404.44");
  // Each paid-out maturity put 10,000.00 + 202.22 = 10,202.22 into the
  // account; 15,000.00 paid out in cash leaves 5,404.44, less than one of
  // them.
  EnEfectivo({"select * from fretiro(%t, " + socio_ + ", 0, " + contrato_ +
              ", 'CJR', current_date, 'TAH', 15000, 15000, 'RETIRO', 0)"},
             -15000);
  ASSERT_EQ(Saldo(), "5404.44");
  Exec("update vencimientoinversion set fechacontratoanterior = NULL where transaccionid = " + sinEstado);
  Exec("update contrato set fechavencimiento = fechavencimiento + 30 where contratoid = "
       "(select contratoid from vencimientoinversion where transaccionid = " + movida + ")");
  const struct {
    const char* caso;
    std::string tr;
    const char* dice;
  } casos[] = {
      {"la cuenta ya no tiene el dinero", pagada, "saldo negativo"},
      {"procesado sin guardar el estado", sinEstado, "sin guardar c"},
      {"plazo movido despues", movida, "que cambi"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const std::string antes = Huella();
    const std::string error = CancelaFolio(c.tr);
    EXPECT_NE(error.find(c.dice), std::string::npos) << error;
    EXPECT_EQ(Huella(), antes);
  }
}

// ---------------------------------------------------------------- undos after the contract moved on

// 50,000.00 at 8 % for 91 days that matured five days ago, no ISR. An
// early withdrawal of 20,000.00 in cash, cancelled before the maturity is
// processed, puts the 50,000.00 back, and the maturity then pays
// 50,000.00 x 0.08 x 91 / 360 = 1,011.11 as if it never happened. The same
// withdrawal made again and followed by the maturity (paid out, or
// reinvested) cannot be cancelled any more: the maturity closed or renewed
// the investment on the balance the withdrawal left, and the refusal names
// it. A savings account's closing withdrawal is not undone once the
// account is CANCELADO. Nothing is written by a refusal.
TEST_F(CancelacionFolioTest, AnUndoOfAMovementOnAContractALaterOperationClosedIsRefused) {
  Exec("insert into productop(clave, descripcion, clasificacionproductoid, aceptadepositos, aceptaretiros, "
       "autorizacionretiro, tasa, plazodefault, aplicaisr) values ('TIN', 'PRUEBA INVERSION', 2, 1, 1, 0, 8, 91, 0)");
  const auto inversion = [&] {
    const std::string inv = Scalar("select icontrato(1, 'ADM', 'TIN', 0, " + socio_ +
                                   ", 'ADM', 0, 0, current_date - 96, current_date - 5, 50000, 8, 3, "
                                   "current_date - 96, 0, 0, " + contrato_ + ", 4)");
    Exec("select fdeposito(utransaccionid(1), " + socio_ + ", 0, " + inv +
         ", 'ADM', current_date - 96, '', 50000, 0, '')");
    return inv;
  };
  const auto retira = [&](const std::string& contrato, const char* producto, int importe) {
    return EnEfectivo({"select * from fretiro(%t, " + socio_ + ", 0, " + contrato + ", 'CJR', current_date, '" +
                       producto + "', " + std::to_string(importe) + ", " + std::to_string(importe) +
                       ", 'RETIRO', 0)"},
                      -importe);
  };
  const auto vence = [&](const std::string& inv, int reinvierte) {
    return De(ven_, "select neto from fretiroinversion('X', " + inv +
                        ", 'VEN', to_char(current_date, 'DD/MM/YYYY'), 'TIN', 50000, 0, 0, 91, " +
                        std::to_string(reinvierte) + ")");
  };
  const auto saldo = [&](const std::string& c) {
    return Scalar("select saldo from contrato where contratoid = " + c);
  };
  const std::string vencio = Scalar("select to_char(current_date - 5, 'DD/MM/YYYY')");

  // The sound path: undone before the maturity.
  const std::string sano = inversion();
  ASSERT_EQ(CancelaFolio(retira(sano, "TIN", 20000)), "");
  EXPECT_EQ(saldo(sano), "50000.00");
  EXPECT_EQ(vence(sano, 0), "1011.11");
  EXPECT_EQ(Saldo(), "51011.11");

  const std::string pagada = inversion(), reinvertida = inversion();
  const std::string antesDePagar = retira(pagada, "TIN", 20000), antesDeReinvertir = retira(reinvertida, "TIN", 20000);
  vence(pagada, 0);
  vence(reinvertida, 1);
  // A savings account emptied by a withdrawal of its 500.00, then closed.
  const std::string cuenta = Scalar("select icontrato(1, 'ADM', 'TAH', 0, " + socio_ + ", 'ADM', 0, 0, "
                                    "current_date, current_date, 0, 0, 0, current_date, 0, 0, 0, 1)");
  EnEfectivo({"select * from fdeposito(%t, " + socio_ + ", 0, " + cuenta + ", 'CJR', current_date, 'TAH', 500, "
              "500, 'DEPOSITO')"},
             500);
  const std::string cierre = retira(cuenta, "TAH", 500);
  Exec("update contrato set estatuscontratoid = 3 where contratoid = " + cuenta);
  const struct {
    const char* caso;
    std::string tr;
    std::vector<std::string> dice;
  } casos[] = {
      {"vencimiento pagado", antesDePagar,
       {"el retiro de 20,000.00", "TIN", "vencimiento del " + vencio + " (folio VEN-", "la pag\xf3 y la cancel\xf3",
        "cancele primero el recibo de ese vencimiento"}},
      {"vencimiento reinvertido", antesDeReinvertir, {"vencimiento del " + vencio, "la reinvirti\xf3"}},
      {"cuenta cancelada", cierre, {"TAH", "est\xe1 CANCELADO y no acepta movimientos"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const std::string antes = Huella();
    const std::string error = CancelaFolio(c.tr);
    for (const std::string& d : c.dice) EXPECT_NE(error.find(d), std::string::npos) << d << " in " << error;
    EXPECT_EQ(Huella(), antes);
  }
}

// ---------------------------------------------------------------- loan payments

class CancelacionAbonoTest : public CancelacionFolioTest {
 protected:
  void SetUp() override {
    CancelacionFolioTest::SetUp();
    Exec("insert into productoa(clave, descripcion, tipotablaamortizacion, tasanormal, tasamoratorio, "
         "aplicaiva, formulagastocobranza, finalidad) values ('TSIN', 'PRUEBA SIN IVA', 1, 3, 0, 0, 1, 1)");
    // Disbursed 30 days ago; one instalment due today of 1,000.00 capital
    // and 300.00 interest: it owes 1,300.00.
    prestamo_ = Scalar(
        "insert into prestamo(sucursalid, producto, usuario, gestor, promotor, clienteid, estatus, finalidad, "
        "condicionpago, tasaid, monto, noamortizaciones, tasanormal, tasamoratorio, periododias, quincenal, "
        "fechaentrega, fechadispersion, fechaprimerpago, noprestamo) values (1, 'TSIN', 'ADM', 'ADM', 'ADM', " +
        socio_ + ", 3, 1, 1, 1, 1000, 1, 3, 0, 30, 0, current_date - 30, current_date - 30, current_date, "
        "'TSIN-01-000001') returning prestamoid");
    Exec("insert into amortizacion(prestamoid, fecha, monto, interes, numero, fechamoratorio) values (" + prestamo_ +
         ", current_date, 1000, 300, 1, current_date)");
  }
  // The loan's instalments and status, as a payment leaves them.
  std::string Prestamo() {
    return Scalar("select string_agg(a.capitalpagado || ' ' || a.interespagado || ' ' || a.interesbonificado || ' ' "
                  "|| a.estatus, ',') || ' / ' || min(p.estatus) from amortizacion a join prestamo p using (prestamoid) "
                  "where a.prestamoid = " + prestamo_);
  }
  // A payment of `total` with `bonificacion` of normal interest waived
  // under key `llave`, in cash.
  std::string Pago(int total, const std::string& bonificacion = "0", const std::string& llave = "0") {
    return "select * from fabonoprestamo(%t, " + socio_ + ", 0, 0, " + prestamo_ + ", 'CJR', current_date, 0, 0, 0, "
           "0, " + std::to_string(total) + ", " + std::to_string(total) + ", 0, " + bonificacion + ", 0, " + llave +
           ", 0, '')";
  }
  std::string prestamo_;
};

// A key of 100.00 of normal interest, issued for no loan and no member,
// waives 100.00 of the 1,300.00 instalment, which the member pays off with
// 1,200.00: capital 1,000.00 and interest 200.00 paid, 100.00 waived, the
// loan paid off, the key used for this loan and member. Cancelling the
// payment's folio puts the instalment back (nothing paid nor waived,
// owing), the loan in force and the key unused, again for any loan and
// member; the redo takes the key and pays the loan off as the first time.
TEST_F(CancelacionAbonoTest, ACancelledPaymentFreesItsWaiversKeyForTheRedo) {
  const std::string llave =
      De(aut_, "select autorizacionid from iautorizacion(0, 'AUT', to_char(current_date, 'DD/MM/YYYY'), 100, 0, 0, "
               "'CONDONACION DE INTERES', 0, 0)");
  const auto clave = [&] {
    return Scalar("select estatus || ' ' || prestamoid || ' ' || clienteid || ' ' || (utilizada is null) "
                  "from autorizacion where autorizacionid = " + llave);
  };
  const std::string antes = Prestamo();
  ASSERT_EQ(antes, "0.00 0.00 0.00 0 / 3");
  ASSERT_EQ(clave(), "0 0 0 true");
  for (int vez = 1; vez <= 2; ++vez) {
    SCOPED_TRACE(vez);
    const std::string tr = EnEfectivo({Pago(1200, "100", llave)}, 1200);
    EXPECT_EQ(Prestamo(), "1000.00 200.00 100.00 1 / 4");
    EXPECT_EQ(clave(), "1 " + prestamo_ + " " + socio_ + " false");
    if (vez == 2) break;
    ASSERT_EQ(CancelaFolio(tr), "");
    EXPECT_EQ(Prestamo(), antes);
    EXPECT_EQ(clave(), "0 0 0 true");
  }
}

// 500.00 paid, then 100.00, then the loan written off: the first payment
// is not the latest, and the latest was followed by the write-off, which
// cancelling it would leave standing on a loan back in force. Both refused
// in words, nothing written; the loan stays written off.
TEST_F(CancelacionAbonoTest, APaymentFollowedByAWriteOffOrALaterPaymentStays) {
  const std::string primero = EnEfectivo({Pago(500)}, 500), segundo = EnEfectivo({Pago(100)}, 100);
  EXPECT_EQ(De(cas_, "select uprestamocastigo(" + prestamo_ + ", 'CAS', '', current_date)"), prestamo_);
  const struct {
    const char* caso;
    std::string tr;
    const char* dice;
  } casos[] = {
      {"abono seguido de otro", primero, "no es el "},
      {"abono seguido del castigo", segundo, "pas\xf3 de VIGENTE a CASTIGADO"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const std::string antes = Huella();
    const std::string error = CancelaFolio(c.tr);
    EXPECT_NE(error.find(c.dice), std::string::npos) << error;
    EXPECT_EQ(Huella(), antes);
  }
  EXPECT_EQ(Scalar("select estatus || ' ' || (fechacastigo = current_date) from prestamo where prestamoid = " +
                   prestamo_),
            "6 true");
}

// The member pays the loan off (1,300.00, folio of `pago`), and puts in
// and takes out 500.00 (folio of `retiro`): it owes nothing and holds
// nothing, and leaves (BAJA). Cancelling either folio would give it the
// loan back to owe (VIGENTE, 1,300.00) or 500.00 in its contract: refused
// in words while it is in BAJA, nothing written. Back as a member, both
// cancellations go through as any other.
TEST_F(CancelacionAbonoTest, AnUndoGivesNothingBackToAMemberWhoLeft) {
  const std::string pago = EnEfectivo({Pago(1300)}, 1300);
  EnEfectivo({Deposito("%t", "500")}, 500);
  const std::string retiro = EnEfectivo({"select * from fretiro(%t, " + socio_ + ", 0, " + contrato_ +
                                         ", 'CJR', current_date, 'TAH', 500, 500, 'RETIRO', 0)"},
                                        -500);
  ASSERT_EQ(Prestamo(), "1000.00 300.00 0.00 1 / 4");
  ASSERT_EQ(Saldo(), "0.00");
  // Whatever else the member held in the template is settled first: it
  // leaves with nothing, as the member file requires.
  Exec("update contrato set saldo = 0 where clienteid = " + socio_);
  Exec("update prestamo set estatus = 5 where clienteid = " + socio_ + " and prestamoid <> " + prestamo_ +
       " and estatus in (1, 2, 3, 6)");
  const std::string clave = Scalar("select coalesce(nullif(btrim(clave), ''), clienteid::text) from cliente "
                                   "where clienteid = " + socio_);
  Exec("update cliente set estatusclienteid = 3 where clienteid = " + socio_);
  const struct {
    const char* caso;
    std::string tr;
    const char* dice;
  } casos[] = {
      {"abono que liquid\xf3", pago, "le devolver\xed" "a los pr\xe9stamos TSIN-01-000001 (VIGENTE)"},
      {"retiro", retiro, "le devolver\xed" "a 500.00 en sus contratos TAH "},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const std::string antes = Huella();
    const std::string error = CancelaFolio(c.tr);
    EXPECT_NE(error.find("El socio " + clave + " est\xe1 dado de BAJA: cancelar el folio CJR-"), std::string::npos)
        << error;
    EXPECT_NE(error.find(c.dice), std::string::npos) << error;
    EXPECT_EQ(Huella(), antes);
  }
  Exec("update cliente set estatusclienteid = 2 where clienteid = " + socio_);
  EXPECT_EQ(CancelaFolio(pago), "");
  EXPECT_EQ(Prestamo(), "0.00 0.00 0.00 0 / 3");
  EXPECT_EQ(CancelaFolio(retiro), "");
  EXPECT_EQ(Saldo(), "500.00");
}

// ---------------------------------------------------------------- the bank deposit's entry

// A cash deposit of 500.00 by cheque sent to the bank: the folio names its
// entry. That deposit cancelled with its entry (as the treasury of an
// earlier version did) and sent again: the folio names the new entry, the
// one that stands. The folio cancelled, which cancels the deposit that
// stood: it names none.
TEST_F(CancelacionFolioTest, AFolioNamesTheBankDepositEntryThatStands) {
  Exec("INSERT INTO catalogo(cuenta, acumula, nombre, rubro, naturaleza, tipo, nivel) SELECT '1101-01-009', acumula, "
       "'CAJA DEL CAJERO', rubro, naturaleza, tipo, nivel FROM catalogo WHERE cuenta = '1101-01-001'");
  Exec("UPDATE usuario SET cuenta = '1101-01-009' WHERE serie = 'CJR'");
  const std::string tr = Transaccion();
  const std::string envia =
      "select * from fdepositobancocaja(" + tr + ", 1, 'CJR', current_date, 500, 'DEPOSITO', 'X', 'X')";
  ASSERT_EQ(EnTransaccion({Deposito(tr, "500"), Cheque(tr, "500"), envia}), "");
  const auto entrada = [&](const std::string& cancelado) {
    return Scalar("select string_agg(rtrim(p.tipo) || '-' || p.numero, ',' order by m.movibancoid) from movibanco m "
                  "join poliza p using (polizaid) where m.transaccionid = " + tr + " and m.cancelado = " + cancelado);
  };
  const auto nombra = [&] {
    const std::string folio = Scalar("select numero from folio where transaccionid = " + tr);
    return De(psql_, "select coalesce(poliza, '') || '|' from rfolios(1, current_date, current_date, 'CJR', 0) "
                     "where folio = " + folio);
  };
  const std::string primera = entrada("0");
  EXPECT_EQ(nombra(), primera + "|");
  Exec("update movibanco set cancelado = 1 where transaccionid = " + tr);
  Exec("update poliza set cancelada = 1 where polizaid in (select polizaid from movibanco where transaccionid = " +
       tr + ")");
  ASSERT_EQ(EnTransaccion({envia}), "");
  const std::string segunda = entrada("0");
  ASSERT_NE(segunda, primera);
  EXPECT_EQ(nombra(), segunda + "|");
  ASSERT_EQ(CancelaFolio(tr), "");
  EXPECT_EQ(entrada("1"), primera + "," + segunda);
  EXPECT_EQ(nombra(), "|");
}

// ---------------------------------------------------------------- one lock order

// Folio T is one transfer: 300.00 from contract A to B (200.00) and C
// (100.00), A < B < C by id. A third session holds B. The teller cancels T
// while a second teller moves 30.00 from A to C: the cancellation takes A
// first, as the register does, so the register waits for it instead of
// holding A against it; when B is let go both go through: A 1,000.00 -
// 300.00 + 300.00 - 30.00 = 970.00, B 0.00, C 30.00. A cancellation that
// cannot have its rows within its session's lock limit says so in words
// and writes nothing.
TEST_F(CancelacionFolioTest, ACancellationAndARegisterTakeTheirLocksInOneOrder) {
  const auto abre = [&] {
    return Scalar("select icontrato(1, 'ADM', 'TAH', 0, " + socio_ + ", 'ADM', 0, 0, current_date, current_date, "
                  "0, 0, 0, current_date, 0, 0, 0, 1)");
  };
  const std::string a = contrato_, b = abre(), c = abre();
  ASSERT_LT(std::stoi(a), std::stoi(b));
  ASSERT_LT(std::stoi(b), std::stoi(c));
  EnEfectivo({Deposito("%t", "1000")}, 1000);
  const auto linea = [&](const std::string& funcion, const std::string& contrato, int monto, const std::string& tr) {
    return "select * from " + funcion + "(" + tr + ", " + socio_ + ", 0, " + contrato +
           ", 'CJR', current_date, 'TAH', " + std::to_string(monto) + ", 0, 'TRASPASO'" +
           (funcion == "fretiro" ? ", 0)" : ")");
  };
  const std::string t = Transaccion();
  ASSERT_EQ(EnTransaccion({"select fbloqueatransaccion('{" + a + "," + b + "," + c + "}', '{}')",
                           linea("fretiro", a, 300, t), linea("fdeposito", b, 200, t),
                           linea("fdeposito", c, 100, t)}),
            "");
  const auto saldos = [&] {
    return Scalar("select string_agg(saldo::text, ' ' order by contratoid) from contrato where contratoid in (" + a +
                  ", " + b + ", " + c + ")");
  };
  ASSERT_EQ(saldos(), "700.00 200.00 100.00");
  const std::string folio = Scalar("select fecha || ''', ''' || rtrim(serie) || ''', ' || numero from folio "
                                   "where transaccionid = " + t);
  const std::string cancela = "select * from fcancelafolio('" + folio + ", 'ERROR DE CAPTURA', 'CJR')";

  // Another teller holds B; the teller cancels in its session and
  // registers in a second one.
  const std::string otroCajero = "k" + DbName();
  CreaUsuario("CJK", otroCajero, kClaveUsuario, {{312, 1}});
  PGconn* tercero = Psql(otroCajero, kClaveUsuario);
  PGconn* cancelador = psql_;
  PGconn* registrador = Psql(cajero_, kClaveUsuario);
  const auto espera = [&](PGconn* sesion) {
    const std::string pid = std::to_string(PQbackendPID(sesion));
    for (int i = 0; i < 1000; ++i) {
      if (Scalar("select count(*) from pg_stat_activity where pid = " + pid + " and wait_event_type = 'Lock'") == "1")
        return true;
      usleep(10000);
    }
    return false;
  };
  const auto resultado = [](PGconn* sesion) {
    std::string error;
    while (PGresult* r = PQgetResult(sesion)) {
      const ExecStatusType st = PQresultStatus(r);
      if (error.empty() && st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) error = PQresultErrorMessage(r);
      PQclear(r);
    }
    return error;
  };

  // Within a lock limit, while B is held: refused in words, nothing written.
  ASSERT_EQ(Corre(tercero, "begin"), "");
  ASSERT_EQ(Corre(tercero, "select fbloqueatransaccion('{" + b + "}', '{}')"), "");
  {
    const std::string antes = Huella();
    ASSERT_EQ(Corre(cancelador, "set lock_timeout = '300ms'"), "");
    const std::string error = Corre(cancelador, cancela);
    EXPECT_EQ(error.rfind("55P03 ", 0), 0u) << error;
    EXPECT_NE(error.find("no se pudo cancelar: otra operaci\xf3n tiene en uso sus contratos o pr\xe9stamos; intente "
                         "de nuevo"),
              std::string::npos)
        << error;
    EXPECT_EQ(error.find("lock"), std::string::npos) << error;
    EXPECT_EQ(Huella(), antes);
    ASSERT_EQ(Corre(cancelador, "reset lock_timeout"), "");
  }

  // Without one: the cancellation waits for B holding A, the register
  // waits for A.
  const std::string t2 = Transaccion();
  ASSERT_EQ(PQsendQuery(cancelador, cancela.c_str()), 1);
  ASSERT_TRUE(espera(cancelador));
  const std::string registro = "begin; select fbloqueatransaccion('{" + a + "," + c + "}', '{}'); " +
                               linea("fretiro", a, 30, t2) + "; " + linea("fdeposito", c, 30, t2) + "; commit";
  ASSERT_EQ(PQsendQuery(registrador, registro.c_str()), 1);
  ASSERT_TRUE(espera(registrador));
  ASSERT_EQ(Corre(tercero, "commit"), "");
  EXPECT_EQ(resultado(cancelador), "");
  EXPECT_EQ(resultado(registrador), "");
  EXPECT_EQ(saldos(), "970.00 0.00 30.00");
  EXPECT_EQ(Scalar("select cancelado from folio where transaccionid = " + t), "1");
}

// ---------------------------------------------------------------- anti-money-laundering figures

// 40,000.00 in cash this morning, then 120,000.00: UMBRAL 1 (one operation
// of 100,000.00 or more) for 120,000.00 and UMBRAL 2 (150,000.00 in 24
// hours) for 40,000 + 120,000 = 160,000.00. The 120,000.00 deposit's folio
// cancelled: its alerts count in no report and the month's cash is
// 40,000.00. The same deposit made again raises its two alerts as the
// first time, the 24 hours summing 40,000 + 0 + 120,000 = 160,000.00 (not
// 280,000.00), and the month's cash is 160,000.00.
TEST_F(CancelacionFolioTest, ACancelledCashDepositCountsInNoPreventionFigure) {
  const auto deposita = [&](int importe) {
    const std::string tr = EnEfectivo({Deposito("%t", std::to_string(importe))}, importe);
    De(psql_, "select count(*) from fbuscaalertapld(" + tr + ")");
    return tr;
  };
  const auto alertas = [&](const std::string& tr) {
    return Scalar("select coalesce(string_agg(regla || ' ' || monto, ', ' order by regla), '') from alertapld "
                  "where transaccionid = " + tr);
  };
  // What the compliance officer's reports show of transaction `tr`.
  const auto reportes = [&](const std::string& tr) {
    const std::string ids = Scalar("select coalesce(string_agg(alertapldid::text, ','), '0') from alertapld "
                                   "where transaccionid = " + tr);
    const std::string dice = "'%TRANSACCION " + tr + ")%'";
    return De(oficial_, "select (select count(*) from ropr(1, current_date, current_date) where descripcion like " +
                            dice + ") || ' ' || (select coalesce(max(monto), '') from ropr(1, current_date, "
                            "current_date) where descripcion like " + dice + ") || ' ' || "
                            "(select count(*) from smonitoreopld(1, current_date, current_date) where alertapldid in (" +
                            ids + ")) || ' ' || (select count(*) from salertaspld(1, extract(year from current_date)"
                            "::integer, extract(month from current_date)::integer) where alerta like " + dice + ")");
  };
  const auto mes = [&] { return De(psql_, "select efectivo from fdepositomensualefectivo(" + socio_ + ")"); };

  EXPECT_EQ(alertas(deposita(40000)), "");
  const std::string cancelado = deposita(120000);
  EXPECT_EQ(alertas(cancelado), "UMBRAL 1 120000.00, UMBRAL 2 160000.00");
  EXPECT_EQ(reportes(cancelado), "1 120000.00 2 2");

  ASSERT_EQ(CancelaFolio(cancelado), "");
  EXPECT_EQ(reportes(cancelado), "0  0 0");
  EXPECT_EQ(mes(), "40000.00");
  // Kept as they were raised, for the record.
  EXPECT_EQ(alertas(cancelado), "UMBRAL 1 120000.00, UMBRAL 2 160000.00");

  const std::string otraVez = deposita(120000);
  EXPECT_EQ(alertas(otraVez), "UMBRAL 1 120000.00, UMBRAL 2 160000.00");
  EXPECT_EQ(reportes(otraVez), "1 120000.00 2 2");
  EXPECT_EQ(mes(), "160000.00");
}


// Another transaction's sum of 24 hours leaves the cancelled cash out too:
// 40,000.00 this morning, 120,000.00, then 20,000.00, the last raising
// UMBRAL 2 for 40,000 + 120,000 + 20,000 = 180,000.00. The 120,000.00
// folio cancelled, the third's alert stands (its own operation stands) and
// every list shows its sum by the rule, 40,000 + 0 + 20,000 = 60,000.00,
// its text naming the 180,000.00 it was raised with; the alert's row keeps
// that figure.
TEST_F(CancelacionFolioTest, AnotherAlertsSumOf24HoursLeavesTheCancelledCashOut) {
  const auto deposita = [&](int importe) {
    const std::string tr = EnEfectivo({Deposito("%t", std::to_string(importe))}, importe);
    De(psql_, "select count(*) from fbuscaalertapld(" + tr + ")");
    return tr;
  };
  deposita(40000);
  const std::string cancelado = deposita(120000);
  const std::string tercero = deposita(20000);
  const std::string alerta =
      Scalar("select alertapldid from alertapld where regla = 'UMBRAL 2' and transaccionid = " + tercero);
  ASSERT_NE(alerta, "");
  // The officer includes it in the unusual operations.
  Exec("update alertapld set incluir = 1 where alertapldid = " + alerta);
  const std::string mes = "1, extract(year from current_date)::integer, extract(month from current_date)::integer";
  const std::string dice = "'%TRANSACCION " + tercero + "%'";
  const std::string folio = Scalar("select numero from folio where tipo = 2 and transaccionid = " + tercero);
  const auto listas = [&] {
    return De(oficial_,
              "select concat_ws(' | ', "
              "(select monto from smonitoreopld(1, current_date, current_date) where alertapldid = " + alerta + "), "
              "(select monto from sanalisisalertas(1, current_date, current_date) where folio = '" + folio + "'), "
              "(select alerta || ' = ' || monto from salertaspld(" + mes + ") where alerta like " + dice +
              " and alerta like 'EFECTIVO DEL SOCIO%'), "
              "(select descripcion from ropi(1, current_date, current_date) where descripcion like " + dice + "))");
  };
  EXPECT_EQ(listas(),
            "180000.00 | 180000.00 | EFECTIVO DEL SOCIO EN 24 HORAS: 180,000.00 (UMBRAL 150,000.00, TRANSACCION " +
                tercero + ") = 180000.00 | DEPOSITO: EFECTIVO DEL SOCIO EN 24 HORAS: 180,000.00 (UMBRAL 150,000.00, "
                "TRANSACCION " + tercero + ")");

  ASSERT_EQ(CancelaFolio(cancelado), "");
  const std::string porRegla = "EFECTIVO DEL SOCIO EN 24 HORAS: 60,000.00 (UMBRAL 150,000.00, TRANSACCION " + tercero +
                               ", AL GENERARSE 180,000.00)";
  EXPECT_EQ(listas(), "60000.00 | 60000.00 | " + porRegla + " = 60000.00 | DEPOSITO: " + porRegla);
  // The rule's one place, and the row as raised.
  EXPECT_EQ(Scalar("select fefectivo24horas(" + tercero + ", " + socio_ + ")"), "60000.00");
  EXPECT_EQ(Scalar("select monto from alertapld where alertapldid = " + alerta), "180000.00");
  // The undo keeps what the data must be: each transaction, the cancellation's
  // own included, balances its count, and each alert's cash is its member's.
  EXPECT_EQ(Rows("select invariante, clave, detalle from auditoria.audita()"), std::vector<std::vector<std::string>>{});
}

}  // namespace
