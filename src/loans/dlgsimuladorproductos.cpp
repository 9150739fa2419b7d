/*
 * Runs a loan's payment schedule or a deposit's interest through database functions, fed from the
 * form, shows it in a table and exports it to PDF or CSV. Each page has its own grid; its PDF and
 * CSV take the rows that grid holds, while the PDF heading is a further query on the form. "PDF
 * AHORRO" instead prints a document the database returns. Cells are read from one current result,
 * so a routine copies what it needs before ClearResult. Failures arrive as AppError at the routine
 * that began the work, which shows them in an "Error" box.
 */
#include "dlgsimuladorproductos.h"

#include <wx/accel.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/odcombo.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "campos.h"
#include "data/catalogues.h"
#include "data/files.h"
#include "data/text.h"
#include "data/text_export.h"
#include "members/formulario.h"
#include "members/listas.h"
#include "shell/abrir_archivo.h"
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/iconos.h"
#include "shell/report.h"
#include "shell/report_tables.h"
#include "shell/session.h"
#include "table/table_control.h"

namespace {

// Needed for literals with accents: a plain char literal turned into a wxString is read in the
// encoding of the current locale, so UTF-8 bytes could come out garbled.
wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// A list's text up to its first blank (the key of a product or a user).
std::string Clave(const wxOwnerDrawnComboBox* lista) {
  // The lists show the key, one blank and the name, so "P01 Personal" gives "P01". A text without
  // a blank is returned whole, and an empty list gives an empty key. This relies on keys that hold
  // no blank themselves.
  const std::string texto = ToLatin1(lista->GetValue());
  return texto.substr(0, texto.find(' '));
}

long long EnteroDe(const wxTextCtrl* t) { return ParseIntegerChecked(t->GetValue()); }

// A date of a result as dd/mm/yyyy; a blank for none.
wxString TextoFecha(int fila, int col) {
  const Fecha f = Fecha::FromText(CellText(fila, col));
  return FromLatin1(Fecha::DisplayText(f.dmy));
}

wxString TextoImporte(int fila, int col) { return FormatAmountText(CellAmount(fila, col)); }

// A savings product's rate is yearly: its month is the twelfth of it, with
// two decimals ("0.50%").
wxString TasaMensualDeAnual(double anual) { return wxString::FromAscii(FormatFixed(anual / 12, 2).c_str()) + "%"; }

// The format takes a long long, the type ParseInteger must keep giving here; a cell holding 30
// reads "30 DIAS".
wxString Dias(const char* texto) { return wxString::Format("%lli DIAS", ParseInteger(texto)); }

// Gives the two cells that the two column widths in ImprimeEncabezado expect, so a row without a
// value still needs an empty second one.
wxArrayString Par(const wxString& etiqueta, const wxString& valor) {
  wxArrayString fila;
  fila.Add(etiqueta);
  fila.Add(valor);
  return fila;
}

wxArrayString Titulos(std::initializer_list<const char*> textos) {
  wxArrayString t;
  for (const char* s : textos) t.Add(s);
  return t;
}

const char* const kArchivoPrestamo = "simuladorprestamo.pdf";

// The block above a simulation's table: a label and its value a row, then
// the database's notice on a row of its own, in the label's column with no
// value, so that it runs whole across the page from the left margin (the
// value's column reaches the right margin).
void ImprimeEncabezado(pdfReporte& doc, const std::vector<wxArrayString>& filas) {
  // The two widths add up to the printable width, so a change to the label's 30 moves the value
  // column without pushing it past the margin.
  PrintPdfTableRows(doc, filas, {30, kAnchoImprimibleCarta - 30}, {0, 0}, 2);
}

// A simulation's schedule has no totals line: its last row is one more
// period and prints as the others do, neither bold nor set off by a rule.
void ImprimeTabla(pdfReporte& doc, const std::vector<wxArrayString>& filas, const std::vector<double>& anchos,
                  const wxArrayString& titulos, const std::vector<int>& alineacion, int puntos) {
  // The column count comes from the widths, so widths, titles and alignments must each have one
  // entry for every column of the rows. The two empty lists are what leaves the totals out.
  PrintPdfTableTotales(filas, {}, {}, anchos, doc, titulos, alineacion, static_cast<int>(anchos.size()), puntos);
}

}  // namespace

// ---------------------------------------------------------------- construction

