// What hangs from a loan by its dates and amounts, whoever writes it with
// psql: its payment table is the one its terms give (typed or rebuilt while
// it is a request or authorised, rebuilt by the payout when its terms
// changed, kept afterwards but for what is paid on it), it takes no grace
// payments, and its tranches are authorised terms that never add up past
// the loan nor outlive it. Each writer of the tables, read off the
// catalogue, has its cases here; each call is committed alone by a role
// holding its window's module, and a refusal leaves every table as it was.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "seguridad_fixture.h"
#include "support/escritores.h"

namespace {

class PrestamoCalendarioTest : public CajaSeguridadTest {
 protected:
  void SetUp() override {
    CajaSeguridadTest::SetUp();
    for (const auto& [serie, permisos] : std::vector<std::pair<std::string, std::vector<std::pair<int, int>>>>{
             {"OFC", {{501, 1}}},
             {"AUT", {{501, 1}, {505, 1}}},
             {"TES", {{401, 1}}},
             {"RES", {{512, 1}}},
             {"REN", {{511, 1}}},
             {"CAS", {{518, 1}}},
             {"ASG", {{809, 1}}},
             {"GES", {{801, 1}}},
             {"DEV", {{638, 1}}}}) {
      std::string rol = serie + DbName();
      for (char& c : rol) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      roles_.push_back(rol);
      CreaUsuario(serie.c_str(), roles_.back(), kClaveUsuario, permisos);
      sesion_[serie] = Psql(roles_.back(), kClaveUsuario);
    }
    Exec("insert into productop(clave, descripcion, clasificacionproductoid, aceptadepositos, aceptaretiros, "
         "autorizacionretiro, tasa, plazodefault) values ('AA', 'PRUEBA AHORRO ACREDITADOS', 1, 1, 1, 0, 0, 0)");
    aa_ = Scalar("select icontrato(1, 'ADM', 'AA', 0, " + socio_ +
                 ", 'ADM', 0, 0, current_date, current_date, 0, 0, 0, current_date, 0, 0, 0, 1)");
  }
  void TearDown() override {
    CajaSeguridadTest::TearDown();
    PGconn* a = AdminConnection();
    for (const std::string& rol : roles_) PQclear(PQexec(a, ("DROP ROLE IF EXISTS " + rol).c_str()));
    PQfinish(a);
  }
  PGconn* Como(const std::string& serie) { return serie == "CJR" ? psql_ : sesion_.at(serie); }

