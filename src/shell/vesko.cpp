#include "vesko.h"

#include <wx/frame.h>
#include <wx/image.h>

#include "session.h"

bool Vesko::OnInit() {
  wxInitAllImageHandlers();
  SetAppName("vesko");
  gVersion = "1.0.21";
  gConectado = false;
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Vesko");
  frame->Show();
  return true;
}
