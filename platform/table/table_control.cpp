#include "table_control.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <wx/display.h>
#include <wx/settings.h>

#include "data/text.h"
#include "table/anchos_letras.h"

namespace {
// What a window keeps around a table: its borders and the sizers' margins.
constexpr int kMargenVentana = 40;

// `texto` broken at its blanks into lines that `cabe` takes (a word it
// does not take has a line of its own); whole when it takes it all.
wxString EnLineas(const wxString& texto, const std::function<bool(const wxString&)>& cabe) {
  const wxString limpio = texto.Strip(wxString::both);
  if (!limpio.Contains(" ") || cabe(limpio)) return texto;
  wxString lineas, linea;
  for (const wxString& palabra : wxSplit(limpio, ' ', '\0')) {
    if (palabra.empty()) continue;
    if (!linea.empty() && !cabe(linea + " " + palabra)) {
      lineas += (lineas.empty() ? "" : "\n") + linea;
      linea = palabra;
    } else {
      linea += (linea.empty() ? "" : " ") + palabra;
    }
  }
  return lineas + (lineas.empty() ? "" : "\n") + linea;
}

// A title broken into lines of at most `ancho` pixels in `letra`.
wxString EnLineas(const wxString& titulo, const wxFont& letra, const wxWindow* medidor, int ancho) {
  return EnLineas(titulo, [&](const wxString& t) {
    int x = 0, y = 0;
    medidor->GetTextExtent(t, &x, &y, nullptr, nullptr, &letra);
    return x <= ancho;
  });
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

// The cells of a column that wraps: the text in the lines CellLines gives
// for the column's width, from the top of the cell, placed as the grid's
// own renderer places a line (within the cell's border, after the text's
// margin).
class CeldaEnLineas : public wxGridCellStringRenderer {
 public:
  void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& celda, int row, int col,
            bool isSelected) override {
    wxGridCellRenderer::Draw(grid, attr, dc, celda, row, col, isSelected);
    SetTextColoursAndFont(grid, attr, dc, isSelected);
    int horizontal = wxALIGN_LEFT, vertical = wxALIGN_TOP;
    attr.GetAlignment(&horizontal, &vertical);
    wxRect texto = celda;
    texto.Inflate(-1);
    grid.DrawTextRectangle(dc, static_cast<const TableControl&>(grid).CellLines(row, col), texto, horizontal,
                           vertical);
  }
  wxGridCellRenderer* Clone() const override { return new CeldaEnLineas; }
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
  // A column the user narrows past its title shows the title on more
  // lines, and the lines of a column that wraps follow its width.
  Bind(wxEVT_GRID_COL_SIZE, [this](wxGridSizeEvent& e) {
    e.Skip();
    const int col = e.GetRowOrCol();
    CallAfter([this, col] {
      FitHeader();
      if (Wraps(col)) FitRows();
    });
  });
}

TableControl::~TableControl() = default;

bool TableControl::CanWrap(int col) const {
  if (col < 0 || col >= model_->ColumnCount()) return false;
  const TableColumn& c = model_->Column(col);
  if (c.hidden() || c.kind != CellKind::Text || c.Alignment() != wxALIGN_LEFT || c.editable) return false;
  // A renderer the window gave the column (fixed figures) draws it its own way.
  wxGridCellAttrProvider* puestos = model_->GetAttrProvider();
  wxGridCellAttr* propio = puestos ? puestos->GetAttr(0, col, wxGridCellAttr::Col) : nullptr;
  const bool otro = propio && propio->HasRenderer();
  if (propio) propio->DecRef();
  return !otro;
}

bool TableControl::Wraps(int col) const {
  return col >= 0 && static_cast<size_t>(col) < wraps_.size() && wraps_[static_cast<size_t>(col)];
}

bool TableControl::Wrapping() const { return std::find(wraps_.begin(), wraps_.end(), true) != wraps_.end(); }

void TableControl::WrapColumns(const std::vector<int>& cols) {
  std::vector<bool> nuevas(static_cast<size_t>(model_->ColumnCount()), false);
  for (int c : cols)
    if (CanWrap(c)) nuevas[static_cast<size_t>(c)] = true;
  const bool alguna = std::find(nuevas.begin(), nuevas.end(), true) != nuevas.end();
  if (!alguna && !Wrapping()) return;
  wraps_.resize(nuevas.size(), false);
  for (size_t c = 0; c < nuevas.size(); ++c)
    if (nuevas[c] != wraps_[c]) model_->SetColumnRenderer(static_cast<int>(c), nuevas[c] ? new CeldaEnLineas : nullptr);
  wraps_ = nuevas;
  ClearAttrCache();
  FitRows();
}

wxString TableControl::CellLines(int row, int col) const {
  const wxString texto = GetCellValue(row, col);
  if (!Wraps(col)) return texto;
  // Whether a line fits is first told from its letters' widths; only a
  // line the estimate leaves in doubt is measured (a long report's rows are
  // broken into lines to size them). The rows and the painting break a
  // text the same way: the same letters, the same measure.
  const wxFont letra = GetDefaultCellFont();
  if (!letras_) letras_ = std::make_unique<AnchosLetras>(GetGridWindow());
  letras_->Usa(letra);
  const int ancho = GetColSize(col) - kCellMargin;
  return EnLineas(texto, [&](const wxString& t) {
    const int estimado = letras_->Estima(t), duda = AnchosLetras::Holgura(t.length());
    if (estimado + duda <= ancho) return true;
    if (estimado - duda > ancho) return false;
    int x = 0, y = 0;
    GetGridWindow()->GetTextExtent(t, &x, &y, nullptr, nullptr, &letra);
    return x <= ancho;
  });
}

void TableControl::FitRows() {
  std::vector<int> columnas;
  for (int c = 0; c < model_->ColumnCount(); ++c)
    if (Wraps(c) && IsColShown(c)) columnas.push_back(c);
  const int usual = GetDefaultRowSize();
  // Every row of the usual height, unless it holds more lines.
  SetDefaultRowSize(usual, true);
  if (columnas.empty() || model_->RowCount() == 0) return;
  const wxFont letra = GetDefaultCellFont();
  int x = 0, renglon = 0;
  GetTextExtent("Ag", &x, &renglon, nullptr, nullptr, &letra);
  if (!letras_) letras_ = std::make_unique<AnchosLetras>(GetGridWindow());
  letras_->Usa(letra);
  // Only a text that may not fit its column on one line is broken into
  // lines, once for each different text.
  std::vector<std::unordered_map<std::string_view, int>> vistas(columnas.size());
  std::vector<int> altos(static_cast<size_t>(model_->RowCount()), usual);
  bool alguna = false;
  for (int r = 0; r < model_->RowCount(); ++r) {
    int lineas = 1;
    for (size_t i = 0; i < columnas.size(); ++i) {
      const int c = columnas[i];
      const std::string_view b = model_->Bytes(r, c);
      if (b.empty() || letras_->Estima(b) + AnchosLetras::Holgura(b.size()) + kCellMargin <= GetColSize(c)) continue;
      auto [vista, nueva] = vistas[i].emplace(b, 1);
      if (nueva) vista->second = static_cast<int>(CellLines(r, c).Freq('\n')) + 1;
      lineas = std::max(lineas, vista->second);
    }
    if (lineas > 1) {
      altos[static_cast<size_t>(r)] = usual + (lineas - 1) * renglon;
      alguna = true;
    }
  }
  if (!alguna || m_numRows != model_->RowCount()) return;
  // All the heights at once: the grid's SetRowSize moves the bottom of
  // every row below the one it changes, which over a report of many
  // thousand rows takes seconds.
  InitRowHeights();
  int abajo = 0;
  for (int pos = 0; pos < m_numRows; ++pos) {
    const int r = GetRowAt(pos);
    m_rowHeights[static_cast<size_t>(r)] = altos[static_cast<size_t>(r)];
    abajo += altos[static_cast<size_t>(r)];
    m_rowBottoms[static_cast<size_t>(r)] = abajo;
  }
  InvalidateBestSize();
  CalcDimensions();
  Refresh();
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
  // the largest amount the program takes (999,999,999,999.99) whole, unless
  // it is sized to the amounts it holds.
  wxWindow* celdas = GetGridWindow();
  const wxFont titulo = GetLabelFont(), celda = GetDefaultCellFont();
  auto ancho = [celdas](const wxString& texto, const wxFont& letra) {
    int x = 0, y = 0;
    celdas->GetTextExtent(texto, &x, &y, nullptr, nullptr, &letra);
    return x;
  };
  const int importe = ancho(ImporteMayor().Mid(1), celda) + kCellMargin;
  for (int c = 0; c < model_->ColumnCount(); ++c) {
    const TableColumn& col = model_->Column(c);
    if (col.hidden()) {
      HideCol(c);
      DisableColResize(c);
      continue;
    }
    int w = col.width;
    if (!col.label.empty()) w = std::max(w, ancho(col.label, titulo) + kTitleMargin);
    if (col.kind == CellKind::Money && !col.fitsValues) w = std::max(w, importe);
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
