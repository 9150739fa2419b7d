/*
 * Computes a group payment on rows of text cells: amounts are parsed into doubles, worked on and
 * written back as text rounded to cents. The rows are the shared state, changed in place by
 * DistributeGroupAmount, which fills Pago and then has RecalculateGroupTotals bring TOTAL up to
 * date. SplitGroupPayment only reads its row and leaves the arithmetic to the server.
 */
#include "collection/pago_grupo.h"

#include "data/db.h"
#include "data/error.h"
#include "data/text.h"

namespace {

// A row may stop short of a column; the missing cell counts as 0.
double Monto(const FilaGrupo& fila, int col) {
  return col < static_cast<int>(fila.size()) ? ParseAmountValue(fila[col]) : 0;
}
// Grows a short row up to col, so the cells in between come out empty.
void Escribe(FilaGrupo& fila, int col, double valor) {
  if (col >= static_cast<int>(fila.size())) fila.resize(col + 1);
  fila[col] = FormatAmountText(RoundCents(valor));
}
void Vacia(FilaGrupo& fila, int col) {
  if (col >= static_cast<int>(fila.size())) fila.resize(col + 1);
  fila[col].clear();
}

}  // namespace

void CheckTypedGroupAmounts(const std::vector<FilaGrupo>& filas) {
  for (const FilaGrupo& f : filas)
    for (int col : {colgrupo::kPago, colgrupo::kMov1, colgrupo::kMov2}) {
      if (col >= static_cast<int>(f.size())) continue;
      try {
        ParseAmountChecked(f[col]);
      } catch (const AppError& e) {
        const wxString clave = colgrupo::kClave < static_cast<int>(f.size()) ? f[colgrupo::kClave] : wxString();
        throw AppError(clave.Strip(wxString::both) + ": " + e.Message());
      }
    }
}

TotalesGrupo RecalculateGroupTotals(std::vector<FilaGrupo>& filas) {
  TotalesGrupo t;
  for (FilaGrupo& f : filas) {
    double pago = Monto(f, colgrupo::kPago), mov1 = Monto(f, colgrupo::kMov1),
           mov2 = Monto(f, colgrupo::kMov2);
    t.pago += pago;
    t.mov1 += mov1;
    t.mov2 += mov2;
    double total = pago + mov1 + mov2;
    t.total += total;
    if (total > 0) {
      Escribe(f, colgrupo::kPago, pago);
      Escribe(f, colgrupo::kMov1, mov1);
      Escribe(f, colgrupo::kMov2, mov2);
      Escribe(f, colgrupo::kTotal, total);
    } else {
      Vacia(f, colgrupo::kTotal);
    }
  }
  return t;
}

TotalesGrupo DistributeGroupAmount(std::vector<FilaGrupo>& filas, double monto) {
  double resto = monto;
  for (FilaGrupo& f : filas) {
    double s = Monto(f, colgrupo::kSubTotal);
    // With 250 over three SubTotals of 100 the members get 100, 100 and 50; a fourth gets an empty
    // Pago.
    if (resto >= s && resto > 0 && s > 0) {
      Escribe(f, colgrupo::kPago, s);
      // Unrounded, 0.80 less 0.70 and then 0.10 leaves about 8e-17, still above 0, and the next
      // member would get a zero amount written instead of an empty Pago.
      resto = RoundCents(resto - s);
    } else if (resto > 0 && s > 0) {
      Escribe(f, colgrupo::kPago, resto);
      resto = 0;
    } else {
      Vacia(f, colgrupo::kPago);
    }
  }
  return RecalculateGroupTotals(filas);
}

std::optional<PagoGrupo> SplitGroupPayment(const FilaGrupo& fila, const Fecha& fecha) {
  const double pago = Monto(fila, colgrupo::kPago);
  if (!(pago > 0)) return std::nullopt;
  // A Pago above 0 proves that the row reaches column 10, so column 0 can be read without a size
  // check.
  const long prestamo = static_cast<long>(ParseInteger(ToLatin1(fila[colgrupo::kPrestamo]).c_str()));
  // The amounts due are worked out by the server itself: the call sends 0 for them.
  const int n = ExecRead(Sql("select * from fdistribuirabono_global(%li, 0, 0, 0, 0, 0, 0, 0, %f, '%s')", prestamo,
                             pago, fecha),
                         Echo::Bare);
  // The throw skips the ClearResult at the end, so the result is cleared here first.
  if (n == 0) {
    ClearResult();
    throw AppError(wxString::FromUTF8("No se pudo calcular la distribución del pago"));
  }
  PagoGrupo r;
  r.capital = CellAmount(0, 0);
  r.interesnormal = CellAmount(0, 1);
  r.interesmoratorio = CellAmount(0, 2);
  r.gastocobranza = CellAmount(0, 3);
  r.iva = CellAmount(0, 4);
  r.total = CellAmount(0, 5);
  ClearResult();
  return r;
}
