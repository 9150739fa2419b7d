// A row of the occupations catalogue (occupation, activity or line of
// business of a member).
#pragma once

#include "data/record.h"

class Ocupacion : public Record {
 public:
  int ocupacionid;
  int dato1;  // held as read, never sent
  int dato2;  // held as read, never sent
  Texto<80> nombre;

  Ocupacion() { Reset(); }

  template <class V>
  void Columns(V& v) {
    v.Int(ocupacionid); v.Int(dato1); v.Int(dato2); v.Text(nombre);
  }
  void Reset() {
    ResetColumns(*this);
    ClearFlags();
  }
  void CopyFrom(const Ocupacion& other) { *this = other; }
  void LoadFromRow(int row, const PGresult* result = gResultado) {
    ReadColumns(*this, row, result);
    ClearFlags();
  }

  void SetNombre(const TextIn& v) { SetText(nombre, v); }

  void Insert();
  void Update();
  // An occupation that a member's file names is refused by the server.
  void Delete();
  void LoadById();
};
