#include "controles.h"

#include <algorithm>
#include <cctype>
#include <array>
#include <functional>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>
#include <wx/accel.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/odcombo.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "captura.h"
#include "data/db.h"
#include "data/text.h"
#include "session.h"
#include "table/anchos_letras.h"
#include "table/table_control.h"
#include "table/table_model.h"

wxToolBar* CreaBarra(wxWindow* padre) {
  auto* barra = new wxToolBar(padre, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_HORIZONTAL | wxTB_TEXT | wxTB_HORZ_LAYOUT | wxTB_FLAT);
  barra->SetToolBitmapSize(wxSize(27, 27));
  return barra;
}

wxGrid* CreaGridLista(wxWindow* padre, const wxSize& tam, std::initializer_list<ColumnaLista> columnas) {
  auto* lista = new wxGrid(padre, wxID_ANY, wxDefaultPosition, tam);
  lista->CreateGrid(0, static_cast<int>(columnas.size()));
  lista->SetRowLabelSize(0);
  lista->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
  lista->SetSelectionMode(wxGrid::wxGridSelectRows);
  lista->SetGridLineColour(*wxWHITE);
  lista->EnableEditing(false);
  int c = 0;
  for (const ColumnaLista& col : columnas) {
    lista->SetColLabelValue(c, wxString::FromUTF8(col.titulo));
    lista->SetColSize(c, col.ancho);
    ++c;
  }
  return lista;
}

void VaciaGridLista(wxGrid* lista) {
  if (lista->GetNumberRows() > 0) lista->DeleteRows(0, lista->GetNumberRows());
  lista->ClearSelection();
}

bool LlenaGridLista(wxGrid* lista, const SqlCall& llamada, wxWindow* ventana, const wxString& aviso,
                    const std::function<wxString(int fila, int columna)>& celda) {
  lista->BeginBatch();
  VaciaGridLista(lista);
  try {
    const int filas = ExecRead(llamada, Echo::Bare);
    lista->AppendRows(filas);
    for (int r = 0; r < filas; ++r)
      for (int c = 0; c < lista->GetNumberCols(); ++c)
        lista->SetCellValue(r, c, celda ? celda(r, c) : CellString(r, c));
    ClearResult();
  } catch (const AppError& e) {
    VaciaGridLista(lista);
    lista->EndBatch();
    ClearResult();
    RollbackTransaction();
    wxMessageBox(aviso + "\n\n" + e.Message(), "Error", wxOK | wxICON_ERROR, ventana);
    return false;
  }
  lista->EnableEditing(false);
  lista->EndBatch();
  ColumnasAlContenido(lista);
  lista->ForceRefresh();
  return true;
}

void AyudaConF1(wxWindow* ventana, int id) {
  wxAcceleratorEntry teclas[1];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F1, id);
  ventana->SetAcceleratorTable(wxAcceleratorTable(1, teclas));
}

wxToolBar* BarraDeUno(wxWindow* padre, int id, const wxString& etiqueta, const wxBitmap& imagen,
                      const wxString& ayuda) {
  wxToolBar* barra = CreaBarra(padre);
  barra->AddTool(id, etiqueta, imagen, ayuda);
  barra->Realize();
  return barra;
}

