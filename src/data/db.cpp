#include "db.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "text.h"
#include "en_uso.h"

PGconn* gConexion = nullptr;
PGresult* gResultado = nullptr;
PGresult* gResultadoAux = nullptr;
int gNivelTransaccion = 0;

namespace {

std::function<void(const std::string&)> gTraceListener;
std::function<void(const std::string&)> gSentListener;
std::function<void(const std::string&)> gRefusalListener;
std::function<void()> gReconnectHook;
// Told once when the server no longer lets the session's role log in.
std::function<void()> gSesionTerminada;
bool gSinEntrada = false;
std::function<void(bool)> gStateListener;

// The connection was found lost while a transaction was open: every call
// is refused until the caller's rollback.
bool gTransaccionPerdida = false;
// Another session's use of the same rows ended a call inside a
// transaction: the transaction was rolled back at once, and every call is
// refused with the same words until the caller's rollback.
bool gTransaccionDeshecha = false;
// A call inside a transaction broke a rule of a table: the transaction
// was rolled back at once (to ask for the refusal's words), and every call
// is refused with those words until the caller's rollback.
bool gTransaccionFallida = false;
wxString gTextoFallida;
// The connection was opened again but its hook failed: it runs again at the
// next call.
bool gHookPendiente = false;
bool gEnHook = false;
// The connection was closed by the program (its session refused at the
// hook, or a cancel the server never answered): the next call opens another.
bool gReabrir = false;

const char* const kTextoPerdida =
    "Se perdió la conexión con el servidor: la operación no se realizó. "
    "Al intentarla de nuevo el programa se vuelve a conectar.";
const char* const kTextoPerdidaAlConfirmar =
    "Se perdió la conexión con el servidor al confirmar la operación: "
    "revise si quedó registrada antes de repetirla.";
const char* const kTextoSinServidor =
    "Se perdió la conexión con el servidor y no se pudo restablecer. "
    "Intente de nuevo en un momento; si persiste, avise al administrador del sistema.";
const char* const kTextoPasswordRechazado =
    "Se perdió la conexión con el servidor y no se pudo restablecer: el servidor no aceptó la contraseña. "
    "La operación no se realizó; al intentarla de nuevo se vuelve a pedir la contraseña.";
const char* const kTextoSinEntrada =
    "Su usuario fue dado de baja o ya no tiene permitido entrar al sistema: la sesión termina. "
    "Si debe seguir trabajando, pida al administrador que lo active.";
const char* const kTextoCancelada = "La consulta se canceló: no se realizó.";
const char* const kTextoEnCurso = "Espere a que termine la consulta en curso.";
const char* const kTextoTiempo =
    "La operación tardó más de lo permitido y fue cancelada: no se realizó. Intente de nuevo.";

void AvisaEstado(bool conectado) {
  if (gStateListener) gStateListener(conectado);
}

void EchoCall(const SqlCall& call, ::Echo echo) {
  if (echo == ::Echo::None) return;
  TraceLine(echo == ::Echo::Query ? "query " + call.trace : call.trace);
}

VigiaLlamadas gVigia;
double gMomento = kMomentoEspera;
bool gEnCurso = false;
// While a call (or a connection for it) waits for the server.
struct EnCurso {
  EnCurso() { gEnCurso = true; }
  ~EnCurso() { gEnCurso = false; }
  EnCurso(const EnCurso&) = delete;
  EnCurso& operator=(const EnCurso&) = delete;
};

void Reconnect();
PGconn* ConnectVigilada(const wxString& host, const wxString& port, const wxString& database,
                        const wxString& user, const wxString& password);
PGconn* Connect(const wxString& host, const wxString& port, const wxString& database, const wxString& user,
                const wxString& password);

// The session's connection values, its password included, as the login
// gave them and a password change left them. They live here, in memory
// only (never in a file, the trace or a command line), so that a
// connection opened again after a loss logs in with the session's current
// password, not with the one the session started with.
struct DatosConexion {
  wxString host, port, database, user, password;
};
DatosConexion gDatos;

// Asks the person for the password when the server refuses the session's
// (changed from another copy of the program, or by an administrator).
std::function<bool(const wxString&, const wxString&, wxString&)> gPidePassword;
// The box is open: no call may reconnect (or ask again) meanwhile.
bool gPidiendoPassword = false;
// Refused passwords typed in one reconnection before it gives up.
constexpr int kIntentosPassword = 3;
// The call limits in force for the timer's checks (LimitesLlamada).
std::vector<const LimitesLlamada*> gLlamadasDeFondo;

// Closes the connection's socket, so that the server's process ends at
// once (it reads the end of the connection); the client library finds it
// closed at its next read, and the next call opens another connection.
void CierraSocket() {
  if (PQstatus(gConexion) == CONNECTION_OK && PQsocket(gConexion) >= 0) shutdown(PQsocket(gConexion), SHUT_RDWR);
  gReabrir = true;
}

void RequireConnection() {
  if (!gConexion) throw AppError("No hay conexión con el servidor de base de datos");
  if (gTransaccionPerdida) throw ConexionPerdida(kTextoPerdida);
  if (gReabrir || PQstatus(gConexion) != CONNECTION_OK) Reconnect();
  if (gHookPendiente && !gEnHook && gReconnectHook) {
    gEnHook = true;
    try {
      gReconnectHook();
    } catch (...) {
      gEnHook = false;
      // A connection whose session the hook could not set up (the server
      // refused it for too many sessions of its user) is not kept open: it
      // would hold a server process until the next call. That call opens
      // another and asks again.
      CierraSocket();
      throw;
    }
    gEnHook = false;
    gHookPendiente = false;
    AvisaEstado(true);
  }
}

// Whether a refused connection says that its role may not log in (the
// server's words in Spanish or English).
bool RolSinEntrada(const wxString& motivo) {
  return motivo.Contains(wxString::FromUTF8("no se le permite conectarse")) ||
         motivo.Contains("is not permitted to log in");
}

wxString MensajeDe(PGconn* conn) {
  std::string m = conn ? PQerrorMessage(conn) : "";
  while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
  return FromClientLibrary(m.c_str());
}

// A new connection with the session's values (gDatos). When the server
// refuses the password, the person is asked for it (at most
// kIntentosPassword times) and the one it accepts becomes the session's.
// The lost connection stays in place until a new one is open, so that
// every call after a failure tries again. Results of the lost connection
// are released: nothing may read them as this session's.
void Reconnect() {
  if (gPidiendoPassword) throw ConexionPerdida(kTextoPerdida);
  ClearResult();
  ClearResultAux();
  gNivelTransaccion = 0;
  TraceLine("Reconectando con el servidor");
  if (gSinEntrada) throw ConexionPerdida(kTextoSinEntrada);
  PGconn* conn = ConnectVigilada(gDatos.host, gDatos.port, gDatos.database, gDatos.user, gDatos.password);
  // A role that may no longer log in (its user was deactivated) is not a
  // wrong password: asking for one again would only loop. The session ends.
  if (PQstatus(conn) != CONNECTION_OK && RolSinEntrada(MensajeDe(conn))) {
    PQfinish(conn);
    gSinEntrada = true;
    if (gSesionTerminada) gSesionTerminada();
    throw ConexionPerdida(kTextoSinEntrada);
  }
  const bool rechazado = PQstatus(conn) != CONNECTION_OK && PQconnectionUsedPassword(conn) && gPidePassword &&
                         gLlamadasDeFondo.empty();
  wxString motivo;
  for (int intento = 0; rechazado && intento < kIntentosPassword; ++intento) {
    if (conn) {
      motivo = MensajeDe(conn);
      PQfinish(conn);
      conn = nullptr;
    }
    TraceLine("El servidor no acepta la contraseña de la sesión");
    wxString password;
    bool dado = false;
    gPidiendoPassword = true;
    try {
      dado = gPidePassword(gDatos.user, motivo, password);
    } catch (...) {
      gPidiendoPassword = false;
      throw;
    }
    gPidiendoPassword = false;
    if (!dado) throw ConexionPerdida(kTextoPasswordRechazado);
    // An empty password would let the client library take one from the
    // environment or a password file: it is not tried.
    if (password.empty()) {
      motivo = wxString::FromUTF8("No se escribió la contraseña.");
      continue;
    }
    conn = ConnectVigilada(gDatos.host, gDatos.port, gDatos.database, gDatos.user, password);
    if (PQstatus(conn) == CONNECTION_OK) {
      gDatos.password = password;
      break;
    }
    if (!PQconnectionUsedPassword(conn)) break;  // the server went away meanwhile
  }
  if (!conn || PQstatus(conn) != CONNECTION_OK) {
    TraceLine("Sin servidor: " + MensajeDe(conn).utf8_string());
    const bool porPassword = conn ? PQconnectionUsedPassword(conn) && gPidePassword : true;
    if (conn) PQfinish(conn);
    throw ConexionPerdida(porPassword ? kTextoPasswordRechazado : kTextoSinServidor);
  }
  PQsetErrorContextVisibility(conn, PQSHOW_CONTEXT_NEVER);
  PQfinish(gConexion);
  gConexion = conn;
  gReabrir = false;
  gHookPendiente = true;
  if (!gReconnectHook) {
    gHookPendiente = false;
    AvisaEstado(true);
  }
}

// How long a cancelled call waits for the server's answer before its
// connection is closed. A server that received the cancel answers at once;
// one that does not answer within these seconds is out of reach (the
// network went down), and the person gets the program back instead of a
// box that stays "Cancelando...".
constexpr double kGraciaCancelacion = 5;

// What became of a cancel request sent from its own thread: the thread
// writes, the waiting call reads.
struct Cancelacion {
  std::mutex m;
  bool terminada = false;
  std::string error;
};

// Asks the server to cancel the running statement. The client library does
// it over a new connection to the server and blocks until it is sent: on a
// network that went down it would wait for the kernel's connection attempts
// (two minutes), so it runs on a thread of its own, and the call's wait (and
// the windows) go on meanwhile.
std::shared_ptr<Cancelacion> PideCancelacion() {
  PGcancel* cancel = PQgetCancel(gConexion);
  if (!cancel) return nullptr;
  auto estado = std::make_shared<Cancelacion>();
  std::thread([cancel, estado] {
    char error[256] = "";
    const bool enviada = PQcancel(cancel, error, sizeof error);
    PQfreeCancel(cancel);
    const std::lock_guard<std::mutex> l(estado->m);
    estado->terminada = true;
    if (!enviada) estado->error = error;
  }).detach();
  return estado;
}

// Sends `text` (its secrets as binary bytea parameters) without blocking
// and waits for every result, watching the wait once it passes the moment.
// Returns the last result, as PQexec does (nullptr when the text could not
// be sent: the connection's message says why). `cancelada` tells whether
// the watcher asked to cancel.
PGresult* Ejecuta(const std::string& text, const std::vector<std::string>& secrets, bool binary, bool& cancelada) {
  cancelada = false;
  int enviado;
  if (secrets.empty() && !binary) {
    enviado = PQsendQuery(gConexion, text.c_str());
  } else {
    const Oid kBytea = 17;
    std::vector<Oid> types(secrets.size(), kBytea);
    std::vector<const char*> values;
    std::vector<int> lengths, formats(secrets.size(), 1);
    for (const std::string& v : secrets) {
      values.push_back(v.data());
      lengths.push_back(static_cast<int>(v.size()));
    }
    enviado = PQsendQueryParams(gConexion, text.c_str(), static_cast<int>(secrets.size()), types.data(),
                                values.data(), lengths.data(), formats.data(), binary ? 1 : 0);
  }
  if (!enviado) return nullptr;
  const EnCurso enCurso;
  const auto inicio = std::chrono::steady_clock::now();
  bool vigilada = false;
  double canceladaEn = 0;
  std::shared_ptr<Cancelacion> cancelacion;
  PGresult* ultimo = nullptr;
  for (;;) {
    while (PQisBusy(gConexion)) {
      pollfd espera{PQsocket(gConexion), POLLIN, 0};
      if (poll(&espera, 1, 100) < 0 && errno != EINTR) break;
      // A connection that broke: PQgetResult below says so.
      if (!PQconsumeInput(gConexion)) break;
      if (!gVigia.espera) continue;
      const double segundos =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
      if (segundos < gMomento) continue;
      vigilada = true;
      // The watcher keeps the windows drawn until the answer comes, after
      // a cancel too.
      const bool sigue = gVigia.espera(segundos);
      if (!cancelada && !sigue) {
        cancelada = true;
        canceladaEn = segundos;
        TraceLine("Cancelando la consulta");
        cancelacion = PideCancelacion();
      }
      if (!cancelada) continue;
      if (cancelacion) {
        bool terminada;
        std::string error;
        {
          const std::lock_guard<std::mutex> l(cancelacion->m);
          terminada = cancelacion->terminada;
          error = cancelacion->error;
        }
        if (terminada) {
          if (!error.empty()) TraceLine("No se pudo cancelar: " + error);
          cancelacion.reset();
        }
      }
      if (segundos - canceladaEn >= kGraciaCancelacion && !gReabrir) {
        TraceLine("El servidor no respondió a la cancelación: se cierra la conexión");
        CierraSocket();
      }
    }
    PGresult* r = PQgetResult(gConexion);
    if (!r) break;
    if (ultimo) PQclear(ultimo);
    ultimo = r;
    if (PQstatus(gConexion) != CONNECTION_OK) break;
  }
  if (vigilada && gVigia.fin) gVigia.fin();
  return ultimo;
}

bool EstadoEs(const char* state, const char* code) { return state && std::strcmp(state, code) == 0; }

const char* const kFueraDeRango = "Un importe o número excede lo que el sistema puede guardar";

// A broken rule of a table (class 23) or a value its field does not
// admit (class 22) that the server raised itself, not a function's own
// refusal (RAISE): it names the rule, the table and the column, never the
// field as staff know it.
bool EsErrorDeDato(PGresult* res, const char* state) {
  if (!state || std::strlen(state) != 5) return false;
  const bool clase = std::strncmp(state, "23", 2) == 0 || EstadoEs(state, "22001") ||
                     EstadoEs(state, "22004") || EstadoEs(state, "22007") || EstadoEs(state, "22008") ||
                     EstadoEs(state, "22P02");
  if (!clase) return false;
  const char* rutina = PQresultErrorField(res, PG_DIAG_SOURCE_FUNCTION);
  return !(rutina && std::strcmp(rutina, "exec_stmt_raise") == 0);
}

// The system's words for such an error, asked of the server (fpalabraserror)
// once the connection takes calls again: a transaction the error ended is
// rolled back first. Empty when the server could not say them.
std::string PalabrasDelError(PGresult* res, const char* state, const char* primary) {
  auto campo = [res](int codigo) {
    const char* v = PQresultErrorField(res, codigo);
    return std::string(v ? v : "");
  };
  const std::string estado = state, restriccion = campo(PG_DIAG_CONSTRAINT_NAME),
                    tabla = campo(PG_DIAG_TABLE_NAME), columna = campo(PG_DIAG_COLUMN_NAME),
                    mensaje = primary ? primary : "";
  if (PQtransactionStatus(gConexion) == PQTRANS_INERROR) {
    if (gSentListener) gSentListener("ROLLBACK;");
    PGresult* r = PQexec(gConexion, "ROLLBACK;");
    if (r) PQclear(r);
    gTransaccionFallida = gNivelTransaccion > 0;
  }
  if (PQtransactionStatus(gConexion) != PQTRANS_IDLE) return "";
  const char* valores[] = {estado.c_str(), restriccion.c_str(), tabla.c_str(), columna.c_str(), mensaje.c_str()};
  PGresult* r = PQexecParams(gConexion, "select fpalabraserror($1, $2, $3, $4, $5)", 5, nullptr, valores, nullptr,
                             nullptr, 0);
  std::string palabras;
  if (r && PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 && !PQgetisnull(r, 0, 0))
    palabras = PQgetvalue(r, 0, 0);
  if (r) PQclear(r);
  return palabras;
}

bool EsCarrera(const char* state) {
  return EstadoEs(state, "40001") || EstadoEs(state, "40P01") || EstadoEs(state, "55P03");
}

// Sends a call (its secrets as binary bytea parameters); returns the result
// or throws with the server's message (the failed result is released once
// its text is copied).
// Session settings (the call limits) are sent without telling the sent
// listener: it hears the program's calls. `binary` asks for the result in
// the server's binary format (bytes as they are).
// A call another session's use of the same rows ended (a deadlock the
// server broke, a lock not granted within the limit, a transaction that
// could not be serialized) throws DatosEnUso with the program's words,
// never the server's. Inside a transaction the transaction is rolled back
// at once, so no part of the save stays behind, and every call until the
// caller's rollback throws the same. A call sent with no transaction open
// was undone whole by the server: after a deadlock or a serialization
// failure it is sent once more (`reintento`), since the other session has
// let go by then; a lock not granted already waited its limit and is not.
PGresult* Send(const std::string& text, const std::vector<std::string>& secrets = {}, bool setting = false,
               bool binary = false, bool reintento = false) {
  // The progress box lets the windows draw themselves while a call waits;
  // nothing may send another call on the connection meanwhile.
  if (gEnCurso) throw AppError(wxString::FromUTF8(kTextoEnCurso));
  if (gTransaccionDeshecha && !setting) throw DatosEnUso(wxString::FromUTF8(kTextoEnUso));
  if (gTransaccionFallida && !setting) throw AppError(gTextoFallida);
  RequireConnection();
  if (gSentListener && !setting) gSentListener(text);
  bool cancelada = false;
  PGresult* res = Ejecuta(text, secrets, binary, cancelada);
  ExecStatusType st = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
  if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) return res;
  if (PQstatus(gConexion) != CONNECTION_OK) {
    // The server went away (stopped, its process ended): whatever the
    // library says, the user reads one sentence, and an open transaction
    // is gone with the connection.
    TraceLine(std::string("Conexion perdida: ") + PQerrorMessage(gConexion));
    if (res) PQclear(res);
    const bool alConfirmar = text == "COMMIT;";
    gTransaccionPerdida = gNivelTransaccion > 0;
    AvisaEstado(false);
    if (alConfirmar) throw ConfirmacionPerdida(kTextoPerdidaAlConfirmar);
    throw ConexionPerdida(kTextoPerdida);
  }
  std::string message;
  bool library = false;
  // The server's own sentence, without the "ERROR:" prefix and the context lines.
  const char* primary = res ? PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
  if (EstadoEs(state, "42501") && gRefusalListener) gRefusalListener(text);
  if (EstadoEs(state, "22003")) {
    // numeric_value_out_of_range: a value wider than its column that no
    // check of the server's caught (fverificacabe's refusals are 22023 and
    // name the figure: they show as they come).
    PQclear(res);
    throw AppError(wxString::FromUTF8(kFueraDeRango));
  }
  if (EsCarrera(state)) {
    const bool repetible = !reintento && !setting && gNivelTransaccion == 0 && !EstadoEs(state, "55P03") &&
                           text != "COMMIT;" && PQtransactionStatus(gConexion) == PQTRANS_IDLE;
    TraceLine(std::string("Datos en uso (") + state + "): " + (primary ? primary : ""));
    PQclear(res);
    if (repetible) return Send(text, secrets, setting, binary, true);
    if (PQtransactionStatus(gConexion) == PQTRANS_INERROR) {
      if (gSentListener) gSentListener("ROLLBACK;");
      PGresult* r = PQexec(gConexion, "ROLLBACK;");
      if (r) PQclear(r);
    }
    gTransaccionDeshecha = gNivelTransaccion > 0;
    throw DatosEnUso(wxString::FromUTF8(kTextoEnUso));
  }
  if (EstadoEs(state, "57014") && cancelada) {
    // query_canceled at the user's request.
    PQclear(res);
    throw OperacionCancelada(wxString::FromUTF8(kTextoCancelada));
  }
  if (EstadoEs(state, "57014")) {
    // query_canceled: the statement limit passed.
    PQclear(res);
    throw AppError(wxString::FromUTF8(kTextoTiempo));
  }
  if (res && EsErrorDeDato(res, state)) {
    std::string palabras = PalabrasDelError(res, state, primary);
    if (palabras.empty() && primary) palabras = primary;
    if (!palabras.empty()) {
      PQclear(res);
      AppError error = AppError::FromServer(palabras.c_str());
      if (gTransaccionFallida) gTextoFallida = error.Message();
      throw error;
    }
  }
  if (primary && *primary) {
    message = primary;
  } else if (res && *PQresultErrorMessage(res)) {
    message = PQresultErrorMessage(res);
    library = true;
  } else if (*PQerrorMessage(gConexion)) {
    message = PQerrorMessage(gConexion);
    library = true;
  } else {
    message = "Respuesta no valida del servidor";
  }
  if (res) PQclear(res);
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  throw library ? AppError::FromClientLibrary(message.c_str()) : AppError::FromServer(message.c_str());
}

