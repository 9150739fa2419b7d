// The small row types that only the catalogue cache holds. They are read
// from a row of gResultado and never written: no setters, validation or
// saves. Each keeps the common flags (cleared on load).
#pragma once

#include "data/record.h"

// An entry of a two-column catalogue: id and description (N characters).
template <size_t N>
class ItemCatalogo : public Record {
 public:
  int id = 0;
  Texto<N> descripcion;

  void LoadFromRow(int row, const PGresult* result = gResultado) {
    id = CellInt(row, 0, result);
    descripcion.Set(CellText(row, 1, result));
    ClearFlags();
  }
};

using Item30 = ItemCatalogo<30>;
using Item40 = ItemCatalogo<40>;
using Item50 = ItemCatalogo<50>;
using Item80 = ItemCatalogo<80>;

// The common Reset and LoadFromRow of the row types below.
#define VESKO_CATALOGUE_ROW(Type)                                   \
  Type() { Reset(); }                                               \
  void Reset() {                                                    \
    ResetColumns(*this);                                            \
    ClearFlags();                                                   \
  }                                                                 \
  void LoadFromRow(int row, const PGresult* result = gResultado) { \
    ReadColumns(*this, row, result);                                \
    ClearFlags();                                                   \
  }

// A federal entity; `clave` is its key in the population registry (AS, BC ...).
class Estado : public Record {
 public:
  int estadoid;
  Texto<10> clave;
  Texto<80> nombre;

  VESKO_CATALOGUE_ROW(Estado)
  template <class V>
  void Columns(V& v) {
    v.Int(estadoid); v.Text(clave); v.Text(nombre);
  }
};

// An event of the collection of a loan.
class Evento : public Record {
 public:
  int eventoid;
  int etapa;  // 1 preventive, 2 administrative, 3 out-of-court, 4 judicial
  Texto<40> nombre;
  int diashasta;
  int diasdesde;
  int prioridad;
  int generacarta;
  int activo;

  VESKO_CATALOGUE_ROW(Evento)
  template <class V>
  void Columns(V& v) {
    v.Int(eventoid); v.Int(etapa); v.Text(nombre); v.Int(diasdesde); v.Int(diashasta);
    v.Int(prioridad); v.Int(generacarta); v.Int(activo);
  }
};

// A source of the money lent: its line of credit and the part drawn.
class Fondeo : public Record {
 public:
  int fondeoid;
  int tipo;
  Texto<40> nombre;
  double lineacredito;
  double montodispuesto;
  double montodisponible;

  VESKO_CATALOGUE_ROW(Fondeo)
  template <class V>
  void Columns(V& v) {
    v.Int(fondeoid); v.Int(tipo); v.Text(nombre); v.Amount(lineacredito); v.Amount(montodispuesto);
    v.Amount(montodisponible);
  }
};

// A formula of the loan products; its values keep their full precision.
class Formula : public Record {
 public:
  int formulaid;
  Texto<50> nombre;
  Texto<254> expresion;
  double valor1;
  double valor2;
  double valor3;
  double valor4;
  double valor5;
  int tipo;

  VESKO_CATALOGUE_ROW(Formula)
  template <class V>
  void Columns(V& v) {
    v.Int(formulaid); v.Text(nombre); v.Text(expresion); v.Number(valor1); v.Number(valor2);
    v.Number(valor3); v.Number(valor4); v.Number(valor5); v.Int(tipo);
  }
};

// What the cash desk counts: a denomination, the transfer or the cheque.
class Instrumento : public Record {
 public:
  int instrumentoid;
  Texto<50> descripcion;
  double valor;

  VESKO_CATALOGUE_ROW(Instrumento)
  template <class V>
  void Columns(V& v) {
    v.Int(instrumentoid); v.Text(descripcion); v.Amount(valor);
  }
};

// A locality of a municipality; `ambito` 0 urban, 1 rural.
class Localidad : public Record {
 public:
  int localidadid;
  int estadoid;
  int municipioid;
  Texto<4> clave;
  Texto<80> nombre;
  int ambito;

  VESKO_CATALOGUE_ROW(Localidad)
  template <class V>
  void Columns(V& v) {
    v.Int(localidadid); v.Int(estadoid); v.Int(municipioid); v.Text(clave); v.Text(nombre);
    v.Int(ambito);
  }
};

// A module that a permission opens; `menu` selects its page in the user
// window.
class Modulo : public Record {
 public:
  int moduloid;
  int departamentoid;
  Texto<80> nombre;
  int menu;

  VESKO_CATALOGUE_ROW(Modulo)
  template <class V>
  void Columns(V& v) {
    v.Int(moduloid); v.Int(departamentoid); v.Text(nombre); v.Int(menu);
  }
};

// A range of days overdue for the collection letters.
class RangosCartasCobranza : public Record {
 public:
  int id;
  Texto<30> descripcion;
  int diasdesde;
  int diashasta;

  VESKO_CATALOGUE_ROW(RangosCartasCobranza)
  template <class V>
  void Columns(V& v) {
    v.Int(id); v.Text(descripcion); v.Int(diasdesde); v.Int(diashasta);
  }
};

// A person related to the institution.
class Relacionado : public Record {
 public:
  int id;
  Texto<20> rfc;
  Texto<80> nombre;
  Texto<20> paterno;
  Texto<20> materno;
  int tiporelacion;
  int clienteid;
  int sucursalid;
  int activo;

  VESKO_CATALOGUE_ROW(Relacionado)
  template <class V>
  void Columns(V& v) {
    v.Int(id); v.Text(rfc); v.Text(nombre); v.Text(paterno); v.Text(materno); v.Int(tiporelacion);
    v.Int(clienteid); v.Int(sucursalid); v.Int(activo);
  }
};

// A document of the check-lists of members' and loans' files.
class TipoDocumento : public Record {
 public:
  int tipodocumentoid;
  Texto<50> nombre;
  bool persona;
  bool prestamo;
  Texto<4> clave;
  bool obligatorio;

  VESKO_CATALOGUE_ROW(TipoDocumento)
  template <class V>
  void Columns(V& v) {
    v.Int(tipodocumentoid); v.Text(nombre); v.NonZero(persona); v.NonZero(prestamo); v.Text(clave);
    v.NonZero(obligatorio);
  }
};

// A rate stratum: `variable` not 0 when the rate follows a reference and
// only the points are typed.
class Tasa : public Record {
 public:
  int id = 0;
  Texto<80> descripcion;
  int variable = 0;

  void LoadFromRow(int row, const PGresult* result = gResultado) {
    id = CellInt(row, 0, result);
    descripcion.Set(CellText(row, 1, result));
    variable = CellInt(row, 2, result);
    ClearFlags();
  }
};

#undef VESKO_CATALOGUE_ROW
