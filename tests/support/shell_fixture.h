// A database test with a user of its own who can log in through TCP, the
// program's configuration in a file of the test, and fresh session values.
#pragma once

#include <functional>
#include <string>
#include <wx/string.h>

#include "db_fixture.h"

class wxDialog;
class ModalRecorder;
class TopFrame;

class ShellTest : public DbTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The test user: login role login_ with password kClave, user code "TST"
  // at branch 1 (MATRIZ, schema matriz), active, password changed today.
  static constexpr const char* kClave = "Clave-1";
  std::string login_;
  std::string configPath_;

  // Module permission of the test user.
  void Permiso(int modulo, int valor);
  // Writes the "/Login" keys that reach this test's database.
  void ConfiguraLogin();
  // The configuration file's text.
  std::string ConfigText() const;

  // Constructs the main window, logging in through its login dialog with
  // `password` (the hook answers everything else; `despues`, when given,
  // drives the next window the frame opens, such as a due password change).
  TopFrame* AbreFrame(ModalRecorder& hook, const std::string& password = kClave,
                      std::function<int(wxDialog*)> despues = nullptr);
  static void CierraFrame(TopFrame* frame);
};

// Drives a login dialog the way a person does: types the password and
// presses " Iniciar Sesión". Returns the dialog's modal answer.
int EntraConPassword(wxDialog* dialog, const wxString& password);

// The port and host of the test cluster's TCP listener.
std::string TcpHost();
std::string TcpPort();