void AppendInteger(std::string& out, long long v) { out += std::to_string(v); }

void Pad(std::string& s, bool left, int width, int precision) {
  if (precision >= 0 && static_cast<int>(s.size()) > precision) s.resize(static_cast<size_t>(precision));
  if (width > static_cast<int>(s.size())) {
    std::string blanks(static_cast<size_t>(width) - s.size(), ' ');
    s = left ? s + blanks : blanks + s;
  }
}

[[noreturn]] void BadFormat(const char* format) {
  throw AppError(wxString::Format("Error interno al formar la llamada: %s", format));
}

}  // namespace

const char* const kTextoEnUso =
    "Otra operación estaba usando los mismos datos: no se guardó nada de esta operación; intente de nuevo";

AppError AppError::FromServer(const char* latin1) { return AppError(FromLatin1(latin1)); }

AppError AppError::FromClientLibrary(const char* text) { return AppError(::FromClientLibrary(text)); }

SqlArg::SqlArg(const wxString& v) : kind_(Kind::Text), s_(ToLatin1(v)) {}

SqlSecret::SqlSecret(const wxString& text) : utf8(text.utf8_string()) {}
SqlSecret::SqlSecret(const char* latin1) : utf8(FromLatin1(latin1 ? latin1 : "").utf8_string()) {}
SqlSecret::SqlSecret(const std::string& latin1) : utf8(FromLatin1(latin1).utf8_string()) {}

