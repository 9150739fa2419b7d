/*
 * Records a new status and remarks for one loan, and lists the status changes already stored for
 * it. The constructor loads prestamo, the record that OnEstatusChanged and OnGuardar change and
 * save, then calls LlenaGrid, which fills the grid together with headerTable and rowTable. OnPDF
 * and OnCSV write out those tables without querying again, so they give what LlenaGrid last read.
 * A successful save closes the window instead of refreshing the list.
 */
#include "dlgestatusprestamo.h"

#include <wx/accel.h>
#include <wx/artprov.h>
#include <wx/filefn.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "data/catalogues.h"
#include "data/files.h"
#include "data/records/cliente.h"
#include "data/records/productoa.h"
#include "data/records/usuario.h"
#include "data/text.h"
#include "data/text_export.h"
#include "members/formulario.h"
#include "members/listas.h"
#include "shell/abrir_archivo.h"
#include "shell/help.h"
#include "shell/iconos.h"
#include "shell/report_tables.h"
#include "shell/session.h"

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

wxArrayString Fila(std::initializer_list<wxString> textos) {
  wxArrayString fila;
  for (const wxString& t : textos) fila.Add(t);
  return fila;
}

// A date cell: dd/mm/yyyy, a single blank when there is none.
wxString TextoFecha(const char* texto) {
  const Fecha f = Fecha::FromText(texto);
  const wxString dmy = FromLatin1(f.dmy);
  // The zero date and 01/01/1900 both count as no date, while a date such as 05/03/2020 passes
  // through unchanged.
  return dmy == "00/00/0000" || dmy == "01/01/1900" || dmy.empty() ? wxString(" ") : dmy;
}

// The statuses a ruling may choose.
bool EstatusElegible(int id) { return id == 1 || id == 2 || id == 7 || id == 8 || id == 9; }

}  // namespace

