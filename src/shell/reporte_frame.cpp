#include "shell/reporte_frame.h"

#include <algorithm>

#include <wx/accel.h>
#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/filename.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/msgdlg.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "data/catalogues.h"
#include "data/files.h"
#include "data/text.h"
#include "file_chooser.h"
#include "members/listas.h"
#include "shell/abrir_archivo.h"
#include "shell/captura.h"
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/iconos.h"
#include "shell/progreso.h"
#include "shell/report.h"
#include "shell/report_tables.h"
#include "shell/session.h"

namespace {

// The largest a report window may be: the screen it opens on, and never more
// than a 1366 x 768 screen less its panel.
wxSize LargestSize(wxWindow* w) {
  wxSize limit(1366, 728);
  const int d = wxDisplay::GetFromWindow(w);
  const wxRect area = wxDisplay(d == wxNOT_FOUND ? 0u : static_cast<unsigned>(d)).GetClientArea();
  limit.x = std::min(limit.x, area.width);
  limit.y = std::min(limit.y, area.height);
  return limit;
}

// The picture of a tool that writes no file the frame knows of: its own,
// else its action's; a custom tool without either shows the kind of file
// its label names.
wxBitmap IconOf(const ReportTool& t) {
  if (t.icon.IsOk()) return t.icon;
  switch (t.action) {
    case ReportAction::Refresh:
      return HerramientaActualizar();
    case ReportAction::Pdf:
    case ReportAction::MarkupPdf:
      return HerramientaPdf();
    case ReportAction::MarkupXls:
      return HerramientaXls();
    case ReportAction::ComposedFile:
      return HerramientaArchivo();
    case ReportAction::Text:
    case ReportAction::ChosenText:
      return HerramientaCsv();
    case ReportAction::Custom:
      break;
  }
  const wxString etiqueta = t.label.Upper();
  if (etiqueta.Contains("PDF")) return HerramientaPdf();
  if (etiqueta.Contains("XML")) return HerramientaXml();
  if (etiqueta.Contains("XLS")) return HerramientaXls();
  return HerramientaCsv();
}

}  // namespace

// ---------------------------------------------------------------- the definition's pieces

ReportFilter ReportFilter::Branch(int id, const wxString& label) {
  ReportFilter f;
  f.kind = Kind::Branch;
  f.id = id;
  f.label = label;
  f.trace = "Sucursal";
  return f;
}

ReportFilter ReportFilter::Date(int id, const wxString& label) {
  ReportFilter f;
  f.kind = Kind::Date;
  f.id = id;
  f.label = label;
  return f;
}

ReportFilter ReportFilter::Text(int id, const wxString& label, int maxChars, int widthChars,
                                const wxString& value) {
  ReportFilter f;
  f.kind = Kind::Text;
  f.id = id;
  f.label = label;
  f.maxChars = maxChars;
  f.widthChars = widthChars;
  f.value = value;
  return f;
}

ReportFilter ReportFilter::Choice(int id, const wxString& label, std::vector<wxString> entries,
                                  const std::string& trace) {
  ReportFilter f;
  f.kind = Kind::Choice;
  f.id = id;
  f.label = label;
  f.entries = std::move(entries);
  f.trace = trace;
  return f;
}

ReportFilter ReportFilter::Check(int id, const wxString& label) {
  ReportFilter f;
  f.kind = Kind::Check;
  f.id = id;
  f.label = label;
  return f;
}

ReportFilter ReportFilter::Custom(int id, const wxString& label,
                                  std::function<wxWindow*(wxWindow* parent)> make) {
  ReportFilter f;
  f.kind = Kind::Custom;
  f.id = id;
  f.label = label;
  f.make = std::move(make);
  return f;
}

std::vector<ReportTool> ReportDefinition::StandardTools() {
  return {{10007, " F2-Actualizar", "Actualizar", ReportAction::Refresh, nullptr, wxBitmap()},
          {10005, " PDF", "PDF", ReportAction::Pdf, nullptr, wxBitmap()},
          {10006, " CSV", "CSV", ReportAction::Text, nullptr, wxBitmap()}};
}

ReportTool ComposedCommand(int id, ReportComposedText text) {
  const wxString file = text.file;
  return {id, wxString(), wxString(), ReportAction::Custom,
          [text](ReportFrame& f) { f.ExportComposedFile(text); }, wxBitmap(), file};
}

ReportTool ComposedFixedCommand(int id, ReportComposedText text) {
  const wxString file = text.file;
  return {id, wxString(), wxString(), ReportAction::Custom,
          [text](ReportFrame& f) { f.ExportComposedFixed(text); }, wxBitmap(), file};
}

std::function<SqlCall(ReportFrame&)> CallOverBranchAndDates(const char* format, int dates) {
  if (dates == 1) return [format](ReportFrame& f) { return Sql(format, f.FindBranchId(), f.ReadPickerDate(0)); };
  return [format](ReportFrame& f) { return Sql(format, f.FindBranchId(), f.ReadPickerDate(0), f.ReadPickerDate(1)); };
}

