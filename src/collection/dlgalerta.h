// "*** ALERTA DE COBRANZA ***": the payments the logged-in collector must
// follow up today (ralerta), one red line per group or member with its hour,
// collector and what is still owed of capital, interest and IVA. The main
// window's timer opens it (MuestraAlerta) when the database counts any; it only
// shows, and the user closes it from its title bar.
#pragma once

#include <wx/dialog.h>

class wxGrid;

class dlgAlerta : public wxDialog {
 public:
  dlgAlerta(wxWindow* parent, const wxString& usuario);
  ~dlgAlerta() override;

  wxGrid* grid = nullptr;
  // Rows the query gave (0 also when it failed).
  int Filas() const { return filas_; }

 private:
  wxString usuario_;
  int filas_ = 0;
  void FillGrid();
};

// The timer's opener: the window, shown only when it has rows.
void MuestraAlerta(wxWindow* parent, const wxString& usuario);
