/*
 * Stateless helpers for loan windows: they work on the controls, the Prestamo and the row numbers
 * the caller passes in, and on loaded catalogues such as gUsuarios and gProductosa. A list choice
 * arrives as its display text, which is looked up in a catalogue so that the matching key can be
 * written to the loan; a text that matches nothing leaves the loan as it was. A click on a
 * guarantor or guarantee grid is kept as a row number, later turned into an entry key for the
 * detail dialogs.
 */
#include "prestamo_comun.h"

#include <algorithm>
#include <wx/datectrl.h>
#include <wx/dialog.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/odcombo.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "campos.h"
#include "dlgaval.h"
#include "dlggarantia.h"
#include "dlgprestamogrupal.h"
#include "data/catalogues.h"
#include "data/db.h"
#include "data/records/prestamo.h"
#include "data/text.h"
#include "members/formulario.h"
#include "members/iconos_expedientes.h"
#include "members/listas.h"
#include "shell/controles.h"
#include "shell/iconos.h"

namespace {

void Traza(const std::string& etiqueta, long long valor) { TraceLine(etiqueta + std::to_string(valor)); }

}  // namespace

// The range test comes first because a remembered row may be -1 or lie past the end of a refilled
// grid, where reading the cell would be invalid. A blank first column marks a filler row, such as
// the one a new grid starts with.
bool FilaUsable(wxGrid* grid, int fila) {
  return fila >= 0 && fila < grid->GetNumberRows() && !grid->GetCellValue(fila, 0).IsEmpty();
}

namespace {
// A list page's grid shows at least its titles and four rows.
constexpr int kAltoMinimoListaPartidas = 130;
}  // namespace

void ConstruyeListaPartidas(wxWindow* pagina, wxGrid*& grid, int idNuevo, int idEditar, int idEliminar,
                            bool avales) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  wxToolBar* herramientas = CreaBarra(pagina);
  herramientas->AddTool(idNuevo, " Nuevo", HerramientaNuevo(), " Nuevo");
  herramientas->AddTool(idEditar, " Editar", IconoEditar(), " Editar");
  herramientas->AddTool(idEliminar, " Eliminar", HerramientaBorrar(), " Eliminar");
  herramientas->Realize();
  raiz->Add(herramientas, 0, wxEXPAND);
  grid = new wxGrid(pagina, wxID_ANY, wxDefaultPosition, wxSize(600, 300));
  // One blank row is created with the grid; FilaUsable rejects it for as long as its first cell
  // stays empty.
  grid->CreateGrid(1, avales ? 3 : 2);
  grid->SetMinSize(wxSize(600, 300));
  grid->SetRowLabelSize(0);
  grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
  grid->SetColLabelValue(0, "No.");
  if (avales) {
    grid->SetColSize(0, 80);
    grid->SetColLabelValue(1, "Clave");
    grid->SetColSize(1, 140);
    grid->SetColLabelValue(2, "Nombre");
    grid->SetColSize(2, 350);
  } else {
    // Zero width hides the number but keeps the column, since FilaUsable reads column 0 to tell a
    // real row from a blank one.
    grid->SetColSize(0, 0);
    grid->SetColLabelValue(1, "Tipo Garantia");
    grid->SetColSize(1, 350);
  }
  raiz->Add(grid, 1, wxEXPAND | wxALL, 3);
  pagina->SetSizer(raiz);
  // The page does not scroll: its grid scrolls its own rows under the
  // tools, which stay in sight. (A scrolling page brought the grid into
  // view when it took the focus, and the tools went above the page's top.)
  // The grid takes the height the page has, down to a few rows.
  if (auto* desplazable = dynamic_cast<wxScrolledWindow*>(pagina)) desplazable->SetScrollRate(0, 0);
  grid->SetMinSize(wxSize(600, kAltoMinimoListaPartidas));
}

