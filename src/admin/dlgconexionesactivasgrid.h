// "Conexiones activas": the connections to the database the session logged
// into, with their database user and the client's address, as the server's
// activity view shows them. The server shows other sessions' addresses only
// to administrators (vesko_admin reads every statistic); for anyone else
// those cells are empty. "Actualizar" reads the list again from an empty
// table; a query that fails says so.
#pragma once

#include <wx/dialog.h>

class TableControl;

class dlgConexionesActivasGrid : public wxDialog {
 public:
  explicit dlgConexionesActivasGrid(wxWindow* parent);
  ~dlgConexionesActivasGrid() override;

  enum { kIdActualizar = 10001, kIdAyuda = 10002 };

  TableControl* grid = nullptr;

  void FillGrid();
  void OnActualizar(wxCommandEvent& event);
};
