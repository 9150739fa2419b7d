// "Parametros de prevención": the institution's anti-money-laundering
// parameters (one row of parametropld, kept in gParametrosPLD): the
// supervisor's and the entity's keys, the compliance agent, the dollar
// amount of a relevant operation and the settings of the unusual and
// worrying operations. The window edits the entry with the lowest id; when
// the institution has none yet, a save inserts the first one.
#pragma once

#include <wx/dialog.h>

#include "data/records/pld.h"

class wxCheckBox;
class wxTextCtrl;

class dlgParametrosPrevencion : public wxDialog {
 public:
  explicit dlgParametrosPrevencion(wxWindow* parent);
  ~dlgParametrosPrevencion() override;

  enum { kIdAyuda = 10006, kIdGuardar = 10007 };

  ParametroPld parametros;
  wxTextCtrl* txtClaveOrganoSupervisor = nullptr;
  wxTextCtrl* txtNombreAgente = nullptr;
  wxTextCtrl* txtPaternoAgente = nullptr;
  wxTextCtrl* txtMaternoAgente = nullptr;
  wxTextCtrl* txtRFCAgente = nullptr;
  wxTextCtrl* txtCURPAgente = nullptr;
  wxTextCtrl* txtClaveEntidad = nullptr;
  wxTextCtrl* txtMontoUSD = nullptr;
  wxTextCtrl* txtAbonosPeriodo = nullptr;
  wxCheckBox* chkLiquidacionPeriodo = nullptr;
  wxCheckBox* chkConsiderarNivelRiesgo = nullptr;
  wxCheckBox* chkValidarUsuarios = nullptr;

  void OnGuardar(wxCommandEvent& event);

 private:
  void Carga();
};
