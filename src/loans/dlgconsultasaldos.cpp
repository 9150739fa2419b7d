/*
 * Looks up a member or a group and shows its loans, contracts and, for a chosen loan, the
 * instalments and the amount owed at a date. A search sets modoGrupo and either clienteId or
 * grupoId, then fills the loan and contract grids; a click on a row sets prestamoId or contratoId.
 * The toolbar commands work from those ids, so they refuse with a message until the one they need
 * is set. A new search clears the selection first, which keeps a command from acting on a row of
 * the former list.
 */
#include "dlgconsultasaldos.h"

#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "consulta_prestamos.h"
#include "data/catalogues.h"
#include "data/db.h"
#include "data/files.h"
#include "data/text.h"
#include "dlgavalesconsulta.h"
#include "members/expediente_cons.h"
#include "members/historico.h"
#include "savings/dlgconsultah.h"
#include "savings/dlgdevengacapconsultasaldos.h"
#include "shell/abrir_archivo.h"
#include "shell/busqueda.h"
#include "shell/captura.h"
#include "shell/controles.h"
#include "members/iconos_expedientes.h"
#include "shell/iconos.h"
#include "shell/report.h"
#include "shell/session.h"
#include "table/table_control.h"

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

const wxColour kGris(237, 236, 235);
const wxColour kAmarilloClaro(255, 255, 200);

// `fuente` becomes the column's source, which lets the display order differ from the data's: in
// the loan grid Estatus has source 6 but stands after Saldo, source 7.
TableColumn Col(const wxString& titulo, int ancho, CellKind tipo = CellKind::Text, int fuente = -2,
                bool rojo = false) {
  TableColumn c(titulo, ancho, tipo);
  c.source = fuente;
  c.redNegatives = rojo;
  if (tipo == CellKind::Date) c.align = wxALIGN_LEFT;
  return c;
}

}  // namespace

// Construye must run first, since it creates the txtClave written at the end. The two search
// globals are emptied so that a choice made earlier in another window is not taken for one made
// here.
dlgConsultaSaldos::dlgConsultaSaldos(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Consulta de Saldos", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER) {
  Construye();
  gClaveCliente.clear();
  gNombreCliente.clear();
  txtClave->ChangeValue(gHomoclave);
}

