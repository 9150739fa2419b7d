// What every contract holds and pledges, whatever wrote it, tried as the
// users who hold each module would with psql, every call committed alone:
// a contract stays with its member while anything ties it to that member,
// and passes only to a member a contract may be opened to; a reinvestment
// processed late accrues its new term's days before it in the month it was
// processed, so the months of every term add up to what its maturity paid
// and the accrued interest reads as it stood at each date. The auditor's
// invariants (auditoria.audita) hold after each day's work.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/text.h"
#include "../seguridad_fixture.h"

namespace {

// raise_exception: a refusal of the system's rules.
const char* const kRegla = "P0001";

using Filas = std::vector<std::vector<std::string>>;

// A message as the server's LATIN1 sessions send it.
std::string L(const char* utf8) { return ToLatin1(wxString::FromUTF8(utf8)); }

class ContratosAuditadosTest : public CajaSeguridadTest {
 protected:
  void SetUp() override {
    CajaSeguridadTest::SetUp();
    socios_ = "s" + DbName();
    oficial_ = "o" + DbName();
    // The member file (200), the maturities with the operation date (700,
    // 315: the maturities below are of last year) and the reports of the
    // accrual (638) and the federation's analytic (642).
    CreaUsuario("SOC", socios_, kClaveUsuario, {{200, 1}});
    CreaUsuario("VEN", nuevo_, kClaveUsuario, {{301, 1}, {312, 1}, {315, 1}, {700, 1}});
    CreaUsuario("OFI", oficial_, kClaveUsuario, {{638, 1}, {642, 1}});
    // An investment without ISR.
    Exec("insert into productop(clave, descripcion, clasificacionproductoid, aceptadepositos, aceptaretiros, "
         "autorizacionretiro, tasa, plazodefault, aplicaisr) values ('TIN', 'PRUEBA INVERSION', 2, 1, 1, 0, 8, 90, 0)");
    anio_ = Scalar("select extract(year from current_date)::integer - 1");
    // Last year's months, open in the branch's books.
    Exec("insert into periodo(sucursalid, ejercicio, periodo, fechainicial, fechafinal) select 1, " + anio_ +
         ", m, make_date(" + anio_ + ", m, 1), (make_date(" + anio_ + ", m, 1) + interval '1 month - 1 day')::date "
         "from generate_series(1, 12) m on conflict do nothing");
    soc_ = Psql(socios_, kClaveUsuario);
    ven_ = Psql(nuevo_, kClaveUsuario);
    ofi_ = Psql(oficial_, kClaveUsuario);
  }
  void TearDown() override {
    CajaSeguridadTest::TearDown();
    PGconn* a = AdminConnection();
    PQclear(PQexec(a, ("DROP ROLE IF EXISTS " + oficial_).c_str()));
    PQfinish(a);
  }

