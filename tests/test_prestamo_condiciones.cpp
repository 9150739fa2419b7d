// A loan keeps the terms it was granted under, whichever writer touches
// it, as an auditor reads it afterwards: a hand-typed schedule charges the
// terms' interest and matures on its last due date, a restructure stays
// within its product's range, its credit line's room and its guarantors, a
// write-off is not dated before a payment the loan already had, one person
// is one guarantor whether typed by key or by name, and nothing is lent
// before the member applied. Each call is committed alone by a psql
// session of a role that holds its window's module (501 the loan officer,
// 505 the authorisation, 512 the restructure, 518 the write-off, the
// teller 301/302/312); a refusal leaves every loan table as it was, and
// the auditor's invariants hold at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "seguridad_fixture.h"

namespace {

class PrestamoCondicionesTest : public CajaSeguridadTest {
 protected:
  void SetUp() override {
    CajaSeguridadTest::SetUp();
    oficial_ = "o" + DbName();
    autoriza_ = "z" + DbName();
    reestructura_ = "r" + DbName();
    castiga_ = "k" + DbName();
    CreaUsuario("OFC", oficial_, kClaveUsuario, {{501, 1}});
    CreaUsuario("AUT", autoriza_, kClaveUsuario, {{501, 1}, {505, 1}});
    CreaUsuario("REE", reestructura_, kClaveUsuario, {{512, 1}});
    CreaUsuario("CST", castiga_, kClaveUsuario, {{518, 1}});
    // Three products at 3 % a month on the declining balance, without IVA:
    // TPE asks no guarantor, TIN one (up to 13,000.00), TVI two.
    Exec("insert into productoa(clave, descripcion, tipotablaamortizacion, tasanormal, tasamoratorio, finalidad, "
         "aplicaiva, noavales, montoinicial, montofinal, plazomaximo) values "
         "('TPE', 'PRUEBA PERSONAL', 1, 3, 6, 1, 0, 0, 1000, 100000, 24),"
         "('TIN', 'PRUEBA INDIVIDUAL', 1, 3, 6, 1, 0, 1, 1000, 13000, 24),"
         "('TVI', 'PRUEBA VIVIENDA', 1, 3, 6, 1, 0, 2, 1000, 100000, 24)");
    // The books' months of the last half year, open, for what is dated back.
    Exec("insert into periodo(sucursalid, ejercicio, periodo, fechainicial, fechafinal) "
         "select 1, extract(year from m), extract(month from m), m, (m + interval '1 month - 1 day')::date "
         "from generate_series(date_trunc('month', current_date - 180), date_trunc('month', current_date), "
         "interval '1 month') m on conflict do nothing");
    Exec("insert into productop(clave, descripcion, clasificacionproductoid, aceptadepositos, aceptaretiros, "
         "autorizacionretiro, tasa, plazodefault) values ('AA', 'PRUEBA AHORRO ACREDITADOS', 1, 1, 1, 0, 0, 0)");
    aa_ = Scalar("select icontrato(1, 'ADM', 'AA', 0, " + socio_ +
                 ", 'ADM', 0, 0, current_date, current_date, 0, 0, 0, current_date, 0, 0, 0, 1)");
    ofc_ = Psql(oficial_, kClaveUsuario);
    aut_ = Psql(autoriza_, kClaveUsuario);
    ree_ = Psql(reestructura_, kClaveUsuario);
    cst_ = Psql(castiga_, kClaveUsuario);
  }
  void TearDown() override {
    CajaSeguridadTest::TearDown();
    PGconn* a = AdminConnection();
    for (const std::string& rol : {oficial_, autoriza_, reestructura_, castiga_})
      PQclear(PQexec(a, ("DROP ROLE IF EXISTS " + rol).c_str()));
    PQfinish(a);
  }

