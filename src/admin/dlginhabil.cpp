/*
 * Edits one record through a private copy. The constructor copies the chosen entry of gInhabiles
 * into inhabil and fills the controls, the selection and date handlers write into that copy, and
 * OnGuardar stores it in the database and then in the cache. The cache entry is replaced only
 * after the commit, so a cancelled or failed save leaves gInhabiles as it was.
 */
#include "dlginhabil.h"

#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/text.h"
#include "marco_editor.h"
#include "members/formulario.h"
#include "members/listas.h"
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/session.h"

dlgInhabil::dlgInhabil(wxWindow* parent, int iRecord)
    : wxDialog(parent, wxID_ANY, "Inhabil", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  inhabil.Reset();
  TraceLine("iRecord == " + std::to_string(iRecord));
  const Inhabil* guardado = nullptr;
  if (iRecord != -1) {
    guardado = Enesimo(gInhabiles, iRecord);
    if (!guardado) abierto = false;
    else inhabil.CopyFrom(*guardado);
  }
  fecha = wxDateTime::Today();
  if (guardado) {
    TraceLine(std::string("Fecha ") + inhabil.fecha.iso);
    TraceLine("Año " + std::to_string(inhabil.fecha.anio));
    TraceLine("Mes " + std::to_string(inhabil.fecha.mes - 1));
    TraceLine("Dia " + std::to_string(inhabil.fecha.dia));
    // Today stands unless the stored date is valid and from 1900 on. The record counts months from
    // 1 and wxDateTime::Month from 0, so a March date (mes 3) is passed as 2, which is
    // wxDateTime::Mar.
    if (inhabil.fecha.IsValid() && inhabil.fecha.anio >= 1900)
      fecha = wxDateTime(static_cast<wxDateTime::wxDateTime_t>(inhabil.fecha.dia),
                         static_cast<wxDateTime::Month>(inhabil.fecha.mes - 1), inhabil.fecha.anio);
  }

  MarcoEditor m(this, 3);
  m.FilaVacia();
  cbSucursal = CreaLista(m.marco(), kIdSucursal, -1);
  LlenaLista(cbSucursal, Textos(gSucursales, [](const Sucursal& s) { return s.nombre.c_str(); }));
  m.Par("Sucursal:", cbSucursal);
  m.FinDeFila();
  dpFecha = Fecha14(m.marco(), kIdFecha);
  dpFecha->SetValue(fecha);
  m.Par("Fecha:", dpFecha);
  m.FinDeFila();
  txtConcepto = TextoCaptura(m.marco(), 29, 31);
  txtConcepto->SetId(kIdConcepto);
  m.Par("Concepto:", txtConcepto);
  m.FinDeFila();
  m.FilaVacia();
  m.Termina(kIdAyuda);
  Bind(wxEVT_MENU, &dlgInhabil::OnGuardar, this, kIdGuardarEditor);
  Bind(wxEVT_MENU, [](wxCommandEvent&) { ShowHelpSection(41); }, kIdAyuda);
  Bind(wxEVT_COMBOBOX, &dlgInhabil::OnSucursalSelected, this, kIdSucursal);
  Bind(wxEVT_DATE_CHANGED, &dlgInhabil::OnFechaChanged, this, kIdFecha);
  txtConcepto->SetFocus();

  if (!abierto) {
    NoAbre(parent, wxString::Format("No existe el registro %d", iRecord));
    return;
  }
  if (iRecord == -1) {
    inhabil.Reset();
    inhabil.isNew = true;
    MuestraEnLista(cbSucursal, MayusculasLatin1(gNombreSucursal));
    // The branch id comes straight from the session, not through OnSucursalSelected, which answers
    // only to a choice in the list.
    if (inhabil.sucursalid != gSucursalId) inhabil.Set(inhabil.sucursalid, gSucursalId);
    return;
  }
  TraceLine(std::string("Inhabil ") + inhabil.concepto.c_str());
  auto s = gSucursales.find(inhabil.sucursalid);
  // A branch the cache does not hold leaves the list blank, to be chosen.
  MuestraEnLista(cbSucursal, s == gSucursales.end() ? wxString() : s->second.nombre.Wx());
  txtConcepto->ChangeValue(inhabil.concepto.Wx());
}

dlgInhabil::~dlgInhabil() = default;

// The constructor cannot return a failure, so it leaves one in abierto; callers such as Abre in
// dlglistas.cpp call ShowModal without asking Abierto() first.
int dlgInhabil::ShowModal() { return abierto ? wxDialog::ShowModal() : wxID_CANCEL; }

void dlgInhabil::OnSucursalSelected(wxCommandEvent& event) {
  TraceLine(std::to_string(event.GetInt()));
  // The selected index is taken as a position in gSucursales, so the list must keep the order of
  // the map it was filled from.
  const Sucursal* s = Enesimo(gSucursales, event.GetInt());
  if (!s) return;
  TraceLine("Sucursal " + std::to_string(s->sucursalid));
  if (s->sucursalid != inhabil.sucursalid) inhabil.Set(inhabil.sucursalid, s->sucursalid);
}

void dlgInhabil::OnFechaChanged(wxDateEvent&) { inhabil.SetFecha(FechaDe(dpFecha)); }

void dlgInhabil::OnGuardar(wxCommandEvent&) {
  try {
    TraceLine(std::to_string(gTotalesCatalogo[kTotalInhabiles]));
    // The picker is read again because a date left untouched raises no change event, and
    // OnFechaChanged may not have run.
    inhabil.SetFecha(FechaDe(dpFecha));
    inhabil.SetConcepto(Mayusculas(txtConcepto));
    inhabil.Validate();
    if (!ConfirmaRegistro(this)) return;
    const bool nuevo = inhabil.isNew;
    Inhabil antes;
    // Taken after the controls are read, so a failed insert or update puts back the record as
    // entered, ready for another try.
    antes.CopyFrom(inhabil);
    try {
      BeginTransaction();
      if (nuevo)
        inhabil.Insert();
      else
        inhabil.Update();
      CommitTransaction();
    } catch (const AppError&) {
      inhabil.CopyFrom(antes);
      throw;
    }
    if (nuevo) ++gTotalesCatalogo[kTotalInhabiles];
    // emplace leaves an existing key untouched, so the old entry has to go first; for a new day
    // the erase finds nothing.
    gInhabiles.erase(inhabil.inhabilid);
    gInhabiles.emplace(inhabil.inhabilid, inhabil);
    RegistroExitoso();
    Close(true);
  } catch (const AppError& e) {
    ErrorDeEditor(this, e.Message());
  }
}