  // A date of last year ("07-01": 1 July).
  std::string Dia(const std::string& mes_dia) const { return "'" + anio_ + "-" + mes_dia + "'::date"; }
  // A contract of `socio` as the superuser opens it (a load would).
  std::string Contrato(const std::string& socio, const char* producto, const std::string& desde,
                       const std::string& vence, const std::string& monto, const std::string& tasa, int accion,
                       const std::string& eje, int estatus) {
    return Scalar(std::string("select icontrato(1, 'ADM', '") + producto + "', 0, " + socio + ", 'ADM', 0, 0, " +
                  desde + ", " + vence + ", " + monto + ", " + tasa + ", " + std::to_string(accion) + ", " + desde +
                  ", 0, 0, " + eje + ", " + std::to_string(estatus) + ")");
  }
  std::string Ahorro(const std::string& socio, const std::string& desde) {
    return Contrato(socio, "TAH", desde, desde, "0", "0", 0, "0", 1);
  }
  // A deposit written behind the cash desk's back, received as a transfer,
  // so that its transaction balances as the auditor checks it.
  void Siembra(const std::string& socio, const std::string& id, const std::string& monto, const std::string& fecha) {
    const std::string tr = Scalar("select utransaccionid(1)");
    Exec("select fdeposito(" + tr + ", " + socio + ", 0, " + id + ", 'ADM', " + fecha + ", '', " + monto +
         ", 0, '')");
    Exec("select itabulacion(1, 15, 1, " + monto + ", " + monto + ", '', '', 'SIEMBRA', " + tr + ")");
  }
  // A member of its own: a copy of the first one's file in `estatus`,
  // applied on `solicitud`, keyed AUD-001, AUD-002 ... in the order they
  // are made, without an application number.
  std::string Socio(int estatus, const std::string& solicitud) {
    const std::string n = std::to_string(++socios_hechos_);
    return Scalar("insert into cliente select (jsonb_populate_record(c, jsonb_build_object('clienteid', "
                  "nextval(pg_get_serial_sequence('cliente', 'clienteid')), 'clave', 'AUD-00" + n +
                  "', 'nosolicitud', 0, 'estatusclienteid', " + std::to_string(estatus) + ", 'fechasolicitud', " +
                  solicitud + "))).* from cliente c where c.clienteid = " + socio_ + " returning clienteid");
  }
  // The contract window's save of contract `id` as it stands, handed to
  // member `socio` (and dated `fecha` when given), as the member file sends it.
  std::string Ucontrato(const std::string& id, const std::string& socio, const std::string& fecha = "c.fechacontrato") {
    return Scalar("select format('select ucontrato(%s, %s, %L, %L, 0, %s, ''SOC'', 0, %s, %L, %L, %s, %s, %s, %L, "
                  "0, 0, %s, %s)', c.contratoid, c.sucursalid, c.promotor, c.producto, " + socio +
                  ", c.nocontrato, " + fecha + ", greatest(" + fecha + ", c.fechavencimiento), c.monto, c.tasa, "
                  "c.accionvencimiento, greatest(" + fecha + ", c.fechaultimopago), c.cuentaeje, c.estatuscontratoid) "
                  "from contrato c where c.contratoid = " + id);
  }
  // A maturity processed on `fecha` (an SQL date of last year) by the
  // maturities' user; its transaction number.
  std::string Vence(const std::string& id, const std::string& fecha, int reinvierte) {
    PGresult* r = PQexec(ven_, ("select transaccionid from fretiroinversion('X', " + id +
                                ", 'VEN', to_char(" + fecha + ", 'DD/MM/YYYY'), 'TIN', NULL, 0, 0, 90, " +
                                std::to_string(reinvierte) + ")").c_str());
    EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
    const std::string v = PQresultStatus(r) == PGRES_TUPLES_OK ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return v;
  }
  static Filas Lee(PGconn* c, const std::string& sql) {
    PGresult* r = PQexec(c, sql.c_str());
    Filas out;
    EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << sql << ": " << PQresultErrorMessage(r);
    for (int i = 0; i < PQntuples(r); ++i) {
      out.emplace_back();
      for (int j = 0; j < PQnfields(r); ++j) out.back().push_back(PQgetvalue(r, i, j));
    }
    PQclear(r);
    return out;
  }
  // The rows that break the auditor's invariants, one "invariant table key"
  // each.
  Filas Audita() {
    Filas out;
    for (auto& f : Rows("select invariante, tabla, clave, detalle from auditoria.audita()")) out.push_back(f);
    return out;
  }
  std::string Huella() {
    return Scalar(
        "select md5(string_agg(t, '|' order by t)) from ("
        " select 'c' || c::text from contrato c union all"
        " select 'm' || m::text from movimientoahorro m union all"
        " select 'g' || g::text from garantia g union all"
        " select 's' || s::text from cliente s) x(t)");
  }

