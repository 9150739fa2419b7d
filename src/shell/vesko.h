// The application object.
#pragma once

#include <wx/app.h>

class Vesko : public wxApp {
 public:
  bool OnInit() override;
  // An error that a window's handler did not catch: rollback and an "Error"
  // box; the window stays open with the user's input.
  bool OnExceptionInMainLoop() override;
  // Notes the user's keys and clicks for the inactivity check.
  int FilterEvent(wxEvent& event) override;
};

wxDECLARE_APP(Vesko);