void dlgConsultaSaldos::Construye() {
  auto* raiz = new wxBoxSizer(wxVERTICAL);

  // Member and group.
  auto* busqueda = new wxStaticBoxSizer(wxVERTICAL, this, wxEmptyString);
  wxWindow* caja = busqueda->GetStaticBox();
  auto* filas = new wxFlexGridSizer(4, 2, 4);
  // A colour that is not valid, such as wxNullColour, leaves the box with its default text colour.
  auto campo = [&](int maximo, int ancho, const wxColour& fondo, const wxColour& texto, long estilo) {
    auto* t = new wxTextCtrl(caja, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, estilo);
    t->SetMaxLength(maximo);
    AnchoFijo(t, ancho);
    t->SetBackgroundColour(fondo);
    if (texto.IsOk()) t->SetForegroundColour(texto);
    return t;
  };
  // The names are the server's, never typed: no limit, or the desktop would
  // refuse a longer one whole and leave the box empty. A group's name has at
  // most 50 characters and shows whole.
  txtClave = campo(20, 21, kAmarilloClaro, wxNullColour, 0);
  txtNombre = campo(0, 46, kGris, wxColour(0, 0, 255), wxTE_READONLY);
  txtGrupo = campo(20, 21, kAmarilloClaro, wxNullColour, 0);
  txtNombreGrupo = campo(0, 51, kGris, wxColour(0, 0, 255), wxTE_READONLY);
  filas->Add(new wxStaticText(caja, wxID_ANY, "Clave:"), 0, wxALIGN_CENTER_VERTICAL);
  filas->Add(txtClave, 0, wxALIGN_CENTER_VERTICAL);
  filas->Add(BarraDeUno(caja, kIdBuscarCliente, wxEmptyString, HerramientaBuscar(), "Buscar"), 0,
             wxALIGN_CENTER_VERTICAL);
  filas->Add(txtNombre, 0, wxALIGN_CENTER_VERTICAL);
  filas->Add(new wxStaticText(caja, wxID_ANY, "Grupo:"), 0, wxALIGN_CENTER_VERTICAL);
  filas->Add(txtGrupo, 0, wxALIGN_CENTER_VERTICAL);
  filas->Add(BarraDeUno(caja, kIdBuscarGrupo, " ", HerramientaBuscar(), " Buscar"), 0, wxALIGN_CENTER_VERTICAL);
  filas->Add(txtNombreGrupo, 0, wxALIGN_CENTER_VERTICAL);
  busqueda->Add(filas, 0, wxALL, 2);
  raiz->Add(busqueda, 0, wxEXPAND | wxALL, 2);

  // Commands.
  barra = CreaBarra(this);
  barra->AddTool(kIdImprimir, "PDF  ", HerramientaPdf(), "Imprimir consulta");
  // The seven tools that open another inquiry share one picture: a list,
  // not a file's sheet, since none of them writes a file.
  const wxBitmap general = IconoBitacora();
  barra->AddTool(kIdAvales, "Avales", general, "Avales");
  barra->AddTool(kIdAvalados, "Avalados", general, "Avalados");
  barra->AddTool(kIdHistorico, "Historico", general, "Historico de movimientos");
  barra->AddTool(kIdDevCaptacion, U("Dev. captación"), general, U("Devengamiento captación"));
  barra->AddTool(kIdExpediente, "Expediente", general, "Expediente");
  barra->AddTool(kIdDevPrestamo, "Devengamiento", general, "Devengamiento Prestamo");
  barra->AddTool(kIdDetalleCalculo, "Detalle Calculo", general, "Detalle Calculo");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  // Loans and contracts.
  auto* listas = new wxBoxSizer(wxHORIZONTAL);
  // The handlers read the loan id from column 0 of this grid, and the contract id from column 0 of
  // the next one, so "ID" has to remain the first column in both.
  gridPrestamos = new TableControl(this, kIdPrestamos, wxSize(650, 150),
                                   {Col("ID", -1, CellKind::Text, 0), Col("Promotor", 150, CellKind::Text, 2),
                                    Col("Referencia", 100, CellKind::Text, 3), Col("Fecha", 100, CellKind::Date, 4),
                                    Col("TP", 50, CellKind::Text, 5), Col("Saldo", 100, CellKind::Money, 7, true),
                                    Col("Estatus", 120, CellKind::Text, 6)});
  gridContratos = new TableControl(this, kIdContratos, wxSize(550, 150),
                                   {Col("ID", -1, CellKind::Text, 0), Col("TP", 50, CellKind::Text, 1),
                                    Col("Descripcion", 350, CellKind::Text, 2),
                                    Col("Saldo", 120, CellKind::Money, 3)});
  listas->Add(gridPrestamos, 1, wxEXPAND | wxALL, 2);
  listas->Add(gridContratos, 0, wxEXPAND | wxALL, 2);
  raiz->Add(listas, 0, wxEXPAND);

  // Instalments.
  auto* cuotas = new wxStaticBoxSizer(wxVERTICAL, this, wxEmptyString);
  // Eight amount columns, each as wide as the largest amount: the dates
  // take what a date needs.
  std::vector<TableColumn> columnas = {Col("No.", 50, CellKind::Text, 0), Col("Fecha", 85, CellKind::Date, 1)};
  const char* importes[] = {"Capital", "Interes", "Moratorio", "IVA", "Capital P.", "Interes P.", "Moratorio P",
                            "IVA P."};
  // Sources run on from the date's: Capital (i = 0) takes 2 and "IVA P." (i = 7) takes 9. The two
  // IVA columns, i = 3 and i = 7, are the narrower ones.
  for (int i = 0; i < 8; ++i)
    columnas.push_back(Col(importes[i], (i == 3 || i == 7) ? 85 : 100, CellKind::Money, 2 + i, true));
  // The last three columns do not follow the source order: Estatus is 10, the days 13 and the
  // payment date 11. Source 12 is not shown.
  columnas.push_back(Col("Estatus", 100, CellKind::Text, 10));
  columnas.push_back(Col(U("Días"), 50, CellKind::Text, 13));
  columnas.push_back(Col("Fecha Pago", 85, CellKind::Date, 11));
  gridAmortizaciones = new TableControl(cuotas->GetStaticBox(), wxID_ANY, wxSize(1200, 300), columnas);
  cuotas->Add(gridAmortizaciones, 1, wxEXPAND);
  raiz->Add(cuotas, 1, wxEXPAND | wxALL, 2);
  for (TableControl* t : {gridPrestamos, gridContratos, gridAmortizaciones}) t->EnableEditing(false);

  // What the chosen loan owes at the calculation date.
  auto* adeudo = new wxStaticBoxSizer(wxVERTICAL, this, wxEmptyString);
  wxWindow* caja2 = adeudo->GetStaticBox();
  auto* celdas = new wxFlexGridSizer(8, 2, 2);
  // This and the next lambda add their control to `celdas` as they create it, so the order of the
  // calls below is the layout of the box. A call moved or left out shifts every cell after it.
  auto etiqueta = [&](const wxString& t) { celdas->Add(new wxStaticText(caja2, wxID_ANY, t), 0, wxALIGN_CENTER_VERTICAL); };
  // Amounts, and the days (at most five digits).
  auto importe = [&](const wxColour& fondo, const wxColour& texto, bool dias) {
    auto* t = new wxTextCtrl(caja2, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                             wxTE_READONLY | (dias ? 0 : wxTE_RIGHT));
    // The figures, worked by the server, take any length: never left blank.
    if (dias) t->SetMaxLength(5);
    if (dias)
      AnchoFijo(t, 8);
    else
      AnchoImporte(t);
    t->SetBackgroundColour(fondo);
    t->SetForegroundColour(texto);
    celdas->Add(t, 0, wxALIGN_CENTER_VERTICAL);
    return t;
  };
  const wxColour rojo(255, 0, 0);
  // Four label and figure pairs a row, each figure as wide as the largest
  // amount: "Total Pago:" stays beside its box.
  etiqueta("Saldo Venc.:");
  txtSaldoVencido = importe(kGris, rojo, false);
  etiqueta(U("  Interés:"));
  txtInteres = importe(kGris, rojo, false);
  etiqueta("  Moratorio:");
  txtMoratorio = importe(kGris, rojo, false);
  etiqueta("  Gto. Cobranza:");
  txtGastoCobranza = importe(kGris, rojo, false);
  etiqueta("  IVA:");
  txtIVA = importe(kGris, rojo, false);
  etiqueta("  Total Pago:");
  txtTotalPago = importe(rojo, wxColour(255, 255, 0), false);
  etiqueta(U("Fecha Cálculo:"));
  dpFechaCalculo = new wxDatePickerCtrl(caja2, kIdFechaCalculo, wxDateTime::Today(), wxDefaultPosition,
                                        wxSize(AnchoCaracteres(16), -1), wxDP_DROPDOWN | wxDP_SHOWCENTURY);
  // The default date as upper bound means no upper limit: a date after today can be chosen, to see
  // what will be owed then.
  dpFechaCalculo->SetRange(wxDateTime(1, wxDateTime::Jan, 1900), wxDefaultDateTime);
  celdas->Add(dpFechaCalculo, 0, wxALIGN_CENTER_VERTICAL);
  etiqueta("Dias:");
  txtDias = importe(kGris, rojo, true);
  adeudo->Add(celdas, 0, wxALL, 2);
  raiz->Add(adeudo, 0, wxEXPAND | wxALL, 2);

  SetSizer(raiz);
  AjustaAPantalla(this);
  CentreOnParent();

  // Tool events travel up from a toolbar to its parents, so binding on the dialog also catches the
  // two search buttons, which sit in small bars of their own. The grid events are bound on each
  // grid instead, because loans and contracts need different handlers.
  Bind(wxEVT_TOOL, &dlgConsultaSaldos::OnImprimirConsulta, this, kIdImprimir);
  Bind(wxEVT_TOOL, &dlgConsultaSaldos::OnAvales, this, kIdAvales);
  Bind(wxEVT_TOOL, &dlgConsultaSaldos::OnAvalados, this, kIdAvalados);
  Bind(wxEVT_TOOL, &dlgConsultaSaldos::OnHistorico, this, kIdHistorico);
  Bind(wxEVT_TOOL, &dlgConsultaSaldos::OnDevengamientoCaptacion, this, kIdDevCaptacion);
  Bind(wxEVT_TOOL, &dlgConsultaSaldos::OnExpediente, this, kIdExpediente);
  Bind(wxEVT_TOOL, &dlgConsultaSaldos::OnBuscarCliente, this, kIdBuscarCliente);
  Bind(wxEVT_TOOL, &dlgConsultaSaldos::OnBuscarGrupo, this, kIdBuscarGrupo);
  Bind(wxEVT_TOOL, &dlgConsultaSaldos::OnDevengamientoPrestamo, this, kIdDevPrestamo);
  Bind(wxEVT_TOOL, &dlgConsultaSaldos::OnDetalleCalculo, this, kIdDetalleCalculo);
  Bind(wxEVT_DATE_CHANGED, &dlgConsultaSaldos::OnFechaCalculoChanged, this, kIdFechaCalculo);
  gridPrestamos->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &dlgConsultaSaldos::OnPrestamosCellLeftClick, this);
  gridPrestamos->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgConsultaSaldos::OnPrestamosCellLeftDClick, this);
  gridContratos->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &dlgConsultaSaldos::OnContratosCellLeftClick, this);
  gridContratos->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgConsultaSaldos::OnContratosCellLeftDClick, this);
}

