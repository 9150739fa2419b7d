/*
 * Edits a group loan as one header form plus a grid of members, and stores it as a separate loan
 * record for each member with an amount. The constructor reads the stored loan, fixes the lock,
 * builds the controls and then fills them; that order matters because the status choices and the
 * editable cells depend on the loaded status. The handlers keep the header record prestamo in step
 * with the form, and grid edits renew the total and the reciprocities. Saving draws the group's
 * numbers and writes the members inside one transaction. Look-ups leave their answers in fields
 * such as clienteId and reciprocidad, which the caller reads straight afterwards.
 */
#include "dlgprestamogrupal.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <vector>
#include <wx/accel.h>
#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/odcombo.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "buscadores.h"
#include "campos.h"
#include "prestamo_comun.h"
#include "data/catalogues.h"
#include "data/db.h"
#include "data/records/usuario.h"
#include "data/text.h"
#include "members/dlggrupo.h"
#include "members/formulario.h"
#include "members/listas.h"
#include "shell/help.h"
#include "shell/imagenes.h"
#include "shell/permiso.h"
#include "shell/session.h"

// ---------------------------------------------------------------- rules

bool EstatusGrupalBloqueado(bool nuevo, int estatusCargado) {
  // Only a stored loan can be locked. Loaded with status 1 or 2 it stays open; loaded with 5, for
  // example, it is locked. The test uses the loaded status, not the one chosen later in the form.
  return !nuevo && estatusCargado != 1 && estatusCargado != 2;
}

// Tells which statuses the list offers. A new loan may take 1 or 2; one loaded at 1 may go to 2 or
// 7, and one loaded at 2 only to 5. For other loaded statuses nothing is filtered out, which does
// no harm because Carga greys the list of a locked loan.
bool EstatusGrupalOfrecido(bool nuevo, int estatusCargado, int id) {
  if (nuevo) return id == 1 || id == 2;
  if (estatusCargado == 1) return id == 2 || id == 7;
  if (estatusCargado == 2) return id == 5;
  return true;
}

namespace {

std::string Mayus(std::string s) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, and
  // accented Latin-1 letters are negative where char is signed.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::string NumeroIntegrante(bool nuevo, int estatusInicial, bool bloqueado, int estatus,
                             const std::string& referencia, const std::string& noIntegrante,
                             const std::string& propio) {
  // A member's number is first made when the loan reaches status 2, either as a new loan or from a
  // stored status 1. Reference "ab12 " and member "3" give "AB12-3": trailing blanks go before the
  // suffix is joined. With another status the number stays empty.
  if (nuevo || estatusInicial == 1) {
    if (estatus != 2) return std::string();
    return Mayus(TrimRightCopy(referencia.c_str()) + "-" + noIntegrante);
  }
  // The members of a locked loan keep the number they were stored with, whatever the reference box
  // shows.
  if (bloqueado) return propio;
  if (estatus == 5) return Mayus(referencia);
  return propio;
}

// Undoes the suffix that NumeroIntegrante adds: "AB12-3" with member 3 gives "AB12". "AB12-13"
// with member 3 comes back whole, since the hyphen is part of the comparison. A number that is
// nothing but the suffix is also left alone, so the result is not emptied.
std::string ReferenciaDeNumero(const std::string& numero, int noIntegrante) {
  const std::string sufijo = "-" + std::to_string(noIntegrante);
  if (numero.size() > sufijo.size() && numero.compare(numero.size() - sufijo.size(), sufijo.size(), sufijo) == 0)
    return numero.substr(0, numero.size() - sufijo.size());
  return numero;
}

// Counts both dates from the delivery date: 12 instalments of 30 days put maturity 360 days later
// and the first payment 30 days later. The product is formed in 64 bits and then clamped to the
// int range, so large typed values do not wrap round into a wrong sign.
FechasProgramadas CalculaFechasGrupo(const Fecha& entrega, long long n, long long p) {
  auto acota = [](long long v) { return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, v))); };
  FechasProgramadas f;
  f.vencimiento = Fecha::AddDays(entrega, acota(n * p));
  f.primerPago = Fecha::AddDays(entrega, acota(p));
  return f;
}

namespace {

void Traza(const std::string& etiqueta, long long valor) { TraceLine(etiqueta + std::to_string(valor)); }

// Products of the group loans: active, of classification 2.
bool ListadoGrupal(const Productoa& p) { return p.activo && p.clasificacion == 2; }

wxString TextoImporte(double v) { return FormatAmountText(v); }

// The integer of a grid cell (leading digits, 0 when none).
int EnteroCelda(const wxString& s) { return static_cast<int>(ParseInteger(ToLatin1(s).c_str())); }

// A member's amount as typed in the grid, read strictly; the box names the
// member's key with the text.
double MontoIntegrante(const wxGrid* grid, int f) {
  try {
    return ParseAmountChecked(grid->GetCellValue(f, dlgPrestamoGrupal::kColMonto));
  } catch (const AppError& e) {
    // The error is thrown again as an AppError, so the callers' handlers still catch it and the
    // user can tell which row to correct.
    throw AppError(grid->GetCellValue(f, dlgPrestamoGrupal::kColClave).Strip(wxString::both) + ": " + e.Message());
  }
}

}  // namespace

// ---------------------------------------------------------------- building

