// The file of an individual member (a person), "Expediente persona fisica":
// a header and eight pages showing every column of the member's record, the
// save (F10), the address and catalogue cascades, the identifiers the
// server derives (age, RFC, CURP), the spouse's look-up, the homonyms and
// the photo.
//
// The window works on a member id, never on a row of a list: -1 (or any id
// below 1) opens a new file; another id opens that member, from the member
// cache gClientes when it holds it and from the server otherwise.
//
// Every choice list writes its id into the window's record when the user
// picks an entry; the save copies the typed fields into the record,
// validates it, asks "Registrar ?", inserts or updates the member in one
// transaction, brings gClientes up to date and closes the window.
//
// dlgClienteCons (expediente_cons.h) is the consultation variant of the
// same window: fewer fields, no save; it shares this class's code.
#pragma once

#include <vector>
#include <wx/dialog.h>
#include <wx/string.h>

#include "data/records/cliente.h"
#include "formulario.h"

class wxCheckBox;
class wxDateEvent;
class wxDatePickerCtrl;
class wxFlexGridSizer;
class wxNotebook;
class wxOwnerDrawnComboBox;
class wxStaticBitmap;
class wxTextCtrl;
class wxToolBar;

class dlgCliente : public wxDialog {
 public:
  dlgCliente(wxWindow* parent, long clienteid);

  // Ids of the window's controls and commands.
  enum {
    kIdEtiqueta = 10004,
    kIdTexto = 10005,
    kIdPromotor = 10006,
    kIdSucursal = 10007,
    kIdPersona = 10008,
    kIdEstatus = 10009,
    kIdMunicipioNacimiento = 10010,
    kIdEstadoNacimiento = 10011,
    kIdColonia = 10012,
    kIdMunicipio = 10013,
    kIdEstado = 10014,
    kIdLocalidad = 10015,
    kIdTipoCliente = 10016,
    kIdSexo = 10017,
    kIdEstadoCivil = 10018,
    kIdRegimen = 10019,
    kIdNivelEstudio = 10020,
    kIdTipoVivienda = 10021,
    kIdMotivoIngreso = 10022,
    kIdMedioEntero = 10023,
    kIdOcupacion = 10024,
    kIdEmpresa = 10026,
    kIdOcupacionConyuge = 10028,
    kIdEmpresaConyuge = 10029,
    kIdMotivoBaja = 10030,
    kIdGuardar = 10031,
    kIdFechaSolicitud = 10032,
    kIdFechaNacimiento = 10033,
    kIdAyuda = 10034,
    kIdBuscarConyuge = 10035,
    kIdRFC = 10037,
    kIdVerFoto = 10038,
    kIdCapturarFoto = 10039,
    kIdBorrarFoto = 10040,
    kIdHomonimos = 10041,
    kIdCURP = 10042,
    kIdCatalogoEmpresas = 10043,
    kIdCatalogoColonias = 10044,
    kIdPais = 10045,
    kIdNacionalidad = 10046,
    kIdNivelRiesgo = 10047,
  };

