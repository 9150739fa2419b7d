// The alerts of a month (Prevención > "Mostrar alertas"): dlgAlertasGrid
// lists the alerts of a branch (or of all of them) dated in one month of an
// exercise (salertaspld), with the text of the rule that raised each one,
// and announces every alert it lists in an "AVISO" box, one after the
// other, at every fill: the first fill, for the login branch and the current
// month, runs before the window shows. It has no export and writes nothing.
#pragma once

#include "shell/reporte_frame.h"

class dlgAlertasGrid : public ReportFrame {
 public:
  enum {
    kIdActualizar = 0,
    kIdAyuda = 3,
    kIdSucursal = 10001,
    kIdEjercicio = 10002,
    kIdPeriodo = 10003,
  };
  // The result column of the alert's text, which each "AVISO" box carries.
  static constexpr int kColumnaAlerta = 3;

  explicit dlgAlertasGrid(wxWindow* parent);

 protected:
  SqlCall Call() override;
  void LoadRows(PGresult*& result) override;
};