wxSizer* ConBarra(wxWindow* campo, wxToolBar* barra) {
  auto* fila = new wxBoxSizer(wxHORIZONTAL);
  fila->Add(campo, 0, wxALIGN_CENTER_VERTICAL);
  fila->Add(barra, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
  return fila;
}

wxTextCtrl* AgregaCampo(wxWindow* padre, wxFlexGridSizer* rejilla, int id, const wxString& etiqueta,
                        const wxString& valor, int ancho, int maximo, long estilo, int borde) {
  rejilla->Add(new wxStaticText(padre, wxID_ANY, etiqueta), 0, wxALL | wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT, borde);
  auto* campo = new wxTextCtrl(padre, id, valor, wxDefaultPosition, wxDefaultSize, estilo);
  if (maximo > 0) campo->SetMaxLength(maximo);
  campo->SetMinSize(wxSize(ancho, -1));
  campo->SetMaxSize(wxSize(ancho, -1));
  campo->SetBackgroundColour(wxColour(255, 255, 200));
  rejilla->Add(campo, 0, wxALL | wxALIGN_CENTER_VERTICAL, borde);
  return campo;
}

int AnchoCaracteres(int n) { return n * (gAnchoCaracter > 0 ? gAnchoCaracter : 8); }

namespace {

// Fixes a text box's width to `texto` pixels of text inside its frame and
// padding. The toolkit's measure of the frame is taken before the box is on
// screen, where it may fall a pixel or two short of the theme's: a few
// pixels to spare. The desktop also measures a box's own font only once it
// is on screen: a box in larger letters than the screen's usual ones asks
// here for the height they add, or its window opens too short for it.
void AnchoTexto(wxTextCtrl* campo, int texto) {
  const wxSize tam = campo->GetSizeFromTextSize(texto);
  const wxFont usual = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  int propia = 0, comun = 0;
  campo->GetTextExtent("Ag", nullptr, &propia);
  campo->GetTextExtent("Ag", nullptr, &comun, nullptr, nullptr, &usual);
  const int alto = propia > comun ? tam.GetHeight() + propia - comun + 4 : -1;
  campo->SetMinSize(wxSize(tam.GetWidth() + 4, alto));
  campo->SetMaxSize(wxSize(tam.GetWidth() + 4, alto));
}

// What a grid's text cell takes besides its text, as the grid draws it:
// the grid line, the cell's border of a pixel each side and the text's
// margin. Exactly that: a column of many amounts has no pixel to waste.
constexpr int kMargenCelda = 4;
// Room kept free around a window for its title bar and border.
constexpr int kMargenVentana = 40;

}  // namespace

void LimitaCaracteres(wxTextCtrl* campo, int maximo) {
  if (maximo <= 0) return;
  if (!campo->IsMultiLine()) {
    campo->SetMaxLength(maximo);
    return;
  }
  // The text is cut once the toolkit has finished inserting it.
  campo->Bind(wxEVT_TEXT, [campo, maximo](wxCommandEvent& e) {
    e.Skip();
    if (static_cast<int>(campo->GetValue().length()) <= maximo) return;
    campo->CallAfter([campo, maximo] {
      const wxString v = campo->GetValue();
      if (static_cast<int>(v.length()) <= maximo) return;
      campo->ChangeValue(v.Left(maximo));
      campo->SetInsertionPointEnd();
      wxMessageBox(TextoExcedido(v.length(), maximo, true), "Error", wxOK | wxICON_ERROR,
                   wxGetTopLevelParent(campo));
    });
  });
}

void AnchoFijo(wxTextCtrl* campo, int n) {
  // A box in large letters (the payment window's) needs as many of its own
  // characters, not of the screen's usual ones.
  AnchoTexto(campo, std::max(AnchoCaracteres(n), n * campo->GetTextExtent("0").GetWidth()));
}

void AnchoImporte(wxTextCtrl* campo) { AnchoTexto(campo, campo->GetTextExtent(ImporteMayor()).GetWidth()); }

void AnchoTotal(wxTextCtrl* campo) {
  AnchoTexto(campo, campo->GetTextExtent(TotalMayor()).GetWidth());
}

wxStaticText* Rotulo(wxWindow* padre, int id, const wxString& texto, const wxFont& fuente, long estilo) {
  auto* rotulo = new wxStaticText(padre, id, texto, wxDefaultPosition, wxDefaultSize, estilo);
  rotulo->SetFont(fuente);
  const wxSize medida = rotulo->GetTextExtent(texto);
  const wxSize mejor = rotulo->GetBestSize();
  rotulo->SetMinSize(wxSize(std::max(medida.x, mejor.x), std::max(medida.y, mejor.y)));
  return rotulo;
}

void ListaAlContenido(wxOwnerDrawnComboBox* lista) {
  int texto = 0;
  for (unsigned i = 0; i < lista->GetCount(); ++i)
    texto = std::max(texto, lista->GetTextExtent(lista->GetString(i)).GetWidth());
  // Besides the text area: the button and the frame; the text starts after
  // a margin.
  const int resto = lista->GetSize().x - lista->GetTextRect().width;
  const int ancho = texto + std::max(0, lista->GetMargins().x) + resto + 4;
  if (ancho > lista->GetMinSize().x) {
    lista->SetMinSize(wxSize(ancho, -1));
    lista->SetSize(wxSize(std::max(ancho, lista->GetSize().x), -1));
  }
}

namespace {

// An amount as the windows write it: "1,234.50", "-250.00" (one to three
// figures, then groups of three after commas, a point and two decimals).
bool PareceImporte(std::string_view t) {
  size_t i = t.size() > 0 && t[0] == '-' ? 1 : 0;
  size_t grupo = 0;
  bool primero = true;
  for (; i < t.size() && t[i] != '.'; ++i) {
    if (t[i] == ',') {
      if (grupo == 0 || (primero ? grupo > 3 : grupo != 3)) return false;
      primero = false;
      grupo = 0;
    } else if (isdigit(static_cast<unsigned char>(t[i]))) {
      ++grupo;
    } else {
      return false;
    }
  }
  if (grupo == 0 || (primero ? grupo > 3 : grupo != 3)) return false;
  return i + 3 == t.size() && isdigit(static_cast<unsigned char>(t[i + 1])) &&
         isdigit(static_cast<unsigned char>(t[i + 2]));
}

// The renderer of a column of fixed figures: the plain text renderer,
// known by its class.
class RenderCifrasFijas : public wxGridCellStringRenderer {
 public:
  wxGridCellRenderer* Clone() const override { return new RenderCifrasFijas; }
};

}  // namespace

int AnchoColumnaImporte(wxGrid* grid) {
  wxClientDC dc(grid->GetGridWindow());
  dc.SetFont(grid->GetDefaultCellFont());
  return dc.GetTextExtent(ImporteMayor().Mid(1)).GetWidth() + kMargenCelda;
}

void ColumnaDeCifrasFijas(wxGrid* grid, int columna) {
  auto* attr = new wxGridCellAttr;
  attr->SetRenderer(new RenderCifrasFijas);
  grid->SetColAttr(columna, attr);
}

bool CifrasFijas(const wxGridCellRenderer* pintor) { return dynamic_cast<const RenderCifrasFijas*>(pintor); }

namespace {

// The width of a screen's work area, the screen of `w`.
wxRect AreaDe(const wxWindow* w) {
  const int pantalla = wxDisplay::GetFromWindow(w);
  return wxDisplay(static_cast<unsigned>(pantalla == wxNOT_FOUND ? 0 : pantalla)).GetClientArea();
}

// What a grid takes besides its columns: its row labels, the room of the
// vertical scroll bar (the rows may come to need it) and its border. The
// bar's room is the one the desktop says its bars take, or the one the
// grid's bar takes on screen when that is wider (some themes draw it so).
int ExtrasDeRejilla(const wxGrid* grid) {
  const int borde = grid->GetWindowBorderSize().x;
  const int mostrada = grid->IsShownOnScreen() ? grid->GetSize().x - grid->GetClientSize().x - borde : 0;
  return grid->GetRowLabelSize() + std::max(wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, grid), mostrada) + borde;
}

int SumaDeColumnas(const wxGrid* grid) {
  int suma = 0;
  for (int c = 0; c < grid->GetNumberCols(); ++c)
    if (grid->IsColShown(c)) suma += grid->GetColSize(c);
  return suma;
}

// Widens or narrows a grid's columns to `anchos` and its header to their
// titles.
void PonAnchos(wxGrid* grid, const std::vector<int>& anchos) {
  grid->BeginBatch();
  for (int c = 0; c < grid->GetNumberCols(); ++c)
    if (anchos[static_cast<size_t>(c)] != grid->GetColSize(c)) grid->SetColSize(c, anchos[static_cast<size_t>(c)]);
  grid->EndBatch();
  if (auto* tabla = dynamic_cast<TableControl*>(grid)) tabla->FitHeader();
}

// The title's least width: for the program's tables, on two lines at most
// (their header breaks a title at its blanks); for other grids, whole on
// one line.
int AnchoDeTitulo(wxGrid* grid, wxDC& dc, int c) {
  if (grid->GetColLabelSize() <= 0) return 0;
  if (auto* tabla = dynamic_cast<TableControl*>(grid)) return tabla->TitleWidth(c);
  dc.SetFont(grid->GetLabelFont());
  return dc.GetMultiLineTextExtent(grid->GetColLabelValue(c)).GetWidth() + TableControl::kTitleMargin;
}

// The width each column of a grid needs from `desde[c]` up: its title, its
// widest text cell, each in its font, and the largest amount the program
// takes (999,999,999,999.99) in a column that shows amounts ("1,234.50"),
// unless marked ColumnaDeCifrasFijas or sized to its values (fitsValues). Tick columns, hidden columns and texts
// that wrap in their cell need nothing more than `desde`.
//
// A long table (a contract's movements of years) is not measured cell by
// cell: a text's width is first estimated from the widths of its
// characters, and only a text that may be the widest of its column is
// measured whole. The program's tables give each cell's shown bytes
// directly, estimated in the grid's font; only a cell that may widen the
// column is read through the grid (its renderer, font and text), once for
// each different text, and amounts and dates once for each pattern
// ("1,234.50", "31/12/2026": figures are of one width), without formatting
// the others.
std::vector<int> Necesidades(wxGrid* grid, std::vector<int> desde) {
  wxClientDC dc(grid->GetGridWindow());
  TableModel* modelo = dynamic_cast<TableModel*>(grid->GetTable());
  AnchosLetras deLaRejilla(dc), deLaCelda(dc);
  deLaRejilla.Usa(grid->GetDefaultCellFont());
  const int anchoImporte = AnchoColumnaImporte(grid);
  for (int c = 0; c < grid->GetNumberCols(); ++c) {
    int& ancho = desde[static_cast<size_t>(c)];
    if (!grid->IsColShown(c) || grid->GetColSize(c) <= 0) continue;
    if (modelo && modelo->Column(c).kind == CellKind::Check) continue;
    ancho = std::max(ancho, AnchoDeTitulo(grid, dc, c));
    const bool porPatron =
        modelo && (modelo->Column(c).kind == CellKind::Money || modelo->Column(c).kind == CellKind::Date);
    const bool alContenido = modelo && modelo->Column(c).fitsValues;
    if (modelo && modelo->Column(c).kind == CellKind::Money && !alContenido) ancho = std::max(ancho, anchoImporte);
    bool conImporte = alContenido || ancho >= anchoImporte;
    auto Importe = [&](std::string_view texto) {
      if (conImporte || !PareceImporte(texto)) return;
      conImporte = true;
      ancho = std::max(ancho, anchoImporte);
    };
    // What the cell needs, read through the grid (its renderer, font and
    // text); 0 when it fits or keeps its width (ticks, texts that wrap).
    auto Mide = [&](int r) {
      const wxString texto = grid->GetCellValue(r, c);
      wxGridCellRendererPtr pintor(grid->GetCellRenderer(r, c));
      if (texto.empty() || !dynamic_cast<wxGridCellStringRenderer*>(pintor.get()) ||
          dynamic_cast<wxGridCellAutoWrapStringRenderer*>(pintor.get()))
        return 0;
      if (!modelo && !conImporte && texto.length() <= 24 && !CifrasFijas(pintor.get())) Importe(texto.ToStdString());
      deLaCelda.Usa(grid->GetCellFont(r, c));
      if (deLaCelda.Estima(texto) + AnchosLetras::Holgura(texto.length()) + kMargenCelda <= ancho) return 0;
      dc.SetFont(deLaCelda.Fuente());
      return dc.GetMultiLineTextExtent(texto).GetWidth() + kMargenCelda;
    };
    if (!modelo) {
      for (int r = 0; r < grid->GetNumberRows(); ++r) ancho = std::max(ancho, Mide(r));
    } else if (porPatron) {
      // Amounts and dates of one pattern are of one width.
      for (int r : modelo->PatternRows(c)) ancho = std::max(ancho, Mide(r));
    } else {
      // Each different text that may be wider than the column is measured
      // once.
      std::unordered_map<std::string_view, int> porTexto;
      modelo->EachBytes(c, [&](int r, std::string_view b) {
        Importe(b);
        if (b.empty()) return;
        if (deLaRejilla.Estima(b) + AnchosLetras::Holgura(b.size()) + kMargenCelda <= ancho) return;
        auto m = porTexto.find(b);
        const int necesita = m != porTexto.end() ? m->second : Mide(r);
        if (m == porTexto.end()) porTexto.emplace(b, necesita);
        ancho = std::max(ancho, necesita);
      });
    }
  }
  return desde;
}

// The least width at which a text column of the program's tables shows
// its cells broken at their blanks without cutting a word, and its title
// on two lines at most: its widest word. 0 when the column cannot wrap or
// holds an amount ("1,234.50": the column shows amounts whole, as wide as
// the largest). Each text is estimated from its letters, and only a word
// that may be the widest of the column is measured.
int AnchoEnLineas(TableControl* tabla, wxDC& dc, AnchosLetras& letras, int c) {
  if (!tabla->CanWrap(c) || !tabla->IsColShown(c)) return 0;
  const TableModel& modelo = tabla->Model();
  int ancho = AnchoDeTitulo(tabla, dc, c);
  std::unordered_map<std::string_view, bool> medidas;
  auto cabe = [&](std::string_view t) {
    return letras.Estima(t) + AnchosLetras::Holgura(t.size()) + kMargenCelda <= ancho;
  };
  for (int r = 0; r < modelo.RowCount(); ++r) {
    const std::string_view b = modelo.Bytes(r, c);
    if (b.empty()) continue;
    if (PareceImporte(b)) return 0;
    if (cabe(b)) continue;
    size_t desde = 0;
    while (desde < b.size()) {
      size_t hasta = b.find(' ', desde);
      if (hasta == std::string_view::npos) hasta = b.size();
      const std::string_view palabra = b.substr(desde, hasta - desde);
      desde = hasta + 1;
      if (palabra.empty() || cabe(palabra) || !medidas.emplace(palabra, true).second) continue;
      dc.SetFont(letras.Fuente());
      ancho = std::max(ancho, dc.GetTextExtent(FromLatin1(std::string(palabra))).GetWidth() + kMargenCelda);
    }
  }
  return ancho;
}

// Where the columns of the program's tables do not fit `columnas` pixels
// even at their least widths (`minimos`): their text columns break their
// cells at blanks, giving up what the other columns lack. The widest of
// them narrow first, each no further than its widest word, all to one
// width where they can (the least lines for the room), and no more than
// the room asks. False, leaving the table alone, when even that does not
// fit: the table scrolls sideways.
bool ColumnasEnLineas(wxGrid* grid, const std::vector<int>& minimos, int columnas) {
  auto* tabla = dynamic_cast<TableControl*>(grid);
  if (!tabla) return false;
  wxClientDC dc(grid->GetGridWindow());
  AnchosLetras letras(dc);
  letras.Usa(grid->GetDefaultCellFont());
  std::vector<int> pisos(minimos.size(), 0), envueltas;
  int fijas = 0, menos = 0;
  for (int c = 0; c < grid->GetNumberCols(); ++c) {
    if (!grid->IsColShown(c)) continue;
    const size_t i = static_cast<size_t>(c);
    pisos[i] = AnchoEnLineas(tabla, dc, letras, c);
    if (pisos[i] > 0 && pisos[i] < minimos[i]) {
      envueltas.push_back(c);
      menos += pisos[i];
    } else {
      fijas += minimos[i];
    }
  }
  const int sitio = columnas - fijas;
  if (envueltas.empty() || menos > sitio) return false;
  // The width all of them narrow to (a column already narrower keeps its
  // own, none narrower than its word): the widest that fits.
  auto ancho = [&](int c, int nivel) {
    return std::clamp(nivel, pisos[static_cast<size_t>(c)], minimos[static_cast<size_t>(c)]);
  };
  auto suma = [&](int nivel) {
    int s = 0;
    for (int c : envueltas) s += ancho(c, nivel);
    return s;
  };
  int bajo = 0, alto = *std::max_element(minimos.begin(), minimos.end());
  while (bajo < alto) {
    const int medio = (bajo + alto + 1) / 2;
    if (suma(medio) <= sitio)
      bajo = medio;
    else
      alto = medio - 1;
  }
  std::vector<int> anchos(minimos);
  int sobra = sitio - suma(bajo);
  std::vector<int> envuelve;
  for (int c : envueltas) {
    int& a = anchos[static_cast<size_t>(c)];
    a = ancho(c, bajo);
    // The pixels the level leaves over, one to each column at it.
    if (sobra > 0 && a == bajo && a < minimos[static_cast<size_t>(c)]) {
      ++a;
      --sobra;
    }
    if (a < minimos[static_cast<size_t>(c)]) envuelve.push_back(c);
  }
  PonAnchos(grid, anchos);
  tabla->WrapColumns(envuelve);
  return true;
}

}  // namespace

