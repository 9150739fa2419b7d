/*
 * Lists the periods of a year in a table with a tick column and accrues the ticked ones in
 * sequence. LlenaGrid reads the year from its box and fills the table; the constructor calls it
 * once, and F2 calls it again. OnProcesar collects the ticked rows, loads each into the member
 * periodo and calls Accrue on it, stopping at the first AppError. The window closes itself only
 * after the whole run succeeds.
 */
#include "dlgdevengamientoprestamo.h"

#include <wx/accel.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "data/db.h"
#include "data/text.h"
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/iconos.h"
#include "shell/imagenes.h"
#include "shell/session.h"
#include "table/table_control.h"
#include "tabla_periodos.h"
#include "shell/modales.h"

namespace {

// Accented literals here are UTF-8. Building a wxString straight from char* would read them in the
// locale's encoding and could garble them.
wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

}  // namespace

dlgDevengamientoPrestamo::dlgDevengamientoPrestamo(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Devengamiento Prestamos por Periodo", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_TEXT | wxTB_FLAT);
  barra->SetToolBitmapSize(wxSize(27, 27));
  barra->AddTool(kIdActualizar, " F2-Actualizar", HerramientaActualizar(), " Actualizar");
  // Accruing writes the periods' entries, no file: the program's save picture.
  barra->AddTool(kIdProcesar, " Procesar", ImagenPrograma("tool_guardar"), " Procesar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* caja = new wxStaticBoxSizer(wxVERTICAL, this);
  wxWindow* m = caja->GetStaticBox();
  auto* rejilla = new wxFlexGridSizer(4, 0, 0);
  const wxDateTime hoy = wxDateTime::Today();
  // Adds a caption and its box to a sizer of four columns, so the two fields share one row.
  auto campo = [&](const char* etiqueta, int maximo, int ancho, int valor) {
    rejilla->Add(new wxStaticText(m, kIdEtiqueta, etiqueta), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    auto* t = new wxTextCtrl(m, kIdTexto, wxString::Format("%i", valor));
    t->SetMaxLength(static_cast<unsigned long>(maximo));
    AnchoFijo(t, ancho);
    rejilla->Add(t, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    return t;
  };
  txtEjercicio = campo("     Ejercicio:", 10, 11, hoy.GetYear());
  // wxDateTime months count from 0, so March is 2 and the box shows 3.
  txtPeriodo = campo("     Periodo:", 5, 6, static_cast<int>(hoy.GetMonth()) + 1);
  caja->Add(rejilla, 0, wxALL, 2);
  raiz->Add(caja, 0, wxALL, 5);

  grid = CreaTablaPeriodos(this, "ID.", "Procesar", wxALIGN_CENTRE);
  raiz->Add(grid, 1, wxEXPAND | wxALL, 5);
  SetSizer(raiz);
  AjustaAPantalla(this);

  wxAcceleratorEntry teclas[2];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F2, kIdActualizar);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  SetAcceleratorTable(wxAcceleratorTable(2, teclas));
  Bind(wxEVT_MENU, &dlgDevengamientoPrestamo::OnActualizar, this, kIdActualizar);
  Bind(wxEVT_MENU, &dlgDevengamientoPrestamo::OnProcesar, this, kIdProcesar);
  Bind(wxEVT_MENU, &dlgDevengamientoPrestamo::OnAyuda, this, kIdAyuda);

  // Done once, before the first run. OnProcesar does not reset the record between rows, so it
  // still holds the previous row's values when the next ones are set.
  periodo.Reset();
  LlenaGrid();
}

void dlgDevengamientoPrestamo::LlenaGrid() {
  TraceLine("Llena Grid de periodos");
  int ejercicio = 0;
  // A year that does not read empties the table, so rows ticked for the earlier year cannot be
  // processed under the new text. The model is emptied directly, hence the explicit repaint.
  if (!EnteroDeCaja(this, txtEjercicio->GetValue(), ejercicio)) {
    grid->Model().Empty();
    grid->ForceRefresh();
    return;
  }
  LlenaTablaPeriodos(grid, Sql("select * from speriodos(%i, %i);", ejercicio, 0), this);
}

void dlgDevengamientoPrestamo::OnActualizar(wxCommandEvent&) { LlenaGrid(); }

void dlgDevengamientoPrestamo::OnProcesar(wxCommandEvent&) {
  TraceLine("Devengando periodo");
  if (wxMessageBox("Devengar periodo ?", "Pregunta", wxYES_NO | wxICON_QUESTION, this) != wxYES) return;
  // A month of a whole branch's loans: a process's time limit. It is given
  // back after the rollback: inside a failed transaction the server refuses
  // the reset.
  const LimitesLlamada limites = LimitesLlamada::Largos();
  // The ticked rows are gathered once, before the first pass, so unticking rows inside the loop
  // does not disturb it.
  for (const PeriodoMarcado& p : PeriodosMarcados(grid)) {
    periodo.Set(periodo.sucursalid, p.sucursalid);
    periodo.Set(periodo.ejercicio, p.ejercicio);
    periodo.Set(periodo.periodo, p.periodo);
    periodo.SetSerie(ToLatin1(gUsuario));
    try {
      periodo.Accrue(p.ejercicio, p.periodo);
    } catch (const AppError& e) {
      // Comes before the box, so the failed transaction is not kept open while the user reads.
      RollbackTransaction();
      wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
      return;
    }
    // Reached only when Accrue returned. With three rows ticked and the second refused, the first
    // is clear and the second and third keep their ticks.
    grid->SetChecked(p.fila, kColProcesar, false);
  }
  wxMessageBox("Registro Exitoso", U("Información"), wxOK | wxICON_INFORMATION, this);
  CierraVentana(this);
}

void dlgDevengamientoPrestamo::OnAyuda(wxCommandEvent&) { ShowHelpSection(22); }
