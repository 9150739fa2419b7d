// The cash desk's reports (Caja and Caja > Reportes), each a report frame
// over the stored functions of db/cashdesk/funciones/529_caja_reportes.sql:
//
// - dlgCorteCaja, "Corte de caja": what a receipt series moved through the
//   cash desk of a branch on one day, in three tables filled as the window
//   opens and at each F2: the summary by product type (rcortecajaresumen),
//   the count by payment instrument (rcortecajatabulacion) and the detail by
//   folio with a subtotal per type (rcortecajadetalle); exported together
//   as "cortecaja.pdf" and "cortecaja.csv";
// - dlgRAnaliticoMovs, "Reporte de analitico de movimientos": the same three
//   tables over a range of days (ranaliticomovsresumen,
//   ranaliticomovstabulacion, ranaliticomovsdetalle), the detail dated and
//   without subtotals, filled only at F2; "analiticomovs.pdf" and
//   "analiticomovs.csv";
// - dlgFoliosGrid, "Reporte de folios": the folios of a period, series and
//   status (rfolios), "folios.pdf" and "folios.csv";
// - dlgEstadisticoGrid, "Reporte de estadístico de cuentas": contracts and
//   balance per savings product at a date (restadistico_ctas),
//   "estadistico.pdf" and "estadistico.csv";
// - dlgRDepEfectivo, "Depositos en efectivo": the members' cash deposits of
//   a period at or above a minimum (rdepositosefectivo), "depefectivo.csv"
//   in ISO-8859-1, and " Layout": the XML file the database composes
//   (fdepositosefectivoxml), saved under a name the user chooses.
//
// The branch box starts at the login branch ("<CONSOLIDADO>": every
// branch); the series box at the user's own code (empty: every series).
// Exports write the rows of the last fill under a title made of the filters
// of that fill; after a failed fill they refuse and say why.
#pragma once

#include <functional>

#include "shell/reporte_frame.h"

class TableControl;

// A cash-desk report: the frame, with the exports' title worked out from
// the filters at each fill.
class ReporteCaja : public ReportFrame {
 public:
  using Titulo = std::function<wxString(ReporteCaja&)>;
  ReporteCaja(wxWindow* parent, ReportDefinition definition, Titulo titulo);

  // The title of the last fill's filters; before any fill, the filters' as
  // they stand.
  wxString TituloExportacion();

 protected:
  SqlCall Call() override;

 private:
  Titulo titulo_;
  bool lleno_ = false;
  wxString ultimo_;
};

// What a report of the cash desk's three tables is made of: the detail is
// the frame's table (the definition's columns and call), the summary by
// product type and the count by instrument stand above it. The exports lay
// the summary and the count out as sections under the detail's columns,
// then the detail: the PDF prints the sections without titles and the
// detail under its titles, the "|" file the sections, the header line of
// those titles and the detail.
struct TablasCaja {
  ReportDefinition definicion;  // title, filters, help, the detail's columns and call
  std::function<SqlCall(ReportFrame&)> resumen;
  std::function<SqlCall(ReportFrame&)> tabulacion;
  ReporteCaja::Titulo titulo;   // the exports' title
  // The detail's columns in the exports: titles, PDF widths (mm) and
  // alignments (0 left, 1 centred, 2 right); the sections take them too.
  std::vector<wxString> titulos;
  std::vector<double> anchos;
  std::vector<int> alineacion;
  // The detail's PDF writer: PrintPdfTableSubtotales in `puntos` points
  // (subtotal rows bold), or PrintPdfTable.
  bool subtotales = false;
  int puntos = 6;
  wxString pdf;
  wxString csv;
  // Filled as the window opens, or only at F2.
  bool llenaAlAbrir = false;
};

class ReporteTablasCaja : public ReporteCaja {
 public:
  enum { kIdSerie = 10004, kIdPDF = 10005, kIdCSV = 10006, kIdActualizar = 10007, kIdSucursal = 10008 };
  ReporteTablasCaja(wxWindow* parent, TablasCaja tablas);

  // The summary and the tabulation (the detail is the frame's table).
  TableControl* resumen;
  TableControl* tabulacion;

  ~ReporteTablasCaja() override;
  // Refills the three tables. A call the server refuses empties all three
  // and says so; a cancelled refresh, or one whose connection was lost,
  // leaves all three as they were.
  bool Llena();
  // The summary and tabulation sections as the exports lay them out, a
  // text per detail column: their title rows and a blank row after each.
  std::vector<wxArrayString> Secciones() const;
  void OnPDF();
  void OnCSV();

 protected:
  SqlCall Call() override;
  void LoadRows(PGresult*& result) override;

 private:
  TablasCaja tablas_;
  // The summary and the count of the fill under way, until its detail came.
  PGresult* resumenLeido_ = nullptr;
  PGresult* tabulacionLeida_ = nullptr;
  void SueltaLeidas();
};

class dlgCorteCaja : public ReporteTablasCaja {
 public:
  enum { kIdFecha = 10009, kIdAyuda = 10010 };
  // Builds the window and fills its three tables.
  explicit dlgCorteCaja(wxWindow* parent);
};

class dlgRAnaliticoMovs : public ReporteTablasCaja {
 public:
  enum { kIdFechaInicial = 10009, kIdFechaFinal = 10010, kIdAyuda = 10011 };
  explicit dlgRAnaliticoMovs(wxWindow* parent);
};

class dlgFoliosGrid : public ReporteCaja {
 public:
  enum { kIdSerie = 10004, kIdPDF = 10005, kIdCSV = 10006, kIdActualizar = 10007, kIdSucursal = 10008,
         kIdEstatus = 10009, kIdFechaInicial = 10010, kIdFechaFinal = 10011, kIdAyuda = 10012 };
  explicit dlgFoliosGrid(wxWindow* parent);
  // The status box's position: 0 "<TODOS>", 1 "VIGENTES", 2 "CANCELADO",
  // -1 while none is chosen.
  int Estatus() const;
};

class dlgEstadisticoGrid : public ReporteCaja {
 public:
  enum { kIdPDF = 10005, kIdCSV = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdFecha = 10009,
         kIdAyuda = 10010 };
  explicit dlgEstadisticoGrid(wxWindow* parent);
};

class dlgRDepEfectivo : public ReporteCaja {
 public:
  enum { kIdCSV = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdFechaInicial = 10009,
         kIdFechaFinal = 10010, kIdAyuda = 10011, kIdLayout = 10012, kIdImporte = 10013 };
  explicit dlgRDepEfectivo(wxWindow* parent);

  // " Layout": the database composes the file's text first; then the user
  // names the file (asked before overwriting one), which is written whole in
  // UTF-8 or, on any failure, left as it was, with the error shown.
  void OnLayout();
  // The minimum amount typed, rounded to cents.
  double Minimo() const;
};
