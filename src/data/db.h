// The one database connection, the calls of stored functions and the nested
// transactions.
//
// Every call text is built by Sql(): a printf-like format that keeps the exact
// shape of each call ("select upermisomodulo( %i, %i );") with typed
// arguments. Integers are written as 64-bit decimals, doubles always with '.'
// whatever the locale, texts are escaped by the connection (they travel as
// ISO-8859-1), dates as their yyyy-mm-dd text. Secrets (passwords) never
// enter the text: they travel as bind parameters.
#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>
#include <wx/string.h>

#include "error.h"
#include "fecha.h"

extern PGconn* gConexion;
extern PGresult* gResultado;
extern PGresult* gResultadoAux;
extern int gNivelTransaccion;

// ---------------------------------------------------------------- call texts

// A secret argument (a password). It never enters the call's text: the
// text gets a bind parameter, pg_catalog.convert_from($n, 'UTF8'), whose
// bytes are the secret's UTF-8 bytes (the same bytes the login sends), so
// neither the trace, nor the server's log, nor the connection's LATIN1
// conversion ever sees or changes it. A secret written between quotes
// ('%s') takes the place of the whole quoted literal. The trace shows it
// as ********.
struct SqlSecret {
  std::string utf8;
  // A window text.
  explicit SqlSecret(const wxString& text);
  // ISO-8859-1 bytes (a record's field).
  explicit SqlSecret(const char* latin1);
  explicit SqlSecret(const std::string& latin1);
};

// A fragment written into the call as it stands (program constants only,
// never user input): CURRENT_DATE, NULL, an ORDER BY.
struct SqlRaw {
  std::string text;
  explicit SqlRaw(std::string t) : text(std::move(t)) {}
};

class SqlArg {
 public:
  enum class Kind { Integer, Real, Text, Secret, Raw };
  SqlArg(int v) : kind_(Kind::Integer), i_(v) {}
  SqlArg(unsigned v) : kind_(Kind::Integer), i_(v) {}
  SqlArg(long v) : kind_(Kind::Integer), i_(v) {}
  SqlArg(unsigned long v) : kind_(Kind::Integer), i_(static_cast<long long>(v)) {}
  SqlArg(long long v) : kind_(Kind::Integer), i_(v) {}
  SqlArg(bool v) : kind_(Kind::Integer), i_(v ? 1 : 0) {}
  SqlArg(double v) : kind_(Kind::Real), d_(v) {}
  // Texts are ISO-8859-1 bytes (ToLatin1 of a window text, or a record field).
  SqlArg(const char* v) : kind_(Kind::Text), s_(v ? v : "") {}
  SqlArg(const std::string& v) : kind_(Kind::Text), s_(v) {}
  // A window text, converted to ISO-8859-1.
  SqlArg(const wxString& v);
  SqlArg(const Fecha& v) : kind_(Kind::Text), s_(v.iso) {}
  SqlArg(const SqlSecret& v) : kind_(Kind::Secret), s_(v.utf8) {}
  SqlArg(const SqlRaw& v) : kind_(Kind::Raw), s_(v.text) {}

  Kind kind() const { return kind_; }
  long long integer() const { return i_; }
  double real() const { return d_; }
  const std::string& text() const { return s_; }

 private:
  Kind kind_;
  long long i_ = 0;
  double d_ = 0;
  std::string s_;
};

// A call ready to send: the text for the server, the text for the trace
// (the same, with secrets masked) and the secrets' bytes, bound to $1, $2...
struct SqlCall {
  std::string text;
  std::string trace;
  std::vector<std::string> secrets;
};

SqlCall FormatCall(const char* format, std::initializer_list<SqlArg> args);

template <class... Args>
SqlCall Sql(const char* format, const Args&... args) {
  return FormatCall(format, {SqlArg(args)...});
}

// Escapes a text for use between single quotes (the connection's rules when
// connected, doubled quotes otherwise).
std::string EscapeText(const std::string& latin1);

// ---------------------------------------------------------------- connection

// Opens gConexion (closing an open one first): client encoding LATIN1,
// DateStyle "ISO, DMY". Throws AppError with the server's text.
void OpenConnection(const wxString& host, const wxString& port, const wxString& database,
                    const wxString& user, const wxString& password);
void CloseConnection();
// True while the connection is open and was not found lost. A connection
// whose server went away reads as connected until a call finds out.
bool IsConnected();

