// Users (each one a database login role) and their module permissions.
#pragma once

#include "data/record.h"

class PermisoModulo : public LineRecord {
 public:
  int permisomoduloid;
  Texto<3> serie;
  int moduloid;
  int valor;

  PermisoModulo() { Reset(); }

  template <class V>
  void Columns(V& v) {
    v.Int(permisomoduloid); v.Text(serie); v.Int(moduloid); v.Int(valor);
  }
  void Reset() {
    ResetColumns(*this);
    ClearLineFlags();
  }
  void CopyFrom(const PermisoModulo& other) { *this = other; }
  void LoadFromRow(int row, const PGresult* result = gResultado) {
    ReadColumns(*this, row, result);
    ClearLineFlags();
  }

  void SetSerie(const TextIn& v) { SetText(serie, v); }
  void SetValor(int v) { SetValue(valor, v); }

  // Acts only on a new line.
  void Insert();
  // Acts only on a modified line.
  void Update();
  void Delete();
};

// The record through which every permission check runs.
extern PermisoModulo gPermiso;

// The value of the user's permission for the module: 1 allows, anything
// else (0, 2, no row) refuses. A question that could not be asked (a lost
// connection, a server error) throws AppError. Never cached.
int CheckModulePermission(const wxString& usuario, int modulo);

// The permissions of the user being edited.
extern WorkingList<PermisoModulo> gPermisosUsuario;

class Usuario : public Record {
 public:
  Texto<3> serie;
  int sucursalid;
  int clienteid;
  int departamentoid;
  Texto<40> cuenta;
  Texto<20> usuarioid;
  Texto<80> nombre;
  int folio;
  int factura;
  Fecha fechacambiopassword;
  bool activo;

  // The login role's password; never read from the server. Empty for an
  // existing user: the role keeps the password it has (Update sends the
  // role's change only when one was typed).
  Texto<35> password;
  Texto<3> seriesiguiente;
  Texto<12> foliosiguiente;

  Usuario() { Reset(); }

  template <class V>
  void Columns(V& v) {
    v.Text(serie); v.Int(sucursalid); v.Int(clienteid); v.Int(departamentoid); v.Text(cuenta);
    v.Text(usuarioid); v.Text(nombre); v.Int(folio); v.Int(factura); v.Date(fechacambiopassword);
    v.Flag(activo);
  }
  void Reset() {
    ResetColumns(*this);
    ClearFlags();
  }
  void CopyFrom(const Usuario& other) {
    Texto<3> s = seriesiguiente;
    Texto<12> f = foliosiguiente;
    *this = other;
    seriesiguiente = s;
    foliosiguiente = f;
  }
  void LoadFromRow(int row, const PGresult* result = gResultado) {
    ReadColumns(*this, row, result);
    ClearFlags();
  }

  // Stored left-aligned, blank-padded to three characters.
  void SetSerie(const TextIn& v);
  void SetCuenta(const TextIn& v) { SetText(cuenta, v); }
  void SetUsuarioId(const TextIn& v) { SetText(usuarioid, v); }
  void SetNombre(const TextIn& v) { SetText(nombre, v); }
  void SetPassword(const TextIn& v) { SetText(password, v); }
  void SetFechaCambioPassword(const Fecha& v) { SetDate(fechacambiopassword, v); }
  template <class T>
  void Set(T& field, const T& value) { SetValue(field, value); }

  bool Validate() const;
  // The login role, the user row and the permissions, in one transaction.
  void Insert();
  void Update();
  static void Delete(const TextIn& serie);
  // Loads the user of `serie` with its permissions (keyed by row index).
  void LoadBySerie();
  // Loads the permissions of `serie` keyed by module number.
  void LoadPermisos();
  // The user code of a login name; `buffer` unchanged when none.
  static std::string FindSerie(const std::string& buffer, const TextIn& login);
  const char* NextSerie();
  const char* NextFolio(const TextIn& serie);
  int NextFactura(const TextIn& serie);
};
