// "Prestamos Ministrados": the loans paid out in tranches, each with its
// number of tranches, its amount, what has been disbursed and what is still
// to disburse. Opens a loan in the individual loan editor with its tranche
// count, starts a new loan with tranches, and prints the chosen loan's
// application, amortisation table, promissory note and contract for that
// loan alone, with the session's branch.
//
// No menu item carries this window's command (38); the option registry
// opens it for that command. It shares the loan list's grid, choice, row
// checks and printed forms.
#pragma once

#include "listaprestamos.h"

class wxToolBar;

class dlgPrestamoGridM : public ListaPrestamos {
 public:
  explicit dlgPrestamoGridM(wxWindow* parent);

  enum {
    kIdIndividual = 0,
    kIdActualizar = 1,
    kIdGrupal = 2,
    kIdEditar = 3,
    kIdSolicitudInd = 6,
    kIdTablaInd = 7,
    kIdPagareInd = 8,
    kIdContratoInd = 9,
    kIdAyuda = 11,
  };
  enum {
    kColId = 0, kColSolicitud, kColReferencia, kColFecha, kColNombre, kColMinistraciones, kColMonto,
    kColMinistrado, kColPorMinistrar
  };

  wxToolBar* barra = nullptr;

  void LlenaGrid() override;

  void OnNuevoIndividual(wxCommandEvent& event);
  void OnEditar(wxCommandEvent& event) override;
  void OnFormato(wxCommandEvent& event);
};
