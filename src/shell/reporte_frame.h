// The frame every report window is built on: a group of filters, a toolbar,
// a table filled from one stored-function call, the rows kept in memory, and
// the exports of those rows ("|" text, PDF table) or of a text the database
// composes (markup PDF, spreadsheet markup, a file for an outside body).
//
// A report window is a ReportFrame given a ReportDefinition: its title, filters,
// call, columns, file names and PDF layout. Nothing is asked of the server
// but by F2 and the tools: Enter anywhere in the window only writes
// "return presionado" to standard output (unless the definition turns the
// trace off) and goes on to its control. What a window does differently
// it does by overriding a hook (Call, LoadRows) or with tools of its own
// that call the frame's routines.
//
//   ReportDefinition s;
//   s.title = "Reporte de cartera en espera";
//   s.filters = {ReportFilter::Branch(10008), ReportFilter::Date(10009, "Fecha Final:")};
//   s.call = [](ReportFrame& f) {
//     return Sql("select * from rcartespera(%i, '%s');", f.FindBranchId(), f.ReadPickerDate(0));
//   };
//   s.columns = {{"Cliente", 100}, {"Nombre", 300}, {"Monto", 100, CellKind::Money}};
//   s.text = {"cartespera.csv", "CLIENTE|NOMBRE|MONTO"};
//   s.pdf.file = "cartespera.pdf"; ...
//   ReportFrame d(parent, s);
#pragma once

#include <functional>
#include <string>
#include <vector>
#include <wx/bitmap.h>
#include <wx/dialog.h>

#include "data/db.h"
#include "data/fecha.h"
#include "data/text_export.h"
#include "table/table_control.h"

class wxDatePickerCtrl;
class wxFlexGridSizer;
class wxOwnerDrawnComboBox;
class wxTextCtrl;
class wxToolBar;
class PdfDocument;
class ReportFrame;

// One cell pair of the filter group (a label and its control), in the order
// the group shows them, row by row.
struct ReportFilter {
  enum class Kind {
    Branch,  // "Sucursal:" and the branch box ("<CONSOLIDADO>" and the branches)
    Date,    // a label and a date picker, today at first
    Text,    // a label and a text box
    Choice,  // a label and a read-only list; the first entry shows at first
    Blank,   // a cell holding the label " "
    Check,   // a blank label and a check box carrying `label`, not ticked at first
    Custom,  // a label and a control the window makes itself
  };
  Kind kind = Kind::Blank;
  int id = wxID_ANY;
  wxString label;
  // Text: at most `maxChars` characters (0: no limit), `widthChars` times the
  // width of a character (0: default), starting with `value`.
  int maxChars = 0;
  int widthChars = 0;
  wxString value;
  // Choice: the entries.
  std::vector<wxString> entries;
  // Branch and Choice: the line written to standard output when the user
  // picks an entry ("Sucursal"); nothing else happens until the refresh.
  std::string trace;
  // Branch and Choice: width in pixels (-1: the toolkit's).
  int width = 200;
  // Custom: makes the control (a child of `parent`).
  std::function<wxWindow*(wxWindow* parent)> make;

  static ReportFilter Branch(int id, const wxString& label = "Sucursal:");
  static ReportFilter Date(int id, const wxString& label);
  static ReportFilter Text(int id, const wxString& label, int maxChars, int widthChars,
                           const wxString& value = wxString());
  static ReportFilter Choice(int id, const wxString& label, std::vector<wxString> entries,
                             const std::string& trace = std::string());
  static ReportFilter Blank() { return ReportFilter(); }
  static ReportFilter Check(int id, const wxString& label);
  static ReportFilter Custom(int id, const wxString& label,
                             std::function<wxWindow*(wxWindow* parent)> make);
};

// What a tool of the toolbar does.
enum class ReportAction {
  Refresh,       // FillGrid
  Pdf,           // ExportTablePdf with the definition's PDF layout
  Text,          // ExportText with the definition's file and header
  ChosenText,    // the rows to a file the user names (the comma export)
  ComposedFile,  // a text the database composes, to a file the user names
  MarkupPdf,     // ExportMarkupPdf with the definition's call
  MarkupXls,     // ExportMarkupXls with the definition's call
  Custom,        // the tool's own handler
};

