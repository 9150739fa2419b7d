// One instalment of a loan's payment table.
#pragma once

#include "data/record.h"

class Amortizacion : public Record {
 public:
  int amortizacionid;
  int prestamoid;
  Fecha fecha;
  // Capital balance before the instalment (the server's).
  double saldoinicial;
  double monto;
  double interes;
  // IVA and total of the instalment, and what was paid of each concept (the server's).
  double iva;
  double total;
  double capitalpagado;
  double interespagado;
  double moratoriopagado;
  double ivapagado;
  double gastocobranzapagado;
  // 0 owed, 1 paid up (the server's).
  int estatus;
  int numero;
  // Date of the last payment that reached it (the server's).
  Fecha fechapago;
  double interesbonificado;
  double moratoriobonificado;
  double moratoriodevengado;

  Amortizacion() { Reset(); }

  template <class V>
  void Columns(V& v) {
    v.Int(amortizacionid); v.Int(prestamoid); v.Date(fecha); v.Amount(saldoinicial);
    v.Amount(monto); v.Amount(interes); v.Amount(iva); v.Amount(total); v.Amount(capitalpagado);
    v.Amount(interespagado); v.Amount(moratoriopagado); v.Amount(ivapagado);
    v.Amount(gastocobranzapagado); v.Int(estatus); v.Int(numero); v.Date(fechapago);
    v.Amount(interesbonificado); v.Amount(moratoriobonificado); v.Amount(moratoriodevengado);
  }

  void Reset() {
    ResetColumns(*this);
    ClearFlags();
  }
  void CopyFrom(const Amortizacion& other) { *this = other; }
  void LoadFromRow(int row = 0, const PGresult* result = gResultado) {
    ReadColumns(*this, row, result);
    ClearFlags();
  }

  void SetFecha(const Fecha& v) { SetDate(fecha, v); }
  template <class T>
  void Set(T& field, const T& value) { SetValue(field, value); }

  void Insert();
  void Update();
  void Delete();
  void LoadById();
  // Rebuilds the whole payment table of `prestamoid` on the server (always
  // sent, whatever the flags).
  void Regenerar();
};
