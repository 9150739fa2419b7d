/*
 * Edits the terms of a new or stored contract together with its related persons. The constructor
 * builds the lists, closes the fields, loads the contract and binds the handlers last. Promoters,
 * products, statuses and linked accounts each have a vector parallel to their list, and a chosen
 * position becomes a key or id only through it. The product's classification decides, through
 * kClasificaciones, which fields open. Persons are edited in the shared working list
 * gBeneficiarios, and each change flags the contract; the save copies the form into the record,
 * validates it and writes it only when it is flagged as modified.
 */
#include "dlgcontrato.h"

#include <tuple>

#include <wx/accel.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/records/cliente.h"
#include "data/text.h"
#include "dlgbeneficiario.h"
#include "loans/campos.h"
#include "members/formulario.h"
#include "members/iconos_expedientes.h"
#include "members/listas.h"
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/iconos.h"
#include "shell/imagenes.h"
#include "shell/session.h"

namespace {

// The literals hold UTF-8 text such as "Acción"; without this conversion wxString would read their
// bytes in the current locale.
wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

void Traza(const std::string& etiqueta, long long valor) { TraceLine(etiqueta + std::to_string(valor)); }

// The maturity actions; the stored value is the position.
const char* const kAcciones[] = {
    "<NO APLICA>",
    "Retiro de Capital+Interes",
    "Retiro de Interes Parcial y Capital al Vencimiento",
    "Reinversion de Capital+Interes",
    "Retiro de Interes y Reinversion de Capital",
};

// Which terms each product classification leaves editable.
struct Campos {
  // The status has two flags: estatusEleccion applies after a product is chosen, estatusApertura
  // when a stored contract is opened.
  bool fechaContrato, vencimiento, monto, tasa, accion, cuentaEje, estatusEleccion, estatusApertura;
  // Counts from 0 in the list and is not a status id; the two constants below are ids.
  int posicionEstatus;  // the status a product choice selects (position in the list)
};
// The row is the classification less one. An investment, 2, reads the second row: every term
// opens, but the status is closed after a product choice and open on a stored contract. Rows must
// stay in classification order.
const Campos kClasificaciones[] = {
    {true, false, false, false, false, false, false, false, 0},  // 1 savings on demand
    {true, true, true, true, true, true, false, true, 3},        // 2 fixed-term investment
    {false, false, false, false, false, false, false, false, 0}, // 3 share capital
    {true, true, true, true, false, false, false, false, 0},     // 4 leasing
};

// Null for a classification outside 1 to 4, so a caller has to test the result before using it.
const Campos* CamposDe(int clasificacion) {
  if (clasificacion < 1 || clasificacion > 4) return nullptr;
  return &kClasificaciones[clasificacion - 1];
}

constexpr int kEstatusEnTramite = 5;
constexpr int kEstatusVigente = 4;

}  // namespace

// ---------------------------------------------------------------- building

dlgContrato::dlgContrato(wxWindow* parent, long cliente, long contrato_, const Contrato& c)
    : wxDialog(parent, wxID_ANY, "Apertura de contrato y relaciones", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      clienteid(cliente),
      contratoid(contrato_),
      contrato(c) {
  // Everything after this uses the controls, which are null until they are built.
  Construye();
  DeshabilitaTodo();
  // Promoter and product are reopened by hand because Habilita never touches them; without this no
  // product could be chosen, and the other terms would stay closed.
  cbPromotor->Enable();
  cbProducto->Enable();
  // Either sign is enough for a new contract: a record flagged as new or an id that is not
  // positive.
  if (contrato.isNew || contratoid <= 0)
    AbreNuevo();
  else
    AbreExistente();
  // Bound after the form is filled, so that filling it cannot run a handler that writes to the
  // contract.
  Enlaza();
  renglon = -1;
  wxAcceleratorEntry teclas[2];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F10, kIdGuardar);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  SetAcceleratorTable(wxAcceleratorTable(2, teclas));
}

