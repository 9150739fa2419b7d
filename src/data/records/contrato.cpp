#include "contrato.h"

WorkingList<Beneficiario> gBeneficiarios;

namespace {

// Compared by year, then month, then day.
bool Before(const Fecha& a, const Fecha& b) {
  if (a.anio != b.anio) return a.anio < b.anio;
  if (a.mes != b.mes) return a.mes < b.mes;
  return a.dia < b.dia;
}

// The contract and its lines as they were before a save; put back when the
// save fails, since the caller's rollback undoes every row the save wrote
// and every id it handed out.
class SaveGuard {
 public:
  explicit SaveGuard(Contrato& contrato)
      : contrato_(contrato), before_(contrato), lines_(gBeneficiarios) {}
  void Restore() {
    contrato_ = before_;
    gBeneficiarios = lines_;
  }

 private:
  Contrato& contrato_;
  Contrato before_;
  WorkingList<Beneficiario> lines_;
};

}  // namespace

bool Contrato::Validate() {
  if (fechacontrato.IsValid() && fechavencimiento.IsValid() && Before(fechavencimiento, fechacontrato))
    throw AppError("La fecha de vencimiento no puede ser menor que la fecha del contrato");
  if (isNew) fechaultimopago = fechacontrato;
  if (fechaultimopago.IsValid() && fechacontrato.IsValid() && Before(fechaultimopago, fechacontrato))
    throw AppError("La fecha de ult. pago de interes no puede ser menor que la del contrato");
  return true;
}

void Contrato::Insert() {
  if (!modified) return;
  Validate();
  SaveGuard guard(*this);
  try {
    BeginTransaction();
    long long id = contratoid;
    if (ExecWriteValue(Sql("select icontrato(%i, '%s', '%s', %li,  %li, '%s', %li, %li, '%s', '%s',  "
                           "%f,  %f,  %i, '%s',  %i, %i, %li, %i );",
                           sucursalid, promotor, producto, idauxiliar1, clienteid, usuario,
                           idauxiliar2, nocontrato, fechacontrato, fechavencimiento, monto, tasa,
                           accionvencimiento, fechaultimopago, valorauxiliar1, valorauxiliar2,
                           cuentaeje, estatuscontratoid),
                       id))
      contratoid = static_cast<int>(id);
    TraceLine("Registrando Beneficiarios");
    for (auto& entry : gBeneficiarios) {
      Beneficiario line = entry.second;
      if (line.deleted) continue;
      if (line.contratoid != contratoid) {
        line.contratoid = contratoid;
        line.modified = true;
      }
      line.Insert();
      entry.second = line;
    }
    CommitTransaction();
  } catch (...) {
    guard.Restore();
    throw;
  }
  ClearFlags();
}

// Each line in key order: a removed line is deleted (nothing is sent for one
// that was never saved), a line never saved is inserted, the others are
// updated when they changed. Every line goes back into the list as written,
// so saving again without reloading never writes a line twice.
void Contrato::Update() {
  if (!modified) return;
  Validate();
  SaveGuard guard(*this);
  try {
    BeginTransaction();
    ExecWriteOnly(Sql("select ucontrato(%li, %i, '%s', '%s', %i,  %li, '%s', %i, %li, '%s', '%s',  "
                      "%f,  %f,  %i, '%s',  %i, %i, %li, %i );",
                      contratoid, sucursalid, promotor, producto, 0, clienteid, usuario, 0,
                      nocontrato, fechacontrato, fechavencimiento, monto, tasa, accionvencimiento,
                      fechaultimopago, valorauxiliar1, valorauxiliar2, cuentaeje,
                      estatuscontratoid));
    for (auto& entry : gBeneficiarios) {
      Beneficiario line = entry.second;
      if (line.contratoid != contratoid) {
        line.contratoid = contratoid;
        line.modified = true;
      }
      if (line.deleted) {
        line.Delete();
        line.beneficiarioid = 0;
      } else if (line.isNew || line.beneficiarioid == 0) {
        line.Insert();
      } else {
        line.Update();
      }
      entry.second = line;
    }
    CommitTransaction();
  } catch (...) {
    guard.Restore();
    throw;
  }
  ClearFlags();
}

void Contrato::LoadById() {
  if (contratoid < 1) return;
  if (ExecRead(Sql("SELECT * FROM scontrato(%li);", contratoid)) == 0) {
    ClearResult();
    isNew = true;
    return;
  }
  LoadFromRow();
  ClearResult();
  ClearFlags();
  gBeneficiarios.clear();
  if (contratoid == 0) return;
  int n = ExecRead(Sql("SELECT * FROM sbeneficiarios(%li);", contratoid), Echo::Bare);
  for (int i = 0; i < n; ++i) gBeneficiarios[i].LoadFromRow(i);
  ClearResult();
}
