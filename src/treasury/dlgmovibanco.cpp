/*
 * Builds and runs the form that records one bank movement together with its journal entry. A
 * subclass constructor first runs the base constructor, which lays out the controls in Construye,
 * and then calls Abre, which starts a new entry or loads a stored one. From then on the event
 * handlers share state: gMoviPolizas holds the entry's lines, poliza the entry, and the subclass's
 * record the movement. Choosing a type, a member and a pending item prepares the product's line,
 * and AplicaCantidad carries the amount into the lines. OnGuardar gathers the fields and passes
 * them to the subclass's Guarda.
 */
#include "dlgmovibanco.h"

#include <wx/accel.h>
#include <wx/datectrl.h>
#include <wx/msgdlg.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/records/chequera.h"
#include "data/records/productoa.h"
#include "data/records/productop.h"
#include "data/text.h"
#include "members/formulario.h"
#include "members/listas.h"
#include "shell/busqueda.h"
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/iconos.h"
#include "shell/imagenes.h"
#include "shell/session.h"

namespace {

// The positions matter: Guarda compares the chosen text with entries 0, 1 and 2 to tell cash,
// transfer and cheque apart. The text is also written as the reference of the bank's line, and
// Abre looks it up in the list again, so rewording an entry affects deposits already stored.
const char* const kInstrumentos[] = {"EFECTIVO", "TRANSFERENCIA", "CHEQUE O DOCUMENTOS"};

wxString ComoImporte(double x) { return FormatAmountText(RoundCents(x)); }

// Drops trailing blanks only, after the change to Latin-1; leading blanks stay.
std::string Trim(const wxString& s) { return TrimRightCopy(ToLatin1(s).c_str()); }

// Compares keys without their trailing blanks, which a plain find on the map would not do, so it
// walks the entries; clave must come already trimmed. The pointer leads into the map itself and
// holds only while that entry stays there. No match gives nullptr.
template <class M>
auto BuscaProducto(const M& mapa, const std::string& clave) -> const typename M::mapped_type* {
  for (const auto& e : mapa)
    if (TrimRightCopy(e.first.c_str()) == clave) return &e.second;
  return nullptr;
}

}  // namespace

