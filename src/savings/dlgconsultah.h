// What a member holds, as the cash desk shows it. Nothing here writes to the
// database; every figure is the server's.
//  - dlgConsultaH ("Consulta de Haberes"): the member's savings contracts
//    with their balance today (sconsultasaldocaja); a double click opens
//  - dlgConsultaHD ("Analitico de Haberes"): the movements of one contract
//    (sconsultasaldod), printed under the member and product
//    ("detallemovimientos.pdf") and written as "|" text
//    ("detallemovimientos.csv", UTF-8);
//  - dlgConsultaARR ("Consulta de contratos de arrendamiento") and
//    dlgConsultaARRD ("Analitico de arrendamiento"): the same for the
//    member's leasing contracts (sconsultasaldo_arr, sconsultasaldoarrd;
//    "detallemovimientosarr.pdf" and ".csv").
// The balance inquiry opens dlgConsultaHD on a contract of its own list.
#pragma once

#include <wx/dialog.h>

#include "loans/consulta_prestamos.h"

class TableControl;
class wxGridEvent;

// The analytic of one contract: the frame of the consultation windows with
// the member and product block above the PDF table.
class dlgAnaliticoContrato : public dlgConsulta {
 public:
  dlgAnaliticoContrato(wxWindow* parent, const ConsultaDef& def, long clienteId, const wxString& producto,
                       long contratoId);
  long clienteId;
  wxString producto;  // the product key of the contract ("TP")
  long contratoId;
  // "CLAVE:", "NOMBRE:" and "PRODUCTO:" with their values between empty
  // rows: the block the PDF prints above the movements.
  ReportRows encabezado;
  void OnPdfConsulta() override;

 protected:
  // Loads the member and the product and builds the block; a company member
  // is named by its company name when `razonSocial`, otherwise always by its
  // name fields. Records that cannot be read leave their values empty.
  void ArmaEncabezado(bool razonSocial);
  wxString tituloPdf_;
};

class dlgConsultaHD : public dlgAnaliticoContrato {
 public:
  dlgConsultaHD(wxWindow* parent, long clienteId, const wxString& producto, long contratoId);
};

class dlgConsultaARRD : public dlgAnaliticoContrato {
 public:
  dlgConsultaARRD(wxWindow* parent, long clienteId, const wxString& producto, long contratoId);
};

// A member's contracts of one kind with their balances; a double click opens
// the analytic of the row.
class dlgListaContratos : public wxDialog {
 public:
  long clienteId;
  TableControl* grid = nullptr;
  void FillGrid();
  void OnGridCellLeftDClick(wxGridEvent& event);

 protected:
  dlgListaContratos(wxWindow* parent, const wxString& titulo, long clienteId, const wxString& funcion,
                    const std::vector<TableColumn>& columnas, int columnaSaldo, const wxSize& tamano);
  virtual void AbreAnalitico(const wxString& producto, long contratoId) = 0;

 private:
  wxString funcion_;
};

class dlgConsultaH : public dlgListaContratos {
 public:
  dlgConsultaH(wxWindow* parent, long clienteId);

 protected:
  void AbreAnalitico(const wxString& producto, long contratoId) override;
};

class dlgConsultaARR : public dlgListaContratos {
 public:
  dlgConsultaARR(wxWindow* parent, long clienteId);

 protected:
  void AbreAnalitico(const wxString& producto, long contratoId) override;
};