std::string EscapeText(const std::string& latin1) {
  if (gConexion && PQstatus(gConexion) == CONNECTION_OK) {
    std::vector<char> buf(latin1.size() * 2 + 1);
    int error = 0;
    size_t n = PQescapeStringConn(gConexion, buf.data(), latin1.data(), latin1.size(), &error);
    if (!error) return std::string(buf.data(), n);
  }
  std::string out;
  for (char c : latin1) {
    if (c == '\'') out += '\'';
    out += c;
  }
  return out;
}

SqlCall FormatCall(const char* format, std::initializer_list<SqlArg> args) {
  SqlCall call;
  auto next = args.begin();
  for (const char* p = format; *p; ++p) {
    if (*p != '%') {
      call.text += *p;
      call.trace += *p;
      continue;
    }
    ++p;
    if (*p == '%') {
      call.text += '%';
      call.trace += '%';
      continue;
    }
    bool left = false;
    while (*p == '-' || *p == '+' || *p == ' ' || *p == '0') {
      if (*p == '-') left = true;
      ++p;
    }
    int width = -1, precision = -1;
    if (*p >= '0' && *p <= '9') {
      width = 0;
      while (*p >= '0' && *p <= '9') width = width * 10 + (*p++ - '0');
    }
    if (*p == '.') {
      ++p;
      precision = 0;
      while (*p >= '0' && *p <= '9') precision = precision * 10 + (*p++ - '0');
    }
    while (*p == 'l' || *p == 'h') ++p;
    const char conv = *p;
    if (!conv || next == args.end()) BadFormat(format);
    const SqlArg& a = *next++;
    std::string piece, traced;
    switch (conv) {
      case 'i':
      case 'd':
      case 'u':
        if (a.kind() != SqlArg::Kind::Integer) BadFormat(format);
        AppendInteger(piece, a.integer());
        Pad(piece, left, width, -1);
        traced = piece;
        break;
      case 'f':
        // Without a precision the number keeps every digit it has, so rates
        // and factors go back to the server exactly as they were read. An
        // amount too large for a double (an overflowed text, a rounding
        // past the largest double) is refused, never sent as 0.
        if (a.kind() == SqlArg::Kind::Real && !std::isfinite(a.real()))
          throw AppError(wxString::FromUTF8(kFueraDeRango));
        if (a.kind() == SqlArg::Kind::Real)
          piece = precision < 0 ? FormatShortest(a.real()) : FormatFixed(a.real(), precision);
        else if (a.kind() == SqlArg::Kind::Integer)
          piece = std::to_string(a.integer());
        else
          BadFormat(format);
        Pad(piece, left, width, -1);
        traced = piece;
        break;
      case 's': {
        if (a.kind() == SqlArg::Kind::Raw) {
          piece = traced = a.text();
          break;
        }
        if (a.kind() == SqlArg::Kind::Integer) {
          AppendInteger(piece, a.integer());
          traced = piece;
          break;
        }
        if (a.kind() == SqlArg::Kind::Secret) {
          call.secrets.push_back(a.text());
          const std::string parameter =
              "pg_catalog.convert_from($" + std::to_string(call.secrets.size()) + ", 'UTF8')";
          if (!call.text.empty() && call.text.back() == '\'' && p[1] == '\'') {
            // '%s': the parameter stands for the whole literal.
            call.text.pop_back();
            call.text += parameter;
            call.trace += "********'";
            ++p;
          } else {
            call.text += parameter;
            call.trace += "********";
          }
          continue;
        }
        if (a.kind() != SqlArg::Kind::Text) BadFormat(format);
        std::string s = a.text();
        Pad(s, left, width, precision);
        piece = traced = EscapeText(s);
        break;
      }
      default:
        BadFormat(format);
    }
    call.text += piece;
    call.trace += traced;
  }
  if (next != args.end()) BadFormat(format);
  return call;
}

