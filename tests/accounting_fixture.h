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
    p.LoadPeriodoId(p.sucursalid, dia.anio, dia.mes);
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
