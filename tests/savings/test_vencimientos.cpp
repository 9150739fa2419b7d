// The money rules of savings behind the cash desk: the accrual of savings
// and investments by month, and the processing of an investment's maturity
// (interest, ISR, reinvestment or payment into the linked contract).
#include <gtest/gtest.h>

#include <wx/string.h>

#include "../savings_fixture.h"

namespace {

class VencimientoTest : public SavingsTest {
 protected:
  int eje = 0;  // the member's savings contract linked to the investments

  void SetUp() override {
    SavingsTest::SetUp();
    eje = NuevoContrato("TAH");
    Exec("update productop set aplicaisr = 1 where clave = 'TIN'");
    Exec("update sucursal set tasaisr = 0.15, parteexentaisr = 0 where sucursalid = 1");
  }

  // 50,000.00 at 8 % (or the amount and rate given) for 91 days that
  // matured five days ago, paid in on its contract date (`pagado`: what
  // was paid in, "" for the whole amount, "0" for nothing).
  int Inversion(int accion, int cuentaeje, const std::string& monto = "50000", const std::string& tasa = "8",
                const std::string& pagado = "") {
    int id = std::stoi(Scalar(
        "select icontrato(1, 'ADM', 'TIN', 0, " + std::to_string(socio) +
        ", 'ADM', 0, 0, current_date - 96, current_date - 5, " + monto + ", " + tasa + ", " +
        std::to_string(accion) + ", current_date - 96, 0, 0, " + std::to_string(cuentaeje) + ", 4)"));
    const std::string deposito = pagado.empty() ? monto : pagado;
    if (deposito != "0") Deposita(id, deposito, "current_date - 96");
    return id;
  }
  // A deposit into a contract by the cash desk's function, dated `fecha`.
  void Deposita(int id, const std::string& monto, const std::string& fecha) {
    Exec("select fdeposito(utransaccionid(1), " + std::to_string(socio) + ", 0, " + std::to_string(id) +
         ", 'ADM', " + fecha + ", '', " + monto + ", " + monto + ", '')");
  }

  // fretiroinversion as the maturity window sends it; "" or the server's
  // error. The server's notes, when it answered, in `aviso`.
  std::string Procesa(int id, int reinvierte, const std::string& monto = "50000",
                      const std::string& fecha = "to_char(current_date, 'DD/MM/YYYY')") {
    std::string sql = "select * from fretiroinversion('X', " + std::to_string(id) + ", 'ADM', " + fecha +
                      ", 'TIN', " + monto + ", 0, 0, 91, " + std::to_string(reinvierte) + ")";
    PGresult* r = PQexec(Checker(), sql.c_str());
    const bool bien = PQresultStatus(r) == PGRES_TUPLES_OK;
    // The session speaks ISO-8859-1.
    auto utf8 = [](const char* latin1) { return wxString(latin1, wxConvISO8859_1).utf8_string(); };
    std::string err = bien ? "" : utf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
    aviso = bien && PQntuples(r) > 0 ? utf8(PQgetvalue(r, 0, 5)) : "";
    PQclear(r);
    return err;
  }
  std::string aviso;
  std::string Contrato(int id) {
    return Scalar("select monto || '|' || saldo || '|' || estatuscontratoid || '|' || "
                  "(fechacontrato = current_date - 5) || '|' || (fechavencimiento - current_date) "
                  "from contrato where contratoid = " + std::to_string(id));
  }
  // The movements a maturity wrote (the deposits paying the investments in
  // carry no concept).
  std::string Movimientos() {
    return Scalar("select string_agg(contratoid || ':' || tipo || ':' || monto || ':' || saldo, ' ' "
                  "order by movimientoid) from movimientoahorro where concepto <> ''");
  }
};

TEST_F(VencimientoTest, ListShowsInterestIsrAndNet) {
  int id = Inversion(3, eje);
  Table rows = Rows("select contratoid, producto, monto, diasplazo, diaspago, bruto, isr, neto, "
                    "accionvencimiento, saldo from sprocesarvencimientos(0)");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{std::to_string(id), "TIN", "50000.00", "91", "91",
                                                "1011.11", "18.70", "992.41", "3", "50000.00"}));
  // An exempt part comes off the base of the ISR only.
  Exec("update sucursal set parteexentaisr = 20000 where sucursalid = 1");
  EXPECT_EQ(Scalar("select isr || '|' || neto from sprocesarvencimientos(0)"), "11.22|999.89");
  // No ISR when the product does not apply it; another branch lists nothing.
  Exec("update productop set aplicaisr = 0 where clave = 'TIN'");
  EXPECT_EQ(Scalar("select isr || '|' || neto from sprocesarvencimientos(0)"), "0.00|1011.11");
  EXPECT_EQ(Count("from sprocesarvencimientos(2)"), 0);
  // Not yet due, or not in force: not listed.
  Exec("update contrato set fechavencimiento = current_date + 1 where contratoid = " + std::to_string(id));
  EXPECT_EQ(Count("from sprocesarvencimientos(0)"), 0);
}

