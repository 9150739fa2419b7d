#include "collection/pago_grupo.h"

#include <cstdio>

#include "data/error.h"
#include "data/records/sucursal.h"
#include "data/text.h"
#include "shell/session.h"

namespace {

double Monto(const FilaGrupo& fila, int col) {
  return col < static_cast<int>(fila.size()) ? ParseAmountValue(fila[col]) : 0;
}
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
    if (resto >= s && resto > 0 && s > 0) {
      Escribe(f, colgrupo::kPago, s);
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

double LoadGroupIvaRate() {
  Sucursal s;
  s.Reset();
  s.sucursalid = gSucursalId;
  if (gSucursalId < 1) throw AppError("No se pudo leer la tasa de IVA de la sucursal");
  s.LoadById();
  if (s.isNew) throw AppError("No se pudo leer la tasa de IVA de la sucursal");
  return s.tasaiva / 100.0;
}

std::optional<PagoGrupo> SplitGroupPayment(const FilaGrupo& fila, double tasa) {
  double p = Monto(fila, colgrupo::kPago);
  if (!(p > 0)) return std::nullopt;
  PagoGrupo r;
  if (p == Monto(fila, colgrupo::kSubTotal)) {
    r.capital = Monto(fila, colgrupo::kCapital);
    r.interesnormal = Monto(fila, colgrupo::kInteres);
    r.interesmoratorio = Monto(fila, colgrupo::kMoratorio);
    r.iva = Monto(fila, colgrupo::kIva);
    r.total = Monto(fila, colgrupo::kSubTotal);
    std::printf("Pago completo %.2f\n", r.total);
    return r;
  }
  std::printf("Aplicando pago incompleto ....\nAbono %.2f\n", p);
  double t = Monto(fila, colgrupo::kIva) > 0 ? tasa : 0;
  double resto = p;
  // One interest concept and its IVA out of what is left.
  auto interes = [&](double adeudo, double& parte, const char* etiqueta) {
    if (!(adeudo > 0)) return;
    double iva;
    if ((1 + t) * adeudo <= resto + 0.000001) {
      parte = adeudo;
      iva = RoundCents(adeudo * t);
    } else {
      parte = RoundCents(resto / (1 + t));
      iva = RoundCents(parte * t);
    }
    r.iva = RoundCents(r.iva + iva);
    resto = RoundCents(resto - parte - iva);
    std::printf("%s%.2f\nIva %.2f\nAbono restante %.2f\n", etiqueta, parte, r.iva, resto);
  };
  interes(Monto(fila, colgrupo::kMoratorio), r.interesmoratorio, "Interes Moratorio ");
  interes(Monto(fila, colgrupo::kInteres), r.interesnormal, "Interes Normal ");
  double saldo = Monto(fila, colgrupo::kSaldo);
  if (saldo > 0) {
    r.capital = saldo <= resto ? saldo : RoundCents(resto);
    resto = RoundCents(resto - r.capital);
    std::printf("Capital %.2f\nAbono restante %.2f\n", r.capital, resto);
  }
  r.sobrante = resto > 0 ? resto : 0;
  r.total = RoundCents(r.iva + r.interesmoratorio + r.interesnormal + r.capital);
  std::printf("Interes Moratorio %.2f\nIva %.2f\nabono %.2f\n", r.interesmoratorio, r.iva, r.total);
  return r;
}
