/*
 * Edits one collection action of a member and lists the member's actions. The form works on its
 * own Gestion record: the choices for collector, event and action code go into it as they are
 * made, while the dates, the texts and the loan are put in on saving. Lists and data are linked by
 * position, so the lists have to be filled before a stored record is shown. The list window opens
 * the form modally for a new or a chosen action and reads its rows again afterwards.
 */
#include "dlggestion.h"

#include <wx/datectrl.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include "admin/marco_editor.h"
#include "collection/dlgabonoindividual.h"
#include "data/catalogues.h"
#include "data/db.h"
#include "data/text.h"
#include "members/expediente_cons.h"
#include "members/formulario.h"
#include "members/iconos_expedientes.h"
#include "shell/help.h"
#include "shell/session.h"
#include "table/table_control.h"

namespace {

const char* NombreEvento(const Evento& e) { return e.nombre.c_str(); }

// The place of `clave` among the keys of a map, -1 when it is not one.
template <class M, class K>
int Lugar(const M& mapa, const K& clave) {
  // Counts in the map's own order, the order in which the lists are filled, so the result serves
  // as the list's selection. With the keys 2, 5 and 9, key 5 gives 1 and key 7 gives -1, which
  // selects nothing.
  auto it = mapa.find(clave);
  return it == mapa.end() ? -1 : static_cast<int>(std::distance(mapa.begin(), it));
}

// The place of a user's code in gUsuarios (codes may come padded with
// blanks), -1 when none.
int LugarUsuario(const char* serie) {
  // Both sides are trimmed, so "A1" finds a code stored as "A1" with blanks after it.
  const std::string buscada = TrimRightCopy(serie);
  int i = 0;
  for (const auto& u : gUsuarios) {
    if (TrimRightCopy(u.second.serie.c_str()) == buscada) return i;
    ++i;
  }
  return -1;
}

}  // namespace

// ---------------------------------------------------------------- the form

dlgGestion::dlgGestion(wxWindow* parent, const Gestion& registro, long clienteId_, long gestionId)
    : wxDialog(parent, wxID_ANY, "Gestion de cobranza", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      clienteId(clienteId_) {
  MarcoEditor m(this, 2, kIdGuardar);
  wxWindow* f = m.marco();
  m.FilaVacia();
  cbGestor = m.Par("Gestor:", CreaLista(f, kIdGestor, 350));
  dpGestion = m.Par("Fecha Gestion:", Fecha14(f, kIdFechaGestion));
  cbPrestamo = m.Par("Prestamo:", CreaLista(f, kIdPrestamo, 350));
  cbEvento = m.Par("Evento:", CreaLista(f, kIdEvento, 350));
  txtTexto = m.Par("Texto:", TextoCaptura(f, kMaximoTexto, 71, wxTE_MULTILINE));
  txtResultado = m.Par("Resultado:", TextoCaptura(f, kMaximoTexto, 71, wxTE_MULTILINE));
  cbCodigoAccion = m.Par("Codigo de Accion:", CreaLista(f, kIdCodigoAccion, 350));
  dpVigencia = m.Par("Fecha Vigencia:", Fecha14(f, kIdFechaVigencia));
  LlenaLista(cbGestor, Textos(gUsuarios, [](const Usuario& u) { return u.nombre.c_str(); }));
  LlenaLista(cbEvento, Textos(gEventos, NombreEvento));
  LlenaLista(cbCodigoAccion, Descripciones(gCodigosAccion));
  m.Termina(kIdAyuda);
  Bind(wxEVT_MENU, &dlgGestion::OnGuardar, this, kIdGuardar);
  Bind(wxEVT_MENU, [](wxCommandEvent&) { ShowHelpSection(41); }, kIdAyuda);
  // Every choice by its place in its list: two entries may read the same.
  Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
    if (const Usuario* u = Enesimo(gUsuarios, cbGestor->GetSelection())) {
      TraceLine(std::string("Serie ") + u->serie.c_str());
      gestion.SetGestor(u->serie.c_str());
    }
  }, kIdGestor);
  Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
    const int n = cbPrestamo->GetSelection();
    // The position in the list is the position in prestamos_. The choice waits in prestamoId and
    // enters the record in OnGuardar.
    if (n >= 0 && static_cast<size_t>(n) < prestamos_.size()) prestamoId = prestamos_[static_cast<size_t>(n)];
  }, kIdPrestamo);
  Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
    if (const Evento* e = Enesimo(gEventos, cbEvento->GetSelection())) {
      TraceLine("EventoID  " + std::to_string(e->eventoid));
      gestion.Set(gestion.eventoid, e->eventoid);
    }
  }, kIdEvento);
  Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
    if (const Item50* c = Enesimo(gCodigosAccion, cbCodigoAccion->GetSelection())) {
      TraceLine("CodigoAccionID  " + std::to_string(c->id));
      gestion.Set(gestion.codigoaccionid, c->id);
    }
  }, kIdCodigoAccion);

  gestion.Reset();
  try {
    LlenaPrestamos();
    // The record passed in only tells new from existing; the data is read again by gestionId,
    // which is ignored for a new action.
    if (!registro.isNew) {
      gestion.gestionid = static_cast<int>(gestionId);
      gestion.LoadById();
    }
  } catch (const AppError& e) {
    RollbackTransaction();
    NoAbre(parent, e.Message());
  }
  if (gestion.isNew) {
    // A new action, or one that is no longer there: a new one, by the user.
    gestion.Reset();
    const int yo = LugarUsuario(ToLatin1(gUsuario).c_str());
    if (yo >= 0) {
      const Usuario& u = *Enesimo(gUsuarios, yo);
      TraceLine(std::string("Gestor ") + u.serie.c_str());
      // Set by hand because SetSelection sends no combobox event, so the handler above does not
      // run. A user who is not in the list leaves the collector without a choice.
      gestion.SetGestor(u.serie.c_str());
      cbGestor->SetSelection(yo);
    }
  } else {
    Muestra();
  }
  txtTexto->SetFocus();
  CentreOnParent();
}

