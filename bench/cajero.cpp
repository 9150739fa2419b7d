// One teller at the cash desk, as a process of its own: it logs in as its
// login role and registers mixed cash transactions (deposits, withdrawals,
// loan payments, some of them together) against a shared list of members
// until its time is up, each through Transaccion::Register as the cash desk
// does. The concurrency test and benchmark start several of them at once.
//
//   vesko_cajero <database> <login role> <user code> <members file>
//                <start, ms since the epoch> <seconds> <seed> <result file>
//
// The members file has one line per member: client id, savings contract id,
// its product and a loan in force. The result file gets one line: the
// transactions registered, the failures, the seconds spent and the first
// failure's text.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cashdesk/caja_registro.h"
#include "data/db.h"
#include "data/text.h"
#include "data/records/transaccion.h"
#include "shell/session.h"

namespace {

struct Socio {
  int clienteid = 0;
  int contratoid = 0;
  std::string producto;
  int prestamoid = 0;
};

long long AhoraMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// What the loan still owes in capital, as the cash desk shows it before a
// payment (scalculoabono); 0 when the call fails.
double SaldoCapital(int prestamoid, const Fecha& hoy) {
  double saldo = 0;
  if (ExecRead(Sql("select saldocapital from scalculoabono(%li, '%s');", prestamoid, hoy), Echo::None) > 0)
    saldo = CellAmount(0, 0);
  ClearResult();
  return saldo;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 9) {
    std::fprintf(stderr, "uso: %s base rol usuario socios inicio segundos semilla resultado\n", argv[0]);
    return 2;
  }
  const std::string base = argv[1], rol = argv[2], usuario = argv[3];
  const long long inicio = std::atoll(argv[5]);
  const double segundos = std::atof(argv[6]);
  std::mt19937 azar(static_cast<unsigned>(std::atoi(argv[7])));
  std::ofstream resultado(argv[8]);

  std::vector<Socio> socios;
  {
    std::ifstream in(argv[4]);
    Socio s;
    while (in >> s.clienteid >> s.contratoid >> s.producto >> s.prestamoid) socios.push_back(s);
  }
  if (socios.empty()) {
    resultado << "0 1 0 sin socios\n";
    return 1;
  }
  try {
    OpenConnection(wxString(), wxString(), base, rol, wxString());
  } catch (const AppError& e) {
    resultado << "0 1 0 " << e.what() << "\n";
    return 1;
  }
  gSucursalId = 1;
  gUsuario = usuario;
  const Fecha hoy = Fecha::Today();

  // Every teller starts at the same moment.
  while (AhoraMs() < inicio) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const long long fin = inicio + static_cast<long long>(segundos * 1000);

  long transacciones = 0, fallas = 0;
  std::string primera;
  auto importe = [&](int desde, int hasta) {
    return std::uniform_int_distribution<int>(desde * 100, hasta * 100)(azar) / 100.0;
  };
  while (AhoraMs() < fin) {
    const Socio& s = socios[std::uniform_int_distribution<size_t>(0, socios.size() - 1)(azar)];
    Transaccion t;
    t.Clear();
    t.SetFecha(hoy);
    const int tipo = std::uniform_int_distribution<int>(0, 9)(azar);
    try {
      // A payment takes at most what the loan owes in capital less a margin,
      // so that tellers paying the same loan at once never pay it off twice.
      double pago = 0;
      if (tipo >= 7) pago = std::min(importe(50, 300), SaldoCapital(s.prestamoid, hoy) - 5000);
      if (tipo < 5 || tipo == 9 || (tipo >= 7 && pago <= 0)) {
        Deposito d;
        d.clienteid = s.clienteid;
        d.contratoid = s.contratoid;
        d.usuario.Set(usuario.c_str());
        d.producto.Set(s.producto.c_str());
        d.monto = importe(100, 2000);
        d.concepto.Set("DEPOSITO EN VENTANILLA");
        AddPendingLine(gCajaDepositos, d);
        t.efectivo = d.monto;
      } else if (tipo < 7) {
        Retiro r;
        r.clienteid = s.clienteid;
        r.contratoid = s.contratoid;
        r.usuario.Set(usuario.c_str());
        r.producto.Set(s.producto.c_str());
        r.cantidad = importe(50, 300);
        r.concepto.Set("RETIRO EN VENTANILLA");
        AddPendingLine(gCajaRetiros, r);
      }
      double neto = 0;
      for (const auto& e : gCajaDepositos) neto += e.second.monto;
      for (const auto& e : gCajaRetiros) neto -= e.second.cantidad;
      if (pago > 0) {
        Abono a;
        a.clienteid = s.clienteid;
        a.prestamoid = s.prestamoid;
        a.usuario.Set(usuario.c_str());
        a.total = pago;
        AddPendingLine(gCajaAbonos, a);
        neto += pago;
      }
      // The money counted: a transfer received (or paid out) for the net,
      // so that the transaction balances as the cash desk's does.
      neto = RoundCents(neto);
      if (neto != 0) {
        Tabulacion transferencia = LineaDocumento(kInstrumentoTransferencia, std::fabs(neto), neto < 0, 1);
        transferencia.SetNumCheque(("T" + std::to_string(transacciones)).c_str());
        AddPendingLine(gCajaTabulaciones, transferencia);
      }
      t.Register();
      ++transacciones;
    } catch (const std::exception& e) {
      while (gNivelTransaccion > 0) RollbackTransaction();
      if (fallas++ == 0) primera = e.what();
    }
    t.Clear();
  }
  const double usados = (AhoraMs() - inicio) / 1000.0;
  CloseConnection();
  resultado << transacciones << " " << fallas << " " << usados << " " << primera << "\n";
  return 0;
}
