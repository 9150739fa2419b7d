// Journal entries (polizas), their lines and the accounting periods.
//
// An entry is saved together with its lines, which live in gMoviPolizas
// while the entry is edited: Poliza::Insert and Poliza::Update write the
// entry and every line in one transaction and refuse the whole entry when
// the database finds it unbalanced (fcuadrada).
#pragma once

#include "data/record.h"

class MoviPoliza : public LineRecord {
 public:
  int movipolizaid;
  int sucursalid;
  int periodoid;
  int polizaid;
  Texto<47> cuenta;
  double cargo;
  double abono;
  Texto<20> referencia;
  Texto<258> concepto;
  int proveedorid;  // 0: none
  Texto<35> folio;
  // Carried through load, copy, insert and update; no caller sets them.
  Texto<7> columna11;
  double columna12;
  Texto<30> tipopago;
  Texto<40> metodopago;
  // Large objects of the line's supplier XML and PDF (0: none); loaded
  // with the line, never sent by its insert or update.
  unsigned xmloid;
  unsigned pdfoid;

  MoviPoliza() { Reset(); }

  template <class V>
  void Columns(V& v) {
    v.Int(movipolizaid); v.Int(sucursalid); v.Int(periodoid); v.Int(polizaid); v.Text(cuenta);
    v.Amount(cargo); v.Amount(abono); v.Text(referencia); v.Text(concepto); v.Int(proveedorid);
    v.Text(folio); v.Text(columna11); v.Amount(columna12); v.Text(tipopago); v.Text(metodopago);
    v.Skip(); v.Skip();  // xmloid, pdfoid: read by LoadFromRow
  }
  // A new line: everything 0 or empty, the new flag set.
  void Reset() {
    ResetColumns(*this);
    xmloid = pdfoid = 0;
    ClearLineFlags();
    isNew = true;
  }
  void CopyFrom(const MoviPoliza& other) { *this = other; }
  void LoadFromRow(int row, const PGresult* result = gResultado);

  void SetCuenta(const TextIn& v) { SetText(cuenta, v); }
  void SetReferencia(const TextIn& v) { SetText(referencia, v); }
  void SetConcepto(const TextIn& v) { SetText(concepto, v); }
  void SetFolio(const TextIn& v) { SetText(folio, v); }
  void SetTipoPago(const TextIn& v) { SetText(tipopago, v); }
  void SetMetodoPago(const TextIn& v) { SetText(metodopago, v); }
  template <class T>
  void Set(T& field, const T& value) { SetValue(field, value); }

  // Also checks the account against the chart in gCatalogo: an account
  // found there must be afectable; one not found passes.
  bool Validate() const;
  void Insert();
  void Update();
  void Delete();

  // The line's supplier files (large objects). A store needs a saved line
  // (id 1 or more) and leaves the stored file in "pdf.pdf" / "xml.xml".
  static void StorePdf(const wxString& path, long movipolizaid);
  static void StoreXml(const wxString& path, long movipolizaid);
  // Write the object to "doc.pdf" / "xml.xml" (no query: the id is the one
  // loaded with the line).
  static void ExportPdf(const MoviPoliza& line, unsigned oid);
  static void ExportXml(unsigned oid);
  // Clear the line's reference and unlink the object, in one transaction.
  static void DeletePdf(long movipolizaid);
  static void DeleteXml(long movipolizaid);
};

// The lines of the entry being edited, keyed by line index from 0.
extern WorkingList<MoviPoliza> gMoviPolizas;

class Poliza : public Record {
 public:
  int polizaid;
  int sucursalid;
  Texto<3> serie;
  int periodoid;
  Fecha fecha;
  Texto<3> tipo;  // "D", "I", "E", "O"
  int numero;
  int numerointerno;
  Texto<1> tipointerno;
  Texto<257> concepto;
  // 00/00/0000 when the entry is not applied (the server's NULL).
  Fecha fechaaplicacion;