// ---------------------------------------------------------------- helpers

void dlgConsultaSaldos::Error(const wxString& mensaje) {
  // Returns nothing, which lets the void handlers warn and leave in one statement, `return
  // Error(...)`.
  wxMessageBox(mensaje, "Error", wxOK | wxCANCEL | wxICON_ERROR, this);
}

// Guard for the commands that make sense only for one member. In group mode it shows the message
// itself, so a caller just returns when it gets false.
bool dlgConsultaSaldos::ModoCliente() {
  if (!modoGrupo) return true;
  Error("Seleccione el cliente");
  return false;
}

bool dlgConsultaSaldos::Llena(TableControl* tabla, const SqlCall& llamada) {
  return LlenaTabla(this, tabla, llamada);
}

void dlgConsultaSaldos::LimpiaImportes() {
  for (wxTextCtrl* t : {txtSaldoVencido, txtInteres, txtMoratorio, txtGastoCobranza, txtIVA, txtTotalPago, txtDias})
    t->ChangeValue(wxEmptyString);
}

// Forgets the chosen loan and contract along with what was shown for them. The loan and contract
// grids keep their rows; whoever calls this refills or empties them as needed.
void dlgConsultaSaldos::LimpiaSeleccion() {
  prestamoId = 0;
  contratoId = 0;
  gridAmortizaciones->Model().Empty();
  gridAmortizaciones->ForceRefresh();
  LimpiaImportes();
}