std::function<wxString(ReportFrame&)> TitleDateBranch(const wxString& format) {
  return [format](ReportFrame& f) {
    return wxString::Format(format, wxString(f.Shown().Date(0).dmy), f.Shown().branchText);
  };
}

std::function<wxString(ReportFrame&)> TitleDatesBranch(const wxString& format) {
  return [format](ReportFrame& f) {
    const ReportFilterValues& v = f.Shown();
    return wxString::Format(format, wxString(v.Date(0).dmy), wxString(v.Date(1).dmy), v.branchText);
  };
}

Fecha ReportFilterValues::Date(int index) const {
  return index >= 0 && static_cast<size_t>(index) < dates.size() ? dates[static_cast<size_t>(index)] : Fecha::Today();
}

wxString ReportFilterValues::Text(int id) const {
  for (const auto& [tid, text] : texts)
    if (tid == id) return text;
  return wxString();
}

bool ReportFilterValues::Checked(int id) const {
  for (const auto& [cid, on] : checks)
    if (cid == id) return on;
  return false;
}

int ReportFilterValues::Integer(int id) const { return static_cast<int>(ParseIntegerChecked(Text(id))); }

// ---------------------------------------------------------------- construction

ReportFrame::ReportFrame(wxWindow* parent, ReportDefinition definition)
    : wxDialog(parent, wxID_ANY, definition.title, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      def_(std::move(definition)) {
  if (def_.tools.empty()) def_.tools = ReportDefinition::StandardTools();
  Build();
}

ReportFrame::~ReportFrame() = default;

void ReportFrame::Build() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);

  if (!def_.filters.empty()) {
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, wxEmptyString);
    auto* cells = new wxFlexGridSizer(def_.filterColumns, 0, 0);
    AddFilters(group->GetStaticBox(), cells);
    group->Add(cells, 0, 0, 0);
    top->Add(group, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
  }

  toolbar = CreaBarra(this);
  AddTools();
  top->Add(toolbar, 0, wxEXPAND, 0);

  grid = new TableControl(this, wxID_ANY, def_.gridSize, def_.columns);
  grid->EnableEditing(def_.editable);
  // Every column title reads whole from the start, before any row.
  ColumnasAlContenido(grid);
  if (def_.columns.empty()) {
    // A statement the database composes whole: filters and tools only.
    grid->Hide();
  } else if (def_.gridGrows) {
    top->Add(grid, 1, wxEXPAND, 0);
  } else {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(grid, 1, 0, 0);
    top->Add(row, 0, 0, 0);
  }
  grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, [this](wxGridEvent& e) {
    filaSeleccionada = e.GetRow();
    e.Skip();
  });
  // Enter anywhere in the window is traced (where the definition asks for
  // it) and goes on to the control that has it: it never refreshes (only F2
  // and the tool do). A click on a column title of any table of the window
  // goes on to the table's own handling (its selection).
  if (def_.enterTrace)
    Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& e) {
      if (e.GetKeyCode() == WXK_RETURN || e.GetKeyCode() == WXK_NUMPAD_ENTER) TraceLine("return presionado");
      e.Skip();
    });
  Bind(wxEVT_GRID_LABEL_LEFT_CLICK, [](wxGridEvent& e) { e.Skip(); });
  // A report filled before it is first shown was fitted without the
  // window's borders and without the scroll bar its rows then need, which
  // the desktop draws only once the window is on screen (and may draw
  // wider than it says): a table left narrower than its columns, or
  // reaching past the window or the screen, is fitted again, so that no
  // column waits under the bar or behind the edge.
  Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
    e.Skip();
    if (!e.IsShown()) return;
    CallAfter([this] {
      if (!IsShown() || !grid->IsShown()) return;
      const int d = wxDisplay::GetFromWindow(this);
      const wxRect pantalla = wxDisplay(d == wxNOT_FOUND ? 0u : static_cast<unsigned>(d)).GetClientArea();
      const int borde = std::min(ClientToScreen(wxPoint(GetClientSize().x, 0)).x, pantalla.GetRight() + 1);
      if (AnchoParaTodasLasColumnas(grid) > grid->GetSize().x || grid->GetScreenRect().GetRight() + 1 > borde)
        Refit();
    });
  });

  Refit();

  // F2 refreshes a table (a report without one has nothing to refresh);
  // F1 only for a report the help book has a section for.
  bool refreshIsTool = false;
  for (const ReportTool& t : def_.tools) refreshIsTool = refreshIsTool || t.id == def_.refreshId;
  const bool refresh = refreshIsTool || !def_.columns.empty();
  std::vector<wxAcceleratorEntry> keys;
  if (refresh && def_.refreshKey) keys.emplace_back(wxACCEL_NORMAL, WXK_F2, def_.refreshId);
  if (def_.helpSection) keys.emplace_back(wxACCEL_NORMAL, WXK_F1, def_.helpId);
  // A tool's own key: the window's table, which has the focus after a
  // click, never takes it.
  for (const ReportTool& t : def_.tools)
    if (t.key) keys.emplace_back(wxACCEL_NORMAL, t.key, t.id);
  if (!keys.empty()) SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(keys.size()), keys.data()));
  if (def_.helpSection) Bind(wxEVT_MENU, &ReportFrame::OnHelp, this, def_.helpId);
  if (!refreshIsTool && refresh) Bind(wxEVT_MENU, &ReportFrame::OnActualizar, this, def_.refreshId);

  if (grid->IsShown()) grid->SetFocus();
}

