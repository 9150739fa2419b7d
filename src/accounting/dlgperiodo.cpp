#include "dlgperiodo.h"

#include <algorithm>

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
#include "shell/session.h"
#include "table/table_control.h"
#include "tabla_periodos.h"

namespace {

// A whole year's listing (month 0) lists every branch's twelve months, and
// a command on it goes to the branch for the whole year: one row per
// ticked branch, in table order, with month 0 (opening it opens the
// twelve months; the server refuses closing a whole year). A month's
// listing goes row by row as listed.
std::vector<PeriodoMarcado> PorSucursalSiEsElAnio(const std::vector<PeriodoMarcado>& marcados, int mesListado) {
  if (mesListado != 0) return marcados;
  std::vector<PeriodoMarcado> out;
  for (PeriodoMarcado p : marcados) {
    const bool vista = std::any_of(out.begin(), out.end(),
                                   [&](const PeriodoMarcado& q) { return q.sucursalid == p.sucursalid; });
    if (vista) continue;
    p.periodo = 0;
    out.push_back(p);
  }
  return out;
}

// A period as the messages name it, with its branch as the list shows it:
// "03/2025 MATRIZ", or "2025 MATRIZ" for a whole year.
wxString NombrePeriodo(const TableControl* tabla, const PeriodoMarcado& p) {
  const wxString sucursal = tabla->Text(p.fila, kColPeriodoSucursal).Strip(wxString::both);
  return p.periodo == 0 ? wxString::Format("%i %s", p.ejercicio, sucursal)
                        : wxString::Format("%02i/%i %s", p.periodo, p.ejercicio, sucursal);
}

// What the closed months left waiting to be applied, one line per month
// ("03/2024 MATRIZ: D 1 del 15/03/2024") after a paragraph that says what
// becomes of them; empty when they left nothing. The months are closed
// already: a failure to read them is told in the note, not as a refusal.
wxString NotaPendientes(const TableControl* tabla, const std::vector<PeriodoMarcado>& cerrados) {
  wxString lineas;
  try {
    for (const PeriodoMarcado& p : cerrados) {
      Periodo periodo;
      periodo.Set(periodo.sucursalid, p.sucursalid);
      periodo.Set(periodo.ejercicio, p.ejercicio);
      periodo.Set(periodo.periodo, p.periodo);
      const wxString pendientes = periodo.Pendientes();
      if (!pendientes.empty()) lineas += "\n" + NombrePeriodo(tabla, p) + ": " + pendientes;
    }
  } catch (const AppError& e) {
    return wxString::FromUTF8("\n\nNo se pudo leer qué pólizas quedaron sin aplicar: ") + e.Message();
  }
  if (lineas.empty()) return lineas;
  return wxString::FromUTF8(
             "\n\nQuedaron pólizas sin aplicar en periodos cerrados; se aplican o se cancelan abriendo otra vez "
             "su periodo, y el ejercicio no se cierra mientras quede alguna:") +
         lineas;
}

}  // namespace

