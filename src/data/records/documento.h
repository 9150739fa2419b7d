// One line of a document check-list of a member's or a loan's file: which
// paper was delivered, when and to whom. The check-list functions of those
// files create the lines; the client marks them.
#pragma once

#include "data/record.h"

class Documento : public Record {
 public:
  int documentoid;
  Texto<3> usuario;  // who marked it delivered
  int clienteid;
  int tipodocumentoid;
  int prestamoid;
  bool entregado;
  Fecha fecha;        // delivery date; blank when not given
  bool digitalizado;  // a scanned copy is stored; never sent back

  Documento() { Reset(); }

  template <class V>
  void Columns(V& v) {
    v.Int(documentoid); v.Text(usuario); v.Int(clienteid); v.Int(tipodocumentoid);
    v.Int(prestamoid); v.Flag(entregado); v.Date(fecha); v.NonZero(digitalizado);
  }
  void Reset() {
    ResetColumns(*this);
    ClearFlags();
  }
  void CopyFrom(const Documento& other) { *this = other; }
  void LoadFromRow(int row, const PGresult* result = gResultado) {
    ReadColumns(*this, row, result);
    ClearFlags();
  }

  void SetUsuario(const TextIn& v) { SetText(usuario, v); }
  void SetFecha(const Fecha& v) { SetDate(fecha, v); }
  template <class T>
  void Set(T& field, const T& value) { SetValue(field, value); }

  void LoadById();
  // Sends the delivery date as yyyy-mm-dd, or NULL when it is blank.
  void Update();
};
