/*
 * Edits one company in a form and writes it to the database and to two in-memory maps, one by id
 * and one by name. The constructor builds the form, then either leaves the record new or copies
 * the chosen cache entry into it and into the boxes. Choices in the address lists are handed to
 * the record as they are made, while the typed boxes are read only on saving. When the record
 * cannot be opened, abierto turns false and ShowModal returns without showing the form.
 */
#include "dlgempresa.h"

#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/text.h"
#include "marco_editor.h"
#include "members/formulario.h"
#include "members/listas.h"
#include "shell/help.h"

namespace {
const wxColour kGris(180, 180, 180);
}

dlgEmpresa::dlgEmpresa(wxWindow* parent, int row)
    : wxDialog(parent, wxID_ANY, "Empresa", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  empresa.Reset();
  MarcoEditor m(this, 2, kIdGuardar);
  wxWindow* f = m.marco();
  m.FilaVacia();
  txtNombre = m.Par("Nombre:", TextoCaptura(f, 100, 51, wxTE_MULTILINE));
  txtCalle = m.Par("Calle:", TextoCaptura(f, 40, 41, wxTE_MULTILINE));
  txtNoExt = m.Par("No. Ext.:", TextoCaptura(f, 10, 11));
  txtNoInt = m.Par("No. Int.:", CampoTexto(f, 10, 11));
  domicilio.colonia = m.Par("Colonia:", CreaLista(f, kIdColonia, 400));
  domicilio.municipio = m.Par("Municipio:", CreaLista(f, kIdMunicipio, 400));
  domicilio.estado = m.Par("Estado:", CreaLista(f, kIdEstado, 300));
  txtCP = m.Par("C.P.:", CampoTexto(f, 5, 11, wxTE_READONLY, &kGris));
  domicilio.cp = txtCP;
  txtEntreCalles = m.Par("Entre Calles:", CampoTexto(f, 40, 41, wxTE_MULTILINE));
  txtReferencia = m.Par("Referencia Domicilio:", CampoTexto(f, 50, 51, wxTE_MULTILINE));
  for (wxTextCtrl* t : {txtNombre, txtCalle, txtNoExt, txtNoInt, txtCP, txtEntreCalles, txtReferencia})
    t->SetId(kIdTexto);
  m.Vacio();
  // The states are listed here because a new company returns below without reaching Muestra.
  domicilio.ListaEstados();
  m.Termina(kIdAyuda);
  txtNombre->SetFocus();
  Bind(wxEVT_MENU, &dlgEmpresa::OnGuardar, this, kIdGuardar);
  Bind(wxEVT_MENU, [](wxCommandEvent&) { ShowHelpSection(23); }, kIdAyuda);
  Bind(wxEVT_COMBOBOX, &dlgEmpresa::OnEstadoSelected, this, kIdEstado);
  Bind(wxEVT_COMBOBOX, &dlgEmpresa::OnMunicipioSelected, this, kIdMunicipio);
  Bind(wxEVT_COMBOBOX, &dlgEmpresa::OnColoniaSelected, this, kIdColonia);

  if (row == -1) {
    empresa.isNew = true;
    return;
  }
  // `row` is a position counted from 0, not an id: with companies 3, 7 and 12 cached, row 1 opens
  // company 7.
  const Empresa* e = Enesimo(gEmpresas, row);
  if (!e) {
    abierto = false;
    NoAbre(parent, wxString::Format("No existe el registro %d", row));
    return;
  }
  empresa.CopyFrom(*e);
  empresa.ClearFlags();
  TraceLine(std::string("Empresa ") + empresa.nombre.c_str());
  // ChangeValue, unlike SetValue, sends no text event, so filling the boxes does not look like
  // typing.
  txtNombre->ChangeValue(empresa.nombre.Wx());
  txtCalle->ChangeValue(empresa.calle.Wx());
  txtNoExt->ChangeValue(empresa.noext.Wx());
  txtNoInt->ChangeValue(empresa.noint.Wx());
  txtEntreCalles->ChangeValue(empresa.entrecalles.Wx());
  txtReferencia->ChangeValue(empresa.referenciadomicilio.Wx());
  try {
    domicilio.Muestra(empresa.estadoid, empresa.municipioid, empresa.coloniaid, empresa.cp);
  } catch (const AppError& err) {
    abierto = false;
    NoAbre(parent, err.Message());
  }
}