void ColumnasAlContenido(wxGrid* grid) {
  // A table that broke its texts into lines shows them whole again: its
  // rows may be others now, and its room is worked out anew from them.
  if (auto* tabla = dynamic_cast<TableControl*>(grid)) tabla->WrapColumns({});
  std::vector<int> actuales(static_cast<size_t>(grid->GetNumberCols()));
  for (int c = 0; c < grid->GetNumberCols(); ++c) actuales[static_cast<size_t>(c)] = grid->GetColSize(c);
  // A column never becomes narrower.
  PonAnchos(grid, Necesidades(grid, actuales));
}

std::vector<int> AnchosMinimos(wxGrid* grid) {
  std::vector<int> desde(static_cast<size_t>(grid->GetNumberCols()), 0);
  TableModel* modelo = dynamic_cast<TableModel*>(grid->GetTable());
  // A tick column keeps its width.
  for (int c = 0; c < grid->GetNumberCols(); ++c)
    if (!grid->IsColShown(c) || (modelo && modelo->Column(c).kind == CellKind::Check))
      desde[static_cast<size_t>(c)] = grid->GetColSize(c);
  return Necesidades(grid, desde);
}

int AnchoParaTodasLasColumnas(const wxGrid* grid) { return ExtrasDeRejilla(grid) + SumaDeColumnas(grid); }