// Interest and ISR on what the investment held over its term, not on what
// was agreed: 10,000.00 at 8.5 % for 30 days, ISR 0.15 % with nothing
// exempt.
TEST_F(VencimientoTest, InterestAndTaxAreOnTheCapitalTheInvestmentHeld) {
  struct Caso {
    const char* caso;
    const char* pagado;  // amount paid in
    const char* dia;     // the day it was paid in
    const char* figuras;  // capital | gross | ISR | net | balance
  };
  const Caso casos[] = {
      // 10000 x 0.085 x 30 / 360 = 70.83; 10000 x 0.0015 x 30 / 365 = 1.23
      {"paid in whole on the first day", "10000", "current_date - 35", "10000.00|70.83|1.23|69.60|10000.00"},
      // 5000 x 0.085 x 30 / 360 = 35.42; 5000 x 0.0015 x 30 / 365 = 0.62
      {"half paid in", "5000", "current_date - 35", "5000.00|35.42|0.62|34.80|5000.00"},
      // held 20 of 30 days: 10000 x 20 / 30 = 6,666.67; x 0.085 x 30 / 360 = 47.22;
      // 6666.67 x 0.0015 x 30 / 365 = 0.82
      {"paid in on the eleventh day", "10000", "current_date - 25", "6666.67|47.22|0.82|46.40|10000.00"},
      {"never paid in", "0", "", "0.00|0.00|0.00|0.00|0.00"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.caso);
    Exec("delete from movimientoahorro where contratoid <> " + std::to_string(eje));
    Exec("delete from contrato where contratoid <> " + std::to_string(eje));
    const int id = std::stoi(Scalar("select icontrato(1, 'ADM', 'TIN', 0, " + std::to_string(socio) +
                                    ", 'ADM', 0, 0, current_date - 35, current_date - 5, 10000, 8.5, 1, "
                                    "current_date - 35, 0, 0, " + std::to_string(eje) + ", 4)"));
    if (std::string(k.pagado) != "0") Deposita(id, k.pagado, k.dia);
    EXPECT_EQ(Scalar("select i.capital || '|' || v.bruto || '|' || v.isr || '|' || v.neto || '|' || v.saldo "
                     "from sprocesarvencimientos(0) v, finteresvencimiento(v.contratoid) i"),
              k.figuras);
  }
}