dlgSimuladorProductosGrid::dlgSimuladorProductosGrid(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Simulador de productos", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  const int celda = wxALIGN_CENTER_VERTICAL | wxALL;
  auto etiqueta = [](wxWindow* p, wxFlexGridSizer* r, const wxString& texto, bool derecha) {
    r->Add(new wxStaticText(p, wxID_ANY, texto, wxDefaultPosition, wxDefaultSize, derecha ? wxALIGN_RIGHT : 0),
           0, wxALIGN_CENTER_VERTICAL | wxALL | (derecha ? wxALIGN_RIGHT : 0), 2);
  };

  // The member and the amount.
  auto* cabeza = new wxStaticBoxSizer(wxVERTICAL, this);
  wxWindow* c = cabeza->GetStaticBox();
  // Four columns hold two label and control pairs a row. Controls are added strictly in that
  // order, so one added or removed alone shifts all that follow.
  auto* rc = new wxFlexGridSizer(4, 0, 0);
  etiqueta(c, rc, "Sucursal:", true);
  cbSucursal = CreaLista(c, kIdSucursal, 200, false, *wxWHITE);
  std::vector<wxString> sucursales;
  for (const auto& [id, s] : gSucursales) sucursales.push_back(s.nombre.Wx());
  LlenaLista(cbSucursal, sucursales);
  MuestraEnLista(cbSucursal, gNombreSucursal.Upper());
  rc->Add(cbSucursal, 0, celda, 2);
  etiqueta(c, rc, "     Promotor:", true);
  cbPromotor = CreaLista(c, kIdPromotor, 300);
  std::vector<wxString> usuarios;
  // The series comes first and is followed by one blank because Clave cuts it out again for the
  // queries, and SeleccionaPromotor rebuilds this same text to choose an entry.
  for (const auto& [serie, u] : gUsuarios) usuarios.push_back(u.serie.Wx() + " " + u.nombre.Wx());
  LlenaLista(cbPromotor, usuarios);
  rc->Add(cbPromotor, 0, celda, 2);
  etiqueta(c, rc, "Nombre:", false);
  txtNombre = CampoTexto(c, 35, 36);
  rc->Add(txtNombre, 0, celda, 2);
  etiqueta(c, rc, "     Monto:", false);
  txtMonto = TextoCaptura(c, kCaracteresImporte, kCaracteresImporte + 1, wxTE_RIGHT);
  // ChangeValue sets the starting amount without sending a text event, unlike SetValue.
  txtMonto->ChangeValue(FormatAmountText(0.0));
  rc->Add(txtMonto, 0, celda, 2);
  cabeza->Add(rc, 0, 0, 0);
  raiz->Add(cabeza, 0, wxALL, 5);

  libro = new wxNotebook(this, wxID_ANY);
  raiz->Add(libro, 1, wxEXPAND);

  // A page: a group box with the inputs, the toolbar and the table.
  auto pagina = [&](const wxString& titulo, wxWindow*& caja, wxFlexGridSizer*& rejilla, wxBoxSizer*& columna) {
    wxScrolledWindow* p = PaginaDesplazable(libro, titulo);
    auto* borde = new wxBoxSizer(wxVERTICAL);
    auto* grupo = new wxStaticBoxSizer(wxVERTICAL, p);
    // The page's controls take the static box as parent, not the scrolled page, so they are
    // children of the box that surrounds them. The three references hand box, grid sizer and
    // column back to the caller, which reuses the same variables for the second page.
    caja = grupo->GetStaticBox();
    rejilla = new wxFlexGridSizer(4, 0, 0);
    grupo->Add(rejilla, 0, 0, 0);
    columna = grupo;
    borde->Add(grupo, 1, wxEXPAND | wxALL, 2);
    p->SetSizer(borde);
  };

  // Colocación.
  wxWindow* m = nullptr;
  wxFlexGridSizer* r = nullptr;
  wxBoxSizer* grupo = nullptr;
  pagina("     Colocación", m, r, grupo);
  etiqueta(m, r, "Tipo de prestamo:", true);
  cbTipoPrestamo = CreaLista(m, kIdTipoPrestamo, 300);
  std::vector<wxString> productos;
  // Inactive products are not offered, although the cache holds them as well.
  for (const auto& [clave, pa] : gProductosa)
    if (pa.activo) productos.push_back(pa.clave.Wx() + " " + pa.descripcion.Wx());
  LlenaLista(cbTipoPrestamo, productos);
  r->Add(cbTipoPrestamo, 0, celda, 2);
  etiqueta(m, r, U("Condición de Pago:"), false);
  cbCondicionPago = CreaLista(m, kIdCondicionPago, 250);
  std::vector<wxString> condiciones_;
  for (const auto& [id, cp] : gCondicionesPago) {
    // The ids are kept entry by entry beside the descriptions: LlamadaPrestamo uses the list's
    // selection as an index into them. Sorting or filtering one without the other would send the
    // wrong payment condition.
    condiciones.push_back(id);
    condiciones_.push_back(cp.descripcion.Wx());
  }
  LlenaLista(cbCondicionPago, condiciones_);
  r->Add(cbCondicionPago, 0, celda, 2);
  etiqueta(m, r, "No. Amortizaciones:", false);
  txtAmortizaciones = TextoCaptura(m, 3, 11);
  txtAmortizaciones->SetId(kIdAmortizaciones);
  r->Add(txtAmortizaciones, 0, celda, 2);
  etiqueta(m, r, U("     Periodo Días:"), false);
  txtPeriodoDias = TextoCaptura(m, 3, 11);
  txtPeriodoDias->SetId(kIdPeriodoDias);
  r->Add(txtPeriodoDias, 0, celda, 2);
  etiqueta(m, r, "Fecha de Entrega:", true);
  dpFechaEntrega = Fecha14(m, kIdFechaEntrega);
  r->Add(dpFechaEntrega, 0, celda, 2);
  etiqueta(m, r, "Fecha de Primer Pago:", true);
  dpFechaPrimerPago = Fecha14(m, kIdFechaPrimerPago);
  r->Add(dpFechaPrimerPago, 0, celda, 2);
  etiqueta(m, r, "Tasa Normal:", false);
  txtTasa = TextoCaptura(m, 10, 11, wxTE_RIGHT);
  txtTasa->SetId(kIdTasa);
  r->Add(txtTasa, 0, celda, 2);
  // Two blank labels fill the last row of the four column grid, where the rate has no second pair
  // beside it.
  etiqueta(m, r, " ", false);
  etiqueta(m, r, " ", false);
  barraColocacion = CreaBarra(m);
  barraColocacion->AddTool(kIdActualizarColocacion, " F2-Actualizar", HerramientaActualizar(), "Actualizar");
  barraColocacion->AddTool(kIdPdfColocacion, " PDF", HerramientaPdf(), "PDF");
  barraColocacion->AddTool(kIdCsvColocacion, " CSV", HerramientaCsv(), "CSV");
  barraColocacion->AddTool(kIdPdfAhorro, " PDF AHORRO", HerramientaPdf(), "PDF AHORRO");
  barraColocacion->Realize();
  grupo->Add(barraColocacion, 0, wxEXPAND);
  std::vector<TableColumn> cl = {{"No.", 70},
                                 {"Fecha", 125},
                                 {"Capital", 125, CellKind::Money},
                                 {U("Interés"), 125, CellKind::Money},
                                 {"IVA", 125, CellKind::Money},
                                 {"Total", 125, CellKind::Money},
                                 {"Saldo", 125, CellKind::Money}};
  // Columns 2 to 5 are Capital, Interés, IVA and Total. Saldo, column 6, is left out because
  // LlenaGridColocacion leaves its cell empty when the balance is negative.
  for (size_t i = 2; i < 6; ++i) cl[i].redNegatives = true;
  gridColocacion = new TableControl(m, wxID_ANY, wxSize(850, 350), cl);
  gridColocacion->EnableEditing(false);
  grupo->Add(gridColocacion, 1, wxEXPAND);

  // Captación.
  pagina(U("Captación"), m, r, grupo);
  etiqueta(m, r, "Tipo de movimiento:", true);
  cbTipoMovimiento = CreaLista(m, kIdTipoMovimiento, 300);
  std::vector<wxString> ahorros;
  // Only active products of classification 2 can be simulated here; the others in gProductosp
  // never reach the list.
  for (const auto& [clave, pp] : gProductosp)
    if (pp.clasificacionproductoid == 2 && pp.activo) ahorros.push_back(pp.clave.Wx() + " " + pp.descripcion.Wx());
  LlenaLista(cbTipoMovimiento, ahorros);
  r->Add(cbTipoMovimiento, 0, celda, 2);
  etiqueta(m, r, U("Plazo en Días:"), false);
  txtPlazo = TextoCaptura(m, 5, 11);
  r->Add(txtPlazo, 0, celda, 2);
  etiqueta(m, r, "Fecha de Deposito:", true);
  dpFechaDeposito = Fecha14(m, kIdFechaDeposito);
  r->Add(dpFechaDeposito, 0, celda, 2);
  etiqueta(m, r, " ", false);
  etiqueta(m, r, " ", false);
  barraCaptacion = CreaBarra(m);
  barraCaptacion->AddTool(kIdActualizarCaptacion, " F2-Actualizar", HerramientaActualizar(), "Actualizar");
  barraCaptacion->AddTool(kIdPdfCaptacion, " PDF", HerramientaPdf(), "PDF");
  barraCaptacion->AddTool(kIdCsvCaptacion, " CSV", HerramientaCsv(), "CSV");
  barraCaptacion->Realize();
  grupo->Add(barraCaptacion, 0, wxEXPAND);
  std::vector<TableColumn> cc = {{"Fecha", 170},
                                 {"Dias", 200},
                                 {"Int. Bruto", 150, CellKind::Money},
                                 {"Isr", 150, CellKind::Money},
                                 {"Int. Neto", 150, CellKind::Money}};
  for (size_t i = 2; i < 5; ++i) cc[i].redNegatives = true;
  gridCaptacion = new TableControl(m, wxID_ANY, wxSize(850, 350), cc);
  gridCaptacion->EnableEditing(false);
  grupo->Add(gridCaptacion, 1, wxEXPAND);
  libro->SetSelection(0);

  SetSizer(raiz);
  AjustaAPantalla(this);

  // F2 has an id of its own, apart from those of the two refresh tools, because its target depends
  // on the page shown when it is pressed; OnTeclaF2 decides.
  wxAcceleratorEntry teclas[2];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F2, kIdTeclaF2);
  SetAcceleratorTable(wxAcceleratorTable(2, teclas));
  // Tool clicks and accelerator keys both arrive as wxEVT_MENU and travel up from the toolbars to
  // the dialog, so one binding by id serves each command. The ids must therefore differ between
  // the two pages.
  Bind(wxEVT_MENU, &dlgSimuladorProductosGrid::OnPdfColocacion, this, kIdPdfColocacion);
  Bind(wxEVT_MENU, &dlgSimuladorProductosGrid::OnPdfAhorro, this, kIdPdfAhorro);
  Bind(wxEVT_MENU, &dlgSimuladorProductosGrid::OnCsvColocacion, this, kIdCsvColocacion);
  Bind(wxEVT_MENU, &dlgSimuladorProductosGrid::OnActualizarCaptacion, this, kIdActualizarCaptacion);
  Bind(wxEVT_MENU, &dlgSimuladorProductosGrid::OnPdfCaptacion, this, kIdPdfCaptacion);
  Bind(wxEVT_MENU, &dlgSimuladorProductosGrid::OnCsvCaptacion, this, kIdCsvCaptacion);
  Bind(wxEVT_MENU, &dlgSimuladorProductosGrid::OnActualizarColocacion, this, kIdActualizarColocacion);
  Bind(wxEVT_MENU, &dlgSimuladorProductosGrid::OnAyuda, this, kIdAyuda);
  Bind(wxEVT_MENU, &dlgSimuladorProductosGrid::OnTeclaF2, this, kIdTeclaF2);
  cbTipoPrestamo->Bind(wxEVT_COMBOBOX, &dlgSimuladorProductosGrid::OnTipoPrestamoChanged, this);
  cbSucursal->Bind(wxEVT_COMBOBOX, [](wxCommandEvent&) { TraceLine("Sucursal"); });
  cbPromotor->Bind(wxEVT_COMBOBOX, [](wxCommandEvent&) { TraceLine("Promotor"); });
  cbCondicionPago->Bind(wxEVT_COMBOBOX, [](wxCommandEvent&) { TraceLine("Condicion de pago"); });
  // Bound to the controls after they are built, so nothing sent during their construction reaches
  // the handlers that move the first payment date.
  txtAmortizaciones->Bind(wxEVT_TEXT, &dlgSimuladorProductosGrid::OnAmortizacionesChanged, this);
  txtPeriodoDias->Bind(wxEVT_TEXT, &dlgSimuladorProductosGrid::OnPeriodoDiasChanged, this);
  dpFechaEntrega->Bind(wxEVT_DATE_CHANGED, &dlgSimuladorProductosGrid::OnFechaEntregaChanged, this);

  gridColocacion->SetFocus();
  SeleccionaPromotor();
}