// Stops short of loading the movement: Abre reaches the pure virtual Movimiento and
// CargaMovimiento, which have no override to run while the base is still being constructed. The
// entry is reset before Construye because the lines' panel receives its address there.
dlgMovimientoBanco::dlgMovimientoBanco(wxWindow* parent, const wxString& titulo, const wxString& cuenta, bool dep)
    : wxDialog(parent, wxID_ANY, titulo, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      deposito(dep) {
  poliza.Reset();
  Construye(cuenta);
}

int dlgMovimientoBanco::ShowModal() { return abierto ? wxDialog::ShowModal() : wxID_CANCEL; }

void dlgMovimientoBanco::Construye(const wxString& cuenta) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  barra->AddTool(kIdGuardar, " F10-Guardar", ImagenPrograma("tool_guardar"),
                 wxString::FromUTF8("Realizar el registro de la transacción"));
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* marco = new wxStaticBoxSizer(wxVERTICAL, this);
  wxWindow* caja = marco->GetStaticBox();
  auto etiqueta = [&](wxSizer* fila, const char* texto) {
    fila->Add(new wxStaticText(caja, kIdEtiqueta, wxString::FromUTF8(texto)), 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  };
  auto control = [&](wxSizer* fila, wxWindow* w) { fila->Add(w, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2); };
  auto nuevaFila = [&] {
    auto* fila = new wxBoxSizer(wxHORIZONTAL);
    marco->Add(fila, 0, wxALL, 1);
    return fila;
  };

  // Cuenta, Fecha, Serie, No. (and Mov for withdrawals).
  auto* f1 = nuevaFila();
  etiqueta(f1, "Cuenta:");
  cbCuenta = CreaLista(caja, kIdEtiqueta, 160, false, *wxWHITE);
  {
    std::vector<wxString> cuentas;
    for (const auto& c : gChequeras) {
      cuentas.push_back(c.second.nocuenta.Wx());
      // With no match chequeraId stays 0, which Abre takes as the sign to refuse. If two
      // checkbooks carried the same number, the later one in the map would win.
      if (c.second.nocuenta.Wx() == cuenta) {
        chequeraId = c.first;
        TraceLine("Fijando Chequera ID " + std::to_string(chequeraId));
      }
    }
    LlenaLista(cbCuenta, cuentas);
  }
  cbCuenta->SetValue(cuenta);
  cbCuenta->Disable();
  control(f1, cbCuenta);
  etiqueta(f1, "Fecha:");
  dpFecha = Fecha14(caja, kIdFecha);
  dpFecha->SetName("datectrl");
  control(f1, dpFecha);
  cbMov = CreaLista(caja, kIdMov, 200);
  {
    // The first two characters of each item are the type's code. OnMovSelected cuts them out with
    // Left(2) and Abre finds a stored type by the start of the text, so a new item must begin with
    // its code.
    std::vector<wxString> tipos;
    if (deposito)
      tipos = {"DE Deposito", "01 Deposito a Contrato"};
    else
      tipos = {"CH Cheque", wxString::FromUTF8("CO Comisión"), "TR Transferencia"};
    LlenaLista(cbMov, tipos);
  }
  // The list is created once for both windows and only its place differs: the first row for
  // withdrawals, the second for deposits. The amount field is handled alike, in the second row or
  // beside the concept.
  if (!deposito) {
    etiqueta(f1, "Mov:");
    control(f1, cbMov);
  }
  etiqueta(f1, "Serie:");
  txtSerie = TextoPrograma(caja, 3, 4);
  txtSerie->ChangeValue(gUsuario);
  control(f1, txtSerie);
  etiqueta(f1, "No.:");
  txtNumero = CampoTexto(caja, 20, 21, wxTE_CENTRE);
  control(f1, txtNumero);

  // Mov, Instrumento, Cantidad (deposits).
  txtCantidad = CampoTexto(caja, 20, 21, wxTE_RIGHT, &kColorCaptura);
  txtCantidad->SetId(kIdCantidad);
  if (deposito) {
    auto* f2 = nuevaFila();
    etiqueta(f2, "Mov:");
    control(f2, cbMov);
    etiqueta(f2, "Instrumento:");
    cbInstrumento = CreaLista(caja, kIdInstrumento, 220);
    LlenaLista(cbInstrumento, {kInstrumentos[0], kInstrumentos[1], kInstrumentos[2]});
    control(f2, cbInstrumento);
    etiqueta(f2, "Cantidad:");
    control(f2, txtCantidad);
  }

  // Clave with its search, and the pending items.
  auto* f3 = nuevaFila();
  etiqueta(f3, "Clave:");
  txtClave = CampoTexto(caja, 20, 21, 0, &kColorPrograma);
  txtClave->Disable();
  control(f3, txtClave);
  auto* buscar = CreaBarra(caja);
  buscar->AddTool(kIdBuscar, " F3 Buscar", HerramientaBuscar(), " F3 Buscar");
  buscar->Realize();
  control(f3, buscar);
  etiqueta(f3, deposito ? "Depositar a:" : "Retirar de:");
  cbOrigen = CreaLista(caja, kIdOrigen, 300, false, kColorPrograma);
  cbOrigen->Disable();
  control(f3, cbOrigen);

  auto* f4 = nuevaFila();
  etiqueta(f4, "Beneficiario:");
  txtBeneficiario = CampoTexto(caja, 65, 66, wxTE_MULTILINE);
  control(f4, txtBeneficiario);
  etiqueta(f4, "Saldo en Bancos");
  txtSaldo = TextoPrograma(caja, 20, 21, wxTE_RIGHT);
  control(f4, txtSaldo);

  auto* f5 = nuevaFila();
  etiqueta(f5, "Concepto:");
  txtConcepto = CampoTexto(caja, 65, 66, wxTE_MULTILINE);
  control(f5, txtConcepto);
  if (!deposito) {
    etiqueta(f5, "Cantidad:");
    control(f5, txtCantidad);
  }
  raiz->Add(marco, 0, wxEXPAND | wxALL, 2);

  auto* marco2 = new wxStaticBoxSizer(wxVERTICAL, this);
  partidas = new PanelPartidas(marco2->GetStaticBox(), this, &poliza);
  marco2->Add(partidas, 1, wxEXPAND);
  raiz->Add(marco2, 1, wxEXPAND | wxALL, 2);
  SetSizer(raiz);

  Bind(wxEVT_MENU, &dlgMovimientoBanco::OnGuardar, this, kIdGuardar);
  Bind(wxEVT_MENU, &dlgMovimientoBanco::OnBuscarCliente, this, kIdBuscar);
  Bind(wxEVT_MENU, &dlgMovimientoBanco::OnAyuda, this, kIdAyuda);
  cbMov->Bind(wxEVT_COMBOBOX, &dlgMovimientoBanco::OnMovSelected, this);
  cbOrigen->Bind(wxEVT_COMBOBOX, &dlgMovimientoBanco::OnOrigenSelected, this);
  if (cbInstrumento)
    cbInstrumento->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
      // Only deposits have this list. The bank's line takes the new reference at once, without
      // waiting for the amount to change.
      auto banco = gMoviPolizas.find(LineaDelBanco(chequeraId));
      if (banco != gMoviPolizas.end()) banco->second.SetReferencia(TextoInstrumento());
      partidas->FillGrid();
    });
  txtCantidad->Bind(wxEVT_TEXT, &dlgMovimientoBanco::OnCantidadChanged, this);

  // An accelerator arrives as a menu command with the given id, so F10, F3 and F1 run the same
  // handlers as the ids bound above. Insert and Delete carry the ids of the lines' panel. A
  // further key needs the array size and the count passed to the table raised together.
  wxAcceleratorEntry teclas[5];
  teclas[0].Set(wxACCEL_NORMAL, WXK_INSERT, PanelPartidas::kIdNuevaPartida);
  teclas[1].Set(wxACCEL_NORMAL, WXK_DELETE, PanelPartidas::kIdEliminar);
  teclas[2].Set(wxACCEL_NORMAL, WXK_F10, kIdGuardar);
  teclas[3].Set(wxACCEL_NORMAL, WXK_F3, kIdBuscar);
  teclas[4].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  SetAcceleratorTable(wxAcceleratorTable(5, teclas));
}

