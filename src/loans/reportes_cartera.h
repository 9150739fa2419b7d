// The loan portfolio's buckets (Préstamos > Reportes > Reportes Financiera):
// the loans of one bucket at a cut-off date, of a branch or of every branch
// ("<CONSOLIDADO>"), each over its stored function of
// db/loans/funciones/612_reportes_cartera.sql: unpaid 1 to 30, 31 to 60,
// 61 to 90 and more than 90 days, restructured, waiting ("en espera"),
// related-party and common-risk loans.
//
// The eight windows are one report (ReporteCartera) told apart by an entry
// of kCarteras: title, call, the title of the amount's column, the "|" file
// and its header, the PDF and its title. The table shows the line's number,
// the member's key and name and the bucket's amount; its last row is the
// TOTAL, which the PDF prints bold under a rule. Nothing is asked until
// " F2-Actualizar"; the PDF and the "|" file export the rows of the last
// refresh, the PDF's title its date and branch.
#pragma once

#include "shell/reporte_frame.h"

// The eight buckets, in the menu's order (ids 58 to 65).
enum class Cartera { Impago30, Impago60, Impago90, Impago90Mayor, Reestruct, Espera, Relacionada, Riesgo };

class ReporteCartera : public ReportFrame {
 public:
  enum { kIdCSV = 10005, kIdActualizar = 10006, kIdSucursal = 10007, kIdFecha = 10008, kIdAyuda = 10009,
         kIdPDF = 10010 };
  ReporteCartera(wxWindow* parent, Cartera cartera);
};

// The menu's windows, by their names.
class dlgRCartImpago30 : public ReporteCartera {
 public:
  explicit dlgRCartImpago30(wxWindow* p) : ReporteCartera(p, Cartera::Impago30) {}
};
class dlgRCartImpago60 : public ReporteCartera {
 public:
  explicit dlgRCartImpago60(wxWindow* p) : ReporteCartera(p, Cartera::Impago60) {}
};
class dlgRCartImpago90 : public ReporteCartera {
 public:
  explicit dlgRCartImpago90(wxWindow* p) : ReporteCartera(p, Cartera::Impago90) {}
};
class dlgRCartImpago90Mayor : public ReporteCartera {
 public:
  explicit dlgRCartImpago90Mayor(wxWindow* p) : ReporteCartera(p, Cartera::Impago90Mayor) {}
};
class dlgRCartReestruct : public ReporteCartera {
 public:
  explicit dlgRCartReestruct(wxWindow* p) : ReporteCartera(p, Cartera::Reestruct) {}
};
class dlgRCartEspera : public ReporteCartera {
 public:
  explicit dlgRCartEspera(wxWindow* p) : ReporteCartera(p, Cartera::Espera) {}
};
class dlgRCartRelacionada : public ReporteCartera {
 public:
  explicit dlgRCartRelacionada(wxWindow* p) : ReporteCartera(p, Cartera::Relacionada) {}
};
class dlgRCartRiesgo : public ReporteCartera {
 public:
  explicit dlgRCartRiesgo(wxWindow* p) : ReporteCartera(p, Cartera::Riesgo) {}
};
