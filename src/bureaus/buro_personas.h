// The persons' credit-bureau files (Buró de Crédito), one window a layout:
// layout 14 ("Reporte para buro de credito PF V14", Préstamos > Reportes),
// the base layout, layout 13 and the partial file over a range of dates
// (these three opened by their command ids only). Each window asks its
// stored function for one row per reported account, the fields as the
// database composes them, and writes them as a "|" file that opens at once
// and as a "," file saved where the user chooses (the partial: the "|" file
// of its 22 visible columns and the EXT file the database composes whole).
// The functions are rburofv14, rburof, rburofv13, rburofparcial and
// rburofparcialtxt (db/loans/funciones).
//
// Some commands are bound to ids that no tool or key of the window sends:
// the text and XML files of layout 14 and of the base layout, and the ","
// file and the XML file of the partial. They write real files when such
// an id is posted to the window (the database composes the text and XML
// files whole: rburoftxt, rburoftxtv14, rburofxml, rburofxmlv14,
// rburofparcialxml); layout 13 has none.
#pragma once

#include "shell/reporte_frame.h"

// The ids every persons' window shares.
struct BuroPersonasIds {
  enum { kIdCsvComas = 10005, kIdCsvExcel = 10006, kIdActualizar = 10007, kIdSucursal = 10008,
         kIdFecha = 10009, kIdAyuda = 10010, kIdTxt = 10011, kIdXml = 10012 };
};

class dlgBuroFV14 : public ReportFrame, public BuroPersonasIds {
 public:
  explicit dlgBuroFV14(wxWindow* parent);
};

class dlgBuroF : public ReportFrame, public BuroPersonasIds {
 public:
  explicit dlgBuroF(wxWindow* parent);
};

class dlgBuroFV13 : public ReportFrame, public BuroPersonasIds {
 public:
  explicit dlgBuroFV13(wxWindow* parent);
};

// Two dates, no "," export: the EXT tool instead, and F1 on its own id.
class dlgBuroFParcial : public ReportFrame {
 public:
  explicit dlgBuroFParcial(wxWindow* parent);
  enum { kIdCsvComas = 10005, kIdCsvExcel = 10006, kIdActualizar = 10007, kIdSucursal = 10008,
         kIdFechaInicial = 10009, kIdFechaFinal = 10010, kIdAyuda = 10011, kIdExtPipes = 10012,
         kIdXml = 10013 };
};
