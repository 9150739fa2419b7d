// A collection action on a loan: a collector's visit, call or other event,
// with its text, result, action code and validity date. A fresh action
// counts as new.
#pragma once

#include "data/record.h"

class Gestion : public Record {
 public:
  int gestionid;
  int dato1;
  int eventoid;
  int dato3;
  Texto<3> gestor;
  int prestamoid;
  Fecha fechagestion;
  // Hour it was registered (the server's).
  Texto<5> dato7;
  Texto<255> texto;
  Texto<255> resultado;
  Fecha fechavigencia;
  int dato11;
  // Date and database user of the last change (the server's).
  Fecha fecha12;
  Texto<7> dato13;
  int dato14;
  int codigoaccionid;

  Gestion() { Reset(); }

  template <class V>
  void Columns(V& v) {
    v.Int(gestionid); v.Int(dato1); v.Int(eventoid); v.Int(dato3); v.Text(gestor);
    v.Int(prestamoid); v.Date(fechagestion); v.Text(dato7); v.Text(texto); v.Text(resultado);
    v.Date(fechavigencia); v.Int(dato11); v.Date(fecha12); v.Text(dato13); v.Int(dato14);
    v.Int(codigoaccionid);
  }

  void Reset() {
    ResetColumns(*this);
    modified = false;
    isNew = true;
  }
  void CopyFrom(const Gestion& other) { *this = other; }
  void LoadFromRow(int row = 0, const PGresult* result = gResultado) {
    ReadColumns(*this, row, result);
    ClearFlags();
  }

  void SetGestor(const TextIn& v) { SetText(gestor, v); }
  void SetTexto(const TextIn& v) { SetText(texto, v); }
  void SetResultado(const TextIn& v) { SetText(resultado, v); }
  void SetFechaGestion(const Fecha& v) { SetDate(fechagestion, v); }
  void SetFechaVigencia(const Fecha& v) { SetDate(fechavigencia, v); }
  template <class T>
  void Set(T& field, const T& value) { SetValue(field, value); }

  bool Validate() const;
  void Insert();
  void Update();
  void LoadById();
};
