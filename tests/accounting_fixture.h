// Shared set-up of the accounting and treasury tests: the head office
// (branch 1) logged in as ADM, empty working lists, a working folder of
// its own, and helpers that build entries on the demo chart of accounts.
#pragma once

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <wx/filefn.h>

#include "data/records/catalogo.h"
#include "data/records/poliza.h"
#include "db_fixture.h"
#include "shell/session.h"

// Accounts of the demo chart.
constexpr const char* kCaja = "1101-01-001";        // afectable, deudora
constexpr const char* kBancos = "1102-01-001";      // afectable, deudora
constexpr const char* kCapital = "3101-01-001";     // afectable, acreedora
constexpr const char* kIntereses = "4101-01-001";   // afectable, acreedora
constexpr const char* kDepositos = "2101-01-001";   // afectable, acreedora
constexpr const char* kGastos = "5201-01-001";      // afectable, deudora
constexpr const char* kCajaTitulo = "1101-00-000";  // acumulable

// The text a user reads of an error: a server error without its "ERROR:  "
// prefix and the context lines after it.
inline std::string Message(const std::exception& e) {
  std::string s = e.what();
  if (s.rfind("ERROR:  ", 0) == 0) s = s.substr(8);
  const size_t context = s.find("\nCONTEXT:");
  if (context != std::string::npos) s.resize(context);
  return s;
}

class AccountingTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    gSucursalId = 1;
    gUsuario = "ADM";
    gMoviPolizas.clear();
    gCatalogo.clear();
    char tmpl[] = "/tmp/vesko-work.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    workDir_ = tmpl;
    oldDir_ = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(workDir_));
  }
  void TearDown() override {
    gMoviPolizas.clear();
    gCatalogo.clear();
    wxSetWorkingDirectory(oldDir_);
    if (!workDir_.empty()) std::system(("rm -rf '" + workDir_ + "'").c_str());
    DbTest::TearDown();
  }

  // Opens the head office's period and gives its id.
  int OpenPeriod(int year, int month) {
    Periodo p;
    p.Set(p.sucursalid, 1);
    p.Set(p.ejercicio, year);
    p.Set(p.periodo, month);
    p.SetSerie("ADM");
    p.Open();
    return std::stoi(Scalar("select periodoid from periodo where sucursalid = 1 and ejercicio = " +
                            std::to_string(year) + " and periodo = " + std::to_string(month)));
  }
  void ClosePeriod(int year, int month) {
    Periodo p;
    p.Set(p.sucursalid, 1);
    p.Set(p.ejercicio, year);
    p.Set(p.periodo, month);
    p.SetSerie("ADM");
    p.Close();
  }

  static MoviPoliza Line(const char* cuenta, double cargo, double abono, const char* referencia = "") {
    MoviPoliza m;
    m.Set(m.sucursalid, 1);
    m.SetCuenta(cuenta);
    m.Set(m.cargo, cargo);
    m.Set(m.abono, abono);
    m.SetReferencia(referencia);
    m.SetConcepto("PARTIDA");
    return m;
  }

  // A new entry of the head office dated `dia`, its number drawn from the
  // database; its lines are those of gMoviPolizas.
  Poliza NewEntry(const Fecha& dia, const char* tipo = "D", const char* concepto = "POLIZA DE PRUEBA") {
    Poliza p;
    p.Set(p.sucursalid, 1);
    p.SetSerie("ADM");
    p.LoadPeriodoId(p.sucursalid, dia);
    p.modified = true;
    p.SetFecha(dia);
    p.SetTipo(tipo);
    p.NextNumero(dia.anio, dia.mes, tipo);
    p.Set(p.numerointerno, 1);
    p.SetTipoInternoP();
    p.SetConcepto(concepto);
    return p;
  }
  // Saves an entry with the given lines (gMoviPolizas is replaced).
  Poliza SaveEntry(const Fecha& dia, std::initializer_list<MoviPoliza> lines, const char* tipo = "D") {
    gMoviPolizas.clear();
    for (const auto& l : lines) AddWorkingLine(gMoviPolizas, l);
    Poliza p = NewEntry(dia, tipo);
    p.Insert();
    return p;
  }

  // The whole chart in gCatalogo, as the catalogue cache holds it.
  void LoadChart() {
    gCatalogo.clear();
    int n = ExecRead(Sql("SELECT * from scatalogo(NULL);"), Echo::None);
    for (int i = 0; i < n; ++i) {
      Catalogo c;
      c.LoadFromRow(i);
      gCatalogo.emplace(c.cuenta.c_str(), c);
    }
    ClearResult();
  }

  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  std::string WorkFile(const std::string& name) const { return workDir_ + "/" + name; }

  std::string workDir_;

 private:
  wxString oldDir_;
};

