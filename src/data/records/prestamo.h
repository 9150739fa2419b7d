// A loan: individual, a member's share of a group loan, or a tranche loan
// of a loan paid out in tranches. Its save also writes the working lists of
// the loan being edited: guarantors, guarantees and tranches.
#pragma once

#include "data/record.h"
#include "data/records/aval.h"
#include "data/records/garantia.h"
#include "data/records/ministracion.h"

class Prestamo : public Record {
 public:
  int prestamoid;
  int sucursalid;
  Texto<4> producto;
  Texto<3> gestor;
  Texto<6> usuario;
  int grupoid;
  int integranteid;
  int clienteid;
  int estatus;
  int finalidad;
  // The loan this one renews, restructures or copies (the server's).
  int prestamoorigenid;
  int condicionpago;
  int fondeoid;
  // 0 new, 1 renewal, 2 restructuring, 3 copy (the server's).
  int tipoorigen;
  // Days late of the oldest instalment owed, today (the server's).
  int diasatraso;
  Texto<23> noprestamo;
  // Instalments paid up and instalments late, today (the server's).
  int amortizacionespagadas;
  int amortizacionesvencidas;
  int noamortizaciones;
  double tasanormal;
  double tasamoratorio;
  Fecha fechaentrega;
  Fecha fechavencimiento;
  Fecha fechaprimerpago;
  // Dates of the disbursement, of the last payment and of the pay-off (the server's).
  Fecha fechadispersion;
  Fecha fechaultimoabono;
  Fecha fechaliquidacion;
  bool expedientecompleto;
  int periododias;
  int meses;
  int diapago;
  bool quincenal;
  double garantialiquida;
  // Capital balance and capital late, today (the server's).
  double saldoinsoluto;
  double capitalvencido;
  double calificacionscoring;
  int pagosgracia;
  // Insurance and direct-debit data, carried and sent back as they are.
  bool seguro;
  Texto<22> polizaseguro;
  int aseguradoraid;
  bool domiciliado;
  Texto<86> cuentadomiciliacion;
  double montoseguro;
  int ciclo;
  int calificacionburo;
  Texto<7> promotor;
  double monto;
  Fecha fecha;
  int nosolicitud;
  int tipointegranteid;
  Texto<50> clientefinanciera;
  Texto<50> lineafinanciera;
  Texto<50> disposicionfinanciera;
  Texto<50> contratofinanciera;
  Texto<255> destino;
  Texto<255> observaciones;
  int noministraciones;
  int creditorelacionado;
  int relacionadoid;
  Texto<120> relacionadocon;
  Texto<120> tiporelacion;
  Texto<120> riesgocon;
  Texto<120> tiporiesgo;
  double comisionapertura;
  int tasaid;
  double puntos;
  // An extra charge; the individual-loan window sends 0.
  double cargoadicional;
  Texto<20> referenciapago;
  Texto<102> segurogarantia;
  int lineaprestamoid;

  // Answers of the next-number calls.
  Texto<21> noprestamosiguiente;
  int nosolicitudsiguiente = 0;

  // What CalculateAbono found owed at its date.
  struct CalculoAbono {
    double saldocapital = 0;
    double capital = 0;
    double interesnormal = 0;
    double interesmoratorio = 0;
    double iva = 0;
    double total = 0;
    double gastocobranza = 0;
    int dias = 0;
  } calculo;

  Prestamo() { Reset(); }

  // Rates, points and the scoring grade keep their full precision; money is
  // rounded to cents.
  template <class V>
  void Columns(V& v) {
    v.Int(prestamoid); v.Int(sucursalid); v.Text(producto); v.Text(gestor); v.Text(usuario);
    v.Int(grupoid); v.Int(integranteid); v.Int(clienteid); v.Int(estatus); v.Int(finalidad);
    v.Int(prestamoorigenid); v.Int(condicionpago); v.Int(fondeoid); v.Int(tipoorigen);
    v.Int(diasatraso); v.Text(noprestamo); v.Int(amortizacionespagadas);
    v.Int(amortizacionesvencidas); v.Int(noamortizaciones); v.Number(tasanormal);
    v.Number(tasamoratorio); v.Date(fechaentrega); v.Date(fechavencimiento);
    v.Date(fechaprimerpago); v.Date(fechadispersion); v.Date(fechaultimoabono);
    v.Date(fechaliquidacion); v.Flag(expedientecompleto); v.Int(periododias); v.Int(meses);
    v.Int(diapago); v.Flag(quincenal); v.Amount(garantialiquida); v.Amount(saldoinsoluto);
    v.Amount(capitalvencido); v.Number(calificacionscoring); v.Int(pagosgracia); v.Flag(seguro);
    v.Text(polizaseguro); v.Int(aseguradoraid); v.Flag(domiciliado); v.Text(cuentadomiciliacion);
    v.Amount(montoseguro); v.Int(ciclo); v.Int(calificacionburo); v.Text(promotor);
    v.Amount(monto); v.Date(fecha); v.Int(nosolicitud); v.Int(tipointegranteid);
    v.Text(clientefinanciera); v.Text(lineafinanciera); v.Text(disposicionfinanciera);
    v.Text(contratofinanciera); v.Text(destino); v.Text(observaciones); v.Int(noministraciones);
    v.Int(creditorelacionado); v.Int(relacionadoid); v.Text(relacionadocon);
    v.Text(tiporelacion); v.Text(riesgocon); v.Text(tiporiesgo); v.Amount(comisionapertura);
    v.Int(tasaid); v.Number(puntos); v.Amount(cargoadicional); v.Text(referenciapago);
    v.Text(segurogarantia); v.Int(lineaprestamoid);
  }

