/*
 * Supplies what the member windows are built from: conversion of typed values, limited text boxes,
 * date pickers, a label-and-control grid, the linked address lists, and the confirmed save. The
 * address lists form a cascade from state to municipality to colony and locality, where each pick
 * writes the record, reloads the shared catalogue for the level below and clears the ids that
 * depended on the old choice. Those catalogues are global, so the methods reload them for the
 * record's own ids before looking up a choice. RegistraCliente ends the path: it validates and
 * writes the record, then updates the member cache.
 */
#include "formulario.h"

#include <algorithm>

#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "data/catalogues.h"
#include "data/db.h"
#include "listas.h"
#include "shell/captura.h"
#include "shell/controles.h"

// ---------------------------------------------------------------- typed values

wxString MayusculasLatin1(const wxString& texto) {
  // Works on code points, not the locale: lower-case letters lie 0x20 above their capitals, so ñ
  // (0xF1) becomes Ñ (0xD1). The division sign 0xF7 sits inside the range but is no letter, and ÿ
  // (0xFF) is left alone because its capital lies outside Latin-1.
  wxString out;
  out.reserve(texto.length());
  for (wxUniChar c : texto) {
    const wxUniChar::value_type v = c.GetValue();
    if ((v >= 'a' && v <= 'z') || (v >= 0xE0 && v <= 0xFE && v != 0xF7))
      out += wxUniChar(v - 0x20);
    else
      out += c;
  }
  return out;
}

wxString Mayusculas(const wxTextCtrl* t) { return MayusculasLatin1(t->GetValue()); }

int Entero(const wxTextCtrl* t) { return static_cast<int>(ParseIntegerChecked(t->GetValue())); }

double ImporteDe(const wxTextCtrl* t) { return ParseAmountChecked(t->GetValue()); }

void AseguraLectoresDeImagen() {
  // The lookup comes first so that repeated calls don't register a handler twice; wxImage owns the
  // handlers it is given.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
}

// ---------------------------------------------------------------- fields

wxStaticText* Etiqueta(wxWindow* padre, const wxString& texto) {
  return new wxStaticText(padre, kIdEtiquetaFormulario, texto);
}

wxTextCtrl* CampoTexto(wxWindow* padre, int maximo, int ch, long estilo, const wxColour* fondo) {
  auto* t = new wxTextCtrl(padre, kIdTextoFormulario, wxEmptyString, wxDefaultPosition, wxDefaultSize, estilo);
  if (maximo > 0 && (estilo & wxTE_MULTILINE)) {
    // The toolkit limits single lines only: a longer text is cut here, once
    // the toolkit has finished inserting, and the person is told what was
    // kept.
    t->Bind(wxEVT_TEXT, [t, maximo](wxCommandEvent& e) {
      if (static_cast<int>(t->GetValue().length()) > maximo)
        t->CallAfter([t, maximo] {
          // Read again because the text may have changed since the event. If several calls were
          // queued, the first cuts the text and the others find it within the limit and return, so
          // one box appears.
          const wxString v = t->GetValue();
          if (static_cast<int>(v.length()) <= maximo) return;
          // ChangeValue sends no text event, so the cut doesn't run this handler again. With a
          // limit of 200, a pasted text of 250 keeps its first 200 characters.
          t->ChangeValue(v.Left(maximo));
          t->SetInsertionPointEnd();
          wxMessageBox(TextoExcedido(v.length(), maximo, true), "Error", wxOK | wxICON_ERROR,
                       wxGetTopLevelParent(t));
        });
      // Lets other handlers of the same text event run too.
      e.Skip();
    });
  } else if (maximo > 0) {
    t->SetMaxLength(maximo);
  }
  AnchoFijo(t, ch);
  if (fondo) t->SetBackgroundColour(*fondo);
  return t;
}

wxTextCtrl* TextoCaptura(wxWindow* padre, int maximo, int ch, long estilo) {
  return CampoTexto(padre, maximo, ch, estilo, &kColorCaptura);
}

wxTextCtrl* TextoPrograma(wxWindow* padre, int maximo, int ch, long estilo) {
  wxTextCtrl* t = CampoTexto(padre, maximo, ch, estilo | wxTE_READONLY, &kColorPrograma);
  t->SetForegroundColour(kTextoPrograma);
  return t;
}

