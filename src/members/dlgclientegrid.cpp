/*
 * Shows the member files of one period in a grid and runs the commands on the chosen one.
 * CargaClientes fills the shared cache gClientes, LlenaGrid paints it, and the commands get the
 * member back from the hidden id cell of row renglon, so renglon has to be reset whenever the rows
 * change. Commands that open a window or query the database run inside Ejecuta, which turns an
 * AppError into a rollback and a message. Creating or editing a member is followed by a refill of
 * the list; the other windows and the printed forms leave it as it is.
 */
#include "dlgclientegrid.h"

#include <wx/accel.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/text.h"
#include "dlgclientemoral.h"
#include "documentos.h"
#include "logcliente.h"
#include "savings/dlgcuentascontratos.h"
#include "expediente.h"
#include "formatos_expediente.h"
#include "formulario.h"
#include "iconos_expedientes.h"
#include "shell/busqueda.h"
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/opciones.h"
#include "shell/session.h"

namespace {

// The literals in this source are UTF-8, so those with accents go through here instead of the
// implicit conversion, which depends on the locale.
wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

constexpr long kEstiloError = wxOK | wxICON_ERROR;
// The "Seleccione..." boxes: the error icon with OK and Cancel.
constexpr long kEstiloSeleccione = wxOK | wxCANCEL | wxICON_ERROR;

// The member's name as the list shows it: a company by its name, a person
// by surnames and names.
wxString NombreLista(const Cliente& c) {
  // personaid 2 is a company. For a person the two separators are fixed, so an empty materno
  // leaves two blanks between paterno and nombre.
  if (c.personaid == 2) return c.razonsocial.Wx();
  return c.paterno.Wx() + " " + c.materno.Wx() + " " + c.nombre.Wx();
}

// Shared by the full list and the search result, so both show a member alike. The row must already
// exist.
void PintaFila(wxGrid* grid, int fila, const Cliente& c) {
  // This text is read back by ClienteElegido and compared in Recargar with another "%ld", so it
  // has to stay a plain number without separators.
  grid->SetCellValue(fila, dlgClienteGrid::kColId, wxString::Format("%ld", static_cast<long>(c.clienteid)));
  grid->SetCellValue(fila, dlgClienteGrid::kColSolicitud, wxString::Format("%ld", static_cast<long>(c.nosolicitud)));
  grid->SetCellValue(fila, dlgClienteGrid::kColFecha, Fecha::DisplayText(c.fechasolicitud.dmy));
  grid->SetCellValue(fila, dlgClienteGrid::kColEstatus, Descripcion(gEstatusCliente, c.estatusclienteid));
  grid->SetCellValue(fila, dlgClienteGrid::kColClave, c.clave.Wx());
  grid->SetCellValue(fila, dlgClienteGrid::kColNombre, NombreLista(c));
  grid->SetCellValue(fila, dlgClienteGrid::kColTipo, Descripcion(gTiposCliente, c.tipoclienteid));
  grid->SetCellValue(fila, dlgClienteGrid::kColPersona, Descripcion(gPersonas, c.personaid));
  // Set for each painted row, since a refill deletes the rows and appends new ones.
  for (int col = 0; col < grid->GetNumberCols(); ++col) grid->SetReadOnly(fila, col);
}

// LoadClientes, with its failure as an error: the list never passes an
// empty grid off as a month without members.
void CargaClientes(int anio, int mes) {
  // LoadClientes reports a failure by adding to gCatalogosFallidos, which may already hold older
  // ones. Only growth during this call counts: with 2 entries before and 3 after, the third is the
  // message thrown.
  const size_t antes = gCatalogosFallidos.size();
  LoadClientes(anio, mes);
  if (gCatalogosFallidos.size() > antes)
    throw AppError(U("No se pudo leer la lista de expedientes:\n") + gCatalogosFallidos.back());
}

}  // namespace

// ---------------------------------------------------------------- building

