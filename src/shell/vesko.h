// The application object.
#pragma once

#include <wx/app.h>

class Vesko : public wxApp {
 public:
  bool OnInit() override;
};

wxDECLARE_APP(Vesko);