bool ColumnasAlAncho(wxGrid* grid, int ancho) {
  const int columnas = ancho - ExtrasDeRejilla(grid);
  if (SumaDeColumnas(grid) <= columnas) return true;
  const std::vector<int> minimos = AnchosMinimos(grid);
  int suma = 0, holgura = 0;
  std::vector<int> actuales(minimos.size());
  for (int c = 0; c < grid->GetNumberCols(); ++c) {
    if (!grid->IsColShown(c)) continue;
    const size_t i = static_cast<size_t>(c);
    actuales[i] = std::max(grid->GetColSize(c), minimos[i]);
    suma += minimos[i];
    holgura += actuales[i] - minimos[i];
  }
  if (suma > columnas) return ColumnasEnLineas(grid, minimos, columnas);
  // What is left over goes back to the columns in proportion to what each
  // gave up: a column keeps as much of its width as the room allows.
  const long sobra = columnas - suma;
  std::vector<int> anchos(minimos.size());
  for (int c = 0; c < grid->GetNumberCols(); ++c) {
    const size_t i = static_cast<size_t>(c);
    anchos[i] = grid->IsColShown(c) && holgura > 0
                    ? minimos[i] + static_cast<int>(sobra * (actuales[i] - minimos[i]) / holgura)
                    : grid->GetColSize(c);
  }
  PonAnchos(grid, anchos);
  // Every text whole again on one line.
  if (auto* tabla = dynamic_cast<TableControl*>(grid)) tabla->WrapColumns({});
  return true;
}