  // ---- controls (the consultation variant leaves the ones it lacks null)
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
  wxTextCtrl* txtPaterno = nullptr;
  wxTextCtrl* txtMaterno = nullptr;
  wxTextCtrl* txtNombre = nullptr;
  wxDatePickerCtrl* dtpFechaNacimiento = nullptr;
  wxTextCtrl* txtEdad = nullptr;
  wxOwnerDrawnComboBox* cmbMunicipioNacimiento = nullptr;
  wxOwnerDrawnComboBox* cmbEstadoNacimiento = nullptr;
  wxOwnerDrawnComboBox* cmbPais = nullptr;
  wxOwnerDrawnComboBox* cmbNacionalidad = nullptr;
  wxOwnerDrawnComboBox* cmbSexo = nullptr;
  wxTextCtrl* txtRFC = nullptr;
  wxTextCtrl* txtCURP = nullptr;
  wxTextCtrl* txtNoIdentificacion = nullptr;
  wxTextCtrl* txtTipoIdentificacion = nullptr;
  wxTextCtrl* txtFIEL = nullptr;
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
  wxTextCtrl* txtTelefonoCasa = nullptr;
  wxTextCtrl* txtCelular = nullptr;
  wxTextCtrl* txtTelefonoRecados = nullptr;
  wxTextCtrl* txtCorreo = nullptr;
  // "Estadísticos"
  wxOwnerDrawnComboBox* cmbTipoCliente = nullptr;
  wxOwnerDrawnComboBox* cmbEstadoCivil = nullptr;
  wxOwnerDrawnComboBox* cmbRegimen = nullptr;
  wxOwnerDrawnComboBox* cmbNivelEstudio = nullptr;
  wxOwnerDrawnComboBox* cmbTipoVivienda = nullptr;
  wxTextCtrl* txtTiempoVivienda = nullptr;
  wxOwnerDrawnComboBox* cmbMotivoIngreso = nullptr;
  wxOwnerDrawnComboBox* cmbMedioEntero = nullptr;
  // "Trabajo"
  wxCheckBox* chkNegocioPropio = nullptr;
  wxOwnerDrawnComboBox* cmbEmpresa = nullptr;
  wxTextCtrl* txtPuesto = nullptr;
  wxTextCtrl* txtTelefonoTrabajo = nullptr;
  wxTextCtrl* txtHorarioTrabajo = nullptr;
  wxTextCtrl* txtHorarioDomicilio = nullptr;
  wxTextCtrl* txtIngresoMensual = nullptr;
  wxTextCtrl* txtIngresoExtra = nullptr;
  wxTextCtrl* txtGastoMensual = nullptr;
  wxTextCtrl* txtDependientes = nullptr;
  wxTextCtrl* txtEdadesDependientes = nullptr;
  wxTextCtrl* txtCompromisoAhorro = nullptr;
  wxTextCtrl* txtPeriodoAhorro = nullptr;
  // "Conyuge"
  wxTextCtrl* txtConyugeClave = nullptr;
  wxTextCtrl* txtConyugePaterno = nullptr;
  wxTextCtrl* txtConyugeMaterno = nullptr;
  wxTextCtrl* txtConyugeNombre = nullptr;
  wxOwnerDrawnComboBox* cmbConyugeOcupacion = nullptr;
  wxOwnerDrawnComboBox* cmbConyugeEmpresa = nullptr;
  wxTextCtrl* txtConyugePuesto = nullptr;
  // "Observaciones"
  wxTextCtrl* txtObservaciones = nullptr;
  // "Foto"
  wxStaticBitmap* foto = nullptr;
  // "Perfil Transacc. (PLD)" (the consultation variant keeps the
  // occupation on "Trabajo")
  wxOwnerDrawnComboBox* cmbOcupacion = nullptr;
  wxOwnerDrawnComboBox* cmbNivelRiesgo = nullptr;
  wxTextCtrl* txtMontosEstimados = nullptr;
  wxTextCtrl* txtMontosOperaciones = nullptr;
  wxTextCtrl* txtBaseAnual = nullptr;
  wxTextCtrl* txtTipoOperacion = nullptr;
  wxTextCtrl* txtNaturaleza = nullptr;
  wxTextCtrl* txtOrigenRecursos = nullptr;
  wxTextCtrl* txtDestinoRecursos = nullptr;

  // ---- state
  Cliente cliente;        // the file being edited (a copy, never the cached entry)
  Cliente conyuge;        // the spouse's look-up
  wxString claveConyuge;  // the spouse's key found when the file opened
  long clienteId = 0;     // 0 for a new member
  bool guardado = false;  // a save succeeded and the window closed
  ListasDomicilio domicilio;  // the home-address lists (shared with the company file)

  // ---- commands and reactions
  // F10: the save.
  void OnGuardar(wxCommandEvent& event);
  void OnAyuda(wxCommandEvent& event);

