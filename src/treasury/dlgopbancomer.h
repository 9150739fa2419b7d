// "Ordenes de pago bancomer": the authorised loans not yet disbursed of a
// branch and a group (sopbancomer; 0 all), with the fields of the bank's
// payment-order file that the database composes. The ticked loans are
// disbursed by " Ordenes de pago" (fdispersacreditoopbancomer, with the
// checkbook of the bank account the movements list chose), all of them in
// one transaction, and written to "opbancomer.csv" (UTF-8, "|" between
// fields, CR LF) for the bank.
//
// All or nothing: the file is written under a temporary name before the
// COMMIT and takes its name after it; a loan the server refuses rolls every
// loan back, writes no file and names the loan. A ticked row with a "|"
// or a line break in a field of the file is refused before anything is
// sent. An account that is no checkbook refuses to open.
#pragma once

#include "shell/reporte_frame.h"

class wxTextCtrl;

class dlgOPBancomer : public ReportFrame {
 public:
  // `cuenta`: the bank account number the bank movements list chose.
  dlgOPBancomer(wxWindow* parent, wxString cuenta);

  enum { kIdOrdenes = 10005, kIdActualizar = 10006, kIdSucursal = 10007, kIdAyuda = 10008, kIdFecha = 10009,
         kIdBuscar = 10010, kIdGrupo = 10011 };
  // Columns: the 18 first and kGrupo, kPromotor go to the file.
  enum Col { kNombre = 9, kReferencia = 1, kImporteTexto = 7, kMarca = 18, kContrato = 19, kPrestamo = 20,
             kCliente = 22, kImporte = 23, kGrupo = 26, kPromotor = 27, kColumnas = 29 };

  // The file's header line.
  static const char* const kEncabezado;

  int chequeraId = 0;
  wxTextCtrl* txtGrupo = nullptr;

  // False when the account named no checkbook: ShowModal returns at once.
  bool Abierto() const { return chequeraId > 0; }
  int ShowModal() override;

  void OnOrdenesPago();
  void OnBuscarGrupo(wxCommandEvent& event);

 protected:
  SqlCall Call() override;
};
