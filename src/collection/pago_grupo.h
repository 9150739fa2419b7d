// The rules of a group loan payment, apart from its window: the totals of
// the member rows, one amount distributed over the members, and the split
// of a member's payment into the concepts of its payment line (the
// server's, so that the line carries what the register will record).
#pragma once

#include <optional>
#include <vector>

#include <wx/string.h>

#include "data/fecha.h"

// A member row: its cells by the group grid's column number.
using FilaGrupo = std::vector<wxString>;

// Column numbers of the group grid that the rules and the window use.
namespace colgrupo {
enum {
  kPrestamo = 0, kNumero = 1, kClave = 2, kNombre = 3, kNo = 4, kCapital = 5, kInteres = 6,
  kMoratorio = 7, kIva = 8, kSubTotal = 9, kPago = 10, kMov1 = 11, kMov2 = 12, kTotal = 13,
  kCliente = 14, kContrato1 = 15, kAtraso = 16, kContrato2 = 17, kSaldo = 18, kProd1 = 19,
  kProd2 = 20, kColumnas = 21
};
}

struct TotalesGrupo {
  double pago = 0;
  double mov1 = 0;
  double mov2 = 0;
  double total = 0;
};

// The cells a person types (Pago, Mov1, Mov2) read strictly
// (ParseAmountChecked): the first that does not read throws AppError naming
// the member's key and the text. The rules below read the cells as they
// stand, so a window checks them first.
void CheckTypedGroupAmounts(const std::vector<FilaGrupo>& filas);

// For each row: TOTAL = Pago + Mov1 + Mov2. A row whose total is above 0
// gets its three amounts re-formatted and its TOTAL written; otherwise TOTAL
// is emptied and the typed cells stay as they are. The column totals add
// every row (a negative row total too).
TotalesGrupo RecalculateGroupTotals(std::vector<FilaGrupo>& filas);

// Pays the members their whole SubTotal in row order while the amount
// lasts; the member at which it runs out gets what is left; the others, and
// every member whose SubTotal is not above 0, an empty Pago. Mov1 and Mov2
// are not touched. Then the recalculation; its totals are returned.
TotalesGrupo DistributeGroupAmount(std::vector<FilaGrupo>& filas, double monto);

struct PagoGrupo {
  double capital = 0;
  double interesnormal = 0;
  double interesmoratorio = 0;
  double gastocobranza = 0;
  double iva = 0;
  double total = 0;
};

// Nothing when Pago is not above 0. Otherwise how the register will split
// that Pago on the row's loan (column 0) at `fecha`: the server's split of
// the row's instalments taken as one (fdistribuirabono_global, the split
// fabonoprestamo applies to a line whose concept is kConceptoGlobal). A Pago
// equal to the row's SubTotal is the row's own amounts; any other is applied
// collection expense first, then default interest and normal interest, each
// with its own IVA (the IVA of what it collects), then capital, up to the
// loan's balance. A Pago at or above what pays the loan off is the pay-off:
// its total is the pay-off amount, not the Pago (the rest is change). Every
// part is 0 or more and they add up to the total. Throws AppError with the
// server's text for a payment the register would refuse (a loan no longer
// current, a date before the loan's latest payment).
std::optional<PagoGrupo> SplitGroupPayment(const FilaGrupo& fila, const Fecha& fecha);