// Chooses the user of the session as promoter by comparing gUsuario with each series, exactly and
// with regard to case. Without a match the list stays as it was.
void dlgSimuladorProductosGrid::SeleccionaPromotor() {
  const std::string usuario = ToLatin1(gUsuario);
  for (const auto& [serie, u] : gUsuarios) {
    if (usuario == u.serie.c_str()) {
      TraceLine(std::string("Promotor") + u.serie.c_str());
      // Must be built just as the entries were in the constructor, or the text would match no
      // entry.
      cbPromotor->SetValue(u.serie.Wx() + " " + u.nombre.Wx());
      return;
    }
  }
}

// The rows come back as the formatted text on screen, in a copy of their own, so dates and amounts
// in the exports match the table and nothing is calculated again.
std::vector<wxArrayString> dlgSimuladorProductosGrid::FilasColocacion() const {
  return gridColocacion->Model().Rows();
}

std::vector<wxArrayString> dlgSimuladorProductosGrid::FilasCaptacion() const {
  return gridCaptacion->Model().Rows();
}

void dlgSimuladorProductosGrid::Error(const wxString& texto) {
  wxMessageBox(texto, "Error", wxOK | wxICON_ERROR, this);
}

// The list holds names only, so the id is found again by exact name. Should two branches share a
// name, the first in the catalogue's order wins; a text that matches none gives 0.
int dlgSimuladorProductosGrid::BuscaSucursal() const {
  const std::string nombre = ToLatin1(cbSucursal->GetValue());
  for (const auto& [id, s] : gSucursales)
    if (nombre == s.nombre.c_str()) return s.sucursalid;
  return 0;
}