// Falls back to today when the picker holds no valid date. The month is raised by one because
// wxDateTime counts from 0: December is 11 there and 12 in Fecha.
Fecha dlgConsultaSaldos::FechaCalculo() const {
  const wxDateTime d = FechaDelPicker(dpFechaCalculo);
  if (!d.IsValid()) return Fecha::Today();
  return Fecha(d.GetYear(), static_cast<int>(d.GetMonth()) + 1, d.GetDay());
}

// ---------------------------------------------------------------- member and group

void dlgConsultaSaldos::OnBuscarCliente(wxCommandEvent&) {
  // Tries the typed key first and opens the search dialog only when the key is empty or finds
  // nobody. The window returns to member mode and drops the former member, group and selection
  // before the search, so a failed search leaves no id that a command could use.
  modoGrupo = false;
  txtGrupo->ChangeValue(wxEmptyString);
  txtNombreGrupo->ChangeValue(wxEmptyString);
  clienteId = 0;
  grupoId = 0;
  LimpiaSeleccion();
  TraceLine("Buscar cliente en base a la captura ");
  TraceLine("Busca cliente");
  wxString clave = txtClave->GetValue().Upper().Trim().Trim(false);
  TraceLine(ToLatin1(clave));
  txtNombre->ChangeValue(wxEmptyString);
  try {
    // On a match the result is deliberately left in hand, as CargaCliente takes the id and the
    // name from it and then releases it.
    if (!clave.empty() && ExecRead(Sql("SELECT * from fclientexclave('%s');", clave), Echo::Bare) > 0) {
      CargaCliente(clave);
      return;
    }
    ClearResult();
  } catch (const AppError& e) {
    ClearResult();
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
    return;
  }
  TraceLine("Presentar dialogo y seleccionar ");
  {
    dlgBusqueda busca(this);
    busca.ShowModal();
  }
  // The dialog hands its choice back through the global gClaveCliente. The key is then looked up
  // in the same way as a typed one, so both paths end in CargaCliente.
  txtClave->ChangeValue(gClaveCliente);
  clave = txtClave->GetValue().Upper().Trim().Trim(false);
  // Nothing was chosen: the box goes back to gHomoclave, the text it shows when the window opens,
  // and the window stays without a member.
  if (clave.empty()) {
    clienteId = 0;
    txtClave->ChangeValue(gHomoclave);
    txtNombre->ChangeValue(wxEmptyString);
    return;
  }
  try {
    if (ExecRead(Sql("SELECT * from fclientexclave('%s');", clave), Echo::Bare) > 0) {
      CargaCliente(clave);
      return;
    }
    ClearResult();
  } catch (const AppError& e) {
    ClearResult();
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
    return;
  }
  // The key picked is no longer a member's.
  txtClave->ChangeValue(gHomoclave);
}