dlgEstatusPrestamo::dlgEstatusPrestamo(wxWindow* parent, long prestamoId_)
    : wxDialog(parent, wxID_ANY, "Estatus de prestamo", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      prestamoId(prestamoId_) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  auto* barra = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_HORIZONTAL | wxTB_TEXT | wxTB_HORZ_LAYOUT);
  barra->AddTool(kIdGuardar, "  F10-GUARDAR", wxArtProvider::GetBitmap(wxART_FILE_SAVE, wxART_TOOLBAR, wxSize(27, 27)),
                 "Guardar");
  barra->AddSeparator();
  barra->AddTool(kIdPdf, "  PDF", HerramientaPdf(), "Pdf");
  barra->AddSeparator();
  barra->AddTool(kIdCsv, "  CSV", HerramientaCsv(), "Csv");
  barra->AddSeparator();
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* caja = new wxStaticBoxSizer(wxVERTICAL, this);
  wxWindow* marco = caja->GetStaticBox();
  auto* rejilla = new wxFlexGridSizer(2);
  rejilla->Add(new wxStaticText(marco, 10004, "Estatus:"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  estatusCombo = CreaLista(marco, kIdEstatus, 300);
  {
    std::vector<wxString> textos;
    // Only statuses 1, 2, 7, 8 and 9 are offered, by description and without their ids, so
    // OnEstatusChanged has to find the id again from the text.
    for (const auto& e : gEstatusPrestamo)
      if (EstatusElegible(e.first)) textos.push_back(FromLatin1(e.second.descripcion.c_str()));
    LlenaLista(estatusCombo, textos);
  }
  rejilla->Add(estatusCombo, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  rejilla->Add(new wxStaticText(marco, 10004, "Observaciones:"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  observacionesText = CampoTexto(marco, 255, 80, wxTE_MULTILINE);
  observacionesText->SetMinSize(wxSize(observacionesText->GetMinSize().x, 60));
  rejilla->Add(observacionesText, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  caja->Add(rejilla, 0, wxALL, 2);
  raiz->Add(caja, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);

  grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(1030, 300));
  grid->CreateGrid(0, 5);
  grid->SetRowLabelSize(0);
  grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
  grid->SetSelectionMode(wxGrid::wxGridSelectCells);
  const char* titulos[] = {"Usuario", "Estatus", "Fecha", "Hora", "Observaciones"};
  const int anchos[] = {250, 200, 100, 100, 350};
  for (int c = 0; c < 5; ++c) {
    grid->SetColLabelValue(c, titulos[c]);
    grid->SetColSize(c, anchos[c]);
  }
  raiz->Add(grid, 1, wxEXPAND);
  SetSizer(raiz);

  wxAcceleratorEntry teclas[] = {{wxACCEL_NORMAL, WXK_F10, kIdGuardar}, {wxACCEL_NORMAL, WXK_F1, kIdAyuda}};
  SetAcceleratorTable(wxAcceleratorTable(2, teclas));
  Bind(wxEVT_MENU, &dlgEstatusPrestamo::OnGuardar, this, kIdGuardar);
  Bind(wxEVT_MENU, &dlgEstatusPrestamo::OnPDF, this, kIdPdf);
  Bind(wxEVT_MENU, &dlgEstatusPrestamo::OnCSV, this, kIdCsv);
  Bind(wxEVT_MENU, [](wxCommandEvent&) { ShowHelpSection(25); }, kIdAyuda);
  estatusCombo->Bind(wxEVT_COMBOBOX, &dlgEstatusPrestamo::OnEstatusChanged, this);
  // An empty handler that does not call Skip consumes the double click, so the grid's own
  // response, opening a cell editor, does not take place.
  grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, [](wxGridEvent&) {});

  prestamo.prestamoid = static_cast<int>(prestamoId);
  try {
    // A failed load is only traced and the window still opens; OnGuardar refuses to save while
    // prestamo.isNew is true.
    if (prestamoId > 0) prestamo.LoadById();
  } catch (const AppError& e) {
    RollbackTransaction();
    TraceLine(e.Message().utf8_string());
  }
  LlenaGrid();
  Fit();
  Centre();
}

// Rebuilds the grid and both export tables. The loan block and the list are read in separate try
// blocks, so a failure in one does not keep the other from being shown.
void dlgEstatusPrestamo::LlenaGrid() {
  rowTable.clear();
  headerTable.clear();
  TraceLine("Buscar cliente en base a la captura ");
  // The loan block: the member's key and name (a company's name for a
  // company), the loan number, its amount and its product.
  wxString clave, nombre = "  ", noPrestamo, producto, monto = "0.00";
  try {
    // A separate record is read here, so a status already picked in prestamo is not overwritten.
    Prestamo p;
    p.prestamoid = static_cast<int>(prestamoId);
    if (prestamoId > 0) p.LoadById();
    if (!p.isNew) {
      Cliente c;
      c.clienteid = p.clienteid;
      if (c.clienteid > 0) c.LoadById();
      clave = FromLatin1(c.clave.c_str());
      // With personaid 2 but an empty razonsocial, the name falls back to the three name parts
      // joined by blanks.
      if (c.personaid == 2 && !c.razonsocial.empty())
        nombre = FromLatin1(c.razonsocial.c_str());
      else
        nombre = FromLatin1(c.nombre.c_str()) + " " + FromLatin1(c.paterno.c_str()) + " " +
                 FromLatin1(c.materno.c_str());
      Productoa pa;
      pa.SetClave(p.producto.c_str());
      pa.LoadByClave();
      producto = FromLatin1(pa.descripcion.c_str());
      noPrestamo = FromLatin1(p.noprestamo.c_str());
      monto = FormatAmountText(RoundCents(p.monto));
    }
  } catch (const AppError& e) {
    RollbackTransaction();
    TraceLine(e.Message().utf8_string());
  }
  // Set even after a failed read, with what was read up to then and the initial values for the
  // rest, so the PDF block keeps its rows.
  headerTable = {Fila({"", ""}),        Fila({"CLAVE:", clave}),         Fila({"", ""}),
                 Fila({"NOMBRE:", nombre}), Fila({"", ""}),               Fila({"PRESTAMO:", noPrestamo}),
                 Fila({"", ""}),        Fila({"IMPORTE:", monto}),       Fila({"", ""}),
                 Fila({"PRODUCTO:", producto}), Fila({"", ""})};

  if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
  int n = 0;
  try {
    n = ExecRead(Sql("SELECT * from sestatusprestamocambia(%li);", prestamoId), Echo::Bare);
  } catch (const AppError& e) {
    RollbackTransaction();
    n = 0;
  }
  if (n > 0) grid->AppendRows(n);
  for (int r = 0; r < n; ++r) {
    wxArrayString fila;
    for (int c = 0; c < 5; ++c) {
      // Column 2 is the date and the others are shown as they come. The same text goes to the grid
      // and to rowTable, so the exports match the screen.
      const wxString texto = c == 2 ? TextoFecha(CellText(r, c)) : FromLatin1(CellText(r, c));
      grid->SetCellValue(r, c, texto);
      fila.Add(texto);
    }
    rowTable.push_back(fila);
  }
  // The closing blank row is for the exports only: with 3 rows read, the grid has 3 and rowTable
  // 4. It also keeps rowTable from being empty when there are no changes or the query failed.
  rowTable.push_back(Fila({"", "", "", "", ""}));
  ClearResult();
  grid->EnableEditing(false);
  grid->ForceRefresh();
}

void dlgEstatusPrestamo::OnEstatusChanged(wxCommandEvent& event) {
  TraceLine(std::to_string(event.GetInt()));
  // The id is looked up by description, since the combo's position counts only the offered
  // statuses. The loop runs on after a match, so if two statuses shared a description, Set would
  // be called for both, the later one last.
  const std::string texto = ToLatin1(estatusCombo->GetValue());
  for (const auto& e : gEstatusPrestamo) {
    if (texto != e.second.descripcion.c_str()) continue;
    TraceLine("Estatus Prestamo " + std::to_string(e.first));
    prestamo.Set(prestamo.estatus, e.first);
  }
}

// Each refusal is thrown, so that the one catch below rolls back, shows the message and leaves the
// window open with its entries. The status is written by UpdateEstatus, reached only after
// Validate has passed and the user has said yes.
void dlgEstatusPrestamo::OnGuardar(wxCommandEvent&) {
  try {
    prestamo.SetObservaciones(ToLatin1(observacionesText->GetValue().Upper()));
    prestamo.SetUsuario(ToLatin1(gUsuario));
    // Tested after the remarks and the user have been put in the record; when it is false the
    // method ends without a message.
    if (!prestamo.modified) return;
    // Authorising is asked first, as the server asks it: whoever lacks it
    // hears so, whatever else the loan lacks.
    if (prestamo.estatus == 2 && CheckModulePermission(gUsuario, 505) != 1)
      throw AppError(U("No tiene acceso a la opción !!!"));
    if (prestamo.isNew) throw AppError(wxString::Format(U("No existe el préstamo %ld"), prestamoId));
    prestamo.Validate();
    if (wxMessageBox("Registrar ?", "Pregunta", wxYES_NO | wxYES_DEFAULT | wxICON_QUESTION, this) != wxYES) return;
    prestamo.UpdateEstatus();
    wxMessageBox("Registro Exitoso", U("Información"), wxOK, this);
    Close(true);
    if (IsModal()) EndModal(wxID_OK);
  } catch (const AppError& e) {
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
  }
}

void dlgEstatusPrestamo::OnPDF(wxCommandEvent&) {
  const wxString path = WorkPath("estatusprestamo.pdf");
  try {
    pdfReporte doc("ESTATUS DE PRESTAMO");
    doc.AliasNbPages("{nb}");
    doc.renglones = 0;
    // The loan block goes first, then the list. The list's five widths, 60, 40, 25, 25 and 50, add
    // up to 200 and follow the order of titulos, as the columns of rowTable do.
    PrintPdfTableRows(doc, headerTable, {30, 50}, {0, 0}, 2);
    wxArrayString titulos = Fila({"USUARIO", "ESTATUS", "FECHA", "HORA", "OBSERVACIONES"});
    PrintPdfTableSubtotales(rowTable, {60, 40, 25, 25, 50}, doc, titulos, {0, 0, 0, 0, 0}, 5, 8);
    doc.SaveAsFile(path);
  } catch (const AppError& e) {
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
    return;
  }
  OpenWithShell(path, this);
}

void dlgEstatusPrestamo::OnCSV(wxCommandEvent&) {
  const wxString path = ExportPath("estatusprestamo.csv");
  try {
    TextFileWriter out(path, TextEncoding::Latin1);
    // The heading uses the same bar that WriteRows gets as separator, so the two must change
    // together.
    out.Line("USUARIO|ESTATUS|FECHA|HORA|OBSERVACIONES");
    WriteRows(out, rowTable, '|');
    out.Commit();
  } catch (const AppError& e) {
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
    return;
  }
  OpenWithShell(path, this);
}