bool RejillaAlAnchoDeColumnas(wxGrid* grid, int limite) {
  if (limite < 0) limite = AreaDe(grid).width - kMargenVentana;
  int necesita = AnchoParaTodasLasColumnas(grid);
  // Past the room: the columns give up what they hold beyond their values
  // and titles, where that is enough.
  if (necesita > limite && ColumnasAlAncho(grid, limite)) necesita = AnchoParaTodasLasColumnas(grid);
  necesita = std::min(necesita, limite);
  const wxSize tam = grid->GetSize();
  if (necesita <= tam.x) return false;
  grid->SetMinSize(wxSize(necesita, grid->GetMinSize().y));
  grid->SetSize(wxSize(necesita, tam.y));
  return true;
}

void VentanaAlAnchoDeRejilla(wxGrid* grid) {
  auto* ventana = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(grid));
  // The room the screen leaves the grid beside what its window holds.
  const wxRect area = AreaDe(ventana ? static_cast<wxWindow*>(ventana) : grid);
  const int limite = ventana ? area.width - (ventana->GetSize().x - grid->GetSize().x) : -1;
  if (!RejillaAlAnchoDeColumnas(grid, limite)) return;
  if (!ventana || !ventana->GetSizer()) return;
  const wxSize antes = ventana->GetSize();
  ventana->SetMinSize(wxDefaultSize);
  ventana->GetSizer()->Layout();
  const wxSize mejor = ventana->GetBestSize();
  ventana->SetSize(wxSize(std::min(area.width, std::max(antes.x, mejor.x)), antes.y));
  ventana->SetMinSize(ventana->GetSize());
  ventana->Layout();
  // Still whole on the screen.
  const wxRect r = ventana->GetScreenRect();
  if (r.GetRight() > area.GetRight() || r.x < area.x)
    ventana->Move(std::max(area.x, area.GetRight() - r.width), r.y);
}