// Takes the member of the fclientexclave result in hand (at least one row).
void dlgConsultaSaldos::CargaCliente(const wxString& clave) {
  TraceLine("Encontro cliente");
  clienteId = CellInt(0, 0);
  txtNombre->ChangeValue(CellString(0, 1));
  // The id and the name have been copied out by now. The result has to be released before
  // FillMemberLoans and MuestraAvisos run queries of their own.
  ClearResult();
  txtClave->ChangeValue(clave);
  FillMemberLoans();
  // The notices come last, so the member's loans and contracts are already on screen behind the
  // boxes.
  MuestraAvisos();
}

// Every notice of type 1 in force, one box each, in date order.
void dlgConsultaSaldos::MuestraAvisos() {
  // The texts are collected first and shown after ClearResult, so no result is held while a box
  // waits for the user.
  std::vector<wxString> avisos;
  try {
    const int n = ExecRead(Sql("select texto, tablonid, tipotablonid from ftablon(%li) where vigente='VIGENTE' "
                               "order by tipotablonid, fechatablon;",
                               clienteId),
                           Echo::Bare);
    // The query sorts by type and then by date; with only type 1 kept, the rows that remain are in
    // date order.
    for (int r = 0; r < n; ++r)
      if (CellInt(r, 2) == 1) avisos.push_back(CellString(r, 0));
    ClearResult();
  } catch (const AppError& e) {
    ClearResult();
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
    return;
  }
  for (const wxString& aviso : avisos) {
    TraceLine("Encontro aviso Mostrarlo");
    wxMessageBox(aviso, "AVISO", wxOK | wxICON_INFORMATION, this);
  }
}

void dlgConsultaSaldos::FillMemberLoans() {
  TraceLine("Llena Grid");
  // The instalments and figures on screen belong to a loan of the old list, so they are cleared
  // before the new list comes in.
  LimpiaSeleccion();
  Llena(gridPrestamos, Sql("select * from fconsultaprestamos(%li);", clienteId));
  // The contract balances are asked for as of today. Changing the calculation date later does not
  // read them again; it affects only the figures of the chosen loan.
  Llena(gridContratos,
        Sql("select * from sconsultasaldod(%li, cast('%s' as date));", clienteId, Fecha::Today()));
}

void dlgConsultaSaldos::FillGroupLoans() {
  TraceLine("Llena Grid");
  LimpiaSeleccion();
  // These two functions fill the same grids as the member ones, so they have to return their
  // columns in the same positions.
  Llena(gridPrestamos, Sql("select * from fconsultaprestamosgrupales(%li);", grupoId));
  Llena(gridContratos,
        Sql("select * from sconsultasaldodgrupales(%li, cast('%s' as date));", grupoId, Fecha::Today()));
}

