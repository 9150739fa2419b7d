/*
 * Edits one notice of a member's board, with a shared base class behind the ordinary and the
 * promotion windows. The constructor fills the lists, loads the notice by id or prepares a new
 * one, and shows it. Branch, gestor and type enter `tablon` the moment they are chosen, while the
 * dates, text and ticks are read by OnGuardar. After the commit, a copy of the notice replaces the
 * one in gTablon. The two derived classes only choose the title, whether the notice is new and
 * whether some fields are fixed.
 */
#include "dlgtablon.h"

#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/text.h"
#include "marco_editor.h"
#include "members/formulario.h"
#include "shell/help.h"
#include "shell/session.h"

EditorTablon::EditorTablon(wxWindow* parent, const wxString& titulo, bool nuevo, long clienteId_, int tablonId_,
                           bool promocion)
    : wxDialog(parent, wxID_ANY, titulo, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      clienteId(clienteId_),
      tablonId(tablonId_),
      promocion_(promocion) {
  MarcoEditor m(this, 2, kIdGuardar);
  wxWindow* f = m.marco();
  m.FilaVacia();
  cbSucursal = m.Par("Sucursal:", CreaLista(f, kIdSucursal, -1));
  cbGestor = m.Par("Gestor:", CreaLista(f, kIdGestor, 350));
  dpFecha = m.Par(wxString::FromUTF8("Fecha Tablón:"), Fecha14(f, kIdFecha));
  dpVencimiento = m.Par("Fecha Vencimiento:", Fecha14(f, kIdVencimiento));
  chkVigente = m.Par("Vigente:", new wxCheckBox(f, kIdVigente, ""));
  txtTexto = m.Par(wxString::FromUTF8("Texto Tablón:"), TextoCaptura(f, kMaximoTexto, 71, wxTE_MULTILINE));
  txtTexto->SetMinSize(wxSize(txtTexto->GetMinSize().x, 120));
  m.FilaVacia();
  chkAcepto = m.Par("Acepto:", new wxCheckBox(f, kIdAcepto, ""));
  cbTipo = m.Par("Tipo:", CreaLista(f, kIdTipo, 200));
  m.FilaVacia();
  // These lists follow the order of their catalogues, and the handlers below turn a position back
  // into an entry with Enesimo. The two orders must stay equal.
  LlenaLista(cbSucursal, Textos(gSucursales, [](const Sucursal& s) { return s.nombre.c_str(); }));
  LlenaLista(cbGestor, Textos(gUsuarios, [](const Usuario& u) { return u.nombre.c_str(); }));
  LlenaLista(cbTipo, Descripciones(gTiposTablon));
  // Disabling stops the user only. The code still fills these controls, and OnGuardar still reads
  // the dates from them.
  if (promocion) {
    cbSucursal->Disable();
    dpFecha->Disable();
    dpVencimiento->Disable();
    cbTipo->Disable();
  }
  m.Termina(kIdAyuda);
  Bind(wxEVT_MENU, &EditorTablon::OnGuardar, this, kIdGuardar);
  Bind(wxEVT_MENU, [](wxCommandEvent&) { ShowHelpSection(41); }, kIdAyuda);
  // OnGuardar does not read the branch, gestor or type lists, so a choice that was not stored here
  // would be lost.
  Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
    if (const Sucursal* s = Enesimo(gSucursales, cbSucursal->GetSelection())) tablon.Set(tablon.sucursalid, s->sucursalid);
  }, kIdSucursal);
  // The gestor by its place in the list: two users may share a name.
  Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
    if (const Usuario* u = Enesimo(gUsuarios, cbGestor->GetSelection())) tablon.SetSerie(u->serie.c_str());
  }, kIdGestor);
  Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
    if (const Item50* t = Enesimo(gTiposTablon, cbTipo->GetSelection())) {
      TraceLine("Tipo Tablon " + std::to_string(t->id));
      tablon.Set(tablon.tipotablonid, t->id);
    }
  }, kIdTipo);
  Bind(wxEVT_DATE_CHANGED, [this](wxDateEvent&) { tablon.SetFecha(FechaDe(dpFecha)); }, kIdFecha);

  tablon.Reset();
  if (!nuevo) {
    tablon.tablonid = tablonId;
    try {
      tablon.LoadById();
    } catch (const AppError& e) {
      RollbackTransaction();
      NoAbre(parent, e.Message());
    }
  }
  // Tests the record and not `nuevo`, so a notice that was asked for but not found takes this path
  // too.
  if (tablon.isNew) {
    // A new notice, or one that is no longer there: a new one for the member.
    tablon.Reset();
    MuestraEnLista(cbSucursal, MayusculasLatin1(gNombreSucursal));
    // Showing a branch in the list raises no selection event, so the record has to be given the
    // session's branch separately.
    tablon.Set(tablon.sucursalid, static_cast<int>(gSucursalId));
    SetDefaultGestor();
  } else {
    Muestra();
  }
  txtTexto->SetFocus();
  CentreOnParent();
}

