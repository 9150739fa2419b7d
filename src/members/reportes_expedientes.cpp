/*
 * Builds two reports on member files from one definition, with a flag choosing between the state
 * at one date and the movements between two. The flag decides the title, help id, date filters,
 * SQL function, file names and PDF title; lists, columns and layout are shared. It is read only
 * while the definition is built: each window then keeps the call chosen for it. ReportFrame gets
 * the finished definition from the constructors at the end.
 */
#include "members/reportes_expedientes.h"

#include "data/catalogues.h"
#include "members/formulario.h"
#include "shell/filtros_reporte.h"

namespace {

// Both windows share the ids of the lists and tools; only the dates and
// the help key differ.
using F = dlgRExpedientesF;

// A column of the table read from result column `fuente`: the functions
// return the promoter seventh and the reason last, the table shows them
// first and ninth.
TableColumn Columna(const wxString& titulo, int fuente, CellKind tipo = CellKind::Text) {
  TableColumn c(titulo, 100, tipo);
  c.source = fuente;
  return c;
}

// With movimientos the window gets two date boxes and calls rexpedientesmovs; without it, one date
// box and rexpedientesf.
ReportDefinition Expedientes(bool movimientos) {
  ReportDefinition d;
  d.title = movimientos ? "Reporte de movimientos de expedientes" : "Reporte de expedientes a una fecha";
  // The help ids differ: 10014 is the help key in one window but the final date box in the other,
  // whose help key is 10015. The casts give both branches the same type, as they come from
  // different enums.
  d.helpId = movimientos ? int(dlgRExpedientesMovs::kIdAyuda) : int(F::kIdAyuda);
  d.helpSection = 261;
  d.refreshId = F::kIdActualizar;
  d.tools = ReportDefinition::StandardTools();
  d.filterColumns = 4;
  const ReportFilter nada = ReportFilter::Blank();
  // Movements carry five blanks before the labels of the second column.
  const wxString sangria = movimientos ? "     " : "";
  d.filters = {ReportFilter::Branch(F::kIdSucursal), nada, nada};
  if (movimientos) {
    d.filters.push_back(ReportFilter::Date(dlgRExpedientesMovs::kIdFechaInicial, "Fecha Inicial:"));
    d.filters.push_back(ReportFilter::Date(dlgRExpedientesMovs::kIdFechaFinal, "     Fecha Final:"));
  } else {
    d.filters.insert(d.filters.end(), {ReportFilter::Date(F::kIdFecha, "Fecha: "), nada, nada});
  }
  const std::vector<wxString> tipos = ConTodos(true, Descripciones(gTiposCliente));
  const std::vector<wxString> estatus = ConTodos(true, Descripciones(gEstatusCliente));
  d.filters.insert(d.filters.end(),
                   {FiltroLista(F::kIdPromotor, "Promotor:", EntradasGestores(true), 250, "Promotores"),
                    FiltroLista(F::kIdTipo, sangria + "Tipo:", tipos, 200, "Tipo"),
                    FiltroLista(F::kIdEstatus, "Estatus:", estatus, 200, "AltasBajas"),
                    FiltroLista(F::kIdGenero, sangria + "Genero:", {"MASCULINO", "FEMENINO", "<TODOS>"}, 200,
                                "Sexo")});
  // The second argument is the position in the result, counted from 0. The thirteen columns use 0
  // to 12 once each, so a column added to the SQL functions anywhere but at the end shifts the
  // numbers after it.
  d.columns = {Columna("Promotor", 6),   Columna("Clave", 0),
               Columna("Nombre", 1),     Columna(wxString::FromUTF8("Dirección"), 2),
               Columna("Fecha", 3, CellKind::Date),
               Columna("Tipo", 4),       Columna("Estatus", 5),
               Columna("Sexo", 7),       Columna("MotivoBaja", 12),
               Columna("Curp", 8),       Columna("Fecha Nac.", 9),
               Columna("Ocupacion", 10), Columna("Edad", 11)};
  d.gridSize = wxSize(1130, 400);
  if (movimientos) {
    // Dates are read by their order among the date filters, 0 for the initial and 1 for the final
    // one. Type and status come before the promoter here, unlike on screen, because the arguments
    // follow the SQL function.
    d.call = [](ReportFrame& f) {
      return Sql("select * from rexpedientesmovs(%i,'%s', '%s',%i,%i, '%s',%i);", f.FindBranchId(),
                 f.ReadPickerDate(0), f.ReadPickerDate(1), Posicion(f, F::kIdTipo), Posicion(f, F::kIdEstatus),
                 PrimeraPalabra(f, F::kIdPromotor), Posicion(f, F::kIdGenero));
    };
  } else {
    d.call = [](ReportFrame& f) {
      return Sql("select * from rexpedientesf(%i,'%s',%i,%i, '%s',%i);", f.FindBranchId(), f.ReadPickerDate(0),
                 Posicion(f, F::kIdTipo), Posicion(f, F::kIdEstatus), PrimeraPalabra(f, F::kIdPromotor),
                 Posicion(f, F::kIdGenero));
    };
  }
  const wxString archivo = movimientos ? "expedientesmovs" : "expedientesf";
  // The names follow the order of the table, not that of the result, so the promoter comes first
  // here as well.
  d.text = ReportTextFile(archivo + ".csv",
                          wxString::FromUTF8("PROMOTOR|CLAVE|NOMBRE|DIRECCIÓN|FECHA|TIPO|ESTATUS|SEXO|MOTIVO BAJA|"
                                             "CURP|FECHANAC|OCUPACION|EDAD"));
  d.pdf.file = archivo + ".pdf";
  d.pdf.kind = PdfTableKind::Landscape;
  // The format has to match the helper: two dates and the branch take three %s, one date and the
  // branch take two.
  d.pdf.title = movimientos ? TitleDatesBranch("REPORTE DE EXPEDIENTES DEL %s AL %s - %s")
                            : TitleDateBranch("REPORTE DE EXPEDIENTES AL %s - %s");
  d.pdf.titles = {"PROMOTOR", "CLAVE",   "NOMBRE", wxString::FromUTF8("DIRECCIÓN"), "FECHA",
                  "TIPO",     "ESTATUS", "SEXO",   "MOTIVO BAJA"};
  // Titles, widths and aligns have nine entries each, for the first nine table columns. A column
  // moved into or out of those nine changes all three lists.
  d.pdf.widths = {20, 20, 50, 80, 20, 15, 20, 15, 20};
  d.pdf.aligns = {0, 0, 0, 0, 1, 0, 0, 0, 0};
  return d;
}

}  // namespace

dlgRExpedientesF::dlgRExpedientesF(wxWindow* parent) : ReportFrame(parent, Expedientes(false)) {}

dlgRExpedientesMovs::dlgRExpedientesMovs(wxWindow* parent) : ReportFrame(parent, Expedientes(true)) {}