// Runs once, from the subclass constructor. An id of 0 or less starts a new movement with just the
// bank's line; any other id loads the stored movement and its entry, then fills the controls from
// them.
void dlgMovimientoBanco::Abre(long id) {
  if (chequeraId == 0) {
    abierto = false;
    wxMessageBox("Cuenta de banco no encontrada", "Error", wxOK | wxICON_ERROR);
    return;
  }
  try {
    Chequera& chequera = gChequeras[chequeraId];
    // Reads the checkbook again so that the balance shown comes from the database and not from the
    // cached copy.
    chequera.LoadById();
    txtSaldo->ChangeValue(ComoImporte(chequera.saldoactual));
    if (id <= 0) {
      // The lines live in a global map, so those left by an earlier entry must go before the
      // bank's line is added.
      gMoviPolizas.clear();
      MoviPoliza banco;
      banco.Set(banco.sucursalid, gSucursalId);
      banco.SetCuenta(chequera.cuenta.c_str());
      banco.SetReferencia(ReferenciaLinea());
      banco.SetConcepto(Trim(txtConcepto->GetValue()));
      AddWorkingLine(gMoviPolizas, banco);
    } else {
      // Stays set while the stored values go into the controls, so that AplicaCantidad leaves the
      // deposit's reference alone. Both the normal end and the catch clear it; left set, later
      // amounts would no longer update that reference.
      cargando = true;
      CargaMovimiento(id);
      poliza.LoadByMovimiento(id);
      MovimientoBancario& mov = Movimiento();
      txtConcepto->ChangeValue(poliza.concepto.Wx());
      // The bank's line by its account: a stored entry may list it second.
      auto cero = gMoviPolizas.find(LineaDelBanco(chequeraId));
      // One side of the bank's line is zero, so the sum gives the amount whichever side is used:
      // 1500 and 0 show as 1500. SetValue, unlike ChangeValue, raises the text event, so
      // AplicaCantidad runs here while cargando is set.
      if (cero != gMoviPolizas.end()) txtCantidad->SetValue(ComoImporte(cero->second.cargo + cero->second.abono));
      TraceLine("Movimiento --> " + std::string(mov.tipomovimiento.c_str()));
      // SetSelection raises no combobox event, so OnMovSelected does not run: no new cheque number
      // is proposed and the member's ids are not cleared.
      for (unsigned i = 0; i < cbMov->GetCount(); ++i)
        if (cbMov->GetString(i).StartsWith(mov.tipomovimiento.Wx())) cbMov->SetSelection(i);
      PonFecha(dpFecha, mov.fecha);
      txtNumero->ChangeValue(mov.numero.Wx());
      txtBeneficiario->ChangeValue(mov.beneficiario.Wx());
      // The instrument of a deposit is line 0's reference.
      if (cbInstrumento && cero != gMoviPolizas.end()) MuestraEnLista(cbInstrumento, cero->second.referencia.Wx());
      // The three columns hold member, contract and loan, in the order OnOrigenSelected writes
      // them.
      clienteId = mov.columna1;
      contratoId = mov.columna2;
      prestamoId = mov.columna3;
      cargando = false;
    }
  } catch (const AppError& e) {
    cargando = false;
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR);
  }
  // Reached after a failed load as well, so the grid shows whatever lines there are.
  partidas->FillGrid();
  AjustaAPantalla(this);
  txtConcepto->SetFocus();
  partidas->renglon = 0;
}

