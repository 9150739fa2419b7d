// "Procesar vencimientos": the investments due today, ticked ("*P") and
// handed one by one to the server, which pays the maturity into the linked
// contract or reinvests it ("*R", ticked at first for the contracts whose
// action at maturity is a reinvestment). Each row is a transaction of its
// own; the list is read again after every committed row, so a row already
// processed is never sent twice.
#pragma once

#include <vector>

#include "shell/reporte_frame.h"

class dlgProcesaInv : public ReportFrame {
 public:
  explicit dlgProcesaInv(wxWindow* parent);

  enum { kIdGuardar = 1 };
  enum Col {
    kId = 0, kClave = 1, kContrato = 2, kTP = 3, kInicio = 4, kVencimiento = 5, kUltPago = 6,
    kTasa = 7, kMonto = 8, kDiasT = 9, kDiasP = 10, kBruto = 11, kISR = 12, kNeto = 13,
    kPromotor = 14, kProcesa = 15, kReinvierte = 16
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