void ReportFrame::Refit() {
  wxSizer* top = GetSizer();
  const wxSize limit = LargestSize(this);
  if (grid->IsShown()) {
    // The table as wide as all its columns (never narrower than the report
    // set it). What passes the screen comes out of the table: its columns
    // fit into what is left where their values and titles allow, else they
    // scroll sideways; the window never reaches past the screen, where the
    // desktop would cut the table off beyond the reach of its scroll bar.
    // Measured from the sizers, not from the window's size: the desktop
    // keeps a window that is on screen within the screen whatever it is
    // asked for.
    int alto = grid->GetMinSize().y > 0 ? grid->GetMinSize().y : def_.gridSize.y;
    int ancho = std::max(def_.gridSize.x, AnchoParaTodasLasColumnas(grid));
    grid->SetMinSize(wxSize(ancho, alto));
    const wxSize quiere = ClientToWindowSize(top->GetMinSize());
    const int pasa = quiere.x - limit.x;
    if (pasa > 0) {
      const int sitio = std::max(200, ancho - pasa);
      ColumnasAlAncho(grid, sitio);
      ancho = std::min(sitio, std::max(def_.gridSize.x, AnchoParaTodasLasColumnas(grid)));
    }
    // A table too tall for the screen gives up what does not fit; its rows
    // scroll.
    if (quiere.y > limit.y) alto = std::max(100, alto - (quiere.y - limit.y));
    grid->SetMinSize(wxSize(ancho, alto));
  }
  SetMinSize(wxDefaultSize);
  top->SetSizeHints(this);
  // A narrow window (a few filters and two tools) as wide as its title
  // needs in the title bar, in its bold face beside the bar's buttons, so
  // that the window manager does not cut the title.
  const int titulo = GetTextExtent(GetTitle()).x * 6 / 5 + 120;
  if (GetSize().x < titulo && titulo <= limit.x) SetSize(wxSize(titulo, GetSize().y));
  CentreOnParent(wxBOTH);
}

void ReportFrame::AddFilters(wxWindow* parent, wxFlexGridSizer* cells) {
  const int border = def_.filterBorder;
  const int cellFlags = wxALL | wxALIGN_CENTER_VERTICAL;
  auto label = [&](const wxString& text) {
    cells->Add(new wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT), 0,
               cellFlags | wxALIGN_RIGHT, border);
  };
  for (const ReportFilter& f : def_.filters) {
    wxWindow* control = nullptr;
    switch (f.kind) {
      case ReportFilter::Kind::Blank:
        label(" ");
        continue;
      case ReportFilter::Kind::Branch: {
        label(f.label);
        auto* box = CreaLista(parent, f.id, f.width, false, *wxWHITE);
        std::vector<wxString> names = {"<CONSOLIDADO>"};
        std::vector<int> ids = {0};
        for (const auto& [id, s] : gSucursales) {
          names.push_back(s.nombre.Wx());
          ids.push_back(s.sucursalid);
        }
        LlenaLista(box, names);
        // The login branch, found by its id: a name written another way
        // never turns the report into the consolidated one.
        const auto login = std::find(ids.begin() + 1, ids.end(), gSucursalId);
        if (login != ids.end())
          box->SetSelection(static_cast<int>(login - ids.begin()));
        else
          MuestraEnLista(box, gNombreSucursal.Upper());
        if (!branch_) {
          branch_ = box;
          branchIds_ = std::move(ids);
        }
        control = box;
        break;
      }
      case ReportFilter::Kind::Date: {
        label(f.label);
        auto* picker = new wxDatePickerCtrl(parent, f.id, wxDateTime::Today(), wxDefaultPosition,
                                            wxDefaultSize, wxDP_DROPDOWN | wxDP_SHOWCENTURY);
        picker->SetRange(wxDateTime(1, wxDateTime::Jan, 1900), wxDefaultDateTime);
        picker->SetMinSize(wxSize(AnchoCaracteres(15), -1));
        picker->SetMaxSize(wxSize(AnchoCaracteres(15), -1));
        pickers_.push_back(picker);
        control = picker;
        break;
      }
      case ReportFilter::Kind::Text: {
        label(f.label);
        auto* text = new wxTextCtrl(parent, f.id, f.value);
        if (f.maxChars > 0) text->SetMaxLength(static_cast<unsigned long>(f.maxChars));
        // Wide enough for its characters inside the box's own frame and
        // padding: "2024" or "12" is never cut.
        if (f.widthChars > 0) AnchoFijo(text, f.widthChars);
        control = text;
        break;
      }
      case ReportFilter::Kind::Choice: {
        label(f.label);
        auto* box = CreaLista(parent, f.id, f.width, false, *wxWHITE);
        LlenaLista(box, f.entries);
        if (!f.entries.empty()) box->SetSelection(0);
        control = box;
        break;
      }
      case ReportFilter::Kind::Check:
        label(" ");
        control = new wxCheckBox(parent, f.id, f.label);
        break;
      case ReportFilter::Kind::Custom:
        label(f.label);
        control = f.make(parent);
        break;
    }
    // A list reads whole whichever entry is chosen (a promoter's full name,
    // a branch): as wide as its longest entry, never narrower than set.
    if (auto* lista = dynamic_cast<wxOwnerDrawnComboBox*>(control)) ListaAlContenido(lista);
    cells->Add(control, 0, cellFlags, border);
    controls_.emplace_back(f.id, control);
    if (!f.trace.empty()) {
      const std::string trace = f.trace;
      control->Bind(wxEVT_COMBOBOX, [trace](wxCommandEvent&) { TraceLine(trace); });
    }
  }
}

