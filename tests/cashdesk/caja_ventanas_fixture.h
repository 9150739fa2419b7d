// What the tests of the cash desk's windows share: the cash desk's fixture
// with its catalogues loaded, the modal boxes answered by a recording hook,
// and the teller's hands: a command, a choice in a list, a count typed into
// a grid, the member found, a deposit and a payment queued through the
// deposit launcher.
#pragma once

#include <string>
#include <vector>

#include <wx/grid.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include "caja_fixture.h"
#include "cashdesk/dlgcaja.h"
#include "cashdesk/dlgdepositoi.h"
#include "collection/dlgabonoindividual.h"
#include "recorders.h"
#include "savings/dlgentradas.h"

class CajaVentanasFixture : public CajaFixture {
 protected:
  using Cajas = std::vector<std::string>;
  ModalRecorder hook;

  void SetUp() override {
    CajaFixture::SetUp();
    gHomoclave = "SJ";
    LoadCatalogues();
  }

  static void Comando(wxWindow* ventana, int id) {
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetEventObject(ventana);
    ventana->GetEventHandler()->ProcessEvent(e);
  }
  static void Elige(wxOwnerDrawnComboBox* lista, const wxString& texto) {
    const int n = lista->FindString(texto);
    ASSERT_NE(n, wxNOT_FOUND) << texto.utf8_string();
    lista->SetSelection(n);
    wxCommandEvent e(wxEVT_COMBOBOX, lista->GetId());
    e.SetInt(n);
    lista->GetEventHandler()->ProcessEvent(e);
  }
  // Types into the row of an instrument of a tabulation grid, as a person
  // does: the text, then the grid's change event.
  static void Teclea(wxGrid* g, int instrumento, int columna, const wxString& texto) {
    for (int r = 0; r < g->GetNumberRows(); ++r) {
      if (g->GetCellValue(r, dlgCaja::kColInstrumento) != wxString::Format("%i", instrumento)) continue;
      g->SetCellValue(r, columna, texto);
      wxGridEvent e(g->GetId(), wxEVT_GRID_CELL_CHANGED, g, r, columna);
      g->GetEventHandler()->ProcessEvent(e);
      return;
    }
    ADD_FAILURE() << "no hay renglon del instrumento " << instrumento;
  }
  Cajas Boxes() {
    Cajas b = hook.Boxes();
    hook.records.clear();
    return b;
  }
  void BuscaSocio(dlgCaja& caja) {
    caja.txtClave->SetValue("sj009001 ");
    Comando(&caja, dlgCaja::kIdBuscar);
  }
  // F4, then F2 in the launcher: a deposit into the member's contract.
  void Deposita(dlgCaja& caja, const char* cantidad) {
    hook.Handle([](wxDialog* d) {
      EXPECT_EQ(d->GetTitle(), "Deposito");
      Comando(d, dlgDepositoi::kIdNormal);
      return wxID_OK;
    });
    hook.Handle([cantidad](wxDialog* d) {
      auto* n = dynamic_cast<dlgDepositoNormal*>(d);
      n->cbContrato->SetSelection(0);
      n->txtCantidad->SetValue(cantidad);
      Comando(n, dlgDepositoNormal::kIdGuardar);
      return wxID_OK;
    });
    Comando(&caja, dlgCaja::kIdDeposito);
  }
  // F4, then F11: a payment to the member's only loan.
  void Abona(dlgCaja& caja, const char* pago) {
    hook.Handle([](wxDialog* d) {
      Comando(d, dlgDepositoi::kIdAbonoIndividual);
      return wxID_OK;
    });
    hook.Handle([pago](wxDialog* d) {
      auto* a = dynamic_cast<dlgAbonoIndividual*>(d);
      a->cbPrestamo->SetSelection(0);
      wxCommandEvent e(wxEVT_COMBOBOX, a->cbPrestamo->GetId());
      e.SetInt(0);
      a->OnPrestamoChanged(e);
      a->txtPago->SetValue(pago);
      wxCommandEvent b(wxEVT_BUTTON);
      a->OnGuardar(b);
      return wxID_OK;
    });
    Comando(&caja, dlgCaja::kIdDeposito);
  }
};
