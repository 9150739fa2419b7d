// The program's connection in a process of its own, for the tests that put
// it on a network that dies (inside a network namespace whose link they set
// down). It opens the connection as the login does and runs the calls it is
// told, each under the limits of a long report, and says how each ended:
//
//   conexion_probe HOST PORT DATABASE USER
//
// Standard input: the password on the first line (never on the command
// line), then one command a line:
//   llama SQL   runs the call; "FIN <seconds> OK" or "FIN <seconds> <error>"
//   cancela     while a call waits: "Cancelar", as the progress box does
// Standard output also carries the call layer's trace. It prints
// "CONECTADA <server process>" once connected, and ends at the end of its
// input.
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "data/db.h"
#include "data/error.h"

namespace {

std::string gPendiente;

// The next line of standard input; false at its end. With `espera` false,
// only a line already there.
bool Linea(std::string& linea, bool espera) {
  for (;;) {
    const size_t fin = gPendiente.find('\n');
    if (fin != std::string::npos) {
      linea = gPendiente.substr(0, fin);
      gPendiente.erase(0, fin + 1);
      return true;
    }
    pollfd p{0, POLLIN, 0};
    if (poll(&p, 1, espera ? -1 : 0) <= 0) return false;
    char buf[512];
    const ssize_t n = read(0, buf, sizeof buf);
    if (n <= 0) return false;
    gPendiente.append(buf, static_cast<size_t>(n));
  }
}

void Di(const std::string& linea) {
  std::printf("%s\n", linea.c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  std::string password;
  if (!Linea(password, true)) return 2;
  try {
    OpenConnection(argv[1], argv[2], argv[3], argv[4], wxString::FromUTF8(password));
  } catch (const AppError& e) {
    Di("SIN CONEXION " + e.Message().utf8_string());
    return 1;
  }
  Di("CONECTADA " + std::to_string(PQbackendPID(gConexion)));
  // Every wait is watched from its start, as the progress box watches it.
  SetMomentoEspera(0);
  SetVigiaLlamadas({[](double) {
                      std::string linea;
                      return !(Linea(linea, false) && linea == "cancela");
                    },
                    nullptr});
  std::string linea;
  while (Linea(linea, true)) {
    if (linea.rfind("llama ", 0) != 0) continue;
    const auto inicio = std::chrono::steady_clock::now();
    std::string final = "OK";
    try {
      const LimitesLlamada largos = LimitesLlamada::Largos();
      ExecRead(Sql(linea.substr(6).c_str()), Echo::None);
      ClearResult();
    } catch (const AppError& e) {
      final = e.Message().utf8_string();
    }
    const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    char medida[32];
    std::snprintf(medida, sizeof medida, "%.1f", segundos);
    Di(std::string("FIN ") + medida + " " + final);
  }
  CloseConnection();
  return 0;
}
