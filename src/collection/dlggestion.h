// Collection actions of a member.
//
// dlgGGestion ("Gestion de cobranza", Cobranza > Gestión de cobranza): the
// member is found by key (F3, or the member search) and its collection
// actions are listed, the latest first; "Nuevo" (F4) records an action on
// one of the member's current loans, "Editar" (F5, a double click) corrects
// the action chosen, "Expediente" shows the member's file and "Adeudo" what
// the member owes on a loan today.
//
// dlgGestion ("Gestion de cobranza") is the form of one action: collector,
// date, loan, event, text, result, action code and validity date. Texts are
// kept in capitals and never longer than the record holds (255
// characters). The save asks "Registrar ?", writes the action in its own
// transaction and closes.
#pragma once

#include <vector>
#include <wx/dialog.h>

#include "data/records/gestion.h"
#include "shell/lista_socio.h"

class wxDatePickerCtrl;
class wxOwnerDrawnComboBox;
class wxTextCtrl;

class dlgGestion : public wxDialog {
 public:
  // A new action when `registro` is new; otherwise the action `gestionId`.
  dlgGestion(wxWindow* parent, const Gestion& registro, long clienteId, long gestionId);

  enum { kIdGuardar = 10005, kIdTexto = 10006, kIdGestor = 10007, kIdPrestamo = 10008, kIdFechaGestion = 10009,
         kIdFechaVigencia = 10010, kIdAyuda = 10011, kIdEvento = 10012, kIdCodigoAccion = 10013 };
  static constexpr size_t kMaximoTexto = 255;

  Gestion gestion;
  long clienteId;
  // The loan the action will carry (0: none chosen).
  long prestamoId = 0;
  wxOwnerDrawnComboBox *cbGestor = nullptr, *cbPrestamo = nullptr, *cbEvento = nullptr, *cbCodigoAccion = nullptr;
  wxDatePickerCtrl *dpGestion = nullptr, *dpVigencia = nullptr;
  wxTextCtrl *txtTexto = nullptr, *txtResultado = nullptr;

  void OnGuardar(wxCommandEvent& event);

 private:
  // The loan of each entry of cbPrestamo.
  std::vector<long> prestamos_;
  void LlenaPrestamos();
  void Muestra();
};

class dlgGGestion : public ListaDeSocio {
 public:
  explicit dlgGGestion(wxWindow* parent);

  enum { kIdExpediente = 10010, kIdAdeudo = 10011 };

  void OnNuevo(wxCommandEvent& event) override;
  void OnEditar(wxCommandEvent& event) override;
  void OnExpediente(wxCommandEvent& event);
  void OnAdeudo(wxCommandEvent& event);

 protected:
  void Lista() override;
};
