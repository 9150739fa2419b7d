/*
 * Queues loan disbursements for the cash transaction, either one loan of the member or all the
 * rows the server returns for a group's loan number. Both windows fill their lists from the
 * database when they are built, keep a vector in the same order as the list, and use the selected
 * position to find the record on saving. Saving only adds Dispersion lines to gCajaDispersiones,
 * the pending lines both windows share. PrestamoEnCaja searches those lines first, so that these
 * windows do not queue a loan twice.
 */
#include "dlgdispersion.h"

#include <cstring>
#include <wx/accel.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/odcombo.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "data/db.h"
#include "data/records/transaccion.h"
#include "data/text.h"
#include "members/listas.h"
#include "shell/controles.h"
#include "shell/imagenes.h"
#include "shell/session.h"
#include "shell/modales.h"

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

void Aviso(wxWindow* ventana, const wxString& texto) {
  wxMessageBox(texto, "Error", wxOK | wxICON_ERROR, ventana);
}

// The toolbar with its one tool " F10-Guardar" and the F10 key.
wxToolBar* BarraGuardar(wxDialog* d, int id) {
  wxToolBar* barra = CreaBarra(d);
  barra->AddTool(id, " F10-Guardar", ImagenPrograma("tool_guardar"), " Guardar");
  barra->Realize();
  wxAcceleratorEntry teclas[1];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F10, id);
  d->SetAcceleratorTable(wxAcceleratorTable(1, teclas));
  return barra;
}

// The parts of a pending line every disbursement window sets.
void PreparaLinea(Dispersion& d, long clienteId, const char* clave) {
  d = Dispersion();
  d.clienteid = static_cast<int>(clienteId);
  d.referenciaid = 0;
  d.usuario.Set(ToLatin1(gUsuario));
  d.fecha = Fecha::Today();
  d.producto.Set("00");
  d.clave.Set(clave ? clave : "");
}

// Taking the array by reference keeps its size, so sizeof gives 24 and not the size of a pointer.
// strncpy writes no terminator when the source fills the space, which is why the last byte is set
// by hand: a key of 30 characters keeps its first 23.
void CopiaClave(char (&destino)[24], const char* clave) {
  std::strncpy(destino, clave ? clave : "", sizeof destino - 1);
  destino[sizeof destino - 1] = '\0';
}

// A notebook with one page holding the form's group box and its two-column
// grid; returns the grid and its box.
wxFlexGridSizer* PaginaDeposito(wxDialog* d, wxBoxSizer* raiz, const wxString& titulo, wxWindow*& caja) {
  auto* libro = new wxNotebook(d, wxID_ANY);
  auto* pagina = new wxPanel(libro);
  auto* borde = new wxBoxSizer(wxVERTICAL);
  auto* grupo = new wxStaticBoxSizer(wxVERTICAL, pagina);
  caja = grupo->GetStaticBox();
  auto* rejilla = new wxFlexGridSizer(2, 0, 0);
  grupo->Add(rejilla, 0, wxALL, 2);
  borde->Add(grupo, 0, wxALL, 5);
  pagina->SetSizer(borde);
  libro->AddPage(pagina, titulo, true);
  raiz->Add(libro, 1, wxEXPAND);
  return rejilla;
}

// Once the form is filled: the page as large as its form, so the notebook
// and the window make room for it.
void FijaPagina(wxWindow* caja) {
  // The group box was created directly on the page, so its parent is the page whose sizer is
  // measured.
  wxWindow* pagina = caja->GetParent();
  pagina->GetSizer()->SetSizeHints(pagina);
}

}  // namespace

// Goes through the pending lines one by one and compares the loan id held in each; with no pending
// lines the answer is false.
bool PrestamoEnCaja(int prestamoid) {
  for (const auto& e : gCajaDispersiones)
    if (e.second.prestamoid == prestamoid) return true;
  return false;
}

// ---------------------------------------------------------------- individual

