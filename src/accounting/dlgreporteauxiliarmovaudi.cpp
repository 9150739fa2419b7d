/*
 * Lays out the auditors' movement list and its text file, and names the query that Llamada
 * completes. Definicion runs before the base class is constructed, so it can use only static
 * members of AuxiliarMovimientos.
 */
#include "dlgreporteauxiliarmovaudi.h"

namespace {

ReportDefinition Definicion() {
  ReportDefinition d;
  d.title = "Auxiliar de Movimientos para Auditoria";
  d.tools = {AuxiliarMovimientos::Actualizar(), AuxiliarMovimientos::Csv()};
  TableColumn fecha("Fecha", 100, CellKind::Date);
  fecha.align = wxALIGN_LEFT;
  TableColumn debe("Debe", 100, CellKind::Money);
  TableColumn haber("Haber", 100, CellKind::Money);
  debe.redNegatives = haber.redNegatives = true;
  // The ten columns stand in the same order as the ten names in the text file's heading; change
  // both together.
  d.columns = {{"Cuenta", 100}, fecha,         {"Serie", 100},    {"Tipo", 100},    {"Numero", 100},
               {"Referencia", 150}, {"Concepto", 150}, {"Sucursal", 100}, debe, haber};
  d.gridSize = wxSize(1130, 500);
  d.gridGrows = true;
  d.text = ReportTextFile(AuxiliarMovimientos::kArchivoCsv,
                          "CUENTA|FECHA|SERIE|TIPO|NUMERO|REFERENCIA|CONCEPTO|SUCURSAL|DEBE|HABER");
  return d;
}

}  // namespace

dlgReporteAuxiliarMovAudi::dlgReporteAuxiliarMovAudi(wxWindow* parent)
    : AuxiliarMovimientos(parent, Definicion()) {}

SqlCall dlgReporteAuxiliarMovAudi::Call() {
  return Llamada("select * from rauxiliarmovaudi(%i,'%s','%s','%s','%s');");
}
