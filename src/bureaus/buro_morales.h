// The companies' credit-bureau files (Buró de Crédito): layout 5
// ("Reporte para buro de credito PM V5", Préstamos > Reportes) and the base
// layout (opened by its command id only). Each window lists the rows its
// stored function composes (rburomv5, 108 fields; rburom, 106), writes them
// as a "|" file that opens at once and as a "," file saved where the user
// chooses, and saves the tape file ("Cinta") the database composes whole
// (rburomtxtv5, rburomtxt). A command that no tool or key sends (id 10012)
// writes the XML file the database composes (rburomxmlv5, rburomxml) under
// a fixed name in the working folder and opens it.
#pragma once

#include "shell/reporte_frame.h"

struct BuroMoralesIds {
  enum { kIdCsv = 10005, kIdCsvExcel = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdFecha = 10009,
         kIdAyuda = 10010, kIdCinta = 10011, kIdXml = 10012 };
};

class dlgRBuroMV5 : public ReportFrame, public BuroMoralesIds {
 public:
  explicit dlgRBuroMV5(wxWindow* parent);
};

class dlgBuroM : public ReportFrame, public BuroMoralesIds {
 public:
  explicit dlgBuroM(wxWindow* parent);
};