dlgDispercionIndividual::dlgDispercionIndividual(wxWindow* parent, long cliente, Transaccion* t,
                                                 const char* claveCliente)
    : wxDialog(parent, wxID_ANY, U("Dispersión Individual"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      clienteId(cliente),
      transaccion(t) {
  TraceLine("dispersaprestamo");
  // The key has to be copied before PreparaLinea below reads it from the member.
  CopiaClave(clave, claveCliente);
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = BarraGuardar(this, kIdGuardar);
  raiz->Add(barra, 0, wxEXPAND);
  wxWindow* m = nullptr;
  wxFlexGridSizer* rejilla = PaginaDeposito(this, raiz, U("Depósito"), m);
  auto par = [&](const char* etiqueta, wxWindow* control) {
    auto* e = new wxStaticText(m, kIdEtiqueta, U(etiqueta));
    rejilla->Add(e, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    rejilla->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  };
  par("", new wxStaticText(m, kIdEtiqueta, ""));
  cbPrestamo = CreaLista(m, kIdPrestamo, 340);  // a marked loan reads whole
  par("Prestamo:", cbPrestamo);
  txtCantidad = new wxTextCtrl(m, kIdCantidad, "", wxDefaultPosition, wxDefaultSize,
                               wxTE_RIGHT | wxTE_READONLY);
  txtCantidad->SetMaxLength(30);
  txtCantidad->SetBackgroundColour(wxColour(180, 180, 180));
  txtCantidad->SetForegroundColour(wxColour(0, 0, 150));
  par("Cantidad:", txtCantidad);
  AnchoImporte(txtCantidad);
  cbContrato = CreaLista(m, kIdContrato, 200);
  par("Aplicar A:", cbContrato);
  FijaPagina(m);
  SetSizer(raiz);
  AjustaAPantalla(this);

  Bind(wxEVT_MENU, &dlgDispercionIndividual::OnGuardar, this, kIdGuardar);
  // Choosing a loan shows its amount; choosing a contract only leaves a trace, since the contract
  // is read on saving.
  cbPrestamo->Bind(wxEVT_COMBOBOX, &dlgDispercionIndividual::OnPrestamo, this);
  cbContrato->Bind(wxEVT_COMBOBOX, [](wxCommandEvent& e) { TraceLine(std::to_string(e.GetInt())); });

  LlenaListas();
  PreparaLinea(dispersion, clienteId, clave);
  txtCantidad->SetFocus();
}

// Fills both lists and their vectors from two queries, the second limited to contracts of product
// AA. Position i of a list must be element i of its vector, because OnPrestamo and OnGuardar look
// records up by position. If the second query fails, the loans stay listed and the contract list
// is left unfilled.
void dlgDispercionIndividual::LlenaListas() {
  prestamos.clear();
  contratos.clear();
  std::vector<wxString> textos;
  try {
    const int n = ExecRead(Sql("SELECT * from sprestamosxdispersar(%li);", clienteId), Echo::Bare);
    for (int i = 0; i < n; ++i) {
      PrestamoLista p{CellInt(i, 0), TrimRightCopy(CellText(i, 1)), CellAmount(i, 2), CellText(i, 5)};
      // A loan with text in its sixth column is still listed, with a mark; OnGuardar refuses it
      // and shows that text as the reason.
      textos.push_back(FromLatin1(p.noprestamo) + " " + FormatAmountText(p.monto) +
                       (p.pendiente.empty() ? wxString() : wxString(" (faltan avales)")));
      prestamos.push_back(p);
    }
    ClearResult();
    LlenaLista(cbPrestamo, textos);
    // The same vector serves both lists; without this the loans would appear again among the
    // contracts.
    textos.clear();
    const int m = ExecRead(
        Sql("SELECT * from scontratoxclientedis(%li) where rtrim(productopid)='AA';", clienteId), Echo::Bare);
    for (int i = 0; i < m; ++i) {
      ContratoLista c{CellInt(i, 0), static_cast<long>(CellLong(i, 8))};
      // The number is padded with zeros to six digits, so contract 1234 reads 001234. The id used
      // for saving is a different column and is kept in the vector.
      textos.push_back(FromLatin1(TrimRightCopy(CellText(i, 3))) + " " +
                       wxString::Format("%06li", c.nocontrato));
      contratos.push_back(c);
    }
    ClearResult();
    LlenaLista(cbContrato, textos);
  } catch (const AppError& e) {
    ClearResult();
    Aviso(this, e.Message());
  }
}

void dlgDispercionIndividual::OnPrestamo(wxCommandEvent& event) {
  TraceLine(std::to_string(event.GetInt()));
  const int i = cbPrestamo->GetSelection();
  // GetSelection gives -1 when nothing is selected, which must not reach the vector as an index.
  if (i < 0 || i >= static_cast<int>(prestamos.size())) return;
  // ChangeValue sets the text without sending a text event. The box is read-only, and saving takes
  // the amount from the loan record, not from here.
  txtCantidad->ChangeValue(FormatAmountText(prestamos[static_cast<size_t>(i)].monto));
}

// Checks in turn that a loan and a contract are selected, that nothing is pending on the loan and
// that it is not queued already. A failed check leaves the window open and adds no line. The
// amount queued is the full one listed for the loan.
void dlgDispercionIndividual::OnGuardar(wxCommandEvent&) {
  const int p = cbPrestamo->GetSelection();
  const int c = cbContrato->GetSelection();
  if (p < 0 || p >= static_cast<int>(prestamos.size())) {
    Aviso(this, U("No ha seleccionado el préstamo a dispersar"));
    return;
  }
  if (c < 0 || c >= static_cast<int>(contratos.size())) {
    Aviso(this, U("No ha seleccionado el contrato al que se aplica la dispersión"));
    return;
  }
  const PrestamoLista& prestamo = prestamos[static_cast<size_t>(p)];
  const ContratoLista& contrato = contratos[static_cast<size_t>(c)];
  if (!prestamo.pendiente.empty()) {
    Aviso(this, FromLatin1(prestamo.pendiente));
    return;
  }
  if (PrestamoEnCaja(prestamo.prestamoid)) {
    Aviso(this, wxString::Format(U("El préstamo %s ya está en la transacción"), FromLatin1(prestamo.noprestamo)));
    return;
  }
  dispersion.producto.Set("00");
  TraceLine("Contrato --> " + std::to_string(contrato.nocontrato));
  dispersion.contratoid = contrato.contratoid;
  TraceLine("Prestamo encontrado");
  dispersion.prestamoid = prestamo.prestamoid;
  dispersion.montodispersar = prestamo.monto;
  TraceLine(FormatFixed(dispersion.montodispersar, 2));
  Dispersion linea;
  linea.CopyFrom(dispersion);
  AddPendingLine(gCajaDispersiones, linea);
  CierraVentana(this);
}

// ---------------------------------------------------------------- group

dlgDispercionGrupal::dlgDispercionGrupal(wxWindow* parent, long cliente, Transaccion* t,
                                         const char* claveCliente)
    : wxDialog(parent, wxID_ANY, U("Dispersión Grupal"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      clienteId(cliente),
      transaccion(t) {
  TraceLine("dispersaprestamo");
  CopiaClave(clave, claveCliente);
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = BarraGuardar(this, kIdGuardar);
  raiz->Add(barra, 0, wxEXPAND);
  wxWindow* m = nullptr;
  wxFlexGridSizer* rejilla = PaginaDeposito(this, raiz, "Deposito", m);
  rejilla->Add(new wxStaticText(m, kIdEtiqueta, ""), 0, wxALL, 2);
  rejilla->Add(new wxStaticText(m, kIdEtiqueta, ""), 0, wxALL, 2);
  auto* etiqueta = new wxStaticText(m, kIdEtiqueta, U("Préstamo:"));
  rejilla->Add(etiqueta, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  cbPrestamo = CreaLista(m, kIdPrestamo, 300);
  rejilla->Add(cbPrestamo, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  FijaPagina(m);
  SetSizer(raiz);
  AjustaAPantalla(this);

  Bind(wxEVT_MENU, &dlgDispercionGrupal::OnGuardar, this, kIdGuardar);
  // The choice is only traced here; the loans behind the number are read when the teller saves.
  cbPrestamo->Bind(wxEVT_COMBOBOX, [](wxCommandEvent& e) { TraceLine(std::to_string(e.GetInt())); });

  std::vector<wxString> textos;
  try {
    const int n = ExecRead(Sql("SELECT * from sprestamosxdispersar(%li);", clienteId), Echo::Bare);
    for (int i = 0; i < n; ++i) {
      // The number without its trailing blanks is both the text shown and the value OnGuardar puts
      // in its query.
      prestamos.push_back(TrimRightCopy(CellText(i, 1)));
      textos.push_back(FromLatin1(prestamos.back()));
    }
    ClearResult();
    LlenaLista(cbPrestamo, textos);
  } catch (const AppError& e) {
    ClearResult();
    Aviso(this, e.Message());
  }
}

// Works in three passes: read all rows, check all of them, then queue them. A read that fails
// halfway or one loan already queued therefore leaves the pending lines unchanged. For example, if
// the second of three loans is already queued, none of the three is added.
void dlgDispercionGrupal::OnGuardar(wxCommandEvent&) {
  const int p = cbPrestamo->GetSelection();
  if (p < 0 || p >= static_cast<int>(prestamos.size())) {
    Aviso(this, U("No ha seleccionado el préstamo a dispersar"));
    return;
  }
  if (wxMessageBox("Dispersar Prestamos ?", "Pregunta", wxYES_NO | wxICON_QUESTION, this) != wxYES) return;
  const std::string numero = prestamos[static_cast<size_t>(p)];
  TraceLine("Buscar -" + numero + "-");
  std::vector<Dispersion> lineas;
  try {
    const int n = ExecRead(Sql("SELECT * from sprestamosxdispersarg('%s');", numero), Echo::Bare);
    for (int i = 0; i < n; ++i) {
      // Member id and key come from the row and not from the window, as each loan of the group may
      // belong to another member. The line is prepared anew for each row, before its own values
      // are set.
      PreparaLinea(dispersion, CellLong(i, 1), CellText(i, 2));
      dispersion.prestamoid = CellInt(i, 0);
      dispersion.referenciaid = CellInt(i, 3);
      dispersion.montodispersar = CellAmount(i, 5);
      dispersion.contratoid = CellInt(i, 6);
      TraceLine(FormatFixed(dispersion.montodispersar, 2));
      lineas.push_back(dispersion);
    }
    ClearResult();
  } catch (const AppError& e) {
    ClearResult();
    Aviso(this, e.Message());
    return;
  }
  // A query without rows is no error to the database, so it is reported here; otherwise the window
  // would close with nothing queued.
  if (lineas.empty()) {
    Aviso(this, wxString::Format(U("El préstamo %s no tiene préstamos por dispersar"), FromLatin1(numero)));
    return;
  }
  // This loop must finish before the next one starts adding, or a repeated loan found late would
  // leave part of the group queued.
  for (const Dispersion& d : lineas)
    if (PrestamoEnCaja(d.prestamoid)) {
      Aviso(this, wxString::Format(U("El préstamo %s ya está en la transacción"), FromLatin1(numero)));
      return;
    }
  for (const Dispersion& d : lineas) {
    Dispersion linea;
    linea.CopyFrom(d);
    AddPendingLine(gCajaDispersiones, linea);
  }
  CierraVentana(this);
}