void AnotaRenglon(wxGridEvent& event, const wxGrid* gridAvales, int& renglonAvales, int& renglonGarantias) {
  const int fila = event.GetRow();
  // Any source other than gridAvales counts as the guarantee grid, so only these two grids may be
  // bound to this handler.
  if (event.GetEventObject() == gridAvales)
    renglonAvales = fila;
  else
    renglonGarantias = fila;
  TraceLine("Click en tabla el renglon es ahora " + std::to_string(fila));
  // Without Skip the grid would not get the click for its own handling, such as moving the cell
  // cursor.
  event.Skip();
}

bool ConfirmaEliminar(wxWindow* padre, long estilo) {
  // `estilo` must include wxYES_NO: a box with only an OK button never returns wxYES, and nothing
  // would be removed.
  return wxMessageBox("Eliminar Partida ?", "Pregunta", estilo, padre) == wxYES;
}

void AbreAval(wxWindow* padre, Prestamo* p, int clave) {
  dlgAval d(padre, p, clave);
  d.ShowModal();
}

void AbreGarantia(wxWindow* padre, Prestamo* p, long clienteId, int clave) {
  // Only a new guarantee (negative key) needs the member chosen beforehand; an existing one opens
  // whatever clienteId is.
  if (clave < 0 && clienteId < 1) {
    wxMessageBox("Debe seleccionar primeramente al cliente !!!", "Error", wxOK | wxICON_ERROR, padre);
    return;
  }
  dlgGarantia d(padre, p, static_cast<int>(clienteId), clave);
  d.ShowModal();
}

void MuestraErrorPrestamo(wxWindow* padre, const wxString& texto) {
  // The rollback precedes the box because the box is modal: the other way round, the transaction
  // would stay open until the user closed it.
  RollbackTransaction();
  wxMessageBox(texto, "Error", wxOK | wxICON_ERROR, padre);
}

bool FaltaCantidad(const wxTextCtrl* t) {
  long long n = 0;
  return !TryParseInteger(t->GetValue(), n) || n <= 0;
}

bool PlazosCapturados(wxWindow* padre, const wxTextCtrl* noAmortizaciones, const wxTextCtrl* periodoDias) {
  // A term with letters is named as such, not taken for a missing one.
  try {
    // The numbers are discarded; the calls are made for the AppError they raise. Both terms are
    // read before either is tested as missing, so letters in the period are reported ahead of a 0
    // in the instalments.
    Entero(noAmortizaciones);
    Entero(periodoDias);
  } catch (const AppError& e) {
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, padre);
    return false;
  }
  if (FaltaCantidad(noAmortizaciones)) {
    wxMessageBox("No ha especificado el No. de Amortizaciones", wxString::FromUTF8("Información"), wxOK, padre);
    return false;
  }
  if (FaltaCantidad(periodoDias)) {
    wxMessageBox("No ha especificado el Periodo de Pago", wxString::FromUTF8("Información"), wxOK, padre);
    return false;
  }
  return true;
}

void MuestraFechasProgramadas(const wxDatePickerCtrl* entrega, const wxTextCtrl* noAmortizaciones,
                              const wxTextCtrl* periodoDias, wxDatePickerCtrl* vencimiento,
                              wxDatePickerCtrl* primerPago) {
  // Recomputed as the person types: terms that do not read yet move no date.
  long long n = 0, dias = 0;
  if (!TryParseInteger(noAmortizaciones->GetValue(), n) || !TryParseInteger(periodoDias->GetValue(), dias)) return;
  // A negative period is raised to 0 before it is narrowed to int, so -5 days schedules as 0. The
  // number of instalments has no such floor and is passed on as typed, even when it is 0 or
  // negative.
  const FechasProgramadas f = CalculaFechasGrupo(FechaDe(entrega), static_cast<int>(n),
                                                 static_cast<int>(std::max<long long>(0, dias)));
  PonFechaPicker(vencimiento, f.vencimiento);
  PonFechaPicker(primerPago, f.primerPago);
}