// An investment nobody paid in is cancelled at maturity, whatever was
// ticked: no money moves, no transaction number is drawn, and the answer
// names it. One half paid in earns on its half; reinvested, its new term is
// agreed at what it holds.
TEST_F(VencimientoTest, NoPesoIsPaidThatTheInvestmentDoesNotHold) {
  const int vacia = Inversion(3, eje, "10000", "8.5", "0");
  const std::string numero = NoContrato(vacia);
  const std::string transacciones = Scalar("select count(*) from transaccion");
  for (int reinvierte : {1, 0}) {
    SCOPED_TRACE(reinvierte);
    if (reinvierte == 0)
      Exec("delete from vencimientoinversion; update contrato set estatuscontratoid = 4 where contratoid = " +
           std::to_string(vacia));
    ASSERT_EQ(Procesa(vacia, reinvierte, "10000"), "");
    EXPECT_EQ(aviso, "La inversión " + numero + " no recibió depósito: se canceló sin intereses");
    EXPECT_EQ(Contrato(vacia), "10000.00|0.00|3|false|-5");
    EXPECT_EQ(Movimientos(), "");
    EXPECT_EQ(Scalar("select transaccionid || '|' || bruto || '|' || neto from vencimientoinversion"), "0|0.00|0.00");
  }
  EXPECT_EQ(Scalar("select count(*) from transaccion"), transacciones);

  // 5,000.00 of 50,000.00 at 8 % over 91 days, ISR 0.15 %:
  //   gross 5000 x 0.08 x 91 / 360 = 101.11, ISR 5000 x 0.0015 x 91 / 365 = 1.87, net 99.24;
  //   the new term: 5,000.00 + 99.24 = 5,099.24.
  const int media = Inversion(3, eje, "50000", "8", "5000");
  ASSERT_EQ(Procesa(media, 1), "");
  EXPECT_EQ(aviso, "La inversión " + NoContrato(media) +
                       " ganó intereses sobre 5,000.00, lo que tuvo depositado, y no sobre los 50,000.00 pactados");
  EXPECT_EQ(Contrato(media), "5099.24|5099.24|4|true|86");
  EXPECT_EQ(Scalar("select bruto || '|' || isr || '|' || neto from vencimientoinversion where contratoid = " +
                   std::to_string(media)),
            "101.11|1.87|99.24");
}

// The simulator and the maturity withhold by one rule and round the whole
// term once. 80,000.00 at 8.5 % for 91 days, ISR 0.97 % a year on what is
// above the 20,000.00 exempt:
//   gross 80000 * 0.085 * 91 / 360 = 1,718.89 (the simulator's rows, each the
//         interest to its end less that to the row before: 566.67, 566.66,
//         566.67, 18.89; rounding each 30 days gave 1,718.90);
//   ISR   60000 * 0.0097 * 91 / 365 = 145.10 (rows 47.84, 47.83, 47.84, 1.59;
//         on the whole 80,000.00 the simulator withheld 193.47);
//   net   1,718.89 - 145.10 = 1,573.79.
TEST_F(VencimientoTest, TheSimulatorAndTheMaturityGiveTheSameGrossTaxAndNet) {
  Exec("update sucursal set tasaisr = 0.97, parteexentaisr = 20000 where sucursalid = 1");
  const int id = Inversion(1, eje, "80000", "8.5");
  EXPECT_EQ(Rows("select dias, interesbruto, isr, interesneto from "
                 "fsimuladorcaptacion(1, 'TIN', 80000, 91, current_date - 96)"),
            (Table{{"30", "566.67", "47.84", "518.83"},
                   {"30", "566.66", "47.83", "518.83"},
                   {"30", "566.67", "47.84", "518.83"},
                   {"1", "18.89", "1.59", "17.30"}}));
  EXPECT_EQ(Scalar("select sum(interesbruto) || '|' || sum(isr) || '|' || sum(interesneto) from "
                   "fsimuladorcaptacion(1, 'TIN', 80000, 91, current_date - 96)"),
            "1718.89|145.10|1573.79");
  EXPECT_EQ(Scalar("select bruto || '|' || isr || '|' || neto from sprocesarvencimientos(0)"),
            "1718.89|145.10|1573.79");
  ASSERT_EQ(Procesa(id, 0, "80000"), "");
  EXPECT_EQ(Scalar("select bruto || '|' || isr || '|' || neto from vencimientoinversion"), "1718.89|145.10|1573.79");
  EXPECT_EQ(Saldo(eje), "81573.79");
  // A product that does not withhold: no ISR in either.
  Exec("update productop set aplicaisr = 0 where clave = 'TIN'");
  EXPECT_EQ(Scalar("select sum(isr) from fsimuladorcaptacion(1, 'TIN', 80000, 91, current_date - 96)"), "0.00");
}