wxString ReportFrame::FileOfTool(const ReportTool& tool) const {
  if (!tool.file.empty()) return tool.file;
  switch (tool.action) {
    case ReportAction::Pdf:
      return def_.pdf.file;
    case ReportAction::Text:
      return def_.text.file;
    case ReportAction::ChosenText:
      return def_.chosenText.file;
    case ReportAction::ComposedFile:
      return def_.composed.file;
    case ReportAction::MarkupPdf:
      return def_.markupPdf.file;
    case ReportAction::MarkupXls:
      return def_.markupXls.file;
    case ReportAction::Refresh:
    case ReportAction::Custom:
      break;
  }
  return wxString();
}

void ReportFrame::AddTools() {
  for (size_t i = 0; i < def_.tools.size(); ++i) {
    const ReportTool& t = def_.tools[i];
    if (i) toolbar->AddSeparator();
    const wxString file = FileOfTool(t);
    toolbar->AddTool(t.id, t.label, file.empty() ? IconOf(t) : HerramientaDeArchivo(file), t.tooltip);
    Bind(wxEVT_MENU, [this, i](wxCommandEvent&) { RunTool(def_.tools[i]); }, t.id);
  }
  if (def_.separatorAfterLast) toolbar->AddSeparator();
  toolbar->Realize();
  for (size_t i = 0; i < def_.commands.size(); ++i)
    Bind(wxEVT_MENU, [this, i](wxCommandEvent&) { RunTool(def_.commands[i]); }, def_.commands[i].id);
}

void ReportFrame::RunTool(const ReportTool& tool) {
  wxCommandEvent none;
  switch (tool.action) {
    case ReportAction::Refresh:
      return OnActualizar(none);
    case ReportAction::Pdf:
      return OnPDF(none);
    case ReportAction::Text:
      return OnCSV(none);
    case ReportAction::ChosenText:
      return ExportChosenText(def_.chosenText);
    case ReportAction::ComposedFile:
      return ExportComposedFile(def_.composed);
    case ReportAction::MarkupPdf:
      try {
        return ExportMarkupPdf(def_.markupPdf, def_.markupPdf.call(*this));
      } catch (const AppError& e) {
        return ShowError(e);
      }
    case ReportAction::MarkupXls:
      try {
        return ExportMarkupXls(def_.markupXls, def_.markupXls.call(*this));
      } catch (const AppError& e) {
        return ShowError(e);
      }
    case ReportAction::Custom:
      if (tool.handler) tool.handler(*this);
      return;
  }
}

// ---------------------------------------------------------------- filters

int ReportFrame::FindBranchId() const {
  if (!branch_) return 0;
  const int chosen = branch_->GetSelection();
  if (chosen >= 0 && static_cast<size_t>(chosen) < branchIds_.size() &&
      branch_->GetString(static_cast<unsigned>(chosen)) == branch_->GetValue())
    return branchIds_[static_cast<size_t>(chosen)];
  const std::string text = ToLatin1(branch_->GetValue());
  for (const auto& [id, s] : gSucursales)
    if (text == s.nombre.c_str()) return s.sucursalid;
  return 0;
}

wxString ReportFrame::BranchText() const { return branch_ ? branch_->GetValue() : wxString(); }

Fecha ReportFrame::ReadPickerDate(const wxDatePickerCtrl* picker) {
  const wxDateTime d = picker ? FechaDelPicker(picker) : wxDateTime::Today();
  if (!d.IsValid()) return Fecha();
  return Fecha(d.GetYear(), static_cast<int>(d.GetMonth()) + 1, d.GetDay());
}