dlgPrestamoGrupal::dlgPrestamoGrupal(wxWindow* parent, int prestamoId)
    : DlgPrestamoBase(parent, "Prestamo grupal", IdsComunes<dlgPrestamoGrupal>()) {
  // The two vectors run in parallel: the same index gives a role's text and its id.
  // TextoIntegrante and IdIntegrante depend on this, so both must be filled together.
  for (const auto& e : gTiposIntegrante) {
    tiposIntegrante.push_back(e.second.descripcion.Wx());
    idsIntegrante.push_back(e.first);
  }
  prestamo.Reset();
  // A prestamoId of -1 asks for a new loan; other values are looked up as stored loans.
  nuevo = prestamoId == -1 ? 1 : 0;
  if (!nuevo) {
    LeeGuardado(prestamoId);
    if (prestamo.isNew) {
      // No such loan: an empty, locked form.
      prestamo.Reset();
      prestamo.prestamoid = prestamoId;
    }
    // Kept apart from prestamo.estatus, which follows the user's choices. The lock, the offered
    // statuses and the numbering on saving all go by the status as loaded.
    estatusInicial = prestamo.estatus;
    Traza("EstatusPrestamoID ", prestamo.estatus);
  }
  // Must be settled before Construye and the filling: Construye filters the status list by the
  // loaded status, and Carga and FilaIntegrante read the flag to decide what can be edited.
  EstatusNoEditable = EstatusGrupalBloqueado(nuevo == 1, estatusInicial) ? 1 : 0;
  Construye();
  // An error while filling is shown but does not stop the window from opening; it stays with
  // whatever had been filled in by then.
  try {
    if (nuevo)
      AbreNuevo();
    else
      Carga(prestamoId);
  } catch (const AppError& e) {
    MuestraError(e.Message());
  }
  // Taken after the filling, so that it holds the status the form opens with. OnEstatus goes back
  // to it when permission for status 2 is refused.
  estatusAnterior_ = prestamo.estatus;

  wxAcceleratorEntry teclas[2];
  // The key sends the same command id that Enlaza binds to OnGuardar, so F10 goes through the same
  // checks as the command itself.
  teclas[0].Set(wxACCEL_NORMAL, WXK_F10, kIdGuardar);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  SetAcceleratorTable(wxAcceleratorTable(2, teclas));
  txtMonto->SetFocus();
}

void dlgPrestamoGrupal::Construye() {
  auto* raiz = IniciaRaiz(" Guardar");

  // Adds two sizer cells, label and control. The 4-column sizer therefore shows two fields to a
  // row and the 6-column one three, and the order of the calls is the order on screen. Adding a
  // control without its label would shift the fields after it.
  auto par = [](wxFlexGridSizer* r, wxWindow* marco, const wxString& etiqueta, wxWindow* control) {
    r->Add(Etiqueta(marco, etiqueta), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 2);
    r->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  };

  // Group, product, status, numbers, people, funder, rate type.
  auto* caja1 = new wxStaticBoxSizer(wxVERTICAL, this);
  // The controls are created as children of the static box, not of the dialog, as wxWidgets
  // advises for controls laid out inside a wxStaticBoxSizer.
  wxWindow* m1 = caja1->GetStaticBox();
  auto* r1 = new wxFlexGridSizer(4, 2, 4);
  cbGrupo = CreaLista(m1, kIdGrupo, 300);
  {
    std::vector<wxString> grupos;
    for (const auto& g : gGruposPorNombre) grupos.push_back(g.second.nombre.Wx());
    LlenaLista(cbGrupo, grupos);
    // A long group name reads whole.
    ListaAlContenido(cbGrupo);
  }
  par(r1, m1, "Grupo:", cbGrupo);
  dpFecha = Fecha14(m1, kIdFecha);
  dpFecha->Disable();
  par(r1, m1, "Fecha:", dpFecha);
  cbProducto = CreaLista(m1, kIdProducto, 300);
  LlenaProductos(cbProducto, ListadoGrupal);
  par(r1, m1, "Producto:", cbProducto);
  txtNoSolicitud = TextoPrograma(m1, 10, 11, wxTE_RIGHT);
  par(r1, m1, "No. de Solicitud:", txtNoSolicitud);
  cbEstatus = CreaLista(m1, kIdEstatus, 200);
  {
    std::vector<wxString> estatus;
    // The filter runs once, while the list is built. The loaded status itself may be absent from
    // the choices: a loan loaded at 2 gets 5 alone, and Carga then shows the current status
    // separately.
    for (const auto& e : gEstatusPrestamo)
      if (EstatusGrupalOfrecido(nuevo == 1, estatusInicial, e.first)) estatus.push_back(e.second.descripcion.Wx());
    LlenaLista(cbEstatus, estatus);
  }
  par(r1, m1, "Estatus:", cbEstatus);
  txtReferencia = TextoPrograma(m1, 20, 21);
  par(r1, m1, "Referencia:", txtReferencia);
  std::vector<wxString> usuarios;
  for (const auto& u : gUsuariosPorNombre) usuarios.push_back(u.second.nombre.Wx());
  cbPromotor = CreaLista(m1, kIdPromotor, 350);
  LlenaLista(cbPromotor, usuarios);
  par(r1, m1, "Promotor:", cbPromotor);
  cbGestor = CreaLista(m1, kIdGestor, 350);
  LlenaLista(cbGestor, usuarios);
  par(r1, m1, "Gestor:", cbGestor);
  cbFondeador = CreaLista(m1, kIdFondeador, 350);
  LlenaLista(cbFondeador, Textos(gFondeos, [](const Fondeo& f) { return f.nombre.c_str(); }));
  par(r1, m1, "Fondeador:", cbFondeador);
  cbTasa = CreaLista(m1, kIdTasa, 200);
  LlenaLista(cbTasa, Textos(gTasas, [](const Tasa& t) { return t.descripcion.c_str(); }));
  par(r1, m1, "Tasa:", cbTasa);
  caja1->Add(r1, 0, wxALL, 2);
  raiz->Add(caja1, 0, wxEXPAND | wxALL, 2);

  // Terms, dates and rates.
  auto* caja2 = new wxStaticBoxSizer(wxVERTICAL, this);
  wxWindow* m2 = caja2->GetStaticBox();
  auto* r2 = new wxFlexGridSizer(6, 2, 4);
  txtMonto = TextoPrograma(m2, 0, kCaracteresImporte + 1, wxTE_RIGHT);
  par(r2, m2, "Monto:", txtMonto);
  cbFinalidad = CreaLista(m2, kIdFinalidad, 130);
  LlenaLista(cbFinalidad, Descripciones(gFinalidades));
  ListaAlContenido(cbFinalidad);
  // The user does not choose this value: OnProducto sets it from the product.
  cbFinalidad->Disable();
  par(r2, m2, "Finalidad:", cbFinalidad);
  cbCondicionPago = CreaLista(m2, kIdCondicionPago, 200);
  LlenaLista(cbCondicionPago, Descripciones(gCondicionesPago));
  ListaAlContenido(cbCondicionPago);
  par(r2, m2, wxString::FromUTF8("Condición  de Pago:"), cbCondicionPago);
  txtNoAmortizaciones = TextoCaptura(m2, 4, 11);
  // The id is given after creation, and the text handlers in Enlaza are bound by id. Without it,
  // typing here would not reach OnNoAmortizaciones.
  txtNoAmortizaciones->SetId(kIdNoAmortizaciones);
  par(r2, m2, "No. de Amortizaciones:", txtNoAmortizaciones);
  txtPeriodoDias = CampoTexto(m2, 4, 11);
  txtPeriodoDias->SetId(kIdPeriodoDias);
  txtPeriodoDias->Disable();
  par(r2, m2, wxString::FromUTF8("Periodo Días:"), txtPeriodoDias);
  txtPagosGracia = CampoTexto(m2, 2, 11);
  txtPagosGracia->Disable();
  par(r2, m2, "No. de Pagos de Gracia:", txtPagosGracia);
  txtMeses = CampoTexto(m2, 2, 11);
  txtMeses->SetId(kIdMeses);
  txtMeses->Disable();
  par(r2, m2, "Meses:", txtMeses);
  txtDiaPago = CampoTexto(m2, 2, 11);
  txtDiaPago->SetId(kIdDiaPago);
  txtDiaPago->Disable();
  par(r2, m2, "Dia de Pago:", txtDiaPago);
  chkQuincenal = new wxCheckBox(m2, kIdQuincenal, wxEmptyString);
  chkQuincenal->Disable();
  par(r2, m2, "Quincenal:", chkQuincenal);
  dpFechaEntrega = Fecha14(m2, kIdFechaEntrega);
  par(r2, m2, "Fecha de Entrega:", dpFechaEntrega);
  dpFechaVencimiento = Fecha14(m2, kIdFechaVencimiento);
  dpFechaVencimiento->Disable();
  par(r2, m2, "Fecha de Vencimiento:", dpFechaVencimiento);
  dpFechaPrimerPago = Fecha14(m2, kIdFechaPrimerPago);
  par(r2, m2, "Fecha de 1er Pago:", dpFechaPrimerPago);
  txtTasaNormal = TextoCaptura(m2, 10, 11, wxTE_RIGHT);
  par(r2, m2, "Tasa Normal:", txtTasaNormal);
  txtTasaMoratorio = TextoCaptura(m2, 10, 11, wxTE_RIGHT);
  par(r2, m2, "Tasa Moratorio:", txtTasaMoratorio);
  chkExpedienteCompleto = new wxCheckBox(m2, kIdExpedienteCompleto, wxEmptyString);
  par(r2, m2, "Expediente Completo:", chkExpedienteCompleto);
  caja2->Add(r2, 0, wxALL, 2);
  raiz->Add(caja2, 0, wxEXPAND | wxALL, 2);

  // The members.
  grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(1000, 300));
  // The grid starts without rows; PonIntegrante adds them as members are read.
  grid->CreateGrid(0, kColumnas);
  grid->SetMinSize(wxSize(1000, 300));
  grid->SetRowLabelSize(0);
  grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
  // The entries must follow the order of the kCol constants, since the position in this table is
  // the column index. The ID and Observaciones columns are given width 0, which hides them, but
  // their cells still matter: Guarda takes the loan id from one and LlenaIntegrante the remarks
  // from the other.
  const struct {
    const char* titulo;
    int ancho;
  } columnas[kColumnas] = {{"ID.", 0},           {"No.", 50},          {"Clave", 100},         {"Nombre", 150},
                           {"Monto", 150},       {"Reciprocidad", 125}, {"Calif. Scoring", 120}, {"Calif. Buro", 100},
                           {"Ciclo", 80},        {"Integrante", 100},  {"Observaciones", 0}};
  for (int c = 0; c < kColumnas; ++c) {
    grid->SetColLabelValue(c, columnas[c].titulo);
    grid->SetColSize(c, columnas[c].ancho);
  }
  raiz->Add(grid, 0, wxALL, 2);

  SetSizer(raiz);
  AjustaAPantalla(this);
  // Comes last because Enlaza uses the grid pointer, and so that filling the lists above does not
  // run the handlers bound there.
  Enlaza();
}

