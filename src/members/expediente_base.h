// What the person's member file (dlgCliente, expediente.h) and the
// company's (dlgClienteMoral, dlgclientemoral.h) have in common: the header
// (promoter, branch, person type, application, key, status, leaving
// reason), the names and identification, the home address, the statistics
// lists both offer, the notes, the transaction profile (PLD), the catalogue
// lists' reactions, the opening of a new or an existing file and the save.
//
// Each window gives its own control ids (ExpedienteBase::Ids) and builds its
// own pages with the pieces below; what only one of them has stays in it.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>
#include <wx/dialog.h>
#include <wx/string.h>

#include "data/records/cliente.h"
#include "formulario.h"

class wxBoxSizer;
class wxDateEvent;
class wxDatePickerCtrl;
class wxNotebook;
class wxOwnerDrawnComboBox;
class wxStaticBoxSizer;
class wxTextCtrl;
class wxToolBar;

class ExpedienteBase : public wxDialog {
 public:
  // The ids both files give their labels, their text boxes and the first
  // lists of their header.
  enum {
    kIdEtiqueta = kIdEtiquetaFormulario,
    kIdTexto = kIdTextoFormulario,
    kIdPromotor = 10006,
    kIdSucursal = 10007,
    kIdPersona = 10008,
    kIdEstatus = 10009,
  };

  // The ids each window gives the other controls and commands both have.
  struct Ids {
    int colonia;
    int municipio;
    int estado;
    int localidad;
    int tipoCliente;
    int motivoIngreso;
    int medioEntero;
    int ocupacion;
    int motivoBaja;
    int guardar;
    int fechaSolicitud;
    int ayuda;
    int nivelRiesgo;
  };

  // ---- controls (a window leaves null the ones it lacks)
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
  // "    Generales": the person, or the company's legal representative
  wxTextCtrl* txtPaterno = nullptr;
  wxTextCtrl* txtMaterno = nullptr;
  wxTextCtrl* txtNombre = nullptr;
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

  // ---- state
  Cliente cliente;        // the file being edited (a copy, never the cached entry)
  long clienteId = 0;     // 0 for a new member
  bool guardado = false;  // a save succeeded and the window closed
  ListasDomicilio domicilio;  // the home-address lists

  // ---- reactions both files share
  void OnAyuda(wxCommandEvent& event);
  void OnSucursalChanged(wxCommandEvent& event);
  void OnPersonaChanged(wxCommandEvent& event);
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

  // The new member's promoter: the logged-in user, when in the user list.
  void SetPromotorUsuario();

 protected:
  ExpedienteBase(wxWindow* parent, const wxString& titulo, const Ids& ids, bool consulta);

  // The consultation of a file: no save, no catalogue tools.
  bool Consulta() const { return consulta_; }

  // Finds the member of the id, from gClientes when `usaCache` and it holds
  // it, otherwise from the server: true with the record filled.
  bool LeeCliente(long clienteid, bool usaCache);
  // After the member was read and the window built: an existing file shown
  // (its branch fixed), otherwise a new one; F1 and, with a save, F10; the
  // focus on the first name; the member's notices.
  void Presenta(bool existente);
  // A new file: the next application number, the session's branch and the
  // user as promoter.
  virtual void AbreNuevo();
  // The application number a new file shows and the key a member without
  // one is given when it turns active: the windows that save draw them
  // (Cliente::NextNoSolicitud, NextClave); the consultation, which saves
  // nothing, only shows what the next draw would give.
  virtual int SolicitudSiguiente() = 0;
  virtual const char* ClaveSiguiente() = 0;
  virtual void MuestraCliente() = 0;
  // The save's first steps: every typed value into the record.
  virtual void LeeControles() = 0;

  // ---- building
  // The window's sizer with the tool bar ("F10-Guardar" unless consulted;
  // `ayudaGuardar` its tip).
  wxBoxSizer* IniciaVentana(const wxString& ayudaGuardar);
  // The header's group box: the rows `borde` pixels apart, "Tipo de
  // Persona:" offering `personas` and "Estatus:" `estatus`.
  wxStaticBoxSizer* ConstruyeEncabezado(int borde, const std::vector<wxString>& personas,
                                        const std::vector<wxString>& estatus);
  // The statuses "Estatus:" offers for the file as opened (formulario.h),
  // each traced with the member's status when `traza`.
  std::vector<wxString> EstatusDeLista(bool nuevo, bool traza) const;
  // The address rows from "Calle:" to "Referencia Domicilio:", with the
  // colonies' catalogue tool when `idCatalogoColonias` is not 0.
  void ConstruyeDomicilio(Rejilla& r, int idCatalogoColonias);
  // "Observaciones:", `alto` pixels high when not 0.
  void ConstruyeObservaciones(wxWindow* pagina, int alto);
  void ConstruyePLD(wxWindow* pagina);
  // The address lists tied together, every list as wide as its longest
  // entry (these and the window's `propias`), the sizer set, the window
  // fitted to the screen and the shared reactions bound.
  void TerminaVentana(wxBoxSizer* raiz, std::initializer_list<wxOwnerDrawnComboBox*> propias);

  // ---- showing the record
  // Header, names and identification.
  void MuestraEncabezado();
  // Street, numbers, the address lists, cross streets, reference and e-mail.
  void MuestraDomicilio();
  // The statistics lists both have, the notes, the occupation, the last
  // leaving reason and (when the window has it) the transaction profile.
  void MuestraPerfil();

  // ---- reading the controls, in the order the save reads them
  // Application number, key and names.
  void LeeNombres();
  // RFC, CURP, identification number and type.
  void LeeIdentificacion();
  // Street, numbers, cross streets and reference.
  void LeeDomicilio();
  // The FIEL and the transaction profile.
  void LeePerfil();

  // ---- commands
  // The status picked into the record (a leaving opens "Motivo Baja:"):
  // its id, 0 when the text names none.
  int EligeEstatus();
  // The branch's next member key into the record and the key's box.
  void AsignaClave();
  // The save: the controls into the record, then RegistraCliente. True when
  // the member was written (clienteId and guardado then set).
  bool Guarda();
  // Errors of a command: rollback, then the "Error" box; the window stays.
  void MuestraError(const wxString& texto);

 private:
  Ids ids_;
  bool consulta_;
};