Fecha ReportFrame::ReadPickerDate(int index) const { return ReadPickerDate(Picker(index)); }

wxDatePickerCtrl* ReportFrame::Picker(int index) const {
  return index >= 0 && static_cast<size_t>(index) < pickers_.size() ? pickers_[static_cast<size_t>(index)] : nullptr;
}

wxWindow* ReportFrame::Control(int id) const {
  for (const auto& [cid, w] : controls_)
    if (cid == id) return w;
  return nullptr;
}

wxWindow* ReportFrame::Input(int id) const {
  wxWindow* w = Control(id);
  // A custom filter may be a panel around its input (a list with a search
  // tool): the input carries the filter's id.
  if (w && w->GetId() != id) {
    if (wxWindow* inner = w->FindWindow(id)) return inner;
    // A member key box beside its search tool: the panel's one text box
    // (the tool, not the box, carries the filter's id).
    wxTextCtrl* texto = nullptr;
    int cajas = 0;
    for (wxWindow* c : w->GetChildren())
      if (auto* t = dynamic_cast<wxTextCtrl*>(c)) {
        texto = t;
        ++cajas;
      }
    if (cajas == 1) return texto;
  }
  return w;
}

wxString ReportFrame::FilterText(int id) const {
  wxWindow* w = Input(id);
  if (auto* t = dynamic_cast<wxTextCtrl*>(w)) return t->GetValue();
  if (auto* c = dynamic_cast<wxOwnerDrawnComboBox*>(w)) return c->GetValue();
  return wxString();
}

bool ReportFrame::FilterChecked(int id) const {
  auto* c = dynamic_cast<wxCheckBox*>(Input(id));
  return c && c->GetValue();
}

ReportFilterValues ReportFrame::CurrentFilters() const {
  ReportFilterValues v;
  v.branchId = FindBranchId();
  v.branchText = BranchText();
  for (const wxDatePickerCtrl* p : pickers_) v.dates.push_back(ReadPickerDate(p));
  for (const auto& [id, control] : controls_) {
    wxWindow* w = Input(id);
    if (auto* c = dynamic_cast<wxCheckBox*>(w))
      v.checks.emplace_back(id, c->GetValue());
    else if (dynamic_cast<wxTextCtrl*>(w) || dynamic_cast<wxOwnerDrawnComboBox*>(w))
      v.texts.emplace_back(id, FilterText(id));
  }
  return v;
}

const ReportFilterValues& ReportFrame::Shown() const {
  if (!filled_) shown_ = CurrentFilters();
  return shown_;
}

long long ReportFrame::FilterInteger(int id) const {
  // A list's entries are the program's own ("5 MAYO"): their leading number.
  if (dynamic_cast<wxTextCtrl*>(Input(id))) return ParseIntegerChecked(FilterText(id));
  return ParseInteger(ToLatin1(FilterText(id)).c_str());
}

// ---------------------------------------------------------------- routines

SqlCall ReportFrame::Call() {
  if (!def_.call) throw AppError(L"El reporte no tiene consulta.");
  return def_.call(*this);
}

void ReportFrame::LoadRows(PGresult*& result) {
  Rows().Adopt(result);
  result = nullptr;
}

long long ReportFrame::IdDeLaFilaElegida(int column) const {
  if (filaSeleccionada < 0 || filaSeleccionada >= grid->Model().RowCount()) return -1;
  return grid->Model().Integer(filaSeleccionada, column);
}

namespace {

// ReportDefinition::blankDates: every empty cell of a date column, one blank.
void BlankEmptyDates(TableModel& rows) {
  for (int c = 0; c < rows.ColumnCount(); ++c) {
    if (rows.Column(c).kind != CellKind::Date) continue;
    for (int r = 0; r < rows.RowCount(); ++r)
      if (rows.Bytes(r, c).empty()) rows.SetBytes(r, c, " ");
  }
}

}  // namespace