void dlgGestion::LlenaPrestamos() {
  std::vector<wxString> textos;
  prestamos_.clear();
  const int n = ExecRead(Sql("SELECT * from sprestamosvigentes(%li);", clienteId), Echo::Bare);
  for (int i = 0; i < n; ++i) {
    // Each row adds one id and one text, which keeps prestamos_ and the entries of cbPrestamo in
    // step; the selection handler and Muestra depend on it.
    prestamos_.push_back(static_cast<long>(CellLong(i, 0)));
    textos.push_back(CellString(i, 1) + " " + FormatAmountText(CellAmount(i, 2)));
  }
  ClearResult();
  LlenaLista(cbPrestamo, textos);
}

// Puts the loaded record into the controls. It needs the lists and prestamos_ already filled, and
// it sends two queries at most: none for the loan when it is among the current ones.
void dlgGestion::Muestra() {
  cbGestor->SetSelection(LugarUsuario(gestion.gestor.c_str()));
  PonFecha(dpGestion, gestion.fechagestion);
  cbEvento->SetSelection(Lugar(gEventos, gestion.eventoid));
  txtTexto->ChangeValue(gestion.texto.Wx());
  txtResultado->ChangeValue(gestion.resultado.Wx());
  cbCodigoAccion->SetSelection(Lugar(gCodigosAccion, gestion.codigoaccionid));
  PonFecha(dpVigencia, gestion.fechavigencia);
  // The stored loan, also when it is no longer current: an entry with its
  // number alone.
  prestamoId = gestion.prestamoid;
  // With the ids 40 and 55 in the list, a stored 55 selects entry 1 and the method ends here. A
  // stored 12 is not found, so it is added below as a third entry and entry 2 is selected.
  for (size_t i = 0; i < prestamos_.size(); ++i)
    if (prestamos_[i] == prestamoId) return cbPrestamo->SetSelection(static_cast<int>(i));
  wxString numero;
  if (ExecRead(Sql("SELECT * FROM sprestamo(%li);", prestamoId), Echo::Bare) > 0)
    numero = CellString(0, PQfnumber(gResultado, "noprestamo"));
  ClearResult();
  // Added to both lists even when the query found no number; the entry is then blank, but its
  // position still leads to the stored id.
  prestamos_.push_back(prestamoId);
  cbPrestamo->Append(numero);
  cbPrestamo->SetSelection(static_cast<int>(prestamos_.size() - 1));
}

