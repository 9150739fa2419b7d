// A supplier of the institution, with the ledger accounts its purchases
// and payments are booked to.
#pragma once

#include "data/record.h"

// Holds one supplier and maps its fields to a server row by position. Reset and LoadFromRow both
// run over Columns, the setters mark the record through the base class, and the saves act only on
// a marked record that passes Validate.
class Proveedor : public Record {
 public:
  // The server assigns it: Insert overwrites it with the answer. Set it before LoadById, which
  // ignores values below 1.
  int proveedorid;
  Texto<40> cuentaproveedor0;
  Texto<40> cuentaproveedorsubtotal;
  Texto<40> cuentaproveedoriva;
  Texto<40> cuentaproveedorexcento;
  Texto<20> clave;
  Texto<255> razonsocial;
  Texto<20> rfc;
  Texto<100> calle;
  Texto<25> noext;
  Texto<10> noint;
  Texto<100> colonia;
  Texto<5> cp;
  Texto<25> telefono;
  Texto<40> fax;
  Texto<100> email;
  Texto<24> horario;
  double limitecredito;
  double saldocredito;
  int diascredito;
  Texto<100> contacto1;
  Texto<101> contacto2;
  Texto<512> observaciones;
  int tipo;  // 0 purchases, 1 expenses, 2 both
  Texto<103> nombre;
  int estadoid;
  int municipioid;
  Texto<40> cuentacompras0;
  Texto<40> cuentacompras16;
  Texto<40> cuentaiva;

  // Gives the numbers their first values, since no field has an initialiser.
  Proveedor() { Reset(); }

  template <class V>
  void Columns(V& v) {
    // Order is the only link to the row: counting from 0, proveedorid is column 0, clave 5,
    // limitecredito 17, tipo 23 and cuentaiva 29. The saves list the same fields in the same
    // order, Insert without the id.
    v.Int(proveedorid); v.Text(cuentaproveedor0); v.Text(cuentaproveedorsubtotal);
    v.Text(cuentaproveedoriva); v.Text(cuentaproveedorexcento); v.Text(clave); v.Text(razonsocial);
    v.Text(rfc); v.Text(calle); v.Text(noext); v.Text(noint); v.Text(colonia); v.Text(cp);
    v.Text(telefono); v.Text(fax); v.Text(email); v.Text(horario); v.Amount(limitecredito);
    v.Amount(saldocredito); v.Int(diascredito); v.Text(contacto1); v.Text(contacto2);
    v.Text(observaciones); v.Int(tipo); v.Text(nombre); v.Int(estadoid); v.Int(municipioid);
    v.Text(cuentacompras0); v.Text(cuentacompras16); v.Text(cuentaiva);
  }
  void Reset() {
    ResetColumns(*this);
    // Unlike Productoa::Reset, this does not raise isNew afterwards.
    ClearFlags();
  }
  // Takes over the id and the flags as well, so an Update on the copy addresses the same supplier
  // as the source.
  void CopyFrom(const Proveedor& other) { *this = other; }
  void LoadFromRow(int row, const PGresult* result = gResultado) {
    ReadColumns(*this, row, result);
    // Must follow the read: the values now equal the stored ones, and an Update right after a load
    // has nothing to send.
    ClearFlags();
  }

  // The setters compare and mark but check no content; required fields are tested only in
  // Validate, when saving.
  void SetCuentaProveedor0(const TextIn& v) { SetText(cuentaproveedor0, v); }
  void SetCuentaProveedorSubtotal(const TextIn& v) { SetText(cuentaproveedorsubtotal, v); }
  void SetCuentaProveedorIva(const TextIn& v) { SetText(cuentaproveedoriva, v); }
  void SetCuentaProveedorExcento(const TextIn& v) { SetText(cuentaproveedorexcento, v); }
  void SetClave(const TextIn& v) { SetText(clave, v); }
  void SetRazonSocial(const TextIn& v) { SetText(razonsocial, v); }
  void SetRFC(const TextIn& v) { SetText(rfc, v); }
  void SetCalle(const TextIn& v) { SetText(calle, v); }
  void SetNoExt(const TextIn& v) { SetText(noext, v); }
  void SetNoInt(const TextIn& v) { SetText(noint, v); }
  void SetColonia(const TextIn& v) { SetText(colonia, v); }
  void SetCP(const TextIn& v) { SetText(cp, v); }
  void SetTelefono(const TextIn& v) { SetText(telefono, v); }
  void SetFax(const TextIn& v) { SetText(fax, v); }
  void SetEmail(const TextIn& v) { SetText(email, v); }
  void SetHorario(const TextIn& v) { SetText(horario, v); }
  void SetContacto1(const TextIn& v) { SetText(contacto1, v); }
  void SetContacto2(const TextIn& v) { SetText(contacto2, v); }
  void SetObservaciones(const TextIn& v) { SetText(observaciones, v); }
  void SetNombre(const TextIn& v) { SetText(nombre, v); }
  void SetCuentaCompras0(const TextIn& v) { SetText(cuentacompras0, v); }
  void SetCuentaCompras16(const TextIn& v) { SetText(cuentacompras16, v); }
  void SetCuentaIva(const TextIn& v) { SetText(cuentaiva, v); }
  // The amounts and numbers, compared and marked the same way.
  template <class T>
  void Set(T& field, const T& value) { SetValue(field, value); }

  // Returns true or throws AppError with a message for the user, so callers need not test the
  // result.
  bool Validate() const;
  void Insert();
  void Update();
  void LoadById();
};