TEST_F(VencimientoTest, ReinvestingCapitalAndInterestAddsTheNetAndRestartsTheTerm) {
  int id = Inversion(3, eje);
  ASSERT_EQ(Procesa(id, 1), "");
  EXPECT_EQ(aviso, "");
  EXPECT_EQ(Contrato(id), "50992.41|50992.41|4|true|86");
  EXPECT_EQ(Movimientos(), std::to_string(id) + ":D:992.41:50992.41");
  EXPECT_EQ(Scalar("select bruto || '|' || isr || '|' || neto || '|' || reinvertido || '|' || tasa "
                   "from vencimientoinversion"), "1011.11|18.70|992.41|1|8.000000");
  // The same row a second time: refused, nothing changes.
  std::string otra = Procesa(id, 1);
  EXPECT_NE(otra, "");
  EXPECT_EQ(Contrato(id), "50992.41|50992.41|4|true|86");
  EXPECT_EQ(Count("from movimientoahorro where concepto <> ''"), 1);
  EXPECT_EQ(Count("from sprocesarvencimientos(0)"), 0);
}

TEST_F(VencimientoTest, ReinvestingCapitalPaysTheNetIntoTheLinkedContract) {
  int id = Inversion(4, eje);
  ASSERT_EQ(Procesa(id, 1), "");
  EXPECT_EQ(Contrato(id), "50000.00|50000.00|4|true|86");
  EXPECT_EQ(Saldo(eje), "992.41");
}

TEST_F(VencimientoTest, PayingOutCreditsCapitalAndNetAndCancelsTheInvestment) {
  int id = Inversion(1, eje);
  ASSERT_EQ(Procesa(id, 0), "");
  EXPECT_EQ(Saldo(eje), "50992.41");
  EXPECT_EQ(Scalar("select saldo || '|' || estatuscontratoid from contrato where contratoid = " +
                   std::to_string(id)), "0.00|3");
  EXPECT_EQ(Movimientos(), std::to_string(id) + ":R:50000.00:0.00 " + std::to_string(eje) +
                               ":D:50992.41:50992.41");
  // Both movements belong to one new cash transaction with one receipt.
  EXPECT_EQ(Count("from (select distinct transaccionid, folioid from movimientoahorro where concepto <> '') x"), 1);
  // Twice: refused, nothing changes.
  EXPECT_NE(Procesa(id, 0), "");
  EXPECT_EQ(Saldo(eje), "50992.41");
  EXPECT_EQ(Count("from movimientoahorro where concepto <> ''"), 2);
}

// Without a linked contract the money goes to the member's contract of the
// product's yield product; with none, the maturity is refused naming what
// to open, and nothing is written.
TEST_F(VencimientoTest, AnInvestmentWithoutALinkedContractPaysIntoItsYieldProductsContract) {
  const int sin = Inversion(1, 0);
  const std::string numero = NoContrato(sin);
  EXPECT_EQ(Procesa(sin, 0), "La inversión " + numero +
                                 " no tiene una cuenta eje a donde depositar y su producto TIN no tiene producto de "
                                 "rendimiento: ligue uno de los contratos de ahorro del socio");
  Exec("update productop set productorendimiento = 'TAU' where clave = 'TIN'");
  EXPECT_EQ(Procesa(sin, 0), "La inversión " + numero +
                                 " no tiene una cuenta eje a donde depositar: abra al socio un contrato TAU (PRUEBA "
                                 "AHORRO AUTORIZADO) o ligue uno de sus contratos de ahorro");
  EXPECT_EQ(Movimientos(), "");
  EXPECT_EQ(Count("from vencimientoinversion"), 0);
  // A cancelled contract of that product does not count; an open one takes the money.
  const int cancelado = NuevoContrato("TAU", 3);
  const int rendimiento = NuevoContrato("TAU");
  ASSERT_EQ(Procesa(sin, 0), "");
  EXPECT_EQ(aviso, "La inversión " + numero + " no tenía cuenta eje: pagó en TAU " + NoContrato(rendimiento) +
                       ", el contrato de su producto de rendimiento");
  EXPECT_EQ(Saldo(rendimiento), "50992.41");
  EXPECT_EQ(Saldo(cancelado), "0.00");
  EXPECT_EQ(Saldo(eje), "0.00");
  // Reinvesting with the interest paid out (action 4) pays it there too.
  const int cuatro = Inversion(4, 0);
  ASSERT_EQ(Procesa(cuatro, 1), "");
  EXPECT_EQ(Saldo(rendimiento), "51984.82");
}

