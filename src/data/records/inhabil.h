// A non-working day of a branch, with its reason. Every call is echoed
// after "query ".
#pragma once

#include "data/record.h"

class Inhabil : public Record {
 public:
  int inhabilid;
  int sucursalid;
  Fecha fecha;
  Texto<29> concepto;

  Inhabil() { Reset(); }

  template <class V>
  void Columns(V& v) {
    v.Int(inhabilid); v.Int(sucursalid); v.Date(fecha); v.Text(concepto);
  }
  void Reset() {
    ResetColumns(*this);
    ClearFlags();
  }
  void CopyFrom(const Inhabil& other) { *this = other; }
  void LoadFromRow(int row, const PGresult* result = gResultado) {
    ReadColumns(*this, row, result);
    ClearFlags();
  }

  void SetFecha(const Fecha& v) { SetDate(fecha, v); }
  void SetConcepto(const TextIn& v) { SetText(concepto, v); }
  template <class T>
  void Set(T& field, const T& value) { SetValue(field, value); }

  bool Validate() const;
  // A day already listed for the branch is refused by the server.
  void Insert();
  void Update();
  void Delete();
  void LoadById();
};