  void OnPromotorChanged(wxCommandEvent& event);
  void OnSucursalChanged(wxCommandEvent& event);
  void OnPersonaChanged(wxCommandEvent& event);
  void OnEstatusChanged(wxCommandEvent& event);
  void OnMunicipioNacimientoChanged(wxCommandEvent& event);
  void OnEstadoNacimientoChanged(wxCommandEvent& event);
  void OnColoniaChanged(wxCommandEvent& event);
  void OnMunicipioChanged(wxCommandEvent& event);
  void OnEstadoChanged(wxCommandEvent& event);
  void OnLocalidadChanged(wxCommandEvent& event);
  void OnTipoClienteChanged(wxCommandEvent& event);
  void OnSexoChanged(wxCommandEvent& event);
  void OnEstadoCivilChanged(wxCommandEvent& event);
  void OnRegimenChanged(wxCommandEvent& event);
  void OnNivelEstudioChanged(wxCommandEvent& event);
  void OnTipoViviendaChanged(wxCommandEvent& event);
  void OnMotivoIngresoChanged(wxCommandEvent& event);
  void OnMedioEnteroChanged(wxCommandEvent& event);
  void OnOcupacionChanged(wxCommandEvent& event);
  void OnEmpresaChanged(wxCommandEvent& event);
  void OnOcupacionConyugeChanged(wxCommandEvent& event);
  void OnEmpresaConyugeChanged(wxCommandEvent& event);
  void OnMotivoBajaChanged(wxCommandEvent& event);
  void OnPaisChanged(wxCommandEvent& event);
  void OnNacionalidadChanged(wxCommandEvent& event);
  void OnNivelRiesgoChanged(wxCommandEvent& event);
  void OnCatalogoEmpresas(wxCommandEvent& event);
  void OnCatalogoColonias(wxCommandEvent& event);

  void OnFechaSolicitudChanged(wxDateEvent& event);
  void OnFechaNacimientoChanged(wxDateEvent& event);
  void OnRFC(wxCommandEvent& event);
  void OnCURP(wxCommandEvent& event);
  void OnBuscarConyuge(wxCommandEvent& event);
  void OnHomonimos(wxCommandEvent& event);

  // The photo: shown from the database, captured from a picture file,
  // deleted. Each acts on the server at once, outside the save.
  void OnVerFoto(wxCommandEvent& event);
  void OnCapturarFoto(wxCommandEvent& event);
  void OnBorrarFoto(wxCommandEvent& event);


  // The new member's promoter: the logged-in user, when in the user list.
  void SetPromotorUsuario();
  // The key of a member, by id, into claveConyuge ("" when none).
  void BuscaClaveCliente(long id);

 protected:
  enum class Modo { Expediente, Consulta };
  dlgCliente(wxWindow* parent, long clienteid, Modo modo);
  bool Consulta() const { return modo_ == Modo::Consulta; }

 private:
  Modo modo_;

  void Construye();
  void ConstruyeEncabezado(wxWindow* marco, wxFlexGridSizer* rejilla);
  void ConstruyeGenerales(wxWindow* pagina);
  void ConstruyeDomicilio(wxWindow* pagina);
  void ConstruyeEstadisticos(wxWindow* pagina);
  void ConstruyeTrabajo(wxWindow* pagina);
  void ConstruyeConyuge(wxWindow* pagina);
  void ConstruyeObservaciones(wxWindow* pagina);
  void ConstruyeFoto(wxWindow* pagina);
  void ConstruyePLD(wxWindow* pagina);
  void Enlaza();

  // Finds the member of the id: true with the record filled.
  bool LeeCliente(long clienteid);
  void AbreNuevo();
  void MuestraCliente();
  void RevisaAvisos();
  // The save's first steps: every typed value into the record.
  void LeeControles();
  // Shows a picture file stretched to 320 x 240; false when it does not load.
  bool MuestraFoto(const wxString& archivo);

  // Status ids the "Estatus:" list offers for the file as opened.
  std::vector<int> EstatusPermitidos(bool nuevo) const;
  void ListaRegimenes();
  void ListaMunicipios(wxOwnerDrawnComboBox* lista);
  void ListaEmpresas(wxOwnerDrawnComboBox* lista, bool porNombre);

  // Errors of a command: rollback, then the "Error" box; the window stays.
  void MuestraError(const wxString& texto);
};

// Opens the file of a member (-1: a new one) modally over `parent`.
void AbreExpedienteCliente(wxWindow* parent, long clienteid);