// The result points at the key held inside gUsuarios, not at a copy, so it must not be kept once
// that entry is removed. When two users share a name, the first in the catalogue's order is
// returned.
const std::string* UsuarioDeNombre(const wxString& nombre) {
  const std::string buscado = ToLatin1(nombre);
  for (const auto& u : gUsuarios)
    if (buscado == u.second.nombre.c_str()) return &u.first;
  return nullptr;
}

void EligePromotor(Prestamo& p, const wxString& texto, int evento, bool traza) {
  if (traza) TraceLine(std::to_string(evento));
  const std::string* serie = UsuarioDeNombre(texto);
  // A text that names no user keeps the promoter already in the loan; the event has been traced by
  // then, but no promoter line follows.
  if (!serie) return;
  if (traza) TraceLine("Promotor" + *serie);
  p.SetPromotor(*serie);
}

void EligeGestor(Prestamo& p, const wxString& texto, int evento, bool traza) {
  if (traza) TraceLine(std::to_string(evento));
  const std::string* serie = UsuarioDeNombre(texto);
  if (!serie) return;
  if (traza) TraceLine("Gestor " + *serie);
  p.SetGestor(*serie);
}

void EligeFinalidad(Prestamo& p, const wxString& texto, int evento, bool traza) {
  if (traza) TraceLine(std::to_string(evento));
  const Item80* f = PorTexto(gFinalidades, texto, [](const Item80& i) { return i.descripcion.c_str(); });
  if (!f) return;
  if (traza) Traza("Finalidad ", f->id);
  p.Set(p.finalidad, f->id);
}

void EligeCondicionPago(Prestamo& p, const wxString& texto, int evento, bool traza) {
  if (traza) TraceLine(std::to_string(evento));
  const Item80* c = PorTexto(gCondicionesPago, texto, [](const Item80& i) { return i.descripcion.c_str(); });
  if (!c) return;
  if (traza) Traza("Condicion Pago ", c->id);
  p.Set(p.condicionpago, c->id);
}

void EligeFondeador(Prestamo& p, const wxString& texto, int evento, bool traza) {
  if (traza) TraceLine(std::to_string(evento));
  const Fondeo* f = PorTexto(gFondeos, texto, [](const Fondeo& i) { return i.nombre.c_str(); });
  if (!f) return;
  if (traza) {
    Traza("Fondeador    ", f->fondeoid);
    Traza("FondeadorID  ", f->fondeoid);
  }
  p.Set(p.fondeoid, f->fondeoid);
}

bool ProductoIndividual(const Productoa& p) { return p.activo && p.clasificacion == 1; }

// The description is all the list keeps of a product, so ProductoDeLista has to find the product
// again from that text.
void LlenaProductos(wxOwnerDrawnComboBox* lista, bool (*listado)(const Productoa&)) {
  std::vector<wxString> productos;
  for (const auto& e : gProductosa)
    if (listado(e.second)) productos.push_back(e.second.descripcion.Wx());
  LlenaLista(lista, productos);
}

// Pass the same `listado` that filled the list. If two products share a description and only one
// is of classification 1, ProductoIndividual picks that one, whereas a null filter returns
// whichever comes first in gProductosa.
const Productoa* ProductoDeLista(const wxOwnerDrawnComboBox* lista, bool (*listado)(const Productoa&)) {
  const std::string buscado = ToLatin1(lista->GetValue());
  for (const auto& e : gProductosa)
    if ((!listado || listado(e.second)) && buscado == e.second.descripcion.c_str()) return &e.second;
  return nullptr;
}

double ReciprocidadSolicitud(double monto, const std::string& producto, const wxString& clave) {
  TraceLine("Calculando reciprocidad");
  double reciprocidad = 0;
  // With no row, or a failed query that reports no positive count, the amount stays 0. The cell
  // has to be read before ClearResult discards the result.
  if (ExecRead(Sql("select * from freciprocidadsolicitud('%s','%s', %f)", producto, clave, monto)) > 0)
    reciprocidad = CellAmount(0, 0);
  ClearResult();
  return reciprocidad;
}