// A tool's picture: a tool that writes a file shows that file's kind (the
// sheet HerramientaDeArchivo draws for its name), whatever `icon` says, so
// that a " CSV" tool writing an ".xls" shows the spreadsheet and no tool
// names a kind of file it does not write. The frame knows the file of each
// of its own actions from the definition; a Custom tool that writes one
// names it in `file`. A tool that writes none (a save, a search) shows
// `icon`, else its action's own.
struct ReportTool {
  int id;
  wxString label;    // " F2-Actualizar", " PDF", " CSV"
  wxString tooltip;  // "Actualizar", "PDF", "CSV"
  ReportAction action;
  std::function<void(ReportFrame&)> handler;  // Custom only
  wxBitmap icon;                              // none: the action's own
  // The file the tool writes where the definition does not say it (a
  // Custom tool's handler): "estadocuenta.xls"; only its extension counts,
  // so "*.pdf" names a file whose name varies.
  wxString file = wxString();
  // The key that sends the tool's command from anywhere in the window, as
  // its label says (WXK_F10 for "F10-Guardar"); 0: none.
  int key = 0;
};

// The PDF table writers of the report documents.
enum class PdfTableKind {
  Table,       // PrintPdfTable, portrait
  Subtotals,   // PrintPdfTableSubtotales at `fontSize`, portrait
  Landscape,   // PrintPdfTableL
  Landscape2,  // PrintPdfTableL2
  Totals,      // PrintPdfTableTotales at `fontSize`, portrait: the rows, the
               // frame's totals ruled off in bold, then its closing rows
};

struct ReportPdf {
  wxString file;  // "cartespera.pdf"
  // The title, read from the filters at the time of the export.
  std::function<wxString(ReportFrame&)> title;
  std::vector<wxString> titles;  // column titles, in capitals
  std::vector<double> widths;    // mm
  std::vector<int> aligns;       // 0 left, 1 centred, 2 right
  PdfTableKind kind = PdfTableKind::Table;
  int fontSize = 8;              // Subtotals only
  // The row's texts the PDF prints, in order, by their column in the
  // table (a column further right under a title of the PDF); empty: the
  // first columns of the table, as many as there are titles.
  std::vector<int> columns;
  // Table only: the columns whose texts wrap onto more lines instead of
  // being cut at the column's edge (PrintPdfTableWrapped).
  std::vector<int> wrapColumns;
};

struct ReportTextFile {
  wxString file;    // fixed name in the working folder, or the chooser's default name
  wxString header;  // "CONSECUTIVO|CLIENTE|NOMBRE|MONTO VIGENTE"
  TextEncoding encoding = TextEncoding::Latin1;
  char separator = '|';
  wxString wildcard;  // chooser only
  // Written before every line but the header ("'" keeps an account number
  // as text in a spreadsheet).
  wxString linePrefix;
  // A text holding the separator, a double quote or a line break goes out
  // quoted (RFC 4180), so that a "," file keeps every row's fields; the
  // header line stays as written.
  bool quoted = false;

  ReportTextFile() = default;
  ReportTextFile(const wxString& f, const wxString& h, TextEncoding e = TextEncoding::Latin1,
                 char s = '|', const wxString& w = wxString())
      : file(f), header(h), encoding(e), separator(s), wildcard(w) {}
};

// A text the database composes, written unchanged.
struct ReportComposedText {
  wxString file;  // fixed name (markup routes) or the chooser's default name
  wxString wildcard;
  std::string trace;  // a line written first ("Generando archivo TXT"), if any
  // The file's encoding (composed files only; the server's text is
  // ISO-8859-1 and is converted to it).
  TextEncoding encoding = TextEncoding::Latin1;
  std::function<SqlCall(ReportFrame&)> call;
  // A file the user names: the save dialog's default name and wildcard
  // worked out when the route runs (from the filters, or a record it loads
  // then), in place of `file` and `wildcard`. An AppError it throws stops
  // the route with its "Error" box: no call, no dialog, no file.
  struct ChosenName {
    wxString file;
    wxString wildcard;
  };
  std::function<ChosenName(ReportFrame&)> name;
  // The result column holding the text (of the first row), for every
  // route of composed texts.
  int column = 0;
  // Markup PDF: the document to render on, the base font size, and the
  // result columns of the page header and footer texts (-1: none; only the
  // Xml documents print them).
  // Plain: the kit's own A4 document, no page header or footer of the
  // program (portrait, or landscape for PlainLandscape).
  enum class Document { Plain, PlainLandscape, Xml, XmlLandscape } document = Document::Plain;
  double fontSize = 8;
  int headerColumn = -1;
  int footerColumn = -1;
  // Markup PDF: a step run before the call (a picture the markup names,
  // drawn first). An AppError it throws stops the route with its "Error"
  // box: no call, no file.
  std::function<void(ReportFrame&)> before;
  // Markup PDF: a page text ("PÁGINA: %d/{nb}": %d the page number, "{nb}"
  // the page count) printed at (x, y) mm in the font current at the time,
  // on the page where the markup starts and again on the page where it
  // ends; the pages between carry none. Empty: no page text.
  struct PageText {
    wxString format;
    double x = 0;
    double y = 0;
  } pageText;
};

