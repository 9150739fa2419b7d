// The ledger-account filter of the accounting reports: a read-only list of
// the chart of accounts and, beside it, a one-tool toolbar ("Buscar") that
// opens the account search. Both sit in one panel, so the report frame sees
// one filter; the list carries the filter's id, so the frame's FilterText
// and the snapshot of each refresh read its text.
//
// The list holds the chart as cached (gCatalogo, in number order): each
// entry the number, a blank and the first 40 characters of the name, and
// nothing is chosen at first. The search shows the account taken in the
// list (an account the cache lacks is added, marked so); a search closed
// without taking one leaves the list as it was. A report sends the account
// as the list shows it up to its first blank (CuentaDelFiltro), "" when
// nothing is chosen.
#pragma once

#include <string>
#include <vector>
#include <wx/panel.h>

#include "shell/reporte_frame.h"

class wxOwnerDrawnComboBox;
class wxToolBar;

class CajaCuenta : public wxPanel {
 public:
  // `id`: the list's; `idBuscar`: the search tool's.
  CajaCuenta(wxWindow* parent, int id, int idBuscar);

  wxOwnerDrawnComboBox* lista;
  wxToolBar* barra;

  void OnBuscar(wxCommandEvent& event);

 private:
  std::vector<std::string> numeros_;  // the entries' account numbers
};

// "Cuenta Inicial:" and the like: the list and its search tool. Picking an
// entry writes the label's words ("Cuenta Inicial") to standard output and
// nothing else: the report changes only on its refresh.
ReportFilter FiltroCuenta(int id, int idBuscar, const wxString& etiqueta);

// The account of a filter as a refresh read it: the list's text up to its
// first blank.
wxString CuentaDelFiltro(const ReportFilterValues& filtros, int id);
