/*
 * Lays out the contract list of one fixed member: the id is stored first, then the toolbar and the
 * inherited grid are built, and the function keys send the same command ids as the tools.
 */
#include "dlgcuentascontratos.h"

#include <wx/accel.h>
#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "data/catalogues.h"
#include "data/db.h"
#include "members/iconos_expedientes.h"
#include "shell/controles.h"
#include "shell/iconos.h"

dlgCuentasContratos::dlgCuentasContratos(wxWindow* parent, long id) : dlgContratosSocio(parent) {
  clienteid = id;
  TraceLine("ClienteID " + std::to_string(id));
  {
    auto it = gClientes.find(id);
    if (it != gClientes.end()) TraceLine(std::string("Cliente ") + it->second.nombre.c_str());
  }
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  barra->AddTool(kIdNuevo, "Nuevo", HerramientaNuevo(), "Nuevo");
  barra->AddTool(kIdEditar, "Editar", IconoEditar(), "Editar");
  barra->AddTool(kIdContrato, "Contrato", IconoFormato(wxColour(21, 101, 192)), "Contrato");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);
  raiz->Add(CreaGrid(300), 1, wxEXPAND | wxALL, 5);
  SetSizer(raiz);
  Fit();
  // Taken after Fit, so the window cannot be shrunk below its laid-out contents.
  SetMinSize(GetSize());
  Centre();

  wxAcceleratorEntry teclas[4];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F4, kIdNuevo);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F5, kIdEditar);
  teclas[2].Set(wxACCEL_NORMAL, WXK_F6, kIdContrato);
  // F1 has no button on the bar, so this entry is what sends kIdAyuda.
  teclas[3].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  SetAcceleratorTable(wxAcceleratorTable(4, teclas));
  TraceLine("Buscar cliente en base a la captura ");
  TrasEditor();
  grid->SetFocus();
}