// The filters as one refresh read them: the exports and titles of a report
// name what its rows are, not what the controls say since.
struct ReportFilterValues {
  int branchId = 0;
  wxString branchText;
  std::vector<Fecha> dates;  // the pickers', in order
  std::vector<std::pair<int, wxString>> texts;  // text boxes and lists, by id
  std::vector<std::pair<int, bool>> checks;     // check boxes, by id

  Fecha Date(int index) const;
  wxString Text(int id) const;
  bool Checked(int id) const;
  // A text box read as a whole number typed (ParseIntegerChecked: empty is
  // 0, anything else not a number throws AppError naming the text).
  int Integer(int id) const;
};

struct ReportDefinition {
  wxString title;

  // Filters: `filterColumns` cells a row (six: three label-and-control
  // pairs), each with a border of `filterBorder` pixels.
  std::vector<ReportFilter> filters;
  int filterColumns = 6;
  int filterBorder = 2;

  // Tools, in order, a separator between each two; the ids of the cash and
  // treasury reports unless the window gives its own.
  std::vector<ReportTool> tools;
  bool separatorAfterLast = false;
  // Commands bound like the tools but with no entry on the toolbar: an id
  // that only a posted command reaches (files the window can write though
  // none of its controls asks for them).
  std::vector<ReportTool> commands;
  int refreshId = 10007;  // the F2 key
  // False: F2 does nothing (a window refreshed by its tool alone).
  bool refreshKey = true;
  // False: Enter leaves no "return presionado" on standard output (the
  // credit bureaus' windows); it goes on to its control either way.
  bool enterTrace = true;
  int helpId = 10099;     // the F1 key: a command id no control carries
  int helpSection = 0;

  // The table: its columns and its size in pixels. A report without
  // columns shows no table (a statement the database composes whole). The table grows with the
  // window when `gridGrows`; its cells stay read-only unless `editable` (and
  // then only those of the columns marked editable).
  std::vector<TableColumn> columns;
  // A date cell the server leaves empty (a row without that date, a TOTAL
  // or SUB-TOTAL row) shows, prints and exports as one blank " ", so that
  // its field of the "|" file is a blank between two separators.
  bool blankDates = false;
  wxSize gridSize = wxSize(630, 400);
  bool gridGrows = false;
  bool editable = false;

  // The report's call, built from the filters at the time of the refresh.
  std::function<SqlCall(ReportFrame&)> call;

  ReportTextFile text;        // ReportAction::Text
  ReportTextFile chosenText;  // ReportAction::ChosenText
  ReportPdf pdf;          // ReportAction::Pdf
  ReportComposedText composed;  // ReportAction::ComposedFile
  ReportComposedText markupPdf;  // ReportAction::MarkupPdf
  ReportComposedText markupXls;  // ReportAction::MarkupXls

  // Refresh, PDF, CSV with the ids of the cash and treasury reports
  // (10007, 10005, 10006).
  static std::vector<ReportTool> StandardTools();
};

class ReportFrame : public wxDialog {
 public:
  ReportFrame(wxWindow* parent, ReportDefinition definition);
  ~ReportFrame() override;

  const ReportDefinition& Definition() const { return def_; }
  // The file a tool or command writes, as its picture shows it: the
  // definition's file of the tool's action, or the Custom tool's own; ""
  // when it writes none or its name is known only when it runs.
  wxString FileOfTool(const ReportTool& tool) const;

  // The table; its model holds the rows the window keeps (the report's
  // rows): what the grid shows and what the exports write.
  TableControl* grid;
  TableModel& Rows() { return grid->Model(); }
  wxToolBar* toolbar;
  // The branch id the last fill sent (0: all branches).
  int sucursalId = 0;
  // What the last fill adds to the exports below the table's rows: the
  // last `totalRows` rows of the table are its totals (the Totals PDF rules
  // them off in bold), and `closingRows` follow them in the PDF and the
  // text export without being shown (a signature block).
  int totalRows = 0;
  std::vector<wxArrayString> closingRows;
  // The row of the last click on a cell; -1 until then and after every
  // fill (the rows change: a row number of the earlier rows would name
  // another record).
  int filaSeleccionada = -1;
  // The whole number in `column` of the chosen row (a list's id); -1 when
  // no row is chosen.
  long long IdDeLaFilaElegida(int column = 0) const;

