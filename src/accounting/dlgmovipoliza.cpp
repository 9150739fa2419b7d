/*
 * Edits one line of a journal entry on a private copy, linea, and puts it into the working list
 * gMoviPolizas when the user saves. The constructor builds the controls, finds the line by its
 * visible position and shows it; Guarda checks the fields, updates linea, then replaces or adds
 * the line and marks the entry modified. The number box and the account list follow each other
 * through their events, and gCuentaContable carries the number to and from the account search.
 * Attached PDF and XML files do not wait for the save: they are stored or deleted at once by the
 * line's id.
 */
#include "dlgmovipoliza.h"

#include <wx/accel.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/odcombo.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/records/catalogo.h"
#include "data/records/proveedor.h"
#include "data/stored_files.h"
#include "data/text.h"
#include "file_chooser.h"
#include "members/formulario.h"
#include "members/listas.h"
#include "shell/abrir_archivo.h"
#include "shell/busqueda_cuenta.h"
#include "shell/controles.h"
#include "shell/iconos.h"
#include "shell/imagenes.h"
#include "shell/session.h"

namespace {

// The chosen text itself goes into the line and is matched again when the line is shown, so
// rewording an entry affects lines that hold the old wording.
const char* const kTiposPago[] = {"De contado", "A crédito", "A plazos", "En parcialidades"};
const char* const kMetodosPago[] = {"Efectivo", "Transferencia bancaria de fondos",
                                    "Cheque nominativo para abono en cuenta",
                                    "Tarjeta débito, crédito o de servicios", "Monedero electronico",
                                    "Cualquier otro medio"};

// Gives the number, one space and up to 40 characters of the name, as in "1101 BANCOS". Other
// methods get the number back by cutting at the first space, so that separator must stay. The cut
// at 40 is made on Latin-1 text, where a byte is a character; after a conversion to UTF-8 it could
// split one.
wxString TextoCuenta(const Catalogo& c) {
  return FromLatin1(TrimRightCopy(c.cuenta.c_str()) + " " + std::string(c.nombre.c_str()).substr(0, 40));
}
// Fills the supplier list and also selects in it from Muestra, so both uses must build the same
// text.
wxString TextoProveedor(const Proveedor& p) { return p.clave.Wx() + "  " + p.nombre.Wx(); }
wxString ComoImporte(double x) { return FormatAmountText(RoundCents(x)); }
// A debit or credit typed, read strictly (the save refuses what does not read).
double Monto(const wxTextCtrl* t) { return ParseAmountChecked(t->GetValue()); }
// The same while it is being typed: 0 until it reads.
double MontoEscrito(const wxTextCtrl* t) {
  double v = 0;
  return TryParseAmount(t->GetValue(), v) ? v : 0;
}

// A width of 0 or less leaves the control at its default size; maximo limits the characters typed,
// whatever the width.
wxTextCtrl* CajaTexto(wxWindow* padre, int id, int maximo, int ancho, long estilo = 0) {
  auto* t = new wxTextCtrl(padre, id, "", wxDefaultPosition, wxDefaultSize, estilo);
  t->SetMaxLength(maximo);
  if (ancho > 0) AnchoFijo(t, ancho);
  return t;
}

// A multi-line text 400 pixels wide holding 120 characters.
wxTextCtrl* Multilinea(wxWindow* padre, int id) {
  wxTextCtrl* t = CampoTexto(padre, 120, 40, wxTE_MULTILINE);
  t->SetId(id);
  // Equal minimum and maximum widths keep the box at 400 pixels when the sizer has more room; -1
  // leaves the height free.
  t->SetMinSize(wxSize(400, -1));
  t->SetMaxSize(wxSize(400, -1));
  return t;
}

}  // namespace

int dlgMoviPoliza::ClaveDePosicion(long row) {
  if (row < 0) return -1;
  long n = 0;
  for (const auto& e : gMoviPolizas) {
    if (e.second.deleted) continue;
    if (n++ == row) return e.first;
  }
  return -1;
}

