// A guarantor of a loan: a person with address, work, income and
// relationship to the borrower. Lives in the loan's working list gAvales.
#pragma once

#include "data/record.h"

// LoadFromRow or the setters fill a line, and its flags and avalid then tell the loan's save
// whether to insert, update or delete it.
class Aval : public LineRecord {
 public:
  // 0 until the server gives a key; Insert fills it in.
  int avalid;
  int empresaid;
  int prestamoid;
  int clienteid;
  int tipoviviendaid;
  Texto<80> nombre;
  // Takes 20 bytes: of a 25-byte surname the first 20 are kept, and setting the same 25 bytes
  // again is no change, since only those 20 are compared.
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
  // Loading rounds the three amounts to cents, but Set stores what it is given: 1500.004 over a
  // loaded 1500.00 marks the line modified.
  double ingresomensual;
  double ingresoextra;
  double gastomensual;
  Texto<254> observaciones;
  Texto<20> parentesco;
  int coloniaid;
  int municipioid;
  int estadoid;
  Texto<20> rfc;

  // The numeric fields have no initial values of their own, so this Reset is what gives them one.
  Aval() { Reset(); }

  // The position in this list is the column read, from avalid at 0 to rfc at 30. A field left out
  // would be neither cleared nor loaded, and one out of place would shift those after it.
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

  // Leaves isNew false, yet ActionForLine still chooses Insert for such a line because avalid is
  // 0.
  void Reset() {
    ResetColumns(*this);
    ClearLineFlags();
  }
  // Copies the flags too, including deleted, so an edited copy still knows its state.
  void CopyFrom(const Aval& other) { *this = other; }
  void LoadFromRow(int row, const PGresult* result = gResultado) {
    ReadColumns(*this, row, result);
    // Columns writes the fields directly, without the setters, so any marks from earlier use must
    // be cleared here.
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
  // Ignores modified. It does not take the line out of the working list or reset avalid.
  void Delete();
};