  std::string socios_, oficial_, anio_;
  int socios_hechos_ = 0;
  PGconn* soc_ = nullptr;
  PGconn* ven_ = nullptr;
  PGconn* ofi_ = nullptr;
};

// The member file hands a contract to another member only while nothing
// ties it to its own. Member A (the demo's first) holds:
//  * a savings contract holding 1,000.00, all of it pledged (a liquid
//    guarantee) to A's loan request: handed to member B it would stay
//    pledged to A's loan and freeze B's own deposits; refused, naming the
//    pledge, while it stands;
//  * an empty savings contract that A's investment pays into: refused;
//  * a savings contract with a movement: refused (its money is A's);
//  * an empty, untied savings contract: refused to a member in BAJA and to
//    an application (which icontrato refuses them too), and to B dated
//    before B applied; accepted to B as it stands.
// Every refusal names why and leaves contracts, movements, guarantees and
// members as they were; the invariants hold at the end.
TEST_F(ContratosAuditadosTest, AContractPassesToAnotherMemberOnlyWhileNothingTiesItToItsOwn) {
  const std::string hoy = "current_date";
  const std::string desde = "current_date - 30";
  const std::string b = Socio(2, "current_date - 200");
  const std::string baja = Socio(3, "current_date - 200");
  const std::string solicitud = Socio(1, "current_date - 200");
  const std::string tardio = Socio(2, "current_date - 10");

  const std::string pignorado = Ahorro(socio_, desde);
  const std::string prestamo = Scalar(
      "insert into prestamo(sucursalid, producto, usuario, gestor, promotor, clienteid, estatus, finalidad, "
      "condicionpago, tasaid, monto, noamortizaciones, tasanormal, tasamoratorio, periododias, quincenal, "
      "fechaentrega, fechaprimerpago) select 1, clave, 'ADM', 'ADM', 'ADM', " + socio_ + ", 1, 1, 1, 1, 10000, 1, "
      "3, 6, 30, 0, current_date, current_date + 30 from productoa order by clave limit 1 returning prestamoid");
  Siembra(socio_, pignorado, "1000", desde);
  Exec("insert into garantia(prestamoid, tipogarantiaid, contratoid, valor) values (" + prestamo + ", 3, " +
       pignorado + ", 1000)");
  const std::string eje = Ahorro(socio_, desde);
  Contrato(socio_, "TIN", hoy, "current_date + 90", "5000", "8", 1, eje, 4);
  const std::string movido = Ahorro(socio_, desde);
  Siembra(socio_, movido, "100", desde);
  const std::string libre = Ahorro(socio_, desde);

  struct Caso {
    const char* nombre;
    std::string id, socio, fecha;
    const char* error;  // nullptr: accepted
  };
  const std::vector<Caso> casos = {
      {"en garantia del prestamo de su socio", pignorado, b, "c.fechacontrato",
       "está en garantía del préstamo"},
      {"cuenta eje de su inversion", eje, b, "c.fechacontrato", "es la cuenta eje de TIN"},
      {"con movimientos", movido, b, "c.fechacontrato", "tiene movimientos: no se puede cambiar su socio"},
      {"a un socio dado de baja", libre, baja, "c.fechacontrato", "está dado de BAJA: no se le puede abrir"},
      {"a una solicitud", libre, solicitud, "c.fechacontrato", "es una SOLICITUD"},
      {"fechado antes de la solicitud del otro socio", libre, tardio, "c.fechacontrato",
       "del socio AUD-004 sería del"},
      {"libre, al otro socio", libre, b, "c.fechacontrato", nullptr},
      {"y de vuelta, fechado antes de la solicitud", libre, socio_, "'2020-01-01'::date",
       "anterior a su fecha de solicitud"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const std::string antes = Huella();
    const std::string error = Corre(soc_, Ucontrato(c.id, c.socio, c.fecha));
    if (c.error) {
      EXPECT_EQ(error.rfind(kRegla, 0), 0u) << error;
      EXPECT_NE(error.find(L(c.error)), std::string::npos) << error;
      EXPECT_EQ(Huella(), antes);
    } else {
      EXPECT_EQ(error, "");
    }
  }
  EXPECT_EQ(Scalar("select string_agg(clienteid::text, ' ' order by contratoid) from contrato where contratoid in (" +
                   pignorado + ", " + eje + ", " + movido + ", " + libre + ")"),
            socio_ + " " + socio_ + " " + socio_ + " " + b);
  // A new contract dated before its member applied is refused the same way.
  const std::string antes = Huella();
  const std::string error = Corre(soc_, "select icontrato(1, 'SOC', 'TAH', 0, " + tardio + ", 'SOC', 0, 0, "
                                        "current_date - 20, current_date - 20, 0, 0, 0, current_date - 20, 0, 0, 0, 1)");
  EXPECT_NE(error.find(L("del socio AUD-004 sería del")), std::string::npos) << error;
  EXPECT_EQ(Huella(), antes);
  EXPECT_EQ(Audita(), Filas{});
}

// An investment of 20,000.00 at 8 % (no ISR) from 1 July to 29 September of
// last year, paid in on 1 July, reinvested (capital + interest) late, on
// 17 December; its second term, 29 September to 28 December, is then paid
// out on 28 December. Worked by hand:
//   first term, 90 days on 20,000.00: 20,000 x 0.08 x 90 / 360 = 400.00,
//     reinvested: the investment holds 20,400.00 from 17 December;
//   second term, 90 days: 20,000.00 for the 79 days to 17 December and
//     20,400.00 for the 11 after: (20,000 x 79 + 20,400 x 11) / 90 =
//     20,048.89, x 0.08 x 90 / 360 = 400.98.
//   The months (sdevengamientoinversion):
//     July      first term, 30 days (1-31 July):      133.33
//     August    first term, 31 days:       271.11 - 133.33 = 137.78
//     September first term, 29 days:       400.00 - 271.11 = 128.89
//     October, November: nothing: the first term had matured and its
//       reinvestment had not been processed, so no term was running;
//     December  the second term whole, from 29 September: 90 days on
//       20,048.89, 400.98 (not its December days alone, 400.98 - 275.56 =
//       125.42, which left 20,000 x 0.08 x 62 / 360 = 275.56 never
//       accrued).
//   400.00 + 400.98 = 800.98 accrued, as much as the two maturities pay.
//   The analytic's accrued interest, month by month: 400.00 at 31 October
//   and 30 November (the first term, matured and unpaid, still the term
//   of those days: maturity 29/09), 400.98 at 31 December (the second
//   term, matured on 28 December, 800.98 earned less 400.00 paid), with
//   December's 400.98 as the month's interest.
TEST_F(ContratosAuditadosTest, ALateReinvestmentAccruesItsNewTermsEarlierDaysInTheMonthItIsProcessed) {
  const std::string eje = Ahorro(socio_, Dia("06-01"));
  const std::string inversion = Contrato(socio_, "TIN", Dia("07-01"), Dia("09-29"), "20000", "8", 3, eje, 4);
  Siembra(socio_, inversion, "20000", Dia("07-01"));
  ASSERT_NE(Vence(inversion, Dia("12-17"), 1), "");
  EXPECT_EQ(Scalar("select concat_ws(' ', fechacontrato = " + Dia("09-29") + ", fechavencimiento = " + Dia("12-28") +
                   ", monto, saldo) from contrato where contratoid = " + inversion),
            "t t 20400.00 20400.00");

  const std::string clave = Scalar("select clave from cliente where clienteid = " + socio_);
  auto meses = [&] {
    Filas out;
    for (int mes = 7; mes <= 12; ++mes)
      for (auto& f : Lee(ofi_, "select " + std::to_string(mes) + ", to_char(inicio, 'DD/MM'), to_char(vencimiento, "
                               "'DD/MM'), dias, capital, interes from sdevengamientoinversion(1, " + anio_ + ", " +
                               std::to_string(mes) + ") where clave = '" + clave + "' and producto = 'TIN'"))
        out.push_back(f);
    return out;
  };
  const Filas esperados = {{"7", "01/07", "29/09", "30", "20000.00", "133.33"},
                           {"8", "01/07", "29/09", "31", "20000.00", "137.78"},
                           {"9", "01/07", "29/09", "29", "20000.00", "128.89"},
                           {"12", "29/09", "28/12", "90", "20048.89", "400.98"}};
  EXPECT_EQ(meses(), esperados);
  const std::string numero = Scalar("select nocontrato from contrato where contratoid = " + inversion);
  auto analitico = [&](int mes) {
    return Lee(ofi_, "select interesdevengado, interesmes, left(fechavencimiento, 5) from ranaliticocaptacion(1, " +
                         anio_ + ", " + std::to_string(mes) + ") where contrato = " + numero);
  };
  EXPECT_EQ(analitico(10), (Filas{{"400.00", "0.00", "29/09"}}));
  EXPECT_EQ(analitico(11), (Filas{{"400.00", "0.00", "29/09"}}));
  EXPECT_EQ(analitico(12), (Filas{{"400.98", "400.98", "28/12"}}));

  // Paid out, the second term's maturity pays what its months accrued,
  // and they stay as they were.
  ASSERT_NE(Vence(inversion, Dia("12-28"), 0), "");
  EXPECT_EQ(Scalar("select string_agg(bruto::text, ' ' order by fechavencimiento) from vencimientoinversion "
                   "where contratoid = " + inversion),
            "400.00 400.98");
  EXPECT_EQ(meses(), esperados);
  EXPECT_EQ(Audita(), Filas{});
}

}  // namespace