// A negative row opens the dialog for a new line. The entry p is kept as a pointer and marked
// modified on saving, so it must outlive the dialog.
dlgMoviPoliza::dlgMoviPoliza(wxWindow* parent, Poliza* p, long row)
    : wxDialog(parent, wxID_ANY, "Movimiento de Poliza", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      poliza(p), renglon(row) {
  // Must come first, since Muestra and the lines below write into the controls it creates.
  Construye();
  linea.Reset();
  if (row >= 0) {
    TraceLine("buscando partida " + std::to_string(row));
    clave = ClaveDePosicion(row);
    if (clave >= 0) {
      existente = true;
      // Works on a copy, so closing without saving leaves the fields of the listed line as they
      // were.
      linea.CopyFrom(gMoviPolizas[clave]);
      // From here on the flag tells whether this dialog changed the line.
      linea.modified = false;
      Muestra();
    }
  }
  wxAcceleratorEntry teclas[2];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F10, kIdGuardar);
  // Shares its id with the search tool beside the account list, so F3 and the tool reach the same
  // handler.
  teclas[1].Set(wxACCEL_NORMAL, WXK_F3, kIdBuscar);
  SetAcceleratorTable(wxAcceleratorTable(2, teclas));
  // SetValue raises the text event on purpose: OnCuentaText then records the number in
  // gCuentaContable and fills in the name.
  txtCuenta->SetValue(cbCuenta->GetValue().BeforeFirst(' '));
  AjustaAPantalla(this);
  txtCuenta->SetFocus();
}

