// A guarantor of a loan: a person with address, work, income and
// relationship to the borrower. Lives in the loan's working list gAvales.
#pragma once

#include "data/record.h"

class Aval : public LineRecord {
 public:
  int avalid;
  int empresaid;
  int prestamoid;
  int clienteid;
  int tipoviviendaid;
  Texto<80> nombre;
  Texto<20> paterno;
  Texto<20> materno;
  Texto<80> calle;
  Texto<10> noext;
  Texto<10> noint;
  Texto<80> entrecalles;
  Texto<80> referenciadomicilio;
  int cp;
  Texto<20> telefonocasa;
  Texto<20> telefonotrabajo;
  Texto<20> celular;
  Texto<20> telefonorecados;
  int tienetrabajo;
  int negociopropio;
  Texto<20> horariotrabajo;
  Texto<20> horariodomicilio;
  double ingresomensual;
  double ingresoextra;
  double gastomensual;
  Texto<254> observaciones;
  Texto<20> parentesco;
  int coloniaid;
  int municipioid;
  int estadoid;
  Texto<20> rfc;

  Aval() { Reset(); }

  template <class V>
  void Columns(V& v) {
    v.Int(avalid); v.Int(empresaid); v.Int(prestamoid); v.Int(clienteid); v.Int(tipoviviendaid);
    v.Text(nombre); v.Text(paterno); v.Text(materno); v.Text(calle); v.Text(noext); v.Text(noint);
    v.Text(entrecalles); v.Text(referenciadomicilio); v.Int(cp); v.Text(telefonocasa);
    v.Text(telefonotrabajo); v.Text(celular); v.Text(telefonorecados); v.Int(tienetrabajo);
    v.Int(negociopropio); v.Text(horariotrabajo); v.Text(horariodomicilio);
    v.Amount(ingresomensual); v.Amount(ingresoextra); v.Amount(gastomensual);
    v.Text(observaciones); v.Text(parentesco); v.Int(coloniaid); v.Int(municipioid);
    v.Int(estadoid); v.Text(rfc);
  }

  void Reset() {
    ResetColumns(*this);
    ClearLineFlags();
  }
  void CopyFrom(const Aval& other) { *this = other; }
  void LoadFromRow(int row, const PGresult* result = gResultado) {
    ReadColumns(*this, row, result);
    ClearLineFlags();
  }

  void SetNombre(const TextIn& v) { SetText(nombre, v); }
  void SetPaterno(const TextIn& v) { SetText(paterno, v); }
  void SetMaterno(const TextIn& v) { SetText(materno, v); }
  void SetCalle(const TextIn& v) { SetText(calle, v); }
  void SetNoExt(const TextIn& v) { SetText(noext, v); }
  void SetNoInt(const TextIn& v) { SetText(noint, v); }
  void SetEntreCalles(const TextIn& v) { SetText(entrecalles, v); }
  void SetReferenciaDomicilio(const TextIn& v) { SetText(referenciadomicilio, v); }
  void SetTelefonoCasa(const TextIn& v) { SetText(telefonocasa, v); }
  void SetTelefonoTrabajo(const TextIn& v) { SetText(telefonotrabajo, v); }
  void SetCelular(const TextIn& v) { SetText(celular, v); }
  void SetTelefonoRecados(const TextIn& v) { SetText(telefonorecados, v); }
  void SetHorarioTrabajo(const TextIn& v) { SetText(horariotrabajo, v); }
  void SetHorarioDomicilio(const TextIn& v) { SetText(horariodomicilio, v); }
  void SetObservaciones(const TextIn& v) { SetText(observaciones, v); }
  void SetParentesco(const TextIn& v) { SetText(parentesco, v); }
  void SetRFC(const TextIn& v) { SetText(rfc, v); }
  // The ids, cp, the yes/no columns and the amounts go through the same
  // compare-and-set.
  template <class T>
  void Set(T& field, const T& value) { SetValue(field, value); }

  bool Validate() const;
  // Only when modified and valid.
  void Insert();
  void Update();
  void Delete();
};

// A guarantee pledged for a loan (a property, a vehicle or a savings
// contract). Lives in the loan's working list gGarantias. A fresh guarantee
// counts as new.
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