  // Every column 0 or empty, the dates 01/01/1900, one tranche, flags down.
  void Reset();
  // The 70 columns and both flags; the next numbers and the calculation stay.
  void CopyFrom(const Prestamo& other);
  void LoadFromRow(int row, const PGresult* result = gResultado) {
    ReadColumns(*this, row, result);
    ClearFlags();
  }

  void SetProducto(const TextIn& v) { SetText(producto, v); }
  void SetGestor(const TextIn& v) { SetText(gestor, v); }
  void SetUsuario(const TextIn& v) { SetText(usuario, v); }
  void SetNoPrestamo(const TextIn& v) { SetText(noprestamo, v); }
  void SetPromotor(const TextIn& v) { SetText(promotor, v); }
  void SetClienteFinanciera(const TextIn& v) { SetText(clientefinanciera, v); }
  void SetLineaFinanciera(const TextIn& v) { SetText(lineafinanciera, v); }
  void SetDisposicionFinanciera(const TextIn& v) { SetText(disposicionfinanciera, v); }
  void SetContratoFinanciera(const TextIn& v) { SetText(contratofinanciera, v); }
  void SetDestino(const TextIn& v) { SetText(destino, v); }
  void SetObservaciones(const TextIn& v) { SetText(observaciones, v); }
  void SetRelacionadoCon(const TextIn& v) { SetText(relacionadocon, v); }
  void SetTipoRelacion(const TextIn& v) { SetText(tiporelacion, v); }
  void SetRiesgoCon(const TextIn& v) { SetText(riesgocon, v); }
  void SetTipoRiesgo(const TextIn& v) { SetText(tiporiesgo, v); }
  void SetSeguroGarantia(const TextIn& v) { SetText(segurogarantia, v); }
  void SetFechaEntrega(const Fecha& v) { SetDate(fechaentrega, v); }
  void SetFechaVencimiento(const Fecha& v) { SetDate(fechavencimiento, v); }
  void SetFechaPrimerPago(const Fecha& v) { SetDate(fechaprimerpago, v); }
  void SetFecha(const Fecha& v) { SetDate(fecha, v); }
  template <class T>
  void Set(T& field, const T& value) { SetValue(field, value); }

  bool Validate() const;
  // A loan lends an amount above zero: AppError otherwise. Every save of a
  // loan asks it (the database refuses such an amount too); not Validate,
  // which the group loan window also asks of the terms its members' loans
  // copy, whose own amount is none.
  void ValidateAmount() const;
  // The loan with its guarantors, guarantees and tranches, in one
  // transaction (its own, or the caller's when one is open). On a failure
  // the record and the working lists are put back as they were before the
  // save, so that a corrected save after the caller's rollback writes every
  // line once.
  void Insert();
  void Update();
  // The group loan's member update: the loan only, up to the opening commission.
  void UpdateGrupal();
  void Delete();
  // Loads the loan and refills gAvales, gGarantias and gMinistraciones.
  void LoadById();

  const char* NextNoPrestamo();
  int NextNoSolicitud();
  // What the loan owes at the date (scalculoabono).
  void CalculateAbono(long long id, const Fecha& date);
  void UpdateGestor();
  void UpdateEstatus();
  void Castigar();
  // These three make a new loan from loan `id` and return its id; an id of
  // 0 or less does nothing and returns the record's own id.
  int Renew(const TextIn& user, long long id);
  int Restructure(const TextIn& user, long long id);
  int Copiar(const TextIn& user, long long id);

  // The scanned copies of the loan's documents, one per document type
  // (stored_files.h): written to "doc.pdf" (returns the object's id, 0 when
  // none), stored from a file (the old copy unlinked in the same
  // transaction) and deleted.
  static unsigned ExportDocumento(long prestamoid, int tipo);
  static unsigned StoreDocumento(const wxString& path, long prestamoid, int tipo);
  static void DeleteDocumento(long prestamoid, int tipo);

 private:
  int MakeFrom(const char* format, const TextIn& user, long long id);
  // Creates the tranche loan of `t` and inserts the tranche row.
  void SaveTranche(Ministracion& t, bool setStatus, const char* trace);
  void SaveLines(bool update);
  // A loan saved past a request without a number was given one by the
  // server in the save's transaction: the record takes it.
  void TakeServerNumber();
};

// The working lists of the loan being edited.
extern WorkingList<Aval> gAvales;
extern WorkingList<Garantia> gGarantias;
