// Rows of the address catalogues: neighbourhoods (colonias) with their
// postal code, and municipalities of a state. Each has two ways to save:
// the catalogue functions (Insert, Update), whose changes are listed for the
// other databases of the institution, and the local ones (InsertLocal,
// UpdateLocal) for a change "Solo en BD local". Every call is echoed bare.
#pragma once

#include "data/record.h"

class Colonia : public Record {
 public:
  int coloniaid;
  int tipoasentamientoid;  // settlement type; the colony window saves 9
  int municipioid;
  Texto<80> nombre;
  int cp;

  Colonia() { Reset(); }

  template <class V>
  void Columns(V& v) {
    v.Int(coloniaid); v.Int(tipoasentamientoid); v.Int(municipioid); v.Text(nombre); v.Int(cp);
  }
  void Reset() {
    ResetColumns(*this);
    ClearFlags();
  }
  void CopyFrom(const Colonia& other) { *this = other; }
  void LoadFromRow(int row, const PGresult* result = gResultado) {
    ReadColumns(*this, row, result);
    ClearFlags();
  }

  void SetNombre(const TextIn& v) { SetText(nombre, v); }
  template <class T>
  void Set(T& field, const T& value) { SetValue(field, value); }

  bool Validate() const;
  void Insert();
  void InsertLocal();
  void Update();
  void UpdateLocal();

 private:
  void InsertWith(const char* format);
  void UpdateWith(const char* format);
};

class Municipio : public Record {
 public:
  int municipioid;
  int estadoid;
  Texto<80> nombre;

  Municipio() { Reset(); }

  template <class V>
  void Columns(V& v) {
    v.Int(municipioid); v.Int(estadoid); v.Text(nombre);
  }
  void Reset() {
    ResetColumns(*this);
    ClearFlags();
  }
  void CopyFrom(const Municipio& other) { *this = other; }
  void LoadFromRow(int row, const PGresult* result = gResultado) {
    ReadColumns(*this, row, result);
    ClearFlags();
  }

  void SetNombre(const TextIn& v) { SetText(nombre, v); }
  template <class T>
  void Set(T& field, const T& value) { SetValue(field, value); }

  bool Validate() const;
  void Insert();
  void InsertLocal();
  void Update();
  void UpdateLocal();

 private:
  void InsertWith(const char* format);
  void UpdateWith(const char* format);
};
