// What the collection tests share: the payment tests' member (key
// SJ000900) and products, the catalogue cache of a login of ADM at branch 1,
// a working folder of the test's own, a recorder for the modal boxes, and
// three loans of the fee product (100.00 a late instalment, 3 % default a
// month, IVA 16 %) whose instalments of 1,000.00 with 30.00 interest and
// 4.80 IVA are written by hand:
//   alDia   "P-AL-DIA": 01/03/2025 paid up, 01/04/2025 owed;
//   diez    "P-10":     21/03/2025 and 21/04/2025 owed (10 days late on 31/03/2025);
//   cuarenta "P-40":    19/02, 19/03 and 19/04/2025 owed (40 days late on 31/03/2025).
#pragma once

#include <string>
#include <vector>
#include <wx/odcombo.h>

#include "cobro_fixture.h"
#include "data/catalogues.h"
#include "recorders.h"
#include "../test_report_helpers.h"

class CobranzaTest : public CobroTest {
 protected:
  void SetUp() override {
    CobroTest::SetUp();
    gHomoclave = "SJ";
    gNombreSucursal = "Matriz";
    Exec("update cliente set clave = 'SJ000900' where clienteid = " + std::to_string(socio));
    alDia = Prestamo("P-AL-DIA", {"2025-03-01", "2025-04-01"});
    diez = Prestamo("P-10", {"2025-03-21", "2025-04-21"});
    cuarenta = Prestamo("P-40", {"2025-02-19", "2025-03-19", "2025-04-19"});
    Exec("update amortizacion set estatus = 1, capitalpagado = 1000, interespagado = 30, ivapagado = 4.80, "
         "fechapago = '2025-03-01' where prestamoid = " + std::to_string(alDia) + " and numero = 1");
    // The demo loans stay out of the figures.
    Exec("update prestamo set estatus = 5 where prestamoid not in (" + Ids() + ")");
    LoadCatalogues();
    gClientes.clear();
  }
  void TearDown() override {
    gClientes.clear();
    CobroTest::TearDown();
  }

  // A loan of the member on the fee product with instalments of 1,000.00,
  // 30.00 interest and 4.80 IVA due on the dates given.
  int Prestamo(const std::string& numero, const std::vector<std::string>& fechas) {
    Hecho h;
    h.producto = "TCOB";
    h.tasamoratorio = "3";
    h.noprestamo = numero;
    for (const std::string& f : fechas) h.cuotas.push_back({f, "1000", "30"});
    const int id = PrestamoMano(h);
    Exec("update amortizacion set iva = 4.80, total = 1034.80 where prestamoid = " + std::to_string(id));
    return id;
  }
  std::string Ids() const {
    return std::to_string(alDia) + ", " + std::to_string(diez) + ", " + std::to_string(cuarenta);
  }
  // A second branch, "NORTE" (IVA 16 % as well), and the 40-days loan
  // moved to it; its id.
  int SucursalNorte() {
    const std::string id =
        Scalar("insert into sucursal(nombre, esquema, tasaiva) values ('NORTE', 'norte', 16) returning sucursalid");
    Exec("update prestamo set sucursalid = " + id + " where prestamoid = " + std::to_string(cuarenta));
    return std::stoi(id);
  }
  std::string NombreSocio() { return Scalar("select nombre from fclientexclave('SJ000900')"); }

  static void EligeN(wxOwnerDrawnComboBox* lista, int n) {
    lista->SetSelection(n);
    wxCommandEvent e(wxEVT_COMBOBOX, lista->GetId());
    e.SetEventObject(lista);
    e.SetInt(n);
    lista->GetEventHandler()->ProcessEvent(e);
  }
  static void Elige(wxOwnerDrawnComboBox* lista, const wxString& texto) {
    const int n = lista->FindString(texto);
    ASSERT_NE(n, wxNOT_FOUND) << texto.utf8_string();
    EligeN(lista, n);
  }
  static void Comando(wxWindow* ventana, int id) {
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetEventObject(ventana);
    ventana->GetEventHandler()->ProcessEvent(e);
  }
  std::vector<std::string> Cajas() {
    std::vector<std::string> b = hook.Boxes();
    hook.records.clear();
    return b;
  }

  int alDia = 0, diez = 0, cuarenta = 0;
  ModalRecorder hook;
  WorkFolder carpeta;
};
