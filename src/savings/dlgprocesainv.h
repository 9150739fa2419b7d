// "Procesar vencimientos": the investments due today, ticked ("*P") and
// handed one by one to the server, which pays the maturity into the linked
// contract or reinvests it ("*R", ticked at first for the contracts whose
// action at maturity is a reinvestment). Each row shows what the
// investment holds ("Saldo") beside its agreed amount ("Monto"): the
// interest is on what it held. Each row is a transaction of its own; the
// list is read again after every committed row, so a row already
// processed is never sent twice. What the server tells of each row (an
// investment never paid in, cancelled; where the money went) follows
// "Registro Exitoso".
#pragma once

#include <vector>

#include "shell/reporte_frame.h"

class dlgProcesaInv : public ReportFrame {
 public:
  explicit dlgProcesaInv(wxWindow* parent);

  enum { kIdGuardar = 1 };
  enum Col {
    kId = 0, kClave = 1, kContrato = 2, kTP = 3, kProcesa = 4, kReinvierte = 5, kInicio = 6,
    kVencimiento = 7, kUltPago = 8, kTasa = 9, kMonto = 10, kSaldo = 11, kDiasT = 12, kDiasP = 13,
    kBruto = 14, kISR = 15, kNeto = 16, kPromotor = 17
  };

  void OnGuardar();

 private:
  struct Marca {
    wxString id;
    bool reinvierte;
  };
  void Recarga(const std::vector<Marca>& marcas);

 protected:
  SqlCall Call() override;
  void LoadRows(PGresult*& result) override;
};
