// The compliance officer's alerts (Prevención > "Monitoreo de alertas"):
// dlgMonitoreoPLDGrid lists the alerts the database raised on the operations
// of a branch (or all of them) between two dates (smonitoreopld), fills at
// once for the login branch and today, and exports the list as
// "rmonitoreo.pdf" and "rmonitoreo.csv". Editar, or a double click on a row,
// opens dlgAlertaPLD on that row's alert: its two marks ("Incluir",
// "24 Horas") and observations, saved through the AlertaPLD record
// (ualertapld) in one transaction. The list refills after the review.
//
// Every fill forgets the chosen row: Editar acts on the id of the row
// clicked since the last fill, read when the command runs.
#pragma once

#include "data/records/pld.h"
#include "shell/reporte_frame.h"

class wxCheckBox;
class wxTextCtrl;

class dlgMonitoreoPLDGrid : public ReportFrame {
 public:
  enum {
    kIdActualizar = 0,
    kIdEditar = 1,
    kIdSucursal = 3,
    kIdAyuda = 4,
    kIdFechaInicial = 5,
    kIdFechaFinal = 6,
    kIdPdf = 7,
    kIdCsv = 8,
  };
  explicit dlgMonitoreoPLDGrid(wxWindow* parent);

  // The alert id of the chosen row; -1 when no row is chosen.
  int AlertaElegida() const;

  void OnEditar(wxCommandEvent& event);
  void OnGridCellLeftDClick(wxGridEvent& event);

 protected:
  SqlCall Call() override;
};

class dlgAlertaPLD : public wxDialog {
 public:
  enum { kIdGuardar = 10005, kIdObservaciones = 10006, kIdAyuda = 10007, kIdIncluir = 10008,
         kIdVeinticuatro = 10009 };
  static constexpr int kMaximoObservaciones = 1024;

  // The review of alert `alertaId` (-1: none).
  dlgAlertaPLD(wxWindow* parent, int alertaId);

  AlertaPLD alerta;
  wxCheckBox* chkIncluir = nullptr;
  wxCheckBox* chkVeinticuatro = nullptr;
  wxTextCtrl* txtObservaciones = nullptr;

  void OnGuardar(wxCommandEvent& event);
};
