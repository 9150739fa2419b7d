/*
 * Takes one cash movement of a member (deposit, withdrawal or investment) and adds it to the
 * matching pending list in memory; the movement itself is not written to the database here. The
 * base class builds the form, and each derived constructor then calls Llena with its own query to
 * offer the contracts. Saving reads and checks the form, fills a record, queues it and closes; a
 * failed check shows a message and leaves the window open. The entries of the combo and of
 * contratos share one order, so the selection serves as the index.
 */
#include "dlgentradas.h"

#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/odcombo.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <cstdlib>
#include <tuple>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/records/productop.h"
#include "data/text.h"
#include "loans/dlgautorizacion.h"
#include "members/listas.h"
#include "shell/controles.h"
#include "shell/imagenes.h"
#include "shell/opciones.h"
#include "shell/session.h"

// The answer comes back through gAutorizacionID, not through the result of ShowModal. Clearing it
// first keeps an id left by an earlier request from passing as this one; if the dialog sets
// nothing, the caller gets 0 and refuses the withdrawal.
int PideAutorizacionRetiro(wxWindow* parent, int clienteId) {
  gAutorizacionID = 0;
  dlgPideAutorizacion d(parent, clienteId, 0);
  d.ShowModal();
  return gAutorizacionID;
}

namespace {

const wxColour kCaptura(255, 255, 200);
const wxColour kGris(180, 180, 180);
const wxColour kAzul(0, 0, 150);

wxFont Letra() { return wxFont(16, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL); }

template <class Linea>
void Encola(WorkingList<Linea>& mapa, const Linea& linea) {
  // AddPendingLine gets a separate record filled by CopyFrom, so whatever it does to the line does
  // not reach the caller's own.
  Linea copia;
  copia.CopyFrom(linea);
  AddPendingLine(mapa, copia);
}

}  // namespace

