/*
 * Builds the window that runs one report's two stored functions for an exercise and a month, and
 * turns each answer into a file. The constructor fixes the function names and the page orientation
 * for the window's life, while the two tool handlers read the boxes afresh on every click. Each
 * handler checks the numbers, builds its call, fetches the answer and then writes, and an empty
 * answer ends in a box. Failures travel as exceptions to the end of the handler, which rolls back
 * and shows the message; a cancel ends without one.
 */
#include "accounting/regulatorio.h"

#include <string>
#include <string_view>

#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "accounting/reportes_comite.h"
#include "data/db.h"
#include "data/error.h"
#include "data/fecha.h"
#include "data/files.h"
#include "data/text.h"
#include "data/text_export.h"
#include "file_chooser.h"
#include "shell/abrir_archivo.h"
#include "shell/controles.h"
#include "shell/iconos.h"
#include "shell/progreso.h"
#include "shell/report.h"
#include "shell/reporte_frame.h"

namespace {

// The one report whose first function returns a spreadsheet, not markup.
const char kFuncionHoja[] = "r04c0451pdf";

void CajaError(wxWindow* ventana, const wxString& texto) {
  wxMessageBox(texto, "Error", wxOK | wxICON_ERROR, ventana);
}

}  // namespace

dlgRegulatorio::dlgRegulatorio(wxWindow* parent, const wxString& titulo, int horizontal_,
                               const wxString& funcionPdf_, const wxString& funcionSiti_)
    : wxDialog(parent, wxID_ANY, "Regulatorio", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      horizontal(horizontal_),
      funcionPdf(funcionPdf_),
      funcionSiti(funcionSiti_) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  wxToolBar* barra = CreaBarra(this);
  // " PDF" shows the kind of file it writes: one report's is a spreadsheet.
  barra->AddTool(kIdPdf, " PDF", HerramientaDeArchivo(ArchivoPdf()), "PDF");
  barra->AddSeparator();
  barra->AddTool(kIdSiti, " Siti", HerramientaArchivo(), "Siti");
  barra->AddSeparator();
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* grupoTitulo = new wxStaticBoxSizer(wxVERTICAL, this);
  etiquetaTitulo = new wxStaticText(grupoTitulo->GetStaticBox(), wxID_ANY, titulo);
  grupoTitulo->Add(etiquetaTitulo, 0, wxALL, 2);
  raiz->Add(grupoTitulo, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 2);

  auto* grupoPeriodo = new wxStaticBoxSizer(wxHORIZONTAL, this);
  wxWindow* marco = grupoPeriodo->GetStaticBox();
  const Fecha hoy = Fecha::Today();
  ejercicio = new wxTextCtrl(marco, wxID_ANY, wxString::Format("%i", hoy.anio));
  // Five characters still let a slip such as 20255 be typed: EjercicioValido enforces the range,
  // not the box.
  ejercicio->SetMaxLength(5);
  AnchoFijo(ejercicio, 5);
  periodo = new wxTextCtrl(marco, wxID_ANY, wxString::Format("%i", hoy.mes));
  periodo->SetMaxLength(3);
  AnchoFijo(periodo, 3);
  grupoPeriodo->Add(new wxStaticText(marco, wxID_ANY, "Ejercicio:"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  grupoPeriodo->Add(ejercicio, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  grupoPeriodo->Add(new wxStaticText(marco, wxID_ANY, "Periodo:"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  grupoPeriodo->Add(periodo, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  raiz->Add(grupoPeriodo, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 2);

  SetSizer(raiz);
  Fit();
  Centre(wxBOTH);

  Bind(wxEVT_TOOL, &dlgRegulatorio::OnPDF, this, kIdPdf);
  Bind(wxEVT_TOOL, &dlgRegulatorio::OnSiti, this, kIdSiti);
}

void dlgRegulatorio::OnPDF(wxCommandEvent&) {
  try {
    // Both numbers are checked before the call is built: year 2101 or month 13 throws here and
    // lands in the AppError handler with no query run. The year goes first, so when both are wrong
    // only its message shows.
    const int anio = EjercicioValido(ParseIntegerChecked(ejercicio->GetValue()));
    const int mes = PeriodoValido(ParseIntegerChecked(periodo->GetValue()));
    // The function's name goes in raw because it is an identifier: quoted like a text value it
    // would break the statement. It comes from the constructor, not from the boxes. With
    // "r04c0451pdf", 2025 and 6 the call reads SELECT * FROM r04c0451pdf(2025, 6);
    const SqlCall llamada =
        Sql("SELECT * FROM %s(%i, %i);", SqlRaw(std::string(funcionPdf.utf8_string())), anio, mes);
    // A long call's box names the report, not the window.
    const NombreProgreso nombre(this, etiquetaTitulo->GetLabel());
    wxBusyCursor ocupado;
    if (funcionPdf == kFuncionHoja) {
      // The spreadsheet goes to its file as the server wrote it.
      ReportComposedText hoja;
      hoja.file = ArchivoPdf();
      const wxString ruta = WriteComposedFixed(hoja, llamada);
      if (ruta.empty()) return CajaError(this, NoDataMessage(hoja.file));
      OpenWithShell(ruta, this);
      return;
    }
    const wxString archivo = ArchivoPdf();
    TraceLine("Archivo --> " + archivo.utf8_string());
    const wxString markup = FromLatin1(ComposedAnswer(llamada));
    // Blanks alone count as no answer here, so they never become an empty PDF.
    if (markup.Strip(wxString::both).empty()) return CajaError(this, NoDataMessage(archivo));
    PdfDocument documento(horizontal ? wxLANDSCAPE : wxPORTRAIT, "mm", wxPAPER_LETTER);
    documento.AliasNbPages("{nb}");
    const wxString ruta = WorkPath(archivo);
    // Thousands of pages take a while: the box shows them, and "Cancelar"
    // leaves the old file.
    RenderMarkupPdf(this, etiquetaTitulo->GetLabel(), documento, markup, 8, ruta);
    OpenWithShell(ruta, this);
  } catch (const OperacionCancelada&) {
    // The user's own cancel: the window stays as it was, with no box.
    RollbackTransaction();
  } catch (const AppError& e) {
    // The rollback comes before the box, which waits for the user: a failed transaction would
    // otherwise stay open for as long as the message is up.
    RollbackTransaction();
    CajaError(this, e.Message());
  }
}

// The constructor already calls this for the tool's picture, which works because funcionPdf is set
// in the initialiser list before the body runs.
wxString dlgRegulatorio::ArchivoPdf() const { return funcionPdf + (funcionPdf == kFuncionHoja ? ".xls" : ".pdf"); }

void dlgRegulatorio::OnSiti(wxCommandEvent&) {
  try {
    const int anio = EjercicioValido(ParseIntegerChecked(ejercicio->GetValue()));
    const int mes = PeriodoValido(ParseIntegerChecked(periodo->GetValue()));
    const SqlCall llamada =
        Sql("SELECT * FROM %s(%i, %i);", SqlRaw(std::string(funcionSiti.utf8_string())), anio, mes);
    const NombreProgreso nombre(this, etiquetaTitulo->GetLabel());
    const wxString propuesto = funcionSiti + ".txt";
    std::string texto;
    {
      // The inner block ends the busy cursor before the file chooser or the error box appears, so
      // the user doesn't answer them under an hourglass.
      wxBusyCursor ocupado;
      texto = ComposedAnswer(llamada);
    }
    // Only a text that came is offered to save.
    if (texto.empty()) return CajaError(this, NoDataMessage(propuesto));
    const wxString ruta =
        GetFileChooser().ChooseSave(this, "Seleccione el Archivo", propuesto, "TXT Archivos (*.txt)|*.txt");
    // Leaving the chooser without a name is no error: nothing is written and no box appears.
    if (ruta.empty()) return;
    TraceLine(ruta.utf8_string());
    {
      wxBusyCursor ocupado;
      WriteComposedText(ruta, texto, TextEncoding::Latin1);
    }
    wxMessageBox("Archivo generado", "Mensaje", wxOK, this);
  } catch (const OperacionCancelada&) {
    // The user's own cancel: the window stays as it was, with no box.
    RollbackTransaction();
  } catch (const AppError& e) {
    RollbackTransaction();
    CajaError(this, e.Message());
  }
}
