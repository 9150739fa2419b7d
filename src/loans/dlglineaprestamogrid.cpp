#include "dlglineaprestamogrid.h"

#include <wx/accel.h>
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
#include "data/text.h"
#include "dlglineaprestamo.h"
#include "members/formulario.h"
#include "members/iconos_expedientes.h"
#include "members/listas.h"
#include "shell/busqueda.h"
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/iconos.h"
#include "shell/session.h"

namespace {

constexpr long kEstiloError = wxOK | wxICON_ERROR;
// The "Seleccione..." boxes: the error icon with OK and Cancel.
constexpr long kEstiloSeleccione = wxOK | wxCANCEL | wxICON_ERROR;

}  // namespace

dlgLineaPrestamoGrid::dlgLineaPrestamoGrid(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Lineas de credito (Contratos)", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  Construye();
  wxString fallo;
  try {
    LlenaGrid();
  } catch (const AppError& e) {
    RollbackTransaction();
    fallo = e.Message();
  }
  Fit();
  SetMinSize(GetSize());
  Centre();
  renglon = -1;
  porCliente = 0;
  wxAcceleratorEntry teclas[3];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F2, kIdActualizar);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  teclas[2].Set(wxACCEL_NORMAL, WXK_F3, kIdBuscar);
  SetAcceleratorTable(wxAcceleratorTable(3, teclas));
  gridLineas->SetFocus();
  if (!fallo.empty()) wxMessageBox(fallo, "Error", kEstiloError, parent);
}

