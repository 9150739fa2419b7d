#include "accounting/validacion_cifras.h"

#include "accounting/reportes_comite.h"
#include "data/fecha.h"

dlgRValidacionCifras::dlgRValidacionCifras(wxWindow* parent)
    : ReportFrame(parent, [] {
        ReportDefinition d;
        d.title = wxString::FromUTF8("Validación de Cifras");
        const Fecha hoy = Fecha::Today();
        // The branch box as wide as the other reports' ("<CONSOLIDADO>"
        // reads whole); boxes of 6 and 4 characters hold the 5 and 3 they
        // take whole.
        d.filters = {ReportFilter::Branch(kIdSucursal),
                     ReportFilter::Text(kIdEjercicio, "     Ejercicio:", 5, 6, wxString::Format("%i", hoy.anio)),
                     ReportFilter::Text(kIdPeriodo, "     Periodo:", 3, 4, wxString::Format("%i", hoy.mes))};
        d.tools = {{kIdActualizar, "Actualizar", "Actualizar", ReportAction::Refresh, nullptr, wxBitmap()},
                   {kIdPDF, "PDF", "PDF", ReportAction::Pdf, nullptr, wxBitmap()},
                   {kIdCSV, "CSV", "CSV", ReportAction::Text, nullptr, wxBitmap()}};
        d.refreshId = kIdActualizar;
        // Only the tool refreshes, and there is no help book section: F1 and
        // F2 do nothing here.
        d.refreshKey = false;
        d.helpSection = 0;
        // The figures are the server's texts: right-aligned, not reformatted.
        d.columns = {{"Concepto", 200}};
        for (int i = 1; i <= 6; ++i) d.columns.emplace_back(wxString::Format("Periodo %i", i), 110, CellKind::Number);
        d.columns.emplace_back("Presupuesto", 110, CellKind::Number);
        d.columns.emplace_back(wxString::FromUTF8("Variación"), 110, CellKind::Number);
        d.gridSize = wxSize(1110, 500);
        // A year or a month out of range is refused here with its sentence,
        // before anything is asked of the server.
        d.call = [](ReportFrame& f) {
          const int ejercicio = EjercicioDelReporte(f, kIdEjercicio);
          const int periodo = PeriodoDelReporte(f, kIdPeriodo);
          return Sql("select * from rvalidacioncifras(%i,%i,%i);", f.FindBranchId(), ejercicio, periodo);
        };
        wxString encabezado;
        for (const TableColumn& c : d.columns) encabezado += (encabezado.empty() ? "" : "|") + c.label;
        d.text = ReportTextFile("validacioncifras.csv", encabezado);
        d.pdf.file = "validacioncifras.pdf";
        // The title names the month and branch of the rows printed.
        d.pdf.title = [](ReportFrame& f) {
          const ReportFilterValues& v = f.Shown();
          return wxString::Format("VALIDACION DE CIFRAS DEL EJERCICIO %i PERIODO %i - %s", v.Integer(kIdEjercicio),
                                  v.Integer(kIdPeriodo), v.branchText);
        };
        for (const TableColumn& c : d.columns) d.pdf.titles.push_back(c.label);
        d.pdf.widths = {40, 20, 20, 20, 20, 20, 20, 20, 20};
        d.pdf.aligns = {0, 2, 2, 2, 2, 2, 2, 2, 2};
        d.pdf.kind = PdfTableKind::Table;
        return d;
      }()) {}