  // The loan window's save of a new request of member 1, as the officer
  // sends it: monthly, delivered today, its first payment in 30 days.
  static std::string Solicitud(const std::string& producto, const std::string& monto, int n,
                               const std::string& fecha = "current_date") {
    return "select iprestamo('" + producto + "', 'OFC', 'OFC', 1, 0, 1, 1, 1, 1, 0, '', " + std::to_string(n) +
           ", 3, 6, current_date, current_date + 30, current_date + 30, 0, 30, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, "
           "'', 0, 0, 0, 'OFC', " + monto + ", " + fecha + ", 0, 4, '', '', '', '', '', '', 1, 0, 0, '', '', '', "
           "'', 0, 1, 0, 0, '', '', 0)";
  }
  // A guarantor typed in the loan window's "Avales".
  static std::string Aval(const std::string& id, int socio, const std::string& nombre, const std::string& paterno,
                          const std::string& materno) {
    return "select * from iaval(0, " + id + ", " + std::to_string(socio) + ", 0, '" + nombre + "', '" + paterno +
           "', '" + materno + "', '', '', '', '', '', 0, '', '', '', '', 0, 0, '', '', 0, 0, 0, '', '', 0, 0, 0, '')";
  }
  // The teller's payout of the whole loan into member 1's borrowers'
  // savings contract (product AA).
  std::string Dispersa(const std::string& id, const std::string& monto) {
    return "select * from fdispersacredito(utransaccionid(1), " + socio_ + ", 0, " + aa_ +
           ", 'CJR', current_date, 'AA', " + monto + ", 0, " + id + ", " + monto + ")";
  }
  // A loan of member 1 paid out `dias` days ago, in monthly instalments
  // from a month later, loaded as an earlier version left it.
  std::string PrestamoDispersado(const std::string& producto, const std::string& monto, int n, int dias,
                                 const std::string& linea = "0") {
    const std::string d = std::to_string(dias);
    const std::string id = Scalar(
        "insert into prestamo(sucursalid, producto, usuario, gestor, promotor, clienteid, grupoid, estatus, "
        "finalidad, condicionpago, tasaid, monto, noamortizaciones, tasanormal, tasamoratorio, periododias, "
        "fechaentrega, fechaprimerpago, fechadispersion, fecha, nosolicitud, noprestamo, lineaprestamoid) "
        "values (1, '" + producto + "', 'ADM', 'ADM', 'ADM', 1, 1, 3, 1, 1, 1, " + monto + ", " +
        std::to_string(n) + ", 3, 6, 30, current_date - " + d + ", current_date - " + d + " + 30, current_date - " +
        d + ", current_date - " + d + ", fnosolicitudprestamosiguiente(1), fprestamosiguiente(1, '" + producto +
        "'), " + linea + ") returning prestamoid");
    Exec("select samortizacionregenerar(" + id + ")");
    return id;
  }
  // A guarantor an earlier version wrote on a paid-out loan.
  void AvalCargado(const std::string& id) {
    Exec("insert into aval(prestamoid, nombre, paterno, materno) values (" + id + ", 'ROSA', 'IBARRA', 'CANO')");
  }
  // Every row the attempts aim at.
  std::string Tablas() {
    return Scalar(
        "select md5(string_agg(t, '|' order by t)) from ("
        " select 'p' || p::text from prestamo p union all"
        " select 'e' || e::text from prestamoestatuscambio e union all"
        " select 'l' || l::text from prestamolimite l union all"
        " select 'd' || d::text from dispersion d union all"
        " select 'b' || b::text from abono b union all"
        " select 'a' || a::text from amortizacion a union all"
        " select 'v' || v::text from aval v union all"
        " select 'n' || n::text from lineaprestamo n union all"
        " select 'm' || m::text from movimientoahorro m union all"
        " select 'c' || c::text from contrato c) x(t)");
  }
  struct Paso {
    PGconn* quien;
    std::string sql;
    std::string error;  // "" when the call goes through
  };
  // Each call committed alone; a refusal says its words and leaves every
  // loan table as it was.
  void Pasos(const std::vector<Paso>& pasos) {
    for (const Paso& p : pasos) {
      SCOPED_TRACE(p.sql);
      const std::string antes = Tablas();
      const std::string e = Corre(p.quien, p.sql);
      if (p.error.empty()) {
        EXPECT_EQ(e, "");
      } else {
        EXPECT_NE(e.find(ToLatin1(wxString::FromUTF8(p.error))), std::string::npos) << e;
        EXPECT_EQ(Tablas(), antes);
      }
    }
  }
  // The loan's instalments: number, due date, capital, interest.
  std::vector<std::vector<std::string>> Tabla(const std::string& id) {
    return Rows("select numero, fecha, monto, interes from amortizacion where prestamoid = " + id +
                " order by numero");
  }
  std::string Nombre(const std::string& id) { return Scalar("select fnombreprestamo(" + id + ")"); }
  // The auditor's invariants of the loans, broken rows.
  std::string Auditor() {
    return Scalar("select coalesce(string_agg(invariante || ' ' || clave || ': ' || detalle, '; '), '') "
                  "from auditoria.audita()");
  }

