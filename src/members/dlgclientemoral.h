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
// and closes the window. What it shares with the person's file (header,
// address, lists, profile, opening and save) is ExpedienteBase's
// (expediente_base.h).
#pragma once

#include "expediente_base.h"

class wxDateEvent;
class wxDatePickerCtrl;
class wxTextCtrl;

class dlgClienteMoral : public ExpedienteBase {
 public:
  dlgClienteMoral(wxWindow* parent, long clienteid);

  enum {
    // kIdEtiqueta 10004 to kIdEstatus 10009: ExpedienteBase's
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

  // "    Generales" (the representative's names and ids are the base's)
  wxTextCtrl* txtRazonSocial = nullptr;
  wxDatePickerCtrl* dtpFechaConstitucion = nullptr;
  // "Domicilio"
  wxTextCtrl* txtTelefono = nullptr;

  void OnGuardar(wxCommandEvent& event);
  void OnPromotorChanged(wxCommandEvent& event);
  void OnEstatusChanged(wxCommandEvent& event);
  void OnFechaConstitucionChanged(wxDateEvent& event);

 private:
  void Construye(bool existente);
  void ConstruyeGenerales(wxWindow* pagina);
  void ConstruyeDomicilio(wxWindow* pagina);
  void ConstruyeEstadisticos(wxWindow* pagina);

  void MuestraCliente() override;
  // Copies the typed fields into the record, as the save reads them.
  void LeeControles() override;
  // The numbers a new or newly active member shows are drawn.
  int SolicitudSiguiente() override;
  const char* ClaveSiguiente() override;
};