namespace {

// How each end of the connection finds the other one gone, so that a dead
// client's session ends and frees its user's place among the branch's
// sessions within a minute, a call whose server (or network) died ends
// with the lost-connection words instead of waiting forever, and a blip of
// the network of some seconds costs a live session nothing. Both ends do
// the same: a connection silent for 10 s is probed every 5 s, and one that
// has had no answer for 35 s (probes, or data sent and not acknowledged) is
// dropped. On Linux the 35 s decide (TCP_USER_TIMEOUT); the 5 probes reach
// the same 35 s where it does not exist. The first unanswered probe goes
// out 0-10 s after the network dies, so a connection lasts 25-35 s without
// one: a shorter timeout (20 s) let outages of 12 s end live sessions. The
// server also looks at the connection every 5 s while a statement runs
// (client_connection_check_interval), so that a statement waiting on a
// lock ends with its connection.
// Measured through a network namespace whose link was set down: with the
// link down for good, a call waiting on the server ended with the
// lost-connection words 34-36 s after, a call made meanwhile 35 s after it
// was sent, and the server let an idle session go 29-35 s after and one
// running a statement 39 s after; idle and busy sessions whose link came
// back within 20 s went on (the link going down just before a probe, the
// worst case; 22 s cut them), and a call sent during the outage got its
// answer once the link was back.
// The database sets the same on every session (scripts/db), psql's too;
// the client asks it again for its sessions and sets its own socket so.
constexpr int kSondeoTrasSilencio = 10;  // s
constexpr int kSondeoIntervalo = 5;      // s
constexpr int kSondeos = 5;
constexpr int kSinRespuesta = 35000;  // ms
const std::string kVigilanciaConexion =
    "-c client_connection_check_interval=5s -c tcp_keepalives_idle=" + std::to_string(kSondeoTrasSilencio) +
    " -c tcp_keepalives_interval=" + std::to_string(kSondeoIntervalo) +
    " -c tcp_keepalives_count=" + std::to_string(kSondeos) + " -c tcp_user_timeout=" + std::to_string(kSinRespuesta);

// How long an attempt to connect waits for the server's answer.
constexpr int kEsperaConexion = 10;  // s

// Names and the password travel in the start-up message, before any client
// encoding applies: the server compares them with what it stored in its own
// encoding (UTF-8), so they go as UTF-8. The password change sends the new
// password with the same bytes (SqlSecret).
class ParametrosConexion {
 public:
  ParametrosConexion(const wxString& host, const wxString& port, const wxString& database, const wxString& user,
                     const wxString& password)
      : h_(host.utf8_string()),
        p_(port.utf8_string()),
        d_(database.utf8_string()),
        u_(user.utf8_string()),
        w_(password.utf8_string()) {
    values_ = {h_.empty() ? nullptr : h_.c_str(),
               p_.empty() ? nullptr : p_.c_str(),
               d_.empty() ? nullptr : d_.c_str(),
               u_.empty() ? nullptr : u_.c_str(),
               w_.empty() ? nullptr : w_.c_str(),
               "LATIN1",
               options_.c_str(),
               espera_.c_str(),
               "1",
               idle_.c_str(),
               interval_.c_str(),
               count_.c_str(),
               timeout_.c_str(),
               nullptr};
  }
  ParametrosConexion(const ParametrosConexion&) = delete;
  ParametrosConexion& operator=(const ParametrosConexion&) = delete;
  const char* const* keys() const { return kKeys; }
  const char* const* values() const { return values_.data(); }