dlgPeriodo::dlgPeriodo(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Periodos", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_TEXT | wxTB_FLAT);
  barra->SetToolBitmapSize(wxSize(27, 27));
  barra->AddTool(kIdActualizar, " F2-Actualizar", HerramientaActualizar(), " Actualizar");
  barra->AddSeparator();
  barra->AddTool(kIdAbrir, " Abrir", HerramientaAbrir(), " Abrir");
  barra->AddSeparator();
  barra->AddTool(kIdCerrar, " Cerrar", HerramientaCerrar(), " Cerrar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* caja = new wxStaticBoxSizer(wxVERTICAL, this);
  wxWindow* m = caja->GetStaticBox();
  auto* fila = new wxBoxSizer(wxHORIZONTAL);
  const Fecha hoy = Fecha::Today();
  auto campo = [&](const char* etiqueta, int maximo, int ancho, int valor) {
    fila->Add(new wxStaticText(m, wxID_ANY, etiqueta), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    auto* t = new wxTextCtrl(m, kIdTexto, wxString::Format("%i", valor));
    t->SetMaxLength(static_cast<unsigned long>(maximo));
    AnchoFijo(t, ancho);
    fila->Add(t, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    return t;
  };
  txtEjercicio = campo("     Ejercicio:", 10, 11, hoy.anio);
  txtPeriodo = campo("     Periodo:", 5, 6, hoy.mes);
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
  Bind(wxEVT_MENU, &dlgPeriodo::OnActualizar, this, kIdActualizar);
  Bind(wxEVT_MENU, &dlgPeriodo::OnAbrir, this, kIdAbrir);
  Bind(wxEVT_MENU, &dlgPeriodo::OnCerrar, this, kIdCerrar);
  Bind(wxEVT_MENU, &dlgPeriodo::OnAyuda, this, kIdAyuda);

  LlenaGrid();
}

void dlgPeriodo::LlenaGrid() {
  int ejercicio = 0, mes = 0;
  if (!EnteroDeCaja(this, txtEjercicio->GetValue(), ejercicio) || !EnteroDeCaja(this, txtPeriodo->GetValue(), mes))
    return;
  ejercicioListado_ = ejercicio;
  mesListado_ = mes;
  Relista();
}

void dlgPeriodo::Relista() {
  LlenaTablaPeriodos(grid, Sql("select * from speriodos(%i, %i);", ejercicioListado_, mesListado_), this);
}

void dlgPeriodo::OnActualizar(wxCommandEvent&) { LlenaGrid(); }

void dlgPeriodo::OnAbrir(wxCommandEvent&) { Aplica(true); }

void dlgPeriodo::OnCerrar(wxCommandEvent&) { Aplica(false); }

void dlgPeriodo::Aplica(bool abrir) {
  TraceLine(abrir ? "Abriendo periodo" : "Cerrando periodo");
  const std::vector<PeriodoMarcado> marcados = PeriodosMarcados(grid);
  if (marcados.empty()) {
    wxMessageBox("Seleccione el registro", "Error", wxOK | wxCANCEL | wxICON_ERROR, this);
    return;
  }
  if (wxMessageBox(abrir ? "Abrir periodos ?" : "Cerrar periodos ?", "Pregunta", wxYES_NO | wxICON_QUESTION,
                   this) != wxYES)
    return;
  // Each row is applied in a transaction of its own: when one is refused,
  // the box says which rows before it were applied and that those after it
  // were not tried. A closed month may keep entries waiting to be applied
  // (the server closes it all the same): the box names them.
  const std::vector<PeriodoMarcado> lote = PorSucursalSiEsElAnio(marcados, mesListado_);
  std::vector<wxString> aplicados;
  std::vector<PeriodoMarcado> cerrados;
  for (size_t i = 0; i < lote.size(); ++i) {
    const PeriodoMarcado& p = lote[i];
    periodo.Set(periodo.sucursalid, p.sucursalid);
    periodo.Set(periodo.ejercicio, p.ejercicio);
    periodo.Set(periodo.periodo, p.periodo);
    periodo.SetSerie(ToLatin1(gUsuario));
    try {
      if (abrir) {
        periodo.Open();
      } else {
        periodo.Close();
        cerrados.push_back(p);
      }
      aplicados.push_back(NombrePeriodo(grid, p));
    } catch (const AppError& e) {
      RollbackTransaction();
      wxString texto = e.Message();
      if (lote.size() > 1) {
        wxString lista;
        for (size_t k = 0; k < aplicados.size(); ++k) lista += (k ? ", " : "") + aplicados[k];
        texto += "\n\n";
        texto += aplicados.empty() ? wxString::FromUTF8("No se aplicó ningún periodo.")
                                   : wxString::FromUTF8(abrir ? "Sí quedaron abiertos: " : "Sí quedaron cerrados: ") +
                                         lista + ".";
        if (i + 1 < lote.size())
          texto += wxString::FromUTF8("\nNo se aplicó ") + NombrePeriodo(grid, p) +
                   wxString::FromUTF8(" ni los marcados después de él.");
      }
      texto += NotaPendientes(grid, cerrados);
      wxMessageBox(texto, "Error", wxOK | wxICON_ERROR, this);
      Relista();
      return;
    }
  }
  wxMessageBox("Registro Exitoso" + NotaPendientes(grid, cerrados), wxString::FromUTF8("Información"),
               wxOK | wxICON_INFORMATION, this);
  Relista();
}

void dlgPeriodo::OnAyuda(wxCommandEvent&) { ShowHelpSection(22); }
