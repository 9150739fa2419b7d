// The schedule of the main window's timer, read from the clock text.
#include <gtest/gtest.h>

#include "shell/reloj.h"

namespace {

EstadoReloj Sesion() {
  EstadoReloj e;
  e.conectado = true;
  e.lineaEscrita = true;
  e.hayUsuario = true;
  return e;
}

TEST(Reloj, ScheduleOfTheAlertAndInactivityChecks) {
  struct Caso {
    const char* reloj;
    bool alerta;
    bool inactividad;
  };
  const Caso casos[] = {
      {"10:20:00", true, false},  {"10:20:01", true, true},   {"10:21:00", false, false},
      {"10:20:02", false, false}, {"10:22:01", false, true},  {"10:22:00", false, false},
      {"10:22:02", false, false}, {"10:23:01", false, false}, {"00:00:01", true, true},
      {"23:58:01", false, true},  {"23:59:59", false, false}, {"09:50:00", true, false},
      {"09:09:01", false, false}, {"14:46:01", false, true},
  };
  for (const Caso& c : casos) {
    DecisionReloj d = DecideReloj(c.reloj, Sesion());
    EXPECT_EQ(d.alerta, c.alerta) << c.reloj;
    EXPECT_EQ(d.inactividad, c.inactividad) << c.reloj;
    EXPECT_FALSE(d.lineaConexion) << c.reloj;
  }
}

TEST(Reloj, StateKeepsTheChecksAway) {
  EstadoReloj alertaAbierta = Sesion();
  alertaAbierta.alertaAbierta = true;  // a second alert window never opens
  DecisionReloj d = DecideReloj("10:20:01", alertaAbierta);
  EXPECT_FALSE(d.alerta);
  EXPECT_TRUE(d.inactividad);  // the inactivity check may run over the alert

  EstadoReloj sinUsuario = Sesion();
  sinUsuario.hayUsuario = false;
  EXPECT_FALSE(DecideReloj("10:22:01", sinUsuario).inactividad);

  // An open transaction or a waiting message box: nothing goes to the server.
  EstadoReloj ocupado = Sesion();
  ocupado.ocupado = true;
  d = DecideReloj("10:20:01", ocupado);
  EXPECT_FALSE(d.alerta);
  EXPECT_FALSE(d.inactividad);

  // No session (before the login, or after a refused reconnect).
  EstadoReloj sinSesion;
  d = DecideReloj("10:20:01", sinSesion);
  EXPECT_FALSE(d.alerta);
  EXPECT_FALSE(d.inactividad);
  EXPECT_FALSE(d.lineaConexion);
}

TEST(Reloj, ConnectionLineIsWrittenOnceASessionIsOpen) {
  EstadoReloj e = Sesion();
  e.lineaEscrita = false;
  EXPECT_TRUE(DecideReloj("08:15:33", e).lineaConexion);
  e.lineaEscrita = true;
  EXPECT_FALSE(DecideReloj("08:15:33", e).lineaConexion);
  EXPECT_EQ(TextoReloj(wxDateTime(7, wxDateTime::Jan, 2025, 9, 5, 3)), "09:05:03");
}

TEST(Reloj, InjectedClock) {
  const wxDateTime fijo(1, wxDateTime::Mar, 2025, 10, 22, 1);
  SetRelojPrograma([fijo] { return fijo; });
  EXPECT_EQ(TextoReloj(AhoraPrograma()), "10:22:01");
  SetRelojPrograma(nullptr);
  EXPECT_TRUE(AhoraPrograma().IsValid());
}

}  // namespace