wxDatePickerCtrl* Fecha14(wxWindow* padre, int id) {
  auto* d = new wxDatePickerCtrl(padre, id, wxDateTime::Today(), wxDefaultPosition, wxDefaultSize,
                                 wxDP_DROPDOWN | wxDP_SHOWCENTURY);
  // The lower limit matches the year test in PonFecha; the invalid upper date means there is no
  // latest day.
  d->SetRange(wxDateTime(1, wxDateTime::Jan, 1900), wxInvalidDateTime);
  // At least 14 characters, and never less than the whole date and its button.
  d->SetMinSize(wxSize(std::max(AnchoCaracteres(14), d->GetBestSize().GetWidth()), -1));
  return d;
}

void PonFecha(wxDatePickerCtrl* picker, const Fecha& fecha) {
  // A date that can't be shown leaves the picker as it was, which for a fresh Fecha14 is today.
  if (fecha.anio < 1900 || !fecha.IsValid()) return;
  picker->SetValue(wxDateTime(static_cast<wxDateTime::wxDateTime_t>(fecha.dia),
                              static_cast<wxDateTime::Month>(fecha.mes - 1), fecha.anio));
}

Fecha FechaDe(const wxDatePickerCtrl* picker) {
  const wxDateTime d = FechaDelPicker(picker);
  if (!d.IsValid()) return Fecha();
  // wxDateTime counts months from 0 and Fecha from 1, so March is 2 there and 3 here; PonFecha
  // subtracts the same 1.
  return Fecha(d.GetYear(), d.GetMonth() + 1, d.GetDay());
}

// Nests the grid in a group box and gives the page its sizer. Labels are created as children of
// the box, marco_, since wxWidgets expects the controls inside a static box sizer to belong to its
// box.
Rejilla::Rejilla(wxWindow* pagina, int columnas) : columnas_(columnas) {
  auto* caja = new wxStaticBoxSizer(wxVERTICAL, pagina);
  marco_ = caja->GetStaticBox();
  sizer_ = new wxFlexGridSizer(columnas, 2, 4);
  caja->Add(sizer_, 0, wxALL, 4);
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  raiz->Add(caja, 1, wxEXPAND | wxALL, 5);
  pagina->SetSizer(raiz);
}

void Rejilla::Etiqueta(const wxString& texto) {
  sizer_->Add(::Etiqueta(marco_, texto), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 3);
}

void Rejilla::AgregaVentana(wxWindow* w) { sizer_->Add(w, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3); }

void Rejilla::Control(wxSizer* s) { sizer_->Add(s, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3); }

// The grid places items strictly in the order added, so a skipped cell needs a real item to hold
// its place.
void Rejilla::Vacio() { sizer_->Add(new wxStaticText(marco_, kIdEtiquetaFormulario, " "), 0, wxALL, 3); }

// Pads the current row to its end: with 4 columns and 6 items it adds 2 blanks. A complete row, or
// an empty grid, gets none.
void Rejilla::FinDeFila() {
  while (sizer_->GetItemCount() % columnas_ != 0) Vacio();
}

void Rejilla::FilaVacia() {
  // Closing the row first makes the blanks that follow form one whole row instead of being split
  // over two.
  FinDeFila();
  for (int i = 0; i < columnas_; ++i) Vacio();
}

// ---------------------------------------------------------------- behaviour

std::vector<int> EstatusPermitidos(bool nuevo, int estatus) {
  // A new file ignores estatus. For an existing one the list holds the statuses it can move to,
  // not its present one: 1 offers 2 and 4, while 2 and 3 lead to each other. Status 4 and any
  // unlisted number offer just 4.
  if (nuevo) return {1, 2};
  switch (estatus) {
    case 1: return {2, 4};
    case 2: return {3};
    case 3: return {2};
    default: return {4};
  }
}