bool ReportFrame::FillGrid() {
  TraceLine("Llena Grid");
  wxBusyCursor busy;
  // The filters this call reads; those of the rows shown come back if the
  // user cancels it.
  const ReportFilterValues anteriores = shown_;
  const bool llenada = filled_;
  shown_ = CurrentFilters();
  filled_ = true;
  PGresult* respuesta = nullptr;
  bool fallo = false;
  wxString falla;
  try {
    const NombreProgreso nombre(this, GetTitle());
    const LimitesLlamada limites = LimitesLlamada::Largos();
    const SqlCall call = Call();
    ExecRead(call, Echo::Bare);
    respuesta = gResultado;
    gResultado = nullptr;
  } catch (const OperacionCancelada&) {
    // Cancelled by the user: the window stays as it was, rows and all.
    ClearResult();
    shown_ = anteriores;
    filled_ = llenada;
    return false;
  } catch (const ConexionPerdida& e) {
    // The connection went (a "Cancelar" the server never answered on a
    // network that died ends here too): nothing was read, so the rows of
    // the last fill stay, with their filters, and the box says why.
    ClearResult();
    shown_ = anteriores;
    filled_ = llenada;
    ShowError(e.Message());
    return false;
  } catch (const AppError& e) {
    ClearResult();
    fallo = true;
    falla = e.Message();
  }
  // A chosen row of the earlier rows is forgotten (the rows' own
  // highlight goes with them).
  if (filaSeleccionada >= 0) grid->ClearSelection();
  filaSeleccionada = -1;
  Rows().Empty();
  totalRows = 0;
  closingRows.clear();
  sucursalId = shown_.branchId;
  if (!fallo) {
    try {
      gResultado = respuesta;
      LoadRows(gResultado);
      ClearResult();  // unless the rows took it over
      if (def_.blankDates) BlankEmptyDates(Rows());
    } catch (const AppError& e) {
      ClearResult();
      Rows().Empty();
      totalRows = 0;
      closingRows.clear();
      fallo = true;
      falla = e.Message();
    }
  }
  lastFailure_ = falla;
  if (fallo) {
    grid->ForceRefresh();
    ShowError(falla);
    return false;
  }
  // Names, addresses and loan numbers read whole: a column widens to its
  // widest text (never narrower than the report set it).
  ColumnasAlContenido(grid);
  AnchoParaColumnas();
  grid->ForceRefresh();
  return true;
}

void ReportFrame::AnchoParaColumnas() {
  // Columns that grew past the table take the room the screen has: the
  // window widens (Refit keeps it within the screen) rather than leaving
  // the last columns behind the scroll bar.
  if (grid->IsShown() && AnchoParaTodasLasColumnas(grid) > grid->GetSize().x) Refit();
}

bool ReportFrame::RowsUsable() {
  // A report without its F2 key, not refreshed yet, is refreshed first: its
  // file is of the rows the report has, never of an empty grid that only
  // looks like a report without data (a report with F2 exports the header
  // alone until its first refresh, as it always has).
  if (!filled_ && !def_.refreshKey && !def_.columns.empty()) return FillGrid();
  if (lastFailure_.empty()) return true;
  ShowError(wxString::Format(L"El reporte no tiene datos porque su consulta falló:\n%s", lastFailure_));
  return false;
}

void ReportFrame::ExportText(const wxString& file, const wxString& header, TextEncoding encoding,
                             char separator) {
  ExportText(ReportTextFile(file, header, encoding, separator));
}

void ReportFrame::WriteExport(TextFileWriter& out, const ReportTextFile& file) {
  out.Line(file.header);
  // A long file shows the rows written so far; "Cancelar" stops it before
  // its commit, so the old file stays.
  ProgresoFilas progreso(this, GetTitle(), Rows().RowCount());
  WriteRows(out, Rows(), file.separator, file.linePrefix, file.quoted,
            [&progreso](long filas) { progreso.Avanza(filas); });
  WriteRows(out, closingRows, file.separator, file.linePrefix, file.quoted);
}

void ReportFrame::ExportText(const ReportTextFile& file) {
  if (!RowsUsable()) return;
  TraceLine("Generando archivo CSV");
  const wxString path = ExportPath(file.file);
  try {
    wxBusyCursor busy;
    const LimitesLlamada limites = LimitesLlamada::Largos();
    TextFileWriter out(path, file.encoding);
    WriteExport(out, file);
    out.Commit();
  } catch (const AppError& e) {
    return ShowError(e);
  }
  Open(path);
}

void ReportFrame::ExportChosenText(const ReportTextFile& file) {
  if (!RowsUsable()) return;
  TraceLine("Generando archivo CSV");
  const wxString path = GetFileChooser().ChooseSave(this, "Seleccione el Archivo", file.file, file.wildcard);
  if (path.empty()) return;
  try {
    wxBusyCursor busy;
    const LimitesLlamada limites = LimitesLlamada::Largos();
    TextFileWriter out(path, file.encoding);
    WriteExport(out, file);
    out.Commit();
  } catch (const AppError& e) {
    ShowError(e);
  }
}

