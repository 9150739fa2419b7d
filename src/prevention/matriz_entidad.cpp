/*
 * Requests the risk document of a branch for one month and hands it to the PDF and CSV tools. The
 * definition sets the filters, tools and file names; the lambda it stores leads back to the
 * window's Llamada, which checks the year and month before building the SQL.
 */
#include "prevention/matriz_entidad.h"

#include <wx/odcombo.h>

#include "accounting/reportes_comite.h"
#include "data/fecha.h"

namespace {

ReportDefinition Definicion() {
  using D = dlgRMatrizEntidad;
  // Today only supplies the starting year and month of the boxes.
  const Fecha hoy = Fecha::Today();
  ReportDefinition d;
  d.title = wxString::FromUTF8("Matriz de riesgo de la entidad");
  ReportFilter sucursal = ReportFilter::Branch(D::kIdSucursal);
  // The window writes the position of the chosen entry itself.
  sucursal.trace.clear();
  // Boxes of 6 and 4 characters for the 5 and 3 they take, so that a value
  // typed in full reads whole.
  d.filters = {sucursal, ReportFilter::Text(D::kIdEjercicio, "Ejercicio:", 5, 6, wxString::Format("%i", hoy.anio)),
               ReportFilter::Text(D::kIdPeriodo, "Periodo:", 3, 4, wxString::Format("%i", hoy.mes))};
  d.filterColumns = 2;
  d.tools = {{D::kIdPdf, " PDF", "PDF", ReportAction::MarkupPdf, nullptr, wxBitmap()},
             {D::kIdXls, " CSV", "CSV", ReportAction::MarkupXls, nullptr, wxBitmap()}};
  d.separatorAfterLast = true;
  // The cast holds because this definition is used only by dlgRMatrizEntidad.
  auto llamada = [](ReportFrame& f) { return static_cast<D&>(f).Llamada(); };
  d.call = llamada;
  d.markupPdf.file = "matrizentidad.pdf";
  d.markupPdf.call = llamada;
  d.markupPdf.document = ReportComposedText::Document::Plain;
  d.markupPdf.fontSize = 6;
  d.markupXls.file = "matrizentidad.xls";
  d.markupXls.call = llamada;
  return d;
}

}  // namespace

dlgRMatrizEntidad::dlgRMatrizEntidad(wxWindow* parent) : ReportFrame(parent, Definicion()) {
  BranchBox()->Bind(wxEVT_COMBOBOX, [](wxCommandEvent& e) {
    // GetSelection gives a position in the box; the query takes its branch from FindBranchId.
    TraceLine(wxString::Format("SucursalID === %i", e.GetSelection()).ToStdString());
    e.Skip();
  });
}

SqlCall dlgRMatrizEntidad::Llamada() const {
  // The year is read first, so when both boxes are wrong the year is the one reported.
  const int ejercicio = EjercicioDelReporte(*this, kIdEjercicio);
  const int periodo = PeriodoDelReporte(*this, kIdPeriodo);
  return Sql("SELECT * FROM fmatrizentidadxml(%i, %i, %i);", FindBranchId(), ejercicio, periodo);
}