  // ---------------------------------------------------------------- filters
  wxOwnerDrawnComboBox* BranchBox() const { return branch_; }
  // The branch chosen in the box (the login branch's at first); 0 for
  // "<CONSOLIDADO>". A text that is no entry of the list: the first branch,
  // in ascending id order, whose name equals it byte for byte, or 0.
  int FindBranchId() const;
  // The branch box's text ("" without one).
  wxString BranchText() const;
  // A picker's date (its call text yyyy-mm-dd, its display text dd/mm/yyyy),
  // by picker or by its position among the date filters.
  static Fecha ReadPickerDate(const wxDatePickerCtrl* picker);
  Fecha ReadPickerDate(int index) const;
  wxDatePickerCtrl* Picker(int index) const;
  // A filter's control by id, and the text of a text box or list. A
  // custom filter may be a panel around its input control: the input
  // carries the filter's id, or is the panel's one text box (a member key
  // box, whose search tool carries the id); Input finds it (FilterText,
  // FilterChecked and the snapshot of the last fill read it).
  wxWindow* Control(int id) const;
  wxWindow* Input(int id) const;
  wxString FilterText(int id) const;
  // A text box read as a whole number typed (ParseIntegerChecked): empty
  // is 0; letters or a number beyond an int throw AppError naming the text.
  // A list's choice: the leading number of its entry.
  long long FilterInteger(int id) const;
  // A check box filter's state.
  bool FilterChecked(int id) const;
  // The filters as they are now, and as the last fill read them (as they
  // are now until the first fill).
  ReportFilterValues CurrentFilters() const;
  const ReportFilterValues& Shown() const;

  // ---------------------------------------------------------------- routines
  // Runs the call and replaces the rows. A call the server refuses shows its
  // sentence in an "Error" box and leaves the table empty; a cancelled call
  // leaves the rows of the last fill, and so does a call whose connection
  // was lost (its box says so); true when the rows came.
  bool FillGrid();
  // The last fill's call was refused by the server (its table is empty).
  bool LastFillFailed() const { return !lastFailure_.empty(); }
  // The rows as "|" text (or another separator) under a fixed name in the
  // working folder, then opened.
  void ExportText(const wxString& file, const wxString& header,
                  TextEncoding encoding = TextEncoding::Latin1, char separator = '|');
  void ExportText(const ReportTextFile& file);
  // The rows to a file the user names; not opened afterwards.
  void ExportChosenText(const ReportTextFile& file);
  // The rows as a PDF table, then opened. A long one shows its pages in
  // the progress box; "Cancelar" leaves the old file, unopened.
  void ExportTablePdf(const ReportPdf& pdf);
  // The markup the call returns (the text's column of its first row),
  // rendered into a PDF (RenderMarkupPdf), then opened. An empty markup
  // writes no file and says so.
  void ExportMarkupPdf(const ReportComposedText& text, const SqlCall& call);
  void ExportMarkupPdf(const wxString& file, const SqlCall& call,
                       ReportComposedText::Document document = ReportComposedText::Document::Plain);
  // The markup the call returns, as one line of an ".xls" file, then
  // opened; an empty markup writes no file and says so.
  void ExportMarkupXls(const ReportComposedText& text, const SqlCall& call);
  void ExportMarkupXls(const wxString& file, const SqlCall& call);
  // The text the call returns, written unchanged (plus CR LF) in the text's
  // encoding to a file the user names; not opened afterwards. The call runs
  // before the save dialog: a failed call or an empty answer shows a box
  // and asks for no file; only a text that came is offered to save, and a
  // cancelled dialog writes nothing.
  void ExportComposedFile(const ReportComposedText& text);
  // The same under the text's fixed name in the working folder, then
  // opened: the old file is replaced only by a whole new one.
  void ExportComposedFixed(const ReportComposedText& text);
  void ExportComposedFixed(const ReportComposedText& text, const SqlCall& call);

  // Fits the window to its sizer again, within the screen (the table gives
  // up what does not fit): for a window that adds controls of its own, such
  // as further tables, below the frame's.
  // Widens the window, within the screen, for columns that grew past the
  // table (after a fill).
  void AnchoParaColumnas();
  void Refit();

