// "Balanza de Comprobación": the trial balance of one branch or of all
// ("<CONSOLIDADO>"), for a period of an exercise (13: the closing entries)
// or for a range of dates (" Por Fechas"): every account row of sbalanza
// with its initial balance, debits, credits and final balance, the title
// accounts (those without a parent) shaded and marked "*", and the SUMAS of
// their debits and credits. Exports: a PDF of the rows with the SUMAS ruled
// off in bold and the signature block (GERENTE and CONTADOR with the
// branch's names), a "|" text, and the debtor/creditor statement the
// database composes (fbalanzaxml, rendered; fbalanzaxml2, saved as
// "balanzada.xls"). Every export and the drill-down use the filters of the
// last refresh. A double click on an account opens its ledger for the same
// period or dates and branch.
#pragma once

#include "shell/reporte_frame.h"

class dlgBalanzaGrid : public ReportFrame {
 public:
  explicit dlgBalanzaGrid(wxWindow* parent);

  enum { kIdActualizar = 10010, kIdPdf, kIdCsv, kIdDeudorAcreedor, kIdCsvDeudorAcreedor, kIdSucursal,
         kIdEjercicio, kIdPeriodo, kIdFechaInicial, kIdFechaFinal, kIdPorFechas };
  enum { kColCuenta = 0, kColNombre, kColSaldoInicial, kColDebe, kColHaber, kColSaldoFinal };

  double totalDebe = 0;
  double totalHaber = 0;

  // The ledger of the double-clicked account; nothing on the totals line.
  void OnAuxiliar(wxGridEvent& event);
  // " Por Fechas": the pickers or the exercise and period become editable.
  void OnPorFechas(wxCommandEvent& event);

  // The statement's call (fbalanzaxml or fbalanzaxml2) for the last refresh.
  SqlCall LlamadaEstado(const char* funcion) const;

 protected:
  SqlCall Call() override;
  void LoadRows(PGresult*& result) override;
};