  std::string oficial_, autoriza_, reestructura_, castiga_, aa_;
  PGconn *ofc_ = nullptr, *aut_ = nullptr, *ree_ = nullptr, *cst_ = nullptr;
};

// A request of 5,000.00 at 3 % a month in six instalments. Its table
// (payment A = round(5,000 * 0.03 / (1 - 1.03^-6), 2) = 922.99):
//   k  balance   interest  capital
//   1  5,000.00  150.00    772.99
//   2  4,227.01  126.81    796.18
//   3  3,430.83  102.92    820.07
//   4  2,610.76   78.32    844.67
//   5  1,766.09   52.98    870.01
//   6    896.08   26.88    896.08   (the rest)
// 537.91 of interest. An instalment typed with interest 0 is refused with
// its figure; the officer may move due dates and capital: the sixth due
// 17/01/2040 with 669.07 of capital, then the first with 1,000.00. The
// balances after it change and so does their interest:
//   2  4,000.00 -> 120.00;  3  3,203.82 -> 96.11 (96.1146);
//   4  2,383.75 -> 71.51 (71.5125);  5  1,539.08 -> 46.17 (46.1724);
//   6    669.07 -> 20.07 (20.0721)
// 503.86 of interest on 5,000.00 of capital, maturing 17/01/2040; the
// authorisation and the payout keep that table.
TEST_F(PrestamoCondicionesTest, AHandTypedScheduleChargesItsTermsInterest) {
  PGresult* r = PQexec(ofc_, Solicitud("TPE", "5000", 6).c_str());
  ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
  const std::string prestamo = PQgetvalue(r, 0, 0);
  PQclear(r);
  Pasos({{ofc_, "select * from samortizacionregenerar(" + prestamo + ")", ""}});
  const auto tabla = Tabla(prestamo);
  ASSERT_EQ(tabla.size(), 6u);
  const char* intereses[] = {"150.00", "126.81", "102.92", "78.32", "52.98", "26.88"};
  const char* capitales[] = {"772.99", "796.18", "820.07", "844.67", "870.01", "896.08"};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(tabla[k][2], capitales[k]);
    EXPECT_EQ(tabla[k][3], intereses[k]);
  }
  const std::string quien = Nombre(prestamo);
  // The instalment editor's save of instalment `numero` as typed; a field
  // left out keeps what the editor loaded.
  auto Edita = [&](int numero, std::string fecha, std::string capital, const std::string& interes) {
    const auto fila = Rows("select amortizacionid, fecha, monto from amortizacion where prestamoid = " + prestamo +
                           " and numero = " + std::to_string(numero))
                          .at(0);
    if (fecha.empty()) fecha = "'" + fila[1] + "'";
    if (capital.empty()) capital = fila[2];
    return "select uamortizacion(" + fila[0] + ", " + prestamo + ", " + fecha + ", " + std::to_string(numero) +
           ", " + capital + ", " + interes + ")";
  };
  // Every instalment with interest 0 and the last due in 2040: refused,
  // naming the figure of its terms.
  for (int k = 1; k <= 6; ++k) {
    Pasos({{ofc_, Edita(k, k == 6 ? "'2040-01-17'" : "", "", "0"),
            "El interés de la amortización " + std::to_string(k) + " del " + quien +
                " es el de su tasa sobre su saldo: " + intereses[k - 1] + ", no 0.00"}});
  }
  Pasos({
      {ofc_, Edita(6, "'2040-01-17'", "669.07", "26.88"), ""},
      {ofc_, Edita(1, "", "1000.00", "150.00"), ""},
      {aut_, "select uprestamoestatus(" + prestamo + ", '', 2, 'AUTORIZADO')", ""},
      {psql_, Dispersa(prestamo, "5000"), ""},
  });
  EXPECT_EQ(Scalar("select estatus || ' ' || fechavencimiento from prestamo where prestamoid = " + prestamo),
            "3 2040-01-17");
  EXPECT_EQ(Scalar("select string_agg(monto || '/' || interes, ' ' order by numero) from amortizacion "
                   "where prestamoid = " + prestamo),
            "1000.00/150.00 796.18/120.00 820.07/96.11 844.67/71.51 870.01/46.17 669.07/20.07");
  EXPECT_EQ(Scalar("select sum(interes) || ' ' || sum(monto) from amortizacion where prestamoid = " + prestamo),
            "503.86 5000.00");
  EXPECT_EQ(Auditor(), "");
}