// Creates the controls, fills the lists and binds the events last. Branches, accounts and
// suppliers go into their lists in the order of their maps, because the selection handlers find
// the record by counting to the same position. Sorting or filtering a list here would make them
// pick another record.
void dlgMoviPoliza::Construye() {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  barra->AddTool(kIdGuardar, " F10-Guardar ", ImagenPrograma("tool_guardar"), " Guardar");
  barra->AddSeparator();
  barra->AddTool(kIdConsultarXml, " XML", HerramientaBuscar(), "XML");
  barra->AddTool(kIdConsultarPdf, " PDF ", HerramientaBuscar(), "PDF");
  barra->AddSeparator();
  barra->AddTool(kIdBorrarXml, " Borrar XML", HerramientaBorrar(), "XML");
  barra->AddTool(kIdBorrarPdf, " Borrar PDF", HerramientaBorrar(), "PDF");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* libro = new wxNotebook(this, wxID_ANY);
  auto* pagina = PaginaDesplazable(libro, "Movimiento");
  auto* caja = new wxStaticBoxSizer(wxVERTICAL, pagina);
  wxWindow* marco = caja->GetStaticBox();
  auto* rejilla = new wxFlexGridSizer(2, 2, 2);
  // Adds a captioned row holding either a window or a sizer. When a sizer is given, w is ignored
  // and may be null, as in the row that pairs the account list with its search button.
  auto fila = [&](const char* etiqueta, wxWindow* w, wxSizer* s = nullptr) {
    rejilla->Add(new wxStaticText(marco, kIdEtiqueta, wxString::FromUTF8(etiqueta)), 0,
                 wxALL | wxALIGN_CENTER_VERTICAL, 2);
    if (s)
      rejilla->Add(s, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    else
      rejilla->Add(w, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  };
  cbSucursal = CreaLista(marco, kIdSucursal, 200);
  {
    std::vector<wxString> v;
    for (const auto& s : gSucursales) v.push_back(s.second.nombre.Wx());
    LlenaLista(cbSucursal, v);
  }
  fila("Sucursal:", cbSucursal);
  txtCuenta = CajaTexto(marco, kIdCuentaTexto, 41, 41);
  fila("Cuenta:", txtCuenta);
  cbCuenta = CreaLista(marco, kIdCuentaLista, 200, false, *wxWHITE);
  {
    std::vector<wxString> v;
    for (const auto& c : gCatalogo) v.push_back(TextoCuenta(c.second));
    LlenaLista(cbCuenta, v);
    ListaAlContenido(cbCuenta);
  }
  auto* buscar = CreaBarra(marco);
  buscar->AddTool(kIdBuscar, "", HerramientaBuscar(), "Buscar");
  buscar->Realize();
  auto* par = new wxBoxSizer(wxHORIZONTAL);
  par->Add(cbCuenta, 0, wxALIGN_CENTER_VERTICAL);
  par->Add(buscar, 0, wxALIGN_CENTER_VERTICAL);
  fila("Cuenta:", nullptr, par);
  txtNombre = Multilinea(marco, kIdNombre);
  // The name follows from the account and is not typed; the program can still change the text of a
  // disabled box.
  txtNombre->Disable();
  fila("Nombre:", txtNombre);
  txtCargo = CajaTexto(marco, kIdCargo, kCaracteresImporte, kCaracteresImporte + 1, wxTE_RIGHT);
  fila("Cargo:", txtCargo);
  txtAbono = CajaTexto(marco, kIdAbono, kCaracteresImporte, kCaracteresImporte + 1, wxTE_RIGHT);
  fila("Abono:", txtAbono);
  // The line's reference holds 20 characters.
  txtReferencia = CajaTexto(marco, kIdEtiqueta, 20, 41);
  fila("Referencia:", txtReferencia);
  txtConcepto = Multilinea(marco, kIdEtiqueta);
  fila("Concepto:", txtConcepto);
  auto* capturar = CreaBarra(marco);
  capturar->AddTool(kIdCapturarXml, " XML", HerramientaNuevo(), "XML");
  capturar->AddSeparator();
  capturar->AddTool(kIdCapturarPdf, " PDF", HerramientaNuevo(), "PDF");
  capturar->Realize();
  fila("Capturar: ", capturar);
  // Has to run before the loop below, which reads gProveedores to fill the list.
  LoadProveedores();
  cbProveedor = CreaLista(marco, kIdProveedor, 300, false, *wxWHITE);
  {
    std::vector<wxString> v;
    for (const auto& e : gProveedores) v.push_back(TextoProveedor(e.second));
    LlenaLista(cbProveedor, v);
  }
  fila("Proveedor: ", cbProveedor);
  txtFolio = CajaTexto(marco, kIdEtiqueta, 35, 36);
  fila("Folio:", txtFolio);
  cbTipoPago = CreaLista(marco, kIdEtiqueta, -1);
  {
    std::vector<wxString> v;
    for (const char* t : kTiposPago) v.push_back(wxString::FromUTF8(t));
    LlenaLista(cbTipoPago, v);
    ListaAlContenido(cbTipoPago);  // "De contado" reads whole
  }
  fila("Tipo Pago:", cbTipoPago);
  cbMetodoPago = CreaLista(marco, kIdEtiqueta, 300);
  {
    std::vector<wxString> v;
    for (const char* t : kMetodosPago) v.push_back(wxString::FromUTF8(t));
    LlenaLista(cbMetodoPago, v);
  }
  fila("Metodo Pago:", cbMetodoPago);
  caja->Add(rejilla, 0, wxALL, 2);
  auto* s = new wxBoxSizer(wxVERTICAL);
  s->Add(caja, 1, wxEXPAND | wxALL, 5);
  pagina->SetSizer(s);
  raiz->Add(libro, 1, wxEXPAND);
  SetSizer(raiz);

  Bind(wxEVT_MENU, &dlgMoviPoliza::OnGuardar, this, kIdGuardar);
  Bind(wxEVT_MENU, &dlgMoviPoliza::OnBuscarCuenta, this, kIdBuscar);
  Bind(wxEVT_MENU, &dlgMoviPoliza::OnCapturarPdf, this, kIdCapturarPdf);
  Bind(wxEVT_MENU, &dlgMoviPoliza::OnCapturarXml, this, kIdCapturarXml);
  Bind(wxEVT_MENU, &dlgMoviPoliza::OnBorrarPdf, this, kIdBorrarPdf);
  Bind(wxEVT_MENU, &dlgMoviPoliza::OnBorrarXml, this, kIdBorrarXml);
  Bind(wxEVT_MENU, &dlgMoviPoliza::OnConsultarPdf, this, kIdConsultarPdf);
  Bind(wxEVT_MENU, &dlgMoviPoliza::OnConsultarXml, this, kIdConsultarXml);
  // The amount boxes react to text events, so SetValue from code triggers these handlers as typing
  // does, while ChangeValue does not.
  txtCargo->Bind(wxEVT_TEXT, &dlgMoviPoliza::OnCargoChanged, this);
  txtAbono->Bind(wxEVT_TEXT, &dlgMoviPoliza::OnAbonoChanged, this);
  txtCuenta->Bind(wxEVT_TEXT, &dlgMoviPoliza::OnCuentaText, this);
  cbCuenta->Bind(wxEVT_COMBOBOX, &dlgMoviPoliza::OnCuentaSelected, this);
  cbProveedor->Bind(wxEVT_COMBOBOX, &dlgMoviPoliza::OnProveedorSelected, this);
  cbSucursal->Bind(wxEVT_COMBOBOX, &dlgMoviPoliza::OnSucursalSelected, this);
}

// Copies linea into the controls. A branch, account or supplier that its map does not have leaves
// that list without a selection.
void dlgMoviPoliza::Muestra() {
  auto s = gSucursales.find(linea.sucursalid);
  if (s != gSucursales.end()) cbSucursal->SetValue(s->second.nombre.Wx());
  for (const auto& c : gCatalogo) {
    // Trailing blanks do not count, so a number stored as "1101   " matches "1101".
    if (std::string(c.second.cuenta.c_str()) == linea.cuenta.c_str() ||
        TrimRightCopy(c.second.cuenta.c_str()) == TrimRightCopy(linea.cuenta.c_str())) {
      cbCuenta->SetValue(TextoCuenta(c.second));
      txtNombre->ChangeValue(c.second.nombre.Wx());
      break;
    }
  }
  // These two calls raise the change handlers. For a debit of 150.00 the first sets the credit to
  // 0.00, and the second, writing 0.00, leaves the debit alone.
  txtCargo->SetValue(ComoImporte(linea.cargo));
  txtAbono->SetValue(ComoImporte(linea.abono));
  txtReferencia->ChangeValue(linea.referencia.Wx());
  txtConcepto->ChangeValue(linea.concepto.Wx());
  txtFolio->ChangeValue(linea.folio.Wx());
  MuestraEnLista(cbTipoPago, linea.tipopago.Wx());
  MuestraEnLista(cbMetodoPago, linea.metodopago.Wx());
  // An id of 0 means the line has no supplier, so the list is left as it is.
  for (const auto& e : gProveedores)
    if (e.second.proveedorid == linea.proveedorid && linea.proveedorid > 0) {
      cbProveedor->SetValue(TextoProveedor(e.second));
      break;
    }
}

// ---------------------------------------------------------------- fields

void dlgMoviPoliza::OnCargoChanged(wxCommandEvent&) {
  TraceLine("Validando Debe contra Haber");
  // Keeps a line on one side: a debit above zero clears the credit. ChangeValue raises no text
  // event, so the two handlers do not call each other in turn. Typing 0 or an unfinished amount
  // leaves the other side untouched.
  if (MontoEscrito(txtCargo) > 0) txtAbono->ChangeValue("0.00");
}

void dlgMoviPoliza::OnAbonoChanged(wxCommandEvent&) {
  TraceLine("Validando Debe contra Haber");
  // The mirror of the debit's handler: a credit above zero clears the debit.
  if (MontoEscrito(txtAbono) > 0) txtCargo->ChangeValue("0.00");
}

void dlgMoviPoliza::OnCuentaText(wxCommandEvent&) {
  TraceLine("Captura de cuenta");
  // The search dialog shares this global, so it is kept equal to the box at each change.
  gCuentaContable = txtCuenta->GetValue();
  TraceLine(ToLatin1(gCuentaContable));
  // Cleared before the lookup, so a number that matches nothing does not stand beside the name of
  // the previous account.
  txtNombre->ChangeValue("");
  const std::string texto = ToLatin1(txtCuenta->GetValue());
  for (const auto& c : gCatalogo) {
    // The whole number must match: typing "110" on the way to "1101" selects "1101" only when the
    // last digit is in.
    if (TrimRightCopy(c.second.cuenta.c_str()) == texto) {
      cbCuenta->SetValue(TextoCuenta(c.second));
      txtNombre->ChangeValue(c.second.nombre.Wx());
      return;
    }
  }
}

void dlgMoviPoliza::OnCuentaSelected(wxCommandEvent& event) {
  // The event carries a position in the list, and Enesimo finds the record at that position of
  // gCatalogo. Nothing changes when there is none.
  const Catalogo* c = Enesimo(gCatalogo, event.GetInt());
  if (!c) return;
  TraceLine("Cuenta " + TrimRightCopy(c->cuenta.c_str()));
  txtCuenta->SetValue(cbCuenta->GetValue().BeforeFirst(' '));
  // Written after the number, because setting the number runs OnCuentaText, which blanks the name
  // before looking it up.
  txtNombre->ChangeValue(c->nombre.Wx());
}

void dlgMoviPoliza::OnBuscarCuenta(wxCommandEvent&) {
  {
    // The inner block destroys the search dialog before its result is used. The result comes back
    // through gCuentaContable, not through a return value.
    dlgBusquedaCuenta busqueda(this);
    busqueda.ShowModal();
  }
  // Copied to a local first, since setting the box runs OnCuentaText, which writes gCuentaContable
  // again.
  const wxString cuenta = FromLatin1(TrimRightCopy(ToLatin1(gCuentaContable).c_str()));
  txtCuenta->SetValue(cuenta);
}

void dlgMoviPoliza::OnSucursalSelected(wxCommandEvent& event) {
  TraceLine(std::to_string(event.GetInt()));
  auto it = gSucursales.begin();
  // Walks the map to the chosen position: position 2 stops at the third branch. A position of -1
  // skips the loop and is turned away by the next test.
  for (int i = 0; it != gSucursales.end() && i < event.GetInt(); ++i) ++it;
  if (event.GetInt() < 0 || it == gSucursales.end()) return;
  TraceLine("Sucursal " + std::to_string(it->first));
  // The branch goes into linea as soon as it is picked; Guarda does not read this list again.
  linea.Set(linea.sucursalid, it->first);
}

void dlgMoviPoliza::OnProveedorSelected(wxCommandEvent& event) {
  const Proveedor* p = Enesimo(gProveedores, event.GetInt());
  if (!p) return;
  TraceLine("Proveedor " + std::to_string(p->proveedorid));
  // As with the branch, the choice is held in linea at once and reaches the working list only
  // through Guarda.
  linea.Set(linea.proveedorid, p->proveedorid);
}

// ---------------------------------------------------------------- save

void dlgMoviPoliza::Guarda() {
  // The account saved is the one in the list, cut at its first space. With nothing selected the
  // text is empty, no account is found and the save is refused.
  const std::string cuenta = ToLatin1(cbCuenta->GetValue().BeforeFirst(' '));
  const Catalogo* elegida = nullptr;
  // The test for an empty number keeps a missing selection from matching a chart row whose number
  // is blank.
  for (const auto& c : gCatalogo)
    if (!cuenta.empty() && TrimRightCopy(c.second.cuenta.c_str()) == cuenta) elegida = &c.second;
  if (!elegida) {
    wxMessageBox("La cuenta no existe, Verifique!!! ", "Error", wxOK | wxCANCEL | wxICON_ERROR);
    return;
  }
  // An inactive account takes no new line; a line already on it keeps it.
  if (elegida->inactiva == 1 && TrimRightCopy(linea.cuenta.c_str()) != cuenta) {
    wxMessageBox(wxString::Format(wxString::FromUTF8("La cuenta %s %s esta inactiva: no admite movimientos nuevos"),
                                  FromLatin1(cuenta), elegida->nombre.Wx().Strip(wxString::both)),
                 "Error", wxOK | wxICON_ERROR);
    return;
  }
  // Both amounts are read before the question and before linea changes, so one that does not read
  // stops the save with nothing altered.
  const double cargo = Monto(txtCargo);
  const double abono = Monto(txtAbono);
  if (wxMessageBox("Registrar ?", "Pregunta", wxYES_NO | wxICON_QUESTION) != wxYES) return;
  TraceLine("Guardando " + cuenta);
  linea.SetCuenta(cuenta);
  // Amounts are set only when they differ, so saving without edits does not count as a change. The
  // boxes show cents: a stored 10.004 reads back as 10.00 and does count as one.
  if (cargo != linea.cargo) linea.Set(linea.cargo, cargo);
  if (abono != linea.abono) linea.Set(linea.abono, abono);
  linea.SetReferencia(txtReferencia->GetValue());
  linea.SetConcepto(TrimRightCopy(ToLatin1(txtConcepto->GetValue()).c_str()));
  linea.SetFolio(txtFolio->GetValue());
  linea.SetTipoPago(cbTipoPago->GetValue());
  linea.SetMetodoPago(cbMetodoPago->GetValue());
  // Its result is not used, so a refusal has to arrive as an exception. It runs before the list is
  // touched, which leaves the listed line as it was.
  linea.Validate();
  if (existente) {
    TraceLine("Edicion actualizando partida " + std::to_string(renglon));
    // The constructor cleared this flag, so it is set here only by changes made in this dialog,
    // and an untouched line does not mark the entry.
    if (linea.modified) {
      poliza->modified = true;
      TraceLine("si hubo cambios");
    }
    // A line still waiting for its first save stays marked for it.
    if (gMoviPolizas[clave].modified) linea.modified = true;
    // The old copy's flag has to be read before this call, which puts linea in its place.
    ReplaceWorkingLine(gMoviPolizas, clave, linea);
  } else {
    TraceLine("insertando movimiento de poliza " + std::to_string(gMoviPolizas.size()));
    // A new line is marked whatever the setters found, because it still has to be saved for the
    // first time.
    linea.modified = true;
    AddWorkingLine(gMoviPolizas, linea);
    poliza->modified = true;
  }
  if (IsModal())
    EndModal(wxID_OK);
  else
    Hide();
}

void dlgMoviPoliza::OnGuardar(wxCommandEvent&) {
  try {
    // An AppError from reading the amounts or from the validation ends in a box, and the window
    // stays open with what was typed.
    Guarda();
  } catch (const AppError& e) {
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR);
  }
}

// ---------------------------------------------------------------- attachments

void dlgMoviPoliza::Captura(bool pdf) {
  TraceLine(pdf ? "Guarda PDF" : "Guarda XML");
  const wxString ruta = GetFileChooser().ChooseOpen(
      this, "Seleccione el Archivo", pdf ? "PDF Archivos (*.pdf)|*.pdf" : "PDF Archivos (*.xml)|*.xml");
  if (ruta.empty()) return;
  TraceLine(ruta.utf8_string());
  // A line without an id has no stored row to attach the file to, so nothing is sent.
  if (linea.movipolizaid <= 0) return;
  try {
    // The store replaces a file attached before and unlinks its object.
    if (pdf)
      MoviPoliza::StorePdf(ruta, linea.movipolizaid);
    else
      MoviPoliza::StoreXml(ruta, linea.movipolizaid);
    // The working copy and the working list show the file just stored.
    unsigned oid = 0;
    // Asks the database for the object id the store has just assigned. No row leaves oid at 0, the
    // value the other methods take as nothing attached.
    if (ExecRead(Sql(pdf ? "select * from spdf(%i);" : "select * from sxml(%i);", linea.movipolizaid)) > 0)
      oid = static_cast<unsigned>(CellLong(0, 0));
    // Comes after CellLong, which reads from the result being released here.
    ClearResult();
    (pdf ? linea.pdfoid : linea.xmloid) = oid;
    // The listed line is updated now because the file is already stored, even if the dialog is
    // then closed without saving. A new line has clave -1, and indexing the map with it would
    // insert an entry, hence the test.
    if (clave >= 0) (pdf ? gMoviPolizas[clave].pdfoid : gMoviPolizas[clave].xmloid) = oid;
    wxMessageBox("Registro Exitoso", wxString::FromUTF8("Información"), wxOK);
  } catch (const AppError& e) {
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR);
  }
}