void ReportFrame::ExportTablePdf(const ReportPdf& pdf) {
  if (!RowsUsable()) return;
  const wxString path = WorkPath(pdf.file);
  try {
    wxBusyCursor busy;
    const LimitesLlamada limites = LimitesLlamada::Largos();
    const wxString title = pdf.title ? pdf.title(*this) : GetTitle();
    wxArrayString headers;
    for (const wxString& t : pdf.titles) headers.Add(t);
    const int ncols = static_cast<int>(pdf.titles.size());
    // The columns the table shows, as the text exports write them.
    std::vector<wxArrayString> rows = Rows().ShownRows();
    if (!pdf.columns.empty()) {
      for (wxArrayString& row : rows) {
        wxArrayString picked;
        for (int c : pdf.columns)
          picked.Add(c >= 0 && static_cast<size_t>(c) < row.size() ? row[static_cast<size_t>(c)] : wxString());
        row = picked;
      }
    }
    switch (pdf.kind) {
      case PdfTableKind::Table:
      case PdfTableKind::Subtotals: {
        pdfReporte doc(title);
        const ProgresoPaginas paginas(this, GetTitle(), doc);
        doc.AliasNbPages("{nb}");
        doc.renglones = 0;
        if (pdf.kind == PdfTableKind::Table && !pdf.wrapColumns.empty())
          PrintPdfTableWrapped(rows, pdf.aligns, pdf.widths, doc, headers, ncols, pdf.wrapColumns);
        else if (pdf.kind == PdfTableKind::Table)
          PrintPdfTable(rows, pdf.aligns, pdf.widths, doc, headers, ncols);
        else
          PrintPdfTableSubtotales(rows, pdf.widths, doc, headers, pdf.aligns, ncols, pdf.fontSize);
        doc.SaveAsFile(path);
        break;
      }
      case PdfTableKind::Totals: {
        pdfReporte doc(title);
        const ProgresoPaginas paginas(this, GetTitle(), doc);
        doc.AliasNbPages("{nb}");
        doc.renglones = 0;
        const size_t split = rows.size() - std::min(rows.size(), size_t(std::max(totalRows, 0)));
        const ReportRows body(rows.begin(), rows.begin() + static_cast<long>(split));
        const ReportRows totals(rows.begin() + static_cast<long>(split), rows.end());
        PrintPdfTableTotales(body, totals, closingRows, pdf.widths, doc, headers, pdf.aligns, ncols, pdf.fontSize);
        doc.SaveAsFile(path);
        break;
      }
      case PdfTableKind::Landscape: {
        pdfReporteL doc(title);
        const ProgresoPaginas paginas(this, GetTitle(), doc);
        doc.AliasNbPages("{nb}");
        PrintPdfTableL(rows, pdf.aligns, pdf.widths, doc, headers, ncols);
        doc.SaveAsFile(path);
        break;
      }
      case PdfTableKind::Landscape2: {
        pdfReporteL2 doc(title);
        const ProgresoPaginas paginas(this, GetTitle(), doc);
        doc.AliasNbPages("{nb}");
        PrintPdfTableL2(rows, pdf.aligns, pdf.widths, doc, headers, ncols);
        doc.SaveAsFile(path);
        break;
      }
    }
  } catch (const AppError& e) {
    return ShowError(e);
  }
  Open(path);
}

namespace {

// The text of a markup route's result: its column of the first row; "" when
// no row came or the column is missing.
wxString MarkupOf(int rows, int column) {
  if (rows <= 0 || column < 0 || column >= PQnfields(gResultado)) return wxString();
  return CellString(0, column);
}

}  // namespace

void ReportFrame::ExportMarkupPdf(const wxString& file, const SqlCall& call,
                                  ReportComposedText::Document document) {
  ReportComposedText text;
  text.file = file;
  text.document = document;
  ExportMarkupPdf(text, call);
}

void ReportFrame::ExportMarkupPdf(const ReportComposedText& text, const SqlCall& call) {
  const NombreProgreso nombre(this, GetTitle());
  const wxString path = WorkPath(text.file);
  try {
    wxBusyCursor busy;
    const LimitesLlamada limites = LimitesLlamada::Largos();
    if (text.before) text.before(*this);
    const int n = ExecRead(call, Echo::Bare);
    const wxString markup = MarkupOf(n, text.column);
    const wxString header = MarkupOf(n, text.headerColumn);
    const wxString footer = MarkupOf(n, text.footerColumn);
    ClearResult();
    if (markup.Strip(wxString::both).empty()) return EmptyDocument(text.file);
    std::unique_ptr<PdfDocument> doc;
    if (text.document == ReportComposedText::Document::Plain) {
      doc = std::make_unique<PdfDocument>(wxPORTRAIT, "mm", wxPAPER_A4);
    } else if (text.document == ReportComposedText::Document::PlainLandscape) {
      doc = std::make_unique<PdfDocument>(wxLANDSCAPE, "mm", wxPAPER_A4);
    } else {
      std::unique_ptr<MarkupReportDocument> xml;
      if (text.document == ReportComposedText::Document::Xml)
        xml = std::make_unique<pdfxml>();
      else
        xml = std::make_unique<pdfxmll>();
      if (text.headerColumn >= 0 || text.footerColumn >= 0) xml->SetPageTexts(header, footer);
      doc = std::move(xml);
    }
    // "{nb}" in the markup is the page count on every document.
    doc->AliasNbPages("{nb}");
    std::function<void(PdfDocument&)> pageText;
    if (!text.pageText.format.empty()) {
      const ReportComposedText::PageText& page = text.pageText;
      pageText = [&page](PdfDocument& d) { d.Text(page.x, page.y, wxString::Format(page.format, d.PageNo())); };
    }
    RenderMarkupPdf(this, GetTitle(), *doc, markup, text.fontSize, path, pageText);
  } catch (const AppError& e) {
    ClearResult();
    return ShowError(e);
  }
  Open(path);
}