  // A loan of the member stored directly: `n` monthly instalments at
  // `tasa` % a month, delivered today with its first payment a month
  // later, numbered when past a request, with the one guarantor its
  // product asks; its id.
  std::string Prestamo(const std::string& producto, const std::string& monto, int estatus, int n = 6,
                       const std::string& tasa = "3") {
    return Scalar(
        "with p as (insert into prestamo(sucursalid, producto, usuario, gestor, promotor, clienteid, grupoid, "
        "estatus, finalidad, condicionpago, tasaid, monto, noamortizaciones, tasanormal, tasamoratorio, "
        "periododias, fechaentrega, fechaprimerpago, fechavencimiento, fecha, nosolicitud, noprestamo) values (1, '" +
        producto + "', 'ADM', 'ADM', 'ADM', " + socio_ + ", 1, " + std::to_string(estatus) + ", 1, 1, 1, " + monto +
        ", " + std::to_string(n) + ", " + tasa + ", 6, 30, current_date, (current_date + interval '1 month')::date, "
        "(current_date + interval '" + std::to_string(n) + " months')::date, current_date, "
        "nextval('prestamo_prestamoid_seq'), " + (estatus == 1 ? "''" : "fprestamosiguiente(1, '" + producto + "')") +
        ") returning prestamoid), "
        "a as (insert into aval(prestamoid, nombre, paterno) select prestamoid, 'ROSA', 'GARCIA' from p) "
        "select prestamoid from p");
  }
  // The loan window's save of loan `id` as `serie`, as loaded but for the
  // columns in `cambios` (the parameter's name without p_ and its value).
  std::string Guarda(const std::string& serie, const std::string& id,
                     std::map<std::string, std::string> cambios = {}) {
    static const char* const columnas[] = {
        "gestor", "usuario", "grupoid", "integranteid", "clienteid", "estatus", "finalidad", "condicionpago",
        "fondeoid", "noprestamo", "noamortizaciones", "tasanormal", "tasamoratorio", "fechaentrega",
        "fechavencimiento", "fechaprimerpago", "expedientecompleto", "periododias", "meses", "diapago", "quincenal",
        "garantialiquida", "calificacionscoring", "pagosgracia", "seguro", "polizaseguro", "aseguradoraid",
        "domiciliado", "cuentadomiciliacion", "montoseguro", "ciclo", "calificacionburo", "promotor", "monto",
        "fecha", "nosolicitud", "tipointegranteid", "clientefinanciera", "lineafinanciera", "disposicionfinanciera",
        "contratofinanciera", "destino", "observaciones", "noministraciones", "creditorelacionado", "relacionadoid",
        "relacionadocon", "tiporelacion", "riesgocon", "tiporiesgo", "comisionapertura", "tasaid", "puntos",
        "cargoadicional", "referenciapago", "segurogarantia", "lineaprestamoid"};
    cambios.emplace("usuario", "'" + serie + "'");
    std::string sql = "select uprestamo(p.prestamoid, p.producto";
    for (const char* c : columnas) sql += ", " + (cambios.count(c) ? cambios[c] : std::string("p.") + c);
    return sql + ") from sprestamo(" + id + ") p";
  }
  // The loan window's save of a new request with loan `id`'s terms.
  std::string Inserta(const std::string& serie, const std::string& id) {
    const std::string guarda = Guarda(serie, id, {{"estatus", "1"}, {"noprestamo", "''"}});
    return "select iprestamo(p.producto" + guarda.substr(guarda.find(", p.gestor"));
  }
  std::string Autoriza(const std::string& id) {
    return "select uprestamoestatus(" + id + ", 'AUT', 2, 'AUTORIZADO')";
  }
  // The cash desk's payout of the whole loan into the member's AA contract.
  std::string Dispersa(const std::string& id, const std::string& monto) {
    return "select * from fdispersacredito(utransaccionid(1), " + socio_ + ", 0, " + aa_ +
           ", 'CJR', current_date, 'AA', " + monto + ", 0, " + id + ", " + monto + ")";
  }
  // The bank's payment order paying out the whole loan.
  std::string Orden(const std::string& id, const std::string& monto) {
    return "select * from fdispersacreditoopbancomer(0, " + socio_ + ", 0, 0, 'TES', current_date, 'AA', " + monto +
           ", 0, " + id + ", " + monto + ", 1)";
  }
  // The teller's undo of the last folio of kind `tipo` (1 payout, 2 payment).
  std::string Cancela(const std::string& funcion, int tipo = 1) {
    return Scalar("select format('select * from " + funcion + "(%L, %L, %s, ''ERROR DE CAPTURA'', ''CJR'')', "
                  "fecha, rtrim(serie), numero) from folio where tipo = " + std::to_string(tipo) +
                  " order by folioid desc limit 1");
  }
  // A payment of `total` in cash on loan `id`, in one transaction.
  std::string Abona(const std::string& id, const std::string& total) {
    const std::string tr = Transaccion();
    const std::string abono = "select * from fabonoprestamo(" + tr + ", " + socio_ + ", 0, 0, " + id +
                              ", 'CJR', current_date, 0, 0, 0, 0, " + total + ", " + total + ", 0, 0, 0, 0, 0, '')";
    const std::string e = EnTransaccion(
        {abono, "select itabulacion(1, 4, " + total + " / 100, 100, " + total + ", '', '', '', " + tr + ")"});
    llamadas_.push_back({abono, e});
    return e;
  }
  // The loan's payment table: its rows, first and last due date, capital
  // plus interest of its first, its interest, and what is paid on it.
  std::string Tabla(const std::string& id) {
    return Scalar("select count(*) || ' ' || coalesce(to_char(min(fecha), 'YYYY-MM-DD'), '-') || ' ' || "
                  "coalesce(to_char(max(fecha), 'YYYY-MM-DD'), '-') || ' ' || "
                  "coalesce(sum(monto + interes) filter (where numero = 1), 0) || ' ' || coalesce(sum(interes), 0) || "
                  "' ' || coalesce(sum(capitalpagado + interespagado), 0) from amortizacion where prestamoid = " + id);
  }
  std::string Fecha(const std::string& expresion) {
    return Scalar("select to_char(" + expresion + ", 'YYYY-MM-DD')");
  }
  std::string Tablas() {
    return Scalar(
        "select md5(string_agg(t, '|' order by t)) from ("
        " select 'p' || p::text from prestamo p union all"
        " select 'e' || e::text from prestamoestatuscambio e union all"
        " select 'a' || a::text from amortizacion a union all"
        " select 'n' || n::text from ministracion n union all"
        " select 'd' || d::text from dispersion d union all"
        " select 'b' || b::text from abono b union all"
        " select 'm' || m::text from movimientoahorro m union all"
        " select 'r' || r::text from movibancor r) x(t)");
  }
  struct Paso {
    std::string quien, sql;
    std::string error;  // "" when the call goes through
  };
  // Runs the steps and keeps their calls for the walk of the writers.
  void Pasos(const std::vector<Paso>& pasos) {
    for (const Paso& p : pasos) {
      SCOPED_TRACE(p.quien + ": " + p.sql);
      const std::string antes = Tablas();
      const std::string e = Corre(Como(p.quien), p.sql);
      llamadas_.push_back({p.sql, e});
      if (p.error.empty()) {
        EXPECT_EQ(e, "");
      } else {
        EXPECT_NE(e.find(ToLatin1(wxString::FromUTF8(p.error))), std::string::npos) << e;
        EXPECT_EQ(Tablas(), antes);
      }
    }
  }
  // The writers of `tablas` that no step reached the rule with, taken or
  // refused in the rule's `palabras`. The catalogue of a database just
  // loaded has no statistics yet: without them the walk's plan takes
  // minutes instead of seconds.
  std::vector<std::string> SinCaso(const std::vector<std::string>& tablas, const std::vector<std::string>& palabras) {
    Exec("analyze pg_catalog.pg_proc");
    return FaltanCasos(Rows(SqlEscritores(tablas)), llamadas_, palabras);
  }

