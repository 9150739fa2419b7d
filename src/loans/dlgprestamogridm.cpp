/*
 * Builds the toolbar and grid of the tranche loan list, binds the commands this window adds, and
 * leaves the opening to ListaPrestamos through Abre. The new and edit commands run dlgPrestamo
 * modally and then call Refresca, so the list is brought up to date after the editor closes. The
 * four print commands share one handler, which turns the menu id into a form description and
 * passes it to Imprime.
 */
#include "dlgprestamogridm.h"

#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "data/text.h"
#include "dlgprestamo.h"
#include "members/iconos_expedientes.h"
#include "shell/controles.h"
#include "shell/session.h"

dlgPrestamoGridM::dlgPrestamoGridM(wxWindow* parent) : ListaPrestamos(parent, "Prestamos Ministrados") {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  const wxBitmap formato = IconoFormato(wxColour(21, 101, 192));
  Herramienta(barra, kIdActualizar, " F2-Actualizar", IconoActualizar(), "Actualizar");
  Herramienta(barra, kIdIndividual, "Indivivual", IconoCuentas(), "Nuevo Prestamo Individual");
  Herramienta(barra, kIdEditar, "Editar", IconoEditar(), "Editar");
  Herramienta(barra, kIdSolicitudInd, "Solicitud Ind.", formato, "Solicitud Ind.");
  Herramienta(barra, kIdTablaInd, "Tabla Ind.", formato, "Tablas de Amortización Individual");
  Herramienta(barra, kIdPagareInd, "Pagaré Ind.", formato, "Pagaré Individual");
  Herramienta(barra, kIdContratoInd, "Contrato Ind.", formato, "Contrato Individual");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  // The columns must stand in the order of the kCol constants, because cells are read back by
  // index: OnEditar takes the tranche count from kColMinistraciones, the sixth entry here.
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
  for (int id : {kIdSolicitudInd, kIdTablaInd, kIdPagareInd, kIdContratoInd})
    Bind(wxEVT_MENU, &dlgPrestamoGridM::OnFormato, this, id);
  Abre(parent, kIdActualizar, kIdAyuda, kIdEditar);
}

void dlgPrestamoGridM::LlenaGrid() { Llena("Llena Grid de prestamos", Sql("select * from sprestamogridm();")); }

void dlgPrestamoGridM::OnNuevoIndividual(wxCommandEvent&) {
  {
    // A tranche count above 1 shows the editor's "Ministraciones:" field.
    dlgPrestamo d(this, -1, 2);
    d.ShowModal();
  }
  // The inner block has already destroyed the dialog when the refresh runs. There is no id at hand
  // for a new loan, so 0 is passed where OnEditar passes the edited one.
  Refresca(0);
}

void dlgPrestamoGridM::OnEditar(wxCommandEvent&) {
  const long id = ElegidoTrazado("Seleccione el registro a Editar");
  if (id <= 0) return;
  const wxString ministraciones = CeldaElegida(kColMinistraciones);
  TraceLine("Ministraciones " + ToLatin1(ministraciones));
  {
    // The count comes from the grid's text, so a row showing "3" opens the editor with 3 tranches.
    dlgPrestamo d(this, static_cast<int>(id), static_cast<int>(ParseInteger(ToLatin1(ministraciones).c_str())));
    d.ShowModal();
  }
  Refresca(id);
}

void dlgPrestamoGridM::OnFormato(wxCommandEvent& event) {
  const DocumentoPrestamo* doc = nullptr;
  switch (event.GetId()) {
    case kIdSolicitudInd: doc = &kSolicitudPrestamo; break;
    case kIdTablaInd: doc = &kTablaIndividual; break;
    case kIdPagareInd: doc = &kPagareIndividual; break;
    case kIdContratoInd: doc = &kContratoIndividual; break;
    // Leaving here keeps doc from being dereferenced while still null.
    default: return;
  }
  // The chosen loan alone, for the session's branch.
  Imprime(*doc, gSucursalId, -1, kColNombre, false);
}
