// A beneficiary or reference person of a savings contract: a line of the
// contract's working list, saved by the contract.
#pragma once

#include "data/record.h"

class Beneficiario : public LineRecord {
 public:
  int beneficiarioid;
  int contratoid;
  Texto<80> nombre;
  Texto<20> paterno;
  Texto<20> materno;
  double porcentaje;
  Texto<20> parentesco;
  int clienteid;  // the person's member id; 1 when they are not a member
  Texto<80> calle;
  Texto<10> noext;
  Texto<10> noint;
  Texto<80> entrecalles;
  Texto<80> referenciadomicilio;
  int cp;
  Texto<20> telefonocasa;
  int coloniaid;
  int municipioid;
  int estadoid;
  Texto<20> rfc;

  Beneficiario() { Reset(); }

  template <class V>
  void Columns(V& v) {
    v.Int(beneficiarioid); v.Int(contratoid); v.Text(nombre); v.Text(paterno); v.Text(materno);
    v.Amount(porcentaje); v.Text(parentesco); v.Int(clienteid); v.Text(calle); v.Text(noext);
    v.Text(noint); v.Text(entrecalles); v.Text(referenciadomicilio); v.Int(cp);
    v.Text(telefonocasa); v.Int(coloniaid); v.Int(municipioid); v.Int(estadoid); v.Text(rfc);
  }
  // A reset line is new and belongs to no member (clienteid 1).
  void Reset() {
    ResetColumns(*this);
    clienteid = 1;
    ClearLineFlags();
    isNew = true;
  }
  void CopyFrom(const Beneficiario& other) { *this = other; }
  void LoadFromRow(int row, const PGresult* result = gResultado) {
    ReadColumns(*this, row, result);
    ClearLineFlags();
  }

  void SetNombre(const TextIn& v) { SetText(nombre, v); }
  void SetPaterno(const TextIn& v) { SetText(paterno, v); }
  void SetMaterno(const TextIn& v) { SetText(materno, v); }
  void SetParentesco(const TextIn& v) { SetText(parentesco, v); }
  void SetCalle(const TextIn& v) { SetText(calle, v); }
  void SetNoExt(const TextIn& v) { SetText(noext, v); }
  void SetNoInt(const TextIn& v) { SetText(noint, v); }
  void SetEntreCalles(const TextIn& v) { SetText(entrecalles, v); }
  void SetReferenciaDomicilio(const TextIn& v) { SetText(referenciadomicilio, v); }
  void SetTelefonoCasa(const TextIn& v) { SetText(telefonocasa, v); }
  void SetRFC(const TextIn& v) { SetText(rfc, v); }
  template <class T>
  void Set(T& field, const T& value) { SetValue(field, value); }

  // Also turns a member id of 0 into 1 (not a member).
  bool Validate();
  void Insert();
  void Update();
  void Delete();
};
