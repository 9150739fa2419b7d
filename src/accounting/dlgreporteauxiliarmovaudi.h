// "Auxiliar de Movimientos para Auditoria": the movements of a range of
// ledger accounts between two dates, for one branch or all of them
// ("<CONSOLIDADO>", 0), as the auditors ask for them: one row per journal
// line with its reference and branch, its debit and credit, in the order
// the server gives (rauxiliarmovaudi); no balances, no totals. Exported as
// "auxiliarmovimientos.csv"; it has no PDF.
#pragma once

#include "accounting/auxiliar_movimientos.h"

class dlgReporteAuxiliarMovAudi : public AuxiliarMovimientos {
 public:
  explicit dlgReporteAuxiliarMovAudi(wxWindow* parent);

 protected:
  SqlCall Call() override;
};