dlgClienteGrid::dlgClienteGrid(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Expedientes", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  // The first load comes before the controls exist, so its error is kept in fallo and shown at the
  // end. The window still opens, and the user can retry with F2.
  const Fecha hoy = Fecha::Today();
  wxString fallo;
  try {
    CargaClientes(hoy.anio, hoy.mes);
  } catch (const AppError& e) {
    fallo = e.Message();
  }
  Construye();
  // Recargar reads the period from these boxes, so they must name the month just loaded.
  // ChangeValue sets them without sending a text event.
  txtEjercicio->ChangeValue(wxString::Format("%i", hoy.anio));
  txtPeriodo->ChangeValue(wxString::Format("%i", hoy.mes));
  LlenaGrid();
  // Fitted once the controls are in place; the resulting size is also the smallest the user can
  // drag the window to.
  Fit();
  SetMinSize(GetSize());
  Centre();
  renglon = -1;

  // F2 and F3 reuse the ids of their tools and so reach the same handlers; F1 has no tool and gets
  // its own binding in Construye.
  wxAcceleratorEntry teclas[3];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F2, kIdActualizar);
  teclas[2].Set(wxACCEL_NORMAL, WXK_F3, kIdBuscar);
  SetAcceleratorTable(wxAcceleratorTable(3, teclas));

  // The box belongs to parent because this dialog is not on screen yet.
  if (!fallo.empty()) wxMessageBox(fallo, "Error", kEstiloError, parent);
}