void RevisaAvisos(long clienteid) {
  const SqlCall llamada =
      Sql("select texto, tablonid, tipotablonid from ftablon(%li) where vigente='VIGENTE' order by "
          "tipotablonid, fechatablon;",
          clienteid);
  std::vector<wxString> avisos;
  try {
    const int filas = ExecRead(llamada, Echo::Bare);
    // Takes the leading rows of type 1 and stops at the first other type, relying on the query's
    // order: types 1, 1, 2 give two notices.
    for (int r = 0; r < filas && CellInt(r, 2) == 1; ++r) avisos.push_back(CellString(r, 0));
  } catch (const AppError&) {
    // The notices are a reminder: a failed read shows none.
  }
  // Reached after a failed read as well. The texts are already copied, so the result is released
  // before the modal boxes let other events run.
  ClearResult();
  for (const wxString& aviso : avisos) {
    TraceLine("Encontro aviso Mostrarlo");
    wxMessageBox(aviso, "AVISO", wxOK | wxICON_INFORMATION, nullptr);
  }
}

namespace {

void Traza(const char* etiqueta, long long valor) { TraceLine(etiqueta + std::to_string(valor)); }

std::vector<wxString> NombresMunicipios() {
  return Textos(gMunicipios, [](const Municipio& m) { return m.nombre.c_str(); });
}
std::vector<wxString> NombresColonias() {
  return Textos(gColonias, [](const Colonia& c) { return c.nombre.c_str(); });
}
std::vector<wxString> NombresLocalidades() {
  return Textos(gLocalidades, [](const Localidad& l) { return l.nombre.c_str(); });
}

}  // namespace

void ListasDomicilio::ListaColonias() const { LlenaLista(colonia, NombresColonias()); }

void ListasDomicilio::ListaLocalidades() const {
  if (localidad) LlenaLista(localidad, NombresLocalidades());
}

void ListasDomicilio::EligeEstado(Cliente& cliente, int posicion) const {
  // A position outside the catalogue gives null and leaves the record and lists untouched.
  const Estado* e = Enesimo(gEstados, posicion);
  if (!e) return;
  Traza("Estado ", e->estadoid);
  cliente.Set(cliente.estadoid, e->estadoid);
  cliente.modified = true;
  LoadMunicipios(e->estadoid);
  // Everything below the state is emptied, on screen and in the record, so an address can't keep a
  // colony or locality of the former state. The ids are reset even in a window without a locality
  // list.
  VaciaLista(colonia);
  cliente.Set(cliente.coloniaid, 0);
  if (localidad) VaciaLista(localidad);
  cliente.Set(cliente.localidadid, 0);
  cliente.Set(cliente.municipioid, 0);
  LlenaLista(municipio, NombresMunicipios());
  // The postal code belonged to the colony just emptied.
  cp->Clear();
  cliente.Set(cliente.cp, 0);
}

void ListasDomicilio::EligeMunicipio(Cliente& cliente, int posicion) const {
  // The shared catalogue may hold another state's municipalities by now, and a position means
  // something only against the list this record shows.
  LoadMunicipios(cliente.estadoid);
  const Municipio* m = Enesimo(gMunicipios, posicion);
  if (!m) return;
  Traza("Municipio ", m->municipioid);
  cliente.Set(cliente.municipioid, m->municipioid);
  cliente.modified = true;
  LoadColonias(cliente.municipioid);
  // The colony id is cleared before its list is refilled: a colony belongs to one municipality,
  // and the old id would not match the new entries.
  cliente.Set(cliente.coloniaid, 0);
  ListaColonias();
  if (localidad) LoadLocalidades(cliente.municipioid);
  cliente.Set(cliente.localidadid, 0);
  ListaLocalidades();
  cp->Clear();
  cliente.Set(cliente.cp, 0);
}

void ListasDomicilio::EligeColonia(Cliente& cliente) const {
  LoadColonias(cliente.municipioid);
  // Looked up by the text in the box, not by position; a text that names no colony changes
  // nothing.
  const Colonia* elegida = gColoniasPorNombre.Busca(colonia->GetValue());
  if (!elegida) return;
  // Copied so that the values stay fixed while SetValue below sends its text event.
  const Colonia c = *elegida;
  Traza("Colonia ", c.coloniaid);
  cliente.Set(cliente.coloniaid, c.coloniaid);
  Traza("C.P. ", c.cp);
  cp->SetValue(wxString::Format("%ld", static_cast<long>(c.cp)));
  cliente.Set(cliente.cp, c.cp);
  cliente.modified = true;
}

