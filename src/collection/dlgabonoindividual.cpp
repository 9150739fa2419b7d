/*
 * Shows what one loan owes at the window's date, has the server split a payment over it, and
 * queues the result for the cash desk. The text boxes hold the working figures: choosing a loan,
 * settling it or accepting a waiver fills them, and Reparte reads them back, sends them to the
 * server and writes the paid side. Saving takes that paid side, so a split has to come first. The
 * inquiry form of the window shares all this but has no way to save. gAutorizacionID carries the
 * accepted key between the prompt and the queued payment.
 */
#include "collection/dlgabonoindividual.h"

#include <cstdio>
#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/odcombo.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "collection/abono_ventanas.h"
#include "data/db.h"
#include "data/error.h"
#include "data/records/autorizacion.h"
#include "data/records/prestamo.h"
#include "data/records/abono.h"
#include "data/records/transaccion.h"
#include "data/text.h"
#include "members/listas.h"
#include "shell/controles.h"
#include "shell/imagenes.h"
#include "shell/session.h"

namespace {

const wxColour kRojo(255, 0, 0);
const wxColour kAmarillo(255, 255, 0);
const wxColour kGris(237, 236, 235);
const wxColour kAzul(0, 0, 255);
const wxColour kCaptura(255, 255, 200);

wxFont Fuente14() { return wxFont(14, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL); }

// Rounds to cents before formatting. Reparte and OnGuardar parse these texts again, so the figures
// split and queued are the rounded ones: 100.456 owed enters the split as 100.46.
wxString Monto(double v) { return FormatAmountText(RoundCents(v)); }

}  // namespace

// The payment window; the constructor below with `consulta` true gives the inquiry.
dlgAbonoIndividual::dlgAbonoIndividual(wxWindow* parent, long clienteId, const char* clave, Fecha fecha)
    : dlgAbonoIndividual(parent, clienteId, clave, fecha, false) {}

