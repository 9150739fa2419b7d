/*
 * Shows credit lines in a grid and opens the line editor on top of it. The constructor builds the
 * toolbar, filter and grid, then passes the command ids to the inherited Abre. Both fills go
 * through the inherited Llena and differ only in the query: one takes branch, year and month, the
 * other branch and member key. After the editor closes, Refresca fills the list again.
 */
#include "dlglineaprestamogrid.h"

#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "data/db.h"
#include "dlglineaprestamo.h"
#include "members/formulario.h"
#include "members/iconos_expedientes.h"
#include "shell/controles.h"
#include "shell/iconos.h"

dlgLineaPrestamoGrid::dlgLineaPrestamoGrid(wxWindow* parent)
    : ListaPrestamosPeriodo(parent, "Lineas de credito (Contratos)") {
  trazaId_ = "Linea PrestamoID ";
  Construye();
  Abre(parent, kIdActualizar, kIdAyuda, kIdEditar, kIdBuscar);
}

void dlgLineaPrestamoGrid::Construye() {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  Herramienta(barra, kIdActualizar, " F2-Actualizar", IconoActualizar(), "Actualizar");
  Herramienta(barra, kIdBuscar, "F3-Buscar", IconoBuscarCliente(), "Buscar");
  Herramienta(barra, kIdNuevo, "Nuevo", HerramientaNuevo(), "Nuevo Linea de Credito");
  Herramienta(barra, kIdEditar, "Editar", IconoEditar(), "Editar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  // The filter: branch, year and month.
  CreaFiltro(raiz, false);

  // Wide enough for a whole contract number (23 characters).
  gridLineas = CreaGrid(this, wxSize(1040, 500),
                        {{"ID", 0, wxALIGN_RIGHT, Celda::Texto},
                         {"Solicitud", 100, wxALIGN_CENTRE, Celda::Texto},
                         {"No. Contrato", 160, wxALIGN_LEFT, Celda::Texto},
                         {"Fecha", 100, -1, Celda::Fecha},
                         {"Estatus", 150, wxALIGN_CENTRE, Celda::Texto},
                         {"Clave", 100, -1, Celda::Texto},
                         {"Nombre", 250, -1, Celda::Texto},
                         {"Monto", 150, wxALIGN_RIGHT, Celda::Importe}},
                        false);
  raiz->Add(gridLineas, 1, wxEXPAND);
  SetSizer(raiz);

  // Only the search and the new line are bound here; the ids for refresh, help and edit go to the
  // base class through Abre.
  Bind(wxEVT_MENU, &dlgLineaPrestamoGrid::OnBuscar, this, kIdBuscar);
  Bind(wxEVT_MENU, &dlgLineaPrestamoGrid::OnNuevo, this, kIdNuevo);
}

// ---------------------------------------------------------------- filling

void dlgLineaPrestamoGrid::LlenaGrid() {
  Llena("Llena Grid de prestamos", Sql("select * from slineaprestamogrid(%i, %i, %i);", SucursalElegida(),
                                       Entero(txtEjercicio), Entero(txtPeriodo)));
}

void dlgLineaPrestamoGrid::LlenaGridCliente() {
  Llena("Llena Grid de prestamos por cliente",
        Sql("select * from slineaprestamogridcliente(%i, '%s');", SucursalElegida(), claveCliente));
}

// ---------------------------------------------------------------- commands

void dlgLineaPrestamoGrid::OnNuevo(wxCommandEvent&) {
  {
    // The inner block destroys the editor before Refresca runs. The result of ShowModal is not
    // looked at, so the list is refilled after a cancel as well as after a save.
    dlgLineaPrestamo d(this, -1);
    d.ShowModal();
  }
  Refresca();
}

void dlgLineaPrestamoGrid::OnEditar(wxCommandEvent&) {
  // The id is 0 when no row is chosen, so the check below has to stay ahead of the editor, which
  // takes an id other than -1 for a stored line.
  const long id = LineaElegida();
  if (!HayElegido("Seleccione el registro a Editar")) return;
  {
    dlgLineaPrestamo d(this, static_cast<int>(id));
    d.ShowModal();
  }
  Refresca();
}
