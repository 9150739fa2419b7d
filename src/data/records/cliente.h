// A member: the file of a person or of a company (a company's file keeps its
// name in `razonsocial` and its legal representative in the name fields).
// Members are never deleted from the client.
#pragma once

#include "data/record.h"

class Cliente : public Record {
 public:
  int clienteid;
  int sucursalid;
  Texto<3> promotor;  // code of the promoting user
  Texto<3> usuario;   // code of the user who saved the file
  int medioseenteroid;
  int motivoingresoid;
  int municipionacimientoid;
  int estadonacimientoid;
  int tipoviviendaid;
  int regimenbienesid;
  int estadocivilid;
  int tipoclienteid;
  int personaid;  // 2: company
  int estatusclienteid;
  int localidadid;
  int coloniaid;
  int municipioid;
  int estadoid;
  int ocupacionid;
  int nivelestudioid;
  int conyugeid;  // the spouse's member id, 0 when the spouse is not a member
  int empresaid;
  int conyugeocupacionid;
  int conyugeempresaid;
  int nosolicitud;
  Fecha fechasolicitud;
  Texto<20> clave;
  Texto<80> nombre;
  Texto<20> paterno;
  Texto<20> materno;
  Texto<20> telefonocasa;
  Texto<20> telefonotrabajo;
  Texto<20> celular;
  Texto<20> telefonorecados;
  Fecha fechanacimiento;
  int edad;
  Texto<20> rfc;
  Texto<20> curp;
  Texto<20> noidentificacion;
  Texto<80> correoelectronico;
  Texto<80> calle;
  Texto<10> noext;
  Texto<10> noint;
  Texto<80> entrecalles;
  Texto<80> referenciadomicilio;
  int cp;
  int sexo;  // 0 male, 1 female
  Texto<15> tiempovivienda;
  double ingresomensual;
  double ingresoextra;
  double gastomensual;
  int dependientes;
  Texto<20> edadesdependientes;
  Texto<80> conyugenombre;
  Texto<20> conyugepaterno;
  Texto<20> conyugematerno;
  double compromisoahorro;
  int periodoahorro;
  int negociopropio;
  Texto<20> horariotrabajo;
  Texto<20> horariodomicilio;
  Texto<40> puesto;
  Texto<40> conyugepuesto;
  Texto<254> observaciones;
  Texto<100> razonsocial;
  int paisnacimientoid;
  int nacionalidadid;
  Texto<100> fiel;
  int nivelriesgoid;
  double montosestimados;
  double montosoperaciones;
  int baseanual;
  Texto<50> tipooperacion;
  Texto<100> naturaleza;
  Texto<100> origenrecursos;
  Texto<100> destinorecursos;
  Texto<100> tipoidentificacion;

  // The last reason for leaving: 0 after a load until LoadUltimoMotivoBaja
  // asks for it; sent by Update (0 keeps the reason recorded before).
  int motivobajaid;

  // The last numbers drawn by NextNoSolicitud and NextClave, or looked at
  // by PeekNoSolicitud and PeekClave (kept by Reset and not copied by
  // CopyFrom).
  int nosolicitudsiguiente = 0;
  Texto<20> clavesiguiente;

  Cliente() { Reset(); }