dlgAbonoIndividual::dlgAbonoIndividual(wxWindow* parent, long clienteId, const char* clave, Fecha fecha,
                                       bool consulta)
    : wxDialog(parent, wxID_ANY, "Abono individual", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      consulta_(consulta),
      clienteId_(clienteId),
      clave_(clave ? std::string(clave).substr(0, 23) : std::string()),
      fecha_(fecha.anio, fecha.mes, fecha.dia) {
  // A starting date only: OnGuardar sets the window's date before the payment is queued.
  abono_.fecha = Fecha(1900, 1, 1);
  abono_.bonificacionnormal = 0;
  abono_.bonificacionmoratorio = 0;
  std::printf("%s\n", clave_.c_str());
  // Has to run before the loans are read, because the list box they go into is created there.
  Construye();

  // The member's current loans, in the order the server gives them.
  std::vector<wxString> textos;
  try {
    int n = ExecRead(Sql("SELECT * from sprestamosvigentes(%li);", clienteId_), Echo::Bare);
    for (int i = 0; i < n; ++i) textos.push_back(TextoPrestamo(i));
    ClearResult();
  } catch (const AppError& e) {
    Error(e.Message());
  }
  LlenaLista(cbPrestamo, textos);
  ListaAlContenido(cbPrestamo);

  AjustaAPantalla(this);
  if (!consulta_) {
    // F10 exists only where its button does: the inquiry neither shows nor binds the save command.
    wxAcceleratorEntry teclas[1];
    teclas[0].Set(wxACCEL_NORMAL, WXK_F10, kIdGuardar);
    SetAcceleratorTable(wxAcceleratorTable(1, teclas));
  }
  prestamoId_ = 0;
  // The id is a global shared by windows, so one left by an earlier window is dropped here and
  // cannot be attached to this payment.
  gAutorizacionID = 0;
}

// Reads row `row` of the sprestamosvigentes result, which must still be loaded, so calls belong
// before ClearResult. The list's entries and the later lookup both use this text, and that is what
// makes them comparable.
wxString dlgAbonoIndividual::TextoPrestamo(int row) const {
  return CellString(row, 1) + " " + FormatAmountText(ParseAmountValue(CellString(row, 2)));
}

void dlgAbonoIndividual::Construye() {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  if (!consulta_) barra->AddTool(kIdGuardar, " F10-Guardar", ImagenPrograma("tool_guardar"), " Guardar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* libro = new wxNotebook(this, wxID_ANY);
  wxScrolledWindow* pagina = PaginaDesplazable(libro, "Abono");
  auto* caja = new wxStaticBoxSizer(wxVERTICAL, pagina);
  wxWindow* marco = caja->GetStaticBox();
  // Four columns filled strictly in the order of the calls below. A cell with nothing in it needs
  // a vacio(), or everything after it shifts one place to the left.
  auto* rejilla = new wxFlexGridSizer(4, 2, 2);

  auto etiqueta = [&](const wxString& texto) {
    rejilla->Add(Rotulo(marco, kIdTexto, texto, Fuente14()), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  };
  auto vacio = [&]() { rejilla->Add(1, 1, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5); };
  // Creates a box and adds it to the next cell of the grid. With `editable` false the user cannot
  // type in it but the program still can, and no length limit is set.
  auto campo = [&](int id, const wxColour& fondo, const wxColour& texto, bool editable) {
    auto* t = new wxTextCtrl(marco, id, "", wxDefaultPosition, wxDefaultSize,
                             wxTE_RIGHT | (editable ? 0 : wxTE_READONLY));
    // The program's figures take any length: never left blank.
    if (editable) t->SetMaxLength(kCaracteresImporte);
    t->SetFont(Fuente14());
    t->SetBackgroundColour(fondo);
    t->SetForegroundColour(texto);
    AnchoImporte(t);
    rejilla->Add(t, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    return t;
  };
  auto debe = [&]() { return campo(kIdImporte, kGris, kRojo, false); };
  auto pagado = [&]() { return campo(kIdImporte, kGris, kAzul, false); };
  auto boton = [&](int id, const wxString& texto) {
    auto* b = new wxButton(marco, id, texto);
    rejilla->Add(b, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    return b;
  };

  etiqueta("Prestamo:");
  cbPrestamo = CreaLista(marco, kIdPrestamo, 200);
  cbPrestamo->SetFont(Fuente14());
  rejilla->Add(cbPrestamo, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  etiqueta("Saldo Capital:");
  txtSaldoCapital = campo(kIdImporte, kRojo, kAmarillo, false);
  etiqueta("Ult.Abono:");
  txtUltAbono = debe();
  etiqueta("Dias:");
  txtDias = debe();
  etiqueta("Capital:");
  txtCapital = debe();
  vacio();
  txtCapitalPag = pagado();
  etiqueta("Int. Normal:");
  txtInteres = debe();
  vacio();
  txtInteresPag = pagado();
  etiqueta("Int. Moratorio:");
  txtMoratorio = debe();
  vacio();
  txtMoratorioPag = pagado();
  etiqueta("Gto. Cobranza:");
  txtGasto = debe();
  vacio();
  txtGastoPag = pagado();
  etiqueta("IVA:");
  txtIva = debe();
  vacio();
  txtIvaPag = pagado();
  etiqueta("Bon. Int. Normal:");
  txtBonNormal = pagado();
  etiqueta("Total a pagar:");
  txtTotalPag = pagado();
  etiqueta("Bon. Int. Morat.:");
  txtBonMoratorio = pagado();
  vacio();
  vacio();
  rejilla->Add(Rotulo(marco, kIdTexto, "Pago:", Fuente14()), 0,
               wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
  txtPago = campo(kIdPago, kCaptura, *wxBLACK, true);
  btnBonificar = boton(kIdBonificar, "Bonificar");
  btnLiquidar = boton(kIdLiquidar, "Liquidar");
  // These controls belong to the payment window alone. Reparte and OnGuardar run against txtModo
  // and test it for null, since the inquiry leaves it uncreated.
  if (!consulta_) {
    vacio();
    btnGlobal = boton(kIdGlobal, "Distribuir Global");
    btnAmortizaciones = boton(kIdAmortizaciones, "Amortizaciones");
    vacio();
    vacio();
    txtModo = new wxTextCtrl(marco, kIdTexto, "");
    txtModo->SetMaxLength(255);
    AnchoFijo(txtModo, 21);
    // Disabled because it is the program's to write: Reparte puts the concept there and OnGuardar
    // queues it with the payment.
    txtModo->Disable();
    rejilla->Add(txtModo, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    btnDevengamiento = boton(kIdDevengamiento, "Devengamiento");
    btnDetalle = boton(kIdDetalle, "Detalle Calculo");
  }
  caja->Add(rejilla, 0, wxALL, 5);
  if (consulta_) {
    // The inquiry is where a member asks what it takes to pay off: it says
    // what "Liquidar" puts in "Pago:" (scalculoabonoliquida, the same
    // amount the payment window takes).
    lblLiquidar = new wxStaticText(marco, kIdTexto,
                                   wxString::FromUTF8("Liquidar: saldo de capital más interés, moratorio, gasto de "
                                                      "cobranza e IVA a la fecha;\nsin el interés de las "
                                                      "amortizaciones por vencer."));
    caja->Add(lblLiquidar, 0, wxALL, 5);
  }
  pagina->SetSizer(caja);
  raiz->Add(libro, 1, wxEXPAND);
  SetSizer(raiz);

  cbPrestamo->Bind(wxEVT_COMBOBOX, &dlgAbonoIndividual::OnPrestamoChanged, this);
  // Tells the two ways of writing the box apart: SetValue raises this event and so splits the
  // payment at once, ChangeValue does not. The other boxes are written with ChangeValue so that
  // filling them starts no split.
  txtPago->Bind(wxEVT_TEXT, &dlgAbonoIndividual::OnPagoChanged, this);
  btnBonificar->Bind(wxEVT_BUTTON, &dlgAbonoIndividual::OnBonificar, this);
  btnLiquidar->Bind(wxEVT_BUTTON, &dlgAbonoIndividual::OnLiquidar, this);
  if (!consulta_) {
    Bind(wxEVT_TOOL, &dlgAbonoIndividual::OnGuardar, this, kIdGuardar);
    Bind(wxEVT_MENU, &dlgAbonoIndividual::OnGuardar, this, kIdGuardar);
    btnGlobal->Bind(wxEVT_BUTTON, &dlgAbonoIndividual::OnDistribuirGlobal, this);
    btnAmortizaciones->Bind(wxEVT_BUTTON, &dlgAbonoIndividual::OnAmortizaciones, this);
    btnDevengamiento->Bind(wxEVT_BUTTON, &dlgAbonoIndividual::OnDevengamiento, this);
    btnDetalle->Bind(wxEVT_BUTTON, &dlgAbonoIndividual::OnDetalleCalculo, this);
  }
}

// The window only reads: nothing to roll back.
void dlgAbonoIndividual::Error(const wxString& texto) {
  wxMessageBox(texto, "Error", wxOK | wxICON_ERROR);
}

void dlgAbonoIndividual::OnPrestamoChanged(wxCommandEvent& event) {
  std::printf("%d\n", event.GetInt());
  try {
    // The list box holds only text, so the loans are read again and the entry with the chosen text
    // gives the id.
    int n = ExecRead(Sql("SELECT * from sprestamosvigentes(%li);", clienteId_), Echo::Bare);
    for (int i = 0; i < n; ++i) {
      if (TextoPrestamo(i) == cbPrestamo->GetValue()) {
        long nuevo = CellLong(i, 0);
        if (nuevo != prestamoId_) {
          // Waivers and their authorisation belong to the loan they were given for.
          gAutorizacionID = 0;
          abono_.autorizacionid = 0;
        }
        prestamoId_ = nuevo;
        break;
      }
    }
    // Released only after the last Cell call of the loop, and before CalculateAbono and the split
    // that follow.
    ClearResult();
    Prestamo p;
    p.CalculateAbono(prestamoId_, fecha_);
    txtSaldoCapital->ChangeValue(Monto(p.calculo.saldocapital));
    txtCapital->ChangeValue(Monto(p.calculo.capital));
    txtInteres->ChangeValue(Monto(p.calculo.interesnormal));
    txtMoratorio->ChangeValue(Monto(p.calculo.interesmoratorio));
    txtIva->ChangeValue(Monto(p.calculo.iva));
    txtGasto->ChangeValue(Monto(p.calculo.gastocobranza));
    txtBonNormal->ChangeValue("0.00");
    txtBonMoratorio->ChangeValue("0.00");
    // SetValue splits the payment right here, through OnPagoChanged. The owed amounts and the
    // zeroed waivers must already be in their boxes, or the split would use those of the loan
    // shown before.
    txtPago->SetValue(Monto(p.calculo.total));
    txtUltAbono->ChangeValue(wxString::FromUTF8(Fecha::DisplayText(p.fechaultimoabono.dmy)));
    txtDias->ChangeValue(wxString::Format("Hace %li dias", static_cast<long>(p.calculo.dias)));
  } catch (const AppError& e) {
    Error(e.Message());
    return;
  }
  Distribuir();
}

// Zeroes the five paid parts but not their total; where nothing is to be split, Reparte sets
// txtTotalPag itself.
void dlgAbonoIndividual::VaciaPagado() {
  for (wxTextCtrl* t : {txtCapitalPag, txtInteresPag, txtMoratorioPag, txtIvaPag, txtGastoPag})
    t->ChangeValue("0.00");
}

void dlgAbonoIndividual::OnPagoChanged(wxCommandEvent&) {
  // The old parts go before the new split is asked for, so they are not left standing beside a
  // payment they do not add up to.
  VaciaPagado();
  Distribuir();
}

void dlgAbonoIndividual::Distribuir() { Reparte(false); }
void dlgAbonoIndividual::DistribuirGlobal() { Reparte(true); }

void dlgAbonoIndividual::Reparte(bool global) {
  // Every ordinary split empties the concept, so the global one lasts only until the next of them:
  // typing in "Pago:" after "Distribuir Global" returns the payment to the normal split.
  if (txtModo) txtModo->ChangeValue(global ? kConceptoGlobal : "");
  // Split on every keystroke: a payment half typed ("1,2") splits nothing
  // until it reads; the register reads it strictly.
  double pago = 0;
  if (!TryParseAmount(txtPago->GetValue(), pago)) {
    VaciaPagado();
    txtTotalPag->ChangeValue("0.00");
    return;
  }
  // The owed side and the waivers come from the boxes rather than from the last query, so one
  // routine serves a loan just chosen, a settlement and a waiver alike.
  double bn = ParseAmountValue(txtBonNormal->GetValue());
  double bm = ParseAmountValue(txtBonMoratorio->GetValue());
  double iva = ParseAmountValue(txtIva->GetValue());
  double gasto = ParseAmountValue(txtGasto->GetValue());
  double moratorio = ParseAmountValue(txtMoratorio->GetValue());
  double interes = ParseAmountValue(txtInteres->GetValue());
  double capital = ParseAmountValue(txtCapital->GetValue());
  // Nothing to split: no loan, or neither money nor waivers.
  if (prestamoId_ == 0 || (pago == 0 && bn == 0 && bm == 0)) {
    VaciaPagado();
    txtTotalPag->ChangeValue("0.00");
    return;
  }
  try {
    // Always at the window's date, the inquiry's too: the settlement amount
    // (OnLiquidar) is worked out at that date, and so must be its split.
    const int n =
        ExecRead(Sql(global ? "select * from fdistribuirabono_global(%li, %f, %f, %f, %f, %f, %f, %f, %f, '%s')"
                            : "select * from fdistribuirabono(%li, %f, %f, %f, %f, %f, %f, %f, %f, '%s')",
                     prestamoId_, capital, interes, moratorio, gasto, iva, bn, bm, pago, fecha_),
                 Echo::Bare);
    // The row comes as capital, interest, moratorio, gasto, IVA and total. As in the call's
    // arguments, gasto stands before IVA, the reverse of the order of the paid boxes in the list
    // of VaciaPagado.
    if (n > 0) {
      txtCapitalPag->ChangeValue(Monto(CellAmount(0, 0)));
      txtInteresPag->ChangeValue(Monto(CellAmount(0, 1)));
      txtMoratorioPag->ChangeValue(Monto(CellAmount(0, 2)));
      txtGastoPag->ChangeValue(Monto(CellAmount(0, 3)));
      txtIvaPag->ChangeValue(Monto(CellAmount(0, 4)));
      txtTotalPag->ChangeValue(Monto(CellAmount(0, 5)));
    }
    ClearResult();
  } catch (const AppError& e) {
    // What the register would refuse: nothing shown as paid.
    for (wxTextCtrl* t : {txtCapitalPag, txtInteresPag, txtMoratorioPag, txtIvaPag, txtGastoPag, txtTotalPag})
      t->ChangeValue("");
    Error(e.Message());
  }
}

void dlgAbonoIndividual::OnDistribuirGlobal(wxCommandEvent&) { DistribuirGlobal(); }

void dlgAbonoIndividual::OnLiquidar(wxCommandEvent&) {
  // Starts below zero to mark that no row came. "Pago:" is then left as it was, whereas a
  // settlement of 0 is a real answer and is written.
  double liquida = -1;
  try {
    if (ExecRead(Sql("select * from scalculoabonoliquida(%li, '%s')", prestamoId_, fecha_), Echo::Bare) > 0) {
      // A settlement is worked out without waivers, so any shown before are taken off and do not
      // enter its split.
      txtBonNormal->ChangeValue("0.00");
      txtBonMoratorio->ChangeValue("0.00");
      txtSaldoCapital->ChangeValue(Monto(CellAmount(0, 1)));
      txtCapital->ChangeValue(Monto(CellAmount(0, 2)));
      txtInteres->ChangeValue(Monto(CellAmount(0, 3)));
      txtMoratorio->ChangeValue(Monto(CellAmount(0, 4)));
      txtIva->ChangeValue(Monto(CellAmount(0, 5)));
      txtGasto->ChangeValue(Monto(CellAmount(0, 9)));
      liquida = CellAmount(0, 6);
    }
    ClearResult();
  } catch (const AppError& e) {
    Error(e.Message());
    return;
  }
  // Written only after ClearResult, from the value kept in liquida: SetValue starts a split, which
  // runs a query of its own and must not do so while this result is still being read.
  if (liquida >= 0) txtPago->SetValue(Monto(liquida));
  Distribuir();
}

void dlgAbonoIndividual::OnBonificar(wxCommandEvent&) {
  Autorizacion a;
  a.Reset();
  gAutorizacionID = 0;
  // Returns when the prompt is closed and answers through gAutorizacionID: above 0 for an accepted
  // key, 0 for none. Closing the prompt without a key therefore takes away a waiver granted
  // before.
  PideAutorizacion(this, static_cast<int>(clienteId_), static_cast<int>(prestamoId_));
  a.autorizacionid = gAutorizacionID;
  if (gAutorizacionID > 0) {
    try {
      // Loads the record by the id set just above; its interest and moratorio are the amounts
      // waived.
      a.LoadById();
    } catch (const AppError& e) {
      Error(e.Message());
      return;
    }
    txtBonNormal->ChangeValue(Monto(a.interesnormal));
    txtBonMoratorio->ChangeValue(Monto(a.interesmoratorio));
    abono_.autorizacionid = gAutorizacionID;
  } else {
    // No key, no waiver.
    txtBonNormal->ChangeValue("0.00");
    txtBonMoratorio->ChangeValue("0.00");
    abono_.autorizacionid = 0;
  }
  // Needed even when "Pago:" has not changed, because the waivers enter the split and writing them
  // with ChangeValue starts none. A waiver with a payment of 0 is split too.
  Distribuir();
}

void dlgAbonoIndividual::OnGuardar(wxCommandEvent&) {
  if (prestamoId_ == 0) {
    wxMessageBox(wxString::FromUTF8("Seleccione el préstamo"), "Error", wxOK | wxICON_ERROR);
    return;
  }
  try {
    // Called only for its exception: the typed payment must read strictly, although the amount
    // queued is the total of the split.
    ParseAmountChecked(txtPago->GetValue());
  } catch (const AppError& e) {
    Error(e.Message());
    return;
  }
  // From here on the figures are the split's. A total of 0 with a waiver of 50 goes through, a
  // total of 0 without waivers is refused, and a negative total is refused whatever the waivers.
  const double total = ParseAmountValue(txtTotalPag->GetValue());
  const double bonNormal = ParseAmountValue(txtBonNormal->GetValue());
  const double bonMoratorio = ParseAmountValue(txtBonMoratorio->GetValue());
  // A waiver is a payment of its own, with or without money: the register
  // applies it under its authorisation. Only a line of neither is refused.
  if (total < 0 || (!(total > 0) && !(bonNormal > 0 || bonMoratorio > 0))) {
    wxMessageBox("El total a pagar debe ser mayor a cero", "Error", wxOK | wxICON_ERROR);
    return;
  }
  abono_.clienteid = static_cast<int>(clienteId_);
  abono_.referenciaid = 0;
  abono_.referencia2id = 0;
  abono_.prestamoid = static_cast<int>(prestamoId_);
  abono_.usuario.Set(ToLatin1(gUsuario));
  abono_.fecha = Fecha(fecha_.anio, fecha_.mes, fecha_.dia);
  // Taken from the paid boxes, not from the owed ones beside them, so the parts belong to the same
  // split as the total.
  abono_.capital = ParseAmountValue(txtCapitalPag->GetValue());
  abono_.interesnormal = ParseAmountValue(txtInteresPag->GetValue());
  abono_.interesmoratorio = ParseAmountValue(txtMoratorioPag->GetValue());
  abono_.iva = ParseAmountValue(txtIvaPag->GetValue());
  abono_.total = total;
  abono_.gastocobranza = ParseAmountValue(txtGastoPag->GetValue());
  std::printf("Gto Cobranza %f\n", abono_.gastocobranza);
  abono_.bonificacionnormal = bonNormal;
  abono_.bonificacionmoratorio = bonMoratorio;
  abono_.clave.Set(clave_);
  abono_.autorizacionid = gAutorizacionID > 0 ? gAutorizacionID : 0;
  // Empty for an ordinary split, the global concept after "Distribuir Global". The text behind
  // c_str() is a temporary that lives to the end of this statement, so the pointer must not be
  // kept beyond it.
  abono_.concepto.Set(TrimRightCopy(txtModo ? ToLatin1(txtModo->GetValue()).c_str() : ""));
  Abono copia;
  copia.CopyFrom(abono_);
  // The payment only joins the cash desk's pending lines here; this window writes nothing to the
  // database.
  AddPendingLine(gCajaAbonos, copia);
  if (IsModal())
    EndModal(wxID_OK);
  else
    Close(true);
}

void dlgAbonoIndividual::OnAmortizaciones(wxCommandEvent&) { AbreTablaAbono(this, prestamoId_); }
void dlgAbonoIndividual::OnDevengamiento(wxCommandEvent&) { AbreConsultaDev(this, prestamoId_); }
// Passes the window's date, the one the owed amounts were calculated at, so that the detail
// explains the figures on screen.
void dlgAbonoIndividual::OnDetalleCalculo(wxCommandEvent&) { AbreDetalleCalculo(this, prestamoId_, fecha_); }
