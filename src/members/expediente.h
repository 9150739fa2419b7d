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
// ExpedientePersona holds what the file shares with its consultation
// variant dlgClienteCons (expediente_cons.h): fewer fields, no save. Only
// dlgCliente has the save, the catalogue tools and the lists the
// consultation lacks, so nothing of them is within the consultation's
// reach. What the file shares with the company's (header, address, lists,
// profile, opening and save) is ExpedienteBase's (expediente_base.h).
#pragma once

#include <wx/string.h>

#include "expediente_base.h"

class wxCheckBox;
class wxDateEvent;
class wxDatePickerCtrl;
class wxOwnerDrawnComboBox;
class wxStaticBitmap;
class wxTextCtrl;

class ExpedientePersona : public ExpedienteBase {
 public:
  // Ids of the window's controls and commands.
  enum {
    // kIdEtiqueta 10004 to kIdEstatus 10009: ExpedienteBase's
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

  // ---- controls of its own (the consultation variant leaves the ones it
  // lacks null; the shared ones are ExpedienteBase's)
  // "    Generales"
  wxDatePickerCtrl* dtpFechaNacimiento = nullptr;
  wxTextCtrl* txtEdad = nullptr;
  wxOwnerDrawnComboBox* cmbMunicipioNacimiento = nullptr;
  wxOwnerDrawnComboBox* cmbEstadoNacimiento = nullptr;
  wxOwnerDrawnComboBox* cmbPais = nullptr;
  wxOwnerDrawnComboBox* cmbNacionalidad = nullptr;
  wxOwnerDrawnComboBox* cmbSexo = nullptr;
  // "Domicilio"
  wxTextCtrl* txtTelefonoCasa = nullptr;
  wxTextCtrl* txtCelular = nullptr;
  wxTextCtrl* txtTelefonoRecados = nullptr;
  // "Estadísticos"
  wxOwnerDrawnComboBox* cmbEstadoCivil = nullptr;
  wxOwnerDrawnComboBox* cmbRegimen = nullptr;
  wxOwnerDrawnComboBox* cmbNivelEstudio = nullptr;
  wxOwnerDrawnComboBox* cmbTipoVivienda = nullptr;
  wxTextCtrl* txtTiempoVivienda = nullptr;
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
  // "Foto"
  wxStaticBitmap* foto = nullptr;
  // The occupation ("Perfil Transacc. (PLD)", or "Trabajo" in the
  // consultation variant) is the base's cmbOcupacion.

  // ---- state
  Cliente conyuge;        // the spouse's look-up
  wxString claveConyuge;  // the spouse's key found when the file opened

  // ---- reactions
  void OnPromotorChanged(wxCommandEvent& event);
  void OnEstatusChanged(wxCommandEvent& event);
  void OnMunicipioNacimientoChanged(wxCommandEvent& event);
  void OnEstadoNacimientoChanged(wxCommandEvent& event);
  void OnSexoChanged(wxCommandEvent& event);
  void OnEstadoCivilChanged(wxCommandEvent& event);
  void OnRegimenChanged(wxCommandEvent& event);
  void OnNivelEstudioChanged(wxCommandEvent& event);
  void OnTipoViviendaChanged(wxCommandEvent& event);
  void OnEmpresaChanged(wxCommandEvent& event);
  void OnOcupacionConyugeChanged(wxCommandEvent& event);
  void OnEmpresaConyugeChanged(wxCommandEvent& event);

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

  // The key of a member, by id, into claveConyuge ("" when none).
  void BuscaClaveCliente(long id);

 protected:
  enum class Modo { Expediente, Consulta };
  // Reads the member and builds the window; the window that derives
  // binds its own commands, then opens the file with Abre.
  ExpedientePersona(wxWindow* parent, long clienteid, Modo modo);
  // Shows the member read, or a new file (ExpedienteBase::Presenta).
  void Abre();

  void ListaEmpresas(wxOwnerDrawnComboBox* lista, bool porNombre);

 private:
  void Construye();
  void ConstruyeGenerales(wxWindow* pagina);
  void ConstruyeDomicilio(wxWindow* pagina);
  void ConstruyeEstadisticos(wxWindow* pagina);
  void ConstruyeTrabajo(wxWindow* pagina);
  void ConstruyeConyuge(wxWindow* pagina);
  void ConstruyeFoto(wxWindow* pagina);
  void Enlaza();

  // A new file: the base's, with no regime to pick and age 0.
  void AbreNuevo() override;
  void MuestraCliente() override;
  // The save's first steps: every typed value into the record.
  void LeeControles() override;
  // Shows a picture file stretched to 320 x 240; false when it does not load.
  bool MuestraFoto(const wxString& archivo);

  void ListaRegimenes();
  void ListaMunicipios(wxOwnerDrawnComboBox* lista);

  bool existente_ = false;  // Abre shows a member (else a new file)
};

// The member file itself: the consultation's fields and reactions, and the
// save, the country of birth and nationality, the catalogue tools.
class dlgCliente : public ExpedientePersona {
 public:
  dlgCliente(wxWindow* parent, long clienteid);

  // F10: the save.
  void OnGuardar(wxCommandEvent& event);
  void OnPaisChanged(wxCommandEvent& event);
  void OnNacionalidadChanged(wxCommandEvent& event);
  void OnCatalogoEmpresas(wxCommandEvent& event);
  void OnCatalogoColonias(wxCommandEvent& event);

 protected:
  // The numbers a new or newly active member shows are drawn.
  int SolicitudSiguiente() override;
  const char* ClaveSiguiente() override;
};

// Opens the file of a member (-1: a new one) modally over `parent`.
void AbreExpedienteCliente(wxWindow* parent, long clienteid);
