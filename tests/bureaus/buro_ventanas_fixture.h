// What the credit-bureau window tests share: the windows run as the head
// office's user over member SJ000100 (clienteid 1), who owes one individual
// loan of 10,000.00 delivered on 15/01/2025; commands are posted to a
// window as its tools and keys send them; files, boxes, opens and save
// dialogs go to recorders.
#pragma once

#include <string>
#include <vector>

#include <wx/datectrl.h>
#include <wx/stattext.h>

#include "../loan_fixture.h"
#include "../test_report_helpers.h"
#include "data/catalogues.h"
#include "data/text.h"
#include "recorders.h"
#include "shell/session.h"

// A window text as the ISO-8859-1 bytes the database and the files hold.
inline std::string L(const char* utf8) { return ToLatin1(wxString::FromUTF8(utf8)); }

class BuroVentanaTest : public LoanTest {
 protected:
  // The loan's number; a test changes the member's file before it.
  void SetUpConPrestamo(const std::string& noprestamo) {
    LoanTest::SetUp();
    PreparaSocio();
    LoanTerms t;
    t.clienteid = 1;
    t.noprestamo = noprestamo;
    const int id = DisbursedLoan(t);
    // An individual loan (the fixture names a group).
    Exec("update prestamo set grupoid = 0 where prestamoid = " + std::to_string(id));
    ResetSessionValues();
    gNivelTransaccion = 0;
    gUsuario = "ADM";
    gSucursalId = 1;
    gNombreSucursal = "Matriz";
    LoadCatalogues();
    log.Clear();
  }
  virtual void PreparaSocio() {}

  static void Comando(wxWindow* w, int id) {
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetEventObject(w);
    w->GetEventHandler()->ProcessEvent(e);
  }
  static void Fecha(wxDatePickerCtrl* p, int anio, int mes, int dia) {
    p->SetValue(wxDateTime(static_cast<wxDateTime::wxDateTime_t>(dia), static_cast<wxDateTime::Month>(mes - 1), anio));
  }
  // The labels of the filter row, in order.
  static std::vector<std::string> EtiquetasFiltro(wxWindow* w) {
    std::vector<std::string> out;
    for (wxWindow* h : w->GetChildren()) {
      if (auto* t = dynamic_cast<wxStaticText*>(h)) out.push_back(t->GetLabel().utf8_string());
      const std::vector<std::string> dentro = EtiquetasFiltro(h);
      out.insert(out.end(), dentro.begin(), dentro.end());
    }
    return out;
  }
  WorkFolder folder;
  ModalRecorder modal;
  RecordingOpener opener;
  RecordingChooser chooser;
  CallLog log;
};