  Poliza() { Reset(); }

  template <class V>
  void Columns(V& v) {
    v.Int(polizaid); v.Int(sucursalid); v.Text(serie); v.Int(periodoid); v.Date(fecha); v.Text(tipo);
    v.Int(numero); v.Int(numerointerno); v.Text(tipointerno); v.Text(concepto); v.Date(fechaaplicacion);
  }
  // A new entry: the new flag set.
  void Reset() {
    ResetColumns(*this);
    modified = false;
    isNew = true;
  }
  void CopyFrom(const Poliza& other) { *this = other; }
  void LoadFromRow(int row = 0, const PGresult* result = gResultado) {
    ReadColumns(*this, row, result);
    ClearFlags();
  }

  void SetSerie(const TextIn& v) { SetText(serie, v); }
  void SetFecha(const Fecha& v) { SetDate(fecha, v); }
  void SetTipo(const TextIn& v) { SetText(tipo, v); }
  void SetConcepto(const TextIn& v) { SetText(concepto, v); }
  void SetTipoInternoP() { SetText(tipointerno, "P"); }
  template <class T>
  void Set(T& field, const T& value) { SetValue(field, value); }

  bool Validate() const;
  // The entry and its lines in one transaction (see the file's comment).
  // On any failure the record and gMoviPolizas are as they were before.
  void Insert();
  void Update();
  // Loads the entry and refills gMoviPolizas with its lines.
  void LoadById();
  // The entry of a bank movement (deposit or withdrawal), by its id.
  void LoadByMovimiento(long movimientoid);
  // The next entry number of the login branch for the type, year and
  // month (reserved by the database); `numero` unchanged when none comes.
  int NextNumero(int year, int month, const TextIn& tipoCodigo);
  // The period of `sucursal` for the year and month (the entry's own
  // branch: an entry of another branch stays in that branch's books);
  // throws when there is none.
  // The period of the entry's branch and date; throws naming both when the
  // branch has none.
  void LoadPeriodoId(int sucursal, const Fecha& fecha);

  static bool IsBalanced(long id);
  // Both roll back and throw their message when the database answers 0 or
  // nothing at all: only a confirmed cancel or copy is a success.
  static bool Cancel(long id, const TextIn& usuario);
  static bool Duplicate(long id, const Fecha& fechaCopia, const TextIn& usuario, Poliza& target);
  // Outside any transaction of its own; a server error throws.
  static int Apply(long id);

 private:
  void LoadWithLines(const SqlCall& call, bool traceReferences);
  void RequireBalanced();
  static void RequireTwoLines();
};

class Periodo : public Record {
 public:
  int periodoid;
  int sucursalid;
  Texto<3> serie;  // the user who opens, closes or accrues
  int ejercicio;
  int periodo;
  int abierto;
  Fecha fechainicial;
  Fecha fechafinal;

  Periodo() { Reset(); }

  template <class V>
  void Columns(V& v) {
    v.Int(periodoid); v.Int(sucursalid); v.Text(serie); v.Int(ejercicio); v.Int(periodo);
    v.Int(abierto); v.Date(fechainicial); v.Date(fechafinal);
  }
  void Reset() {
    ResetColumns(*this);
    ClearFlags();
  }
  void CopyFrom(const Periodo& other) { *this = other; }
  void LoadFromRow(int row, const PGresult* result = gResultado) {
    ReadColumns(*this, row, result);
    ClearFlags();
  }

  void SetSerie(const TextIn& v) { SetText(serie, v); }
  template <class T>
  void Set(T& field, const T& value) { SetValue(field, value); }

  // Only when modified (the accrual dialog's rule: a row equal to the one
  // accrued just before is not sent again).
  void Accrue(int year, int month);
  void Open();
  void Close();
  // The period's entries left waiting to be applied, as the server names
  // them ("D 1 del 10/12/2026, I 3 del 11/12/2026"); empty when none.
  wxString Pendientes() const;
};