// A lost connection is found by the call that fails on it: that call throws
// ConexionPerdida (nothing of an open transaction was kept), and every call
// after it until RollbackTransaction throws the same, so that the rest of a
// save never runs outside its transaction. The next call after that opens
// a new connection with the session's values (those of OpenConnection, with
// the password SetSessionPassword last gave) and runs the hook (the
// session's search path and its session row); when the server is still away
// it throws ConexionPerdida again and the next call tries once more. A hook
// that fails (the server refused the session: too many sessions of its
// user) throws its error and closes that connection, so that it holds no
// server process: the next call opens another and runs the hook again.
// A connection is watched at both ends (TCP keepalive and user timeout):
// one that went silent, its network down, is found lost within 35 s, and
// the call waiting on it throws ConexionPerdida.
void SetReconnectHook(std::function<void()> hook);
// Told once when a lost connection cannot be opened again because the
// session's role may no longer log in (its user was deactivated): the call
// throws ConexionPerdida saying so, and so does every later call, without
// asking for a password. Setting a listener starts a new session's count.
void SetSessionEndedListener(std::function<void()> listener);
// After a password change the session's password is the new one: a
// connection opened again logs in with it. Kept in memory only.
void SetSessionPassword(const wxString& password);
// When the server refuses the session's password on reconnecting (it was
// changed from another copy of the program, or by an administrator), the
// prompt asks the person for it: `usuario` and the server's `motivo` in,
// the password typed out; false when the person cancels. A password the
// server accepts becomes the session's; after three refused ones, or a
// cancel, the call throws ConexionPerdida and the next call asks again.
// Without a prompt the call throws at once, and so do the main window's
// timed checks (calls under a LimitesLlamada that waits on no lock): only
// what the person does asks. While the prompt is open every other call
// throws ConexionPerdida.
void SetPasswordPrompt(std::function<bool(const wxString& usuario, const wxString& motivo, wxString& password)> prompt);
// Told whenever the connection is found lost (false) or opened again (true).
void SetConnectionStateListener(std::function<void(bool)> listener);

// Every call waits at most kLimiteBloqueo for a row another session holds
// and runs at most kLimiteSentencia; these are the session's values from the
// moment it connects. A refused lock throws AppError with kTextoEnUso.
constexpr const char* kLimiteBloqueo = "5s";
constexpr const char* kLimiteSentencia = "30s";
extern const char* const kTextoEnUso;

// For its lifetime the session's calls get other limits: reports and
// processes over a whole branch run longer, the timer's checks wait on
// nothing. The session's own values come back when it ends.
class LimitesLlamada {
 public:
  LimitesLlamada(const char* sentencia, const char* bloqueo);
  ~LimitesLlamada();
  LimitesLlamada(const LimitesLlamada&) = delete;
  LimitesLlamada& operator=(const LimitesLlamada&) = delete;
  // A report or a process: ten minutes, and the usual wait for a lock.
  static LimitesLlamada Largos() { return LimitesLlamada("600s", kLimiteBloqueo); }
  // The timer's checks: no wait for a lock, two seconds at most.
  static LimitesLlamada Cortos() { return LimitesLlamada("2s", "200ms"); }

 private:
  bool puestos_ = false;
};

// ---------------------------------------------------------------- waiting

// Every call is sent through the client library's asynchronous interface.
// One that has not answered after `kMomentoEspera` seconds is watched: the
// watcher (the shell's progress box) is told about every tenth of a second
// how long the call has run, so the windows stay drawn and the box answers.
// When it returns false the server is asked to cancel the statement
// (PQcancel, from a thread of its own, since it blocks) and the call throws
// OperacionCancelada (nothing of it was kept; a transaction it was in is
// for the caller's rollback). A call that answered before the cancel
// reached the server keeps its answer. A server that has not answered 5 s
// after the cancel is out of reach: the connection is closed and the call
// throws ConexionPerdida (the next call opens another). The watcher is
// told until the call ends, after a cancel too; `fin` is told once the
// watched call has ended. While a call waits, another call (a timer's,
// say) is refused with AppError.
struct VigiaLlamadas {
  std::function<bool(double segundos)> espera;
  std::function<void()> fin;
};
constexpr double kMomentoEspera = 0.8;
void SetVigiaLlamadas(VigiaLlamadas vigia);
// Tests make the box appear at once (0) and put it back (kMomentoEspera).
void SetMomentoEspera(double segundos);
double MomentoEspera();
// True while a call waits for its answer.
bool LlamadaEnCurso();