  std::vector<std::string> roles_;
  std::vector<Llamada> llamadas_;
  std::map<std::string, PGconn*> sesion_;
  std::string aa_;
};

// A request saved for 2025 (delivery 01/01, first payment 01/02) and its
// table regenerated (01/02 to 01/07/2025), then saved back to today with
// its first payment a month later: the save clears the 2025 table and the
// payout builds the one of its terms, from a month after today; on the day
// its pay-off is the capital, 5,000.00, nothing late. One regenerated for 6
// instalments at 3 % and saved as 3 at 1 %: paid out with 3, each of
// capital and interest 5,000.00 x 0.01 / (1 - 1.01^-3) = 1,700.11, the
// interest 50.00 + 33.50 (3,349.89 x 1 %) + 16.83 (1,683.28 x 1 %) =
// 100.33. An authorised loan's table typed by hand by the authorisation
// charges its terms' interest (the first instalment's typed as 1.00 is
// refused: 5,000.00 x 3 % = 150.00) and is paid out as typed when it is
// its terms' (772.99 of capital + 150.00), rebuilt when its first
// instalment falls in 2025 (back to 5,000.00 x 0.03 / (1 - 1.03^-6) =
// 922.99 of capital and interest, 150.00 of it interest).
TEST_F(PrestamoCalendarioTest, ALoanIsPaidOutWithTheTableOfItsTerms) {
  const std::string hoy1 = Fecha("current_date + interval '1 month'");
  const std::string hoy6 = Fecha("current_date + interval '6 months'");
  const std::string a = Prestamo("COM", "5000", 1);
  Pasos({
      {"OFC", Guarda("OFC", a, {{"fechaentrega", "'2025-01-01'"}, {"fechaprimerpago", "'2025-02-01'"},
                                {"fechavencimiento", "'2025-07-01'"}}), ""},
      {"OFC", "select count(*) from samortizacionregenerar(" + a + ")", ""},
  });
  EXPECT_EQ(Tabla(a).substr(0, 24), "6 2025-02-01 2025-07-01 ");
  Pasos({
      {"OFC", Guarda("OFC", a, {{"fechaentrega", "current_date"},
                                {"fechaprimerpago", "(current_date + interval '1 month')::date"},
                                {"fechavencimiento", "(current_date + interval '6 months')::date"}}), ""},
  });
  EXPECT_EQ(Tabla(a), "0 - - 0 0 0");
  Pasos({{"AUT", Autoriza(a), ""}, {"CJR", Dispersa(a, "5000"), ""}});
  EXPECT_EQ(Tabla(a).substr(0, 24), "6 " + hoy1 + " " + hoy6 + " ");
  EXPECT_EQ(Scalar("select total || ' ' || interesnormal || ' ' || interesmoratorio || ' ' || dias "
                   "from scalculoabonoliquida(" + a + ", current_date)"),
            "5000.00 0.00 0.00 0");

  const std::string b = Prestamo("COM", "5000", 1);
  Pasos({
      {"OFC", "select count(*) from samortizacionregenerar(" + b + ")", ""},
      {"OFC", Guarda("OFC", b, {{"noamortizaciones", "3"}, {"tasanormal", "1"},
                                {"fechavencimiento", "(current_date + interval '3 months')::date"}}), ""},
      {"AUT", Autoriza(b), ""},
      {"CJR", Dispersa(b, "5000"), ""},
  });
  EXPECT_EQ(Tabla(b), "3 " + hoy1 + " " + Fecha("current_date + interval '3 months'") + " 1700.11 100.33 0.00");

  const struct {
    const char* caso;
    std::string fecha, interes, tabla;
  } tecleadas[] = {
      {"la de sus términos", "(current_date + interval '1 month')::date", "150", "6 " + hoy1 + " " + hoy6 + " 922.99"},
      {"desde 2025", "'2025-02-01'", "150", "6 " + hoy1 + " " + hoy6 + " 922.99"},
  };
  for (const auto& t : tecleadas) {
    SCOPED_TRACE(t.caso);
    const std::string c = Prestamo("COM", "5000", 2);
    Pasos({{"AUT", "select count(*) from samortizacionregenerar(" + c + ")", ""}});
    const std::string primera = Scalar("select amortizacionid from amortizacion where numero = 1 and prestamoid = " + c);
    const std::string cambia = "select uamortizacion(" + primera + ", " + c + ", " + t.fecha + ", 1, 772.99, " +
                               t.interes + ")";
    const std::string sinInteres = "select uamortizacion(" + primera + ", " + c + ", " + t.fecha + ", 1, 772.99, 1)";
    Pasos({
        {"OFC", cambia, "está AUTORIZADO: cambiar su tabla de amortización es autorizarlo de nuevo"},
        {"AUT", sinInteres, "es el de su tasa sobre su saldo: 150.00, no 1.00"},
        {"AUT", cambia, ""},
        {"CJR", Dispersa(c, "5000"), ""},
    });
    EXPECT_EQ(Tabla(c).substr(0, t.tabla.size()), t.tabla);
  }
}

// A loan has no grace payments: the save of a new loan or of a request
// with 36 is refused; one stored with them by an earlier version, its first
// payment 900 days ahead, is paid out with its first payment a month after
// the payout, as any other.
TEST_F(PrestamoCalendarioTest, ALoanTakesNoGracePayments) {
  const std::string a = Prestamo("COM", "5000", 1);
  const std::string nuevo = Guarda("OFC", a, {{"pagosgracia", "36"}});
  const std::string inserta = "select iprestamo(p.producto" + nuevo.substr(nuevo.find(", p.gestor"));
  Pasos({
      {"OFC", inserta, "lleva 36 pagos de gracia: ni su producto ni la ventana del préstamo dan pagos de gracia"},
      {"OFC", nuevo, "lleva 36 pagos de gracia"},
  });
  const std::string b = Prestamo("COM", "5000", 2);
  Exec("update prestamo set pagosgracia = 36, fechaprimerpago = current_date + 900 where prestamoid = " + b);
  Pasos({{"CJR", Dispersa(b, "5000"), ""}});
  EXPECT_EQ(Scalar("select to_char(fechaprimerpago, 'YYYY-MM-DD') from prestamo where prestamoid = " + b),
            Fecha("current_date + interval '1 month'"));
}

// Every writer of the payment table on a loan in each state: a request's
// table is typed, changed, removed and rebuilt by the officer; an
// authorised loan's only with the authorisation; a current loan's is
// rebuilt before anything happens on it, never once paid on, and its
// payments and their undo move what is paid; an undone payout drops it;
// the bank's payout builds it and its undo drops it; a restructure builds
// the new loan's.
TEST_F(PrestamoCalendarioTest, EveryWriterOfTheTableAsksTheLoansState) {
  const std::string manana = "current_date + 30";
  const std::string r = Prestamo("COM", "5000", 1);
  // One instalment of the whole 5,000.00 owes 150.00 of interest (3 %).
  Pasos({{"OFC", "select * from iamortizacion(" + r + ", " + manana + ", 1, 5000, 150)", ""}});
  const std::string fila = Scalar("select max(amortizacionid) from amortizacion where prestamoid = " + r);
  Pasos({
      {"OFC", "select uamortizacion(" + fila + ", " + r + ", " + manana + ", 1, 4000, 150)", ""},
      {"OFC", "select * from damortizacion(" + fila + ")", ""},
      {"OFC", "select count(*) from samortizacionregenerar(" + r + ")", ""},
  });
  EXPECT_EQ(Tabla(r).substr(0, 2), "6 ");

  const std::string v = Prestamo("COM", "5000", 2);
  Pasos({
      {"OFC", "select * from iamortizacion(" + v + ", " + manana + ", 1, 5000, 150)",
       "está AUTORIZADO: cambiar su tabla de amortización es autorizarlo de nuevo"},
      {"AUT", "select * from iamortizacion(" + v + ", " + manana + ", 1, 5000, 150)", ""},
      {"CJR", Dispersa(v, "5000"), ""},
  });
  EXPECT_EQ(Tabla(v).substr(0, 2), "6 ");
  Pasos({
      {"OFC", "select * from iamortizacion(" + v + ", " + manana + ", 7, 100, 1)", "ya no se edita a mano"},
      {"OFC", "select count(*) from samortizacionregenerar(" + v + ")", ""},
  });
  const std::string primera = Scalar("select amortizacionid from amortizacion where numero = 1 and prestamoid = " + v);
  // 1,000.00 paid on the payout day covers the first instalment's
  // interest, 150.00 (5,000.00 x 3 %), its IVA, 24.00 (16 %), and 826.00 of
  // capital: 976.00 paid of capital and interest.
  EXPECT_EQ(Abona(v, "1000"), "");
  EXPECT_EQ(Tabla(v).substr(Tabla(v).rfind(' ')), " 976.00");
  Pasos({
      {"OFC", "select count(*) from samortizacionregenerar(" + v + ")", "ya tiene abonos"},
      {"OFC", "select uamortizacion(" + primera + ", " + v + ", " + manana + ", 1, 10, 1)", "ya no se edita a mano"},
      {"OFC", "select * from damortizacion(" + primera + ")", "ya no se edita a mano"},
      {"CJR", Cancela("fcancelafolio", 2), ""},
  });
  EXPECT_EQ(Tabla(v).substr(Tabla(v).rfind(' ')), " 0.00");
  // The payment's undo left its lines naming the instalments: the table
  // stays with the cancelled loan, owing nothing.
  Pasos({{"CJR", Cancela("fcanceladispercion"), ""}});
  EXPECT_EQ(Scalar("select estatus from prestamo where prestamoid = " + v), "5");

  const std::string o = Prestamo("COM", "5000", 2);
  Pasos({{"TES", Orden(o, "5000"), ""}});
  EXPECT_EQ(Tabla(o).substr(0, 2), "6 ");
  Pasos({{"TES", "select pcancelamovibanco(" + Scalar("select movibancoid from dispersion where prestamoid = " + o) + ")",
           ""}});
  EXPECT_EQ(Tabla(o), "0 - - 0 0 0");

  const std::string x = Prestamo("COM", "5000", 2);
  Pasos({{"CJR", Dispersa(x, "5000"), ""}, {"RES", "select reestructurar(" + x + ", '')", ""}});
  EXPECT_EQ(Scalar("select count(*) from amortizacion a join prestamo p on p.prestamoid = a.prestamoid "
                   "where p.prestamoorigenid = " + x + " and p.tipoorigen = 2"),
            "6");

  // The loan's own writers, through its row: a save of a request's terms
  // clears the table built for the old ones (6 instalments, now 3: the
  // payout builds theirs); a table rebuilt stays through the
  // authorisation; a new request, a copy and a renewal start without one;
  // a request goes with its table.
  const std::string sin = "select count(*) from amortizacion where prestamoid = ";
  Pasos({{"OFC", Guarda("OFC", r, {{"noamortizaciones", "3"},
                                   {"fechavencimiento", "(current_date + interval '3 months')::date"}}), ""}});
  EXPECT_EQ(Tabla(r), "0 - - 0 0 0");
  Pasos({{"OFC", Inserta("OFC", r), ""}});
  EXPECT_EQ(Scalar(sin + "(select max(prestamoid) from prestamo)"), "0");
  Pasos({{"OFC", "select count(*) from samortizacionregenerar(" + r + ")", ""}, {"AUT", Autoriza(r), ""}});
  EXPECT_EQ(Tabla(r).substr(0, 2), "3 ");
  const std::string d = Prestamo("COM", "5000", 1);
  Pasos({{"OFC", "select count(*) from samortizacionregenerar(" + d + ")", ""}, {"OFC", "select dprestamo(" + d + ")", ""}});
  EXPECT_EQ(Scalar(sin + d), "0");
  // A current loan W keeps its table through its collector, its copy and
  // its renewal; once its month's interest is accrued into the books it is
  // not rebuilt, and written off it no longer changes.
  const std::string w = Prestamo("COM", "5000", 2);
  Pasos({
      {"CJR", Dispersa(w, "5000"), ""},
      {"ASG", "select uprestamogestor(" + w + ", 'ASG', 'GES')", ""},
      {"OFC", "select iprestamocopiar(" + w + ", '')", ""},
  });
  EXPECT_EQ(Scalar(sin + "(select max(prestamoid) from prestamo)"), "0");
  Pasos({{"REN", "select renovar(" + w + ", '')", ""}});
  EXPECT_EQ(Scalar(sin + "(select max(prestamoid) from prestamo)"), "0");
  Pasos({
      {"DEV", "select fdevengaperiodo(extract(year from current_date)::integer, "
              "extract(month from current_date)::integer)", ""},
      {"OFC", "select count(*) from samortizacionregenerar(" + w + ")",
       "ya tiene intereses devengados en la contabilidad: su tabla de amortización no se puede regenerar"},
      {"CAS", "select uprestamocastigo(" + w + ", 'CAS', '', current_date)", ""},
      {"AUT", "select * from uamortizacion(" +
                  Scalar("select amortizacionid from amortizacion where numero = 6 and prestamoid = " + w) + ", " + w +
                  ", current_date + 400, 6, 10, 1)",
       "está CASTIGADO: su tabla de amortización ya no se edita a mano"},
  });
  EXPECT_EQ(Tabla(w).substr(0, 24), "6 " + Fecha("current_date + interval '1 month'") + " " +
                                        Fecha("current_date + interval '6 months'") + " ");

  EXPECT_EQ(SinCaso({"amortizacion", "abono", "devengoprestamo",
                     "prestamo(estatus pagosgracia producto monto tasanormal noamortizaciones periododias quincenal "
                     "fechaentrega fechaprimerpago)"},
                    {"su tabla de amortización", "La amortización", "pagos de gracia"}),
            std::vector<std::string>{});
}

// The walks see what a writer sets going: the write-off and the
// collector's assignment write only the loan's row, whose trigger clears a
// table built for other terms, so they are writers of the payment table;
// a trigger on some columns fires only for an update that sets one of
// them (the member's row: its status history is written by its status and
// application date, not by its photo). A call covers a writer only when it
// came to the rule: taken, or refused in the rule's words (in the server's
// LATIN1 too); refused by a permission or another rule, it covers nothing.
TEST_F(PrestamoCalendarioTest, AWalkFollowsTheTriggersAndCountsOnlyTheRulesOutcomes) {
  Exec("analyze pg_catalog.pg_proc");
  const auto nombres = [&](const std::vector<std::string>& tablas) {
    std::set<std::string> out;
    for (const auto& r : Rows(SqlEscritores(tablas))) out.insert(r[0]);
    return out;
  };
  const std::set<std::string> tabla = nombres({"amortizacion"});
  for (const char* f : {"uprestamocastigo", "uprestamogestor", "renovar", "uprestamo", "iamortizacion"})
    EXPECT_TRUE(tabla.count(f)) << f;
  EXPECT_FALSE(tabla.count("fdeposito"));
  const std::set<std::string> historia = nombres({"clienteestatus"});
  EXPECT_TRUE(historia.count("ucliente"));
  EXPECT_FALSE(historia.count("ifoto"));
  EXPECT_TRUE(nombres({"prestamo(fechacastigo)"}).count("uprestamocastigo"));
  EXPECT_FALSE(nombres({"prestamo()"}).count("uprestamocastigo"));

  const std::vector<std::vector<std::string>> escritores = {{"uamortizacion"}, {"damortizacion"}, {"renovar"}};
  const std::vector<std::string> palabras = {"su tabla de amortización"};
  EXPECT_EQ(FaltanCasos(escritores,
                        {{"select uamortizacion(1)", "42501 ERROR:  No tiene acceso"},
                         {"select damortizacion(1)", "P0001 ERROR:  No existe la amortización 1: nada se eliminó"},
                         {"select renovar(1, '')", ""}},
                        palabras),
            (std::vector<std::string>{"uamortizacion", "damortizacion"}));
  EXPECT_EQ(FaltanCasos(escritores,
                        {{"select uamortizacion(1)", Latin1DeUtf8("P0001 ERROR:  El préstamo X está VIGENTE: su tabla de "
                                                                  "amortización ya no se edita a mano")},
                         {"select damortizacion(1)", "P0001 ERROR:  su tabla de amortización ya no cambia"}},
                        palabras),
            std::vector<std::string>{"renovar"});
}

// An IND request of 5,000.00 in tranches: T1 of 2,000.00 due today and T2
// of 3,000.00 due in 10 days, each its own tranche loan; a third of
// 1,000.00 would take them to 6,000.00. The officer moves T2 while the loan
// is a request; once it is authorised, a tranche's number, date and amount
// ask the authorisation and are recorded in its history, and never add up
// past the loan (2,000.00 + 3,500.00 = 5,500.00). T1 goes out at the cash
// desk: it stays as it went out, and the loan no longer falls below
// 2,000.00. Undone by the payout's cancellation (not by a receipt's), T1 is
// given back under a new tranche loan, paid by the bank's order and undone
// there, and paid again at the cash desk; T2 on its day: 2,000.00 +
// 3,000.00 = 5,000.00 went out, once. A loan paid out whole takes no
// tranche; a request with its tranches is deleted with them.
TEST_F(PrestamoCalendarioTest, TranchesAreTheAuthorisedTermsOfTheirLoan) {
  const std::string p = Prestamo("IND", "5000", 1);
  const std::string t1 = Prestamo("IND", "2000", 1);
  const std::string t2 = Prestamo("IND", "3000", 1);
  const std::string t3 = Prestamo("IND", "1000", 1);
  Pasos({
      {"OFC", "select iministracion(" + t1 + ", 1, current_date, 2000, 2, " + p + ")", ""},
      {"OFC", "select iministracion(" + t2 + ", 2, current_date + 10, 3000, 2, " + p + ")", ""},
      {"OFC", "select iministracion(" + t3 + ", 3, current_date, 1000, 2, " + p + ")",
       "Las ministraciones del préstamo de la solicitud"},
  });
  const std::string m2 = Scalar("select ministracionid from ministracion where prestamoid = " + t2);
  const auto mueve = [&](const std::string& fecha, const std::string& monto) {
    return "select * from uministracion(" + m2 + ", " + t2 + ", 2, " + fecha + ", " + monto + ", 2, 0, " + p + ")";
  };
  Pasos({
      {"OFC", mueve("current_date + 30", "3000"), ""},
      {"AUT", Autoriza(p), ""}, {"AUT", Autoriza(t1), ""}, {"AUT", Autoriza(t2), ""},
      {"OFC", mueve("current_date", "3000"),
       "está AUTORIZADO: cambiar sus ministraciones es autorizarlo de nuevo"},
      {"AUT", mueve("current_date + 30", "3500"), "suman 5,500.00 y el préstamo es de 5,000.00"},
      {"OFC", "select * from dministracion(" + m2 + ")", "es autorizar de nuevo el préstamo"},
      {"AUT", mueve("current_date + 20", "3000"), ""},
  });
  EXPECT_EQ(Scalar("select count(*) from prestamoestatuscambio where prestamoid = " + p +
                   " and observaciones = 'CAMBIO AUTORIZADO: sus ministraciones'"),
            "1");

  const std::string m1 = Scalar("select ministracionid from ministracion where prestamoid = " + t1);
  Pasos({{"CJR", Dispersa(t1, "2000"), ""}});
  // Paid out, T1 stays as it went out and holds the loan's amount up; a
  // receipt's cancellation does not undo a payout, the payout's own does.
  Pasos({
      {"AUT", "select * from uministracion(" + m1 + ", " + t1 + ", 1, current_date + 1, 2000, 2, 1, " + p + ")",
       "ya fue dispersada"},
      {"AUT", Guarda("AUT", p, {{"monto", "1000"}}),
       "Las ministraciones del préstamo " + Scalar("select noprestamo from prestamo where prestamoid = " + p) +
           " ya dispersaron 2,000.00: su monto no baja de eso (1,000.00)"},
      {"CJR", Cancela("fcancelafolio"), "no es de los que cancela esta función"},
      {"CJR", Cancela("fcanceladispercion"), ""},
  });
  const std::string t1b = Scalar("select prestamoid from ministracion where ministracionid = " + m1);
  EXPECT_NE(t1b, t1);
  Pasos({{"TES", Orden(t1b, "2000"), ""}});
  Pasos({{"TES", "select pcancelamovibanco(" + Scalar("select movibancoid from dispersion where prestamoid = " + t1b) +
                     ")", ""}});
  const std::string t1c = Scalar("select prestamoid from ministracion where ministracionid = " + m1);
  Exec("update ministracion set fecha = current_date where ministracionid = " + m2);
  Pasos({{"CJR", Dispersa(t1c, "2000"), ""}, {"CJR", Dispersa(t2, "3000"), ""}});
  EXPECT_EQ(Scalar("select sum(neto) from dispersion where prestamoid in (" + t1 + ", " + t1b + ", " + t1c + ", " +
                   t2 + ")"),
            "5000.00");
  EXPECT_EQ(Scalar("select string_agg(noministracion || ':' || dispersada, ' ' order by noministracion) "
                   "from ministracion where prestamopadreid = " + p),
            "1:1 2:1");

  // What else writes the tranche loans leaves the tranches as they went
  // out: T2's table rebuilt before anything happened on it, its collector,
  // a payment on it and the payment's undo, its renewal and write-off,
  // T1's restructure. A new request with the loan's terms and a copy of
  // the loan take none of them.
  Pasos({
      {"OFC", "select count(*) from samortizacionregenerar(" + t2 + ")", ""},
      {"ASG", "select uprestamogestor(" + t2 + ", 'ASG', 'GES')", ""},
  });
  EXPECT_EQ(Abona(t2, "100"), "");
  Pasos({
      {"CJR", Cancela("fcancelafolio", 2), ""},
      {"REN", "select renovar(" + t2 + ", '')", ""},
      {"CAS", "select uprestamocastigo(" + t2 + ", 'CAS', '', current_date)", ""},
      {"RES", "select reestructurar(" + t1c + ", '')", ""},
      {"OFC", Inserta("OFC", p), ""},
      {"OFC", "select iprestamocopiar(" + p + ", '')", ""},
  });
  EXPECT_EQ(Scalar("select string_agg(m.noministracion || ':' || m.dispersada || ':' || m.monto, ' ' "
                   "order by m.noministracion) from ministracion m where m.prestamopadreid = " + p),
            "1:1:2000.00 2:1:3000.00");
  EXPECT_EQ(Scalar("select count(*) from ministracion m join prestamo x on x.prestamoid = m.prestamopadreid "
                   "where x.prestamoid > " + t2 + " and x.clienteid = " + socio_),
            "0");

  const std::string entero = Prestamo("IND", "5000", 2);
  const std::string r = Prestamo("IND", "5000", 1);
  Pasos({
      {"CJR", Dispersa(entero, "5000"), ""},
      {"OFC", "select iministracion(0, 1, current_date, 100, 1, " + entero + ")",
       "está VIGENTE: ya no se le agregan ni cambian ministraciones"},
      {"OFC", "select iministracion(0, 1, current_date, 1000, 1, " + r + ")", ""},
  });
  // The officer types the request's table by hand (one instalment of the
  // whole 5,000.00 owes 150.00 at 3 %), changes it and removes it: its
  // maturity follows, its tranche stays.
  Pasos({{"OFC", "select * from iamortizacion(" + r + ", current_date + 30, 1, 5000, 150)", ""}});
  const std::string fila = Scalar("select max(amortizacionid) from amortizacion where prestamoid = " + r);
  Pasos({
      {"OFC", "select uamortizacion(" + fila + ", " + r + ", current_date + 30, 1, 5000, 150)", ""},
      {"OFC", "select * from damortizacion(" + fila + ")", ""},
      {"OFC", "select dprestamo(" + r + ")", ""},
  });
  EXPECT_EQ(Scalar("select count(*) from ministracion where prestamopadreid = " + r), "0");

  EXPECT_EQ(SinCaso({"ministracion", "prestamo(estatus monto)"},
                    {"ministraci", "su monto no baja de eso", "autorizar de nuevo el préstamo"}),
            std::vector<std::string>{});
}

// An authorised loan in tranches cancelled by its ruling once T1 went out:
// T2 and its tranche loan are cancelled with it, and undoing T1's payout
// gives no new tranche loan to pay: T1 is given back cancelled.
TEST_F(PrestamoCalendarioTest, ACancelledLoanTakesItsTranchesWithIt) {
  const std::string p = Prestamo("IND", "5000", 2);
  const std::string t1 = Prestamo("IND", "2000", 2);
  const std::string t2 = Prestamo("IND", "3000", 2);
  Exec("insert into ministracion(prestamoid, noministracion, fecha, monto, estatus, prestamopadreid) values (" + t1 +
       ", 1, current_date, 2000, 2, " + p + "), (" + t2 + ", 2, current_date, 3000, 2, " + p + ")");
  Pasos({
      {"CJR", Dispersa(t1, "2000"), ""},
      {"OFC", "select uprestamoestatus(" + p + ", 'OFC', 5, 'CANCELADO POR EL SOCIO')", ""},
  });
  EXPECT_EQ(Scalar("select string_agg(m.noministracion || ':' || m.estatus || ':' || t.estatus, ' ' "
                   "order by m.noministracion) from ministracion m join prestamo t on t.prestamoid = m.prestamoid "
                   "where m.prestamopadreid = " + p),
            "1:3:3 2:5:5");
  Pasos({
      {"CJR", Dispersa(t2, "3000"), "no puede pasar de CANCELADO a VIGENTE"},
      {"CJR", Cancela("fcanceladispercion"), ""},
  });
  EXPECT_EQ(Scalar("select m.prestamoid || ':' || m.estatus || ':' || m.dispersada from ministracion m "
                   "where m.noministracion = 1 and m.prestamopadreid = " + p),
            t1 + ":5:0");
  EXPECT_EQ(Scalar("select count(*) from prestamo where prestamoorigenid = " + t1), "0");
}

}  // namespace
