// A loan product, keyed by its text key: rates and limits that new loans
// take, the formulas of the server, and the ledger accounts of its movements.
// A fresh product counts as new.
#pragma once

#include "data/record.h"

// Holds one loan product in memory and ties its fields to the columns of a server row. Columns is
// the single list behind both Reset and LoadFromRow, so a field left out of it is neither cleared
// nor read. The setters go through the compare-and-set of the base class, which marks the record,
// and Insert and Update act only on a marked one. Loading a row clears the flags again, because
// stored values are not pending changes.
class Productoa : public Record {
 public:
  // Search key of LoadByClave and first value of both saves. The statements put it between quotes,
  // so a key made of digits still travels as text.
  Texto<4> clave;
  Texto<40> cuentaactivovigente;
  Texto<40> cuentaactivovencida;
  Texto<40> cuentanordevvig;
  Texto<40> cuentanordevven;
  Texto<40> cuentamoradevvig;
  Texto<40> cuentamoradevven;
  Texto<40> cuentaactivoreserva;
  Texto<40> cuentapasivoiva;
  Texto<40> cuentapasivoide;
  Texto<40> cuentainteresnormal;
  Texto<40> cuentainteresmoratorio;
  Texto<40> cuentaintnornocobvig;
  Texto<40> cuentaintmornocobvig;
  Texto<40> cuentaintnornocobven;
  Texto<40> cuentaintmornocobven;
  Texto<40> cuentagastosreserva;
  Texto<40> cuentaordendeudornormal;
  Texto<40> cuentaintnorbon;
  Texto<40> cuentaintmorbon;
  Texto<40> cuentaordenacredornormal;
  Texto<40> cuentaordenacredormora;
  Texto<40> cuentaordendeudormora;
  // The four formula fields are plain integers; this class stores and sends them but evaluates
  // nothing.
  int formulagastocobranza;
  int formulaseguro;
  int formulamoratorio;
  int formulainteres;
  int finalidad;
  Texto<7> productop;
  int tipotablaamortizacion;
  Texto<43> descripcion;
  double tasanormal;
  double tasamoratorio;
  int tantos;
  int diastraspaso;
  // The flags are sent to the server through %i places, not as quoted text.
  bool aplicaiva;
  bool aplicaseguro;
  bool aplicaide;
  double porcentajeseguro;
  int noavales;
  double montoinicial;
  double montofinal;
  int plazomaximo;
  bool cobraamortizacioncompleta;
  int clasificacion;
  bool activo;

  // The fields have no initialisers, so without this Reset the numbers and flags would start with
  // indeterminate values.
  Productoa() { Reset(); }

  // Rates and the insurance percentage keep their full precision; the
  // amounts are rounded to cents.
  template <class V>
  void Columns(V& v) {
    // The visitor gets values without names, so the order of these calls is what ties a field to
    // its column. Counting from 0, clave is column 0, the accounts are 1 to 22, the formulas start
    // at 23, productop is 28 and activo is 45. Swapping two calls of the same kind would compile
    // and silently exchange their values.
    v.Text(clave); v.Text(cuentaactivovigente); v.Text(cuentaactivovencida);
    v.Text(cuentanordevvig); v.Text(cuentanordevven); v.Text(cuentamoradevvig);
    v.Text(cuentamoradevven); v.Text(cuentaactivoreserva); v.Text(cuentapasivoiva);
    v.Text(cuentapasivoide); v.Text(cuentainteresnormal); v.Text(cuentainteresmoratorio);
    v.Text(cuentaintnornocobvig); v.Text(cuentaintmornocobvig); v.Text(cuentaintnornocobven);
    v.Text(cuentaintmornocobven); v.Text(cuentagastosreserva); v.Text(cuentaordendeudornormal);
    v.Text(cuentaintnorbon); v.Text(cuentaintmorbon); v.Text(cuentaordenacredornormal);
    v.Text(cuentaordenacredormora); v.Text(cuentaordendeudormora); v.Int(formulagastocobranza);
    v.Int(formulaseguro); v.Int(formulamoratorio); v.Int(formulainteres); v.Int(finalidad);
    v.Text(productop); v.Int(tipotablaamortizacion); v.Text(descripcion); v.Number(tasanormal);
    v.Number(tasamoratorio); v.Int(tantos); v.Int(diastraspaso); v.Flag(aplicaiva);
    v.Flag(aplicaseguro); v.Flag(aplicaide); v.Number(porcentajeseguro); v.Int(noavales);
    v.Amount(montoinicial); v.Amount(montofinal); v.Int(plazomaximo);
    v.Flag(cobraamortizacioncompleta); v.Int(clasificacion); v.Flag(activo);
  }

