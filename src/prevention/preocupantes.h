// Prevención > "Registro interna preocupante": the staff's notes of
// worrying internal operations. dlgIPreocupanteGrid lists every note, the
// newest first (sipreocupantegrid); Nuevo opens dlgIPreocupante, which
// captures one note (date and concept) and inserts it through the
// IPreocupante record in one transaction. The server writes every note in
// the name of the connected user. Notes are never edited nor deleted here.
#pragma once

#include <wx/dialog.h>

#include "data/records/pld.h"

class wxDateEvent;
class wxDatePickerCtrl;
class wxGrid;
class wxTextCtrl;

class dlgIPreocupanteGrid : public wxDialog {
 public:
  enum { kIdNuevo = 0, kIdAyuda = 2 };
  explicit dlgIPreocupanteGrid(wxWindow* parent);

  wxGrid* grid = nullptr;
  // The row of the last click or double click on a cell (-1 until then
  // and after every fill); a double click only chooses, it edits nothing.
  int filaSeleccionada = -1;

  // Lists the notes again.
  void FillGrid();
  void OnNuevo(wxCommandEvent& event);
};

class dlgIPreocupante : public wxDialog {
 public:
  enum { kIdGuardar = 10005, kIdFecha = 10008, kIdAyuda = 10009 };
  static constexpr int kMaximoConcepto = 254;
  explicit dlgIPreocupante(wxWindow* parent);

  IPreocupante registro;
  wxDatePickerCtrl* dpFecha = nullptr;
  wxTextCtrl* txtConcepto = nullptr;

  void OnGuardar(wxCommandEvent& event);
  // The picked date goes into the note at once (the save reads it again).
  void OnFecha(wxDateEvent& event);
};
