/*
 * Lists the closing periods of a year and closes the ticked ones against a capital account.
 * LlenaGrid reads the year typed and keeps it in ejercicioListado_; Relista queries with that kept
 * year, both then and after a close. The account list and numeros_ are filled, extended and read
 * as a pair, which is how the chosen line becomes an account number. OnCerrar checks account and
 * ticks, asks for confirmation, then sends one call per ticked row inside a single transaction.
 */
#include "dlgejercicio.h"

#include <wx/accel.h>
#include <wx/msgdlg.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "data/db.h"
#include "data/records/catalogo.h"
#include "data/text.h"
#include "members/listas.h"
#include "shell/controles.h"
#include "shell/cuentas_lista.h"
#include "shell/help.h"
#include "shell/iconos.h"
#include "shell/session.h"
#include "table/table_control.h"
#include "tabla_periodos.h"

dlgEjercicio::dlgEjercicio(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Ejercicio", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_TEXT | wxTB_FLAT);
  barra->SetToolBitmapSize(wxSize(27, 27));
  barra->AddTool(kIdActualizar, " F2-Actualizar", HerramientaActualizar(), " Actualizar");
  barra->AddSeparator();
  barra->AddTool(kIdCerrar, " Cerrar", HerramientaCerrar(), " Cerrar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* caja = new wxStaticBoxSizer(wxVERTICAL, this);
  wxWindow* m = caja->GetStaticBox();
  auto* fila = new wxBoxSizer(wxHORIZONTAL);
  fila->Add(new wxStaticText(m, wxID_ANY, "Cuenta:", wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT), 0,
            wxALIGN_CENTER_VERTICAL | wxALL, 2);
  cbCuenta = CreaLista(m, kIdCuenta, 300, false, *wxWHITE);
  // List and numeros_ must stay in the same order. An entry added to one alone would make
  // CuentaElegida return the number of another account.
  LlenaListaCuentas(cbCuenta, numeros_);
  ListaAlContenido(cbCuenta);
  barraBuscar = BarraDeUno(m, kIdBuscar, wxEmptyString, HerramientaBuscar(), "Buscar");
  fila->Add(ConBarra(cbCuenta, barraBuscar), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  fila->Add(new wxStaticText(m, wxID_ANY, "     Ejercicio:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  txtEjercicio = new wxTextCtrl(m, kIdEjercicio, wxString::Format("%i", Fecha::Today().anio));
  txtEjercicio->SetMaxLength(10);
  AnchoFijo(txtEjercicio, 11);
  fila->Add(txtEjercicio, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  caja->Add(fila, 0, wxALL, 2);
  raiz->Add(caja, 0, wxALL, 5);

  grid = CreaTablaPeriodos(this, "ID", "*", wxALIGN_LEFT);
  raiz->Add(grid, 1, wxEXPAND | wxALL, 5);
  SetSizer(raiz);
  AjustaAPantalla(this);

  wxAcceleratorEntry teclas[2];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F2, kIdActualizar);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  SetAcceleratorTable(wxAcceleratorTable(2, teclas));
  Bind(wxEVT_MENU, &dlgEjercicio::OnActualizar, this, kIdActualizar);
  Bind(wxEVT_MENU, &dlgEjercicio::OnCerrar, this, kIdCerrar);
  Bind(wxEVT_MENU, &dlgEjercicio::OnBuscarCuentaInicial, this, kIdBuscar);
  Bind(wxEVT_MENU, &dlgEjercicio::OnAyuda, this, kIdAyuda);
  cbCuenta->Bind(wxEVT_COMBOBOX, &dlgEjercicio::OnCuentaChanged, this);

  // Runs last because it needs the year box filled and the table created.
  LlenaGrid();
}

void dlgEjercicio::LlenaGrid() {
  int ejercicio = 0;
  // The year is kept only once it reads. With 2023 listed and "abc" typed, ejercicioListado_ stays
  // 2023 and still matches the table.
  if (!EnteroDeCaja(this, txtEjercicio->GetValue(), ejercicio)) return;
  ejercicioListado_ = ejercicio;
  Relista();
}

// Takes the year from the last good listing, not from the box, which may have been edited since.
void dlgEjercicio::Relista() {
  LlenaTablaPeriodos(grid, Sql("select * from speriodocierreejercicio(%i);", ejercicioListado_), this);
}

std::string dlgEjercicio::CuentaElegida() const { return CuentaDeLista(cbCuenta, numeros_); }

void dlgEjercicio::OnActualizar(wxCommandEvent&) { LlenaGrid(); }

void dlgEjercicio::OnCuentaChanged(wxCommandEvent&) { TraceLine("Cuenta"); }

void dlgEjercicio::OnBuscarCuentaInicial(wxCommandEvent&) {
  // A search closed without taking an account leaves the one shown.
  const std::string numero = BuscaCuentaContable(this);
  if (!numero.empty()) MuestraCuentaEnLista(cbCuenta, numeros_, numero);
}

void dlgEjercicio::OnCerrar(wxCommandEvent&) {
  TraceLine("Cerrando ejercicio");
  // The checks run from account to chart to ticks, and the question comes after them, so the user
  // confirms only a request that can be sent.
  const std::string cuenta = CuentaElegida();
  if (cuenta.empty()) {
    wxMessageBox("Seleccione la cuenta de capital", "Error", wxOK | wxCANCEL | wxICON_ERROR, this);
    return;
  }
  // gCatalogo is looked up through ClaveCatalogo, not with the bare number. This also stops an
  // account that a search added to the list although the chart lacks it.
  if (gCatalogo.count(ClaveCatalogo(cuenta.c_str())) == 0) {
    wxMessageBox("La cuenta no existe, Verifique!!! ", "Error", wxOK | wxCANCEL | wxICON_ERROR, this);
    return;
  }
  // The rows are copied before the question, and the same copy is sent afterwards.
  const std::vector<PeriodoMarcado> marcados = PeriodosMarcados(grid);
  if (marcados.empty()) {
    wxMessageBox("Seleccione el registro", "Error", wxOK | wxCANCEL | wxICON_ERROR, this);
    return;
  }
  if (wxMessageBox("Cerrar ejercicio ?", "Pregunta", wxYES_NO | wxICON_QUESTION, this) != wxYES) return;
  // A whole year of a branch's books: a process's time limit. It is given
  // back after the rollback or commit: inside a failed transaction the
  // server refuses the reset.
  const LimitesLlamada limites = LimitesLlamada::Largos();
  try {
    // One transaction spans the loop. With three branches ticked and the second refused, the third
    // is never sent and the first one's close is undone.
    BeginTransaction();
    for (const PeriodoMarcado& p : marcados) {
      TraceLine("Cerrando ejercicio de sucursal");
      long long poliza = 0;
      // The function is called through a select whose single value, the closing entry, lands in
      // poliza and is used for the trace. Year and branch come from the row, not from the boxes.
      ExecWriteValue(Sql("select * from pcierraejercicio('%s', '%s', %i, %i);", cuenta, ToLatin1(gUsuario),
                         p.ejercicio, p.sucursalid),
                     poliza, Echo::Bare);
      TraceLine("poliza de cierre " + std::to_string(poliza));
    }
    // Stays inside the try, so a commit that fails is rolled back and reported like a refused
    // branch.
    CommitTransaction();
  } catch (const AppError& e) {
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
    return;
  }
  wxMessageBox("Registro Exitoso", wxString::FromUTF8("Información"), wxOK | wxICON_INFORMATION, this);
  // Lists the year just closed again with its new statuses, even if the box now holds another
  // text.
  Relista();
}

void dlgEjercicio::OnAyuda(wxCommandEvent&) { ShowHelpSection(22); }
