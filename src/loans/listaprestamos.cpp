#include "listaprestamos.h"

#include <wx/grid.h>
#include <wx/msgdlg.h>

#include "data/text.h"
#include "dlgprestamogi.h"
#include "dlgprestamogrupal.h"

void AbreVentanaGrupal(wxWindow* padre, VentanaGrupal ventana, int prestamoId) {
  if (ventana == VentanaGrupal::PrestamoGrupal) {
    dlgPrestamoGrupal d(padre, prestamoId);
    d.ShowModal();
  } else {
    dlgPrestamoGI d(padre, prestamoId);
    d.ShowModal();
  }
}

void MuestraErrorLista(wxWindow* ventana, const wxString& texto) {
  wxMessageBox(texto, "Error", wxOK | wxICON_ERROR, ventana);
}

ListaPrestamos::ListaPrestamos(wxWindow* parent, const wxString& titulo)
    : wxDialog(parent, wxID_ANY, titulo, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {}

wxGrid* ListaPrestamos::CreaGrid(wxWindow* padre, const wxSize& tamano, const std::vector<Columna>& columnas) {
  columnas_ = columnas;
  grid = new wxGrid(padre, wxID_ANY, wxDefaultPosition, tamano);
  grid->CreateGrid(0, static_cast<int>(columnas.size()));
  grid->SetRowLabelSize(0);
  grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
  grid->SetSelectionMode(wxGrid::wxGridSelectRows);
  grid->SetGridLineColour(*wxWHITE);
  grid->SetColMinimalAcceptableWidth(0);
  grid->EnableEditing(false);
  for (size_t c = 0; c < columnas.size(); ++c) {
    const int col = static_cast<int>(c);
    grid->SetColLabelValue(col, wxString::FromUTF8(columnas[c].titulo));
    grid->SetColSize(col, columnas[c].ancho);
    if (columnas[c].alineacion >= 0) {
      auto* attr = new wxGridCellAttr;
      attr->SetAlignment(columnas[c].alineacion, wxALIGN_CENTRE);
      grid->SetColAttr(col, attr);
    }
  }
  grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &ListaPrestamos::OnGridCellLeftClick, this);
  Bind(wxEVT_CHAR_HOOK, &ListaPrestamos::OnKeyDown, this);
  return grid;
}

void ListaPrestamos::Llena(const char* traza, const SqlCall& llamada) {
  TraceLine(traza);
  grid->BeginBatch();
  if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
  renglon = -1;
  grid->ClearSelection();
  grid->EndBatch();
  const int filas = ExecRead(llamada, Echo::Bare);
  grid->BeginBatch();
  grid->AppendRows(filas);
  const int ncol = std::min<int>(static_cast<int>(columnas_.size()), PQnfields(gResultado));
  for (int r = 0; r < filas; ++r) {
    for (int c = 0; c < ncol; ++c) {
      wxString texto;
      switch (columnas_[c].tipo) {
        case Celda::Texto:
          texto = CellString(r, c);
          break;
        case Celda::Fecha:
          texto = Fecha::DisplayText(Fecha::FromText(CellText(r, c)).dmy);
          break;
        case Celda::Importe:
          texto = FormatAmountText(CellAmount(r, c));
          break;
      }
      grid->SetCellValue(r, c, texto);
    }
  }
  ClearResult();
  grid->EndBatch();
  grid->ForceRefresh();
}

long ListaPrestamos::PrestamoElegidoId() const {
  if (renglon < 0 || renglon >= grid->GetNumberRows()) return 0;
  return static_cast<long>(ParseInteger(ToLatin1(grid->GetCellValue(renglon, 0)).c_str()));
}

wxString ListaPrestamos::CeldaElegida(int col) const {
  if (renglon < 0 || renglon >= grid->GetNumberRows()) return wxString();
  return grid->GetCellValue(renglon, col);
}

void ListaPrestamos::EligePrestamo(long id) {
  if (id <= 0) return;
  for (int r = 0; r < grid->GetNumberRows(); ++r) {
    if (ParseInteger(ToLatin1(grid->GetCellValue(r, 0)).c_str()) != id) continue;
    renglon = r;
    grid->SelectRow(r);
    grid->MakeCellVisible(r, 1);
    return;
  }
}

bool ListaPrestamos::HayElegido(const char* mensaje) {
  if (PrestamoElegidoId() > 0) return true;
  wxMessageBox(mensaje, "Error", wxOK | wxCANCEL | wxICON_ERROR, this);
  return false;
}

PrestamoElegido ListaPrestamos::Elegido(int sucursalId, int colClave, int colNombre, bool grupal) const {
  PrestamoElegido e;
  e.prestamoId = PrestamoElegidoId();
  e.sucursalId = sucursalId;
  e.grupal = grupal;
  if (colClave >= 0) e.clave = CeldaElegida(colClave);
  if (colNombre >= 0) e.nombre = CeldaElegida(colNombre);
  return e;
}

void ListaPrestamos::Imprime(const DocumentoPrestamo& documento, int sucursalId, int colClave, int colNombre,
                             bool grupal) {
  if (!HayElegido("Seleccione el registro")) return;
  PrintLoanForm(documento, Elegido(sucursalId, colClave, colNombre, grupal), this);
}

void ListaPrestamos::OnGridCellLeftClick(wxGridEvent& event) {
  renglon = event.GetRow();
  TraceLine("PrestamoID " + std::to_string(PrestamoElegidoId()));
  TraceLine("No Prestamo " + ToLatin1(CeldaElegida(2).Left(10)));
  event.Skip();
}

void ListaPrestamos::OnKeyDown(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) TraceLine("return presionado");
  event.Skip();
}