// The books of the statement and closing tests, kept apart from the demo
// chart (whose numbers have dashes) and from the demo's entries (none in
// 2024): a chart of titles with their posting accounts, branches 1 and 2
// with the twelve months of 2024 open, and a year of entries.
//
//   1 ACTIVO (title)   <- 1101 CAJA, 1102 BANCOS, 1301 CARTERA
//   2 PASIVO           <- 2101 DEPOSITOS
//   3 CAPITAL          <- 3101 CAPITAL SOCIAL, 3201 RESULTADOS ANTERIORES
//   4 INGRESOS         <- 4101 INTERESES
//   5 EGRESOS          <- 5101 GASTOS
//
// Branch 1, applied (debit / credit, amount):
//   10/01/2024  1101 / 3101  10,000.00
//   20/01/2024  1102 / 1101   4,000.00
//   05/02/2024  1301 / 1102   3,000.00
//   28/02/2024  1101 / 4101     450.00
//   28/02/2024  5101 / 1101     120.00
// and two that never count: 15/03 1101 / 2101 999.00 not applied, 16/03
// 1101 / 2101 500.00 cancelled. Branch 2, applied: 10/02 1101 / 2101
// 2,000.00. Branch 2 is "NORTE", a copy of the head office's row.
inline const char* BooksSql() {
  return R"SQL(
INSERT INTO sucursal
  SELECT (jsonb_populate_record(null::sucursal, to_jsonb(s) ||
          '{"sucursalid": 2, "nombre": "NORTE", "esquema": "norte"}')).*
    FROM sucursal s WHERE sucursalid = 1
  ON CONFLICT DO NOTHING;
INSERT INTO catalogo(cuenta, acumula, nombre, rubro, naturaleza, tipo, agrupador, ctamayor, nivel) VALUES
  ('1',    '<NINGUNA>', 'ACTIVO',                0, 0, 0, '100',    2, 1),
  ('1101', '1',         'CAJA',                  0, 0, 1, '101.01', 1, 2),
  ('1102', '1',         'BANCOS',                0, 0, 1, '102.01', 1, 2),
  ('1301', '1',         'CARTERA',               0, 0, 1, '105.01', 1, 2),
  ('2',    '<NINGUNA>', 'PASIVO',                1, 1, 0, '200',    2, 1),
  ('2101', '2',         'DEPOSITOS',             1, 1, 1, '205.01', 1, 2),
  ('3',    '<NINGUNA>', 'CAPITAL',               2, 1, 0, '300',    2, 1),
  ('3101', '3',         'CAPITAL SOCIAL',        2, 1, 1, '301.01', 1, 2),
  ('3201', '3',         'RESULTADOS ANTERIORES', 2, 1, 1, '304.01', 1, 2),
  ('4',    '<NINGUNA>', 'INGRESOS',              3, 1, 0, '400',    2, 1),
  ('4101', '4',         'INTERESES',             3, 1, 1, '702.01', 1, 2),
  ('5',    '<NINGUNA>', 'EGRESOS',               4, 0, 0, '600',    2, 1),
  ('5101', '5',         'GASTOS',                4, 0, 1, '603.01', 1, 2);
SELECT pabreperiodo(s, 2024, m, 'ADM') FROM generate_series(1, 2) s, generate_series(1, 12) m;
CREATE FUNCTION pg_temp.asiento(p_suc integer, p_fecha date, p_debe text, p_haber text, p_importe numeric,
                                p_aplicada boolean DEFAULT true, p_cancelada integer DEFAULT 0)
RETURNS void LANGUAGE plpgsql AS $f$
DECLARE
  v_periodo integer;
  v_id integer;
BEGIN
  SELECT periodoid INTO v_periodo FROM periodo
   WHERE sucursalid = p_suc AND ejercicio = extract(year FROM p_fecha) AND periodo = extract(month FROM p_fecha);
  INSERT INTO poliza(sucursalid, serie, periodoid, fecha, tipo, numero, tipointerno, concepto, fechaaplicacion,
                     cancelada)
  VALUES (p_suc, 'ADM', v_periodo, p_fecha, 'D',
          1 + (SELECT count(*) FROM poliza WHERE sucursalid = p_suc AND periodoid = v_periodo), 'P', 'LIBRO',
          CASE WHEN p_aplicada THEN p_fecha END, p_cancelada)
  RETURNING polizaid INTO v_id;
  INSERT INTO movipoliza(sucursalid, periodoid, polizaid, cuenta, cargo, abono, concepto) VALUES
    (p_suc, v_periodo, v_id, p_debe, p_importe, 0, 'PARTIDA'),
    (p_suc, v_periodo, v_id, p_haber, 0, p_importe, 'PARTIDA');
END
$f$;
SELECT pg_temp.asiento(1, '2024-01-10', '1101', '3101', 10000.00);
SELECT pg_temp.asiento(1, '2024-01-20', '1102', '1101', 4000.00);
SELECT pg_temp.asiento(1, '2024-02-05', '1301', '1102', 3000.00);
SELECT pg_temp.asiento(1, '2024-02-28', '1101', '4101', 450.00);
SELECT pg_temp.asiento(1, '2024-02-28', '5101', '1101', 120.00);
SELECT pg_temp.asiento(1, '2024-03-15', '1101', '2101', 999.00, false);
SELECT pg_temp.asiento(1, '2024-03-16', '1101', '2101', 500.00, true, 1);
SELECT pg_temp.asiento(2, '2024-02-10', '1101', '2101', 2000.00);
)SQL";
}

class BooksTest : public AccountingTest {
 protected:
  void BuildBooks() { Exec(BooksSql()); }
  // The 999.00 of 15/03/2024 waiting to be applied, cancelled as the
  // accountant does before closing branch 1's 2024 (a year closes with no
  // entry waiting): it counted in no balance and counts in none after.
  void CancelaPendiente() {
    Exec("select pcancelapoliza(polizaid, 'ADM') from poliza where sucursalid = 1 and fecha = '2024-03-15' "
         "and fechaaplicacion is null and cancelada = 0");
  }
};
