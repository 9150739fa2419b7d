// A guarantee pledged for a loan (a property, a vehicle or a savings
// contract). Lives in the loan's working list gGarantias. A fresh guarantee
// counts as new.
#pragma once

#include "data/record.h"

class Garantia : public LineRecord {
 public:
  int garantiaid;
  int prestamoid;
  int tipogarantiaid;
  int contratoid;
  int dato1;
  Texto<80> nombrepropietario;
  Texto<512> ubicacion;
  Texto<20> notomo;
  Texto<20> noregistro;
  double valorcomercial;
  int dato2;
  Texto<20> marca;
  Texto<50> tipo;
  int modelo;
  double valor;
  Texto<25> noserie;
  Texto<25> nomotor;
  Texto<27> nopoliza;
  Fecha fechaavaluo;
  Fecha ultimoavaluo;

  Garantia() { Reset(); }

  // The row of sgarantias comes in the order of igarantia's parameters, so
  // dato1 and dato2 come back where they were sent.
  template <class V>
  void Columns(V& v) {
    v.Int(garantiaid); v.Int(prestamoid); v.Int(tipogarantiaid); v.Int(contratoid); v.Int(dato1);
    v.Text(nombrepropietario); v.Text(ubicacion); v.Text(notomo); v.Text(noregistro);
    v.Amount(valorcomercial); v.Int(dato2); v.Text(marca); v.Text(tipo); v.Int(modelo);
    v.Amount(valor); v.Text(noserie); v.Text(nomotor); v.Text(nopoliza); v.Date(fechaavaluo);
    v.Date(ultimoavaluo);
  }

  void Reset() {
    ResetColumns(*this);
    ClearLineFlags();
    isNew = true;
  }
  void CopyFrom(const Garantia& other) { *this = other; }
  void LoadFromRow(int row, const PGresult* result = gResultado) {
    ReadColumns(*this, row, result);
    ClearLineFlags();
  }

  void SetNombrePropietario(const TextIn& v) { SetText(nombrepropietario, v); }
  void SetUbicacion(const TextIn& v) { SetText(ubicacion, v); }
  void SetNoTomo(const TextIn& v) { SetText(notomo, v); }
  void SetNoRegistro(const TextIn& v) { SetText(noregistro, v); }
  void SetMarca(const TextIn& v) { SetText(marca, v); }
  void SetTipo(const TextIn& v) { SetText(tipo, v); }
  void SetNoSerie(const TextIn& v) { SetText(noserie, v); }
  void SetNoMotor(const TextIn& v) { SetText(nomotor, v); }
  void SetNoPoliza(const TextIn& v) { SetText(nopoliza, v); }
  void SetFechaAvaluo(const Fecha& v) { SetDate(fechaavaluo, v); }
  void SetUltimoAvaluo(const Fecha& v) { SetDate(ultimoavaluo, v); }
  template <class T>
  void Set(T& field, const T& value) { SetValue(field, value); }

  // The loan and the type are required.
  void Check() const;
  // Only when modified.
  void Insert();
  void Update();
  void Delete();
};
