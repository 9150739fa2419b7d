// The loan consultation windows of the balance inquiry, the cash desk and
// the payment window. Each is a report frame without filters: one stored
// call fills its table when it opens (the rows kept in the table are what
// its " PDF" and " CSV" tools print and write), and nothing is written to
// the database.
//  - dlgConsultaPRD ("Analitico de Prestamo"): a loan's movements
//    (sconsultasaldoprestamosd), the PDF under the member, loan and product;
//  - dlgConsultaPRDGrupal ("Analitico de Abonos de Prestamo Grupales"): the
//    same for a group loan (sconsultasaldoprestamosdgrupales);
//  - dlgDetalleCalculo ("Detalle Calculo"): what each instalment owes at a
//    date (sdetallecalculovenc);
//  - dlgConsultaDev ("Devengamiento de Prestamo"): the loan's accrual by
//    period (sconsultadevengamiento);
//  - dlgConsultaPR ("Consulta de Saldos de Prestamos"): a member's loans in
//    force with what they owe today; a double click opens the analytic.
#pragma once

#include "data/fecha.h"
#include "shell/report.h"
#include "shell/reporte_frame.h"

// The frame of the consultation windows: title, columns, call, the " PDF"
// (id 2) and " CSV" (id 3) tools, the "|" file (ISO-8859-1) and the PDF table.
struct ConsultaDef {
  wxString titulo;
  std::vector<TableColumn> columnas;
  wxSize tamano;
  std::function<SqlCall(ReportFrame&)> llamada;
  wxString archivoCsv, encabezadoCsv;
  ReportPdf pdf;
};

class dlgConsulta : public ReportFrame {
 public:
  enum { kIdPdf = 2, kIdCsv = 3 };
  dlgConsulta(wxWindow* parent, const ConsultaDef& def);

  // The " PDF" tool: the table under the window's PDF layout.
  virtual void OnPdfConsulta();

 protected:
  // The rows of one loan or contract, every column as wide as its content.
  void LoadRows(PGresult*& result) override;
  // The PDF of an analytic: `encabezado` (a block of label and value rows in
  // two columns) and under it the table, on one document titled `titulo`.
  void PdfConEncabezado(const wxString& titulo, const ReportRows& encabezado);
};

// Replaces a table's rows with what a call returns. A call the server
// refuses leaves the table empty and says so in an "Error" box over
// `ventana`; true when the rows came.
bool LlenaTabla(wxWindow* ventana, TableControl* tabla, const SqlCall& llamada);

// The header block of an analytic: each label with its value, an empty row
// before the first and after every one.
ReportRows BloqueEncabezado(const std::vector<std::pair<wxString, wxString>>& filas);

class dlgConsultaPRD : public dlgConsulta {
 public:
  dlgConsultaPRD(wxWindow* parent, long prestamoId);
  long prestamoId;
  // "CLAVE:", "NOMBRE:", "PRESTAMO:" and "PRODUCTO:" with their values,
  // between empty lines: the block the PDF prints above the table.
  ReportRows encabezado;
  void OnPdfConsulta() override;
};

class dlgConsultaPRDGrupal : public dlgConsulta {
 public:
  dlgConsultaPRDGrupal(wxWindow* parent, long prestamoId);
  long prestamoId;
};

class dlgDetalleCalculo : public dlgConsulta {
 public:
  dlgDetalleCalculo(wxWindow* parent, long prestamoId, Fecha fecha);
  long prestamoId;
  Fecha fecha;
};

class dlgConsultaDev : public dlgConsulta {
 public:
  dlgConsultaDev(wxWindow* parent, long prestamoId);
  long prestamoId;
};

class dlgConsultaPR : public wxDialog {
 public:
  dlgConsultaPR(wxWindow* parent, long clienteId);
  long clienteId;
  long prestamoId = 0;
  TableControl* grid = nullptr;
  void LlenaGrid();
  void OnGridCellLeftDClick(wxGridEvent& event);
};
