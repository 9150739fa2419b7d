// "Conciliación de cuenta de banco": the movements of a bank account in one
// month (sconciliacionbancaria) with their reconciled flag in the tick
// column "*", the opening balance, the deposits and withdrawals already
// reconciled and the closing balance they give; the flags the user changed
// are registered together (uconciliado, one transaction: all or none), and
// the reconciliation the database composes (rconciliacionxml: balances,
// pending items, the difference with the statement's balance) is exported
// as "conciliacion.pdf" and "conciliacion.xls".
//
// The exercise and period boxes start at the current year and month; the
// table fills on F2 once an account is chosen. The
// exports send the filters of the last fill (what the table shows), never
// the boxes as they were edited since. Answering No to "Registrar ?" keeps
// the ticks; a registration that fails leaves every flag as it was in the
// database and the ticks in the table.
#pragma once

#include "shell/reporte_frame.h"

class wxCheckBox;
class wxTextCtrl;

class dlgConciliacion : public ReportFrame {
 public:
  explicit dlgConciliacion(wxWindow* parent);

  enum { kIdActualizar = 0, kIdRegistrar = 1, kIdPDF = 2, kIdCSV = 3, kIdSucursal = 5, kIdCuenta = 6,
         kIdAyuda = 10, kIdOrden = 11, kIdEjercicio = 12, kIdPeriodo = 13, kIdSerie = 14, kIdSaldo = 15 };
  enum Col { kId = 0, kSucursal = 1, kFecha = 2, kSerie = 3, kTipo = 4, kNo = 5, kBeneficiario = 6,
             kReferencia = 7, kDebe = 8, kHaber = 9, kConciliado = 10, kGuardado = 11 };

  // The values a fill sent, in the order of the calls.
  struct Filtros {
    int sucursal = 0;
    int ejercicio = 0;
    int periodo = 0;
    std::string serie;
    std::string cuenta;
    int orden = 0;
    double saldo = 0;
  };
  Filtros ultimo;
  bool hayFill = false;

  double saldoInicial = 0, depositos = 0, retiros = 0, saldoFinal = 0;
  wxTextCtrl* txtInicial = nullptr;
  wxTextCtrl* txtDepositos = nullptr;
  wxTextCtrl* txtRetiros = nullptr;
  wxTextCtrl* txtFinal = nullptr;

  void OnRegistrar();
  void Exporta(bool pdf);

 protected:
  SqlCall Call() override;
  void LoadRows(PGresult*& result) override;

 private:
  void MuestraTotales();
};
