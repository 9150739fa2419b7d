/*
 * Reads the pending payments once, while the window is being built, and keeps the row count as the
 * only sign of whether there is anything to show. MuestraAlerta tests that count before it runs
 * the window modally, so a query that fails ends like an empty one: with no window.
 */
#include "dlgalerta.h"

#include <wx/grid.h>
#include <wx/sizer.h>

#include "data/db.h"
#include "data/fecha.h"
#include "data/text.h"
#include "shell/controles.h"
#include "shell/session.h"

dlgAlerta::dlgAlerta(wxWindow* parent, const wxString& usuario)
    : wxDialog(parent, wxID_ANY, "*** ALERTA DE COBRANZA ***", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      usuario_(usuario) {
  auto* fila = new wxBoxSizer(wxHORIZONTAL);
  grid = CreaGridLista(this, wxDefaultSize,
                       {{"GRUPO", 200}, {"HORA", 60}, {"GESTOR", 200}, {"CAPITAL", 100}, {"INTERES", 100},
                        {"IVA", 100}, {"TOTAL", 100}});
  FillGrid();
  fila->Add(grid, 1, 0, 0);
  SetSizer(fila);
  fila->SetSizeHints(this);
  CentreOnParent(wxBOTH);
}

// Runs also for a window that was built but never shown, since MuestraAlerta holds it as a local;
// the flag is cleared either way.
dlgAlerta::~dlgAlerta() { gAlertaAbierta = false; }

void dlgAlerta::FillGrid() {
  TraceLine("Llena Grid");
  try {
    filas_ = ExecRead(Sql("select * from ralerta('%s','%s');", usuario_, Fecha::Today().dmy), Echo::Bare);
    TraceLine("Cantidad de Pagos Pendientes   " + std::to_string(filas_));
    if (filas_ > 0) grid->AppendRows(filas_);
    const wxColour rojo(255, 0, 0), amarillo(255, 255, 0);
    for (int r = 0; r < filas_; ++r) {
      for (int c = 0; c < 7; ++c) {
        // The first three columns are shown as read; columns 3 to 6 are amounts, formatted and set
        // to the right.
        if (c < 3) {
          grid->SetCellValue(r, c, CellString(r, c));
        } else {
          grid->SetCellValue(r, c, FormatAmountText(CellAmount(r, c)));
          grid->SetCellAlignment(r, c, wxALIGN_RIGHT, wxALIGN_CENTRE);
        }
        grid->SetCellBackgroundColour(r, c, rojo);
        grid->SetCellTextColour(r, c, amarillo);
      }
    }
    ClearResult();
  } catch (const AppError& e) {
    // The timer opened it: no box, the alert simply does not show.
    ClearResult();
    // Zero keeps MuestraAlerta from showing the window, even if rows were appended before the
    // error.
    filas_ = 0;
    TraceLine(std::string("No se pudieron leer las alertas: ") + e.what());
  }
  ColumnasAlContenido(grid);
  grid->ForceRefresh();
}

void MuestraAlerta(wxWindow* parent, const wxString& usuario) {
  dlgAlerta d(parent, usuario);
  if (d.Filas() > 0) d.ShowModal();
}