  template <class V>
  void Columns(V& v) {
    v.Int(clienteid); v.Int(sucursalid); v.Text(promotor); v.Text(usuario);
    v.Int(medioseenteroid); v.Int(motivoingresoid); v.Int(municipionacimientoid);
    v.Int(estadonacimientoid); v.Int(tipoviviendaid); v.Int(regimenbienesid);
    v.Int(estadocivilid); v.Int(tipoclienteid); v.Int(personaid); v.Int(estatusclienteid);
    v.Int(localidadid); v.Int(coloniaid); v.Int(municipioid); v.Int(estadoid);
    v.Int(ocupacionid); v.Int(nivelestudioid); v.Int(conyugeid); v.Int(empresaid);
    v.Int(conyugeocupacionid); v.Int(conyugeempresaid); v.Int(nosolicitud);
    v.Date(fechasolicitud); v.Text(clave); v.Text(nombre); v.Text(paterno); v.Text(materno);
    v.Text(telefonocasa); v.Text(telefonotrabajo); v.Text(celular); v.Text(telefonorecados);
    v.Date(fechanacimiento); v.Int(edad); v.Text(rfc); v.Text(curp); v.Text(noidentificacion);
    v.Text(correoelectronico); v.Text(calle); v.Text(noext); v.Text(noint); v.Text(entrecalles);
    v.Text(referenciadomicilio); v.Int(cp); v.Int(sexo); v.Text(tiempovivienda);
    v.Amount(ingresomensual); v.Amount(ingresoextra); v.Amount(gastomensual);
    v.Int(dependientes); v.Text(edadesdependientes); v.Text(conyugenombre);
    v.Text(conyugepaterno); v.Text(conyugematerno); v.Amount(compromisoahorro);
    v.Int(periodoahorro); v.Int(negociopropio); v.Text(horariotrabajo);
    v.Text(horariodomicilio); v.Text(puesto); v.Text(conyugepuesto); v.Text(observaciones);
    v.Text(razonsocial); v.Int(paisnacimientoid); v.Int(nacionalidadid); v.Text(fiel);
    v.Int(nivelriesgoid); v.Amount(montosestimados); v.Amount(montosoperaciones);
    v.Int(baseanual); v.Text(tipooperacion); v.Text(naturaleza); v.Text(origenrecursos);
    v.Text(destinorecursos); v.Text(tipoidentificacion);
  }

  void Reset() {
    ResetColumns(*this);
    motivobajaid = 0;
    ClearFlags();
  }
  void CopyFrom(const Cliente& other) {
    int numero = nosolicitudsiguiente;
    Texto<20> siguiente = clavesiguiente;
    *this = other;
    nosolicitudsiguiente = numero;
    clavesiguiente = siguiente;
  }
  void LoadFromRow(int row, const PGresult* result = gResultado) {
    ReadColumns(*this, row, result);
    motivobajaid = 0;
    ClearFlags();
  }

  void SetPromotor(const TextIn& v) { SetText(promotor, v); }
  void SetUsuario(const TextIn& v) { SetText(usuario, v); }
  void SetFechaSolicitud(const Fecha& v) { SetDate(fechasolicitud, v); }
  void SetClave(const TextIn& v) { SetText(clave, v); }
  void SetNombre(const TextIn& v) { SetText(nombre, v); }
  void SetPaterno(const TextIn& v) { SetText(paterno, v); }
  void SetMaterno(const TextIn& v) { SetText(materno, v); }
  void SetTelefonoCasa(const TextIn& v) { SetText(telefonocasa, v); }
  void SetTelefonoTrabajo(const TextIn& v) { SetText(telefonotrabajo, v); }
  void SetCelular(const TextIn& v) { SetText(celular, v); }
  void SetTelefonoRecados(const TextIn& v) { SetText(telefonorecados, v); }
  void SetFechaNacimiento(const Fecha& v) { SetDate(fechanacimiento, v); }
  void SetRFC(const TextIn& v) { SetText(rfc, v); }
  void SetCURP(const TextIn& v) { SetText(curp, v); }
  void SetNoIdentificacion(const TextIn& v) { SetText(noidentificacion, v); }
  void SetCorreoElectronico(const TextIn& v) { SetText(correoelectronico, v); }
  void SetCalle(const TextIn& v) { SetText(calle, v); }
  void SetNoExt(const TextIn& v) { SetText(noext, v); }
  void SetNoInt(const TextIn& v) { SetText(noint, v); }
  void SetEntreCalles(const TextIn& v) { SetText(entrecalles, v); }
  void SetReferenciaDomicilio(const TextIn& v) { SetText(referenciadomicilio, v); }
  void SetTiempoVivienda(const TextIn& v) { SetText(tiempovivienda, v); }
  void SetEdadesDependientes(const TextIn& v) { SetText(edadesdependientes, v); }
  void SetConyugeNombre(const TextIn& v) { SetText(conyugenombre, v); }
  void SetConyugePaterno(const TextIn& v) { SetText(conyugepaterno, v); }
  void SetConyugeMaterno(const TextIn& v) { SetText(conyugematerno, v); }
  void SetHorarioTrabajo(const TextIn& v) { SetText(horariotrabajo, v); }
  void SetHorarioDomicilio(const TextIn& v) { SetText(horariodomicilio, v); }
  void SetPuesto(const TextIn& v) { SetText(puesto, v); }
  void SetConyugePuesto(const TextIn& v) { SetText(conyugepuesto, v); }
  void SetObservaciones(const TextIn& v) { SetText(observaciones, v); }
  void SetRazonSocial(const TextIn& v) { SetText(razonsocial, v); }
  void SetFIEL(const TextIn& v) { SetText(fiel, v); }
  void SetTipoOperacion(const TextIn& v) { SetText(tipooperacion, v); }
  void SetNaturaleza(const TextIn& v) { SetText(naturaleza, v); }
  void SetOrigenRecursos(const TextIn& v) { SetText(origenrecursos, v); }
  void SetDestinoRecursos(const TextIn& v) { SetText(destinorecursos, v); }
  void SetTipoIdentificacion(const TextIn& v) { SetText(tipoidentificacion, v); }
  // The ids and amounts are public fields; this is the same compare-and-set.
  template <class T>
  void Set(T& field, const T& value) { SetValue(field, value); }

