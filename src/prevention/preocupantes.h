// Prevención > "Registro interna preocupante": the staff's notes of
// worrying internal operations. dlgIPreocupanteGrid lists every note, the
// newest first (sipreocupantegrid); Nuevo opens dlgIPreocupante, which
// captures one note (date and concept) and inserts it through the
// IPreocupante record in one transaction. The server writes every note in
// the name of the connected user. Notes are never edited nor deleted here.
#pragma once

#include <wx/dialog.h>

#include "data/records/pld.h"

class wxDatePickerCtrl;
class wxGrid;
class wxTextCtrl;

class dlgIPreocupanteGrid : public wxDialog {
 public:
  enum { kIdNuevo = 0, kIdAyuda = 2 };
  explicit dlgIPreocupanteGrid(wxWindow* parent);

  wxGrid* grid = nullptr;

  // Lists the notes again.
  void FillGrid();
  void OnNuevo(wxCommandEvent& event);
};

class dlgIPreocupante : public wxDialog {
 public:
  enum { kIdGuardar = 10005, kIdAyuda = 10009 };
  static constexpr int kMaximoConcepto = 254;
  explicit dlgIPreocupante(wxWindow* parent);

  IPreocupante registro;
  wxDatePickerCtrl* dpFecha = nullptr;
  wxTextCtrl* txtConcepto = nullptr;

  void OnGuardar(wxCommandEvent& event);
};
