// An entry of the collection notice board: a notice about a member for a
// collector of a branch. Every call is echoed after "query ".
#pragma once

#include "data/record.h"

class Tablon : public Record {
 public:
  int tablonid;
  int sucursalid;
  Texto<3> serie;  // the collector's user code ("Gestor:")
  int clienteid;
  Fecha fechatablon;
  Texto<2003> texto;
  int vigente;  // 1 while in force
  Fecha fechavencimiento;
  bool acepto;
  int tipotablonid;

  Tablon() { Reset(); }

  template <class V>
  void Columns(V& v) {
    v.Int(tablonid); v.Int(sucursalid); v.Text(serie); v.Int(clienteid); v.Date(fechatablon);
    v.Text(texto); v.Int(vigente); v.Date(fechavencimiento); v.Flag(acepto); v.Int(tipotablonid);
  }
  // A reset notice is new.
  void Reset() {
    ResetColumns(*this);
    ClearFlags();
    isNew = true;
  }
  void CopyFrom(const Tablon& other) { *this = other; }
  void LoadFromRow(int row, const PGresult* result = gResultado) {
    ReadColumns(*this, row, result);
    ClearFlags();
  }

  void SetSerie(const TextIn& v) { SetText(serie, v); }
  void SetFecha(const Fecha& v) { SetDate(fechatablon, v); }
  void SetTexto(const TextIn& v) { SetText(texto, v); }
  void SetFechaVencimiento(const Fecha& v) { SetDate(fechavencimiento, v); }
  template <class T>
  void Set(T& field, const T& value) { SetValue(field, value); }

  bool Validate() const;
  void Insert();
  void Update();
  void LoadById();
};