// inversion chooses the shape of the form: the amount becomes read-only, and the product,
// description and concept fields are not created, so code shared by the three windows must not
// assume they exist. A null clave_ is kept as an empty key.
dlgEntradaCaja::dlgEntradaCaja(wxWindow* parent, const wxString& titulo, const wxString& pagina, int idGuardar,
                               long clienteId_, Transaccion* transaccion_, const char* clave_, bool inversion)
    : wxDialog(parent, wxID_ANY, titulo, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      clienteId(static_cast<int>(clienteId_)),
      clave(clave_ ? clave_ : ""),
      transaccion(transaccion_) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  wxToolBar* barra = CreaBarra(this);
  barra->AddTool(idGuardar, " F10-Guardar", ImagenPrograma("tool_guardar"), " Guardar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* libro = new wxNotebook(this, wxID_ANY);
  auto* hoja = new wxPanel(libro);
  auto* caja = new wxStaticBoxSizer(wxVERTICAL, hoja, wxEmptyString);
  auto* rejilla = new wxFlexGridSizer(2, 5, 5);
  wxWindow* padre = caja->GetStaticBox();
  auto etiqueta = [&](const wxString& texto) {
    rejilla->Add(Rotulo(padre, kIdEtiqueta, texto, Letra()), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
  };
  // The sizer has two columns, so cells must be added in pairs; these two make an empty first row.
  rejilla->AddSpacer(1);
  rejilla->AddSpacer(1);

  etiqueta("Cantidad:");
  txtCantidad = new wxTextCtrl(padre, kIdCampo, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                               wxTE_RIGHT | (inversion ? wxTE_READONLY : 0));
  txtCantidad->SetFont(Letra());
  txtCantidad->SetMaxLength(kCaracteresImporte);
  AnchoImporte(txtCantidad);
  txtCantidad->SetBackgroundColour(inversion ? kGris : kCaptura);
  if (inversion) txtCantidad->SetForegroundColour(kAzul);
  rejilla->Add(txtCantidad, 0);

  etiqueta("Aplicar A:");
  cbContrato = CreaLista(padre, kIdContrato, inversion ? 300 : 400, false, kCaptura);
  cbContrato->SetFont(Letra());
  rejilla->Add(cbContrato, 0);

  if (!inversion) {
    // Fills the label's cell, so that the product fields land in the second column.
    rejilla->AddSpacer(1);
    auto* fila = new wxBoxSizer(wxHORIZONTAL);
    txtProducto = new wxTextCtrl(padre, kIdCampo, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    txtDescripcion = new wxTextCtrl(padre, kIdCampo, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    const std::tuple<wxTextCtrl*, int, int> campos[] = {{txtProducto, 8, 4}, {txtDescripcion, 40, 40}};
    for (const auto& [campo, ancho, maximo] : campos) {
      campo->SetFont(Letra());
      campo->SetMaxLength(maximo);
      AnchoFijo(campo, ancho);
      campo->SetBackgroundColour(kGris);
      campo->SetForegroundColour(kAzul);
      fila->Add(campo, 0, wxRIGHT, 3);
    }
    rejilla->Add(fila, 0);

    etiqueta("Concepto:");
    txtConcepto = new wxTextCtrl(padre, kIdCampo, wxEmptyString, wxDefaultPosition, wxSize(500, 80),
                                 wxTE_MULTILINE);
    // As many characters as the movement's concept stores (the same width
    // for deposits and withdrawals).
    static_assert(decltype(Deposito::concepto)::kWidth == decltype(Retiro::concepto)::kWidth);
    LimitaCaracteres(txtConcepto, static_cast<int>(decltype(Deposito::concepto)::kWidth));
    txtConcepto->SetFont(Letra());
    rejilla->Add(txtConcepto, 0);
  }
  caja->Add(rejilla, 0, wxALL, 5);
  auto* s = new wxBoxSizer(wxVERTICAL);
  s->Add(caja, 0, wxALL | wxEXPAND, 5);
  hoja->SetSizer(s);
  libro->AddPage(hoja, pagina);
  raiz->Add(libro, 1, wxEXPAND | wxALL, 3);

  wxAcceleratorEntry teclas[1];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F10, idGuardar);
  SetAcceleratorTable(wxAcceleratorTable(1, teclas));
  // The button and F10 both arrive as a menu event with this id. Binding through the base class
  // reaches a derived OnGuardar or OnContrato only while those methods are virtual.
  Bind(wxEVT_MENU, &dlgEntradaCaja::OnGuardar, this, idGuardar);
  cbContrato->Bind(wxEVT_COMBOBOX, &dlgEntradaCaja::OnContrato, this);

  SetSizer(raiz);
  AjustaAPantalla(this);
  txtCantidad->SetFocus();
}

// query must hold one %li, for the member's id. Result columns are read by position: 0 the
// contract id, 3 the product key, 8 the number shown and 11 the amount, so a query with another
// column order would fill the list wrongly.
void dlgEntradaCaja::Llena(const char* query, bool sinInversiones) {
  contratos.clear();
  std::vector<wxString> textos;
  try {
    const int n = ExecRead(Sql(query, static_cast<long>(clienteId)), Echo::Bare);
    for (int r = 0; r < n; ++r) {
      const std::string producto = TrimRightCopy(CellText(r, 3));
      auto p = gProductosp.find(producto);
      // A product missing from gProductosp stays in the list; only one found there with
      // classification 2 is left out. The skip comes before both push_back calls, which keeps the
      // two vectors in step.
      if (sinInversiones && p != gProductosp.end() && p->second.clasificacionproductoid == 2) continue;
      const long numero = std::atol(CellText(r, 8));
      contratos.push_back({std::atoi(CellText(r, 0)), producto, ParseAmountValue(FromLatin1(CellText(r, 11)))});
      // Product AH with number 18 shows as "AH 000018".
      textos.push_back(FromLatin1(producto) + wxString::Format(" %06li", numero));
    }
    ClearResult();
  } catch (const AppError& e) {
    ClearResult();
    // Rolled back before the message box, so the transaction does not wait for the user to answer.
    // Rows read before the failure are still listed below.
    RollbackTransaction();
    MuestraError(e.Message());
  }
  LlenaLista(cbContrato, textos);
}

// Returns null when nothing is selected. The pointer goes into contratos, so it must not be kept
// across a call to Llena.
const dlgEntradaCaja::Contrato* dlgEntradaCaja::Elegido() const {
  const int i = cbContrato->GetSelection();
  if (i < 0 || static_cast<size_t>(i) >= contratos.size()) return nullptr;
  return &contratos[static_cast<size_t>(i)];
}

void dlgEntradaCaja::MuestraError(const wxString& texto) {
  wxMessageBox(texto, "Error", wxOK | wxICON_ERROR, this);
}

bool dlgEntradaCaja::Valida(double monto) {
  if (!Elegido()) {
    MuestraError("Seleccione el contrato");
    return false;
  }
  // Written as a negation so that NaN is refused along with zero and negative amounts; monto <= 0
  // would let NaN pass.
  if (!(monto > 0)) {
    MuestraError("La cantidad debe ser mayor a cero");
    return false;
  }
  return true;
}

bool dlgEntradaCaja::LeeCantidad(double& monto) {
  try {
    monto = ParseAmountChecked(txtCantidad->GetValue());
    return true;
  } catch (const AppError& e) {
    MuestraError(e.Message());
    return false;
  }
}

bool dlgEntradaCaja::LeeConcepto(std::string& concepto) {
  try {
    // Trailing blanks are dropped. If the conversion to Latin-1 throws, concepto keeps its old
    // value and the caller stops.
    concepto = TrimRightCopy(ToLatin1(txtConcepto->GetValue()).c_str());
    return true;
  } catch (const AppError& e) {
    MuestraError(e.Message());
    return false;
  }
}

void dlgEntradaCaja::OnContrato(wxCommandEvent& event) {
  TraceLine(std::to_string(event.GetInt()));
  const Contrato* c = Elegido();
  // The investment form has no product field. Otherwise a product missing from the catalogue
  // blanks the description, so that of the contract chosen before does not remain.
  if (!c || !txtProducto) return;
  txtProducto->SetValue(FromLatin1(c->producto));
  auto p = gProductosp.find(c->producto);
  txtDescripcion->SetValue(p == gProductosp.end() ? wxString() : FromLatin1(p->second.descripcion.c_str()));
}

// ---------------------------------------------------------------- deposit

dlgDepositoNormal::dlgDepositoNormal(wxWindow* parent, long clienteId_, Transaccion* t, const char* clave_)
    : dlgEntradaCaja(parent, "Deposito", "Deposito", kIdGuardar, clienteId_, t, clave_, false) {
  Llena("SELECT * from scontratoxclientedep(%li);", true);
  TraceLine("deposito");
}

void dlgDepositoNormal::OnGuardar(wxCommandEvent&) {
  double monto = 0;
  std::string concepto;
  // Stops at the first failure, so the user sees one message at a time. Valida has made sure a
  // contract is selected, which is why c is used below without a null check.
  if (!LeeCantidad(monto) || !LeeConcepto(concepto) || !Valida(monto)) return;
  const Contrato* c = Elegido();
  Deposito d;
  d.clienteid = clienteId;
  d.contratoid = c->id;
  d.usuario.Set(ToLatin1(gUsuario));
  d.fecha = Fecha::Today();
  d.producto.Set(c->producto);
  d.monto = monto;
  d.efectivo = 0;
  d.clave.Set(clave);
  d.concepto.Set(concepto);
  TraceLine("Contrato --> " + std::to_string(c->id));
  TraceLine(FormatFixed(monto, 2));
  Encola(gCajaDepositos, d);
  Close(true);
}

// ---------------------------------------------------------------- withdrawal

dlgRetiroi::dlgRetiroi(wxWindow* parent, long clienteId_, Transaccion* t, const char* clave_)
    : dlgEntradaCaja(parent, "Retiro", "Retiro", kIdGuardar, clienteId_, t, clave_, false) {
  Llena("SELECT * from scontratoxclienteret(%li);", true);
  TraceLine("deposito");
}

void dlgRetiroi::OnGuardar(wxCommandEvent&) {
  double monto = 0;
  std::string concepto;
  if (!LeeCantidad(monto) || !LeeConcepto(concepto) || !Valida(monto)) return;
  const Contrato* c = Elegido();
  // The product of the contract whose money moves decides, read afresh.
  int autorizacion = 0;
  bool requiere = false;
  try {
    Productop producto;
    producto.SetClave(c->producto.c_str());
    producto.LoadByClave();
    requiere = producto.autorizacionretiro;
  } catch (const AppError& e) {
    // If the product cannot be read, nobody knows whether authorization is required, so the
    // withdrawal is not queued.
    RollbackTransaction();
    MuestraError(e.Message());
    return;
  }
  if (requiere) {
    // Asked only after the form has passed its checks, so no authorization is requested for an
    // incomplete withdrawal. An id below 1 queues nothing; a product that needs none leaves
    // autorizacion at 0 in the record.
    autorizacion = PideAutorizacionRetiro(this, clienteId);
    if (autorizacion < 1) {
      wxMessageBox(wxString::FromUTF8("No existe la clave de autorización o ya ha sido utilizada, Verifique !!!"),
                   "Error", wxOK | wxCANCEL | wxICON_ERROR);
      return;
    }
  }
  Retiro r;
  r.clienteid = clienteId;
  r.contratoid = c->id;
  r.usuario.Set(ToLatin1(gUsuario));
  r.fecha = Fecha::Today();
  r.producto.Set(c->producto);
  r.cantidad = monto;
  r.efectivo = 0;
  r.clave.Set(clave);
  r.concepto.Set(concepto);
  r.autorizacionid = autorizacion;
  TraceLine("Contrato --> " + std::to_string(c->id));
  TraceLine(FormatFixed(monto, 2));
  Encola(gCajaRetiros, r);
  Close(true);
}

// ---------------------------------------------------------------- investment

dlgInversion::dlgInversion(wxWindow* parent, long clienteId_, Transaccion* t, const char* clave_)
    : dlgEntradaCaja(parent, wxString::FromUTF8("Inversión"), "Deposito", kIdGuardar, clienteId_, t, clave_, true) {
  // Offers only contracts with status 4; false keeps the products of classification 2, which the
  // other two windows leave out.
  Llena("SELECT * from scontratoxclienteinv(%li) where estatuscontratoid=4;", false);
  TraceLine("dispersaprestamo");
}

void dlgInversion::OnContrato(wxCommandEvent& event) {
  TraceLine(std::to_string(event.GetInt()));
  const Contrato* c = Elegido();
  // For display only: OnGuardar takes the amount from the contract, not from this text.
  if (c) txtCantidad->SetValue(FormatAmountText(c->monto));
}

void dlgInversion::OnGuardar(wxCommandEvent&) {
  const Contrato* c = Elegido();
  // Without a contract the 0 is never judged, because Valida tests the selection first and reports
  // that; past this line c is not null.
  if (!Valida(c ? c->monto : 0)) return;
  Inversion i;
  i.clienteid = clienteId;
  i.contratoid = c->id;
  i.usuario.Set(ToLatin1(gUsuario));
  i.fecha = Fecha::Today();
  i.producto.Set(c->producto);
  i.monto = c->monto;
  i.efectivo = 0;
  i.clave.Set(clave);
  Encola(gCajaInversiones, i);
  Close(true);
}