void dlgContrato::Construye() {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  barra->AddTool(kIdGuardar, " F10-Guardar", ImagenPrograma("tool_guardar"), " Guardar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* caja = new wxStaticBoxSizer(wxVERTICAL, this);
  wxWindow* m = caja->GetStaticBox();
  auto* rejilla = new wxFlexGridSizer(4, 2, 4);
  caja->Add(rejilla, 0, wxALL, 4);
  auto etiqueta = [&](const char* texto) {
    rejilla->Add(new wxStaticText(m, wxID_ANY, U(texto)), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 3);
  };
  auto control = [&](wxWindow* w) { rejilla->Add(w, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3); };
  auto vacio = [&] { rejilla->Add(new wxStaticText(m, wxID_ANY, " "), 0, wxALL, 3); };

  etiqueta("Promotor:");
  control(cbPromotor = CreaLista(m, kIdPromotor, 350));
  etiqueta("Producto:");
  control(cbProducto = CreaLista(m, kIdProducto, 350));
  etiqueta("No. Contrato:");
  control(txtNoContrato = CampoTexto(m, 10, 11, wxTE_RIGHT));
  // The grid has four columns, a label and a control twice over. These two blanks fill the other
  // half of the row, so that the next label starts a new one; without them the pairs below would
  // shift.
  vacio();
  vacio();
  etiqueta("Fecha Contrato:");
  control(dpFechaContrato = Fecha14(m, kIdFechaContrato));
  etiqueta("Vencimiento:");
  control(dpVencimiento = Fecha14(m, kIdVencimiento));
  etiqueta("Monto:");
  control(txtMonto = CampoTexto(m, kCaracteresImporte, kCaracteresImporte + 1, wxTE_RIGHT));
  etiqueta("Tasa:");
  control(txtTasa = CampoTexto(m, 15, 16, wxTE_RIGHT));
  etiqueta("Acción al Venc.:");
  control(cbAccion = CreaLista(m, kIdAccion, 350, false, *wxWHITE));
  vacio();
  vacio();
  etiqueta("Cta Eje ligada:");
  control(cbCuentaEje = CreaLista(m, kIdCuentaEje, 200, false, *wxWHITE));
  etiqueta("Estatus:");
  control(cbEstatus = CreaLista(m, kIdEstatus, 200, false, *wxWHITE));
  vacio();
  vacio();
  raiz->Add(caja, 0, wxEXPAND | wxALL, 5);

  // The lists' entries.
  std::vector<wxString> textos;
  // Value and text are added in the same pass, so position n in the list is entry n of
  // promotores_. Products and statuses below follow the same rule; sorting or filtering only one
  // side would save the wrong key.
  for (const auto& u : gUsuarios) {
    promotores_.push_back(u.first);
    textos.push_back(u.second.nombre.Wx());
  }
  LlenaLista(cbPromotor, textos);
  textos.clear();
  for (const auto& p : gProductosp) {
    // Skipped before both additions, so positions still agree. A stored contract with such a
    // product gets it back in AbreExistente.
    if (!p.second.activo) continue;
    productos_.push_back(p.first);
    textos.push_back(p.second.clave.Wx() + " " + p.second.descripcion.Wx());
  }
  LlenaLista(cbProducto, textos);
  textos.clear();
  for (const char* a : kAcciones) textos.push_back(a);
  LlenaLista(cbAccion, textos);
  textos.clear();
  for (const auto& e : gEstatusContrato) {
    estatus_.push_back(e.first);
    textos.push_back(e.second.descripcion.Wx());
  }
  LlenaLista(cbEstatus, textos);

  auto* personas = new wxStaticBoxSizer(
      wxVERTICAL, this,
      "Accionistas, Beneficiarios, Referencias, Prov. Recursos, Presta Nombres, Propietarios Reales, Peps y "
      "Peps Relacionados ");
  wxWindow* p = personas->GetStaticBox();
  barraBeneficiarios = CreaBarra(p);
  barraBeneficiarios->AddTool(kIdNuevoBeneficiario, " Nuevo", HerramientaNuevo(), " Nuevo");
  barraBeneficiarios->AddTool(kIdEditarBeneficiario, " Editar", IconoEditar(), " Editar");
  barraBeneficiarios->AddTool(kIdEliminarBeneficiario, " Eliminar", HerramientaBorrar(), " Eliminar");
  barraBeneficiarios->Realize();
  personas->Add(barraBeneficiarios, 0, wxEXPAND);
  grid = new wxGrid(p, wxID_ANY, wxDefaultPosition, wxSize(930, 300));
  grid->CreateGrid(0, 3);
  grid->SetRowLabelSize(0);
  grid->EnableEditing(false);
  grid->SetSelectionMode(wxGrid::wxGridSelectRows);
  grid->SetColLabelValue(0, "No.");
  grid->SetColSize(0, 50);
  grid->SetColLabelValue(1, "Nombre");
  grid->SetColSize(1, 750);
  grid->SetColLabelValue(2, "%");
  grid->SetColSize(2, 100);
  auto* derecha = new wxGridCellAttr;
  derecha->SetAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
  // The grid takes over the attribute, so it is not released here.
  grid->SetColAttr(2, derecha);
  personas->Add(grid, 1, wxEXPAND | wxALL, 3);
  raiz->Add(personas, 1, wxEXPAND | wxALL, 5);

  SetSizer(raiz);
  AjustaAPantalla(this);
  Centre(wxBOTH);
}

void dlgContrato::Enlaza() {
  Bind(wxEVT_MENU, &dlgContrato::OnGuardar, this, kIdGuardar);
  Bind(wxEVT_MENU, &dlgContrato::OnNuevoBeneficiario, this, kIdNuevoBeneficiario);
  Bind(wxEVT_MENU, &dlgContrato::OnEditarBeneficiario, this, kIdEditarBeneficiario);
  Bind(wxEVT_MENU, &dlgContrato::OnEliminarBeneficiario, this, kIdEliminarBeneficiario);
  Bind(wxEVT_MENU, &dlgContrato::OnAyuda, this, kIdAyuda);
  Bind(wxEVT_COMBOBOX, &dlgContrato::OnPromotor, this, kIdPromotor);
  Bind(wxEVT_COMBOBOX, &dlgContrato::OnProducto, this, kIdProducto);
  Bind(wxEVT_COMBOBOX, &dlgContrato::OnAccion, this, kIdAccion);
  // Only traced: the linked account is taken from the list when the form is copied at the save.
  Bind(wxEVT_COMBOBOX, [](wxCommandEvent& e) { TraceLine(std::to_string(e.GetInt())); }, kIdCuentaEje);
  Bind(wxEVT_COMBOBOX, &dlgContrato::OnEstatus, this, kIdEstatus);
  Bind(wxEVT_DATE_CHANGED, &dlgContrato::OnFechaContrato, this, kIdFechaContrato);
  Bind(wxEVT_DATE_CHANGED, &dlgContrato::OnFechaVencimiento, this, kIdVencimiento);
  grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &dlgContrato::OnGridCellLeftClick, this);
  grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgContrato::OnGridCellDClick, this);
}

