// The member files reports of Promoción > Reportes, over the branch, the
// promoter, the member type, the status and the gender:
//
// "Reporte de expedientes a una fecha" (Expedientes): the files registered
// on or before a date with their status at it, over rexpedientesf.
// "Reporte de movimientos de expedientes" (Movimientos de Expedientes): the
// files registered or withdrawn over a range of dates, each on the day of
// its movement, over rexpedientesmovs
// (db/collection/funciones/652_expedientes.sql holds both rules).
//
// Both show thirteen columns and write them to the "|" file
// ("expedientesf.csv", "expedientesmovs.csv"); the landscape PDF
// ("expedientesf.pdf", "expedientesmovs.pdf") prints the first nine under
// the dates and branch of the last refresh. The lists send their positions
// (type and status: 0 "<TODOS>", k the k-th entry; gender: 0 "MASCULINO",
// 1 "FEMENINO", 2 "<TODOS>"; -1 when nothing is chosen) and the promoter its
// key; nothing is asked until " F2-Actualizar".
#pragma once

#include "shell/reporte_frame.h"

class dlgRExpedientesF : public ReportFrame {
 public:
  explicit dlgRExpedientesF(wxWindow* parent);
  enum { kIdPDF = 10005, kIdCSV = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdEstatus = 10009,
         kIdTipo = 10010, kIdPromotor = 10011, kIdGenero = 10012, kIdFecha = 10013, kIdAyuda = 10014 };
};

class dlgRExpedientesMovs : public ReportFrame {
 public:
  explicit dlgRExpedientesMovs(wxWindow* parent);
  enum { kIdPDF = 10005, kIdCSV = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdEstatus = 10009,
         kIdTipo = 10010, kIdPromotor = 10011, kIdGenero = 10012, kIdFechaInicial = 10013,
         kIdFechaFinal = 10014, kIdAyuda = 10015 };
};