// Proposes the session's user as gestor. It walks gUsuarios comparing keys without their trailing
// blanks; with no match, both record and list stay as they were.
void EditorTablon::SetDefaultGestor() {
  const std::string usuario = TrimRightCopy(ToLatin1(gUsuario).c_str());
  auto it = gUsuarios.begin();
  while (it != gUsuarios.end() && TrimRightCopy(it->first.c_str()) != usuario) ++it;
  if (it == gUsuarios.end()) return;
  tablon.SetSerie(it->second.serie.c_str());
  // The distance from the start is the list position: the third user of gUsuarios is selection 2.
  cbGestor->SetSelection(static_cast<int>(std::distance(gUsuarios.begin(), it)));
}

// Fills the controls from a stored notice. A branch that is no longer in gSucursales shows as
// blank.
void EditorTablon::Muestra() {
  auto s = gSucursales.find(tablon.sucursalid);
  MuestraEnLista(cbSucursal, s == gSucursales.end() ? wxString() : s->second.nombre.Wx());
  // Cleared first, so a serie that matches no user leaves the list empty instead of showing
  // someone else.
  cbGestor->SetSelection(wxNOT_FOUND);
  cbGestor->SetValue(wxString());
  int i = 0;
  for (const auto& u : gUsuarios) {
    // Compared without trailing blanks, so padding on either side does not hide the match. `i`
    // counts along with the loop to give the list position.
    if (TrimRightCopy(u.second.serie.c_str()) == TrimRightCopy(tablon.serie.c_str())) {
      cbGestor->SetSelection(i);
      break;
    }
    ++i;
  }
  MuestraEnLista(cbTipo, Descripcion(gTiposTablon, tablon.tipotablonid));
  PonFecha(dpFecha, tablon.fechatablon);
  PonFecha(dpVencimiento, tablon.fechavencimiento);
  txtTexto->ChangeValue(tablon.texto.Wx());
  chkVigente->SetValue(tablon.vigente != 0);
  chkAcepto->SetValue(tablon.acepto);
}

// Reads the remaining controls, validates, asks and writes. Answering no leaves the window open
// with nothing written.
void EditorTablon::OnGuardar(wxCommandEvent&) {
  // Kept for the catch below, which needs the flag and id from before the write.
  const Tablon antes = tablon;
  try {
    // A stored notice stays with its own member; a new one takes the
    // member the board lists.
    if (tablon.isNew) {
      tablon.Set(tablon.clienteid, static_cast<int>(clienteId));
      TraceLine("ClienteID ---> " + std::to_string(clienteId));
    }
    // Read here even though the notice date has a handler: a picker nobody touched sends no event,
    // and the expiry date has no handler at all.
    tablon.SetFecha(FechaDe(dpFecha));
    tablon.SetFechaVencimiento(FechaDe(dpVencimiento));
    tablon.Set(tablon.vigente, chkVigente->GetValue() ? 1 : 0);
    wxString texto = txtTexto->GetValue();
    // Cuts to the limit before storing: of 2,050 characters the first 2,000 remain.
    if (texto.length() > static_cast<size_t>(kMaximoTexto)) texto.Truncate(kMaximoTexto);
    tablon.SetTexto(texto);
    tablon.Set(tablon.acepto, chkAcepto->GetValue());
    if (!promocion_) TraceLine("TipoTablonID " + std::to_string(tablon.tipotablonid));
    tablon.Validate();
    if (!ConfirmaRegistro(this)) return;
    const bool nuevo = tablon.isNew;
    BeginTransaction();
    if (nuevo)
      tablon.Insert();
    else
      tablon.Update();
    CommitTransaction();
    if (nuevo) ++gTotalesCatalogo[kTotalTablon];
    // The shared list gets a copy with its flags cleared, so the entry does not count as changed.
    Tablon guardado = tablon;
    guardado.ClearFlags();
    // emplace would not overwrite an existing id, so the old entry has to go first.
    gTablon.erase(guardado.tablonid);
    gTablon.emplace(guardado.tablonid, guardado);
    RegistroExitoso();
    Close(true);
  } catch (const AppError& e) {
    // Gives back just the flag and the id, so a retry of a new notice inserts again; the values
    // typed stay in the record.
    tablon.isNew = antes.isNew;
    tablon.tablonid = antes.tablonid;
    ErrorDeEditor(this, e.Message());
  }
}

// Only the new flag of `registro` is used. The base class loads the notice itself by `tablonId`,
// so other values in `registro` have no effect.
dlgTablon::dlgTablon(wxWindow* parent, const Tablon& registro, long clienteId, int tablonId)
    : EditorTablon(parent, wxString::FromUTF8("Tablón de avisos"), registro.isNew, clienteId, tablonId, false) {}

dlgTablonProm::dlgTablonProm(wxWindow* parent, long clienteId, int tablonId)
    : EditorTablon(parent, wxString::FromUTF8("Tablón de avisos de promociones"), tablonId <= 0, clienteId,
                   tablonId, true) {}

void AbreTablonPromocion(wxWindow* parent, long clienteId, int tablonId) {
  dlgTablonProm d(parent, clienteId, tablonId);
  d.ShowModal();
}
