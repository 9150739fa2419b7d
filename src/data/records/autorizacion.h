// A one-time authorisation: amounts of normal and default interest that a
// payment may waive (or a withdrawal it allows), with its reason. The server
// gives it a key; the key is used once, by the payment or withdrawal it was
// given for, when the cash desk registers that line (Verifica only asks).
#pragma once

#include "data/record.h"

class Autorizacion : public Record {
 public:
  int autorizacionid;
  // Loan and member it was used for (0 until used; the loan 0 for a withdrawal).
  int prestamoid;
  Texto<3> serie;
  Fecha fecha;
  double interesnormal;
  double interesmoratorio;
  int dato6;
  Texto<255> motivo;
  // 0 until the key is used.
  int estatus;
  Texto<11> clave;
  int clienteid;
  // A mark of the window's own; only Reset and the row loader clear it.
  bool marcada = false;

  Autorizacion() { Reset(); }

  template <class V>
  void Columns(V& v) {
    v.Int(autorizacionid); v.Int(prestamoid); v.Text(serie); v.Date(fecha);
    v.Amount(interesnormal); v.Amount(interesmoratorio); v.Int(dato6); v.Text(motivo);
    v.Int(estatus); v.Text(clave); v.Int(clienteid);
  }

  void Reset() {
    ResetColumns(*this);
    modified = false;
    isNew = true;
    marcada = false;
  }
  void CopyFrom(const Autorizacion& other) { *this = other; }
  void LoadFromRow(int row = 0, const PGresult* result = gResultado) {
    ReadColumns(*this, row, result);
    ClearFlags();
    marcada = false;
  }

  void SetSerie(const TextIn& v) { SetText(serie, v); }
  void SetMotivo(const TextIn& v) { SetText(motivo, v); }
  void SetFecha(const Fecha& v) { SetDate(fecha, v); }
  void ClearClave() {
    if (!clave.empty()) {
      clave.Clear();
      modified = true;
    }
  }
  template <class T>
  void Set(T& field, const T& value) { SetValue(field, value); }

  bool Validate() const;
  void Insert();
  void LoadById();
  // Claims the key for `clienteid` and `prestamoid` (no flag test). A key
  // already used, also by another teller at the same moment, is refused.
  void UpdateEstatus();
  // Whether the key may still be used for `clienteid` and `prestamoid`,
  // using nothing: throws the server's refusal (used, or issued for
  // another loan or member).
  void Verifica() const;
};