void dlgPrestamoGrupal::Enlaza() {
  Bind(wxEVT_MENU, &dlgPrestamoGrupal::OnGuardar, this, kIdGuardar);
  // Command events travel up from the control to the dialog, so the lists are bound here by id
  // instead of on each control.
  auto lista = [this](int id, void (dlgPrestamoGrupal::*h)(wxCommandEvent&)) { Bind(wxEVT_COMBOBOX, h, this, id); };
  lista(kIdGrupo, &dlgPrestamoGrupal::OnGrupo);
  lista(kIdProducto, &dlgPrestamoGrupal::OnProducto);
  lista(kIdEstatus, &dlgPrestamoGrupal::OnEstatus);
  lista(kIdTasa, &dlgPrestamoGrupal::OnTasa);
  EnlazaCapturaComun();
  Bind(wxEVT_DATE_CHANGED, &dlgPrestamoGrupal::OnFechaEntrega, this, kIdFechaEntrega);
  grid->Bind(wxEVT_GRID_CELL_CHANGED, &dlgPrestamoGrupal::OnGridCellChanged, this);
  Bind(wxEVT_TEXT, &dlgPrestamoGrupal::OnNoAmortizaciones, this, kIdNoAmortizaciones);
  Bind(wxEVT_TEXT, &dlgPrestamoGrupal::OnPeriodoDias, this, kIdPeriodoDias);
  Bind(wxEVT_TEXT, [](wxCommandEvent&) { TraceLine(" "); }, kIdMeses);
  Bind(wxEVT_TEXT, [](wxCommandEvent&) { TraceLine(" "); }, kIdDiaPago);
  Bind(wxEVT_CHECKBOX, [](wxCommandEvent&) { TraceLine(" "); }, kIdQuincenal);
}