 private:
  static constexpr const char* kKeys[] = {"host",
                                          "port",
                                          "dbname",
                                          "user",
                                          "password",
                                          "client_encoding",
                                          "options",
                                          "connect_timeout",
                                          "keepalives",
                                          "keepalives_idle",
                                          "keepalives_interval",
                                          "keepalives_count",
                                          "tcp_user_timeout",
                                          nullptr};
  std::string h_, p_, d_, u_, w_;
  // The session's settings travel with the connection, so that a
  // connection opened again has them too.
  const std::string options_ = std::string("-c DateStyle=ISO,DMY -c lock_timeout=") + kLimiteBloqueo +
                               " -c statement_timeout=" + kLimiteSentencia + " " + kVigilanciaConexion;
  const std::string espera_ = std::to_string(kEsperaConexion);
  // The client's own socket is watched as the server watches its end.
  const std::string idle_ = std::to_string(kSondeoTrasSilencio), interval_ = std::to_string(kSondeoIntervalo),
                    count_ = std::to_string(kSondeos), timeout_ = std::to_string(kSinRespuesta);
  std::vector<const char*> values_;
};

// Opens a connection, waiting for it (the login, the password checks).
PGconn* Connect(const wxString& host, const wxString& port, const wxString& database, const wxString& user,
                const wxString& password) {
  const ParametrosConexion c(host, port, database, user, password);
  return PQconnectdbParams(c.keys(), c.values(), 0);
}

// Opens a connection for a call that found its connection lost, without
// blocking the program: the wait is watched as a call's is (the progress
// box after a moment, the windows drawn, "Cancelar", other calls refused),
// and a server that gives no answer within kEsperaConexion seconds (out of
// reach: its network is down) ends the call with ConexionPerdida. A cancel
// throws OperacionCancelada. A server that answers, accepting or refusing,
// gives the connection as Connect does.
PGconn* ConnectVigilada(const wxString& host, const wxString& port, const wxString& database,
                        const wxString& user, const wxString& password) {
  const ParametrosConexion c(host, port, database, user, password);
  PGconn* conn = PQconnectStartParams(c.keys(), c.values(), 0);
  if (!conn || PQstatus(conn) == CONNECTION_BAD) return conn;
  const EnCurso enCurso;
  const auto inicio = std::chrono::steady_clock::now();
  // Each address of the server gets its own time, as the client library gives it.
  int socket = PQsocket(conn);
  auto limite = inicio + std::chrono::seconds(kEsperaConexion);
  bool vigilada = false;
  const auto suelta = [&] {
    PQfinish(conn);
    if (vigilada && gVigia.fin) gVigia.fin();
  };
  PostgresPollingStatusType estado = PGRES_POLLING_WRITING;
  while (estado != PGRES_POLLING_OK && estado != PGRES_POLLING_FAILED) {
    if (PQsocket(conn) != socket) {
      socket = PQsocket(conn);
      limite = std::chrono::steady_clock::now() + std::chrono::seconds(kEsperaConexion);
    }
    pollfd espera{socket, static_cast<short>(estado == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
    const int listo = poll(&espera, 1, 100);
    if (listo != 0 && !(listo < 0 && errno == EINTR)) {
      estado = PQconnectPoll(conn);
      continue;
    }
    const auto ahora = std::chrono::steady_clock::now();
    if (ahora >= limite) {
      suelta();
      TraceLine("Sin servidor: no respondió en " + std::to_string(kEsperaConexion) + " s");
      throw ConexionPerdida(kTextoSinServidor);
    }
    const double segundos = std::chrono::duration<double>(ahora - inicio).count();
    if (!gVigia.espera || segundos < gMomento) continue;
    vigilada = true;
    if (!gVigia.espera(segundos)) {
      suelta();
      throw OperacionCancelada(wxString::FromUTF8(kTextoCancelada));
    }
  }
  if (vigilada && gVigia.fin) gVigia.fin();
  return conn;
}

[[noreturn]] void ThrowConnectionError(PGconn* conn) {
  std::string message = conn ? PQerrorMessage(conn) : "sin memoria";
  if (conn) PQfinish(conn);
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  // A refused connection is told by the client library, partly in its own
  // words (in the process locale's encoding) and partly in the server's,
  // sent before any client encoding applies.
  throw AppError::FromClientLibrary(message.c_str());
}

}  // namespace

PasswordCheck CheckPassword(const wxString& host, const wxString& port, const wxString& database,
                            const wxString& user, const wxString& password) {
  // An empty password would let the client library fall back to one kept
  // in the environment or a password file: it is refused like a wrong one.
  if (password.empty()) return PasswordCheck::Refused;
  PGconn* conn = Connect(host, port, database, user, password);
  if (conn && PQstatus(conn) == CONNECTION_OK) {
    PQfinish(conn);
    return PasswordCheck::Accepted;
  }
  if (conn && PQconnectionUsedPassword(conn)) {
    PQfinish(conn);
    return PasswordCheck::Refused;
  }
  ThrowConnectionError(conn);
}

void OpenConnection(const wxString& host, const wxString& port, const wxString& database,
                    const wxString& user, const wxString& password) {
  CloseConnection();
  PGconn* conn = Connect(host, port, database, user, password);
  if (!conn || PQstatus(conn) != CONNECTION_OK) ThrowConnectionError(conn);
  // Error boxes show the server's message, not the PL/pgSQL call stack.
  PQsetErrorContextVisibility(conn, PQSHOW_CONTEXT_NEVER);
  gConexion = conn;
  gDatos = DatosConexion{host, port, database, user, password};
  gNivelTransaccion = 0;
  gTransaccionPerdida = false;
  gTransaccionDeshecha = false;
  gTransaccionFallida = false;
  gHookPendiente = false;
  gReabrir = false;
}

void CloseConnection() {
  ClearResult();
  ClearResultAux();
  if (gConexion) PQfinish(gConexion);
  gConexion = nullptr;
  gDatos = DatosConexion{};
  gNivelTransaccion = 0;
  gTransaccionPerdida = false;
  gTransaccionDeshecha = false;
  gTransaccionFallida = false;
  gHookPendiente = false;
  gReabrir = false;
}

void SetSessionPassword(const wxString& password) {
  if (gConexion) gDatos.password = password;
}

void SetPasswordPrompt(std::function<bool(const wxString&, const wxString&, wxString&)> prompt) {
  gPidePassword = std::move(prompt);
}

bool IsConnected() {
  return gConexion && PQstatus(gConexion) == CONNECTION_OK && !gHookPendiente && !gReabrir;
}

void SetReconnectHook(std::function<void()> hook) { gReconnectHook = std::move(hook); }

void SetSessionEndedListener(std::function<void()> listener) {
  gSesionTerminada = std::move(listener);
  gSinEntrada = false;
}

void SetConnectionStateListener(std::function<void(bool)> listener) { gStateListener = std::move(listener); }

LimitesLlamada::LimitesLlamada(const char* sentencia, const char* bloqueo) {
  if (!gConexion) return;
  // Calls that wait on no lock are the main window's timed checks, not the
  // person's: a reconnection they make never asks for the password.
  const bool deFondo = std::strcmp(bloqueo, kLimiteBloqueo) != 0;
  if (deFondo) gLlamadasDeFondo.push_back(this);
  try {
    PQclear(Send(std::string("SET statement_timeout = '") + sentencia + "'; SET lock_timeout = '" + bloqueo + "';",
                {}, true));
  } catch (...) {
    if (deFondo) gLlamadasDeFondo.pop_back();
    throw;
  }
  puestos_ = true;
}

LimitesLlamada::~LimitesLlamada() {
  gLlamadasDeFondo.erase(std::remove(gLlamadasDeFondo.begin(), gLlamadasDeFondo.end(), this),
                         gLlamadasDeFondo.end());
  if (!puestos_ || !IsConnected() || gTransaccionPerdida) return;
  // Inside a transaction that failed the server refuses every statement;
  // its rollback undoes these settings anyway.
  if (PQtransactionStatus(gConexion) == PQTRANS_INERROR) return;
  try {
    PQclear(Send("RESET statement_timeout; RESET lock_timeout;", {}, true));
  } catch (const AppError&) {
  }
}

void SetVigiaLlamadas(VigiaLlamadas vigia) { gVigia = std::move(vigia); }

void SetMomentoEspera(double segundos) { gMomento = segundos; }

double MomentoEspera() { return gMomento; }

bool LlamadaEnCurso() { return gEnCurso; }

void SetTraceListener(std::function<void(const std::string&)> listener) {
  gTraceListener = std::move(listener);
}

void SetSentListener(std::function<void(const std::string&)> listener) {
  gSentListener = std::move(listener);
}

void SetRefusalListener(std::function<void(const std::string&)> listener) {
  gRefusalListener = std::move(listener);
}

void TraceLine(const std::string& line) {
  // The calls' texts are ISO-8859-1, some step messages UTF-8; the
  // terminal reads UTF-8. ISO-8859-1 text with accents is never valid
  // UTF-8, so a line that is not is converted.
  const std::string shown = IsUtf8(line) ? line : Latin1ToUtf8(line);
  std::fwrite(shown.data(), 1, shown.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  if (gTraceListener) gTraceListener(line);
}

void BeginTransaction() {
  if (gNivelTransaccion == 0) {
    PGresult* res = Send("BEGIN;");
    PQclear(res);
  }
  ++gNivelTransaccion;
}

void CommitTransaction() {
  if (gTransaccionPerdida) throw ConexionPerdida(kTextoPerdida);
  if (gTransaccionDeshecha) throw DatosEnUso(wxString::FromUTF8(kTextoEnUso));
  if (gTransaccionFallida) throw AppError(gTextoFallida);
  if (gNivelTransaccion > 1) {
    --gNivelTransaccion;
    return;
  }
  gNivelTransaccion = 0;
  PGresult* res = Send("COMMIT;");
  // A transaction that failed on the server answers COMMIT with ROLLBACK.
  const bool rolledBack = std::strcmp(PQcmdStatus(res), "ROLLBACK") == 0;
  PQclear(res);
  if (rolledBack)
    throw AppError("El servidor no confirmó la transacción: los cambios fueron descartados");
}

void RollbackTransaction() {
  if (gTransaccionDeshecha) {
    // Rolled back when the call failed: nothing to send.
    gTransaccionDeshecha = false;
    gNivelTransaccion = 0;
    return;
  }
  if (gTransaccionFallida) {
    // Rolled back to ask for the refusal's words: nothing to send.
    gTransaccionFallida = false;
    gNivelTransaccion = 0;
    return;
  }
  if (gTransaccionPerdida) {
    // The transaction ended with its connection: nothing to send.
    gTransaccionPerdida = false;
    gNivelTransaccion = 0;
    return;
  }
  if (gNivelTransaccion > 0 && gConexion && PQstatus(gConexion) == CONNECTION_OK) {
    if (gSentListener) gSentListener("ROLLBACK;");
    PGresult* res = PQexec(gConexion, "ROLLBACK;");
    if (res) PQclear(res);
  }
  gNivelTransaccion = 0;
}

void ClearResult() {
  if (gResultado) PQclear(gResultado);
  gResultado = nullptr;
}

void ClearResultAux() {
  if (gResultadoAux) PQclear(gResultadoAux);
  gResultadoAux = nullptr;
}

int ExecRead(const SqlCall& call, ::Echo echo) {
  EchoCall(call, echo);
  ClearResult();
  gResultado = Send(call.text, call.secrets);
  return PQntuples(gResultado);
}

int ExecReadAux(const SqlCall& call, ::Echo echo) {
  EchoCall(call, echo);
  ClearResultAux();
  gResultadoAux = Send(call.text, call.secrets);
  return PQntuples(gResultadoAux);
}

bool ExecReadBytes(const SqlCall& call, std::string& bytes, ::Echo echo) {
  EchoCall(call, echo);
  bytes.clear();
  PGresult* res = Send(call.text, call.secrets, false, true);
  const bool found = PQntuples(res) > 0 && PQnfields(res) > 0 && !PQgetisnull(res, 0, 0);
  if (found) bytes.assign(PQgetvalue(res, 0, 0), static_cast<size_t>(PQgetlength(res, 0, 0)));
  PQclear(res);
  return found;
}

int ExecWrite(const SqlCall& call, ::Echo echo) {
  RequireConnection();
  BeginTransaction();
  EchoCall(call, echo);
  ClearResult();
  gResultado = Send(call.text, call.secrets);
  return PQntuples(gResultado);
}

void FinishWrite() {
  ClearResult();
  CommitTransaction();
}

bool ExecWriteValue(const SqlCall& call, long long& value, ::Echo echo) {
  bool got = ExecWrite(call, echo) > 0;
  if (got) value = CellLong(0, 0);
  FinishWrite();
  return got;
}

void ExecWriteOnly(const SqlCall& call, ::Echo echo) {
  ExecWrite(call, echo);
  FinishWrite();
}

void ExecCommand(const std::string& text) {
  PGresult* res = Send(text);
  PQclear(res);
}

int RowCount(const PGresult* result) { return result ? PQntuples(result) : 0; }

const char* CellText(int row, int col, const PGresult* result) {
  if (!result || row < 0 || col < 0 || row >= PQntuples(result) || col >= PQnfields(result))
    return "";
  const char* v = PQgetvalue(result, row, col);
  return v ? v : "";
}

bool CellIsNull(int row, int col, const PGresult* result) {
  if (!result || row < 0 || col < 0 || row >= PQntuples(result) || col >= PQnfields(result))
    return true;
  return PQgetisnull(result, row, col) != 0;
}

long long CellLong(int row, int col, const PGresult* result) {
  return ParseInteger(CellText(row, col, result));
}

int CellInt(int row, int col, const PGresult* result) {
  return static_cast<int>(ParseInteger(CellText(row, col, result)));
}

double CellAmount(int row, int col, const PGresult* result) {
  double v = 0;
  ParseAmount(v, FromLatin1(CellText(row, col, result)));
  return v;
}

double CellNumber(int row, int col, const PGresult* result) {
  return ParseNumber(CellText(row, col, result));
}

Fecha CellDate(int row, int col, const PGresult* result) {
  return Fecha::FromText(CellText(row, col, result));
}

bool CellFlag(int row, int col, const PGresult* result) {
  return std::strcmp(CellText(row, col, result), "1") == 0;
}

bool CellNonZero(int row, int col, const PGresult* result) {
  const char* t = CellText(row, col, result);
  if (std::strcmp(t, "t") == 0) return true;
  return ParseInteger(t) != 0;
}

wxString CellString(int row, int col, const PGresult* result) {
  return FromLatin1(CellText(row, col, result));
}
