/*
 * Describes five catalogue lists as DefinicionLista values, which the constructors at the end hand
 * to ListaCatalogo. A definition holds titles, columns and callbacks: filas turns a global cache
 * into rows of text, edita opens the editor, and pregunta and elimina, where set, word and carry
 * out a deletion. The callbacks share the caches and gTotalesCatalogo, so a deletion must change
 * the database first and then the cache, its by-name index where there is one, and the total.
 */
#include "dlglistas.h"

#include <wx/msgdlg.h>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/text.h"
#include "dlgempresa.h"
#include "dlginhabil.h"
#include "dlglogaccesogrid.h"
#include "dlgocupacion.h"
#include "dlgsucursal.h"
#include "dlgusuario.h"

namespace {

// For literals with accents: the plain wxString constructor converts a char string by the current
// locale and could garble the UTF-8 bytes of "día".
wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// The cells must come in the order of the list's columnas, one for each column.
wxArrayString Fila(std::initializer_list<wxString> celdas) {
  wxArrayString a;
  for (const wxString& c : celdas) a.Add(c);
  return a;
}

// Turns a row's key back into the number that filas printed with "%i". The result of ToLong is not
// checked; text with no number in it gives 0, the starting value of v.
int Id(const wxString& clave) {
  long v = 0;
  clave.ToLong(&v);
  return static_cast<int>(v);
}

// One deletion in its own transaction.
template <class R>
void Borra(R& registro) {
  // An exception from any of these calls passes through to the caller, so the cache changes that
  // follow Borra in each elimina run only after a commit.
  BeginTransaction();
  registro.Delete();
  CommitTransaction();
}

TableColumn Oculta(const wxString& etiqueta) { return TableColumn(etiqueta, -1); }

// Runs an editor on the stack until it closes. argumento is whatever the constructor of D expects,
// a row position or an id, so each edita must pass the right one.
template <class D>
void Abre(wxWindow* padre, int argumento) {
  D d(padre, argumento);
  d.ShowModal();
}

DefinicionLista Empresas() {
  DefinicionLista d;
  d.titulo = "Empresas";
  d.tamano = wxSize(450, 300);
  d.columnas = {Oculta("No. "), TableColumn("Nombre ", 420)};
  d.ayuda = 23;
  d.recarga = [] { LoadEmpresas(); };
  d.filas = [] {
    std::vector<wxArrayString> v;
    for (const auto& [id, e] : gEmpresas) v.push_back(Fila({wxString::Format("%i", id), e.nombre.Wx()}));
    return v;
  };
  d.edita = [](wxWindow* p, int fila, const wxString&) { Abre<dlgEmpresa>(p, fila); };
  d.pregunta = [](const wxString& clave) {
    // The name is looked up for the question only; a key the cache does not hold is shown as it
    // is.
    auto it = gEmpresas.find(Id(clave));
    return "Esta Usted Seguro de Eliminar la empresa " + (it == gEmpresas.end() ? clave : it->second.nombre.Wx()) +
           " ?";
  };
  d.elimina = [](const wxString& clave) {
    Empresa e;
    // Only the id is filled in; the rest of the record stays as constructed.
    e.empresaid = Id(clave);
    Borra(e);
    auto it = gEmpresas.find(e.empresaid);
    if (it == gEmpresas.end()) return;
    // The by-name index goes first because its key is read through it, which is no longer valid
    // once gEmpresas.erase has run.
    gEmpresasPorNombre.erase(it->second.nombre.c_str());
    gEmpresas.erase(it);
    --gTotalesCatalogo[kTotalEmpresas];
  };
  return d;
}

DefinicionLista Inhabiles() {
  DefinicionLista d;
  d.titulo = "Inhabiles";
  d.tamano = wxSize(450, 300);
  d.columnas = {Oculta("No"), TableColumn("Fecha", 200), TableColumn("Concepto", 230)};
  d.ayuda = 41;
  // There is no recarga here: the rows come from gInhabiles as it stands, which dlgInhabil and
  // elimina keep current.
  d.filas = [] {
    TraceLine("Llena grid");
    std::vector<wxArrayString> v;
    for (const auto& [id, i] : gInhabiles)
      v.push_back(Fila({wxString::Format("%i", id), wxString(Fecha::DisplayText(i.fecha.dmy)).Trim(),
                        i.concepto.Wx()}));
    return v;
  };
  // The row number works as a position because filas walks gInhabiles in the same order as the
  // editor's lookup. With ids 3, 7 and 9, row 1 opens id 7.
  d.edita = [](wxWindow* p, int fila, const wxString&) { Abre<dlgInhabil>(p, fila); };
  d.pregunta = [](const wxString& clave) {
    auto it = gInhabiles.find(Id(clave));
    const wxString dia = it == gInhabiles.end() ? clave
                                                : wxString(it->second.fecha.dmy) + " " + it->second.concepto.Wx();
    return U("Esta Usted Seguro de Eliminar el día Inhabil ") + dia + " ?";
  };
  d.elimina = [](const wxString& clave) {
    Inhabil i;
    i.inhabilid = Id(clave);
    Borra(i);
    // erase returns how many entries it removed, so the total drops only if the day was in the
    // cache.
    if (gInhabiles.erase(i.inhabilid)) --gTotalesCatalogo[kTotalInhabiles];
  };
  return d;
}

DefinicionLista Ocupaciones() {
  DefinicionLista d;
  d.titulo = "Ocupaciones";
  d.tamano = wxSize(680, 500);
  d.columnas = {Oculta("No. "), TableColumn("Nombre ", 650)};
  d.ayuda = 12;
  d.recarga = [] { LoadOcupaciones(); };
  d.filas = [] {
    std::vector<wxArrayString> v;
    for (const auto& [id, o] : gOcupaciones) v.push_back(Fila({wxString::Format("%i", id), o.nombre.Wx()}));
    return v;
  };
  // The occupation editor takes the id, not the position.
  d.edita = [](wxWindow* p, int fila, const wxString& clave) { Abre<dlgOcupacion>(p, fila < 0 ? -1 : Id(clave)); };
  d.pregunta = [](const wxString& clave) {
    auto it = gOcupaciones.find(Id(clave));
    return "Esta Usted Seguro de Eliminar la ocupacion " +
           (it == gOcupaciones.end() ? clave : it->second.nombre.Wx()) + " ?";
  };
  d.elimina = [](const wxString& clave) {
    Ocupacion o;
    o.ocupacionid = Id(clave);
    Borra(o);
    auto it = gOcupaciones.find(o.ocupacionid);
    if (it == gOcupaciones.end()) return;
    // Same order as for the companies: the name is needed from the entry before the entry is
    // erased.
    gOcupacionesPorNombre.erase(it->second.nombre.c_str());
    gOcupaciones.erase(it);
    --gTotalesCatalogo[kTotalOcupaciones];
  };
  return d;
}

DefinicionLista Sucursales() {
  DefinicionLista d;
  d.titulo = "Sucursales";
  d.tamano = wxSize(450, 300);
  d.columnas = {Oculta("No. "), TableColumn("Nombre ", 450)};
  d.ayuda = 12;
  d.recarga = [] { LoadSucursales(); };
  d.filas = [] {
    std::vector<wxArrayString> v;
    for (const auto& [id, s] : gSucursales) v.push_back(Fila({wxString::Format("%i", id), s.nombre.Wx()}));
    return v;
  };
  d.edita = [](wxWindow* p, int fila, const wxString&) { Abre<dlgSucursal>(p, fila); };
  d.pregunta = [](const wxString& clave) {
    auto it = gSucursales.find(Id(clave));
    return "Esta Usted Seguro de Eliminar la sucursal " +
           (it == gSucursales.end() ? clave : it->second.nombre.Wx()) + " ?";
  };
  d.elimina = [](const wxString& clave) {
    Sucursal s;
    s.sucursalid = Id(clave);
    Borra(s);
    if (gSucursales.erase(s.sucursalid)) --gTotalesCatalogo[kTotalSucursales];
  };
  return d;
}

DefinicionLista Usuarios() {
  // The users are read once, when the list opens; the editor keeps the
  // cache current afterwards.
  try {
    LoadUsuarios();
  } catch (const AppError& e) {
    // PostgreSQL refuses further statements in a failed transaction until it is rolled back.
    RollbackTransaction();
    // This function runs as an argument of the base constructor, before the window exists, so the
    // box has no parent. The list is still built, from whatever gUsuarios holds.
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR);
  }
  DefinicionLista d;
  d.titulo = "Usuarios";
  d.tamano = wxSize(700, 400);
  d.columnas = {TableColumn("Serie", 70), TableColumn("UsuarioID", 200), TableColumn("Nombre", 300),
                TableColumn("Estatus", 100)};
  d.ayuda = 13;
  d.filas = [] {
    std::vector<wxArrayString> v;
    for (const auto& [serie, u] : gUsuarios)
      v.push_back(Fila({u.serie.Wx(), u.usuarioid.Wx(), u.nombre.Wx(), u.activo ? "ACTIVO" : "BAJA"}));
    return v;
  };
  d.edita = [](wxWindow* p, int fila, const wxString&) {
    Abre<dlgUsuario>(p, fila);
    TraceLine("saliendo correctamente ");
  };
  // The key of a user is the text serie from the first column, so it is passed on without Id().
  d.log = [](wxWindow* p, const wxString& clave) {
    dlgLogAccesoGrid l(p, clave);
    l.ShowModal();
  };
  return d;
}

}  // namespace

dlgEmpresasGrid::dlgEmpresasGrid(wxWindow* parent) : ListaCatalogo(parent, Empresas()) {}
dlgInhabilesGrid::dlgInhabilesGrid(wxWindow* parent) : ListaCatalogo(parent, Inhabiles()) {}
dlgOcupacionGrid::dlgOcupacionGrid(wxWindow* parent) : ListaCatalogo(parent, Ocupaciones()) {}
dlgSucursalGrid::dlgSucursalGrid(wxWindow* parent) : ListaCatalogo(parent, Sucursales()) {}
dlgUsuarioGrid::dlgUsuarioGrid(wxWindow* parent) : ListaCatalogo(parent, Usuarios()) {}
