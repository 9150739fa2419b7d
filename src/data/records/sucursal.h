// A branch: an office of the institution with its own schema, its legal
// data, tax rates, receipt legend and session security settings.
#pragma once

#include "data/record.h"

class Sucursal : public Record {
 public:
  int sucursalid;
  int estadoid;
  int municipioid;
  int coloniaid;
  int regionid;
  Texto<50> nombre;
  Texto<50> host;
  Texto<50> basedatos;
  Texto<50> esquema;
  Texto<80> calle;
  Texto<10> noext;
  Texto<10> noint;
  long long cp;
  Texto<160> razonsocial;
  Texto<20> rfc;
  Texto<80> gerente;
  Texto<80> contador;
  Texto<4> homoclave;
  int niveloperaciones;
  int nivelprudencial;
  double tasaisr;
  double tasaiva;
  double tasaide;
  double parteexentaisr;
  double parteexentaide;
  // column 25 is not used by the client
  double partesocial;
  Texto<201> leyendarecibo;
  int centralizado;
  Texto<20> version;
  int estatus;
  Texto<80> gerentegeneral;
  Texto<80> contadorgeneral;
  Texto<80> presidenteconsejo;
  Texto<80> presidentevigilancia;
  Texto<20> telefono;
  int diascambiopassword;
  int intentosfallidos;
  int minutosinactividad;
  double reserva;

  // The last answer of NextTransaccionId.
  int transaccionid = 0;

  Sucursal() { Reset(); }

  template <class V>
  void Columns(V& v) {
    v.Int(sucursalid); v.Int(estadoid); v.Int(municipioid); v.Int(coloniaid); v.Int(regionid);
    v.Text(nombre); v.Text(host); v.Text(basedatos); v.Text(esquema); v.Text(calle);
    v.Text(noext); v.Text(noint); v.Long(cp); v.Text(razonsocial); v.Text(rfc);
    v.Text(gerente); v.Text(contador); v.Text(homoclave); v.Int(niveloperaciones);
    v.Int(nivelprudencial); v.Number(tasaisr); v.Number(tasaiva); v.Number(tasaide);
    v.Amount(parteexentaisr); v.Amount(parteexentaide); v.Skip(); v.Amount(partesocial);
    v.Text(leyendarecibo); v.Int(centralizado); v.Text(version); v.Int(estatus);
    v.Text(gerentegeneral); v.Text(contadorgeneral); v.Text(presidenteconsejo);
    v.Text(presidentevigilancia); v.Text(telefono); v.Int(diascambiopassword);
    v.Int(intentosfallidos); v.Int(minutosinactividad); v.Amount(reserva);
  }

  void Reset() {
    ResetColumns(*this);
    ClearFlags();
  }
  void CopyFrom(const Sucursal& other) {
    int keep = transaccionid;
    *this = other;
    transaccionid = keep;
  }
  void LoadFromRow(int row) {
    ReadColumns(*this, row);
    ClearFlags();
  }

  void SetNombre(const TextIn& v) { SetText(nombre, v); }
  void SetHost(const TextIn& v) { SetText(host, v); }
  void SetDB(const TextIn& v) { SetText(basedatos, v); }
  void SetEsquema(const TextIn& v) { SetText(esquema, v); }
  void SetCalle(const TextIn& v) { SetText(calle, v); }
  void SetNoExt(const TextIn& v) { SetText(noext, v); }
  void SetNoInt(const TextIn& v) { SetText(noint, v); }
  void SetRazonSocial(const TextIn& v) { SetText(razonsocial, v); }
  void SetRFC(const TextIn& v) { SetText(rfc, v); }
  void SetGerente(const TextIn& v) { SetText(gerente, v); }
  void SetContador(const TextIn& v) { SetText(contador, v); }
  void SetHomoclave(const TextIn& v) { SetText(homoclave, v); }
  void SetLeyendaRecibo(const TextIn& v) { SetText(leyendarecibo, v); }
  void SetVersion(const TextIn& v) { SetText(version, v); }
  void SetGerenteGeneral(const TextIn& v) { SetText(gerentegeneral, v); }
  void SetContadorGeneral(const TextIn& v) { SetText(contadorgeneral, v); }
  void SetPresidenteConsejo(const TextIn& v) { SetText(presidenteconsejo, v); }
  void SetPresidenteVigilancia(const TextIn& v) { SetText(presidentevigilancia, v); }
  void SetTelefono(const TextIn& v) { SetText(telefono, v); }
  // The numbers are set through the same compare-and-set.
  template <class T>
  void Set(T& field, const T& value) { SetValue(field, value); }

  bool Validate() const;
  void Insert();
  void Update();
  void Delete();
  void LoadById();
  // The branch whose key (schema) or name is the text; the lowest id wins.
  // No branch: nothing changes.
  void LoadByText(const TextIn& text);
  // The branch's next transaction number, inside the open transaction when
  // there is one. 0 for a branch without id.
  int NextTransaccionId();
};
