// "Log de Accesos al Sistema": the access log of one user between two days
// (logins and every option asked for, allowed or not), read from
// rlogacceso. " Actualizar" reads the dates shown; " PDF" prints the rows
// shown under the dates they were read for; " CSV" writes them as "|" text
// in ISO-8859-1 ("logacceso.csv"). A query that fails says so in an "Error" box.
#pragma once

#include "shell/reporte_frame.h"

class dlgLogAccesoGrid : public ReportFrame {
 public:
  dlgLogAccesoGrid(wxWindow* parent, const wxString& serie);

  enum { kIdPdf = 10005, kIdCsv = 10006, kIdActualizar = 10007, kIdFechaInicial = 10008, kIdFechaFinal = 10009 };

  wxString serie;
  // The days of the rows shown (dd/mm/yyyy); the pickers' until the first fill.
  wxString desde, hasta;

 protected:
  SqlCall Call() override;
  void LoadRows(PGresult*& result) override;
};
