#include "table_control.h"

#include <algorithm>
#include <wx/display.h>
#include <wx/settings.h>

#include "data/text.h"

namespace {
// What a cell takes besides its text, as the grid draws it: the grid line,
// the cell's border of a pixel each side and the text's margin.
constexpr int kMargenCelda = 4;
// What a window keeps around a table: its borders and the sizers' margins.
constexpr int kMargenVentana = 40;

// `titulo` broken at its blanks into lines of at most `ancho` pixels in
// `letra` (a word wider than that takes a line of its own); whole when it
// fits on one line.
wxString EnLineas(const wxString& titulo, const wxFont& letra, const wxWindow* medidor, int ancho) {
  auto mide = [&](const wxString& t) {
    int x = 0, y = 0;
    medidor->GetTextExtent(t, &x, &y, nullptr, nullptr, &letra);
    return x;
  };
  const wxString limpio = titulo.Strip(wxString::both);
  if (mide(limpio) <= ancho || !limpio.Contains(" ")) return titulo;
  wxString lineas, linea;
  for (const wxString& palabra : wxSplit(limpio, ' ', '\0')) {
    if (palabra.empty()) continue;
    if (!linea.empty() && mide(linea + " " + palabra) > ancho) {
      lineas += (lineas.empty() ? "" : "\n") + linea;
      linea = palabra;
    } else {
      linea += (linea.empty() ? "" : " ") + palabra;
    }
  }
  return lineas + (lineas.empty() ? "" : "\n") + linea;
}

// The header renderer of the program's tables: the title in the lines
// TitleLines gives for the column's width (the column found from the
// rectangle it gets, the column's less the border just drawn).
class TitulosEnLineas : public wxGridColumnHeaderRendererDefault {
 public:
  void DrawLabel(const wxGrid& grid, wxDC& dc, const wxString& value, const wxRect& rect, int horizAlign,
                 int vertAlign, int textOrientation) const override {
    const int col = grid.XToCol(rect.x + rect.width / 2);
    const int ancho = (col >= 0 ? grid.GetColSize(col) : rect.width + 4) - TableControl::kTitleMargin;
    wxGridColumnHeaderRendererDefault::DrawLabel(grid, dc, EnLineas(value, grid.GetLabelFont(), &grid, ancho), rect,
                                                 horizAlign, vertAlign, textOrientation);
  }
};

class ProveedorTitulos : public wxGridCellAttrProvider {
 public:
  const wxGridColumnHeaderRenderer& GetColumnHeaderRenderer(int) override { return titulos_; }

 private:
  TitulosEnLineas titulos_;
};
}  // namespace

TableControl::TableControl(wxWindow* parent, wxWindowID id, const wxSize& size,
                           std::vector<TableColumn> columns, long style)
    : wxGrid(parent, id, wxDefaultPosition, size, style) {
  model_ = new TableModel(std::move(columns));
  model_->SetAttrProvider(new ProveedorTitulos);
  SetTable(model_, true, wxGridSelectRows);
  headerHeight_ = GetColLabelSize();
  SetRowLabelSize(0);
  SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
  ApplyColumns();
  // A table as wide as its columns, as far as the screen allows: no column
  // waits behind the horizontal scroll of a window that had room for it.
  int necesita = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this) + 4;
  for (int c = 0; c < model_->ColumnCount(); ++c)
    if (!model_->Column(c).hidden()) necesita += GetColSize(c);
  int pantalla = wxDisplay::GetFromWindow(parent);
  const wxRect area = wxDisplay(static_cast<unsigned>(pantalla == wxNOT_FOUND ? 0 : pantalla)).GetClientArea();
  necesita = std::min(necesita, area.width - kMargenVentana);
  if (size.x > 0 && necesita > size.x) SetInitialSize(wxSize(necesita, size.y));
  // A column the user narrows past its title shows the title on more lines.
  Bind(wxEVT_GRID_COL_SIZE, [this](wxGridSizeEvent& e) {
    e.Skip();
    CallAfter([this] { FitHeader(); });
  });
}