// Loan A: 12,000.00 of product TIN (one guarantor, up to 13,000.00) paid
// out 100 days ago, none of it paid: its pay-off at today, capital with
// the interest and default interest due, is above 12,000.00. An earlier
// version paid it out without its guarantor. Its restructure is refused
// while it has none, then while the pay-off passes the product's Monto
// Final, and goes through once the product lends up to 100,000.00, with
// the guarantor copied. Loan B: 8,000.00 on a credit line of 8,000.00,
// paid out 150 days ago: its pay-off does not fit the line.
TEST_F(PrestamoCondicionesTest, ARestructureStaysWithinItsProductLineAndGuarantors) {
  const std::string a = PrestamoDispersado("TIN", "12000", 6, 100);
  const std::string linea = Scalar(
      "insert into lineaprestamo(sucursalid, producto, clienteid, estatus, nocontrato, monto, fecha, fechaentrega, "
      "fechaprimerpago, fechavencimiento, periododias) values (1, 'TIN', 1, 2, 'L-8', 8000, current_date - 160, "
      "current_date - 160, current_date - 130, current_date + 400, 30) returning lineaprestamoid");
  const std::string b = PrestamoDispersado("TIN", "8000", 4, 150, linea);
  AvalCargado(b);
  Pasos({
      {ree_, "select reestructurar(" + a + ", 'REE')",
       "El producto TIN pide 1 aval y el " + Nombre(a) + " tiene 0: su reestructura lleva sus avales"},
  });
  AvalCargado(a);
  Pasos({
      {ree_, "select reestructurar(" + a + ", 'REE')", "pasa del Monto Final del producto TIN (13,000.00)"},
      {ree_, "select reestructurar(" + b + ", 'REE')",
       "La línea de crédito " + linea + " (L-8) es de 8,000.00 y sus préstamos usan 0.00: no alcanza para el"},
  });
  Exec("update productoa set montofinal = 100000 where clave = 'TIN'");
  Pasos({{ree_, "select reestructurar(" + a + ", 'REE')", ""}});
  const std::string nuevo = Scalar("select prestamoid from prestamo where prestamoorigenid = " + a);
  EXPECT_EQ(Scalar("select estatus from prestamo where prestamoid = " + a), "9");
  EXPECT_EQ(Scalar("select estatus || ' ' || (monto > 12000) from prestamo where prestamoid = " + nuevo), "3 true");
  EXPECT_EQ(Count("from aval where prestamoid = " + nuevo + " and nombre = 'ROSA'"), 1);
  EXPECT_EQ(Scalar("select montofinal from prestamolimite where prestamoid = " + nuevo), "100000.00");
  EXPECT_EQ(Auditor(), "");
}