// ---------------------------------------------------------------- loans

SqlCall dlgSimuladorProductosGrid::LlamadaPrestamo(const char* funcion, int sucursal) const {
  const int sel = cbCondicionPago->GetSelection();
  // With nothing chosen the selection is negative and the condition goes out as 0. The upper bound
  // keeps the index within the ids gathered in the constructor.
  const int condicion = sel >= 0 && sel < static_cast<int>(condiciones.size()) ? condiciones[static_cast<size_t>(sel)] : 0;
  const std::string formato =
      std::string("select * from ") + funcion + "(%i,'%s', %f, %i, %i,'%s', %i, '%s', %f);";
  // The rate comes from the field, not from the product, so a rate changed by hand is the one
  // simulated.
  return Sql(formato.c_str(), sucursal, Clave(cbTipoPrestamo), ImporteDe(txtMonto),
             EnteroDe(txtAmortizaciones), EnteroDe(txtPeriodoDias), FechaDe(dpFechaEntrega), condicion,
             FechaDe(dpFechaPrimerPago), TasaDe(txtTasa));
}

void dlgSimuladorProductosGrid::LlenaGridColocacion() {
  TraceLine("Llena Grid");
  TableModel& m = gridColocacion->Model();
  // Emptied before the query, so a failed run cannot leave an earlier schedule standing as if it
  // belonged to the new inputs.
  m.Empty();
  sucursalId = BuscaSucursal();
  try {
    // The call is built inside the try as well, so an AppError raised while the form is read ends
    // in the same box as one from the query.
    const int n = ExecRead(LlamadaPrestamo("fsimuladorprestamo", sucursalId), Echo::Bare);
    for (int i = 0; i < n; ++i) {
      // The balance after the payment is column 2 less the capital in column 3: 1000.00 less
      // 250.00 shows 750.00. Rounding to cents comes before the sign test, so a tiny binary
      // remainder below zero does not blank the final balance. A truly negative one leaves the
      // cell empty.
      const double saldo = RoundCents(CellAmount(i, 2) - CellAmount(i, 3));
      m.AddRow({CellString(i, 0), TextoFecha(i, 1), TextoImporte(i, 3), TextoImporte(i, 4), TextoImporte(i, 5),
                TextoImporte(i, 6), saldo >= 0 ? FormatAmountText(saldo) : wxString()});
    }
    ClearResult();
  } catch (const AppError& e) {
    ClearResult();
    // Rows added before the failure are dropped, and the grid is repainted before the modal box
    // opens, so no partial schedule stands behind it.
    m.Empty();
    gridColocacion->ForceRefresh();
    Error(e.Message());
    return;
  }
  gridColocacion->EnableEditing(false);
  gridColocacion->ForceRefresh();
}

