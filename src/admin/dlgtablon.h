// "Tablón de avisos": the editor of one notice of a member's notice board
// (branch, gestor, dates, in force, text of up to 2,000 characters,
// accepted, type). dlgTablon is opened by the notice board for a new notice
// of the listed member or for the notice chosen; dlgTablonProm ("Tablón de
// avisos de promociones") by the cash desk for a member's current promotion
// notice, with branch, dates and type shown but fixed. An existing notice
// keeps its own member. The save asks "Registrar ?", writes the notice,
// keeps gTablon up to date, says "Registro Exitoso" and closes.
#pragma once

#include <wx/dialog.h>

#include "data/records/tablon.h"

class wxCheckBox;
class wxDatePickerCtrl;
class wxOwnerDrawnComboBox;
class wxTextCtrl;

class EditorTablon : public wxDialog {
 public:
  enum {
    kIdGuardar = 10005, kIdTexto = 10006, kIdSucursal = 10007, kIdGestor = 10008, kIdFecha = 10009,
    kIdVencimiento = 10010, kIdVigente = 10011, kIdAcepto = 10012, kIdAyuda = 10013, kIdTipo = 10014
  };
  static constexpr int kMaximoTexto = 2000;

  Tablon tablon;
  long clienteId;
  int tablonId;
  wxOwnerDrawnComboBox *cbSucursal = nullptr, *cbGestor = nullptr, *cbTipo = nullptr;
  wxDatePickerCtrl *dpFecha = nullptr, *dpVencimiento = nullptr;
  wxCheckBox *chkVigente = nullptr, *chkAcepto = nullptr;
  wxTextCtrl* txtTexto = nullptr;

  void OnGuardar(wxCommandEvent& event);

 protected:
  // `promocion`: the cash desk's twin (branch, dates and type fixed).
  EditorTablon(wxWindow* parent, const wxString& titulo, bool nuevo, long clienteId, int tablonId,
               bool promocion);

 private:
  bool promocion_;
  void Muestra();
  void SetDefaultGestor();
};

class dlgTablon : public EditorTablon {
 public:
  // New when the record given is new; otherwise the notice `tablonId`.
  dlgTablon(wxWindow* parent, const Tablon& registro, long clienteId, int tablonId);
};

class dlgTablonProm : public EditorTablon {
 public:
  // The notice `tablonId` (above 0), otherwise a new one.
  dlgTablonProm(wxWindow* parent, long clienteId, int tablonId);
};

// What the cash desk calls for a member's current promotion notice.
void AbreTablonPromocion(wxWindow* parent, long clienteId, int tablonId);
