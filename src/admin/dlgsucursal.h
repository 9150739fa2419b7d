// "Sucursal": the editor of one branch (gSucursales) on four pages:
// "Generales" (names, tax id, officers, address and region), "Comité y
// Consejo de Admin.", "Tasas y Leyendas" (levels, tax rates, exempt
// amounts, share, receipt legend, reserve) and "Parametros" (status, the
// centralised flag, homoclave, the branch's database, version and the
// password and inactivity settings). -1 opens a new branch; another number
// is the branch's position in gSucursales in id order (past the end: the
// editor says so and does not open). Rates and percentages keep every digit
// typed; amounts are rounded to cents; a value that is not a number is
// refused with a message naming its field.
#pragma once

#include <vector>
#include <wx/dialog.h>

#include "data/records/sucursal.h"
#include "domicilio.h"

class wxCheckBox;
class wxNotebook;
class wxOwnerDrawnComboBox;
class wxScrolledWindow;
class wxTextCtrl;

class dlgSucursal : public wxDialog {
 public:
  dlgSucursal(wxWindow* parent, int row);
  ~dlgSucursal() override;

  enum { kIdEtiqueta = 10004, kIdTexto = 10005, kIdColonia = 10006, kIdMunicipio = 10007, kIdEstado = 10008,
         kIdRegion = 10009, kIdAyuda = 10010, kIdGuardar = 10011 };

  bool Abierto() const { return abierto; }
  int ShowModal() override;

  Sucursal sucursal;
  wxNotebook* libro = nullptr;
  ListasDomicilioAdmin domicilio;
  wxOwnerDrawnComboBox* cbRegion = nullptr;
  // Generales
  wxTextCtrl *txtNombre = nullptr, *txtRazonSocial = nullptr, *txtRFC = nullptr, *txtGerente = nullptr,
             *txtContador = nullptr, *txtCalle = nullptr, *txtNoExt = nullptr, *txtNoInt = nullptr,
             *txtCP = nullptr, *txtTelefono = nullptr;
  // Comité y Consejo
  wxTextCtrl *txtGerenteGeneral = nullptr, *txtContadorGeneral = nullptr, *txtPresidenteConsejo = nullptr,
             *txtPresidenteVigilancia = nullptr;
  // Tasas y Leyendas
  wxTextCtrl *txtNivelOperaciones = nullptr, *txtNivelPrudencial = nullptr, *txtTasaIVA = nullptr,
             *txtTasaISR = nullptr, *txtParteExentaISR = nullptr, *txtTasaIDE = nullptr,
             *txtParteExentaIDE = nullptr, *txtParteSocial = nullptr, *txtLeyenda = nullptr,
             *txtReserva = nullptr;
  // Parametros
  wxCheckBox *chkEstatus = nullptr, *chkCentralizado = nullptr;
  wxTextCtrl *txtHomoclave = nullptr, *txtHost = nullptr, *txtDB = nullptr, *txtEsquema = nullptr,
             *txtVersion = nullptr, *txtDiasPassword = nullptr, *txtIntentos = nullptr, *txtMinutos = nullptr;

  void OnGuardar(wxCommandEvent& event);
  void OnEstadoSelected(wxCommandEvent& event);
  void OnMunicipioSelected(wxCommandEvent& event);
  void OnColoniaSelected(wxCommandEvent& event);
  void OnRegionSelected(wxCommandEvent& event);

 private:
  bool abierto = true;
  void Muestra();
};
