// Solidarity groups of members (they take group loans) and their members.
// None of their calls is echoed.
#pragma once

#include "data/record.h"

// One member of a group: a line of the group's working list.
class Integrante : public LineRecord {
 public:
  int integranteid;
  int clienteid;
  int grupoid;
  int numero;  // the member's number in the group
  bool marca;  // read as true only from "1"; sent as 1 or 0

  Integrante() { Reset(); }

  template <class V>
  void Columns(V& v) {
    v.Int(integranteid); v.Int(clienteid); v.Int(grupoid); v.Int(numero); v.Flag(marca);
  }
  void Reset() {
    ResetColumns(*this);
    ClearLineFlags();
  }
  void CopyFrom(const Integrante& other) { *this = other; }
  void LoadFromRow(int row, const PGresult* result = gResultado) {
    ReadColumns(*this, row, result);
    ClearLineFlags();
  }
  template <class T>
  void Set(T& field, const T& value) { SetValue(field, value); }

  // Both act only on a modified line. Inserting a member already in the
  // group gives back its existing row.
  void Insert();
  void Update();
  void Delete();
};

class Grupo : public Record {
 public:
  int grupoid;
  int sucursalid;
  Texto<50> nombre;
  int nointegrantes;
  Texto<5> horapago;  // "10:30"

  Grupo() { Reset(); }

  template <class V>
  void Columns(V& v) {
    v.Int(grupoid); v.Int(sucursalid); v.Text(nombre); v.Int(nointegrantes); v.Text(horapago);
  }
  void Reset() {
    ResetColumns(*this);
    ClearFlags();
  }
  void CopyFrom(const Grupo& other) { *this = other; }
  void LoadFromRow(int row, const PGresult* result = gResultado) {
    ReadColumns(*this, row, result);
    ClearFlags();
  }

  void SetNombre(const TextIn& v) { SetText(nombre, v); }
  void SetHoraPago(const TextIn& v) { SetText(horapago, v); }
  template <class T>
  void Set(T& field, const T& value) { SetValue(field, value); }

  bool Validate() const;
  void Insert();
  void Update();
  void Delete();
  void LoadById();

  // The group with its members in one transaction, all or nothing: a new
  // group is inserted, an existing one updated; lines without an id are
  // inserted, changed ones updated, removed ones deleted (and dropped from
  // the list). `nointegrantes` becomes the number of remaining lines. On a
  // failure the group and its lines are left as they were before the save,
  // so saving again repeats nothing.
  void Save(WorkingList<Integrante>& integrantes);
  // The group's members by their number, keyed from 0.
  void LoadIntegrantes(WorkingList<Integrante>& integrantes) const;
};
