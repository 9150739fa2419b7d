// "Prestamos": the loans (drawdowns) of one branch, or of every branch
// ("<CONSOLIDADO>"), dated in one month of one year, or the loans of one
// member found with "F3-Buscar". The hub of loan servicing: new individual
// and group loans, editing (also by a double click), renewal (module 511),
// restructure (module 512) and copy of the chosen loan, and its printed
// forms (application, amortisation table, promissory note, contract,
// verification, checklist; the whole group loan's application, table,
// promissory note and contract are bound to ids no tool carries). The
// chosen loan's file: its documents, change log, status ruling
// ("Dictamen"), instalments and, for a member's loan of a group loan, the
// members' loans ("Integrantes"). The write-off (module 518) is bound to an
// id no tool carries.
//
// The grid's hidden first column holds each row's loan id; its last column
// ("Clasificación") reads "GRUPAL" for a member's loan of a group loan,
// which opens in the group loan window. After a command the list refills in
// the mode it was showing (the month, or the member); after a renewal,
// restructure or copy the new loan is the chosen row when the list shows
// it.
#pragma once

#include <functional>

#include "listaprestamos.h"

class dlgPrestamoGrid : public ListaPrestamosPeriodo {
 public:
  explicit dlgPrestamoGrid(wxWindow* parent);

  enum {
    kIdBuscar = 0,
    kIdIndividual = 1,
    kIdActualizar = 2,
    kIdGrupal = 3,
    kIdEditar = 4,
    kIdSolicitudInd = 7,
    kIdSolicitudGrupal = 8,
    kIdTablaInd = 9,
    kIdTablaGrupal = 10,
    kIdPagareInd = 11,
    kIdPagareGrupal = 12,
    kIdContratoInd = 13,
    kIdContratoGrupal = 14,
    kIdVerificacion = 16,
    kIdRenovacion = 17,
    kIdReestructura = 18,
    kIdAyuda = 20,
    kIdDocumentacion = 21,
    kIdCheckList = 22,
    kIdLogPrestamo = 23,
    kIdCastigar = 24,
    kIdDictamen = 25,
    kIdIntegrantes = 26,
    kIdAmortizaciones = 27,
    kIdCopiar = 28,
  };
  enum {
    kColId = 0, kColSolicitud, kColReferencia, kColFecha, kColEstatus, kColClave, kColNombre, kColMonto,
    kColClasificacion
  };

  wxToolBar* barra1 = nullptr;              // loans: new, edit, renew, restructure
  wxToolBar* barraMantenimiento = nullptr;  // the loan's file and its copy
  wxToolBar* barra2 = nullptr;              // printed forms

  // The loans of the branch, year and month of the filters.
  void LlenaGrid() override;
  // The loans of the branch and member claveCliente.
  void LlenaGridCliente() override;
  // The chosen row is a member's loan of a group loan.
  bool EsGrupal() const;

  void OnNuevoIndividual(wxCommandEvent& event);
  void OnEditar(wxCommandEvent& event) override;
  void OnRenovacion(wxCommandEvent& event);
  void OnReestructura(wxCommandEvent& event);
  void OnCopiar(wxCommandEvent& event);
  void OnMantenimiento(wxCommandEvent& event);
  void OnCastigar(wxCommandEvent& event);
  void OnPrestamoIntegrante(wxCommandEvent& event);
  void OnFormato(wxCommandEvent& event);

 private:
  void Construye();
  // The chosen loan of a command, traced with its classification: 0, after
  // the box, without one.
  long ElegidoComando();
  // Renewal (true) or restructure of the chosen loan: its balance, the
  // question and `hace`, which makes the new loan from the chosen one. The
  // loan to show afterwards; 0 when none was chosen or its balance failed.
  long Transforma(bool renovacion, const std::function<int(long)>& hace);
  // The write-off of the chosen loan in its own window; the loan, or 0
  // when none was chosen.
  long Castiga();
  // The new loan a renewal, restructure or copy made (`hecho`), announced;
  // a failure is shown and keeps `id`.
  template <class F>
  long Registra(long id, F&& hecho);
};
