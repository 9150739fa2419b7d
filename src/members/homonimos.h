// "Homonimos": the members whose name reads the same as the one being
// captured in a member file (key, name, branch), so that the user sees
// before saving whether the person may already be registered. Read only.
#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

class wxGrid;

class dlgHomonimos : public wxDialog {
 public:
  // The three texts as typed: paternal surname, maternal surname, given names.
  dlgHomonimos(wxWindow* parent, wxString paterno, wxString materno, wxString nombre);

  wxString paterno;
  wxString materno;
  wxString nombre;
  wxGrid* grid;

  void LlenaGrid();
};