// ---------------------------------------------------------------- opening

void dlgPrestamoGrupal::AbreNuevo() {
  // Nothing of an earlier loan travels into the member loans.
  AbreVacio();
  estatusInicial = 0;
  UsuarioComoPromotor(true);
}

// Shows the record the constructor has already read, which is why the argument goes unused. That
// record is the loan of one member; the rest of the group is found through its group id and
// request number.
void dlgPrestamoGrupal::Carga(int) {
  const Prestamo& p = prestamo;
  if (EstatusNoEditable) {
    // The first payment and the funding source too: the members' loans,
    // paid out, keep theirs, and the server refuses a change of either.
    // So does the rate type, a term as the rates are.
    for (wxWindow* w : std::initializer_list<wxWindow*>{cbProducto, cbEstatus, cbCondicionPago, txtNoAmortizaciones,
                                                        txtPeriodoDias, dpFechaEntrega, cbTasa, txtTasaNormal,
                                                        txtTasaMoratorio, chkExpedienteCompleto, dpFechaPrimerPago,
                                                        cbFondeador})
      w->Disable();
  }
  // ChangeValue sends no text event, unlike SetValue. The choice between them in this method
  // decides which handlers run while the form is being filled.
  txtNoSolicitud->ChangeValue(wxString::Format("%i", p.nosolicitud));
  {
    auto g = GroupMapFind(p.grupoid);
    MuestraEnLista(cbGrupo, g == gGrupos.end() ? wxString() : g->second.nombre.Wx());
    cbGrupo->Disable();
  }
  PonFechaPicker(dpFecha, p.fecha);
  {
    auto producto = BuscaProductoa(p.producto.c_str());
    MuestraEnLista(cbProducto, producto == gProductosa.end() ? wxString() : producto->second.descripcion.Wx());
    auto estatus = BuscaEstatusPrestamo(p.estatus);
    const wxString cargado = estatus == gEstatusPrestamo.end() ? wxString() : estatus->second.descripcion.Wx();
    // A request or an authorised loan is not among its own choices (it
    // moves on from them): the list still shows the status it has.
    MuestraCargado(cbEstatus, cargado);
  }
  MuestraPersonas(p);
  MuestraCatalogos(p);
  {
    auto t = BuscaTasa(p.tasaid);
    MuestraEnLista(cbTasa, t == gTasas.end() ? wxString() : t->second.descripcion.Wx());
  }
  // Setting these texts runs their handlers: "Periodo Días:" opens.
  txtNoAmortizaciones->SetValue(wxString::Format("%i", p.noamortizaciones));
  // Set after the number of instalments, because OnPeriodoDias returns early while that field is
  // lacking.
  txtPeriodoDias->SetValue(wxString::Format("%i", p.periododias));
  txtPeriodoDias->SetBackgroundColour(kColorCaptura);
  txtPagosGracia->ChangeValue(wxString::Format("%i", p.pagosgracia));
  txtMeses->ChangeValue(wxString::Format("%i", p.meses));
  txtDiaPago->ChangeValue(wxString::Format("%i", p.diapago));
  chkQuincenal->SetValue(p.quincenal);
  // Stays below the two SetValue calls: the period's handler can run CalculaFechas, and showing
  // the record's dates afterwards gives this call the last word on what the form displays.
  MuestraFechasTasas(p);
  chkExpedienteCompleto->SetValue(p.expedientecompleto);

  LlenaGridPrestamo(p.grupoid, p.nosolicitud);
  // The group's number: the member loan's number without its member suffix.
  int noIntegrante = 0;
  // Needs the rows LlenaGridPrestamo has just put in. The row whose id is the opened loan gives
  // the member number, so loan "AB12-3" of member 3 shows as "AB12". If no row matches, the number
  // stays 0 and a reference that does not end in "-0" is shown whole.
  for (int f = 0; f < grid->GetNumberRows(); ++f)
    if (EnteroCelda(grid->GetCellValue(f, kColId)) == p.prestamoid)
      noIntegrante = EnteroCelda(grid->GetCellValue(f, kColNo));
  txtReferencia->ChangeValue(FromLatin1(ReferenciaDeNumero(p.noprestamo.c_str(), noIntegrante)));
}

// ---------------------------------------------------------------- look-ups

void dlgPrestamoGrupal::BuscaClienteId(const wxString& clave) {
  TraceLine("Busca cliente -> " + ToLatin1(clave));
  // Cleared first, so a member who is not found leaves 0 and not the id of the member looked up
  // before. LlenaIntegrante relies on this when it refuses ids below 1.
  clienteId = 0;
  if (clave.IsEmpty()) {
    TraceLine("Presentar dialogo y seleccionar ");
    return;
  }
  if (ExecRead(Sql("select * from fbuscaclienteid('%s')", clave)) > 0) clienteId = CellInt(0, 0);
  ClearResult();
}

void dlgPrestamoGrupal::BuscaIntegranteId(int grupoid, long clienteid) {
  TraceLine("Busca integrante");
  // Cleared for the same reason as clienteId. The caller passes the client id, so BuscaClienteId
  // has to run first for the same row.
  integranteId = 0;
  if (grupoid == 0) {
    TraceLine("Presentar dialogo y seleccionar ");
    return;
  }
  TraceLine("Buscar integranteid ");
  if (ExecRead(Sql("select * from fbuscaintegranteid(%i, %li)", grupoid, clienteid)) > 0)
    integranteId = CellInt(0, 0);
  ClearResult();
}

// The figure is received in the field ciclo, which OnGrupo copies to the grid before moving to the
// next member. The two rating look-ups below work the same way with their own fields.
void dlgPrestamoGrupal::BuscaCiclo(long clienteid) {
  CifraDelSocio("select * from fcicloprestamo(%li)", clienteid, ciclo, Echo::Query, "Busca Ciclo", nullptr, true);
}

void dlgPrestamoGrupal::BuscaCalificacionScoring(long clienteid) {
  CifraDelSocio("select * from fcalificacionscoring(%li)", clienteid, calificacionScoring, Echo::Query,
                "Busca Calificacion Scoring", nullptr, true);
}

