// What the balance sheet and the income statement by branch share: the
// statement of one exercise and period side by side for every active
// branch, one row per line of the statement and a column per branch. The
// columns are the active branches when the window opens (a branch
// activated or deactivated later shows after reopening it); the exports
// title their columns with those same names. The call returns one group of
// lines per active branch (texto, importe, sucursalid, clave); each amount
// is placed by its branch id and its line's key, so a group of a branch
// without a column is left out and a column whose branch sent nothing
// stays empty. Without an active branch there is nothing to place: the
// refresh says so. "En Miles:" asks the server for thousands. Exports: a
// landscape PDF table and a "|" text, both of the last refresh. The PDF
// keeps every figure on paper whatever the number of branches: the branch
// columns go in groups of as many as fit one page beside the line names,
// each group on pages of its own that repeat the line names and name the
// branches they carry in their title ("SUCURSALES 1 A 18 DE 25").
// The statements carry no column of totals across branches to repeat.
#pragma once

#include <vector>

#include "shell/reporte_frame.h"

class EstadoPorSucursal : public ReportFrame {
 public:
  enum { kIdActualizar = 10010, kIdPdf, kIdCsv, kIdEjercicio, kIdPeriodo, kIdMiles };

  // What sets one statement apart from the other.
  struct Reporte {
    wxString titulo;      // "Reporte de balance general por sucursal"
    const char* llamada;  // "select * from rbalancexsuc(%i,%i,%i);": exercise, period, thousands
    int ayuda;            // the help book's section (F1)
    wxString archivo;     // "balance_sucursal": the ".pdf" and the ".csv"
    wxString tituloPdf;   // "BALANCE GENERAL POR SUCURSAL EJERCICIO %i PERIODO %i"
  };

  // A branch column: its branch and the title it shows.
  struct Columna {
    int sucursalid;
    wxString nombre;
  };
  // The branch columns, in order (the table's column 1 onwards).
  const std::vector<Columna>& Sucursales() const { return sucursales_; }

  // The PDF tool: the rows of the last refresh in groups of branch columns.
  void ExportaPdf();

 protected:
  EstadoPorSucursal(wxWindow* parent, const Reporte& reporte);

  SqlCall Call() override;
  void LoadRows(PGresult*& result) override;

 private:
  EstadoPorSucursal(wxWindow* parent, const Reporte& reporte, std::vector<Columna> sucursales);
  const char* llamada_;
  std::vector<Columna> sucursales_;
};
