// "Consulta de Foto": a member's stored photo, fetched into "foto.jpg" in
// the working folder and shown stretched to 320 x 240. No commands; the
// window is closed with its close box. The cash desk opens it for the
// member whose key was typed.
#pragma once

#include <wx/dialog.h>

class wxStaticBitmap;

class dlgConsultaFoto : public wxDialog {
 public:
  // Builds the window and shows the photo of the member (an id below 1
  // shows nothing). A failed fetch is reported in an "Error" box and the
  // window opens with the picture empty.
  dlgConsultaFoto(wxWindow* parent, long clienteid);

  long clienteId;
  wxStaticBitmap* foto;
  // The large-object id of the photo shown (0: none).
  unsigned fotoId = 0;
};