  // ---------------------------------------------------------------- handlers
  void OnActualizar(wxCommandEvent& event);
  void OnPDF(wxCommandEvent& event);
  void OnCSV(wxCommandEvent& event);
  void OnHelp(wxCommandEvent& event);

 protected:
  // Hooks of a window that differs from the frame.
  // The call of the refresh (the definition's, by default).
  virtual SqlCall Call();
  // The rows of a successful call into the table (column c from result
  // column c, money formatted, by default). A hook that keeps the result
  // sets `result` to nullptr; otherwise the frame releases it.
  virtual void LoadRows(PGresult*& result);
  // False, after an "Error" box naming the server's sentence, when the last
  // fill failed: the exports of a window's own tools ask it first.
  bool RowsUsable();

 private:
  ReportDefinition def_;
  wxOwnerDrawnComboBox* branch_ = nullptr;
  std::vector<int> branchIds_;  // the branch of each entry of branch_ (0: "<CONSOLIDADO>")
  std::vector<wxDatePickerCtrl*> pickers_;
  std::vector<std::pair<int, wxWindow*>> controls_;
  // The server's sentence when the last fill failed (exports refuse then).
  wxString lastFailure_;
  mutable ReportFilterValues shown_;
  bool filled_ = false;

  void Build();
  void AddFilters(wxWindow* parent, wxFlexGridSizer* cells);
  void AddTools();
  void RunTool(const ReportTool& tool);
  void ShowError(const wxString& message);
  // The error's box; none for a cancel (OperacionCancelada).
  void ShowError(const AppError& error);
  void Open(const wxString& path);
  // The box of a markup route that came back empty (no file is written).
  void EmptyDocument(const wxString& file);
  // The header line, the table's rows and the closing rows.
  void WriteExport(TextFileWriter& out, const ReportTextFile& file);
};

// A tool or command that saves a text the database composes: to a file the
// user names (ExportComposedFile), or under its fixed name in the working
// folder, then opened (ExportComposedFixed). Label and tooltip are empty
// for a command; a tool sets them.
ReportTool ComposedCommand(int id, ReportComposedText text);
ReportTool ComposedFixedCommand(int id, ReportComposedText text);

// The text `call` returns: its `column` of the first row as the server's
// ISO-8859-1 bytes, "" when no row came; the result is released. Throws
// AppError with the server's sentence when the call is refused.
std::string ComposedAnswer(const SqlCall& call, int column = 0);
// The box of a composed text that came back empty: no file was written.
wxString NoDataMessage(const wxString& file);
// `text` and CR LF in `encoding` to `path`, through a temporary file: the
// old file is replaced only by a whole new one. Throws AppError.
void WriteComposedText(const wxString& path, const std::string& text, TextEncoding encoding);

// What ExportComposedFixed writes, for a window that is not a report frame:
// the text `call` returns (the text's column of its first row) as one line
// and CR LF in the text's encoding, over the text's fixed name in the
// working folder; the old file is replaced only by a whole new one. Returns
// the file's path, or "" having written nothing when the answer is blank.
// Throws AppError when the call or the file fails.
wxString WriteComposedFixed(const ReportComposedText& text, const SqlCall& call);

// What ExportMarkupPdf does with a markup that came, for a window that is
// not a report frame too: the markup laid out on `doc` (AddMarkupPage at
// `fontSize`, `around` drawn where it starts and ends) and saved over
// `path`, the old file replaced only by a whole new one. A long rendering
// shows its pages in the progress box, named `name`, over `window`;
// "Cancelar" stops it with OperacionCancelada and writes nothing. Throws
// AppError.
void RenderMarkupPdf(wxWindow* window, const wxString& name, PdfDocument& doc, const wxString& markup,
                     double fontSize, const wxString& path,
                     const std::function<void(PdfDocument&)>& around = nullptr);

// A report call over the branch box's branch and the first `dates` dates
// (one or two), as the filters stand when it runs:
// "select * from ropi(%i,'%s', '%s');".
std::function<SqlCall(ReportFrame&)> CallOverBranchAndDates(const char* format, int dates = 2);

// The usual title of a report's PDF: `format` with the first date's
// dd/mm/yyyy text and then the branch box's text ("CARTERA AL %s - %s"),
// as the last fill read them.
std::function<wxString(ReportFrame&)> TitleDateBranch(const wxString& format);
// The same over a range: `format` with the first and second dates and the
// branch box's text ("... DEL %s AL %s - %s"), as the last fill read them.
std::function<wxString(ReportFrame&)> TitleDatesBranch(const wxString& format);
