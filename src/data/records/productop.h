// A savings product: the deposit or investment product that members'
// contracts are opened with, with its ledger accounts, rate, terms, amount
// limits and the yes/no rules the cash desk and the interest processes read.
// The key is a text chosen by the user.
#pragma once

#include "data/record.h"

class Productop : public Record {
 public:
  Texto<4> clave;
  Texto<40> cuentamovimiento;
  Texto<40> cuentaisr;
  Texto<40> cuentaide;
  Texto<40> cuentaintpagado;
  Texto<40> cuentaordendeudor;
  Texto<40> cuentaordenacredor;
  int clasificacionproductoid;
  // The product that receives the yield; empty for "<NO APLICA>".
  Texto<4> productorendimiento;
  Texto<40> descripcion;
  bool manejasaldo;
  bool aceptadepositos;
  bool aceptaretiros;
  bool aplicaide;
  bool aplicaisr;
  bool manejacuentaorden;
  double tasa;
  int plazoinicial;
  int plazofinal;
  double montoinicial;
  double montofinal;
  int plazodefault;
  bool retirorendimientomensual;
  Texto<40> cuentaintdevengado;
  Texto<40> cuentaintdevnopagado;
  bool autorizacionretiro;
  bool activo;
  Texto<40> cuentaiva;
  bool aplicaiva;

  Productop() { Reset(); }

  template <class V>
  void Columns(V& v) {
    v.Text(clave); v.Text(cuentamovimiento); v.Text(cuentaisr); v.Text(cuentaide);
    v.Text(cuentaintpagado); v.Text(cuentaordendeudor); v.Text(cuentaordenacredor);
    v.Int(clasificacionproductoid); v.Text(productorendimiento); v.Text(descripcion);
    v.Flag(manejasaldo); v.Flag(aceptadepositos); v.Flag(aceptaretiros); v.Flag(aplicaide);
    v.Flag(aplicaisr); v.Flag(manejacuentaorden); v.Number(tasa); v.Int(plazoinicial);
    v.Int(plazofinal); v.Amount(montoinicial); v.Amount(montofinal); v.Int(plazodefault);
    v.Flag(retirorendimientomensual); v.Text(cuentaintdevengado); v.Text(cuentaintdevnopagado);
    v.Flag(autorizacionretiro); v.Flag(activo); v.Text(cuentaiva); v.Flag(aplicaiva);
  }

  void Reset() {
    ResetColumns(*this);
    ClearFlags();
    isNew = true;
  }
  void CopyFrom(const Productop& other) { *this = other; }
  void LoadFromRow(int row, const PGresult* result = gResultado) {
    ReadColumns(*this, row, result);
    ClearFlags();
  }

  void SetClave(const TextIn& v) { SetText(clave, v); }
  void SetCuentaMovimiento(const TextIn& v) { SetText(cuentamovimiento, v); }
  void SetCuentaISR(const TextIn& v) { SetText(cuentaisr, v); }
  void SetCuentaIDE(const TextIn& v) { SetText(cuentaide, v); }
  void SetCuentaIntPagado(const TextIn& v) { SetText(cuentaintpagado, v); }
  void SetCuentaOrdenDeudor(const TextIn& v) { SetText(cuentaordendeudor, v); }
  void SetCuentaOrdenAcredor(const TextIn& v) { SetText(cuentaordenacredor, v); }
  void SetProductoRendimiento(const TextIn& v) { SetText(productorendimiento, v); }
  void SetDescripcion(const TextIn& v) { SetText(descripcion, v); }
  void SetCuentaIntDevengado(const TextIn& v) { SetText(cuentaintdevengado, v); }
  void SetCuentaIntDevNoPagado(const TextIn& v) { SetText(cuentaintdevnopagado, v); }
  void SetCuentaIVA(const TextIn& v) { SetText(cuentaiva, v); }
  // Numbers and flags through the same compare-and-set.
  template <class T>
  void Set(T& field, const T& value) { SetValue(field, value); }

  // Both act only on a modified record; there is no client-side validation
  // (the server checks the product).
  void Insert();
  void Update();
  // Deletes the product of `key`; an empty key does nothing.
  static void Delete(const TextIn& key);
  // Loads the product of `clave`; no product raises the new flag only.
  void LoadByClave();
};
