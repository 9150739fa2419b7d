// The large demo data of the books (bench/datos_libros.sql) at a small size:
// the rows it writes keep the rules the journal and the closing keep, the
// month-end reports find their lines by index, the trial balance and the
// balance sheet tell the same figures, and the benchmark's plain selects of
// the statements compute what the statements print.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "datos_dinero.h"
#include "db_fixture.h"
#include "planes.h"
#include "reportes_libros.h"

namespace {

constexpr int kSocios = 2000;

class LibrosDatosTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    ASSERT_EQ(CargaDatosDinero(DbName(), kSocios), "");
    ASSERT_EQ(CargaDatosBench(DbName(), "datos_libros.sql", kSocios), "");
    m_ = EligeMuestraLibros(Checker());
    ASSERT_FALSE(m_.ejercicio.empty() || m_.sucursal.empty() || m_.mes.empty() || m_.cuenta.empty());
  }
  MuestraLibros m_;
};

// Each query counts the rows that break one rule; every count must be 0.
// :y is the exercise the data writes.
struct Regla {
  const char* nombre;
  const char* sql;
};

const Regla kReglas[] = {
    {"cada póliza cuadra (cargos = abonos)",
     "select count(*) from (select polizaid from movipoliza group by 1 having sum(cargo) <> sum(abono)) x"},
    {"cada línea lleva un cargo o un abono, no ambos ni negativos",
     "select count(*) from movipoliza where (cargo <> 0) = (abono <> 0) or cargo < 0 or abono < 0"},
    {"las líneas sólo van a cuentas afectables del catálogo",
     "select count(*) from movipoliza m left join catalogo c on c.cuenta = m.cuenta::char(40) "
     "where c.cuenta is null or c.tipo <> 1"},
    {"cada línea es del periodo y la sucursal de su póliza",
     "select count(*) from movipoliza m join poliza p using (polizaid) join periodo pe on pe.periodoid = p.periodoid "
     "where m.periodoid <> p.periodoid or m.sucursalid <> p.sucursalid or pe.sucursalid <> p.sucursalid "
     "or p.fecha not between pe.fechainicial and pe.fechafinal"},
    {"el contador de números va en el último número de cada sucursal, tipo y periodo",
     "select count(*) from (select p.sucursalid, p.tipo, pe.ejercicio, pe.periodo, max(p.numero) n from poliza p "
     "join periodo pe on pe.periodoid = p.periodoid group by 1, 2, 3, 4) x left join polizafolio f "
     "using (sucursalid, tipo, ejercicio, periodo) where coalesce(f.ultimo, 0) < x.n"},
    {"cada sucursal y mes del ejercicio tiene pólizas aplicadas",
     "select count(*) from periodo pe where pe.ejercicio = :y and pe.sucursalid in "
     "(select sucursalid from sucursal order by sucursalid limit 20) and not exists (select 1 from poliza p "
     "where p.periodoid = pe.periodoid and p.cancelada = 0 and p.fechaaplicacion is not null)"},
    {"hay pólizas sin aplicar y canceladas, y ninguna cancelada cuenta con su aplicación posterior",
     "select (select count(*) = 0 from poliza where fechaaplicacion is null and cancelada = 0)::int + "
     "(select count(*) = 0 from poliza where cancelada = 1)::int + "
     "(select count(*) from poliza where cancelada = 1 and fechacancelacion::date < fechaaplicacion)"},
    {"cada sucursal con líneas del ejercicio tiene un cierre vivo, el último día de su periodo 12",
     "select count(*) from (select distinct m.sucursalid from movipoliza m join periodo pe "
     "on pe.periodoid = m.periodoid where pe.ejercicio = :y) s where (select count(*) from poliza p "
     "join periodo pe on pe.periodoid = p.periodoid where p.sucursalid = s.sucursalid and pe.ejercicio = :y "
     "and pe.periodo = 12 and p.tipointerno = 'C' and p.cancelada = 0 and p.fechaaplicacion is not null "
     "and p.tipo = 'D' and p.fecha = pe.fechafinal) <> 1"},
    {"tras el cierre las cuentas de resultados de cada sucursal quedan en cero",
     "select count(*) from (select m.sucursalid, m.cuenta from movipoliza m join poliza p using (polizaid) "
     "join periodo pe on pe.periodoid = m.periodoid join catalogo c on c.cuenta = m.cuenta::char(40) "
     "where c.rubro in (3, 4) and pe.ejercicio = :y and p.cancelada = 0 and p.fechaaplicacion is not null "
     "group by 1, 2 having sum(m.cargo - m.abono) <> 0) x"},
    {"los periodos cerrados guardan los saldos de la regla (saldocuenta = fsaldoscuenta)",
     "select count(*) + (select count(*) = 0 from periodo where abierto = 0 and ejercicio = :y)::int "
     "from periodo pe cross join lateral ((select cuenta, saldoinicial, cargos, abonos, saldofinal "
     "from saldocuenta s where s.periodoid = pe.periodoid except select cuenta, saldoinicial, cargos, abonos, "
     "saldofinal from fsaldoscuenta(pe.sucursalid, pe.ejercicio, pe.periodo)) union all (select cuenta, "
     "saldoinicial, cargos, abonos, saldofinal from fsaldoscuenta(pe.sucursalid, pe.ejercicio, pe.periodo) "
     "except select cuenta, saldoinicial, cargos, abonos, saldofinal from saldocuenta s "
     "where s.periodoid = pe.periodoid)) x where pe.abierto = 0 and pe.ejercicio = :y"},
};

