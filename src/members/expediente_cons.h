// The consultation variant of the person's member file, opened by the
// inquiry windows with a member id: the same window with fewer fields (no
// transaction profile, country of birth, nationality, identification type,
// FIEL or catalogue tools), the member read from the server by id, and no
// save. It shows the member's photo and writes none (the member file
// captures and deletes it). It
// takes no number either: a blank file and a member turned active show the
// application number and the key the next draw would give, without
// drawing them.
#pragma once

#include "expediente.h"

class dlgClienteCons : public ExpedientePersona {
 public:
  // -1 opens a blank file as for a new member.
  dlgClienteCons(wxWindow* parent, long clienteid);

 protected:
  int SolicitudSiguiente() override;
  const char* ClaveSiguiente() override;
};