void ListasDomicilio::EligeLocalidad(Cliente& cliente) const {
  // Reloaded for the record's municipality first, so the name is searched among the localities
  // this address can have.
  LoadLocalidades(cliente.municipioid);
  const Localidad* elegida = gLocalidadesPorNombre.Busca(localidad->GetValue());
  if (!elegida) return;
  Traza("Localidad ", elegida->localidadid);
  cliente.Set(cliente.localidadid, elegida->localidadid);
  cliente.modified = true;
}

// Fills the lists from the record without changing it or marking it modified. Each level is loaded
// with the id of the level above before its own id is looked up, and find adds no entry to the
// catalogue. An id that isn't there shows an empty text.
void ListasDomicilio::Muestra(const Cliente& c) const {
  {
    auto e = gEstados.find(c.estadoid);
    MuestraEnLista(estado, e == gEstados.end() ? wxString() : e->second.nombre.Wx());
  }
  LoadMunicipios(c.estadoid);
  LlenaLista(municipio, NombresMunicipios());
  {
    auto m = gMunicipios.find(c.municipioid);
    MuestraEnLista(municipio, m == gMunicipios.end() ? wxString() : m->second.nombre.Wx());
  }
  LoadColonias(c.municipioid);
  LlenaLista(colonia, NombresColonias());
  {
    auto col = gColonias.find(c.coloniaid);
    MuestraEnLista(colonia, col == gColonias.end() ? wxString() : col->second.nombre.Wx());
  }
  cp->SetValue(wxString::Format("%ld", static_cast<long>(c.cp)));
  if (!localidad) return;
  LoadLocalidades(c.municipioid);
  LlenaLista(localidad, NombresLocalidades());
  {
    auto loc = gLocalidades.find(c.localidadid);
    MuestraEnLista(localidad, loc == gLocalidades.end() ? wxString() : loc->second.nombre.Wx());
  }
}

bool TieneClave(const char* clave) {
  // A null pointer, an empty text and one made of spaces count as no key; "  7" counts as one
  // because of its last character.
  for (const char* c = clave; c && *c; ++c)
    if (*c != ' ') return true;
  return false;
}

bool RegistraCliente(wxWindow* ventana, Cliente& cliente, wxTextCtrl* clave) {
  // False covers several outcomes: nothing changed, the person answered no, or an error was
  // already shown. The caller can treat true as "written".
  if (!cliente.modified) return false;
  // The record as it stands before the write: a failed save gives it back,
  // so a retry inserts (or updates) exactly once.
  Cliente antes;
  bool escribiendo = false;
  try {
    // Runs before the question, so a record that fails is reported without asking. At that point
    // escribiendo is still false and the typed values stay in cliente.
    cliente.Validate();
    if (wxMessageBox("Registrar ?", "Pregunta", wxYES_NO | wxICON_QUESTION, ventana) != wxYES) return false;
    antes = cliente;
    escribiendo = true;
    // Kept from before the write, so the count below doesn't depend on what Insert does to the
    // flag.
    const bool nuevo = cliente.isNew;
    // The member's row and what the server records with it (its leaving
    // reason) go in one transaction: all or nothing.
    BeginTransaction();
    if (nuevo)
      cliente.Insert();
    else
      cliente.Update();
    CommitTransaction();
    // The cache and the total change after the commit, so a failed write leaves both as they were.
    // Updating an existing member replaces its entry without raising the total.
    gClientes[cliente.clienteid] = cliente;
    if (nuevo) ++gTotalesCatalogo[kTotalClientes];
    // Shows the key as the record holds it after the write, without sending a text event.
    clave->ChangeValue(cliente.clave.Wx());
  } catch (const AppError& e) {
    if (escribiendo) cliente = antes;
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, ventana);
    return false;
  }
  wxMessageBox("Registro Exitoso", wxString::FromUTF8("Información"), wxOK | wxICON_INFORMATION, ventana);
  return true;
}