// Creates the controls and bindings only; the constructor fills in the period and the rows
// afterwards.
void dlgClienteGrid::Construye() {
  auto* raiz = new wxBoxSizer(wxVERTICAL);

  auto herramienta = [](wxToolBar* barra, int id, const wxString& etiqueta, const wxBitmap& imagen,
                        const wxString& ayuda) {
    barra->AddTool(id, etiqueta, imagen, ayuda);
    barra->AddSeparator();
  };
  barra1 = CreaBarra(this);
  herramienta(barra1, kIdActualizar, " F2-Actualizar", IconoActualizar(), "Actualizar");
  herramienta(barra1, kIdBuscar, "F3-Buscar", IconoBuscarCliente(), "Buscar");
  herramienta(barra1, kIdNuevaFisica, U("Pers. Física"), IconoPersonaFisica(), U("Nueva Pers. Física"));
  herramienta(barra1, kIdNuevaMoral, "Pers. Moral", IconoPersonaMoral(), "Nuevo Pers. Moral");
  herramienta(barra1, kIdEditar, "Editar", IconoEditar(), "Editar");
  herramienta(barra1, kIdCuentas, "Cuentas y Relaciones", IconoCuentas(), "Cuentas y Relaciones");
  herramienta(barra1, kIdDocumentacion, U("Documentación"), IconoDocumentos(), U("Documentación"));
  herramienta(barra1, kIdLog, "Log expediente", IconoBitacora(), "Log expediente");
  // Tools added to a wxToolBar take effect only after Realize, so it follows the last one.
  barra1->Realize();
  raiz->Add(barra1, 0, wxEXPAND);

  barra2 = CreaBarra(this);
  herramienta(barra2, kIdSolicitud, "Solicitud", IconoFormato(wxColour(21, 101, 192)), "Solicitud");
  herramienta(barra2, kIdCheckList, "Check List", IconoFormato(wxColour(46, 125, 50)), "Check List");
  herramienta(barra2, kIdAvisoPrivacidad, "Aviso Privacidad", IconoFormato(wxColour(245, 124, 0)),
              "Aviso de Privacidad");
  herramienta(barra2, kIdConocimientoPLD, "Conocimiento PLD", IconoFormato(wxColour(198, 40, 40)),
              "Conocimiento PLD");
  barra2->Realize();
  raiz->Add(barra2, 0, wxEXPAND);

  // The filter: branch, year and month.
  auto* filtro = new wxStaticBoxSizer(wxHORIZONTAL, this);
  // The filter controls are children of the static box itself, the parent wxWidgets expects for
  // controls inside a wxStaticBoxSizer.
  wxWindow* caja = filtro->GetStaticBox();
  auto etiqueta = [&](const char* texto) {
    filtro->Add(new wxStaticText(caja, wxID_ANY, U(texto)), 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  };
  etiqueta("   Sucursal:");
  cmbSucursal = new wxChoice(caja, wxID_ANY);
  cmbSucursal->Append("<CONSOLIDADO>");
  for (const auto& s : gSucursales) cmbSucursal->Append(s.second.nombre.Wx());
  // Starts on the session's branch; a name that matches no entry leaves nothing selected.
  cmbSucursal->SetStringSelection(gNombreSucursal);
  filtro->Add(cmbSucursal, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  etiqueta("  Ejercicio:");
  txtEjercicio = new wxTextCtrl(caja, wxID_ANY);
  txtEjercicio->SetMaxLength(5);
  AnchoFijo(txtEjercicio, 6);
  filtro->Add(txtEjercicio, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  etiqueta("  Periodo:");
  txtPeriodo = new wxTextCtrl(caja, wxID_ANY);
  txtPeriodo->SetMaxLength(3);
  AnchoFijo(txtPeriodo, 4);
  filtro->Add(txtPeriodo, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  raiz->Add(filtro, 0, wxALL, 5);

  grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(1080, 500));
  // The eight columns are those of the enum, kColId (0) to kColPersona (7); the table below and
  // its loop keep the same order and count.
  grid->CreateGrid(0, 8);
  grid->SetRowLabelSize(0);
  grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
  grid->SetSelectionMode(wxGrid::wxGridSelectRows);
  grid->SetGridLineColour(*wxWHITE);
  // Allows a width of 0, which hides the ID column while its cells can still be read. It has to
  // come before the widths are set.
  grid->SetColMinimalAcceptableWidth(0);
  struct Columna {
    const char* titulo;
    int ancho;
    int alineacion;  // horizontal; -1 the default
  };
  const Columna columnas[] = {
      {"ID", 0, wxALIGN_RIGHT},     {"Solicitud", 100, wxALIGN_RIGHT}, {"Fecha", 100, -1},
      {"Estatus", 150, wxALIGN_CENTRE}, {"Clave", 150, -1},          {"Nombre", 300, -1},
      {"Tipo", 100, wxALIGN_CENTRE},    {"Persona", 150, wxALIGN_CENTRE},
  };
  for (int c = 0; c < 8; ++c) {
    grid->SetColLabelValue(c, columnas[c].titulo);
    grid->SetColSize(c, columnas[c].ancho);
    if (columnas[c].alineacion >= 0) {
      // SetColAttr takes ownership of the attribute, so each column gets a new one and none is
      // deleted here.
      auto* attr = new wxGridCellAttr;
      attr->SetAlignment(columnas[c].alineacion, wxALIGN_CENTRE);
      grid->SetColAttr(c, attr);
    }
  }
  raiz->Add(grid, 1, wxEXPAND);
  SetSizer(raiz);

  // Tool commands travel up from the bars to the dialog and are told apart by id.
  Bind(wxEVT_TOOL, &dlgClienteGrid::OnActualizar, this, kIdActualizar);
  Bind(wxEVT_TOOL, &dlgClienteGrid::OnBuscar, this, kIdBuscar);
  Bind(wxEVT_TOOL, &dlgClienteGrid::OnNuevaFisica, this, kIdNuevaFisica);
  Bind(wxEVT_TOOL, &dlgClienteGrid::OnNuevaMoral, this, kIdNuevaMoral);
  Bind(wxEVT_TOOL, &dlgClienteGrid::OnEditar, this, kIdEditar);
  Bind(wxEVT_TOOL, &dlgClienteGrid::OnCuentasRelaciones, this, kIdCuentas);
  Bind(wxEVT_TOOL, &dlgClienteGrid::OnDocumentacion, this, kIdDocumentacion);
  Bind(wxEVT_TOOL, &dlgClienteGrid::OnLogExpediente, this, kIdLog);
  Bind(wxEVT_TOOL, &dlgClienteGrid::OnSolicitud, this, kIdSolicitud);
  Bind(wxEVT_TOOL, &dlgClienteGrid::OnCheckList, this, kIdCheckList);
  Bind(wxEVT_TOOL, &dlgClienteGrid::OnAvisoPrivacidad, this, kIdAvisoPrivacidad);
  Bind(wxEVT_TOOL, &dlgClienteGrid::OnConocimientoPLD, this, kIdConocimientoPLD);
  // The keys arrive as the same commands as the tools.
  Bind(wxEVT_MENU, &dlgClienteGrid::OnAyuda, this, kIdAyuda);
  grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &dlgClienteGrid::OnGridCellLeftClick, this);
  grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgClienteGrid::OnGridCellLeftDClick, this);
  // A char hook sees a key before the focused control does, so the handler must skip the event for
  // typing to work.
  Bind(wxEVT_CHAR_HOOK, &dlgClienteGrid::OnKeyDown, this);
}

// ---------------------------------------------------------------- filling

void dlgClienteGrid::LlenaGrid() {
  // Only paints: it neither loads the cache nor touches renglon, which Recargar and the
  // constructor set themselves.
  TraceLine("Llena Grid");
  grid->BeginBatch();
  if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
  // All rows are made first, one per member, because PintaFila writes to existing rows.
  grid->AppendRows(static_cast<int>(gClientes.size()));
  int fila = 0;
  // The map is ordered by member id, so walking it backwards puts the highest id in row 0.
  for (auto it = gClientes.rbegin(); it != gClientes.rend(); ++it) PintaFila(grid, fila++, it->second);
  grid->EndBatch();
  grid->ForceRefresh();
}

void dlgClienteGrid::Recargar() {
  // Has to be read before the rows go, because the id exists only in the grid cell.
  const long elegido = ClienteElegido();
  // Emptied before the load, so if CargaClientes throws, no rows of the former period remain under
  // the new year and month, and no row counts as chosen.
  if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
  renglon = -1;
  grid->ClearSelection();
  const int mes = Entero(txtPeriodo);
  const int anio = Entero(txtEjercicio);
  CargaClientes(anio, mes);
  LlenaGrid();
  // The choice stays on its member while the member is listed.
  if (elegido > 0) {
    for (int fila = 0; fila < grid->GetNumberRows(); ++fila) {
      // The member may have moved to another row, so it is looked up by id: one chosen in row 2 is
      // found in row 3 after a newer member appears above it. If it is not found, renglon stays
      // -1.
      if (grid->GetCellValue(fila, kColId) == wxString::Format("%ld", elegido)) {
        renglon = fila;
        grid->SelectRow(fila);
        // Scrolls to the key column, as the ID column has no width.
        grid->MakeCellVisible(fila, kColClave);
        break;
      }
    }
  }
}

long dlgClienteGrid::ClienteElegido() const {
  // The upper bound matters when the grid has shrunk: row 5 in a list of one row counts as no
  // choice.
  if (renglon < 0 || renglon >= grid->GetNumberRows()) return 0;
  return static_cast<long>(ParseInteger(ToLatin1(grid->GetCellValue(renglon, kColId)).c_str()));
}

// ---------------------------------------------------------------- commands

template <class F>
void dlgClienteGrid::Ejecuta(F&& f) {
  // Only AppError is handled; any other exception passes through. The rollback comes before the
  // box, so no transaction stays open while the user reads the message.
  try {
    f();
  } catch (const AppError& e) {
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", kEstiloError, this);
  }
}

void dlgClienteGrid::RecargaTrasVentana() {
  // A run of its own: an error inside the member window has already been caught and shown by then,
  // and the refill still takes place.
  Ejecuta([this] { Recargar(); });
}

long dlgClienteGrid::Elegido(const wxString& aviso) {
  const long id = ClienteElegido();
  // The box has a Cancel button, but its answer is not used; callers stop on an id of 0 or less.
  if (id <= 0) wxMessageBox(aviso, "Error", kEstiloSeleccione, this);
  return id;
}

void dlgClienteGrid::OnActualizar(wxCommandEvent&) {
  Ejecuta([this] { Recargar(); });
}

void dlgClienteGrid::OnBuscar(wxCommandEvent&) {
  Ejecuta([this] {
    TraceLine("Busca cliente");
    {
      // The inner block destroys the search dialog before the query starts. Its result comes back
      // through the global gClaveCliente.
      dlgBusqueda busqueda(this);
      busqueda.ShowModal();
    }
    // The key is trimmed and the trimmed form is stored back in the global. An empty one ends the
    // search with the list untouched.
    const std::string clave = TrimRightCopy(ToLatin1(gClaveCliente).c_str());
    gClaveCliente = FromLatin1(clave);
    if (clave.empty()) return;
    Cliente cliente;
    cliente.LoadByClave(clave);
    // Checked before the grid is cleared, so an unknown key leaves the current list in place.
    if (cliente.clienteid <= 0)
      throw AppError(wxString::Format("No existe el socio con la clave %s", FromLatin1(clave)));
    // The list shows that one member; the cache of the period stays as it
    // is for the windows that read it, and the next refill brings the
    // period's list back.
    const long elegido = ClienteElegido();
    grid->BeginBatch();
    if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
    grid->AppendRows(1);
    PintaFila(grid, 0, cliente);
    grid->EndBatch();
    grid->ForceRefresh();
    // The old row number means nothing in a list of one. The found member is chosen only if it was
    // the chosen one before; otherwise the user has to click it before running a command.
    renglon = -1;
    grid->ClearSelection();
    if (elegido == cliente.clienteid) {
      renglon = 0;
      grid->SelectRow(0);
    }
  });
}

void dlgClienteGrid::OnNuevaFisica(wxCommandEvent&) {
  Ejecuta([this] {
    // The id -1 opens the form for a new member instead of an existing one.
    dlgCliente d(this, -1);
    d.ShowModal();
  });
  // The list is refilled however the window was closed, without asking whether anything was saved.
  RecargaTrasVentana();
}

void dlgClienteGrid::OnNuevaMoral(wxCommandEvent&) {
  Ejecuta([this] {
    dlgClienteMoral d(this, -1);
    d.ShowModal();
  });
  RecargaTrasVentana();
}

void dlgClienteGrid::OnEditar(wxCommandEvent&) {
  TraceLine(std::to_string(renglon));
  const long id = Elegido("Seleccione el registro a Editar");
  if (id > 0) {
    Ejecuta([this, id] {
      TraceLine(ToLatin1(grid->GetCellValue(renglon, kColTipo)));
      // The member's own person type decides the form (2: a company).
      Cliente cliente;
      // The cache normally has the member. After a search the row may show one from another
      // period, which is then read from the database.
      auto it = gClientes.find(id);
      if (it != gClientes.end()) {
        cliente.CopyFrom(it->second);
      } else {
        // LoadById takes the id from the object, so it is set first; isNew still true afterwards
        // means that no record was found.
        cliente.clienteid = static_cast<int>(id);
        cliente.LoadById();
        if (cliente.isNew) throw AppError(wxString::Format("No existe el expediente del cliente %ld", id));
      }
      // The copy serves only to choose the form; the window receives the id.
      if (cliente.personaid == 2) {
        dlgClienteMoral d(this, id);
        d.ShowModal();
      } else {
        dlgCliente d(this, id);
        d.ShowModal();
      }
    });
  }
  // Runs even when no row was chosen, so after a search it brings back the list of the typed
  // period.
  RecargaTrasVentana();
}

void dlgClienteGrid::VentanaRelacionada(const char* traza, const wxString& opcion, const wxString& aviso) {
  TraceLine(traza);
  TraceLine(std::to_string(renglon));
  if (Elegido(aviso) <= 0) return;
  AvisoNoDisponible(opcion);
}

void dlgClienteGrid::OnCuentasRelaciones(wxCommandEvent&) {
  TraceLine("Cuentas y contratos");
  TraceLine(std::to_string(renglon));
  const long id = Elegido("Seleccione el registro a Editar");
  if (id <= 0) return;
  // No refill follows here, nor in the two handlers below, so the list and the chosen row stay as
  // they were.
  Ejecuta([this, id] {
    dlgCuentasContratos d(this, id);
    d.ShowModal();
  });
}

void dlgClienteGrid::OnDocumentacion(wxCommandEvent&) {
  TraceLine("Documentos");
  const long id = Elegido("Seleccione el registro a Editar");
  if (id <= 0) return;
  Ejecuta([this, id] {
    dlgDocumentos d(this, id);
    d.ShowModal();
  });
}

void dlgClienteGrid::OnLogExpediente(wxCommandEvent&) {
  TraceLine("Log");
  const long id = Elegido("Seleccione el registro a Editar");
  if (id <= 0) return;
  Ejecuta([this, id] {
    dlgLogCliente d(this, id);
    d.ShowModal();
  });
}

void dlgClienteGrid::ImprimeFormato(const FormaImpresa& forma, const std::string& traza) {
  TraceLine(traza);
  // A positive id also proves that renglon is a valid row, which the cell read below relies on.
  if (Elegido("Seleccione el registro") <= 0) return;
  // The key the chosen row shows, read now. Applicants without a key share
  // the empty one: it names no member.
  const std::string clave = ToLatin1(grid->GetCellValue(renglon, kColClave));
  // Trimmed only for the test: a key of blanks is refused, while a real one goes to PrintForm
  // exactly as the cell shows it.
  if (TrimRightCopy(clave.c_str()).empty()) {
    wxMessageBox(U("El registro elegido no tiene clave de socio, Verifique !!!"), "Error", kEstiloSeleccione,
                 this);
    return;
  }
  PrintForm(forma, clave, this);
}

void dlgClienteGrid::OnSolicitud(wxCommandEvent&) { ImprimeFormato(kFormaSolicitud, std::to_string(renglon)); }

void dlgClienteGrid::OnCheckList(wxCommandEvent&) { ImprimeFormato(kFormaCheckList, std::to_string(renglon)); }

void dlgClienteGrid::OnAvisoPrivacidad(wxCommandEvent&) {
  ImprimeFormato(kFormaAvisoPrivacidad, std::to_string(renglon));
}

// Traces a fixed word, where the other three forms trace the row number.
void dlgClienteGrid::OnConocimientoPLD(wxCommandEvent&) { ImprimeFormato(kFormaConocimientoPLD, "Desplegando"); }

void dlgClienteGrid::OnAyuda(wxCommandEvent&) { ShowHelpSection(21); }

void dlgClienteGrid::OnGridCellLeftClick(wxGridEvent& event) {
  // Records the row for later commands; Skip lets the grid go on with its own selection and cursor
  // handling.
  renglon = event.GetRow();
  event.Skip();
}

void dlgClienteGrid::OnGridCellLeftDClick(wxGridEvent& event) {
  // renglon is set first because OnEditar works on it. The handler is called directly with a
  // made-up event, and the grid's own double-click action is not run.
  renglon = event.GetRow();
  wxCommandEvent editar(wxEVT_TOOL, kIdEditar);
  OnEditar(editar);
}

void dlgClienteGrid::OnKeyDown(wxKeyEvent& event) {
  // Enter on either part of the keyboard is only traced; every key is passed on, so its usual
  // effect remains.
  if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) TraceLine("return presionado");
  event.Skip();
}