// Appends the heading rows to encabezadoColocacion and never empties it, so the caller must clear
// it first. It throws when the query gives no row; the caller catches that and prints nothing.
void dlgSimuladorProductosGrid::EncabezadoColocacion() {
  TraceLine("Encabezado");
  const int n = ExecRead(
      Sql("select * from fsimuladorprestamoencabezado('%s', '%s', '%s', %f, %i, %i, '%s');",
          ToLatin1(txtNombre->GetValue().Upper()), Clave(cbPromotor), Clave(cbTipoPrestamo),
          ImporteDe(txtMonto), EnteroDe(txtAmortizaciones), EnteroDe(txtPeriodoDias),
          FechaDe(dpFechaEntrega)),
      Echo::Bare);
  if (n < 1) {
    // The result is released before the throw, as the ClearResult at the end is then not reached.
    ClearResult();
    throw AppError(U("La simulación no tiene encabezado: revise el Tipo de prestamo"));
  }
  encabezadoColocacion.push_back(Par("NOMBRE:", CellString(0, 0)));
  encabezadoColocacion.push_back(Par("PROMOTOR:", CellString(0, 1)));
  encabezadoColocacion.push_back(Par("TIPO PRESTAMO:", CellString(0, 2)));
  encabezadoColocacion.push_back(Par("MONTO:", TextoImporte(0, 3)));
  // A loan's rate is monthly, as the loans charge it: shown as typed, every
  // digit that the schedule used ("4.50%", "2.125%").
  encabezadoColocacion.push_back(Par("TASA MENSUAL:", TextoTasa(TasaDe(txtTasa)) + "%"));
  encabezadoColocacion.push_back(Par("NUMERO DE PAGOS:", CellString(0, 5)));
  encabezadoColocacion.push_back(Par("PERIODICIDAD PAGO:", Dias(CellText(0, 6))));
  encabezadoColocacion.push_back(Par("PLAZO:", Dias(CellText(0, 8))));
  encabezadoColocacion.push_back(Par("", ""));
  // The notice goes in the label's place with an empty value, the form in which ImprimeEncabezado
  // lets it run across the page; the blank rows around it set it apart.
  encabezadoColocacion.push_back(Par(CellString(0, 9), ""));
  encabezadoColocacion.push_back(Par("", ""));
  // Only after the last cell has been copied into a row, since the Cell calls read from this
  // result.
  ClearResult();
}

