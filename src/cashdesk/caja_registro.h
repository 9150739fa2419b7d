// The cash desk's arithmetic and its register, apart from the window: the
// totals of the pending lines, the teller's count of cash, cheques and
// transfers received and paid out, the tabulation lines that count becomes,
// and the register of the whole transaction (with the bank deposit and its
// journal entry when the money goes to a bank account, which the database
// writes: fdepositobancocaja) in one database transaction.
//
// Money rules:
//   * deposits total = the deposit, loan-payment and investment lines;
//     withdrawals total = the withdrawal lines; a disbursement counts in
//     neither; net = deposits - withdrawals (each amount rounded to cents);
//   * a denomination row amounts to count x face value; a grid's total is
//     its denominations plus its cheque and transfer amounts; net tabulated
//     = received - paid out; change = received - net;
//   * the register needs net tabulated = net, save for rounding: cash
//     cannot be counted finer than the smallest coin in use (0.10), so a
//     net such as 1,893.98 can never be paid to the cent. The difference
//     d = net tabulated - net is accepted when |d| is below the smallest
//     coin, and recorded as a rounding line (instrument 17, REDONDEO) of
//     -d, so that the transaction's tabulation adds up to its net. 1,893.98
//     received as 1,900.00 with 6.00 of change: d = 0.02, kept by the till
//     (the rounding line is -0.02). A larger difference is refused, saying
//     how much is missing or left over;
//   * the transaction's cash = the denomination lines received less those
//     paid out (cheques, transfers and the rounding left out), to the cent.
#pragma once

#include <vector>
#include <wx/string.h>

#include "data/fecha.h"
#include "data/records/transaccion.h"

// The instruments of the two fixed rows of a tabulation grid.
constexpr int kInstrumentoCheque = 16;
constexpr int kInstrumentoTransferencia = 15;
// The rounding of a transaction, which the register writes and nobody counts.
constexpr int kInstrumentoRedondeo = 17;

// ---------------------------------------------------------------- pending lines

struct TotalesMovimientos {
  double depositos = 0;
  double retiros = 0;
  double Neto() const;
};

// The totals of the pending lines of the cash transaction.
TotalesMovimientos CalculaTotales();

// True when the transaction has a deposit, withdrawal, disbursement, loan
// payment or investment line (tabulation lines alone are never registered).
bool HayLineasPendientes();

// ---------------------------------------------------------------- tabulation

// A denomination row of a tabulation grid.
struct Denominacion {
  int instrumentoid = 0;
  double valor = 0;
  long cantidad = 0;
  double Importe() const;
};

// What one grid holds: its denomination rows, the cheque and the transfer.
struct Tabulado {
  std::vector<Denominacion> denominaciones;
  double cheque = 0;
  double transferencia = 0;
  double Total() const;
};

// No till holds more pieces of one denomination than this.
constexpr long long kMaximoPiezas = 100000000;

// The count typed in a "#" cell: digits only, an empty cell is 0. Letters,
// a negative count or more than kMaximoPiezas throw AppError naming the text.
long LeeCantidad(const wxString& texto);

struct Cuadre {
  double recibido = 0;
  double pagado = 0;
  double netoTabulado = 0;
  double cambio = 0;
};

Cuadre CalculaCuadre(const Tabulado& recibido, const Tabulado& pagado, double neto);

// The smallest face value of the notes and coins in use (gInstrumentos
// with a face value); 0 when there are none.
double MonedaMinima();

// The rounding of a count: net tabulated - net, to the cent (0.02 when
// 1,894.00 was tabulated for 1,893.98).
double RedondeoTabulacion(double neto, double netoTabulado);

// The net of the pending lines and the net tabulated agree to the cent, or
// differ by less than `monedaMinima` (the rule above; 0 asks for the cent).
bool TabulacionCuadra(double neto, double netoTabulado, double monedaMinima = 0);

// Why a count that does not balance is refused, with how much is missing
// or left over.
wxString TextoDescuadre(double neto, double netoTabulado);

// The rounding line of a count that balances by rounding (`redondeo` =
// RedondeoTabulacion): one piece of |redondeo|, counted -1 when the till
// kept the difference, so the lines add up to the net.
Tabulacion LineaRedondeo(double redondeo, int sucursalid);

// The cash lines of the count: every received denomination with a count
// above 0, then every paid-out one with its count and amount negative.
std::vector<Tabulacion> LineasEfectivo(const Tabulado& recibido, const Tabulado& pagado, int sucursalid);

// The cash of those lines, to the cent.
double EfectivoDe(const std::vector<Tabulacion>& lineas);

// A cheque or transfer line (instrument 16 or 15) of `importe`: count 1, or
// -1 with a negative amount when it was paid out. A fresh record: its bank
// data are empty.
Tabulacion LineaDocumento(int instrumentoid, double importe, bool pagado, int sucursalid);

// ---------------------------------------------------------------- register

// A registration whose money goes to a bank account.
struct DepositoBanco {
  wxString cuenta;  // the account number as the cash desk lists it
  double neto = 0;
  Fecha fecha;      // the operation date: entry number, period and date
  wxString clave;   // member key
  wxString nombre;  // member name
  wxString nombre2; // the second member text
};

// The chequeraid of the account number in gChequeras (the last entry with
// that number); 0 when none has it.
int ChequeraDeCuenta(const wxString& cuenta);

// The texts the cash desk gives a bank deposit's journal entry: its concept
// "DEPOSITO-<key>-<name><second name>", and its lines' reference (the key
// in capitals) and concept "<key>-<second name, or the name when there is
// none>".
struct TextosDepositoBanco {
  wxString concepto;
  wxString referencia;
  wxString conceptoPartida;
};
TextosDepositoBanco TextosDeposito(const DepositoBanco& deposito);

struct ResultadoRegistro {
  int transaccionid = 0;
  int movibancoid = 0;
  // The transaction's receipt folio ("ADM-23") and its first folio number,
  // read inside the transaction, before its commit.
  wxString folio;
  int folioInicial = 0;
};

// Registers the pending lines of `t` (the tabulation lines already in
// gCajaTabulaciones, the cash amount and the date set) in one database
// transaction: Transaccion::Register, then, when `banco` is given, the bank
// deposit of the new transaction (MoviBanco::InsertDepositoCaja: the
// database writes the journal entry, its two lines and the movement linked
// to the transaction, for the net the tabulation received), then the
// folio it took, then one COMMIT. A net not above 0 or an account missing
// from gChequeras is refused before anything is written. On any failure
// everything is rolled back and AppError is thrown.
ResultadoRegistro RegistraTransaccion(Transaccion& t, const DepositoBanco* banco);