void dlgPrestamoGrupal::BuscaCalificacionBuro(long clienteid) {
  CifraDelSocio("select * from fcalificacionburo(%li)", clienteid, calificacionBuro, Echo::Query,
                "Busca Calificacion Buro", nullptr, true);
}

// ---------------------------------------------------------------- grid

wxString dlgPrestamoGrupal::TextoIntegrante(int id) const {
  // An id without a description gives an empty text. In the other direction IdIntegrante gives 0
  // for an unknown text, and LlenaIntegrante then leaves the role as it was.
  for (size_t i = 0; i < idsIntegrante.size(); ++i)
    if (idsIntegrante[i] == id) return tiposIntegrante[i];
  return wxString();
}

int dlgPrestamoGrupal::IdIntegrante(const wxString& texto) const {
  for (size_t i = 0; i < tiposIntegrante.size(); ++i)
    if (tiposIntegrante[i] == texto) return idsIntegrante[i];
  return 0;
}

void dlgPrestamoGrupal::FilaIntegrante(int f) {
  // The whole row is closed first and the editable cells are opened afterwards; the other way
  // round, this loop would close them again.
  for (int c = 0; c < kColumnas; ++c) grid->SetReadOnly(f, c, true);
  for (int c : {kColId, kColNo, kColScoring, kColBuro, kColCiclo})
    grid->SetCellAlignment(f, c, wxALIGN_CENTRE, wxALIGN_CENTRE);
  for (int c : {kColMonto, kColReciprocidad}) grid->SetCellAlignment(f, c, wxALIGN_RIGHT, wxALIGN_CENTRE);
  // The amount can be typed only while the loan is not locked. The role, opened further down,
  // stays editable even in a locked loan.
  if (!EstatusNoEditable) {
    grid->SetReadOnly(f, kColMonto, false);
    grid->SetCellBackgroundColour(f, kColMonto, kColorCaptura);
  }
  grid->SetReadOnly(f, kColIntegrante, false);
  grid->SetCellBackgroundColour(f, kColIntegrante, kColorCaptura);
  wxArrayString opciones;
  for (const wxString& t : tiposIntegrante) opciones.Add(t);
  // The grid takes over the editor's reference, so it is not deleted here. The false argument
  // limits the cell to the listed texts, which lets IdIntegrante find the id again by comparing
  // strings.
  grid->SetCellEditor(f, kColIntegrante, new wxGridCellChoiceEditor(opciones, false));
}

void dlgPrestamoGrupal::PonIntegrante(int n) {
  // Adds at most one row, so callers must count up from 0 without gaps. A row that already exists
  // is overwritten.
  if (grid->GetNumberRows() < n + 1) grid->AppendRows(1);
  // The result's first columns are the grid's: id, number, key and name.
  for (int c : {kColId, kColNo, kColClave, kColNombre}) grid->SetCellValue(n, c, CellString(n, c));
}

// Writes rows from 0 upwards but does not remove surplus ones, so OnGrupo empties the grid
// beforehand. The ratings are not looked up inside this loop: PonIntegrante is still reading the
// open result, and those look-ups run queries of their own.
void dlgPrestamoGrupal::LlenaGridIntegrantes(int grupoid) {
  TraceLine("Llena Grid de integrantes");
  const int filas = ExecRead(Sql("select * from sintegrantesgrupo(%i, %i);", grupoid, 1));
  TraceLine("iNoResgistros -> " + std::to_string(filas));
  // New rows start with the last role in the catalogue's order, or with an empty text if the
  // catalogue is empty.
  const wxString ultimo = tiposIntegrante.empty() ? wxString() : tiposIntegrante.back();
  for (int n = 0; n < filas; ++n) {
    PonIntegrante(n);
    grid->SetCellValue(n, kColMonto, "0.00");
    grid->SetCellValue(n, kColIntegrante, ultimo);
    grid->SetCellValue(n, kColObservaciones, wxString());
    FilaIntegrante(n);
  }
  ClearResult();
  AjustaRejilla();
  grid->ForceRefresh();
}

void dlgPrestamoGrupal::AjustaRejilla() {
  // A member's name reads whole ("ESPINOZA REYES LAURA PATRICIA"); no column
  // is left behind the grid's edge for it.
  ColumnasAlContenido(grid);
  // Sums the column widths plus the scroll bar and a small margin. With columns of 1100 and a bar
  // of 17 the grid needs 1121, more than its minimum of 1000, so it is widened. A narrower group
  // later on does not shrink it, because the raised minimum is what the next call compares with.
  int ancho = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, grid) + 4;
  for (int c = 0; c < grid->GetNumberCols(); ++c) ancho += grid->GetColSize(c);
  const wxSize minimo = grid->GetMinSize();
  if (ancho <= minimo.x) return;
  grid->SetMinSize(wxSize(ancho, minimo.y));
  grid->SetSize(wxSize(ancho, grid->GetSize().y));
  AjustaAPantalla(this);
}

void dlgPrestamoGrupal::LlenaGridPrestamo(int grupoid, int nosolicitud) {
  TraceLine("Llena Grid cuando es Edicion de prestamo");
  const int filas = ExecRead(Sql("select * from sintegrantesprestamo(%i,%i);", grupoid, nosolicitud));
  // The total shown is the sum of the members' amounts. The amount in prestamo would not do, as
  // that record belongs to a single member.
  double total = 0;
  for (int n = 0; n < filas; ++n) {
    PonIntegrante(n);
    const double monto = CellAmount(n, 4);
    total += monto;
    grid->SetCellValue(n, kColMonto, TextoImporte(monto));
    grid->SetCellValue(n, kColReciprocidad, TextoImporte(CellAmount(n, 5)));
    grid->SetCellValue(n, kColScoring, CellString(n, 6));
    grid->SetCellValue(n, kColBuro, CellString(n, 7));
    grid->SetCellValue(n, kColCiclo, CellString(n, 8));
    grid->SetCellValue(n, kColIntegrante, TextoIntegrante(CellInt(n, 9)));
    grid->SetCellValue(n, kColObservaciones, CellString(n, 10));
    FilaIntegrante(n);
  }
  ClearResult();
  txtMonto->ChangeValue(TextoImporte(total));
  AjustaRejilla();
  grid->ForceRefresh();
}