void dlgConsultaSaldos::OnBuscarGrupo(wxCommandEvent&) {
  // Group mode is set before the search and stays set even if no group is found. From here on
  // ModoCliente turns away the member commands until a member search is made.
  clienteId = 0;
  modoGrupo = true;
  txtClave->ChangeValue(gHomoclave);
  txtNombre->ChangeValue(wxEmptyString);
  LimpiaSeleccion();
  TraceLine("Busca grupo");
  TraceLine(ToLatin1(txtGrupo->GetValue().Upper()));
  // With the box empty the group comes from the search dialog, otherwise from the number typed.
  // Both ways end in FillGroupLoans once grupoId is known.
  if (txtGrupo->GetValue().Trim().Trim(false).empty()) {
    TraceLine("Presentar dialogo y seleccionar ");
    {
      dlgBusqueda busca(this);
      busca.ShowModal();
    }
    txtNombreGrupo->ChangeValue(gGrupoCliente);
    if (gGrupoCliente.empty()) return;
    const std::string nombre = ToLatin1(gGrupoCliente);
    // The first group of that name.
    for (const auto& [id, grupo] : gGrupos) {
      // The dialog gives back only a name, so the id is found by comparing it with the groups held
      // in gGrupos. The name was turned into Latin-1 above to be compared with the stored one. If
      // two groups share a name, the break keeps the first.
      if (nombre != grupo.nombre.c_str()) continue;
      TraceLine("Grupo " + std::to_string(id));
      txtGrupo->ChangeValue(wxString::Format("%i", id));
      grupoId = id;
      FillGroupLoans();
      TraceLine("Actualizando datos");
      break;
    }
    return;
  }
  TraceLine("Buscar grupo en base a la captura ");
  long numero = 0;
  try {
    // The typed group has to be a number. The conversion stands inside the try so that an AppError
    // from it is reported in the same box as one from the query.
    numero = static_cast<long>(ParseIntegerChecked(txtGrupo->GetValue()));
    TraceLine("Grupoid" + std::to_string(numero));
    if (ExecRead(Sql("SELECT * from fgrupoxclave(%li);", numero), Echo::Bare) == 0) {
      ClearResult();
      txtNombreGrupo->ChangeValue("NO ENCONTRADO");
      grupoId = 0;
      // LimpiaSeleccion has already emptied the instalments; the two lists are emptied here as
      // well, so the loans of the former member or group do not stay beside "NO ENCONTRADO".
      gridPrestamos->Model().Empty();
      gridContratos->Model().Empty();
      gridPrestamos->ForceRefresh();
      gridContratos->ForceRefresh();
      return;
    }
    grupoId = CellInt(0, 0);
    txtNombreGrupo->ChangeValue(CellString(0, 1));
    ClearResult();
  } catch (const AppError& e) {
    ClearResult();
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
    return;
  }
  FillGroupLoans();
  TraceLine("Actualizando datos");
}

// ---------------------------------------------------------------- loans, contracts and the date

void dlgConsultaSaldos::OnPrestamosCellLeftClick(wxGridEvent& event) {
  // Skip lets the grid carry out its own handling of the click, which moves the cursor to the
  // cell.
  event.Skip();
  SeleccionaPrestamo(event.GetRow());
}

void dlgConsultaSaldos::SeleccionaPrestamo(int fila) {
  // A click outside the rows of the model leaves the current loan as it is.
  if (fila < 0 || fila >= gridPrestamos->Model().RowCount()) return;
  prestamoId = static_cast<long>(gridPrestamos->Model().Integer(fila, 0));
  TraceLine("Llena Grid Presamoid" + std::to_string(prestamoId));
  // Loan ids from a group's list are passed to the group function and those from a member's list
  // to the member one; modoGrupo tells which list is on screen.
  Llena(gridAmortizaciones, modoGrupo ? Sql("select * from fconsultaamortizaciongrupal(%i);", prestamoId)
                                      : Sql("select * from fconsultaamortizacion(%i);", prestamoId));
  // SetValue raises no change event in wxWidgets, so the figures have to be worked out by the
  // explicit call that follows. A date picked for the former loan is thus dropped, and each chosen
  // loan starts from today.
  dpFechaCalculo->SetValue(wxDateTime::Today());
  CalculaAbono(Fecha::Today());
}

