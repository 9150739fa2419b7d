// One ledger account of the chart of accounts, and the tax authority's
// electronic-accounting files (chart of accounts and trial balance).
#pragma once

#include <map>
#include <string>

#include "data/record.h"

class Catalogo : public Record {
 public:
  // The account number, held padded with blanks to 40 characters as the
  // account window formats it and the server returns it.
  Texto<40> cuenta;
  // The account it accumulates into; "<NINGUNA>" for none.
  Texto<40> acumula;
  // Only the first 100 characters are sent.
  Texto<121> nombre;
  int rubro;       // 0..6 "1.- Activo" .. "7.- Complementarias"; -1 unset
  int naturaleza;  // 0 Deudora, 1 Acredora; -1 unset
  int tipo;        // 0 Acumulable, 1 Afectable; -1 unset
  Texto<11> agrupador;
  int ctamayor;  // 0 No, 1 Si, 2 Titulo, 3 Sub-Titulo
  // The date the server stamped, as it returned it; never sent.
  Texto<32> fecha;
  int nivel;
  int inactiva;

  Catalogo() { Reset(); }

  template <class V>
  void Columns(V& v) {
    v.Text(cuenta); v.Text(acumula); v.Text(nombre); v.Int(rubro); v.Int(naturaleza); v.Int(tipo);
    v.Text(agrupador); v.Int(ctamayor); v.Text(fecha); v.Int(nivel); v.Int(inactiva);
  }
  // A new account: no parent, nothing chosen, an account of "mayor".
  void Reset();
  void CopyFrom(const Catalogo& other) { *this = other; }

  // The account window's setters: each marks the record modified only when
  // the value stored changes. Numbers are stored padded to 40 characters
  // (an empty one stays empty); the parent compares without its trailing
  // blanks, and no parent ("" or "<NINGUNA>") equals no parent.
  void SetCuenta(const TextIn& v);
  void SetAcumula(const TextIn& v);
  void SetNombre(const TextIn& v) { SetText(nombre, v); }
  // Padded to 10 characters; compared without trailing blanks, as the
  // server keeps the code trimmed.
  void SetAgrupador(const TextIn& v);
  void SetRubro(int v) { SetValue(rubro, v); }
  void SetNaturaleza(int v) { SetValue(naturaleza, v); }
  void SetTipo(int v) { SetValue(tipo, v); }
  void SetCtaMayor(int v) { SetValue(ctamayor, v); }
  void SetNivel(int v) { SetValue(nivel, v); }
  void SetInactiva(int v) { SetValue(inactiva, v); }
  void LoadFromRow(int row, const PGresult* result = gResultado) {
    ReadColumns(*this, row, result);
    ClearFlags();
  }

  bool Validate() const;
  void Insert();
  // Clears only the modified flag.
  void Update();
  void Delete();
  // No row: the new flag is set and the fields stay as they were.
  void LoadByCuenta();
};

// The whole chart, keyed by account number (the catalogue cache fills it).
using CatalogoMap = std::map<std::string, Catalogo>;
extern CatalogoMap gCatalogo;

// The key gCatalogo holds an account under, as the server returns its
// number: without trailing blanks, padded with blanks to 40 characters
// ("" for a blank number).
std::string ClaveCatalogo(const char* numero);
// A number without its trailing blanks ("" for a blank one).
std::string NumeroCuenta(const char* numero);

// The electronic-accounting files: the database composes the whole XML
// text; it is written to `fileName` in UTF-8 as one line ending in CR LF.
// The file is replaced only once the text is at hand: a failed query (or
// an empty answer) leaves an earlier file as it was and throws.
void WriteCatalogoSatXml(int year, int month, const wxString& fileName);
// `tipo`: "N" for the normal trial balance, "C" for the complementary one.
void WriteBalanzaSatXml(const wxString& tipo, int year, int month, const wxString& fileName);
