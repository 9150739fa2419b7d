// The supervision summary sheets: eleven fixed tables the database lays out
// whole for a branch or every branch ("<CONSOLIDADO>"), an exercise and a
// month, each over one stored function of its own and written to a "|" file
// of fixed name under a header of one to four lines (a title, the column
// groups and the column names):
//
// - dlgRCaptacionComite2: deposits for the committee in its second layout
//   (rcaptacioncomite2, 14 columns), "captacioncomite2.csv";
// - dlgRCaptacionPlazosxVencer: deposits by term to maturity
//   (rcaptacionplazosxvencer, 5), "captacionplazosxvencer.csv";
// - dlgRCaptacionTotal: total deposits (rcaptaciontotal, 6), "captaciontotal.csv";
// - dlgRCarteraComite2: the loan portfolio for the committee in its second
//   layout (rcarteracomite2, 35), "carteracomite2.csv";
// - dlgRDatosEstadisticos: statistical data (rdatosestadisticos, 4),
//   "datosestadisticos.csv";
// - dlgREPRCComercio, dlgREPRCConsumo, dlgREPRCVivienda: the loan-loss
//   reserve of commercial, consumer and housing loans (reprccomercio 11,
//   reprcconsumo 10, reprcvivienda 10), "eprccomercio.csv", "eprcconsumo.csv",
//   "eprcvivienda.csv";
// - dlgREPRCTotal: the reserve in total against the one booked (reprctotal,
//   5), "eprctotal.csv";
// - dlgREstadoCartera: the state of the portfolio by days late
//   (restadocartera, 13), "estadocartera.csv";
// - dlgRIndicadoresFinancieros: the financial ratios beside the CNBV's
//   parameter (rindicadoresfinancieros, 7), "indicadoresfinancieros.csv".
//
// No menu item opens them. They are the committee's and the CNBV's period
// window with other values: the two committee sheets take the committee
// reports' command ids and write ISO-8859-1, the other nine take the CNBV
// reports' ids and write UTF-8 (no byte-order mark).
#pragma once

#include "accounting/reportes_comite.h"

class dlgRCaptacionComite2 : public ReportePeriodo {
 public:
  explicit dlgRCaptacionComite2(wxWindow* parent);
};

class dlgRCaptacionPlazosxVencer : public ReportePeriodo {
 public:
  explicit dlgRCaptacionPlazosxVencer(wxWindow* parent);
};

class dlgRCaptacionTotal : public ReportePeriodo {
 public:
  explicit dlgRCaptacionTotal(wxWindow* parent);
};

class dlgRCarteraComite2 : public ReportePeriodo {
 public:
  explicit dlgRCarteraComite2(wxWindow* parent);
};

class dlgRDatosEstadisticos : public ReportePeriodo {
 public:
  explicit dlgRDatosEstadisticos(wxWindow* parent);
};

class dlgREPRCComercio : public ReportePeriodo {
 public:
  explicit dlgREPRCComercio(wxWindow* parent);
};

class dlgREPRCConsumo : public ReportePeriodo {
 public:
  explicit dlgREPRCConsumo(wxWindow* parent);
};

class dlgREPRCTotal : public ReportePeriodo {
 public:
  explicit dlgREPRCTotal(wxWindow* parent);
};

class dlgREPRCVivienda : public ReportePeriodo {
 public:
  explicit dlgREPRCVivienda(wxWindow* parent);
};

class dlgREstadoCartera : public ReportePeriodo {
 public:
  explicit dlgREstadoCartera(wxWindow* parent);
};

class dlgRIndicadoresFinancieros : public ReportePeriodo {
 public:
  explicit dlgRIndicadoresFinancieros(wxWindow* parent);
};