void dlgConsultaSaldos::CalculaAbono(const Fecha& fecha) {
  // Cleared before anything else, so with no loan chosen, or after an error in the query, the
  // boxes are blank instead of showing another loan's or date's figures.
  LimpiaImportes();
  if (prestamoId <= 0) return;
  try {
    const int n = ExecRead(modoGrupo ? Sql("select * from scalculoabonodgrupal(%i,'%s');", prestamoId, fecha)
                                     : Sql("select * from scalculoabonod(%i,'%s');", prestamoId, fecha),
                           Echo::Bare);
    // An empty result is not an error: with n = 0 each amount shows a formatted 0.0 and the days
    // stay blank. The lambda reads the result in hand, so every use of it has to come before
    // ClearResult.
    auto importe = [n](int col) { return FormatAmountText(n > 0 ? CellAmount(0, col) : 0.0); };
    txtSaldoVencido->ChangeValue(importe(2));
    txtInteres->ChangeValue(importe(3));
    txtMoratorio->ChangeValue(importe(4));
    // The boxes do not follow the order of the result: the collection cost is column 9, while the
    // IVA and the total after it are 5 and 6. The days are column 8, and column 7 is not shown.
    txtGastoCobranza->ChangeValue(importe(9));
    txtIVA->ChangeValue(importe(5));
    txtTotalPago->ChangeValue(importe(6));
    txtDias->ChangeValue(n > 0 ? CellString(0, 8) : wxString());
    ClearResult();
  } catch (const AppError& e) {
    ClearResult();
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
  }
}

void dlgConsultaSaldos::OnFechaCalculoChanged(wxDateEvent&) {
  TraceLine("Calculando Abono en base a fecha");
  // Only the amounts owed are worked out again; the instalments stay as read. Without a chosen
  // loan, CalculaAbono just leaves the boxes blank.
  CalculaAbono(FechaCalculo());
}

void dlgConsultaSaldos::OnContratosCellLeftClick(wxGridEvent& event) {
  // In group mode the handler returns before Skip, so the grid does not act on the click either
  // and its cursor stays where it was.
  if (!ModoCliente()) return;
  event.Skip();
  const int fila = event.GetRow();
  if (fila < 0 || fila >= gridContratos->Model().RowCount()) return;
  contratoId = static_cast<long>(gridContratos->Model().Integer(fila, 0));
  TraceLine("ContratoID " + std::to_string(contratoId));
}

void dlgConsultaSaldos::OnPrestamosCellLeftDClick(wxGridEvent& event) {
  const int fila = event.GetRow();
  if (fila < 0 || fila >= gridPrestamos->Model().RowCount()) return;
  // The row also becomes the current loan, so the toolbar commands used after closing the detail
  // window act on the loan just seen. The mode decides which detail window opens.
  prestamoId = static_cast<long>(gridPrestamos->Model().Integer(fila, 0));
  if (modoGrupo) {
    dlgConsultaPRDGrupal d(this, prestamoId);
    d.ShowModal();
    return;
  }
  TraceLine("tipo de movimiento " + ToLatin1(gridPrestamos->Text(fila, 0)));
  TraceLine("prestamoid " + std::to_string(prestamoId));
  dlgConsultaPRD d(this, prestamoId);
  d.ShowModal();
}

void dlgConsultaSaldos::OnContratosCellLeftDClick(wxGridEvent& event) {
  if (!ModoCliente()) return;
  const int fila = event.GetRow();
  if (fila < 0 || fila >= gridContratos->Model().RowCount()) return;
  // The movements window is given the member, the text of the TP column and the contract id, all
  // from the row itself; contratoId is neither needed nor changed here.
  const wxString tp = gridContratos->Text(fila, 1);
  TraceLine("tipo de movimiento " + ToLatin1(tp));
  TraceLine("clienteid " + std::to_string(clienteId));
  dlgConsultaHD d(this, clienteId, tp, static_cast<long>(gridContratos->Model().Integer(fila, 0)));
  d.ShowModal();
}

// ---------------------------------------------------------------- commands

