// Prevention of money laundering: alerts, training courses, internal notes
// of worrying operations, watch lists and the parameters of the reports to
// the authority. Flags are read as true only from "1" and sent as 1 or 0.
#pragma once

#include "data/record.h"

// An alert the server raised on a member's operations; the officer marks it
// and adds observations. Calls echoed bare.
class AlertaPLD : public Record {
 public:
  int alertapldid;
  bool incluir;            // goes into the report ("Incluir:")
  bool veinticuatrohoras;  // a 24-hour case ("24 Horas:")
  Texto<1024> observaciones;

  AlertaPLD() { Reset(); }

  template <class V>
  void Columns(V& v) {
    v.Int(alertapldid); v.Flag(incluir); v.Flag(veinticuatrohoras); v.Text(observaciones);
  }
  void Reset() {
    ResetColumns(*this);
    ClearFlags();
  }
  void LoadFromRow(int row, const PGresult* result = gResultado) {
    ReadColumns(*this, row, result);
    ClearFlags();
  }

  void SetObservaciones(const TextIn& v) { SetText(observaciones, v); }
  template <class T>
  void Set(T& field, const T& value) { SetValue(field, value); }

  void LoadById();
  void Update();
};

// A training course or event. Calls echoed bare.
class CursoPLD : public Record {
 public:
  int cursopldid;
  int tipo;  // 0 to 9 as the course window lists them; below 0: none chosen
  Texto<2> tipoclave;
  Texto<100> nombre;
  Fecha fechainicio;
  Fecha fechafin;
  Texto<255> areas;
  int totalpersonas;
  bool efectuado;
  Texto<100> documento;

  CursoPLD() { Reset(); }

  template <class V>
  void Columns(V& v) {
    v.Int(cursopldid); v.Int(tipo); v.Text(tipoclave); v.Text(nombre); v.Date(fechainicio);
    v.Date(fechafin); v.Text(areas); v.Int(totalpersonas); v.Flag(efectuado); v.Text(documento);
  }
  void Reset() {
    ResetColumns(*this);
    ClearFlags();
  }
  void LoadFromRow(int row, const PGresult* result = gResultado) {
    ReadColumns(*this, row, result);
    ClearFlags();
  }

  void SetTipoClave(const TextIn& v) { SetText(tipoclave, v); }
  void SetNombre(const TextIn& v) { SetText(nombre, v); }
  void SetFechaInicio(const Fecha& v) { SetDate(fechainicio, v); }
  void SetFechaFin(const Fecha& v) { SetDate(fechafin, v); }
  void SetAreas(const TextIn& v) { SetText(areas, v); }
  void SetDocumento(const TextIn& v) { SetText(documento, v); }
  template <class T>
  void Set(T& field, const T& value) { SetValue(field, value); }

  void Insert();
  void Update();
  void LoadById();
};

// An internal note of a worrying operation; only ever inserted. Echoed
// after "query ".
class IPreocupante : public Record {
 public:
  int ipreocupanteid;
  Texto<3> usuario;
  Fecha fecha;
  Texto<255> concepto;

  IPreocupante() { Reset(); }

  template <class V>
  void Columns(V& v) {
    v.Int(ipreocupanteid); v.Text(usuario); v.Date(fecha); v.Text(concepto);
  }
  void Reset() {
    ResetColumns(*this);
    ClearFlags();
  }

  void SetUsuario(const TextIn& v) { SetText(usuario, v); }
  void SetFecha(const Fecha& v) { SetDate(fecha, v); }
  void SetConcepto(const TextIn& v) { SetText(concepto, v); }

  void Insert();
};

// A person on a watch list. Writes echoed after "query "; the load is not
// echoed.
class ListaPld : public Record {
 public:
  int listapldid;
  int tipolistapldid;
  Texto<140> nombre;
  Texto<40> paterno;
  Texto<40> materno;
  Texto<15> rfc;
  Texto<199> alias;
  Texto<440> direccion;

  ListaPld() { Reset(); }

  template <class V>
  void Columns(V& v) {
    v.Int(listapldid); v.Int(tipolistapldid); v.Text(nombre); v.Text(paterno); v.Text(materno);
    v.Text(rfc); v.Text(alias); v.Text(direccion);
  }
  void Reset() {
    ResetColumns(*this);
    ClearFlags();
  }
  void LoadFromRow(int row, const PGresult* result = gResultado) {
    ReadColumns(*this, row, result);
    ClearFlags();
  }

  void SetNombre(const TextIn& v) { SetText(nombre, v); }
  void SetPaterno(const TextIn& v) { SetText(paterno, v); }
  void SetMaterno(const TextIn& v) { SetText(materno, v); }
  void SetRFC(const TextIn& v) { SetText(rfc, v); }
  void SetAlias(const TextIn& v) { SetText(alias, v); }
  void SetDireccion(const TextIn& v) { SetText(direccion, v); }
  template <class T>
  void Set(T& field, const T& value) { SetValue(field, value); }

  void Insert();
  void Update();
  void Delete();
  void LoadById();
};

// The parameters of the reports to the authority. Writes echoed after
// "query "; the load is not echoed.
class ParametroPld : public Record {
 public:
  int parametropldid;
  Texto<20> claveorganosupervisor;
  Texto<40> nombreagente;
  Texto<20> paternoagente;
  Texto<20> maternoagente;
  Texto<15> rfcagente;
  Texto<27> curpagente;
  double montousd;
  Texto<23> claveentidad;
  int abonosperiodo;
  bool liquidacionperiodoentrega;
  bool considerarnivelriesgo;
  bool validarusuarios;

  ParametroPld() { Reset(); }

  template <class V>
  void Columns(V& v) {
    v.Int(parametropldid); v.Text(claveorganosupervisor); v.Text(nombreagente);
    v.Text(paternoagente); v.Text(maternoagente); v.Text(rfcagente); v.Text(curpagente);
    v.Amount(montousd); v.Text(claveentidad); v.Int(abonosperiodo);
    v.Flag(liquidacionperiodoentrega); v.Flag(considerarnivelriesgo); v.Flag(validarusuarios);
  }
  void Reset() {
    ResetColumns(*this);
    ClearFlags();
  }
  void CopyFrom(const ParametroPld& other) { *this = other; }
  void LoadFromRow(int row, const PGresult* result = gResultado) {
    ReadColumns(*this, row, result);
    ClearFlags();
  }

  void SetClaveOrganoSupervisor(const TextIn& v) { SetText(claveorganosupervisor, v); }
  void SetNombreAgente(const TextIn& v) { SetText(nombreagente, v); }
  void SetPaternoAgente(const TextIn& v) { SetText(paternoagente, v); }
  void SetMaternoAgente(const TextIn& v) { SetText(maternoagente, v); }
  void SetRFCAgente(const TextIn& v) { SetText(rfcagente, v); }
  void SetCURPAgente(const TextIn& v) { SetText(curpagente, v); }
  void SetClaveEntidad(const TextIn& v) { SetText(claveentidad, v); }
  template <class T>
  void Set(T& field, const T& value) { SetValue(field, value); }

  void Insert();
  void Update();
  void LoadById();
};