// CalculaReciprocidad leaves its answer in the field reciprocidad, which is copied to the row
// before the next call replaces it. An amount that does not read throws, leaving the rows after it
// with their earlier figures.
void dlgPrestamoGrupal::Reciprocidades() {
  for (int f = 0; f < grid->GetNumberRows(); ++f) {
    CalculaReciprocidad(MontoIntegrante(grid, f), prestamo.producto.c_str(), grid->GetCellValue(f, kColClave));
    grid->SetCellValue(f, kColReciprocidad, TextoImporte(reciprocidad));
  }
  grid->ForceRefresh();
}

void dlgPrestamoGrupal::SumaMontos() {
  // Every amount is read before any is written again: a cell that does not
  // read leaves the grid as typed.
  std::vector<double> montos;
  for (int f = 0; f < grid->GetNumberRows(); ++f) montos.push_back(MontoIntegrante(grid, f));
  double total = 0;
  for (int f = 0; f < grid->GetNumberRows(); ++f) {
    const double monto = montos[static_cast<size_t>(f)];
    total += monto;
    // Writes the amount back in the standard format. SetCellValue from code raises no cell-changed
    // event, so this does not call OnGridCellChanged again.
    grid->SetCellValue(f, kColMonto, TextoImporte(monto));
  }
  txtMonto->ChangeValue(TextoImporte(total));
}

void dlgPrestamoGrupal::OnGrupo(wxCommandEvent& event) {
  TraceLine(std::to_string(event.GetInt()));
  const std::string nombre = ToLatin1(cbGrupo->GetValue());
  const Grupo* grupo = nullptr;
  // The list holds names only, so the group is found by comparing texts; if two groups shared a
  // name, the first in gGrupos would be taken.
  for (const auto& g : gGrupos)
    if (nombre == g.second.nombre.c_str()) {
      grupo = &g.second;
      break;
    }
  if (!grupo) return;
  const int grupoid = grupo->grupoid;
  Traza("Grupo ", grupoid);
  prestamo.Set(prestamo.grupoid, grupoid);
  try {
    // Without this, choosing a smaller group after a larger one would leave members of the earlier
    // group in the last rows.
    if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
    LlenaGridIntegrantes(grupoid);
    for (int f = 0; f < grid->GetNumberRows(); ++f) {
      const wxString clave = grid->GetCellValue(f, kColClave);
      // Sets clienteId for this row, and the three look-ups below depend on it, so it must come
      // before them.
      BuscaClienteId(clave);
      CalculaReciprocidad(MontoIntegrante(grid, f), prestamo.producto.c_str(), clave);
      grid->SetCellValue(f, kColReciprocidad, TextoImporte(reciprocidad));
      BuscaCalificacionScoring(clienteId);
      grid->SetCellValue(f, kColScoring, wxString::Format("%i", calificacionScoring));
      BuscaCalificacionBuro(clienteId);
      grid->SetCellValue(f, kColBuro, wxString::Format("%i", calificacionBuro));
      BuscaCiclo(clienteId);
      grid->SetCellValue(f, kColCiclo, wxString::Format("%i", ciclo));
    }
    SumaMontos();
    grid->ForceRefresh();
    // Only the members the groups window marks take part: a group with
    // none lends to nobody, and the user is told where they are marked.
    if (grid->GetNumberRows() == 0)
      wxMessageBox(wxString::Format(wxString::FromUTF8("El grupo %s no tiene integrantes marcados para el "
                                                       "préstamo: se marcan en Promoción → Grupos."),
                                    grupo->nombre.Wx()),
                   "Aviso", wxOK | wxICON_WARNING, this);
  } catch (const AppError& e) {
    MuestraError(e.Message());
  }
}

void dlgPrestamoGrupal::OnGridCellChanged(wxGridEvent& event) {
  try {
    // Runs first because it reads every amount before changing anything: one bad cell is reported
    // here, and neither the total nor the reciprocities change. The event also comes when a role
    // is changed, in which case the same figures are simply worked out again.
    SumaMontos();
    Reciprocidades();
  } catch (const AppError& e) {
    MuestraError(e.Message());
  }
  event.Skip();
}

// ---------------------------------------------------------------- header

void dlgPrestamoGrupal::OnProducto(wxCommandEvent& event) {
  TraceLine(std::to_string(event.GetInt()));
  const Productoa* producto = ProductoDeLista(cbProducto, nullptr);
  if (!producto) return;
  TraceLine(std::string("Producto ") + producto->clave.c_str());
  // Comes before Reciprocidades at the end of the method, which works from the product held in
  // prestamo and not from the list.
  TomaProducto(*producto);
  prestamo.Set(prestamo.sucursalid, static_cast<int>(gSucursalId));
  // The request and loan numbers are drawn when the group loan is saved.
  if (prestamo.estatus != 2) txtReferencia->Clear();
  prestamo.Set(prestamo.finalidad, producto->finalidad);
  auto finalidad = BuscaFinalidad(producto->finalidad);
  MuestraEnLista(cbFinalidad, finalidad == gFinalidades.end() ? wxString() : finalidad->second.descripcion.Wx());
  try {
    Reciprocidades();
  } catch (const AppError& e) {
    MuestraError(e.Message());
  }
}