std::string ConEjercicio(std::string sql, const std::string& ejercicio) {
  for (size_t p = sql.find(":y"); p != std::string::npos; p = sql.find(":y", p)) sql.replace(p, 2, ejercicio);
  return sql;
}

TEST_F(LibrosDatosTest, TheBooksKeepTheJournalsRules) {
  EXPECT_GT(Count("from movipoliza m join periodo pe on pe.periodoid = m.periodoid where pe.ejercicio = " +
                  m_.ejercicio),
            4 * kSocios);
  for (const Regla& r : kReglas) EXPECT_EQ(Scalar(ConEjercicio(r.sql, m_.ejercicio)), "0") << r.nombre;
}

// With sequential scans disabled, a call that still reads a large table
// whole has no index to serve it.
TEST_F(LibrosDatosTest, TheMonthEndReportsReadNoLargeTableWhole) {
  PGconn* c = Checker();
  for (const Par& p : ParesLibros(c, m_))
    for (const std::string& llamada : p.llamadas)
      EXPECT_EQ(RecorridosSecuenciales(c, llamada, true), std::vector<std::string>{}) << llamada;
}

// The balance sheet's accounts and totals, read through rbalance_sdoperiodo
// (the lines of every balance sheet), against the consolidated trial
// balance of the same period: each ledger account's amount is its final
// balance turned to its section's side, TOTAL ACTIVO the asset roots,
// TOTAL PASIVO the liability roots, TOTAL CAPITAL the capital roots and
// the result (income roots less expense roots), and the sheet balances.
// Period 13 is after the closing: the result is in capital and is 0.
TEST_F(LibrosDatosTest, TheTrialBalanceAndTheBalanceSheetAgree) {
  for (const std::string& periodo : {m_.mes, std::string("12"), std::string("13")}) {
    SCOPED_TRACE("periodo " + periodo);
    const std::string balanza =
        "(select b.cuenta, c.rubro, c.acumula = '<NINGUNA>' as raiz, case when c.naturaleza = 0 then b.saldofinal "
        "else -b.saldofinal end as deudor from sbalanza(" + m_.ejercicio + ", " + periodo +
        ", '0', '99999', 0, 0) b join catalogo c on rtrim(c.cuenta) = b.cuenta)";
    const std::string balance = "rbalance_sdoperiodo(0, " + m_.ejercicio + ", " + periodo + ", 0)";
    // Every ledger account of the sheet, against the trial balance (an
    // account the trial balance leaves out has no figure: 0).
    EXPECT_EQ(Scalar("select count(*) from " + balance + " s join catalogo c on rtrim(c.cuenta) = s.clave "
                     "left join " + balanza + " b on b.cuenta = s.clave "
                     "where s.importe <> coalesce(b.deudor, 0) * case when c.rubro = 0 then 1 else -1 end"),
              "0");
    EXPECT_GT(std::stoi(Scalar("select count(*) from " + balance + " s join " + balanza +
                               " b on b.cuenta = s.clave where s.importe <> 0")),
              0);
    const std::string totales =
        "select (select importe from " + balance + " where clave = 'TOTAL_ACTIVO') - a, "
        "(select importe from " + balance + " where clave = 'TOTAL_PASIVO') - p, "
        "(select importe from " + balance + " where clave = 'RESULTADO') - r, "
        "(select importe from " + balance + " where clave = 'TOTAL_CAPITAL') - (k + r), "
        "(select importe from " + balance + " where clave = 'TOTAL_PASIVO_CAPITAL') - a, a <> 0 "
        "from (select coalesce(sum(deudor) filter (where rubro = 0), 0) as a, "
        "coalesce(-sum(deudor) filter (where rubro = 1), 0) as p, coalesce(-sum(deudor) filter (where rubro = 2), 0) as k, "
        "coalesce(-sum(deudor) filter (where rubro in (3, 4)), 0) as r from " + balanza + " b where raiz) t";
    PGresult* r = PQexec(Checker(), totales.c_str());
    ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
    const std::vector<std::string> esperado = {"0.00", "0.00", "0.00", "0.00", "0.00", "t"};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(PQgetvalue(r, 0, k), esperado[k]) << "columna " << k;
    PQclear(r);
    if (periodo == "13") {
      EXPECT_EQ(Scalar("select importe from " + balance + " where clave = 'RESULTADO'"), "0.00");
    }
  }
}