void dlgSimuladorProductosGrid::OnActualizarColocacion(wxCommandEvent&) {
  LlenaGridColocacion();
  TraceLine("Actualizando datos");
}

void dlgSimuladorProductosGrid::OnTipoPrestamoChanged(wxCommandEvent& event) {
  TraceLine(std::to_string(event.GetInt()));
  const std::string clave = Clave(cbTipoPrestamo);
  for (const auto& [k, pa] : gProductosa) {
    TraceLine(pa.descripcion.c_str());
    if (clave == pa.clave.c_str()) {
      TraceLine(std::string("Producto ") + pa.clave.c_str());
      // Choosing a product replaces whatever rate was typed with the product's normal rate, which
      // can then be edited. With no matching key the field keeps its value.
      txtTasa->ChangeValue(TextoTasa(pa.tasanormal));
      return;
    }
  }
}

void dlgSimuladorProductosGrid::AplicaPrimerPago() {
  // Recomputed as the person types: days that do not read yet move no date.
  long long dias = 0;
  if (!TryParseInteger(txtPeriodoDias->GetValue(), dias)) return;
  // Counted from the delivery date, not from the first payment date shown, so repeated calls while
  // typing do not add up: typing 3 and then 30 ends at delivery plus 30 days.
  PonFechaMasDias(dpFechaPrimerPago, FechaDe(dpFechaEntrega), dias);
}

void dlgSimuladorProductosGrid::OnAmortizacionesChanged(wxCommandEvent&) {
  // The number of payments does not enter the date; this only repeats the calculation from the
  // days and the delivery date.
  if (!SinCapturar(txtAmortizaciones)) AplicaPrimerPago();
}

void dlgSimuladorProductosGrid::OnPeriodoDiasChanged(wxCommandEvent&) {
  if (!SinCapturar(txtPeriodoDias)) AplicaPrimerPago();
}

void dlgSimuladorProductosGrid::OnFechaEntregaChanged(wxDateEvent&) {
  // A new delivery date asks for both fields before it moves the first payment, and names only the
  // first one missing. The text handlers stay silent in that case, since a box at each keystroke
  // would interrupt the typing.
  if (SinCapturar(txtAmortizaciones)) {
    wxMessageBox("No ha especificado el No. de Amortizaciones", U("Información"), wxOK | wxICON_INFORMATION, this);
    return;
  }
  if (SinCapturar(txtPeriodoDias)) {
    wxMessageBox("No ha especificado el Periodo de Pago", U("Información"), wxOK | wxICON_INFORMATION, this);
    return;
  }
  AplicaPrimerPago();
}