wxString dlgMovimientoBanco::TextoInstrumento() const { return cbInstrumento ? cbInstrumento->GetValue() : wxString(); }

// Deposits mark the lines with the instrument, withdrawals with the document number.
wxString dlgMovimientoBanco::ReferenciaLinea() const {
  return deposito ? TextoInstrumento() : txtNumero->GetValue().Left(20);
}

// Writes the amount on opposite sides of the two lines so that they balance. A deposit of 500 puts
// 500 in the bank line's cargo and 500 in the product line's abono; a withdrawal of 500 does the
// reverse. The other side is set to zero each time.
void dlgMovimientoBanco::AplicaCantidad() {
  // Applied as the amount is typed: one half typed ("1,2") changes no line
  // until it reads; the save reads it strictly.
  double cantidad = 0;
  if (!TryParseAmount(txtCantidad->GetValue(), cantidad)) return;
  auto cero = gMoviPolizas.find(LineaDelBanco(chequeraId));
  if (cero != gMoviPolizas.end()) {
    MoviPoliza& banco = cero->second;
    banco.Set(banco.cargo, deposito ? cantidad : 0.0);
    banco.Set(banco.abono, deposito ? 0.0 : cantidad);
    // An existing deposit keeps its line's stored reference while it is shown.
    if (deposito && !cargando) banco.SetReferencia(TextoInstrumento());
  }
  auto producto = gMoviPolizas.find(lineaProducto);
  // The key may be -1, or belong to a line that has since been marked deleted in the grid; in both
  // cases only the bank's line changes.
  if (lineaProducto >= 0 && producto != gMoviPolizas.end() && !producto->second.deleted) {
    MoviPoliza& linea = producto->second;
    linea.Set(linea.cargo, deposito ? 0.0 : cantidad);
    linea.Set(linea.abono, deposito ? cantidad : 0.0);
  }
  poliza.SetTipo(deposito ? "I" : "E");
  partidas->FillGrid();
}

void dlgMovimientoBanco::OnCantidadChanged(wxCommandEvent&) {
  // An emptied field leaves the lines with the amount last applied.
  if (txtCantidad->GetValue().empty()) return;
  AplicaCantidad();
}

// Does nothing to the entry when there is no product line or its key has left the map. Resetting
// the key to -1 makes a second call harmless and stops AplicaCantidad from writing to the old
// line.
void dlgMovimientoBanco::QuitaLineaProducto() {
  if (lineaProducto >= 0 && gMoviPolizas.count(lineaProducto)) {
    MarkLineDeleted(gMoviPolizas, lineaProducto);
    poliza.modified = true;
  }
  lineaProducto = -1;
}