// ---------------------------------------------------------------- opening

void dlgContrato::DeshabilitaTodo() {
  // Covers the contract's terms only. The toolbars and the grid of persons are not in the list, so
  // persons can still be edited on a contract whose terms are closed.
  for (wxWindow* w : std::initializer_list<wxWindow*>{cbPromotor, cbProducto, txtNoContrato, dpFechaContrato,
                                                      dpVencimiento, txtMonto, txtTasa, cbAccion, cbCuentaEje,
                                                      cbEstatus})
    w->Disable();
}

void dlgContrato::Habilita(bool eleccion) {
  const Campos* c = CamposDe(clasificacion);
  // An unknown classification changes nothing: the fields keep the state they had before the call.
  if (!c) return;
  // Closed for every classification: the number is shown here, not typed.
  txtNoContrato->Disable();
  dpFechaContrato->Enable(c->fechaContrato);
  dpVencimiento->Enable(c->vencimiento);
  txtMonto->Enable(c->monto);
  txtTasa->Enable(c->tasa);
  cbAccion->Enable(c->accion);
  cbCuentaEje->Enable(c->cuentaEje);
  cbEstatus->Enable(eleccion ? c->estatusEleccion : c->estatusApertura);
}

// Turns a status id into its position. An id missing from estatus_ selects no entry, and the list
// is given an empty text instead.
void dlgContrato::SeleccionaEstatus(int id) {
  for (size_t i = 0; i < estatus_.size(); ++i)
    if (estatus_[i] == id) {
      cbEstatus->SetSelection(static_cast<int>(i));
      return;
    }
  MuestraEnLista(cbEstatus, wxString());
}