// Whether the server accepts `password` for `user`: a short second
// connection with the same values OpenConnection sends, closed at once.
// Answers Accepted, Refused (the server asked for the password and refused
// the connection) or throws AppError with the connection's text when the
// server could not be reached.
enum class PasswordCheck { Accepted, Refused };
PasswordCheck CheckPassword(const wxString& host, const wxString& port, const wxString& database,
                            const wxString& user, const wxString& password);

// ---------------------------------------------------------------- trace

// How a call is echoed to standard output.
enum class Echo { Query, Bare, None };

// Tests listen to what is echoed and to every text sent to the server.
void SetTraceListener(std::function<void(const std::string&)> listener);
void SetSentListener(std::function<void(const std::string&)> listener);
// Told of every call the server refused for lack of privilege (SQLSTATE
// 42501), whatever the caller then does with the refusal (a catalogue the
// frame loads keeps its cache empty without a word).
void SetRefusalListener(std::function<void(const std::string& call)> listener);
// A step message on standard output ("Llena Grid", "termina de leer ...").
// The listener gets the line as it is; standard output gets it in UTF-8
// (lines in ISO-8859-1, like the calls, are converted).
void TraceLine(const std::string& line);

// ---------------------------------------------------------------- transactions

// "BEGIN;" only at depth 0, then depth + 1.
void BeginTransaction();
// Above depth 1 only lowers the depth; otherwise sends "COMMIT;" and leaves
// depth 0. A commit the server refuses or turns into a rollback throws.
void CommitTransaction();
// "ROLLBACK;" when a transaction is open; depth 0 in every case. Never throws.
void RollbackTransaction();

// ---------------------------------------------------------------- calls

// A read: replaces gResultado with the rows. A server error throws (with the
// result released); no rows is simply 0.
int ExecRead(const SqlCall& call, Echo echo = Echo::Query);
// The same on the second slot, for an inner read while gResultado is in use.
int ExecReadAux(const SqlCall& call, Echo echo = Echo::Query);

// A read of one value in the server's binary format (a stored file's
// bytea): the bytes come as they are, not doubled as hex text on the way.
// Sets `bytes` to the first cell of the first row; false (and `bytes`
// empty) when there is no row or the cell is null. A server error throws.
// gResultado and gResultadoAux are left alone.
bool ExecReadBytes(const SqlCall& call, std::string& bytes, Echo echo = Echo::Query);
// A write: the begin step, the call, the status check. The caller reads what
// it needs from gResultado and then calls FinishWrite(). A server error
// throws with the depth left raised, for the caller's rollback.
int ExecWrite(const SqlCall& call, Echo echo = Echo::Query);
// Releases the result and runs CommitTransaction.
void FinishWrite();
// A write whose first cell (when a row comes back) is a new id or number.
// Returns true and sets `value` when a row came back.
bool ExecWriteValue(const SqlCall& call, long long& value, Echo echo = Echo::Query);
void ExecWriteOnly(const SqlCall& call, Echo echo = Echo::Query);

// A statement of the program's own, outside the depth rules (the login's
// search path). Throws on error.
void ExecCommand(const std::string& text);

void ClearResult();
void ClearResultAux();

// ---------------------------------------------------------------- cells

int RowCount(const PGresult* result = gResultado);
const char* CellText(int row, int col, const PGresult* result = gResultado);
bool CellIsNull(int row, int col, const PGresult* result = gResultado);
long long CellLong(int row, int col, const PGresult* result = gResultado);
int CellInt(int row, int col, const PGresult* result = gResultado);
// Amounts pass through ParseAmount (rounded to cents).
double CellAmount(int row, int col, const PGresult* result = gResultado);
// Rates and factors keep their full precision.
double CellNumber(int row, int col, const PGresult* result = gResultado);
Fecha CellDate(int row, int col, const PGresult* result = gResultado);
// True only when the text is "1".
bool CellFlag(int row, int col, const PGresult* result = gResultado);
// True when the integer value is not zero.
bool CellNonZero(int row, int col, const PGresult* result = gResultado);
wxString CellString(int row, int col, const PGresult* result = gResultado);
