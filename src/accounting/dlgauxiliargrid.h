// "Auxiliar": the ledger of one account (with its sub-accounts) for one
// period of an exercise, or for a range of dates, of one branch or of all
// (branch 0): each movement with its entry's date, series, type, number and
// concept, the balance before and after it (the database runs it from the
// trial balance's initial balance, by the account's nature), and the sums
// of the debits and credits. A double click on a movement opens its entry
// in the journal-entry editor.
//
// The ledger has no filters: its opener gives them and it fills itself once,
// when it is built (sauxiliar). Its title, the PDF's and the text export's
// name the account, its name, the period or dates and the branch.
#pragma once

#include <string>

#include "data/fecha.h"
#include "shell/reporte_frame.h"

class dlgAuxiliarGrid : public ReportFrame {
 public:
  // One period (1-12; 13 the exercise's closing entries).
  dlgAuxiliarGrid(wxWindow* parent, const wxString& cuenta, int ejercicio, int periodo, int sucursalId);
  // A range of dates, both included.
  dlgAuxiliarGrid(wxWindow* parent, const wxString& cuenta, const Fecha& desde, const Fecha& hasta,
                  int sucursalId);

  enum { kIdPdf = 0, kIdCsv = 1 };
  // The entry's id: the last column, hidden.
  enum { kColFecha = 0, kColSerie, kColTipo, kColNumero, kColConcepto, kColSaldoInicial, kColDebe, kColHaber,
         kColSaldoFinal, kColPoliza };

  const std::string cuenta;
  const int ejercicio;
  const int periodo;
  const bool porFechas;
  const Fecha desde, hasta;  // by dates only
  const int sucursal;
  double totalDebe = 0;
  double totalHaber = 0;

  // The ledger shown modally over `parent`, the wait cursor only while it
  // fills: the drill-down of the statements that open it.
  static void Muestra(wxWindow* parent, const wxString& cuenta, int ejercicio, int periodo, int sucursalId);
  static void Muestra(wxWindow* parent, const wxString& cuenta, const Fecha& desde, const Fecha& hasta,
                      int sucursalId);

  // "1101 CAJA - Ejercicio 2024 Periodo 2 - MATRIZ".
  wxString Descripcion() const;
  // The movement's entry in the journal-entry editor; nothing for the
  // totals line or an empty row.
  void OnPoliza(wxGridEvent& event);

 protected:
  SqlCall Call() override;
  void LoadRows(PGresult*& result) override;

 private:
  dlgAuxiliarGrid(wxWindow* parent, const wxString& cuenta, int ejercicio, int periodo, const Fecha& desde,
                  const Fecha& hasta, bool porFechas, int sucursalId);
};