void dlgContrato::LlenaCuentasEje(int actual) {
  std::vector<wxString> textos{"<NO APLICA>"};
  // Position 0 stands for no linked account and stores 0. That also lets elegida == 0 mean "not
  // found" further down.
  cuentasEje_ = {0};
  int elegida = 0;
  try {
    const int filas = ExecRead(Sql("SELECT * from scontratoxcliente(%li);", clienteid), Echo::Bare);
    for (int r = 0; r < filas; ++r) {
      const int id = CellInt(r, 0);
      const std::string producto = CellText(r, 3);
      const int estatus = CellInt(r, 18);
      auto p = gProductosp.find(producto);
      // A product missing from the catalogue counts as no savings account, so its contract is not
      // offered.
      const bool ahorro = p != gProductosp.end() && p->second.clasificacionproductoid == 1;
      const bool abierta = estatus == 1 || estatus == 4;
      // Leaves out the contract itself, then keeps the account already linked, whatever its state,
      // and open savings accounts. For contract 50 linked to 20: 50 is skipped, 20 stays even if
      // closed, and 30 is offered only with a product of classification 1 and status 1 or 4.
      if (id == contratoid || !(id == actual || (ahorro && abierta))) continue;
      if (id == actual) elegida = static_cast<int>(cuentasEje_.size());
      cuentasEje_.push_back(id);
      // The number is padded to six digits: 57 shows as 000057 after the product key.
      textos.push_back(wxString::FromUTF8(producto) + wxString::Format(" %06lld", CellLong(r, 8)));
    }
    ClearResult();
  } catch (const AppError& e) {
    // Without the list the contract keeps its link; the save says so if
    // the server refuses it.
    ClearResult();
    TraceLine(e.Message().utf8_string());
  }
  // The linked account was not among the rows, or the read failed. It is added under its bare id,
  // because otherwise position 0 would be selected and the save would replace the link with 0.
  // With 20 linked and no rows, cuentasEje_ becomes {0, 20} and position 1 is chosen.
  if (actual != 0 && elegida == 0) {
    cuentasEje_.push_back(actual);
    textos.push_back(wxString::Format("%i", actual));
    elegida = static_cast<int>(cuentasEje_.size()) - 1;
  }
  LlenaLista(cbCuentaEje, textos);
  ListaAlContenido(cbCuentaEje);
  cbCuentaEje->SetSelection(elegida);
}

// Proposes the current user when that user is among the promoters. Otherwise nothing is set and
// the user has to choose, as the save refuses a contract without a promoter.
void dlgContrato::SetDefaultPromotor() {
  for (size_t i = 0; i < promotores_.size(); ++i)
    if (promotores_[i] == ToLatin1(gUsuario)) {
      TraceLine("Promotor" + promotores_[i]);
      // Written to the record here as well, because selecting the entry from code does not run
      // OnPromotor.
      contrato.SetPromotor(promotores_[i]);
      cbPromotor->SetSelection(static_cast<int>(i));
      return;
    }
}

void dlgContrato::AbreNuevo() {
  // Drops whatever the record passed to the constructor held. It has to come before
  // SetDefaultPromotor, which writes into the record.
  contrato.Reset();
  if (!estatus_.empty()) cbEstatus->SetSelection(0);
  cbAccion->SetSelection(0);
  LlenaCuentasEje(0);
  try {
    if (ExecRead(Sql("SELECT * from fcontratosiguiente();"), Echo::Bare) > 0)
      txtNoContrato->ChangeValue(wxString::Format("%lld", CellLong(0, 0)));
    ClearResult();
  } catch (const AppError& e) {
    // The save asks the server for a number when the box stays empty.
    ClearResult();
    TraceLine(e.Message().utf8_string());
  }
  // The list is global and may still hold the persons of a contract opened earlier; left there,
  // they would show up under the new one.
  gBeneficiarios.clear();
  SetDefaultPromotor();
  FillBeneficiarios();
}

