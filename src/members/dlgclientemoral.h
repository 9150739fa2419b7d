// "Expediente persona moral": the file of a member that is a company. Its
// "Generales" page holds the company's name, tax ids and constitution date
// and its legal representative; there is no work, spouse or photo page of
// its own (the "Foto" page is empty) and "Tipo de Persona:" offers only the
// company type.
//
// The window works on a member id: -1 (or any id below 1) opens a new file;
// another id opens that member, from the member cache gClientes when it
// holds it and from the server otherwise.
//
// Choice lists write their id into the window's record when the user picks
// an entry; the save copies the typed fields into the record, keeps the
// address as the birth place (a company's seat), validates, asks
// "Registrar ?", inserts or updates the member, brings gClientes up to date
// and closes the window. The address cascade and the end of the save are
// the person's file's (formulario.h).
#pragma once

#include <wx/dialog.h>

#include "data/records/cliente.h"
#include "formulario.h"

class wxDateEvent;
class wxDatePickerCtrl;
class wxNotebook;
class wxOwnerDrawnComboBox;
class wxTextCtrl;
class wxToolBar;

class dlgClienteMoral : public wxDialog {
 public:
  dlgClienteMoral(wxWindow* parent, long clienteid);

  enum {
    kIdEtiqueta = 10004,
    kIdTexto = 10005,
    kIdPromotor = 10006,
    kIdSucursal = 10007,
    kIdPersona = 10008,
    kIdEstatus = 10009,
    kIdColonia = 10010,
    kIdMunicipio = 10011,
    kIdEstado = 10012,
    kIdLocalidad = 10013,
    kIdTipoCliente = 10014,
    kIdMotivoIngreso = 10015,
    kIdMedioEntero = 10016,
    kIdOcupacion = 10017,
    kIdMotivoBaja = 10018,
    kIdGuardar = 10019,
    kIdFechaSolicitud = 10020,
    kIdFechaConstitucion = 10021,
    kIdAyuda = 10022,
    kIdNivelRiesgo = 10023,
  };

  wxToolBar* barra = nullptr;
  wxNotebook* libro = nullptr;
  // header
  wxOwnerDrawnComboBox* cmbPromotor = nullptr;
  wxOwnerDrawnComboBox* cmbSucursal = nullptr;
  wxOwnerDrawnComboBox* cmbPersona = nullptr;
  wxTextCtrl* txtNoSolicitud = nullptr;
  wxDatePickerCtrl* dtpFechaSolicitud = nullptr;
  wxTextCtrl* txtClave = nullptr;
  wxOwnerDrawnComboBox* cmbEstatus = nullptr;
  wxOwnerDrawnComboBox* cmbMotivoBaja = nullptr;
  // "    Generales"
  wxTextCtrl* txtRazonSocial = nullptr;
  wxTextCtrl* txtRFC = nullptr;
  wxTextCtrl* txtFIEL = nullptr;
  wxDatePickerCtrl* dtpFechaConstitucion = nullptr;
  wxTextCtrl* txtPaterno = nullptr;
  wxTextCtrl* txtMaterno = nullptr;
  wxTextCtrl* txtNombre = nullptr;
  wxTextCtrl* txtCURP = nullptr;
  wxTextCtrl* txtNoIdentificacion = nullptr;
  wxTextCtrl* txtTipoIdentificacion = nullptr;
  // "Domicilio"
  wxTextCtrl* txtCalle = nullptr;
  wxTextCtrl* txtNoExt = nullptr;
  wxTextCtrl* txtNoInt = nullptr;
  wxOwnerDrawnComboBox* cmbColonia = nullptr;
  wxOwnerDrawnComboBox* cmbLocalidad = nullptr;
  wxOwnerDrawnComboBox* cmbMunicipio = nullptr;
  wxOwnerDrawnComboBox* cmbEstado = nullptr;
  wxTextCtrl* txtCP = nullptr;
  wxTextCtrl* txtEntreCalles = nullptr;
  wxTextCtrl* txtReferencia = nullptr;
  wxTextCtrl* txtTelefono = nullptr;
  wxTextCtrl* txtCorreo = nullptr;
  // "Estadísticos"
  wxOwnerDrawnComboBox* cmbTipoCliente = nullptr;
  wxOwnerDrawnComboBox* cmbMotivoIngreso = nullptr;
  wxOwnerDrawnComboBox* cmbMedioEntero = nullptr;
  // "Observaciones"
  wxTextCtrl* txtObservaciones = nullptr;
  // "Perfil Transacc. (PLD)"
  wxOwnerDrawnComboBox* cmbOcupacion = nullptr;
  wxOwnerDrawnComboBox* cmbNivelRiesgo = nullptr;
  wxTextCtrl* txtMontosEstimados = nullptr;
  wxTextCtrl* txtMontosOperaciones = nullptr;
  wxTextCtrl* txtBaseAnual = nullptr;
  wxTextCtrl* txtTipoOperacion = nullptr;
  wxTextCtrl* txtNaturaleza = nullptr;
  wxTextCtrl* txtOrigenRecursos = nullptr;
  wxTextCtrl* txtDestinoRecursos = nullptr;

  Cliente cliente;        // the file being edited (a copy, never the cached entry)
  long clienteId = 0;     // 0 for a new company
  bool guardado = false;  // a save succeeded and the window closed
  ListasDomicilio domicilio;

  void OnGuardar(wxCommandEvent& event);
  void OnAyuda(wxCommandEvent& event);
  void OnPromotorChanged(wxCommandEvent& event);
  void OnSucursalChanged(wxCommandEvent& event);
  void OnPersonaChanged(wxCommandEvent& event);
  void OnEstatusChanged(wxCommandEvent& event);
  void OnColoniaChanged(wxCommandEvent& event);
  void OnMunicipioChanged(wxCommandEvent& event);
  void OnEstadoChanged(wxCommandEvent& event);
  void OnLocalidadChanged(wxCommandEvent& event);
  void OnTipoClienteChanged(wxCommandEvent& event);
  void OnMotivoIngresoChanged(wxCommandEvent& event);
  void OnMedioEnteroChanged(wxCommandEvent& event);
  void OnOcupacionChanged(wxCommandEvent& event);
  void OnMotivoBajaChanged(wxCommandEvent& event);
  void OnNivelRiesgoChanged(wxCommandEvent& event);
  void OnFechaSolicitudChanged(wxDateEvent& event);
  void OnFechaConstitucionChanged(wxDateEvent& event);

 private:
  void Construye(bool existente);
  void ConstruyeEncabezado(bool existente);
  void ConstruyeGenerales(wxWindow* pagina);
  void ConstruyeDomicilio(wxWindow* pagina);
  void ConstruyeEstadisticos(wxWindow* pagina);
  void ConstruyeObservaciones(wxWindow* pagina);
  void ConstruyePLD(wxWindow* pagina);
  void Enlaza();

  // Finds the member of the id: true with the record filled.
  bool LeeCliente(long clienteid);
  void AbreNuevo();
  void MuestraCliente();
  // Copies the typed fields into the record, as the save reads them.
  void CopiaCampos();
  // The branch's next member key into the record and "No. de Cliente:".
  void AsignaClave();
  // Rollback and the "Error" box; the window stays.
  void MuestraError(const wxString& texto);
};
