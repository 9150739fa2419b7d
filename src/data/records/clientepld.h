// The money-laundering risk level assigned to a member ("Conoce a tu
// cliente"). The risk-level window sets the fields and `modified` directly.
#pragma once

#include "data/record.h"

class ClientePLD : public Record {
 public:
  int clientepldid;
  int clienteid;
  int nivelriesgoid;

  ClientePLD() { Reset(); }

  template <class V>
  void Columns(V& v) {
    v.Int(clientepldid); v.Int(clienteid); v.Int(nivelriesgoid);
  }
  void Reset() {
    ResetColumns(*this);
    ClearFlags();
  }
  void LoadFromRow(int row, const PGresult* result = gResultado) {
    ReadColumns(*this, row, result);
    ClearFlags();
  }

  void LoadById();
  // A member who already has a level gets the new one in the same row.
  void Insert();
  void Update();

 private:
  void Check() const;
};
