// A credit line: a ceiling agreed with a member under a product, on which
// individual loans draw.
#pragma once

#include "data/record.h"

// Holds the stored fields, which Columns lists, plus one working value, nosolicitudsiguiente,
// which is no part of the row. Reset, LoadFromRow and CopyFrom all leave that value as it was.
class LineaPrestamo : public Record {
 public:
  int lineaprestamoid;
  int sucursalid;
  Texto<4> producto;
  Texto<3> gestor;
  Texto<6> capturista;
  int clienteid;
  int estatus;
  Texto<23> nocontrato;
  int nodisposiciones;
  double tasanormal;
  double tasamoratorio;
  Fecha fechaentrega;
  Fecha fechavencimiento;
  Fecha fechaprimerpago;
  int periododias;
  Texto<7> promotor;
  double monto;
  Fecha fecha;
  int nosolicitud;
  Texto<254> observaciones;

  // The last answer of NextNoSolicitud.
  int nosolicitudsiguiente = 0;

  LineaPrestamo() { Reset(); }

  // Rates keep their full precision; the amount is rounded to cents.
  template <class V>
  void Columns(V& v) {
    // Must keep the order of the columns that slineaprestamo returns. A field left out here would
    // be neither reset nor loaded.
    v.Int(lineaprestamoid); v.Int(sucursalid); v.Text(producto); v.Text(gestor);
    v.Text(capturista); v.Int(clienteid); v.Int(estatus); v.Text(nocontrato);
    v.Int(nodisposiciones); v.Number(tasanormal); v.Number(tasamoratorio); v.Date(fechaentrega);
    v.Date(fechavencimiento); v.Date(fechaprimerpago); v.Int(periododias); v.Text(promotor);
    v.Amount(monto); v.Date(fecha); v.Int(nosolicitud); v.Text(observaciones);
  }

  void Reset() {
    ResetColumns(*this);
    ClearFlags();
  }
  void CopyFrom(const LineaPrestamo& other) {
    // The assignment below copies every member, so this object's own answer is set aside and put
    // back. With 12 here and 30 in the other record, it stays 12; a plain assignment would give
    // 30.
    int keep = nosolicitudsiguiente;
    *this = other;
    nosolicitudsiguiente = keep;
  }
  void LoadFromRow(int row = 0, const PGresult* result = gResultado) {
    ReadColumns(*this, row, result);
    // The values now equal the stored row, so Update has nothing to send until a field changes.
    ClearFlags();
  }

  void SetProducto(const TextIn& v) { SetText(producto, v); }
  void SetGestor(const TextIn& v) { SetText(gestor, v); }
  void SetCapturista(const TextIn& v) { SetText(capturista, v); }
  void SetNoContrato(const TextIn& v) { SetText(nocontrato, v); }
  void SetPromotor(const TextIn& v) { SetText(promotor, v); }
  void SetObservaciones(const TextIn& v) { SetText(observaciones, v); }
  void SetFechaEntrega(const Fecha& v) { SetDate(fechaentrega, v); }
  void SetFechaVencimiento(const Fecha& v) { SetDate(fechavencimiento, v); }
  void SetFechaPrimerPago(const Fecha& v) { SetDate(fechaprimerpago, v); }
  void SetFecha(const Fecha& v) { SetDate(fecha, v); }
  template <class T>
  void Set(T& field, const T& value) { SetValue(field, value); }

  bool Validate() const;
  void Insert();
  void Update();
  void LoadById();
  // Needs sucursalid set beforehand, since the number is asked for that branch.
  int NextNoSolicitud();
};