// The rows of a statement's first table as the spreadsheet reads them: each
// row's cells, their texts without the markup of bold or size.
using Renglones = std::vector<std::vector<std::string>>;
Renglones CeldasDelEstado(const std::string& markup) {
  const size_t desde = markup.find("<table"), hasta = markup.find("</table>");
  const std::string tabla = markup.substr(desde, hasta - desde);
  static const std::regex renglon("<tr>(.*?)</tr>"), celda("<td[^>]*>(.*?)</td>"), marca("<[^>]*>");
  Renglones out;
  for (auto r = std::sregex_iterator(tabla.begin(), tabla.end(), renglon); r != std::sregex_iterator(); ++r) {
    const std::string texto = (*r)[1].str();
    std::vector<std::string> celdas;
    for (auto c = std::sregex_iterator(texto.begin(), texto.end(), celda); c != std::sregex_iterator(); ++c) {
      std::string t = std::regex_replace((*c)[1].str(), marca, "");
      for (const auto& [entidad, letra] : {std::pair<std::string, std::string>{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
        for (size_t p = t.find(entidad); p != std::string::npos; p = t.find(entidad, p + 1)) t.replace(p, entidad.size(), letra);
      celdas.push_back(t);
    }
    if (!celdas.empty()) out.push_back(celdas);
  }
  return out;
}

// An amount as the statements print it: thousands separated by commas, two
// decimals; a heading's NULL is an empty cell.
std::string Impreso(const std::string& importe) {
  if (importe.empty()) return "";
  const bool negativo = importe[0] == '-';
  const std::string cifra = importe.substr(negativo ? 1 : 0);
  std::string entero = cifra.substr(0, cifra.find('.'));
  for (int p = static_cast<int>(entero.size()) - 3; p > 0; p -= 3) entero.insert(static_cast<size_t>(p), ",");
  return (negativo ? "-" : "") + entero + cifra.substr(cifra.find('.'));
}

// The benchmark times each statement against a plain select written by
// hand: the pair only means something while both give the same figures.
// With an income of 1,234.56 booked the year before the exercise and never
// closed, the balance sheet has both results: the earlier one apart
// (RESULTADO DE EJERCICIOS ANTERIORES NO CERRADOS) and the exercise's own
// (RESULTADO DEL EJERCICIO, 0.00 in period 13, after the closing). The
// balance sheet of the sample month, of December and of the closing, and
// the income statement of the sample month and of December, line by line:
// the plain select's texts and amounts are the printed ones.
TEST_F(LibrosDatosTest, ThePlainSelectsOfTheStatementsComputeWhatTheyPrint) {
  const std::string anterior = std::to_string(std::stoi(m_.ejercicio) - 1);
  Exec("insert into periodo(sucursalid, serie, ejercicio, periodo, abierto, fechainicial, fechafinal) "
       "values (" + m_.sucursal + ", 'ADM', " + anterior + ", 6, 1, '" + anterior + "-06-01', '" + anterior +
       "-06-30') on conflict (sucursalid, ejercicio, periodo) do nothing");
  const std::string periodo = Scalar("select periodoid from periodo where sucursalid = " + m_.sucursal +
                                     " and ejercicio = " + anterior + " and periodo = 6");
  const std::string poliza = Scalar(
      "insert into poliza(sucursalid, serie, periodoid, fecha, tipo, numero, tipointerno, concepto, fechaaplicacion, "
      "cancelada) select " + m_.sucursal + ", 'ADM', " + periodo + ", '" + anterior + "-06-15', 'D', "
      "coalesce(max(numero), 0) + 1, 'P', 'INGRESO', '" + anterior + "-06-15', 0 from poliza where sucursalid = " +
      m_.sucursal + " and periodoid = " + periodo + " and tipo = 'D' returning polizaid");
  Exec("insert into movipoliza(sucursalid, periodoid, polizaid, cuenta, cargo, abono, concepto) "
       "select " + m_.sucursal + ", " + periodo + ", " + poliza + ", rtrim(c.cuenta), x.cargo, x.abono, 'INGRESO' "
       "from (values (0, 1234.56, 0.00), (3, 0.00, 1234.56)) x(rubro, cargo, abono) "
       "cross join lateral (select cuenta from catalogo where rubro = x.rubro and tipo = 1 and inactiva = 0 "
       "order by cuenta limit 1) c");

  PGconn* c = Checker();
  struct Caso {
    std::string nombre, mes;
  };
  const std::vector<Caso> casos = {{"Balance general del mes", m_.mes},      {"Balance general del mes", "12"},
                                   {"Balance general del mes", "13"},        {"Estado de resultados del mes", m_.mes},
                                   {"Estado de resultados del mes", "12"}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre + ", mes " + k.mes);
    MuestraLibros m = m_;
    m.mes = k.mes;
    for (const Par& p : ParesLibros(c, m)) {
      if (p.nombre != k.nombre) continue;
      const Renglones impreso = CeldasDelEstado(Scalar(p.llamadas[0]));
      Renglones plano;
      for (const auto& fila : Rows(p.plano[0], "")) {
        // texto, the amounts, negritas
        std::vector<std::string> celdas = {fila[0]};
        for (size_t i = 1; i + 1 < fila.size(); ++i) celdas.push_back(Impreso(fila[i]));
        plano.push_back(celdas);
      }
      EXPECT_GT(plano.size(), 6u);
      EXPECT_EQ(plano, impreso);
      if (k.nombre == "Balance general del mes") {
        const std::vector<std::string> anteriores = {"RESULTADO DE EJERCICIOS ANTERIORES NO CERRADOS", "1,234.56"};
        EXPECT_NE(std::find(impreso.begin(), impreso.end(), anteriores), impreso.end());
        if (k.mes == "13") {
          const std::vector<std::string> resultado = {"RESULTADO DEL EJERCICIO", "0.00"};
          EXPECT_NE(std::find(impreso.begin(), impreso.end(), resultado), impreso.end());
        }
      }
    }
  }
}

}  // namespace