wxString TableControl::TitleLines(int col) const {
  return EnLineas(GetColLabelValue(col), GetLabelFont(), this, GetColSize(col) - kTitleMargin);
}

int TableControl::TitleWidth(int col) const {
  const wxFont letra = GetLabelFont();
  auto mide = [&](const wxString& t) {
    int x = 0, y = 0;
    GetTextExtent(t.Strip(wxString::both), &x, &y, nullptr, nullptr, &letra);
    return x;
  };
  const wxString titulo = GetColLabelValue(col);
  int mejor = mide(titulo);
  // The two lines of the split at a blank whose longer line is shortest.
  const wxArrayString palabras = wxSplit(titulo.Strip(wxString::both), ' ', '\0');
  for (size_t k = 1; k < palabras.size(); ++k) {
    wxString primera, segunda;
    for (size_t i = 0; i < palabras.size(); ++i) (i < k ? primera : segunda) += palabras[i] + " ";
    mejor = std::min(mejor, std::max(mide(primera), mide(segunda)));
  }
  return mejor + kTitleMargin;
}

void TableControl::FitHeader() {
  int lineas = 1;
  for (int c = 0; c < GetNumberCols(); ++c)
    if (IsColShown(c) && GetColSize(c) > 0)
      lineas = std::max(lineas, static_cast<int>(TitleLines(c).Freq('\n')) + 1);
  int alto = headerHeight_;
  if (lineas > 1) {
    int x = 0, renglon = 0;
    const wxFont letra = GetLabelFont();
    GetTextExtent("Ag", &x, &renglon, nullptr, nullptr, &letra);
    // The lines, the header's border of two pixels above and below, and
    // three more each side so that the lines do not touch it.
    alto = std::max(alto, lineas * renglon + 10);
  }
  if (alto != GetColLabelSize()) SetColLabelSize(alto);
}

void TableControl::ApplyColumns() {
  // A column is never narrower than its title, and an amount column shows
  // the largest amount the program takes (999,999,999,999.99) whole.
  wxWindow* celdas = GetGridWindow();
  const wxFont titulo = GetLabelFont(), celda = GetDefaultCellFont();
  auto ancho = [celdas](const wxString& texto, const wxFont& letra) {
    int x = 0, y = 0;
    celdas->GetTextExtent(texto, &x, &y, nullptr, nullptr, &letra);
    return x;
  };
  const int importe = ancho(ImporteMayor().Mid(1), celda) + kMargenCelda;
  for (int c = 0; c < model_->ColumnCount(); ++c) {
    const TableColumn& col = model_->Column(c);
    if (col.hidden()) {
      HideCol(c);
      DisableColResize(c);
      continue;
    }
    int w = col.width;
    if (!col.label.empty()) w = std::max(w, ancho(col.label, titulo) + kTitleMargin);
    if (col.kind == CellKind::Money) w = std::max(w, importe);
    SetColSize(c, w);
  }
}

void TableControl::SetText(int row, int col, const wxString& text) {
  model_->SetText(row, col, text);
  RefreshBlock(row, col, row, col);
}

void TableControl::SetChecked(int row, int col, bool checked) {
  model_->SetChecked(row, col, checked);
  RefreshBlock(row, col, row, col);
}

int TableControl::CurrentRow() const {
  if (model_->RowCount() == 0) return -1;
  const int r = GetGridCursorRow();
  return r >= 0 && r < model_->RowCount() ? r : -1;
}

bool TableControl::TryBefore(wxEvent& event) {
  if (event.GetEventType() == wxEVT_GRID_CELL_LEFT_CLICK && event.GetEventObject() == this) {
    auto& e = static_cast<wxGridEvent&>(event);
    const int row = e.GetRow(), col = e.GetCol();
    if (row >= 0 && row < model_->RowCount() && col >= 0 && col < model_->ColumnCount() &&
        model_->Column(col).kind == CellKind::Check) {
      model_->Toggle(row, col);
      RefreshBlock(row, col, row, col);
    }
  }
  return wxGrid::TryBefore(event);
}