void dlgContrato::AbreExistente() {
  contrato.contratoid = static_cast<int>(contratoid);
  // An AppError from this read is not caught here: it leaves the constructor, and whoever opens
  // the dialog has to handle it.
  contrato.LoadById();
  for (size_t i = 0; i < promotores_.size(); ++i)
    if (promotores_[i] == contrato.promotor.c_str()) cbPromotor->SetSelection(static_cast<int>(i));
  auto p = gProductosp.find(contrato.producto.c_str());
  if (p != gProductosp.end()) {
    // An inactive product is shown all the same: the contract keeps it.
    const wxString texto = p->second.clave.Wx() + " " + p->second.descripcion.Wx();
    if (cbProducto->FindString(texto) == wxNOT_FOUND) {
      // Added to the vector and to the end of the list together, so that the positions still
      // match.
      productos_.push_back(p->first);
      cbProducto->Append(texto);
    }
    MuestraEnLista(cbProducto, texto);
    clasificacion = p->second.clasificacionproductoid;
  }
  // These three steps depend on their order. The classification opens its fields, any status but
  // kEstatusEnTramite closes everything again, promoter and product included, and the linked
  // account is reopened last. An investment with status 4 thus ends with only that account open;
  // with status 5 it keeps all the fields of its row.
  Habilita(false);
  if (contrato.estatuscontratoid != kEstatusEnTramite) DeshabilitaTodo();
  // An investment in force may change the account it pays into.
  if (clasificacion == 2 && contrato.estatuscontratoid == kEstatusVigente) cbCuentaEje->Enable();
  txtNoContrato->ChangeValue(wxString::Format("%i", contrato.nocontrato));
  PonFecha(dpFechaContrato, contrato.fechacontrato);
  PonFecha(dpVencimiento, contrato.fechavencimiento);
  txtMonto->ChangeValue(FormatAmountText(contrato.monto));
  txtTasa->ChangeValue(TextoTasa(contrato.tasa));
  // A stored action outside the list is not selected. The record keeps it, since only OnAccion
  // writes that field.
  if (contrato.accionvencimiento >= 0 && contrato.accionvencimiento < static_cast<int>(cbAccion->GetCount()))
    cbAccion->SetSelection(contrato.accionvencimiento);
  LlenaCuentasEje(contrato.cuentaeje);
  SeleccionaEstatus(contrato.estatuscontratoid);
  FillBeneficiarios();
}

// ---------------------------------------------------------------- choices

void dlgContrato::OnPromotor(wxCommandEvent& event) {
  TraceLine(std::to_string(event.GetInt()));
  const int n = cbPromotor->GetSelection();
  // The selection is -1 when nothing is chosen, which must not be used as an index.
  if (n < 0 || n >= static_cast<int>(promotores_.size())) return;
  TraceLine("Serie " + promotores_[static_cast<size_t>(n)]);
  contrato.SetPromotor(promotores_[static_cast<size_t>(n)]);
}

void dlgContrato::OnProducto(wxCommandEvent& event) {
  TraceLine(std::to_string(event.GetInt()));
  const int n = cbProducto->GetSelection();
  if (n < 0 || n >= static_cast<int>(productos_.size())) return;
  const std::string clave = productos_[static_cast<size_t>(n)];
  // Product and promoter reach the record when they are chosen; the save only checks that they are
  // not empty.
  contrato.SetProducto(clave);
  auto p = gProductosp.find(clave);
  if (p == gProductosp.end()) return;
  clasificacion = p->second.clasificacionproductoid;
  TraceLine(clave + " " + std::to_string(clasificacion));
  // Contract date plus the product's default term in days: 10 March with 28 days gives 7 April. It
  // is worked out only on a product choice, so changing the contract date later does not move it.
  // The record takes the date from the picker at the save.
  const Fecha vencimiento = Fecha::AddDays(FechaDe(dpFechaContrato), p->second.plazodefault);
  TraceLine(std::string("Fecha Vencimiento ") + Fecha::DisplayText(vencimiento.dmy));
  PonFecha(dpVencimiento, vencimiento);
  txtTasa->ChangeValue(TextoTasa(p->second.tasa));
  // Must follow the new classification, which it reads to pick the fields.
  Habilita(true);
  if (const Campos* c = CamposDe(clasificacion)) {
    if (clasificacion == 2)
      for (wxWindow* w : std::initializer_list<wxWindow*>{txtMonto, txtTasa, cbAccion})
        w->SetBackgroundColour(kColorCaptura);
    // Checked against the list because the status catalogue may be shorter than the position
    // expects. Selecting from code does not run OnEstatus; the record gets this status when the
    // form is copied.
    if (c->posicionEstatus < static_cast<int>(cbEstatus->GetCount()))
      cbEstatus->SetSelection(c->posicionEstatus);
  }
}

void dlgContrato::OnAccion(wxCommandEvent& event) {
  TraceLine(std::to_string(event.GetInt()));
  const int n = cbAccion->GetSelection();
  // The position is stored as it is, so the order of kAcciones must not change: contracts already
  // saved would show another action.
  if (n >= 0) contrato.Set(contrato.accionvencimiento, n);
}