// Clears the member both in the dialog and in the movement's columns. The columns matter because
// Abre reads the ids back from them, so values left there would return when the movement is
// reopened.
void dlgMovimientoBanco::OlvidaSocio() {
  clienteId = 0;
  contratoId = 0;
  prestamoId = 0;
  MovimientoBancario& mov = Movimiento();
  mov.Set(mov.columna1, 0);
  mov.Set(mov.columna2, 0);
  mov.Set(mov.columna3, 0);
  QuitaLineaProducto();
  txtClave->ChangeValue("");
  VaciaLista(cbOrigen);
  txtBeneficiario->ChangeValue("");
  partidas->FillGrid();
}

void dlgMovimientoBanco::OnMovSelected(wxCommandEvent&) {
  const wxString tipo = cbMov->GetValue().Left(2);
  // Cleared before anything else, so a number proposed for an earlier choice cannot make OnGuardar
  // treat a later one as the counter's.
  chequePropuesto.clear();
  if (tipo == "CH") {
    try {
      if (chequeraId >= 1) {
        // A preview of the counter: the save draws the number it stores in
        // its own transaction, so a cheque not saved spends none.
        MoviBancoR vista;
        BeginTransaction();
        vista.NextNumeroCheque(chequeraId);
        RollbackTransaction();
        chequePropuesto = vista.numero.Wx();
        TraceLine("Cheque siguiente " + std::string(vista.numero.c_str()));
        txtNumero->ChangeValue(chequePropuesto);
      }
    } catch (const AppError& e) {
      RollbackTransaction();
      wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR);
    }
  } else if (!deposito) {
    txtNumero->ChangeValue("");
  }
  // Only these three types involve a member. For the others the key and the pending list are
  // disabled and what they held is forgotten, including the product's line.
  const bool conSocio = tipo == "01" || tipo == "CH" || tipo == "TR";
  txtClave->Enable(conSocio);
  cbOrigen->Enable(conSocio);
  txtClave->SetBackgroundColour(conSocio ? kColorCaptura : kColorPrograma);
  cbOrigen->SetBackgroundColour(conSocio ? kColorCaptura : kColorPrograma);
  if (!conSocio) OlvidaSocio();
}

// Returns the number of rows and leaves the result open for the Cell functions; the caller must
// read what it needs and then call ClearResult. It depends on clienteId being set.
int dlgMovimientoBanco::LeePendientes() {
  return ExecRead(Sql(deposito ? "SELECT * from scontratopendientededeposito(%li);"
                               : "SELECT * from scontratopendientedepago(%li);",
                      clienteId),
                  Echo::Bare);
}

// Each item reads as mark, product key, number and amount, such as "*AB 1234 500.00", where "*" is
// a loan and "-" a contract. OnOrigenSelected takes the text apart at the first two blanks, so the
// format must change in both places, and neither key nor number may contain a blank.
void dlgMovimientoBanco::LlenaOrigen() {
  std::vector<wxString> items;
  const int n = LeePendientes();
  for (int r = 0; r < n; ++r)
    items.push_back((CellInt(r, 1) != 0 ? "*" : "-") + CellString(r, 0) + " " + CellString(r, 2).Strip() + " " +
                    FormatAmountText(CellAmount(r, 3)));
  ClearResult();
  LlenaLista(cbOrigen, items);
}

void dlgMovimientoBanco::OnBuscarCliente(wxCommandEvent&) {
  TraceLine("Busca cliente");
  try {
    // A key typed in the field is used directly; only an empty field opens the search window,
    // which leaves its choice in gClaveCliente. If that is empty too, the form stays as it was.
    std::string clave = ToLatin1(Mayusculas(txtClave));
    if (clave.empty()) {
      {
        dlgBusqueda busqueda(this);
        busqueda.ShowModal();
      }
      clave = Trim(gClaveCliente);
      if (clave.empty()) return;
    }
    if (ExecRead(Sql("SELECT * from fclientexclave('%s');", clave), Echo::Bare) == 0) {
      ClearResult();
      txtClave->ChangeValue("NO ENCONTRADO");
      return;
    }
    clienteId = CellInt(0, 0);
    txtClave->ChangeValue(FromLatin1(clave));
    txtBeneficiario->ChangeValue(CellString(0, 1));
    ClearResult();
    // The member's notices of type 1 come first, one box each.
    const int avisos = ExecRead(Sql("select texto, tablonid, tipotablonid from ftablon(%li) where vigente='VIGENTE' "
                                    "order by tipotablonid, fechatablon;",
                                    clienteId),
                                Echo::Bare);
    // The texts are copied out and the result closed before the first box appears, because a
    // message box lets other events run while it waits. The loop stops at the first row of another
    // type, so it relies on the query's order.
    std::vector<wxString> textos;
    for (int r = 0; r < avisos && CellInt(r, 2) == 1; ++r) textos.push_back(CellString(r, 0));
    ClearResult();
    for (const wxString& t : textos) wxMessageBox(t, "AVISO", wxOK | wxICON_INFORMATION);
    LlenaOrigen();
  } catch (const AppError& e) {
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR);
  }
}