void dlgLineaPrestamoGrid::Construye() {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  auto herramienta = [this](int id, const wxString& etiqueta, const wxBitmap& imagen, const wxString& ayuda) {
    barra->AddTool(id, etiqueta, imagen, ayuda);
    barra->AddSeparator();
  };
  herramienta(kIdActualizar, " F2-Actualizar", IconoActualizar(), "Actualizar");
  herramienta(kIdBuscar, "F3-Buscar", IconoBuscarCliente(), "Buscar");
  herramienta(kIdNuevo, "Nuevo", HerramientaNuevo(), "Nuevo Linea de Credito");
  herramienta(kIdEditar, "Editar", IconoEditar(), "Editar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  // The filter: branch, year and month.
  auto* filtro = new wxStaticBoxSizer(wxHORIZONTAL, this);
  wxWindow* caja = filtro->GetStaticBox();
  auto etiqueta = [&](const char* texto) {
    filtro->Add(new wxStaticText(caja, wxID_ANY, wxString::FromUTF8(texto)), 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  };
  etiqueta("Sucursal:");
  cbSucursal = CreaLista(caja, wxID_ANY, 250);
  {
    std::vector<wxString> sucursales{"<CONSOLIDADO>"};
    for (const auto& s : gSucursales) sucursales.push_back(s.second.nombre.Wx());
    LlenaLista(cbSucursal, sucursales);
  }
  MuestraEnLista(cbSucursal, gNombreSucursal);
  filtro->Add(cbSucursal, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  filtro->AddSpacer(AnchoCaracteres(2));
  const Fecha hoy = Fecha::Today();
  etiqueta("Ejercicio:");
  txtEjercicio = CampoTexto(caja, 5, 8, 0, &kColorCaptura);
  txtEjercicio->ChangeValue(wxString::Format("%i", hoy.anio));
  filtro->Add(txtEjercicio, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  etiqueta("Periodo:");
  txtPeriodo = CampoTexto(caja, 3, 5, 0, &kColorCaptura);
  txtPeriodo->ChangeValue(wxString::Format("%i", hoy.mes));
  filtro->Add(txtPeriodo, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  raiz->Add(filtro, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

  // Wide enough for a whole contract number (23 characters).
  gridLineas = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(1040, 500));
  gridLineas->CreateGrid(0, 8);
  gridLineas->SetRowLabelSize(0);
  gridLineas->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
  gridLineas->SetSelectionMode(wxGrid::wxGridSelectRows);
  gridLineas->SetColMinimalAcceptableWidth(0);
  gridLineas->EnableEditing(false);
  struct Columna {
    const char* titulo;
    int ancho;
    int alineacion;  // horizontal; -1 the default
  };
  const Columna columnas[] = {
      {"ID", 0, wxALIGN_RIGHT},       {"Solicitud", 100, wxALIGN_CENTRE}, {"No. Contrato", 160, wxALIGN_LEFT},
      {"Fecha", 100, -1},             {"Estatus", 150, wxALIGN_CENTRE},   {"Clave", 100, -1},
      {"Nombre", 250, -1},            {"Monto", 150, wxALIGN_RIGHT},
  };
  for (int c = 0; c < 8; ++c) {
    gridLineas->SetColLabelValue(c, columnas[c].titulo);
    gridLineas->SetColSize(c, columnas[c].ancho);
    if (columnas[c].alineacion >= 0) {
      auto* attr = new wxGridCellAttr;
      attr->SetAlignment(columnas[c].alineacion, wxALIGN_CENTRE);
      gridLineas->SetColAttr(c, attr);
    }
  }
  raiz->Add(gridLineas, 1, wxEXPAND);
  SetSizer(raiz);

  Bind(wxEVT_MENU, &dlgLineaPrestamoGrid::OnActualizar, this, kIdActualizar);
  Bind(wxEVT_MENU, &dlgLineaPrestamoGrid::OnBuscar, this, kIdBuscar);
  Bind(wxEVT_MENU, &dlgLineaPrestamoGrid::OnNuevo, this, kIdNuevo);
  Bind(wxEVT_MENU, &dlgLineaPrestamoGrid::OnEditar, this, kIdEditar);
  Bind(wxEVT_MENU, &dlgLineaPrestamoGrid::OnAyuda, this, kIdAyuda);
  gridLineas->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &dlgLineaPrestamoGrid::OnGridCellLeftClick, this);
  gridLineas->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgLineaPrestamoGrid::OnGridCellDClick, this);
  Bind(wxEVT_CHAR_HOOK, &dlgLineaPrestamoGrid::OnKeyDown, this);
}

// ---------------------------------------------------------------- filling

int dlgLineaPrestamoGrid::SucursalElegida() const {
  const std::string nombre = ToLatin1(cbSucursal->GetValue());
  for (const auto& s : gSucursales)
    if (nombre == s.second.nombre.c_str()) return s.first;
  return 0;
}

void dlgLineaPrestamoGrid::Llena(const char* traza, const SqlCall& llamada) {
  TraceLine(traza);
  gridLineas->BeginBatch();
  if (gridLineas->GetNumberRows() > 0) gridLineas->DeleteRows(0, gridLineas->GetNumberRows());
  renglon = -1;
  gridLineas->ClearSelection();
  gridLineas->EndBatch();
  const int filas = ExecRead(llamada, Echo::Bare);
  gridLineas->BeginBatch();
  gridLineas->AppendRows(filas);
  for (int r = 0; r < filas; ++r) {
    gridLineas->SetCellValue(r, kColId, wxString::Format("%lld", CellLong(r, 0)));
    gridLineas->SetCellValue(r, kColSolicitud, CellString(r, 1));
    gridLineas->SetCellValue(r, kColContrato, CellString(r, 2));
    gridLineas->SetCellValue(r, kColFecha, Fecha::DisplayText(Fecha::FromText(CellText(r, 3)).dmy));
    gridLineas->SetCellValue(r, kColEstatus, CellString(r, 4));
    gridLineas->SetCellValue(r, kColClave, CellString(r, 5));
    gridLineas->SetCellValue(r, kColNombre, CellString(r, 6));
    gridLineas->SetCellValue(r, kColMonto, FormatAmountText(CellAmount(r, 7)));
  }
  ClearResult();
  gridLineas->EndBatch();
  gridLineas->ForceRefresh();
}

void dlgLineaPrestamoGrid::LlenaGrid() {
  Llena("Llena Grid de prestamos", Sql("select * from slineaprestamogrid(%i, %i, %i);", SucursalElegida(),
                                       Entero(txtEjercicio), Entero(txtPeriodo)));
}

void dlgLineaPrestamoGrid::LlenaGridCliente() {
  Llena("Llena Grid de prestamos por cliente",
        Sql("select * from slineaprestamogridcliente(%i, '%s');", SucursalElegida(), claveCliente));
}

long dlgLineaPrestamoGrid::LineaElegida() const {
  if (renglon < 0 || renglon >= gridLineas->GetNumberRows()) return 0;
  return static_cast<long>(ParseInteger(ToLatin1(gridLineas->GetCellValue(renglon, kColId)).c_str()));
}

// ---------------------------------------------------------------- commands

template <class F>
void dlgLineaPrestamoGrid::Ejecuta(F&& f) {
  try {
    f();
  } catch (const AppError& e) {
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", kEstiloError, this);
  }
}

void dlgLineaPrestamoGrid::Refresca() {
  Ejecuta([this] {
    if (porCliente == 1)
      LlenaGridCliente();
    else
      LlenaGrid();
  });
}

void dlgLineaPrestamoGrid::OnActualizar(wxCommandEvent&) {
  // F2 shows the month of the filters again.
  porCliente = 0;
  Ejecuta([this] { LlenaGrid(); });
}

void dlgLineaPrestamoGrid::OnBuscar(wxCommandEvent&) {
  TraceLine("Busca cliente");
  {
    dlgBusqueda busqueda(this);
    busqueda.ShowModal();
  }
  const std::string clave = TrimRightCopy(ToLatin1(gClaveCliente).c_str());
  if (clave.empty()) return;
  claveCliente = FromLatin1(clave);
  porCliente = 1;
  Ejecuta([this] { LlenaGridCliente(); });
}

void dlgLineaPrestamoGrid::OnNuevo(wxCommandEvent&) {
  {
    dlgLineaPrestamo d(this, -1);
    d.ShowModal();
  }
  Refresca();
}

void dlgLineaPrestamoGrid::OnEditar(wxCommandEvent&) {
  const long id = LineaElegida();
  if (id <= 0) {
    wxMessageBox("Seleccione el registro a Editar", "Error", kEstiloSeleccione, this);
    return;
  }
  {
    dlgLineaPrestamo d(this, static_cast<int>(id));
    d.ShowModal();
  }
  Refresca();
}

void dlgLineaPrestamoGrid::OnAyuda(wxCommandEvent&) { ShowHelpSection(52); }

void dlgLineaPrestamoGrid::OnGridCellLeftClick(wxGridEvent& event) {
  renglon = event.GetRow();
  TraceLine("Linea PrestamoID " + std::to_string(LineaElegida()));
  if (renglon >= 0 && renglon < gridLineas->GetNumberRows())
    TraceLine("No Prestamo " + ToLatin1(gridLineas->GetCellValue(renglon, kColContrato).Left(10)));
  event.Skip();
}

void dlgLineaPrestamoGrid::OnGridCellDClick(wxGridEvent& event) {
  renglon = event.GetRow();
  wxCommandEvent editar(wxEVT_MENU, kIdEditar);
  OnEditar(editar);
}

void dlgLineaPrestamoGrid::OnKeyDown(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) TraceLine("return presionado");
  event.Skip();
}