void RenderMarkupPdf(wxWindow* window, const wxString& name, PdfDocument& doc, const wxString& markup,
                     double fontSize, const wxString& path, const std::function<void(PdfDocument&)>& around) {
  const ProgresoPaginas pages(window, name, doc);
  AddMarkupPage(doc, markup, fontSize, around);
  doc.SaveAsFile(path);
}

void ReportFrame::ExportMarkupXls(const wxString& file, const SqlCall& call) {
  ReportComposedText text;
  text.file = file;
  ExportMarkupXls(text, call);
}

void ReportFrame::ExportMarkupXls(const ReportComposedText& text, const SqlCall& call) {
  ExportComposedFixed(text, call);
}

void ReportFrame::ExportComposedFixed(const ReportComposedText& text) {
  if (!text.trace.empty()) TraceLine(text.trace);
  try {
    ExportComposedFixed(text, text.call(*this));
  } catch (const AppError& e) {
    ShowError(e);
  }
}

std::string ComposedAnswer(const SqlCall& call, int column) {
  const LimitesLlamada limites = LimitesLlamada::Largos();
  std::string answer;
  try {
    const int n = ExecRead(call, Echo::Bare);
    if (n > 0 && column >= 0 && column < PQnfields(gResultado)) answer = CellText(0, column);
  } catch (const AppError&) {
    ClearResult();
    throw;
  }
  ClearResult();
  return answer;
}

wxString NoDataMessage(const wxString& file) {
  return wxString::Format(L"La consulta no devolvió datos: no se generó el archivo %s.", file);
}

void WriteComposedText(const wxString& path, const std::string& text, TextEncoding encoding) {
  TextFileWriter out(path, encoding);
  out.Put(std::string_view(text));
  out.EndLine();
  out.Commit();
}

wxString WriteComposedFixed(const ReportComposedText& text, const SqlCall& call) {
  const std::string answer = ComposedAnswer(call, text.column);
  if (FromLatin1(answer).Strip(wxString::both).empty()) return wxString();
  const wxString path = WorkPath(text.file);
  WriteComposedText(path, answer, text.encoding);
  return path;
}

void ReportFrame::ExportComposedFixed(const ReportComposedText& text, const SqlCall& call) {
  const NombreProgreso nombre(this, GetTitle());
  wxString path;
  try {
    wxBusyCursor busy;
    path = WriteComposedFixed(text, call);
  } catch (const AppError& e) {
    return ShowError(e);
  }
  if (path.empty()) return EmptyDocument(text.file);
  Open(path);
}

void ReportFrame::EmptyDocument(const wxString& file) {
  ShowError(wxString::Format(L"La consulta no devolvió el documento: no se generó el archivo %s.", file));
}

void ReportFrame::ExportComposedFile(const ReportComposedText& text) {
  const NombreProgreso nombre(this, GetTitle());
  if (!text.trace.empty()) TraceLine(text.trace);
  ReportComposedText::ChosenName name{text.file, text.wildcard};
  std::string composed;
  try {
    if (text.name) name = text.name(*this);
    wxBusyCursor busy;
    // The answer first: only a text that came is offered to save.
    composed = ComposedAnswer(text.call(*this), text.column);
  } catch (const AppError& e) {
    return ShowError(e);
  }
  if (composed.empty()) return ShowError(NoDataMessage(name.file));
  const wxString path = GetFileChooser().ChooseSave(this, "Seleccione el Archivo", name.file, name.wildcard);
  if (path.empty()) return;
  try {
    wxBusyCursor busy;
    WriteComposedText(path, composed, text.encoding);
  } catch (const AppError& e) {
    ShowError(e);
  }
}

void ReportFrame::ShowError(const AppError& error) {
  // A cancel is the user's own: the window stays as it was, with no box.
  if (dynamic_cast<const OperacionCancelada*>(&error)) return;
  ShowError(error.Message());
}

void ReportFrame::ShowError(const wxString& message) {
  wxMessageBox(message, "Error", wxOK | wxICON_ERROR, this);
}

void ReportFrame::Open(const wxString& path) { OpenWithShell(path, this); }

// ---------------------------------------------------------------- handlers

void ReportFrame::OnActualizar(wxCommandEvent&) {
  FillGrid();
  TraceLine("Actualizando datos");
}

void ReportFrame::OnPDF(wxCommandEvent&) { ExportTablePdf(def_.pdf); }

void ReportFrame::OnCSV(wxCommandEvent&) { ExportText(def_.text); }

void ReportFrame::OnHelp(wxCommandEvent&) { ShowHelpSection(def_.helpSection); }
