// A bank account of the institution with its checkbook.
#pragma once

#include "data/record.h"

class Chequera : public Record {
 public:
  int chequeraid;
  int sucursalid;
  Texto<40> cuenta;  // the ledger account of the bank account
  Texto<30> nocuenta;
  Texto<31> banco;
  Fecha fechainicio;
  double saldoinicial;
  // Kept by the database from the opening balance and the movements; the
  // values sent by Insert and Update are not stored.
  double saldoactual;
  int nocheque;  // the next cheque number
  double saldoconciliado;

  Chequera() { Reset(); }

  template <class V>
  void Columns(V& v) {
    v.Int(chequeraid); v.Int(sucursalid); v.Text(cuenta); v.Text(nocuenta); v.Text(banco);
    v.Date(fechainicio); v.Amount(saldoinicial); v.Amount(saldoactual); v.Int(nocheque);
    v.Amount(saldoconciliado);
  }
  void Reset() {
    ResetColumns(*this);
    ClearFlags();
  }
  void CopyFrom(const Chequera& other) { *this = other; }
  void LoadFromRow(int row, const PGresult* result = gResultado) {
    ReadColumns(*this, row, result);
    ClearFlags();
  }

  void SetCuenta(const TextIn& v) { SetText(cuenta, v); }
  void SetNoCuenta(const TextIn& v) { SetText(nocuenta, v); }
  void SetBanco(const TextIn& v) { SetText(banco, v); }
  void SetFechaInicio(const Fecha& v) { SetDate(fechainicio, v); }
  template <class T>
  void Set(T& field, const T& value) { SetValue(field, value); }

  bool Validate() const;
  void Insert();
  void Update();
  void LoadById();
};
