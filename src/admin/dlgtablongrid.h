// "Tablón de Avisos": the notices of one member. F3 looks the member up by
// the key typed (or through the member search) and lists its notices; F4
// adds a notice for the member listed, F5 (or a double click) edits the
// notice chosen, "Log tablon" shows its change log. Every listing forgets
// the notice chosen, so a command never acts on another member's notice.
#pragma once

#include "shell/lista_socio.h"

class dlgTablonGrid : public ListaDeSocio {
 public:
  explicit dlgTablonGrid(wxWindow* parent);
  ~dlgTablonGrid() override;

  enum { kIdLog = 10010 };

  // The notice chosen (0: none).
  long& tablonId = elegidoId;

  void OnNuevo(wxCommandEvent& event) override;
  void OnEditar(wxCommandEvent& event) override;
  void OnLogTablon(wxCommandEvent& event);

 protected:
  void Lista() override;
};