void dlgPrestamoGrupal::OnEstatus(wxCommandEvent& event) {
  TraceLine(std::to_string(event.GetInt()));
  const Item40* e =
      PorTexto(gEstatusPrestamo, cbEstatus->GetValue(), [](const Item40& i) { return i.descripcion.c_str(); });
  if (!e) return;
  Traza("Estatus Prestamo ", e->id);
  // Only status 2 asks for permission 505. On refusal both the list and the record go back to the
  // last accepted status, so the form does not show one status and save another.
  if (e->id == 2 && !PermisoConcedido(505, this)) {
    // Back to the status shown before the choice.
    auto anterior = BuscaEstatusPrestamo(estatusAnterior_);
    const wxString texto = anterior == gEstatusPrestamo.end() ? wxString() : anterior->second.descripcion.Wx();
    MuestraCargado(cbEstatus, texto);
    prestamo.Set(prestamo.estatus, estatusAnterior_);
    Traza("Estatus Prestamo ", estatusAnterior_);
    return;
  }
  prestamo.Set(prestamo.estatus, e->id);
  // Moves on only with an accepted choice. After going from 1 to 7, a refused 2 therefore returns
  // to 7, not to the status loaded at the start.
  estatusAnterior_ = e->id;
  // Status 2 gets its number when the group loan is saved.
  if (e->id != 2) txtReferencia->Clear();
}

void dlgPrestamoGrupal::OnTasa(wxCommandEvent& event) {
  TraceLine(std::to_string(event.GetInt()));
  const Tasa* t = PorTexto(gTasas, cbTasa->GetValue(), [](const Tasa& i) { return i.descripcion.c_str(); });
  if (!t) return;
  // A paid-out group loan keeps its rate type (its list is greyed).
  if (EstatusNoEditable) {
    auto cargada = BuscaTasa(prestamo.tasaid);
    MuestraEnLista(cbTasa, cargada == gTasas.end() ? wxString() : cargada->second.descripcion.Wx());
    return;
  }
  Traza("Tasa ", t->id);
  prestamo.Set(prestamo.tasaid, t->id);
}

// ---------------------------------------------------------------- dates

void dlgPrestamoGrupal::OnFechaEntrega(wxDateEvent&) {
  // The record takes the new date even if the terms are still incomplete; the dates that depend on
  // it are worked out only once PlazosCapturados accepts both fields.
  prestamo.SetFechaEntrega(FechaDe(dpFechaEntrega));
  TraceLine("Entro");
  if (PlazosCapturados(this, txtNoAmortizaciones, txtPeriodoDias)) CalculaFechas();
}

void dlgPrestamoGrupal::OnPeriodoDias(wxCommandEvent&) {
  // This runs at every keystroke and also when Carga sets the text, so a missing number of
  // instalments ends it quietly, without a message.
  if (FaltaCantidad(txtNoAmortizaciones)) return;
  CalculaFechas();
}

// ---------------------------------------------------------------- saving

void dlgPrestamoGrupal::LlenaIntegrante(Prestamo& m, int f, const wxString& referencia) {
  const Prestamo& h = prestamo;
  const wxString clave = grid->GetCellValue(f, kColClave);
  // Both ids are looked up again for this row, because the fields still hold the values of the
  // last member handled. A throw from here ends the saving of the whole group, since Guarda does
  // not catch it and the commit is not reached.
  BuscaClienteId(clave);
  if (clienteId < 1)
    throw AppError(wxString::Format("No existe el socio %s %s: no se registra el prestamo del grupo", clave,
                                    grid->GetCellValue(f, kColNombre)));
  BuscaIntegranteId(h.grupoid, clienteId);
  if (integranteId < 1)
    throw AppError(wxString::Format("El socio %s %s no es integrante del grupo: no se registra el prestamo del grupo",
                                    clave, grid->GetCellValue(f, kColNombre)));
  // The header, the same for every member.
  m.Set(m.sucursalid, h.sucursalid);
  m.SetProducto(h.producto.c_str());
  // A locked group loan's members keep their own statuses (one may be paid
  // off while another is in force).
  if (!EstatusNoEditable) m.Set(m.estatus, h.estatus);
  m.Set(m.finalidad, h.finalidad);
  m.Set(m.condicionpago, h.condicionpago);
  m.Set(m.fondeoid, h.fondeoid);
  m.Set(m.grupoid, h.grupoid);
  m.SetPromotor(h.promotor.c_str());
  m.SetGestor(h.gestor.c_str());
  // ... and their rate types, which payout fixed.
  if (!EstatusNoEditable) m.Set(m.tasaid, h.tasaid);
  m.SetUsuario(gUsuario);
  m.Set(m.clienteid, static_cast<int>(clienteId));
  m.Set(m.integranteid, integranteId);
  m.Set(m.nosolicitud, Entero(txtNoSolicitud));
  const std::string noIntegrante = ToLatin1(grid->GetCellValue(f, kColNo));
  // Must come after the status is set, because m.estatus decides the number. With reference
  // "AB12", member 3 and a new loan at status 2 the result is "AB12-3". For a stored loan,
  // m.noprestamo is still the number read from the database and is passed as the one to keep.
  m.SetNoPrestamo(NumeroIntegrante(nuevo == 1, estatusInicial, EstatusNoEditable == 1, m.estatus,
                                   ToLatin1(referencia), noIntegrante, m.noprestamo.c_str()));
  m.Set(m.noamortizaciones, Entero(txtNoAmortizaciones));
  m.Set(m.periododias, Entero(txtPeriodoDias));
  m.Set(m.pagosgracia, Entero(txtPagosGracia));
  m.Set(m.meses, Entero(txtMeses));
  m.Set(m.diapago, Entero(txtDiaPago));
  m.Set(m.quincenal, chkQuincenal->GetValue());
  CopiaFechasTasas(m);
  // Each member's own.
  m.Set(m.garantialiquida, ParseAmountValue(grid->GetCellValue(f, kColReciprocidad)));
  m.Set(m.monto, MontoIntegrante(grid, f));
  m.Set(m.calificacionscoring, ParseNumber(ToLatin1(grid->GetCellValue(f, kColScoring)).c_str()));
  m.Set(m.calificacionburo, EnteroCelda(grid->GetCellValue(f, kColBuro)));
  m.Set(m.ciclo, EnteroCelda(grid->GetCellValue(f, kColCiclo)));
  const int rol = IdIntegrante(grid->GetCellValue(f, kColIntegrante));
  // A text without a matching role gives 0, and the role already in the record is then kept.
  if (rol > 0) m.Set(m.tipointegranteid, rol);
  m.SetObservaciones(ToLatin1(grid->GetCellValue(f, kColObservaciones)));
}