namespace {

// The least a scrolling page keeps of its height.
constexpr int kAltoMinimoPagina = 120;
// A grid that gives up height for its window keeps a few rows.
constexpr int kAltoMinimoRejilla = 150;
// What a tab takes besides its text (padding and border of the desktop's
// theme, measured on GTK's default theme with room to spare).
constexpr int kMargenPestana = 34;

void Descendientes(wxWindow* w, const std::function<void(wxWindow*)>& f) {
  for (wxWindow* hijo : w->GetChildren()) {
    if (hijo->IsTopLevel()) continue;
    f(hijo);
    Descendientes(hijo, f);
  }
}

// The height of a scrolling page's whole content.
int AltoContenido(wxScrolledWindow* pagina) {
  wxSizer* sizer = pagina->GetSizer();
  return sizer ? sizer->GetMinSize().y : pagina->GetVirtualSize().y;
}
int AnchoContenido(wxScrolledWindow* pagina) {
  wxSizer* sizer = pagina->GetSizer();
  return sizer ? sizer->GetMinSize().x : pagina->GetVirtualSize().x;
}

}  // namespace

wxScrolledWindow* PaginaDesplazable(wxNotebook* libro, const wxString& titulo) {
  auto* pagina = new wxScrolledWindow(libro, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxVSCROLL | wxTAB_TRAVERSAL);
  pagina->SetScrollRate(0, 12);
  libro->AddPage(pagina, titulo);
  return pagina;
}

