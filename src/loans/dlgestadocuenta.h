// The loan account statement (Caja > Reportes > Estado de cuenta): the
// teller finds a member by key (typed, or chosen in the member search), sees
// the member's loans, clicks one and gets its statement between two dates,
// as an A4 PDF or as the same markup saved as "estadocuenta.xls". The
// database composes the whole statement (festadocuentaxml in
// db/loans/funciones/616_estado_cuenta.sql); the window only lists the loans
// and hands the statement on. A member's current notice is shown when the
// member is found.
//
// The table is filled only by the search: there is no refresh tool and no
// F2. A search that ends without a member empties the table, so that no
// loan of the previous member can be chosen by mistake.
#pragma once

#include "shell/reporte_frame.h"

class dlgEstadoCuenta : public ReportFrame {
 public:
  enum {
    kIdClave = 10004,
    kIdBuscar = 10005,
    kIdPDF = 10007,
    kIdFechaInicial = 10009,
    kIdLeyenda = 10010,
    kIdXLS = 10011,
    kIdFechaFinal = 10012,
    kIdLiquidacion = 10013,
    kIdNombre = 10014,
  };
  explicit dlgEstadoCuenta(wxWindow* parent);

  wxTextCtrl* clave = nullptr;
  wxTextCtrl* nombre = nullptr;
  // The member found by the last search and the loan clicked since (0: none).
  long clienteId = 0;
  long prestamoId = 0;

  void OnBuscar(wxCommandEvent& event);
  void OnPDF(wxCommandEvent& event);
  void OnXLS(wxCommandEvent& event);
  void OnGridCellLeftClick(wxGridEvent& event);

 private:
  // The statement's call for the loan chosen, the two dates and the boxes.
  SqlCall Estado();
  // False, after asking for one, when no loan is chosen.
  bool HayPrestamo();
  // No member: no loan to choose, an empty table and no name.
  void SinSocio();
};