void dlgPrestamoGrupal::OnGuardar(wxCommandEvent&) {
  txtNoSolicitud->ChangeValue(wxString::Format("%i", prestamo.nosolicitud));
  if (grid->GetNumberRows() == 0) {
    wxMessageBox("No existen integrantes para el prestamo", "Error", wxOK, this);
    return;
  }
  try {
    // The values are discarded; the loop is there so that an unreadable amount is reported before
    // the user is asked to confirm and before a transaction is opened.
    for (int f = 0; f < grid->GetNumberRows(); ++f) MontoIntegrante(grid, f);
  } catch (const AppError& e) {
    MuestraError(e.Message());
    return;
  }
  // Looks at the group's total, not at each member: one member with an amount is enough, while a
  // grid with 0.00 in all rows is refused.
  if (ParseAmountValue(txtMonto->GetValue()) <= 0) {
    wxMessageBox("No se han especificado los importes", "Error", wxOK, this);
    return;
  }
  try {
    prestamo.Validate();
  } catch (const AppError& e) {
    MuestraError(e.Message());
    return;
  }
  TraceLine("Actualizando Prestamo");
  if (wxMessageBox("Registrar ?", "Pregunta", wxYES_NO | wxYES_DEFAULT | wxICON_QUESTION, this) != wxYES) return;
  // Guarda writes the drawn numbers straight into these two boxes, so what they showed has to be
  // kept to put it back if saving fails.
  const wxString solicitudAntes = txtNoSolicitud->GetValue();
  const wxString referenciaAntes = txtReferencia->GetValue();
  try {
    Guarda();
  } catch (const AppError& e) {
    MuestraError(e.Message());
    // Nothing was written: the numbers drawn went back with the rollback.
    txtNoSolicitud->ChangeValue(solicitudAntes);
    txtReferencia->ChangeValue(referenciaAntes);
    return;
  }
  wxMessageBox("Registro Exitoso", wxString::FromUTF8("Información"), wxOK, this);
  Cierra();
}

void dlgPrestamoGrupal::Guarda() {
  // The number draws and the writes of all members lie between this call and CommitTransaction. An
  // exception on the way skips the commit and reaches OnGuardar, so a group is not committed with
  // part of its members.
  BeginTransaction();
  // The numbers of the group, drawn inside the transaction.
  Prestamo numeros;
  // Numbers are drawn through a copy, so the header record is not altered. The copy takes the
  // session's branch if the header has none.
  numeros.CopyFrom(prestamo);
  if (numeros.sucursalid == 0) numeros.sucursalid = static_cast<int>(gSucursalId);
  if (nuevo) {
    txtNoSolicitud->ChangeValue(wxString::Format("%i", numeros.NextNoSolicitud()));
    // A loan number is drawn only at status 2; a new loan saved at status 1 gets a request number
    // and an empty reference. The branch below draws the loan number later, when that stored loan
    // moves to 2, and keeps its request number.
    txtReferencia->ChangeValue(prestamo.estatus == 2 ? FromLatin1(numeros.NextNoPrestamo()) : wxString());
  } else if (estatusInicial == 1) {
    txtReferencia->ChangeValue(prestamo.estatus == 2 ? FromLatin1(numeros.NextNoPrestamo()) : wxString());
  }
  // Read after the draws above, so the members share one reference. For a loan loaded past status
  // 1 nothing is drawn, and this is the text the box already holds.
  const wxString referencia = txtReferencia->GetValue();

  for (int f = 0; f < grid->GetNumberRows(); ++f) {
    const double monto = MontoIntegrante(grid, f);
    const int id = EnteroCelda(grid->GetCellValue(f, kColId));
    // The amount decides what happens to each row. With 5000, 0 and 3000, a new group inserts two
    // loans and skips the second member; when a stored group is edited, the second member's loan
    // is deleted.
    if (monto > 0) {
      TraceLine(std::to_string(f));
      Prestamo m;
      if (nuevo) {
        m.CopyFrom(prestamo);
        // The copy carries the header's identity. Clearing the id and marking it new makes this a
        // separate record for the member.
        m.prestamoid = 0;
        m.isNew = true;
        LlenaIntegrante(m, f, referencia);
        m.modified = true;
        m.Insert();
      } else {
        // The member loan as stored: what the member loan form keeps of
        // its own (destination, insurance, funder references ...) stays.
        m.Set(m.prestamoid, id);
        if (ExecRead(Sql("SELECT * FROM sprestamo(%li);", id), Echo::Bare) == 0) {
          ClearResult();
          throw AppError(wxString::Format(wxString::FromUTF8("No existe el préstamo %d del integrante %s"), id,
                                          grid->GetCellValue(f, kColClave)));
        }
        m.LoadFromRow(0);
        // The result is released before LlenaIntegrante, which runs its own queries to look up the
        // client and the member.
        ClearResult();
        LlenaIntegrante(m, f, referencia);
        // Only the loan: its guarantors, guarantees and tranches stay as
        // they are.
        WorkingList<Aval> avales;
        WorkingList<Garantia> garantias;
        WorkingList<Ministracion> ministraciones;
        // Exchanges the three global working lists with fresh local ones, so that Update does not
        // find entries in them that belong to some other loan. They must be exchanged back on both
        // ways out, or the global lists would stay without their contents.
        std::swap(avales, gAvales);
        std::swap(garantias, gGarantias);
        std::swap(ministraciones, gMinistraciones);
        try {
          m.Update();
        } catch (...) {
          // Catches any exception, not just AppError, to put the lists back, and then rethrows it
          // so that the remaining members and the commit are skipped.
          std::swap(avales, gAvales);
          std::swap(garantias, gGarantias);
          std::swap(ministraciones, gMinistraciones);
          throw;
        }
        std::swap(avales, gAvales);
        std::swap(garantias, gGarantias);
        std::swap(ministraciones, gMinistraciones);
      }
    } else if (!nuevo) {
      Prestamo m;
      // The id alone identifies the loan to delete; the rest of the record is not loaded.
      m.prestamoid = id;
      m.Delete();
    }
  }
  CommitTransaction();
}
