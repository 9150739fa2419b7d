#include "prevention/reportes_efectivo.h"

#include "shell/iconos.h"

namespace {

using I = ReportesEfectivoIds;

// What the cash and recovery windows share: their tools, keys and help.
ReportDefinition Base(const char* titulo) {
  ReportDefinition d;
  d.title = titulo;
  d.tools = {
      {I::kIdActualizar, " F2-Actualizar", "Actualizar", ReportAction::Refresh, nullptr, HerramientaActualizar()},
      {I::kIdCsv, " CSV", "CSV", ReportAction::Text, nullptr, HerramientaCsv()}};
  d.refreshId = I::kIdActualizar;
  d.helpId = I::kIdAyuda;
  d.helpSection = 261;
  return d;
}

// ---------------------------------------------------------------- cash operations

struct Efectivo {
  const char* titulo;
  const char* llamada;  // branch id, start and end dates
  const char* archivo;  // the "|" export, in the working folder
};

// Each report's values in a function of its own: the calls of one window
// are not the others' (each answers to its own permission).
Efectivo Banda() {
  return {"Reporte de efectivo fisicas y morales 300,000.00 y 500,000.00",
          "select * from refectivopfpld(%i,'%s', '%s');", "refectivopfpld.csv"};
}
Efectivo Mayor() {
  return {"Reporte de efectivo fisicas y morales mayor 1,000,000.00", "select * from refectivopfpldmayor(%i,'%s', '%s');",
          "refectivopfpldmayor.csv"};
}
Efectivo Extranjera() {
  return {"Reporte de efectivo fisicas y morales mayor 500.00 dls", "select * from refectivopfpldext(%i,'%s', '%s');",
          "refectivopfpldext.csv"};
}

ReportDefinition DefinicionEfectivo(const Efectivo& e) {
  ReportDefinition d = Base(e.titulo);
  d.filters = {ReportFilter::Branch(I::kIdSucursal), ReportFilter::Date(I::kIdFechaInicial, "     Fecha Inicial:"),
               ReportFilter::Date(I::kIdFechaFinal, "     Fecha Final:")};
  // The date day first (the server writes yyyy-mm-dd), left as the other
  // texts; the amount with cents and thousands commas, red when below zero.
  d.columns = {{"Clave", 150}, {"Nombre", 300}, {"Fecha", 150, CellKind::Date}, {"Monto", 150, CellKind::Money}};
  d.columns[2].align = wxALIGN_LEFT;
  d.columns[3].redNegatives = true;
  d.gridSize = wxSize(780, 400);
  d.call = CallOverBranchAndDates(e.llamada);
  d.text = ReportTextFile(e.archivo, "CLAVE|NOMBRE|FECHA|MONTO");
  return d;
}

// ---------------------------------------------------------------- loan recoveries

ReportDefinition DefinicionRecuperacion() {
  ReportDefinition d = Base("Reporte de recuperacion PLD");
  // Two lines: the branch, then the two dates.
  d.filters = {ReportFilter::Branch(I::kIdSucursal), ReportFilter::Blank(), ReportFilter::Blank(),
               ReportFilter::Date(I::kIdFechaInicial, "Fecha Inicial:"),
               ReportFilter::Date(I::kIdFechaFinal, "Fecha Final:")};
  d.filterColumns = 4;
  for (const char* e : {"Fecha", "Nombre", "Numero de contrato", "Linea", "Monto del abono", "Tipo de operacion",
                        "Moneda", "Cheque (M.N.)", "Banco", "Transferencia", "Banco", "Efectivo", "Cheque (Dls)",
                        "Tipo de cambio", "Banco"})
    d.columns.emplace_back(e, 100);
  // The payment's date as dd/mm/yyyy (a longer value read by its first ten
  // characters when they are a date, else shown as it came; none, one
  // blank), left as the other cells; the name right-aligned; amounts and
  // the rate as returned.
  d.columns[0].kind = CellKind::Date;
  d.columns[0].align = wxALIGN_LEFT;
  d.blankDates = true;
  d.columns[1].align = wxALIGN_RIGHT;
  d.gridSize = wxSize(1130, 400);
  d.call = CallOverBranchAndDates("select * from rrecuperacionpld(%i,'%s', '%s');");
  d.text = ReportTextFile("recuperacionpld.csv",
                          "FECHA|NOMBRE|NUMERO DE CONTRATO|LINEA|MONTO DEL ABONO|TIPO DE OPERACION|MONEDA|"
                          "CHEQUE (M.N.)|BANCO|TRANSFERENCIA|BANCO|EFECTIVO|CHEQUE (DLS)|TIPO DE CAMBIO|BANCO");
  return d;
}

}  // namespace

dlgREfectivoPFPLD::dlgREfectivoPFPLD(wxWindow* parent) : ReportFrame(parent, DefinicionEfectivo(Banda())) {}
dlgREfectivoPFPLDMayor::dlgREfectivoPFPLDMayor(wxWindow* parent)
    : ReportFrame(parent, DefinicionEfectivo(Mayor())) {}
dlgREfectivoPFPLDExt::dlgREfectivoPFPLDExt(wxWindow* parent) : ReportFrame(parent, DefinicionEfectivo(Extranjera())) {}
dlgRRecuperacionPLD::dlgRRecuperacionPLD(wxWindow* parent) : ReportFrame(parent, DefinicionRecuperacion()) {}