  void Reset() {
    ResetColumns(*this);
    // Default values are not a change to save: Insert on a product that was just reset returns
    // without calling the server.
    modified = false;
    isNew = true;
  }
  // Plain member-wise assignment, base part included, so the flags come over with the columns and
  // a copy of a modified product is itself modified.
  void CopyFrom(const Productoa& other) { *this = other; }
  // Without a second argument the row is taken from the shared gResultado, so read it before
  // another query replaces that result.
  void LoadFromRow(int row, const PGresult* result = gResultado) {
    ReadColumns(*this, row, result);
    ClearFlags();
  }

  // Text changes should pass through these setters. Writing to a field directly does not raise
  // modified, and a later Update would then return without sending anything.
  void SetClave(const TextIn& v) { SetText(clave, v); }
  void SetCuentaActivoVigente(const TextIn& v) { SetText(cuentaactivovigente, v); }
  void SetCuentaActivoVencida(const TextIn& v) { SetText(cuentaactivovencida, v); }
  void SetCuentaNorDevVig(const TextIn& v) { SetText(cuentanordevvig, v); }
  void SetCuentaNorDevVen(const TextIn& v) { SetText(cuentanordevven, v); }
  void SetCuentaMoraDevVig(const TextIn& v) { SetText(cuentamoradevvig, v); }
  void SetCuentaMoraDevVen(const TextIn& v) { SetText(cuentamoradevven, v); }
  void SetCuentaActivoReserva(const TextIn& v) { SetText(cuentaactivoreserva, v); }
  void SetCuentaPasivoIVA(const TextIn& v) { SetText(cuentapasivoiva, v); }
  void SetCuentaPasivoIDE(const TextIn& v) { SetText(cuentapasivoide, v); }
  void SetCuentaInteresNormal(const TextIn& v) { SetText(cuentainteresnormal, v); }
  void SetCuentaInteresMoratorio(const TextIn& v) { SetText(cuentainteresmoratorio, v); }
  void SetCuentaIntNorNoCobVig(const TextIn& v) { SetText(cuentaintnornocobvig, v); }
  void SetCuentaIntMorNoCobVig(const TextIn& v) { SetText(cuentaintmornocobvig, v); }
  void SetCuentaIntNorNoCobVen(const TextIn& v) { SetText(cuentaintnornocobven, v); }
  void SetCuentaIntMorNoCobVen(const TextIn& v) { SetText(cuentaintmornocobven, v); }
  void SetCuentaGastosReserva(const TextIn& v) { SetText(cuentagastosreserva, v); }
  void SetCuentaOrdenDeudorNormal(const TextIn& v) { SetText(cuentaordendeudornormal, v); }
  void SetCuentaIntNorBon(const TextIn& v) { SetText(cuentaintnorbon, v); }
  void SetCuentaIntMorBon(const TextIn& v) { SetText(cuentaintmorbon, v); }
  void SetCuentaOrdenAcredorNormal(const TextIn& v) { SetText(cuentaordenacredornormal, v); }
  void SetCuentaOrdenAcredorMora(const TextIn& v) { SetText(cuentaordenacredormora, v); }
  void SetCuentaOrdenDeudorMora(const TextIn& v) { SetText(cuentaordendeudormora, v); }
  void SetProductop(const TextIn& v) { SetText(productop, v); }
  void SetDescripcion(const TextIn& v) { SetText(descripcion, v); }
  // Both parameters deduce the same T, so the value must have the exact type of the field:
  // Set(tasanormal, 12.0) compiles, while Set(tasanormal, 12) does not, because T would be both
  // double and int.
  template <class T>
  void Set(T& field, const T& value) { SetValue(field, value); }

  void Insert();
  void Update();
  // The product of the key; an empty key does nothing.
  static void Delete(const TextIn& clave);
  // Set clave first: it is the only search value, and an empty one leaves the record as it is.
  void LoadByClave();
};