// Loan C: 12,000.00 in six instalments at 3 %, paid out 100 days ago and
// paid on its first two due dates, 70 days ago and a month later (2,215.17
// each: 360.00 + 1,855.17, then 304.34 + 1,910.83). A write-off dated 85
// days ago is refused naming the later payment; dated on that payment's
// day it goes through.
TEST_F(PrestamoCondicionesTest, AWriteOffIsNotDatedBeforeAPaymentTheLoanHad) {
  const std::string c = PrestamoDispersado("TIN", "12000", 6, 100);
  AvalCargado(c);
  for (int k = 1; k <= 2; ++k) {
    Exec("select fabonoprestamo(0, 1, 0, 0, " + c + ", 'ADM', a.fecha, 0, 0, 0, 0, a.total, a.total, 0, 0, 0, 0, "
         "0, 'ABONO') from amortizacion a where a.prestamoid = " + c + " and a.numero = " + std::to_string(k));
  }
  EXPECT_EQ(Scalar("select string_agg(total::text, ' ' order by fecha) from abono where prestamoid = " + c),
            "2215.17 2215.17");
  EXPECT_EQ(Scalar("select sum(capital) from abono where prestamoid = " + c), "3766.00");
  const std::string dia = Scalar("select fecha from amortizacion where numero = 2 and prestamoid = " + c);
  const std::string pago = Scalar("select to_char(date '" + dia + "', 'DD/MM/YYYY')");
  const std::string antes = Scalar("select to_char(current_date - 85, 'DD/MM/YYYY')");
  Pasos({
      {cst_, "select uprestamocastigo(" + c + ", 'CST', '', current_date - 85)",
       "El castigo del " + Nombre(c) + " con fecha " + antes + " no se registra: el préstamo tiene un abono del " +
           pago},
      {cst_, "select uprestamocastigo(" + c + ", 'CST', '', '" + dia + "')", ""},
  });
  EXPECT_EQ(Scalar("select estatus || ' ' || fechacastigo from prestamo where prestamoid = " + c), "6 " + dia);
  EXPECT_EQ(Auditor(), "");
}

// Product TVI asks two guarantors. Member 2 (SJ000101, JUAN CARLOS MUÑOZ
// O'BRIEN) typed by key and again by his name (in other capitals, spaces
// and without the accent), or the other way round, is one guarantor: the
// second row is refused, and the loan is not paid out with one.
TEST_F(PrestamoCondicionesTest, AGuarantorCountsOnceByKeyOrByName) {
  struct Caso {
    const char* nombre;
    std::vector<std::pair<int, std::vector<std::string>>> avales;  // member, name
    const char* error;
  } casos[] = {
      {"por clave y luego por nombre",
       {{2, {"JUAN CARLOS", "MUNOZ", "O''BRIEN"}}, {0, {"Juan  Carlos", "Munoz", "O''Brien"}}},
       "Juan  Carlos Munoz O'Brien ya es aval del "},
      {"por nombre y luego por clave",
       {{0, {"JUAN CARLOS", "MUNOZ", "O''BRIEN"}}, {2, {"JUAN CARLOS", "MUNOZ", "O''BRIEN"}}},
       "El socio SJ000101 ya es aval del "},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    PGresult* r = PQexec(ofc_, Solicitud("TVI", "20000", 12).c_str());
    ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
    const std::string id = PQgetvalue(r, 0, 0);
    PQclear(r);
    const auto& [s1, n1] = caso.avales[0];
    const auto& [s2, n2] = caso.avales[1];
    Pasos({
        {ofc_, Aval(id, s1, n1[0], n1[1], n1[2]), ""},
        {ofc_, Aval(id, s2, n2[0], n2[1], n2[2]), std::string(caso.error) + Nombre(id)},
        {aut_, "select uprestamoestatus(" + id + ", '', 2, 'AUTORIZADO')", ""},
        {psql_, Dispersa(id, "20000"), "El producto TVI pide 2 avales y el " + Nombre(id) + " tiene 1"},
    });
  }
}