void dlgContrato::OnEstatus(wxCommandEvent& event) {
  TraceLine(std::to_string(event.GetInt()));
  const int n = cbEstatus->GetSelection();
  if (n < 0 || n >= static_cast<int>(estatus_.size())) return;
  Traza("Estatus ", estatus_[static_cast<size_t>(n)]);
  contrato.Set(contrato.estatuscontratoid, estatus_[static_cast<size_t>(n)]);
}

void dlgContrato::OnFechaContrato(wxDateEvent&) { contrato.SetFechaContrato(FechaDe(dpFechaContrato)); }

void dlgContrato::OnFechaVencimiento(wxDateEvent&) { contrato.SetFechaVencimiento(FechaDe(dpVencimiento)); }

void dlgContrato::OnAyuda(wxCommandEvent&) { ShowHelpSection(25); }

// ---------------------------------------------------------------- related persons

void dlgContrato::FillBeneficiarios() {
  // Rows are removed and added inside a batch, so the grid is not repainted for each one.
  grid->BeginBatch();
  if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
  TraceLine("Total de Beneficiarios " + std::to_string(gBeneficiarios.size()));
  filas_.clear();
  for (const auto& e : gBeneficiarios) {
    // Deleted persons stay in gBeneficiarios but get no row, so a row number is not a key. With
    // keys 0, 1 and 2 and 1 deleted, the rows are numbered 1 and 2 and filas_ holds {0, 2}.
    if (e.second.deleted) continue;
    const Beneficiario& b = e.second;
    const int fila = static_cast<int>(filas_.size());
    grid->AppendRows(1);
    grid->SetCellValue(fila, 0, wxString::Format("%i", fila + 1));
    grid->SetCellValue(fila, 1, b.nombre.Wx() + " " + b.paterno.Wx() + " " + b.materno.Wx());
    grid->SetCellValue(fila, 2, FormatAmountText(b.porcentaje));
    filas_.push_back(e.first);
  }
  grid->EndBatch();
  grid->ForceRefresh();
  // The rows moved: the choice goes with them.
  renglon = -1;
  grid->ClearSelection();
}

// Gives -1 when no row is chosen or the row is out of range, so the handlers take any negative
// value as "no person".
int dlgContrato::ClaveDeFila(int fila) const {
  if (fila < 0 || fila >= static_cast<int>(filas_.size())) return -1;
  return filas_[static_cast<size_t>(fila)];
}

// A key of -1 opens the dialog for a new person. The list is filled again after a cancel too,
// which also clears the chosen row.
void dlgContrato::EditaBeneficiario(int clave) {
  {
    dlgBeneficiario d(this, contrato, clave);
    d.ShowModal();
  }
  FillBeneficiarios();
}

void dlgContrato::OnNuevoBeneficiario(wxCommandEvent&) {
  TraceLine("Nueva Partida");
  EditaBeneficiario(-1);
}

void dlgContrato::OnEditarBeneficiario(wxCommandEvent&) {
  const int clave = ClaveDeFila(renglon);
  if (clave < 0) {
    wxMessageBox("Seleccione el registro", "Error", wxOK | wxCANCEL | wxICON_ERROR, this);
    return;
  }
  Traza("Editar", renglon);
  EditaBeneficiario(clave);
}

void dlgContrato::OnGridCellDClick(wxGridEvent& event) {
  // Set here too, so the row is right even if no single click was handled before.
  renglon = event.GetRow();
  const int clave = ClaveDeFila(renglon);
  if (clave >= 0) EditaBeneficiario(clave);
}

void dlgContrato::OnEliminarBeneficiario(wxCommandEvent&) {
  const int clave = ClaveDeFila(renglon);
  if (clave < 0) {
    wxMessageBox("Seleccione el registro", "Error", wxOK | wxCANCEL | wxICON_ERROR, this);
    return;
  }
  Traza("Borrar   ", renglon);
  if (wxMessageBox("Eliminar Partida ?", "Pregunta", wxYES_NO | wxICON_QUESTION, this) != wxYES) return;
  // Marks the entry and leaves it in the map. The trace below relies on that: operator[] would add
  // an empty person for a missing key.
  MarkLineDeleted(gBeneficiarios, clave);
  TraceLine(std::string("Borrar ") + gBeneficiarios[clave].nombre.c_str());
  // Without the flag the save would find nothing changed and leave without writing the deletion.
  contrato.modified = true;
  FillBeneficiarios();
}