// Runs a query of its own, so the caller must have finished with any earlier result. A member
// without a group gives an empty string.
wxString dlgMovimientoBanco::GrupoActual() {
  wxString grupo;
  if (ExecRead(Sql("SELECT * from sgrupoactual(%li);", clienteId), Echo::Bare) > 0)
    grupo = CellString(0, 1) + " " + CellString(0, 2);
  ClearResult();
  return grupo;
}

// Turns the chosen text back into a loan or contract, reads its pending amount again and books it
// as the product's line. The steps after the lookup change the form, so an item no longer pending
// returns before them and leaves everything as it was.
void dlgMovimientoBanco::OnOrigenSelected(wxCommandEvent&) {
  const wxString item = cbOrigen->GetValue();
  if (item.length() < 2) return;
  const bool prestamo = item[0] == '*';
  const std::string claveProducto = Trim(item.BeforeFirst(' ').Mid(1));
  const wxString numero = item.AfterFirst(' ').BeforeFirst(' ');
  try {
    std::string cuenta;
    // Loans and contracts keep their products in separate catalogues, and each has its own field
    // for the account to book.
    if (prestamo) {
      const Productoa* p = BuscaProducto(gProductosa, claveProducto);
      if (p) cuenta = p->cuentaactivovigente.c_str();
    } else {
      const Productop* p = BuscaProducto(gProductosp, claveProducto);
      if (p) cuenta = p->cuentamovimiento.c_str();
    }
    // The pending item again, as the database has it now.
    const int n = LeePendientes();
    int fila = -1;
    for (int r = 0; r < n && fila < 0; ++r)
      if (Trim(CellString(r, 2)) == ToLatin1(numero)) fila = r;
    if (fila < 0) {
      ClearResult();
      return;
    }
    // The amount and the id must be taken before ClearResult, since they are read from the open
    // result.
    const double pendiente = CellAmount(fila, 3);
    if (prestamo)
      prestamoId = CellInt(fila, 5);
    else
      contratoId = CellInt(fila, 4);
    ClearResult();
    TraceLine("Contrato Encontrato, Buscando saldos ...");
    // Withdrawals pay the pending amount; deposits take the amount typed.
    if (!deposito) txtCantidad->ChangeValue(ComoImporte(pendiente));
    MoviPoliza linea;
    linea.Set(linea.sucursalid, gSucursalId);
    linea.SetCuenta(cuenta);
    linea.SetReferencia(ReferenciaLinea());
    linea.SetConcepto(Trim(txtConcepto->GetValue()));
    // A new choice replaces the line of the one before.
    QuitaLineaProducto();
    // The old line has to be removed first: QuitaLineaProducto sets lineaProducto to -1 and would
    // otherwise delete the line just added. AplicaCantidad comes after, because the ChangeValue
    // above raises no event and the new line still has no amount.
    lineaProducto = AddWorkingLine(gMoviPolizas, linea);
    AplicaCantidad();

    wxString concepto = (deposito ? "DEPOSITO: " : "RETIRO: ") + Trim(txtClave->GetValue()) + "   " +
                        wxString(txtBeneficiario->GetValue()).Strip(wxString::trailing);
    concepto += prestamo ? "   PRESTAMO: " + numero + GrupoActual() : "   " + GrupoActual();
    txtConcepto->ChangeValue(concepto.Left(65));
    MovimientoBancario& mov = Movimiento();
    mov.Set(mov.columna1, static_cast<int>(clienteId));
    // Only one of the two columns is filled, since the members may still hold an earlier choice.
    // After contract 15 and then loan 8, contratoId is still 15, but the movement gets 0 and 8.
    mov.Set(mov.columna2, prestamo ? 0 : contratoId);
    mov.Set(mov.columna3, prestamo ? prestamoId : 0);
    partidas->FillGrid();
  } catch (const AppError& e) {
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR);
  }
}