// A paid-out loan's schedule is judged when the transaction commits,
// whatever writes it: here a maintenance session of the database owner's
// role, no superuser, that edits the demo's current loan 2
// (IND-01-000001, 18,000.00 at 3 % in twelve instalments of 1,808.32; the
// third owes 15,425.31 and 15,425.31 x 3 % = 462.7593 -> 462.76 of
// interest). Its third instalment's interest put to 0.00, a day added to
// its maturity, or 100.00 added to its first capital are refused at
// commit and leave the loan as it was; the interest put to 0.00 and back
// within the transaction is no change, and commits.
TEST_F(PrestamoCondicionesTest, ACommitKeepsAPaidOutScheduleWhateverWritesIt) {
  const std::string mantenimiento = "w" + DbName();
  Exec("create role " + mantenimiento + " login password '" + kClaveUsuario + "' in role vesko_propietario");
  PGconn* w = Psql(mantenimiento, kClaveUsuario);
  const std::string vence = Scalar("select to_char(fechavencimiento, 'DD/MM/YYYY') from prestamo where prestamoid = 2");
  const std::string manana = Scalar("select to_char(fechavencimiento + 1, 'DD/MM/YYYY') from prestamo where prestamoid = 2");
  const std::string interes = "update amortizacion set interes = %s where prestamoid = 2 and numero = 3";
  auto Con = [&](const std::string& valor) {
    std::string sql = interes;
    return sql.replace(sql.find("%s"), 2, valor);
  };
  struct Caso {
    std::vector<std::string> sentencias;
    std::string error;
  } casos[] = {
      {{Con("0")}, "El préstamo IND-01-000001 ya fue dispersado y el interés de su amortización 3 es 0.00 y su tasa "
                   "sobre su saldo de 15,425.31 da 462.76"},
      {{"update prestamo set fechavencimiento = fechavencimiento + 1 where prestamoid = 2"},
       "su última amortización vence el " + vence + " y el préstamo el " + manana},
      {{"update amortizacion set monto = monto + 100 where prestamoid = 2 and numero = 1"},
       "el capital de su tabla de amortización suma 18,100.00 y el préstamo es de 18,000.00"},
      {{Con("0"), Con("462.76")}, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sentencias.front());
    const std::string antes = Tablas();
    ASSERT_EQ(Corre(w, "begin"), "");
    for (const std::string& s : c.sentencias) ASSERT_EQ(Corre(w, s), "");
    const std::string e = Corre(w, "commit");
    if (c.error.empty()) {
      EXPECT_EQ(e, "");
    } else {
      EXPECT_NE(e.find(ToLatin1(wxString::FromUTF8(c.error))), std::string::npos) << e;
    }
    EXPECT_EQ(Tablas(), antes);
  }
  PQfinish(w);
  sesiones_.pop_back();
  Exec("drop role " + mantenimiento);
}

// Nothing is lent before the member applied (member 1 applied on
// 12/02/2023): a request or a credit line dated 2020 is refused, naming
// both dates.
TEST_F(PrestamoCondicionesTest, NothingIsLentBeforeTheMemberApplied) {
  Pasos({
      {ofc_, Solicitud("TPE", "5000", 6, "'2020-01-01'"),
       "sería del 01/01/2020, anterior a su fecha de solicitud (12/02/2023): la solicitud va antes"},
      {ofc_,
       "select ilineaprestamo('TPE', 'OFC', 'OFC', 1, 2, 'L-1', 1, 3, 6, current_date, current_date + 365, "
       "current_date + 30, 30, 'OFC', 10000, '2020-01-01', 1, '')",
       "La línea de crédito lleva fecha del 01/01/2020 y el socio SJ000100 solicitó su ingreso el 12/02/2023"},
  });
}

}  // namespace
