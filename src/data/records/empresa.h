// An employer company of members, with its address.
#pragma once

#include "data/record.h"

// Columns is the single list of stored fields: loading and resetting both walk it, so a new field
// has to be added there as well as declared.
class Empresa : public Record {
 public:
  int empresaid;
  int estadoid;
  int municipioid;
  int coloniaid;
  Texto<100> nombre;
  Texto<80> calle;
  Texto<10> noext;
  Texto<10> noint;
  Texto<80> entrecalles;
  Texto<80> referenciadomicilio;
  int cp;

  // The int members have no initializers, so without this Reset they would start indeterminate.
  Empresa() { Reset(); }

  template <class V>
  void Columns(V& v) {
    // The order must follow the row that sempresa returns, starting with the id.
    v.Int(empresaid); v.Int(estadoid); v.Int(municipioid); v.Int(coloniaid); v.Text(nombre);
    v.Text(calle); v.Text(noext); v.Text(noint); v.Text(entrecalles);
    v.Text(referenciadomicilio); v.Int(cp);
  }
  void Reset() {
    ResetColumns(*this);
    ClearFlags();
  }
  void CopyFrom(const Empresa& other) { *this = other; }
  void LoadFromRow(int row, const PGresult* result = gResultado) {
    ReadColumns(*this, row, result);
    // A freshly loaded record matches its row, so it must not count as modified; otherwise an
    // Update without edits would send a call.
    ClearFlags();
  }

  void SetNombre(const TextIn& v) { SetText(nombre, v); }
  void SetCalle(const TextIn& v) { SetText(calle, v); }
  void SetNoExt(const TextIn& v) { SetText(noext, v); }
  void SetNoInt(const TextIn& v) { SetText(noint, v); }
  void SetEntreCalles(const TextIn& v) { SetText(entrecalles, v); }
  void SetReferencia(const TextIn& v) { SetText(referenciadomicilio, v); }
  template <class T>
  void Set(T& field, const T& value) { SetValue(field, value); }

  bool Validate() const;
  void Insert();
  void Update();
  // A company that employs members is refused by the server.
  void Delete();
  void LoadById();
};