void dlgConsultaSaldos::OnAvales(wxCommandEvent&) {
  if (!ModoCliente()) return;
  TraceLine("Desplegando avales");
  // A loan has to be chosen as well as a member, since the guarantors listed are those of one
  // loan.
  if (prestamoId <= 0) return Error("Seleccione el prestamo");
  TraceLine("prestamoid " + std::to_string(prestamoId));
  dlgAvalesConsultaSaldos d(this, static_cast<int>(prestamoId));
  d.ShowModal();
}

void dlgConsultaSaldos::OnAvalados(wxCommandEvent&) {
  if (!ModoCliente()) return;
  TraceLine("Desplegando avalados");
  // Here the member is the guarantor, so no loan has to be chosen: clienteId alone is enough.
  if (clienteId <= 0) return Error("Seleccione el cliente");
  TraceLine("clienteid " + std::to_string(clienteId));
  dlgAvaladosConsultaSaldos d(this, static_cast<int>(clienteId));
  d.ShowModal();
}

void dlgConsultaSaldos::OnHistorico(wxCommandEvent&) {
  if (!ModoCliente()) return;
  TraceLine("Desplegando historico de movimientos");
  if (clienteId <= 0) return Error("Seleccione el cliente");
  TraceLine("clienteid " + std::to_string(clienteId));
  dlgHistoricoCliente d(this, clienteId);
  d.ShowModal();
}

void dlgConsultaSaldos::OnDevengamientoCaptacion(wxCommandEvent&) {
  if (!ModoCliente()) return;
  TraceLine("Llena Grid ContratoID" + std::to_string(contratoId));
  // contratoId is set by a click on a contract and reset by each new search, so the user has to
  // choose a contract of the list now shown.
  if (contratoId <= 0) return Error("Seleccione el contrato");
  TraceLine("contratoid " + std::to_string(contratoId));
  dlgDevengaCapConsultaSaldos d(this, contratoId);
  d.ShowModal();
}

void dlgConsultaSaldos::OnExpediente(wxCommandEvent&) {
  TraceLine("Expediente");
  if (!ModoCliente()) return;
  if (clienteId <= 0) return Error("Seleccione el cliente");
  dlgClienteCons d(this, clienteId);
  d.ShowModal();
}

void dlgConsultaSaldos::OnDevengamientoPrestamo(wxCommandEvent&) {
  TraceLine("Desplegando Devengamiento");
  // There is no ModoCliente test here: a chosen loan is all that is asked for, in member or group
  // mode.
  if (prestamoId <= 0) return Error("Seleccione el registro");
  dlgConsultaDev d(this, prestamoId);
  d.ShowModal();
}

void dlgConsultaSaldos::OnDetalleCalculo(wxCommandEvent&) {
  if (prestamoId <= 0) return Error("Seleccione el registro");
  // Passes the date now in the picker, so the detail is for the same date as the figures in the
  // window.
  dlgDetalleCalculo d(this, prestamoId, FechaCalculo());
  d.ShowModal();
}

void dlgConsultaSaldos::OnImprimirConsulta(wxCommandEvent&) {
  // Prints the chosen loan, not the whole window: the text comes from the server by loan id, in
  // either mode. The file name is fixed, so each printing writes to the same path as the one
  // before.
  if (prestamoId < 1) return Error("Seleccione el registro");
  const wxString path = WorkPath("consultasaldos.pdf");
  try {
    wxBusyCursor ocupado;
    pdfxml doc;
    wxString cuerpo;
    const int n = ExecRead(modoGrupo ? Sql("SELECT * FROM fconsultasaldosxmlgrupal(%li);", prestamoId)
                                     : Sql("SELECT * FROM fconsultasaldosxml(%li);", prestamoId),
                           Echo::Bare);
    // Columns 0 and 1 give the page texts and column 3 the body. With no row the body stays empty
    // and the document is still made and opened.
    if (n > 0) {
      doc.SetPageTexts(CellString(0, 0), CellString(0, 1));
      cuerpo = CellString(0, 3);
    }
    ClearResult();
    AddMarkupPage(doc, cuerpo, 8);
    doc.SaveAsFile(path);
  } catch (const AppError& e) {
    ClearResult();
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
    return;
  }
  // Opened outside the try, after `ocupado` has been destroyed, so the normal cursor is back by
  // then. An error returns earlier, so a document that could not be made is not opened.
  OpenWithShell(path, this);
}
