// What the statement and ledger tests share over the books of
// accounting_fixture.h: the stored functions' rows as texts and their
// refusals, the exercise closing of branch 1, the windows' set-up (the
// chart and branch caches, the logo) and a check of words printed past a
// PDF's margin.
#pragma once

#include <libpq-fe.h>

#include <regex>
#include <string>
#include <vector>
#include <wx/filefn.h>

#include "../accounting_fixture.h"
#include "../test_report_helpers.h"
#include "data/catalogues.h"
#include "shell/session.h"

using Fila = std::vector<std::string>;
using Tabla = std::vector<Fila>;

// The books, with the checker connection reading UTF-8.
class LibrosSqlTest : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    BuildBooks();
    Exec("SET client_encoding = 'UTF8'");
  }
  // Every row of a query as texts (NULL as "<NULL>").
  Tabla Rows(const std::string& sql) {
    Tabla out;
    PGresult* r = PQexec(Checker(), sql.c_str());
    EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << sql << "\n" << PQresultErrorMessage(r);
    for (int i = 0; i < PQntuples(r); ++i) {
      out.emplace_back();
      for (int c = 0; c < PQnfields(r); ++c)
        out.back().push_back(PQgetisnull(r, i, c) ? "<NULL>" : PQgetvalue(r, i, c));
    }
    PQclear(r);
    return out;
  }
  // The server's sentence refusing a query ("" when it runs).
  std::string Refusal(const std::string& sql) {
    PGresult* r = PQexec(Checker(), sql.c_str());
    std::string out;
    if (PQresultStatus(r) == PGRES_FATAL_ERROR) out = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
    PQclear(r);
    return out;
  }
  // Closes branch 1's 2024 into 3201: 4101 D 450.00, 5101 C 120.00,
  // 3201 C 330.00 (test_ejercicio_db works the entry out); the entry's id.
  std::string CierraEjercicio() { return Scalar("select pcierraejercicio('3201', 'ADM', 2024, 1)"); }
};

// The books, the chart and branch caches as the windows read them, the
// head office logged in and the logo the report header prints.
class VentanasLibrosTest : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    BuildBooks();
    LoadChart();
    LoadSucursales();
    gNombreSucursal = "MATRIZ";
    wxCopyFile(wxString(VESKO_SOURCE_DIR) + "/assets/vesko.png", wxString::FromUTF8(WorkFile("vesko.png")));
  }
  void TearDown() override {
    gSucursales.clear();
    gNombreSucursal.clear();
    BooksTest::TearDown();
  }
};

// The words of a PDF that end past `limite` points from the page's left
// edge (pdftotext -bbox), with where they end.
inline std::vector<std::string> PasanDe(const wxString& pdf, double limite) {
  const std::string html = CommandOutput("pdftotext -bbox '" + pdf.utf8_string() + "' -");
  static const std::regex palabra(
      R"re(<word xMin="[0-9.]+" yMin="[0-9.]+" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)</word>)re");
  std::vector<std::string> out;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), palabra); it != std::sregex_iterator(); ++it)
    if (std::stod((*it)[1]) > limite) out.push_back((*it)[2].str() + " @" + (*it)[1].str());
  if (html.find("<word") == std::string::npos) out.push_back("sin texto: " + html);
  return out;
}
