/*
 * Edits one occupation in a private copy and keeps two caches in step with it: gOcupaciones by id
 * and gOcupacionesPorNombre by name. The constructor fills the copy, and OnGuardar checks it,
 * saves it in a transaction and only then updates both caches and the total.
 */
#include "dlgocupacion.h"

#include <wx/textctrl.h>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/text.h"
#include "marco_editor.h"
#include "members/formulario.h"
#include "shell/help.h"

dlgOcupacion::dlgOcupacion(wxWindow* parent, int iRecord)
    : wxDialog(parent, wxID_ANY, "Ocupacion", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  ocupacion.Reset();
  TraceLine("iRecord == " + std::to_string(iRecord));
  MarcoEditor m(this, 2);
  m.FilaVacia();
  txtNombre = TextoCaptura(m.marco(), 50, 41, wxTE_MULTILINE);
  txtNombre->SetId(kIdTexto);
  m.Par("Descripcion:", txtNombre);
  m.FilaVacia();
  m.Termina(kIdAyuda);
  Bind(wxEVT_MENU, &dlgOcupacion::OnGuardar, this, kIdGuardarEditor);
  Bind(wxEVT_MENU, [](wxCommandEvent&) { ShowHelpSection(41); }, kIdAyuda);
  txtNombre->SetFocus();

  if (iRecord == -1) {
    ocupacion.isNew = true;
    TraceLine("Nuevo");
    return;
  }
  TraceLine("Edicion ");
  try {
    LoadOcupaciones();
  } catch (const AppError& e) {
    abierto = false;
    NoAbre(parent, e.Message());
    return;
  }
  auto it = gOcupaciones.find(iRecord);
  if (it == gOcupaciones.end()) {
    abierto = false;
    NoAbre(parent, wxString::Format("No existe la ocupacion %d", iRecord));
    return;
  }
  ocupacion.CopyFrom(it->second);
  ocupacion.ClearFlags();
  TraceLine(std::string("Ocupacion ") + ocupacion.nombre.c_str());
  // ChangeValue sets the text without raising a text event.
  txtNombre->ChangeValue(ocupacion.nombre.Wx());
}

dlgOcupacion::~dlgOcupacion() = default;

int dlgOcupacion::ShowModal() { return abierto ? wxDialog::ShowModal() : wxID_CANCEL; }

void dlgOcupacion::OnGuardar(wxCommandEvent&) {
  try {
    ocupacion.SetNombre(TextoLimitado(txtNombre, 50));
    // Thrown to the outer catch below, which shows the message and leaves the editor open, before
    // any confirmation or database work.
    if (ocupacion.nombre.empty()) throw AppError("No ha especificado el Nombre del Ocupacion");
    if (!ConfirmaRegistro(this)) return;
    const bool nuevo = ocupacion.isNew;
    // The name the by-name index holds for this entry before the save.
    std::string anterior;
    // SetNombre has already changed the copy, so the old name must come from the cache. It stays
    // empty for a new entry or one the cache lacks.
    if (!nuevo) {
      auto it = gOcupaciones.find(ocupacion.ocupacionid);
      if (it != gOcupaciones.end()) anterior = it->second.nombre.c_str();
    }
    Ocupacion antes;
    antes.CopyFrom(ocupacion);
    try {
      BeginTransaction();
      if (nuevo)
        ocupacion.Insert();
      else
        ocupacion.Update();
      CommitTransaction();
    } catch (const AppError&) {
      // Restores the copy as it was before the attempt; the rethrow skips the cache updates.
      ocupacion.CopyFrom(antes);
      throw;
    }
    if (nuevo) ++gTotalesCatalogo[kTotalOcupaciones];
    gOcupaciones.erase(ocupacion.ocupacionid);
    gOcupaciones.emplace(ocupacion.ocupacionid, ocupacion);
    // The old name goes before the new one is written. Renaming CHOFER to CONDUCTOR would
    // otherwise leave CHOFER in the index, and with an unchanged name the reverse order would
    // erase the entry just stored.
    if (!anterior.empty()) gOcupacionesPorNombre.erase(anterior);
    gOcupacionesPorNombre[ocupacion.nombre.c_str()] = ocupacion;
    RegistroExitoso();
    Close(true);
  } catch (const AppError& e) {
    ErrorDeEditor(this, e.Message());
  }
}
