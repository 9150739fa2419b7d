#include "dlgprestamogridm.h"

#include <wx/accel.h>
#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "data/text.h"
#include "dlgprestamo.h"
#include "members/iconos_expedientes.h"
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/session.h"

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

}  // namespace

dlgPrestamoGridM::dlgPrestamoGridM(wxWindow* parent) : ListaPrestamos(parent, "Prestamos Ministrados") {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  const wxBitmap formato = IconoFormato(wxColour(21, 101, 192));
  auto herramienta = [this](int id, const char* etiqueta, const wxBitmap& imagen, const char* ayuda) {
    barra->AddTool(id, U(etiqueta), imagen, U(ayuda));
    barra->AddSeparator();
  };
  herramienta(kIdActualizar, " F2-Actualizar", IconoActualizar(), "Actualizar");
  herramienta(kIdIndividual, "Indivivual", IconoCuentas(), "Nuevo Prestamo Individual");
  herramienta(kIdEditar, "Editar", IconoEditar(), "Editar");
  herramienta(kIdSolicitudInd, "Solicitud Ind.", formato, "Solicitud Ind.");
  herramienta(kIdTablaInd, "Tabla Ind.", formato, "Tablas de Amortización Individual");
  herramienta(kIdPagareInd, "Pagaré Ind.", formato, "Pagaré Individual");
  herramienta(kIdContratoInd, "Contrato Ind.", formato, "Contrato Individual");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  CreaGrid(this, wxSize(1040, 500),
           {{"ID", 0, wxALIGN_RIGHT, Celda::Texto},
            {"Solicitud", 100, wxALIGN_CENTRE, Celda::Texto},
            {"Referencia", 125, wxALIGN_LEFT, Celda::Texto},
            {"Fecha", 100, -1, Celda::Fecha},
            {"Nombre", 250, wxALIGN_LEFT, Celda::Texto},
            {"Ministr.", 60, wxALIGN_CENTRE, Celda::Texto},
            {"Monto", 125, wxALIGN_RIGHT, Celda::Importe},
            {"$ Ministrado", 125, wxALIGN_RIGHT, Celda::Importe},
            {"$ Por Ministrar", 125, wxALIGN_RIGHT, Celda::Importe}});
  raiz->Add(grid, 1, wxEXPAND);
  SetSizer(raiz);

  Bind(wxEVT_MENU, &dlgPrestamoGridM::OnNuevoIndividual, this, kIdIndividual);
  Bind(wxEVT_MENU, &dlgPrestamoGridM::OnNuevoGrupal, this, kIdGrupal);
  Bind(wxEVT_MENU, &dlgPrestamoGridM::OnEditar, this, kIdEditar);
  for (int id : {kIdSolicitudInd, kIdTablaInd, kIdPagareInd, kIdContratoInd})
    Bind(wxEVT_MENU, &dlgPrestamoGridM::OnFormato, this, id);
  Bind(wxEVT_MENU, &dlgPrestamoGridM::OnActualizar, this, kIdActualizar);
  Bind(wxEVT_MENU, &dlgPrestamoGridM::OnAyuda, this, kIdAyuda);
  grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgPrestamoGridM::OnGridCellLeftDClick, this);

  wxString fallo;
  try {
    LlenaGrid();
  } catch (const AppError& e) {
    RollbackTransaction();
    fallo = e.Message();
  }
  Fit();
  SetMinSize(GetSize());
  Centre();
  wxAcceleratorEntry teclas[2];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F2, kIdActualizar);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  SetAcceleratorTable(wxAcceleratorTable(2, teclas));
  grid->SetFocus();
  if (!fallo.empty()) MuestraErrorLista(parent, fallo);
}

void dlgPrestamoGridM::LlenaGrid() { Llena("Llena Grid de prestamos", Sql("select * from sprestamogridm();")); }

void dlgPrestamoGridM::Refresca(long id) {
  Ejecuta([&] {
    LlenaGrid();
    EligePrestamo(id);
  });
}

void dlgPrestamoGridM::OnActualizar(wxCommandEvent&) {
  Ejecuta([this] { LlenaGrid(); });
}

void dlgPrestamoGridM::OnNuevoIndividual(wxCommandEvent&) {
  {
    // A tranche count above 1 shows the editor's "Ministraciones:" field.
    dlgPrestamo d(this, -1, 2);
    d.ShowModal();
  }
  Refresca(0);
}

void dlgPrestamoGridM::OnNuevoGrupal(wxCommandEvent&) {
  AbreVentanaGrupal(this, VentanaGrupal::PrestamoGrupal, -1);
  Refresca(0);
}

void dlgPrestamoGridM::OnEditar(wxCommandEvent&) {
  const long id = PrestamoElegidoId();
  TraceLine(std::to_string(id));
  if (!HayElegido("Seleccione el registro a Editar")) return;
  const wxString ministraciones = CeldaElegida(kColMinistraciones);
  TraceLine("Ministraciones " + ToLatin1(ministraciones));
  {
    dlgPrestamo d(this, static_cast<int>(id), static_cast<int>(ParseInteger(ToLatin1(ministraciones).c_str())));
    d.ShowModal();
  }
  Refresca(id);
}

void dlgPrestamoGridM::OnGridCellLeftDClick(wxGridEvent& event) {
  renglon = event.GetRow();
  wxCommandEvent editar(wxEVT_MENU, kIdEditar);
  OnEditar(editar);
}

void dlgPrestamoGridM::OnFormato(wxCommandEvent& event) {
  const DocumentoPrestamo* doc = nullptr;
  switch (event.GetId()) {
    case kIdSolicitudInd: doc = &kSolicitudPrestamo; break;
    case kIdTablaInd: doc = &kTablaIndividual; break;
    case kIdPagareInd: doc = &kPagareIndividual; break;
    case kIdContratoInd: doc = &kContratoIndividual; break;
    default: return;
  }
  // The chosen loan alone, for the session's branch.
  Imprime(*doc, gSucursalId, -1, kColNombre, false);
}

void dlgPrestamoGridM::OnAyuda(wxCommandEvent&) { ShowHelpSection(52); }
