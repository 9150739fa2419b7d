// What the journal-entry window tests share: the member windows' session
// (ADM at the head office, the catalogues loaded, a recorder for the modal
// boxes), an open period March 2031 at the head office, a second branch
// "NORTE" with its own period of that month, entries stored through the
// server's own functions, and a person capturing a line in the line editor.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <wx/grid.h>
#include <wx/textctrl.h>

#include "../members_windows_fixture.h"
#include "accounting/dlgmovipoliza.h"
#include "data/records/poliza.h"

constexpr const char* kCajaPolizas = "1101-01-001";      // afectable, deudora
constexpr const char* kInteresesPolizas = "4101-01-001";  // afectable, acreedora

class PolizasVentanasTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    gMoviPolizas.clear();
    // The second branch: the head office's row under another id and name.
    Exec("insert into sucursal select (jsonb_populate_record(null::sucursal, to_jsonb(s) || "
         "'{\"sucursalid\": 2, \"nombre\": \"NORTE\", \"esquema\": \"norte\"}')).* from sucursal s "
         "where sucursalid = 1");
    LoadCatalogues();
    periodo1_ = Scalar("select pabreperiodo(1, 2031, 3, 'ADM')");
    periodo2_ = Scalar("select pabreperiodo(2, 2031, 3, 'ADM')");
  }
  void TearDown() override {
    gMoviPolizas.clear();
    VentanasMiembrosTest::TearDown();
  }

  struct Linea {
    const char* cuenta;
    const char* cargo;
    const char* abono;
  };
  // An entry of March 2031 stored by the server's functions, balanced by
  // default; its id.
  std::string Entrada(int sucursal, const char* tipo, const char* fecha, const char* concepto,
                      std::vector<Linea> lineas = {{kCajaPolizas, "100", "0"}, {kInteresesPolizas, "0", "100"}}) {
    const std::string per = sucursal == 1 ? periodo1_ : periodo2_;
    const std::string suc = std::to_string(sucursal);
    const std::string id = Scalar("select ipoliza(" + suc + ", 'ADM', " + per + ", '" + fecha + "', '" + tipo +
                                  "', fnopolizasiguiente(" + suc + ", '" + tipo + "', 2031, 3), 0, 'P', '" +
                                  concepto + "', NULL)");
    for (const auto& l : lineas)
      Scalar("select imovipoliza(" + suc + ", " + per + ", " + id + ", '" + l.cuenta + "', " + l.cargo + ", " +
             l.abono + ", '', 'PARTIDA', 0, '', '', 0, '', '')");
    return id;
  }

  // The next line editor the window opens is filled as a person does (the
  // head office, the account, the amounts) and saved.
  void CapturaLinea(const char* cuenta, const char* cargo, const char* abono) {
    hook.Handle([cuenta, cargo, abono](wxDialog* dialogo) {
      auto* d = dynamic_cast<dlgMoviPoliza*>(dialogo);
      if (!d) {
        ADD_FAILURE() << "se esperaba el editor de partidas";
        return wxID_CANCEL;
      }
      if (d->cbSucursal->GetValue().empty()) Elige(d->cbSucursal, "MATRIZ");
      d->txtCuenta->SetValue(cuenta);
      d->txtCargo->SetValue(cargo);
      d->txtAbono->SetValue(abono);
      Comando(d, dlgMoviPoliza::kIdGuardar);
      return wxID_OK;
    });
  }

  static void Clic(wxGrid* grid, int fila, wxEventType tipo = wxEVT_GRID_CELL_LEFT_CLICK) {
    wxGridEvent e(grid->GetId(), tipo, grid, fila, 1);
    grid->GetEventHandler()->ProcessEvent(e);
  }
  static std::vector<wxString> Columna(wxGrid* grid, int columna) {
    std::vector<wxString> out;
    for (int r = 0; r < grid->GetNumberRows(); ++r) out.push_back(grid->GetCellValue(r, columna));
    return out;
  }

  std::string periodo1_, periodo2_;
};
