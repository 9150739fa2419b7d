// A member's savings, investment or leasing contract with a savings
// product, together with its beneficiaries and reference persons (the
// working list gBeneficiarios, saved with the contract in one transaction).
#pragma once

#include "data/record.h"
#include "data/records/beneficiario.h"

class Contrato : public Record {
 public:
  int contratoid;
  int sucursalid;
  Texto<3> promotor;
  Texto<7> producto;
  // Sent on insert; the update sends 0 in its place.
  int idauxiliar1;
  int clienteid;
  Texto<43> usuario;
  // Sent on insert; the update sends 0 in its place.
  int idauxiliar2;
  int nocontrato;
  Fecha fechacontrato;
  Fecha fechavencimiento;
  double monto;
  double tasa;
  // 0 "<NO APLICA>", 1 "Retiro de Capital+Interes", 2 "Retiro de Interes
  // Parcial y Capital al Vencimiento", 3 "Reinversion de Capital+Interes",
  // 4 "Retiro de Interes y Reinversion de Capital".
  int accionvencimiento;
  Fecha fechaultimopago;
  int valorauxiliar1;
  int valorauxiliar2;
  // The linked savings contract ("Cta Eje ligada:"); 0 for none.
  int cuentaeje;
  int estatuscontratoid;

  Contrato() { Reset(); }

  template <class V>
  void Columns(V& v) {
    v.Int(contratoid); v.Int(sucursalid); v.Text(promotor); v.Text(producto); v.Int(idauxiliar1);
    v.Int(clienteid); v.Text(usuario); v.Int(idauxiliar2); v.Int(nocontrato);
    v.Date(fechacontrato); v.Date(fechavencimiento); v.Amount(monto); v.Number(tasa);
    v.Int(accionvencimiento); v.Date(fechaultimopago); v.Int(valorauxiliar1);
    v.Int(valorauxiliar2); v.Int(cuentaeje); v.Int(estatuscontratoid);
  }

  // Everything 0 or empty, the dates 01/01/1900; a reset contract is new.
  void Reset() {
    ResetColumns(*this);
    ClearFlags();
    isNew = true;
  }
  void CopyFrom(const Contrato& other) { *this = other; }
  // Always row 0 of the current result.
  void LoadFromRow() {
    ReadColumns(*this, 0);
    ClearFlags();
  }

  void SetPromotor(const TextIn& v) { SetText(promotor, v); }
  void SetProducto(const TextIn& v) { SetText(producto, v); }
  void SetUsuario(const TextIn& v) { SetText(usuario, v); }
  void SetFechaContrato(const Fecha& v) { SetDate(fechacontrato, v); }
  void SetFechaVencimiento(const Fecha& v) { SetDate(fechavencimiento, v); }
  template <class T>
  void Set(T& field, const T& value) { SetValue(field, value); }

  // A new contract takes its contract date as the date of its last interest
  // payment. Refuses a maturity date or a last interest payment earlier than
  // the contract date.
  bool Validate();
  // The contract and the lines of gBeneficiarios, in one transaction. Both
  // act only on a modified contract that validates. A failed save leaves the
  // contract and the list as they were, for the caller's rollback.
  void Insert();
  void Update();
  // Loads the contract of `contratoid` and refills gBeneficiarios. No such
  // contract: only the new flag is raised (the list stays).
  void LoadById();
};

// The beneficiaries and reference persons of the contract being edited,
// keyed by line index from 0.
extern WorkingList<Beneficiario> gBeneficiarios;