int AnchoPestanas(const wxNotebook* libro) {
  int ancho = 8;
  for (size_t i = 0; i < libro->GetPageCount(); ++i)
    ancho += libro->GetTextExtent(libro->GetPageText(i)).GetWidth() + kMargenPestana;
  return ancho;
}

void AjustaAPantalla(wxTopLevelWindow* ventana) {
  std::vector<wxScrolledWindow*> paginas;
  std::vector<wxNotebook*> libros;
  std::vector<TableControl*> tablas;
  Descendientes(ventana, [&](wxWindow* w) {
    if (auto* p = dynamic_cast<wxScrolledWindow*>(w)) {
      int x = 0, y = 0;
      p->GetScrollPixelsPerUnit(&x, &y);
      if (y > 0 && x == 0) paginas.push_back(p);
    }
    if (auto* l = dynamic_cast<wxNotebook*>(w)) libros.push_back(l);
    if (auto* t = dynamic_cast<TableControl*>(w)) tablas.push_back(t);
  });
  int pantalla = wxDisplay::GetFromWindow(ventana);
  if (pantalla == wxNOT_FOUND) pantalla = 0;
  const wxRect area = wxDisplay(static_cast<unsigned>(pantalla)).GetClientArea();

  // First the whole content: each page as tall and as wide as what it holds
  // (with room for its scroll bar), each notebook as wide as its tabs.
  const int barra = std::max(0, wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, ventana));
  for (wxScrolledWindow* p : paginas) {
    p->SetMinSize(wxSize(AnchoContenido(p) + barra, AltoContenido(p)));
    p->InvalidateBestSize();
  }
  for (wxNotebook* l : libros) {
    l->SetMinSize(wxDefaultSize);
    l->InvalidateBestSize();
    l->SetMinSize(wxSize(std::max(AnchoPestanas(l), l->GetBestSize().x), -1));
  }
  // Each table as wide as all its columns; what passes the screen's width
  // comes out of the widest tables, whose columns then fit into what is
  // left where their values and titles allow (else they scroll sideways).
  for (TableControl* t : tablas)
    if (t->IsShown()) t->SetMinSize(wxSize(std::max(t->GetMinSize().x, AnchoParaTodasLasColumnas(t)), t->GetMinSize().y));
  std::sort(tablas.begin(), tablas.end(),
            [](const TableControl* a, const TableControl* b) { return a->GetMinSize().x > b->GetMinSize().x; });
  for (TableControl* t : tablas) {
    if (!t->IsShown() || !ventana->GetSizer()) continue;
    const int pasa = ventana->ClientToWindowSize(ventana->GetSizer()->GetMinSize()).x - area.width;
    if (pasa <= 0) break;
    const int sitio = std::max(200, t->GetMinSize().x - pasa);
    ColumnasAlAncho(t, sitio);
    t->SetMinSize(wxSize(std::min(sitio, AnchoParaTodasLasColumnas(t)), t->GetMinSize().y));
  }
  ventana->SetMinSize(wxDefaultSize);
  ventana->Fit();

  // Then the screen: what is too tall comes out of the scrolling pages.
  const int sobra = ventana->GetSize().y - (area.height - kMargenVentana);
  if (sobra > 0 && !paginas.empty()) {
    for (wxScrolledWindow* p : paginas) {
      p->SetMinSize(wxSize(p->GetMinSize().x, std::max(kAltoMinimoPagina, AltoContenido(p) - sobra)));
      p->InvalidateBestSize();
    }
    ventana->Fit();
  }
  // What is still too tall (a window without such pages: the group loan's
  // header and its members' grid) comes out of its grids, tallest first,
  // whose rows scroll: the desktop's title bar and panel take their share
  // of the screen, and the window opens below them.
  int resta = ventana->GetSize().y - (area.height - kMargenVentana);
  if (resta > 0) {
    std::vector<wxGrid*> rejillas;
    Descendientes(ventana, [&](wxWindow* w) {
      if (auto* g = dynamic_cast<wxGrid*>(w))
        if (g->IsShown() && g->GetMinSize().y > kAltoMinimoRejilla) rejillas.push_back(g);
    });
    std::sort(rejillas.begin(), rejillas.end(),
              [](const wxGrid* a, const wxGrid* b) { return a->GetMinSize().y > b->GetMinSize().y; });
    for (wxGrid* g : rejillas) {
      if (resta <= 0) break;
      const int alto = g->GetMinSize().y;
      const int nuevo = std::max(kAltoMinimoRejilla, alto - resta);
      g->SetMinSize(wxSize(g->GetMinSize().x, nuevo));
      resta -= alto - nuevo;
    }
    if (!rejillas.empty()) ventana->Fit();
  }
  wxSize tam = ventana->GetSize();
  tam.x = std::min(tam.x, area.width);
  tam.y = std::min(tam.y, area.height);
  ventana->SetSize(tam);
  ventana->SetMinSize(tam);
  ventana->Layout();
  ventana->Centre();
}
