// Prevención > Reportes > "Clientes": the members admitted between two
// dates with the data the compliance area needs of each (rclientespld),
// filtered by branch, promoter, client type, client status and gender, and
// their "|" export "rclientespld.csv".
//
// The type and status lists send the catalogue id of the entry chosen (not
// its place in the list), 0 for "<TODOS>" and -1 while none is chosen; the
// gender list sends 0 "MASCULINO", 1 "FEMENINO", 2 "<TODOS>", -1 none; the
// promoter list sends the user's code ("<TODOS>" as it reads, "" untouched).
#pragma once

#include <vector>

#include "shell/reporte_frame.h"

class dlgRClientesPLD : public ReportFrame {
 public:
  enum {
    kIdCsv = 10006,
    kIdActualizar = 10007,
    kIdSucursal = 10008,
    kIdEstatus = 10009,
    kIdTipo = 10010,
    kIdPromotor = 10011,
    kIdGenero = 10012,
    kIdFechaInicial = 10013,
    kIdFechaFinal = 10014,
    kIdAyuda = 10015,
  };
  explicit dlgRClientesPLD(wxWindow* parent);

  // The values the next refresh sends for the lists, as they stand now.
  int TipoElegido() const;
  int EstatusElegido() const;
  int GeneroElegido() const;
  wxString PromotorElegido() const;

 private:
  // The catalogue id of each entry of the type and status lists (0 for
  // "<TODOS>").
  std::vector<int> tipos_;
  std::vector<int> estatus_;
};