// ---------------------------------------------------------------- savings

void dlgSimuladorProductosGrid::LlenaGridCaptacion() {
  TraceLine("Llena Grid");
  TableModel& m = gridCaptacion->Model();
  // Follows the same order as the loan schedule: empty, query, copy the cells, release the result,
  // repaint.
  m.Empty();
  sucursalId = BuscaSucursal();
  try {
    const int n = ExecRead(Sql("select * from fsimuladorcaptacion(%i, '%s', %f, %i,'%s');", sucursalId,
                               Clave(cbTipoMovimiento), ImporteDe(txtMonto), EnteroDe(txtPlazo),
                               FechaDe(dpFechaDeposito)),
                           Echo::Bare);
    for (int i = 0; i < n; ++i)
      m.AddRow({TextoFecha(i, 0), CellString(i, 1), TextoImporte(i, 2), TextoImporte(i, 3), TextoImporte(i, 4)});
    ClearResult();
  } catch (const AppError& e) {
    ClearResult();
    // Leaves an empty table rather than part of one when a row fails midway.
    m.Empty();
    gridCaptacion->ForceRefresh();
    Error(e.Message());
    return;
  }
  gridCaptacion->EnableEditing(false);
  gridCaptacion->ForceRefresh();
}

// Like its loan counterpart it only appends, so encabezadoCaptacion must be cleared before the
// call, and a query without rows throws.
void dlgSimuladorProductosGrid::EncabezadoCaptacion() {
  TraceLine("Encabezado");
  const int n = ExecRead(
      Sql("select * from fsimuladorcaptacionencabezado('%s', '%s', '%s', %f, %i, '%s');",
          ToLatin1(txtNombre->GetValue().Upper()), Clave(cbPromotor), Clave(cbTipoMovimiento),
          ImporteDe(txtMonto), EnteroDe(txtPlazo), FechaDe(dpFechaDeposito)),
      Echo::Bare);
  if (n < 1) {
    ClearResult();
    throw AppError(U("La simulación no tiene encabezado: revise el Tipo de movimiento"));
  }
  encabezadoCaptacion.push_back(Par("NOMBRE:", CellString(0, 0)));
  encabezadoCaptacion.push_back(Par("PROMOTOR:", CellString(0, 1)));
  encabezadoCaptacion.push_back(Par("TIPO DE MOV.:", CellString(0, 2)));
  encabezadoCaptacion.push_back(Par("MONTO:", TextoImporte(0, 3)));
  // Column 4 carries a yearly rate, unlike the monthly one of loans, and is divided by 12: 6
  // prints as "0.50%".
  encabezadoCaptacion.push_back(Par("TASA MENSUAL:", TasaMensualDeAnual(CellNumber(0, 4))));
  encabezadoCaptacion.push_back(Par("PLAZO:", Dias(CellText(0, 5))));
  encabezadoCaptacion.push_back(Par("", ""));
  encabezadoCaptacion.push_back(Par(CellString(0, 6), ""));
  encabezadoCaptacion.push_back(Par("", ""));
  ClearResult();
}

void dlgSimuladorProductosGrid::OnActualizarCaptacion(wxCommandEvent&) {
  LlenaGridCaptacion();
  TraceLine("Actualizando datos");
}

void dlgSimuladorProductosGrid::OnTeclaF2(wxCommandEvent& event) {
  // Both pages' tools read "F2-Actualizar": the key refreshes the one shown.
  if (libro->GetCurrentPage() && libro->GetCurrentPage()->IsDescendant(gridCaptacion))
    OnActualizarCaptacion(event);
  else
    OnActualizarColocacion(event);
}

// ---------------------------------------------------------------- exports

