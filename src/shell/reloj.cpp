/*
 * Decides from a clock text and the session's state what is due at that second, and supplies the
 * time from a replaceable clock.
 */
#include "reloj.h"

#include "data/text.h"

namespace {
std::function<wxDateTime()> gReloj;

// From 4 in "10:30:01" this takes "0:", so the parse must stop at the colon.
int LeeNumero(const wxString& reloj, size_t desde) {
  return static_cast<int>(ParseInteger(ToLatin1(reloj.Mid(desde, 2)).c_str()));
}
}  // namespace

// The connection line is decided before the early return, so it comes even while busy. "10:30:01"
// gives digit 0 and second 1, when both checks can fall due together.
DecisionReloj DecideReloj(const wxString& reloj, const EstadoReloj& estado) {
  DecisionReloj d;
  const int digitoMinuto = LeeNumero(reloj, 4);
  const int segundos = LeeNumero(reloj, 6);
  d.lineaConexion = !estado.lineaEscrita && estado.conectado;
  if (estado.ocupado || !estado.conectado) return d;
  d.alerta = digitoMinuto == 0 && !estado.alertaAbierta && (segundos == 0 || segundos == 1);
  d.inactividad = estado.hayUsuario && digitoMinuto % 2 == 0 && segundos == 1;
  return d;
}

wxString TextoReloj(const wxDateTime& momento) { return momento.Format("%H:%M:%S"); }

void SetRelojPrograma(std::function<wxDateTime()> reloj) { gReloj = std::move(reloj); }

wxDateTime AhoraPrograma() { return gReloj ? gReloj() : wxDateTime::Now(); }