dlgEmpresa::~dlgEmpresa() = default;

// For a caller, a form that could not open gives the same answer as one that was cancelled.
int dlgEmpresa::ShowModal() { return abierto ? wxDialog::ShowModal() : wxID_CANCEL; }

// The event carries the position picked in the list, not the state's id. Errors are caught here
// because an exception must not escape into the toolkit's event loop.
void dlgEmpresa::OnEstadoSelected(wxCommandEvent& event) {
  try {
    domicilio.EligeEstado(empresa, event.GetInt());
  } catch (const AppError& e) {
    ErrorDeEditor(this, e.Message());
  }
}

void dlgEmpresa::OnMunicipioSelected(wxCommandEvent& event) {
  try {
    domicilio.EligeMunicipio(empresa, event.GetInt());
  } catch (const AppError& e) {
    ErrorDeEditor(this, e.Message());
  }
}

void dlgEmpresa::OnColoniaSelected(wxCommandEvent& event) {
  try {
    domicilio.EligeColonia(empresa, event.GetInt());
  } catch (const AppError& e) {
    ErrorDeEditor(this, e.Message());
  }
}

// Validation and confirmation come before the transaction, and the caches are touched only after
// the commit, so a refused write leaves them as they were. The form closes only on success;
// otherwise it stays open with what was typed.
void dlgEmpresa::OnGuardar(wxCommandEvent&) {
  try {
    TraceLine(std::to_string(gTotalesCatalogo[kTotalEmpresas]));
    empresa.SetNombre(TextoLimitado(txtNombre, 100));
    empresa.SetCalle(TextoLimitado(txtCalle, 40));
    empresa.SetNoExt(TextoLimitado(txtNoExt, 10));
    empresa.SetNoInt(TextoLimitado(txtNoInt, 10));
    empresa.SetEntreCalles(TextoLimitado(txtEntreCalles, 40));
    empresa.SetReferencia(TextoLimitado(txtReferencia, 50));
    empresa.Validate();
    if (!ConfirmaRegistro(this)) return;
    const bool nuevo = empresa.isNew;
    std::string anterior;
    // The record already holds the typed name, so the previous one has to come from the cache.
    if (!nuevo) {
      auto it = gEmpresas.find(empresa.empresaid);
      if (it != gEmpresas.end()) anterior = it->second.nombre.c_str();
    }
    Empresa antes;
    // Taken after the typed values were set: restoring it undoes what a failed Insert or Update
    // did to the copied fields, not what the user entered.
    antes.CopyFrom(empresa);
    try {
      BeginTransaction();
      if (nuevo)
        empresa.Insert();
      else
        empresa.Update();
      CommitTransaction();
    } catch (const AppError&) {
      empresa.CopyFrom(antes);
      throw;
    }
    if (nuevo) ++gTotalesCatalogo[kTotalEmpresas];
    // emplace does not replace an existing key, so without the erase a change would leave the old
    // entry in place.
    gEmpresas.erase(empresa.empresaid);
    gEmpresas.emplace(empresa.empresaid, empresa);
    // Renaming "Norte" to "Sur" would otherwise leave the company listed under both names.
    if (!anterior.empty()) gEmpresasPorNombre.erase(anterior);
    gEmpresasPorNombre[empresa.nombre.c_str()] = empresa;
    RegistroExitoso();
    Close(true);
  } catch (const AppError& e) {
    ErrorDeEditor(this, e.Message());
  }
}