void dlgContrato::OnGridCellLeftClick(wxGridEvent& event) {
  renglon = event.GetRow();
  // Lets the grid go on with its own handling of the click; without it the row would not be
  // selected on screen.
  event.Skip();
}

// ---------------------------------------------------------------- save

void dlgContrato::CopiaFormulario() {
  // Works directly on the contract, not on a copy. A throw further down leaves it partly filled,
  // which the next save overwrites by copying the form again.
  Contrato& c = contrato;
  Fecha fechaContrato = FechaDe(dpFechaContrato);
  Fecha vencimiento = FechaDe(dpVencimiento);
  // A maturity before the contract date is the contract date (also when
  // the product leaves the maturity closed).
  if (vencimiento.IsValid() && fechaContrato.IsValid() &&
      std::make_tuple(vencimiento.anio, vencimiento.mes, vencimiento.dia) <
          std::make_tuple(fechaContrato.anio, fechaContrato.mes, fechaContrato.dia)) {
    // The tuples compare year, then month, then day. With a contract of 10 March and a maturity of
    // 28 February of the same year, month 2 is below 3 and the maturity becomes 10 March, in the
    // picker as well as in the record.
    vencimiento = fechaContrato;
    PonFecha(dpVencimiento, vencimiento);
  }
  c.SetFechaContrato(fechaContrato);
  c.SetFechaVencimiento(vencimiento);
  Cliente cliente;
  cliente.clienteid = static_cast<int>(clienteid);
  // Read at each save because the contract takes its branch from the member; a member that no
  // longer exists stops the save here.
  cliente.LoadById();
  if (cliente.isNew) throw AppError(wxString::Format("No existe el socio %ld", clienteid));
  c.Set(c.sucursalid, cliente.sucursalid);
  c.Set(c.idauxiliar1, 0);
  c.Set(c.clienteid, static_cast<int>(clienteid));
  c.SetUsuario(gUsuario);
  c.Set(c.idauxiliar2, 0);
  c.Set(c.nocontrato, Entero(txtNoContrato));
  c.Set(c.monto, ImporteDe(txtMonto));
  c.Set(c.tasa, TasaDe(txtTasa));
  c.Set(c.valorauxiliar1, 0);
  const int eje = cbCuentaEje->GetSelection();
  // Without a valid position the link already in the record stays.
  if (eje >= 0 && eje < static_cast<int>(cuentasEje_.size())) c.Set(c.cuentaeje, cuentasEje_[static_cast<size_t>(eje)]);
  // Read again although OnEstatus stores it, because a status preset by a product choice has not
  // passed through that handler.
  const int n = cbEstatus->GetSelection();
  if (n >= 0 && n < static_cast<int>(estatus_.size())) {
    Traza("Estatus ", estatus_[static_cast<size_t>(n)]);
    c.Set(c.estatuscontratoid, estatus_[static_cast<size_t>(n)]);
  }
  // Neither value is read from its list here, so the record itself is tested.
  if (c.promotor.empty()) throw AppError("No ha especificado el Promotor");
  if (c.producto.empty()) throw AppError("No ha especificado el Producto");
}

void dlgContrato::OnGuardar(wxCommandEvent&) {
  try {
    // Comes before the test of `modified`, since the copy is what brings typed changes into the
    // record. Edited persons have set the flag earlier.
    CopiaFormulario();
    contrato.Validate();
    // Nothing changed: nothing to write, nothing to report.
    if (!contrato.modified) return;
    // Asked only after validation, so the user is never asked to confirm a contract that would be
    // refused. Answering no keeps the dialog open with the form as it is.
    if (wxMessageBox("Registrar ?", "Pregunta", wxYES_NO | wxICON_QUESTION, this) != wxYES) return;
    if (contrato.isNew)
      contrato.Insert();
    else
      contrato.Update();
  } catch (const AppError& e) {
    // Insert or Update may fail after part of the work is done; the rollback undoes it before the
    // message waits. The dialog stays open for another try.
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
    return;
  }
  wxMessageBox("Registro Exitoso", U("Información"), wxOK | wxICON_INFORMATION, this);
  // EndModal is valid only while the dialog runs modally, and its wxID_OK tells the caller that
  // the contract was written.
  if (IsModal())
    EndModal(wxID_OK);
  else
    Hide();
}
