// The one error type of the program: a Spanish text for the user.
#pragma once

#include <stdexcept>
#include <string>
#include <wx/string.h>

class AppError : public std::runtime_error {
 public:
  // A message written in the source (UTF-8).
  explicit AppError(const wxString& message)
      : std::runtime_error(message.utf8_string()), message_(message) {}
  explicit AppError(const char* utf8) : AppError(wxString::FromUTF8(utf8)) {}
  explicit AppError(const std::string& utf8) : AppError(wxString::FromUTF8(utf8)) {}

  // A message that comes from the server, in ISO-8859-1 bytes.
  static AppError FromServer(const char* latin1);
  // A message of the database client library (see FromClientLibrary).
  static AppError FromClientLibrary(const char* text);

  const wxString& Message() const { return message_; }

 private:
  wxString message_;
};

// The connection to the server was lost: the call never got its answer.
// Told apart from a refusal of the server, so that nobody reads it as "no
// permission" or "not found"; the next call opens the connection again.
class ConexionPerdida : public AppError {
 public:
  using AppError::AppError;
};

// The connection was lost once "COMMIT;" had been sent: the server may
// have committed the transaction or not, and only a look on a new
// connection tells (a cash transaction by its folio).
class ConfirmacionPerdida : public ConexionPerdida {
 public:
  using ConexionPerdida::ConexionPerdida;
};

// The user stopped a long call with "Cancelar" (the server cancelled its
// statement) or a file being written: nothing of it was kept. A window
// leaves itself as it was, with no box.
class OperacionCancelada : public AppError {
 public:
  using AppError::AppError;
};