TEST_F(VencimientoTest, RefusedMaturities) {
  int id = Inversion(3, eje);
  // A stale row (the amount changed since the list was read).
  EXPECT_NE(Procesa(id, 1, "49000").find("actualice la lista"), std::string::npos);
  // Not due yet; not an investment; a processing date after today.
  EXPECT_NE(Procesa(id, 1, "50000", "to_char(current_date + 1, 'DD/MM/YYYY')").find("fecha futura"),
            std::string::npos);
  Exec("update contrato set fechavencimiento = current_date + 3 where contratoid = " + std::to_string(id));
  EXPECT_NE(Procesa(id, 1).find("no se procesa"), std::string::npos);
  EXPECT_NE(Procesa(eje, 0).find("no es una inversi"), std::string::npos);
  EXPECT_EQ(Movimientos(), "");
  EXPECT_EQ(Count("from vencimientoinversion"), 0);
  EXPECT_EQ(Saldo(id), "50000.00");
}

TEST_F(VencimientoTest, SavingsAccrualAveragesTheDailyBalance) {
  int id = NuevoContrato("TAH");
  Exec("update contrato set tasa = 6 where contratoid = " + std::to_string(id));
  Exec("select fdeposito(901, " + std::to_string(socio) + ", 0, " + std::to_string(id) +
       ", 'ADM', '2025-06-01', '', 10000, 0, '')");
  Exec("select fdeposito(902, " + std::to_string(socio) + ", 0, " + std::to_string(id) +
       ", 'ADM', '2025-06-16', '', 10000, 0, '')");
  Table rows = Rows("select producto, tasa, saldopromedio, interes from sdevengamientoahorro(0, 2025, 6)");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"TAH", "6.000000", "15000.00", "75.00"}));
  // July holds 20,000.00 every day: 20,000 x 0.06 x 31 / 360 = 103.33.
  EXPECT_EQ(Scalar("select saldopromedio || '|' || interes from sdevengamientoahorro(1, 2025, 7)"),
            "20000.00|103.33");
  EXPECT_EQ(Count("from sdevengamientoahorro(0, 2025, 5)"), 0);   // nothing yet
  EXPECT_EQ(Count("from sdevengamientoahorro(0, 2025, 13)"), 0);  // no such month
  EXPECT_EQ(Count("from sdevengamientoahorro(2, 2025, 6)"), 0);   // another branch
}

TEST_F(VencimientoTest, InvestmentAccrualCountsTheDaysOfTheMonthWithinTheTerm) {
  // 50,000.00 at 8 % from 20/05/2025 to 19/08/2025, paid in the first day.
  const int id = std::stoi(Scalar("select icontrato(1, 'ADM', 'TIN', 0, " + std::to_string(socio) +
                                  ", 'ADM', 0, 0, '2025-05-20', '2025-08-19', 50000, 8, 1, '2025-05-20', 0, 0, 0, 4)"));
  auto mes = [&](int periodo) {
    return Scalar("select dias || '|' || capital || '|' || interes from sdevengamientoinversion(0, 2025, " +
                  std::to_string(periodo) + ")");
  };
  EXPECT_EQ(mes(5), "");  // nothing held yet: nothing accrues
  Deposita(id, "50000", "'2025-05-20'");
  EXPECT_EQ(mes(5), "11|50000.00|122.22");  // 50,000 x 0.08 x 11 / 360
  EXPECT_EQ(mes(6), "30|50000.00|333.34");  // 455.56 at 30/06 less 122.22 at 31/05
  EXPECT_EQ(mes(8), "19|50000.00|211.11");  // 1,011.11 at maturity less 800.00 at 31/07
  EXPECT_EQ(mes(9), "");
  EXPECT_EQ(Scalar("select clasificacion from sdevengamientoinversion(0, 2025, 6)"),
            Scalar("select descripcion from clasificacionproducto where clasificacionproductoid = 2"));
}