void dlgMoviPoliza::Borra(bool pdf) {
  const unsigned oid = pdf ? linea.pdfoid : linea.xmloid;
  TraceLine(std::string(pdf ? "Borra PDF " : "Borra XML ") + std::to_string(oid));
  // An id of 0 means no file is attached, so there is nothing to delete.
  if (oid == 0) return;
  try {
    // Clears the line's stored reference and unlinks the object.
    if (pdf)
      MoviPoliza::DeletePdf(linea.movipolizaid);
    else
      MoviPoliza::DeleteXml(linea.movipolizaid);
    (pdf ? linea.pdfoid : linea.xmloid) = 0;
    // Both copies drop the id only after the delete has returned; if it throws, they still point
    // to the attached file.
    if (clave >= 0) (pdf ? gMoviPolizas[clave].pdfoid : gMoviPolizas[clave].xmloid) = 0;
    wxMessageBox("Registro Exitoso", wxString::FromUTF8("Información"), wxOK);
  } catch (const AppError& e) {
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR);
  }
}

void dlgMoviPoliza::OnCapturarPdf(wxCommandEvent&) {
  TraceLine("CAPTURA PDF");
  Captura(true);
}
void dlgMoviPoliza::OnCapturarXml(wxCommandEvent&) { Captura(false); }
void dlgMoviPoliza::OnBorrarPdf(wxCommandEvent&) { Borra(true); }
void dlgMoviPoliza::OnBorrarXml(wxCommandEvent&) { Borra(false); }

void dlgMoviPoliza::OnConsultarPdf(wxCommandEvent&) {
  TraceLine("Consulta PDF");
  // The local copy is removed before the test, so a document left from another line is not taken
  // for this one, even when this line has none.
  wxRemoveFile(kDocumentoLocal);
  if (linea.pdfoid == 0) return;
  try {
    // The export has to finish before the shell opens the file; if it throws, the open is skipped
    // and the box tells why.
    MoviPoliza::ExportPdf(linea, linea.pdfoid);
    OpenWithShell(kDocumentoLocal, this);
  } catch (const AppError& e) {
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR);
  }
}

void dlgMoviPoliza::OnConsultarXml(wxCommandEvent&) {
  TraceLine("Consulta XML " + std::to_string(linea.xmloid));
  // Follows the same order as the PDF: remove the old local copy, stop when nothing is attached,
  // export, then open. The XML has its own local name, so viewing one kind does not remove the
  // other's copy.
  wxRemoveFile(kXmlLocal);
  if (linea.xmloid == 0) return;
  try {
    MoviPoliza::ExportXml(linea.xmloid);
    OpenWithShell(kXmlLocal, this);
  } catch (const AppError& e) {
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR);
  }
}