  // True, or throws the first missing item.
  bool Validate() const;
  // Both do nothing while the record is unmodified. The record takes the
  // key the server saved: an active member without one gets its branch's
  // next key, and a stored key is never replaced.
  void Insert();
  void Update();
  // A server error throws; no row raises `isNew` and leaves the fields.
  void LoadById();
  // The member with this key. No member has it: the record is reset (no
  // earlier member is left in it) and `isNew` raised.
  void LoadByClave(const TextIn& clave);
  // Draws the next application number.
  int NextNoSolicitud();
  // Draws the next member key of the record's branch (`clave` unchanged).
  const char* NextClave();
  // What NextNoSolicitud and NextClave would give now, without drawing (a
  // window that saves nothing shows them).
  int PeekNoSolicitud();
  const char* PeekClave();
  // The member's last reason for leaving, into `motivobajaid` (the record is
  // not marked modified).
  int LoadUltimoMotivoBaja();

  // The member's photo, a stored file (data/stored_files.h) that passes
  // through "foto.jpg" in the working folder (cliente_foto.cpp).
  // Writes the member's photo to "foto.jpg"; its object id, 0 when the
  // member has none (and then no "foto.jpg" is left).
  static unsigned ExportFoto(long clienteid);
  // Stores the picture at `path` as the member's photo (the one it replaces
  // is unlinked) and writes it to "foto.jpg". Nothing for an id below 1.
  static unsigned ImportFoto(const wxString& path, long clienteid);
  // Removes the member's photo and "foto.jpg". Nothing for an id below 1.
  static void DeleteFoto(long clienteid);

  // The scanned copy of the member's document of type `tipo` (its line of
  // the check-list), a stored file that passes through "doc.pdf".
  // Writes it to "doc.pdf"; its object id, 0 when none is stored.
  static unsigned ExportDocumento(long clienteid, int tipo);
  // Stores the file at `path` as that copy (the one it replaces is
  // unlinked) and writes it to "doc.pdf". Nothing for an id below 1.
  static unsigned ImportDocumento(const wxString& path, long clienteid, int tipo);
  // Removes the copy and "doc.pdf". Nothing for an id below 1.
  static void DeleteDocumento(long clienteid, int tipo);

 private:
  // Sends the insert or the update and reads back the id and the key.
  void Save(const SqlCall& call);
};