void dlgMovimientoBanco::OnGuardar(wxCommandEvent&) {
  if (deposito) TraceLine("ChequeraID " + std::to_string(chequeraId));
  // The amount and date are checked before any saving starts, so this catch has no transaction to
  // roll back and the form stays open for correction.
  try {
    ParseAmountChecked(txtCantidad->GetValue());
    FechaDe(dpFecha);
  } catch (const AppError& e) {
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR);
    return;
  }
  DatosMovimiento d;
  d.fecha = FechaDe(dpFecha);
  d.serie = txtSerie->GetValue();
  d.numero = txtNumero->GetValue();
  d.beneficiario = txtBeneficiario->GetValue();
  d.concepto = txtConcepto->GetValue();
  d.tipoMovimiento = cbMov->GetValue();
  d.chequeraid = chequeraId;
  // True only for a cheque whose number is still the one proposed. With 1051 proposed, leaving
  // 1051 gives true, while typing 2000 gives false. A stored cheque opened and left alone gives
  // false too, since nothing was proposed.
  d.chequeDelContador = !deposito && d.tipoMovimiento.Left(2) == "CH" && !chequePropuesto.empty() &&
                        d.numero == chequePropuesto;
  try {
    // A false result leaves the dialog open with its contents.
    if (!Guarda(d)) return;
    // The account's balance changed: the cache follows.
    gChequeras[chequeraId].LoadById();
    wxMessageBox("Registro Exitoso", "Mensaje", wxOK);
    // EndModal is valid only while the dialog runs modally; shown in any other way it is just
    // hidden.
    if (IsModal())
      EndModal(wxID_OK);
    else
      Hide();
  } catch (const AppError& e) {
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR);
  }
}

void dlgMovimientoBanco::OnAyuda(wxCommandEvent&) { ShowHelpSection(602); }

// ---------------------------------------------------------------- the two windows

dlgMoviBanco::dlgMoviBanco(wxWindow* parent, const wxString& cuenta, long movibancoid)
    : dlgMovimientoBanco(parent, "Depositos de banco", cuenta, true) {
  // Called here and not in the base, because by now movimiento exists and the virtual calls reach
  // this class.
  Abre(movibancoid);
}

void dlgMoviBanco::CargaMovimiento(long id) {
  // The reset clears the record's former values, and the id must be set before LoadById, which
  // takes no argument and works from the record.
  movimiento.Reset();
  movimiento.movibancoid = static_cast<int>(id);
  movimiento.LoadById();
}

// The instrument is kept on the deposit itself: the cash amount for cash,
// -1 a transfer, -2 a cheque; with no choice made the stored one stays.
bool dlgMoviBanco::Guarda(const DatosMovimiento& datos) {
  // OnGuardar has already checked the amount strictly, so here it is only converted and rounded to
  // cents.
  const wxString instrumento = cbInstrumento->GetValue();
  if (instrumento == kInstrumentos[0])
    movimiento.Set(movimiento.instrumento, RoundCents(ParseAmountValue(txtCantidad->GetValue())));
  else if (instrumento == kInstrumentos[1])
    movimiento.Set(movimiento.instrumento, MoviBanco::kTransferencia);
  else if (instrumento == kInstrumentos[2])
    movimiento.Set(movimiento.instrumento, MoviBanco::kCheque);
  return GuardaMovimiento(poliza, movimiento, datos);
}

dlgMoviBancoR::dlgMoviBancoR(wxWindow* parent, const wxString& cuenta, long movibancorid)
    : dlgMovimientoBanco(parent, "Retiros de banco", cuenta, false) {
  Abre(movibancorid);
}

void dlgMoviBancoR::CargaMovimiento(long id) {
  movimiento.Reset();
  movimiento.movibancoid = static_cast<int>(id);
  movimiento.LoadById();
}
