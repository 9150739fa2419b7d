// One disbursement tranche of a loan paid out in several parts. Lives in
// the loan's working list gMinistraciones (keys from 1); the loan's save
// turns each new tranche into a tranche loan of its own.
#pragma once

#include "data/record.h"

class Ministracion : public LineRecord {
 public:
  int ministracionid;
  // The tranche loan made for this tranche; 0 until the loan's save makes it.
  int prestamoid;
  int noministracion;
  Fecha fecha;
  double monto;
  int estatus;
  // 1 once the tranche loan has been paid out (the server's).
  int dispersada;
  int prestamopadreid;

  Ministracion() { Reset(); }

  template <class V>
  void Columns(V& v) {
    v.Int(ministracionid); v.Int(prestamoid); v.Int(noministracion); v.Date(fecha);
    v.Amount(monto); v.Int(estatus); v.Int(dispersada); v.Int(prestamopadreid);
  }

  void Reset() {
    ResetColumns(*this);
    ClearLineFlags();
  }
  void CopyFrom(const Ministracion& other) { *this = other; }
  void LoadFromRow(int row, const PGresult* result = gResultado) {
    ReadColumns(*this, row, result);
    ClearLineFlags();
  }

  void SetFecha(const Fecha& v) { SetDate(fecha, v); }
  template <class T>
  void Set(T& field, const T& value) { SetValue(field, value); }

  // Only when modified; a tranche without amount is refused before anything
  // is sent.
  void Insert();
  void Update();
  void Delete();
};

// The tranches of the loan being edited, keyed 1, 2, 3 ...
extern WorkingList<Ministracion> gMinistraciones;

// The number a new tranche takes: one more than the highest number in the
// list (removed lines included), so a number is never used twice.
int NextNoMinistracion(const WorkingList<Ministracion>& list);

// Adds a new tranche to the list (the tranche editor): it takes the next
// number and goes under the key entries + 1. Returns the key.
int AddMinistracion(WorkingList<Ministracion>& list, Ministracion tranche);