// A reinvested investment accrues, in the month of its reinvestment, the
// days of its old term and those of its new one; over its life what was
// accrued is what its maturities paid. 10,000.00 at 8.5 % from 14/11/2025
// to 14/12/2025, ISR 0.97 % with nothing exempt, reinvested (capital +
// interest) on 14/12:
//   the term: 10000 x 0.085 x 30 / 360 = 70.83 gross, 10000 x 0.0097 x 30 /
//     365 = 7.97 ISR, 62.86 net: 10,062.86 from 14/12 to 13/01/2026;
//   November: 16 days, 10000 x 0.085 x 16 / 360 = 37.78;
//   December: 14 days of the old term, 70.83 - 37.78 = 33.05 (what the term
//     paid less what November accrued), and 17 of the new one, 10062.86 x
//     0.085 x 17 / 360 = 40.39;
//   January: 13 days, 10062.86 x 0.085 x 30 / 360 = 71.28 less 40.39 = 30.89.
TEST_F(VencimientoTest, AReinvestedInvestmentAccruesItsOldTermAndItsNewOne) {
  Exec("update sucursal set tasaisr = 0.97, parteexentaisr = 0 where sucursalid = 1");
  const int id = std::stoi(Scalar("select icontrato(1, 'ADM', 'TIN', 0, " + std::to_string(socio) +
                                  ", 'ADM', 0, 0, '2025-11-14', '2025-12-14', 10000, 8.5, 3, '2025-11-14', 0, 0, " +
                                  std::to_string(eje) + ", 4)"));
  Deposita(id, "10000", "'2025-11-14'");
  ASSERT_EQ(Procesa(id, 1, "10000", "'14/12/2025'"), "");
  EXPECT_EQ(Scalar("select bruto || '|' || isr || '|' || neto from vencimientoinversion"), "70.83|7.97|62.86");
  auto mes = [&](int anio, int periodo) {
    return Rows("select to_char(inicio, 'DD/MM/YYYY'), dias, capital, interes from sdevengamientoinversion(0, " +
                std::to_string(anio) + ", " + std::to_string(periodo) + ")");
  };
  EXPECT_EQ(mes(2025, 11), (Table{{"14/11/2025", "16", "10000.00", "37.78"}}));
  EXPECT_EQ(mes(2025, 12), (Table{{"14/11/2025", "14", "10000.00", "33.05"},
                                   {"14/12/2025", "17", "10062.86", "40.39"}}));
  EXPECT_EQ(mes(2026, 1), (Table{{"14/12/2025", "13", "10062.86", "30.89"}}));
  // The old term's months add up to what it paid: 37.78 + 33.05 = 70.83.
  EXPECT_EQ(Scalar("select sum(interes) from (select * from sdevengamientoinversion(0, 2025, 11) union all "
                   "select * from sdevengamientoinversion(0, 2025, 12)) x where inicio = '2025-11-14'"),
            "70.83");
  // The interest up to a date is that of the term in force that day.
  EXPECT_EQ(Scalar("select finteresinversion(" + std::to_string(id) + ", '2025-11-30') || '|' || "
                   "finteresinversion(" + std::to_string(id) + ", '2025-12-31')"),
            "37.78|40.39");
}

}  // namespace