void dlgGestion::OnGuardar(wxCommandEvent&) {
  // Kept for the catch below. If Insert changed isNew or the id before a later step failed, the
  // next try would take the update branch for a row that was never committed.
  const Gestion antes = gestion;
  try {
    TraceLine("ClienteID ---> " + std::to_string(clienteId));
    gestion.Set(gestion.dato1, 0);
    gestion.Set(gestion.dato3, 0);
    gestion.Set(gestion.prestamoid, static_cast<int>(prestamoId));
    gestion.SetFechaGestion(FechaDe(dpGestion));
    gestion.SetTexto(TextoLimitado(txtTexto, kMaximoTexto));
    gestion.SetResultado(TextoLimitado(txtResultado, kMaximoTexto));
    gestion.SetFechaVigencia(FechaDe(dpVigencia));
    gestion.Set(gestion.dato11, 1);
    gestion.Set(gestion.dato14, 0);
    // Checked before the question and before the transaction begins, so an invalid record reaches
    // neither. Answering no leaves the window open, and the next save reads the controls again.
    gestion.Validate();
    if (!ConfirmaRegistro(this)) return;
    BeginTransaction();
    if (gestion.isNew)
      gestion.Insert();
    else
      gestion.Update();
    CommitTransaction();
    RegistroExitoso();
    Close(true);
  } catch (const AppError& e) {
    gestion.isNew = antes.isNew;
    gestion.gestionid = antes.gestionid;
    ErrorDeEditor(this, e.Message());
  }
}

// ---------------------------------------------------------------- the list

dlgGGestion::dlgGGestion(wxWindow* parent)
    : ListaDeSocio(parent, "Gestion de cobranza",
                   {{"ID", -1},
                    {"Serie", 100},
                    {"Fecha", 100, CellKind::Date},
                    {"Prestamo", 100},
                    {"Vigencia", 100, CellKind::Date},
                    {"Evento", 250},
                    {"Codigo de accion", 250}},
                   wxSize(930, 400),
                   {{kIdExpediente, "Expediente", IconoPersonaFisica(), "Ver Datos Generales"},
                    {kIdAdeudo, "Adeudo", IconoPersonaFisica(), "Ver Saldo de Credito"}},
                   25) {
  Bind(wxEVT_MENU, &dlgGGestion::OnExpediente, this, kIdExpediente);
  Bind(wxEVT_MENU, &dlgGGestion::OnAdeudo, this, kIdAdeudo);
}

void dlgGGestion::Lista() {
  ExecRead(Sql("SELECT * from sgestioncliente(%li);", clienteId), Echo::Bare);
  // The model has to load before the result is cleared, since it reads its rows from that same
  // result.
  grid->Model().Load(gResultado);
  ClearResult();
}

void dlgGGestion::OnNuevo(wxCommandEvent&) {
  TraceLine("Nuevo");
  if (!HayCliente()) return;
  Gestion nueva;
  {
    dlgGestion d(this, nueva, clienteId, elegidoId);
    d.ShowModal();
  }
  // Done whether the form saved or was just closed, and after the block has destroyed it.
  FillGrid();
}

void dlgGGestion::OnEditar(wxCommandEvent&) {
  TraceLine("Editar");
  if (!HayElegido()) return;
  Gestion registro;
  // Only this flag matters to the form, which loads the chosen action itself by elegidoId.
  registro.isNew = false;
  {
    dlgGestion d(this, registro, clienteId, elegidoId);
    d.ShowModal();
  }
  FillGrid();
}

void dlgGGestion::OnExpediente(wxCommandEvent&) {
  if (!HayCliente()) return;
  TraceLine("lClienteID" + std::to_string(clienteId));
  dlgClienteCons d(this, clienteId);
  d.ShowModal();
}

void dlgGGestion::OnAdeudo(wxCommandEvent&) {
  if (!HayCliente()) return;
  // Held in a local declared before the window, so that the pointer passed to it stays valid for
  // as long as the window exists.
  const std::string clave = ToLatin1(claveCliente);
  TraceLine("Abono Individual" + clave);
  dlgAbonoIndividualCons d(this, clienteId, clave.c_str(), Fecha::Today());
  d.ShowModal();
}