void dlgSimuladorProductosGrid::OnPdfColocacion(wxCommandEvent&) {
  TraceLine("PDF");
  const wxString ruta = WorkPath(kArchivoPrestamo);
  try {
    wxBusyCursor ocupado;
    // EncabezadoColocacion only appends, so without this a second PDF would repeat the first one's
    // heading, or carry rows left by an attempt that failed.
    encabezadoColocacion.clear();
    EncabezadoColocacion();
    pdfReporte doc("SIMULADOR DE PRODUCTOS DE PRESTAMO");
    doc.AliasNbPages("{nb}");
    ImprimeEncabezado(doc, encabezadoColocacion);
    // Seven widths, titles and alignments for the seven grid columns; the widths add up to 200. A
    // column added to the grid needs an entry in each list.
    ImprimeTabla(doc, FilasColocacion(), {20, 30, 30, 30, 30, 30, 30},
                 Titulos({"NO", "FECHA", "CAPITAL", "INTERES", "IVA", "TOTAL", "SALDO"}), {1, 1, 2, 2, 2, 2, 2}, 8);
    doc.SaveAsFile(ruta);
  } catch (const AppError& e) {
    ClearResult();
    Error(e.Message());
    return;
  }
  // Outside the try and after it, so the file is opened only once it was saved, and the busy
  // cursor, which ends with the block, is already gone.
  OpenWithShell(ruta, this);
}

void dlgSimuladorProductosGrid::OnPdfCaptacion(wxCommandEvent&) {
  TraceLine("PDF");
  const wxString ruta = WorkPath("simuladorcaptacion.pdf");
  try {
    wxBusyCursor ocupado;
    encabezadoCaptacion.clear();
    EncabezadoCaptacion();
    pdfReporte doc("SIMULADOR DE PRODUCTOS DE CAPTACION ");
    doc.AliasNbPages("{nb}");
    ImprimeEncabezado(doc, encabezadoCaptacion);
    // Five entries in each list for the five savings columns, again 200 wide in total.
    ImprimeTabla(doc, FilasCaptacion(), {40, 40, 40, 40, 40},
                 Titulos({"FECHA", "DIAS", "INT. BRUTO", "ISR", "INT. NETO"}), {1, 1, 2, 2, 2}, 5);
    doc.SaveAsFile(ruta);
  } catch (const AppError& e) {
    ClearResult();
    Error(e.Message());
    return;
  }
  OpenWithShell(ruta, this);
}

void dlgSimuladorProductosGrid::OnPdfAhorro(wxCommandEvent&) {
  const wxString ruta = WorkPath(kArchivoPrestamo);
  try {
    wxBusyCursor ocupado;
    // The document is built by the database from the form's values, so unlike the other loan PDF
    // it uses neither the grid's rows nor the heading query.
    const int n = ExecRead(LlamadaPrestamo("fsimuladorprestamoxml", sucursalId), Echo::Bare);
    if (n < 1) {
      ClearResult();
      throw AppError(U("La simulación no devolvió el documento"));
    }
    pdfxml doc;
    doc.SetPageTexts(CellString(0, 0), CellString(0, 1));
    // Copied into a string of its own because the result is released before the pages are laid
    // out.
    const wxString documento = CellString(0, 3);
    ClearResult();
    doc.SetLineHeight(10);
    AddMarkupPage(doc, documento, 8);
    doc.SaveAsFile(ruta);
  } catch (const AppError& e) {
    ClearResult();
    Error(e.Message());
    return;
  }
  OpenWithShell(ruta, this);
}

namespace {

void EscribeCsv(wxWindow* ventana, const wxString& archivo, const wxString& titulo,
                const std::vector<wxArrayString>& filas) {
  TraceLine("Generar Archivo CSV");
  const wxString ruta = ExportPath(archivo);
  try {
    // The whole writing stands in the try, Commit included, so a failure at the very end also
    // reaches the box and the file is not opened.
    TextFileWriter out(ruta, TextEncoding::Latin1);
    out.Line(titulo);
    // The separator must stay the one used in the title lines of the callers, or headings and
    // columns would no longer line up.
    WriteRows(out, filas, '|');
    out.Commit();
  } catch (const AppError& e) {
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, ventana);
    return;
  }
  OpenWithShell(ruta, ventana);
}

}  // namespace

void dlgSimuladorProductosGrid::OnCsvColocacion(wxCommandEvent&) {
  // The title names the seven grid columns in their order; the rows are written as they stand, so
  // an empty table gives a file with the title alone.
  EscribeCsv(this, "simuladorprestamo.csv", "NO|FECHA|CAPITAL|INTERES|IVA|TOTAL|SALDO", FilasColocacion());
}

void dlgSimuladorProductosGrid::OnCsvCaptacion(wxCommandEvent&) {
  // Five titles for the five savings columns, to be kept in the order LlenaGridCaptacion fills
  // them.
  EscribeCsv(this, "simuladorcaptacion.csv", "FECHA|DIAS|INT. BRUTO|ISR|INT. NETO", FilasCaptacion());
}

void dlgSimuladorProductosGrid::OnAyuda(wxCommandEvent&) { ShowHelpSection(263); }
