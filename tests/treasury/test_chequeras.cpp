// The checkbook editor and list: a new bank account saved and listed, the
// texts that refuse a save, an account whose branch is gone, and an edit
// that keeps the cache and the database in step.
#include <gtest/gtest.h>

#include <wx/grid.h>

#include "../members_windows_fixture.h"
#include "members/listas.h"
#include "treasury/dlgchequera.h"
#include "treasury/dlgchequerasgrid.h"

namespace {

using Cajas = std::vector<std::string>;
const Cajas kGuardado = {"Pregunta: Registrar ?", "Información: Registro Exitoso"};

class ChequerasTest : public VentanasMiembrosTest {
 protected:
  static void Clic(wxGrid* grid, int fila, wxEventType tipo = wxEVT_GRID_CELL_LEFT_CLICK) {
    wxGridEvent e(grid->GetId(), tipo, grid, fila, 1);
    grid->GetEventHandler()->ProcessEvent(e);
  }
  // Picks the ledger account `numero` from the editor's account list.
  static void EligeCuenta(dlgChequera& d, const wxString& numero) {
    for (unsigned i = 0; i < d.cbCuenta->GetCount(); ++i)
      if (d.cbCuenta->GetString(i).StartsWith(numero + " ")) return EligeN(d.cbCuenta, static_cast<int>(i));
    ADD_FAILURE() << "cuenta no listada " << numero;
  }
};

TEST_F(ChequerasTest, ANewAccountIsSavedInUpperCaseCachedAndListed) {
  const int antes = gTotalesCatalogo[kTotalChequeras];
  const size_t enCache = gChequeras.size();
  ASSERT_EQ(enCache, 1u);  // the demo account
  dlgChequerasGrid lista(nullptr);
  ASSERT_EQ(lista.grid->GetNumberRows(), 1);
  EXPECT_EQ(lista.grid->GetColSize(dlgChequerasGrid::kColId), 0);
  EXPECT_FALSE(lista.grid->IsEditable());
  EXPECT_EQ(lista.grid->GetCellValue(0, dlgChequerasGrid::kColBanco), "BANCO MERCANTIL");

  hook.Handle([&](wxDialog* dialogo) {
    auto* d = dynamic_cast<dlgChequera*>(dialogo);
    EXPECT_EQ(d->cbSucursal->GetValue(), "MATRIZ");
    EXPECT_EQ(Acepta(d->txtNoCheque), 9u);
    EXPECT_EQ(Acepta(d->txtNoCuenta), 30u);
    d->txtNoCuenta->ChangeValue("abc-77");
    d->txtBanco->ChangeValue("banco del bajío");
    EligeCuenta(*d, "1102-01-001");
    d->txtSaldoInicial->ChangeValue("1,500.50");
    // Letters in the cheque number are refused, never saved as 0.
    d->txtNoCheque->ChangeValue("x12");
    Comando(d, dlgChequera::kIdGuardar);
    EXPECT_EQ(hook.Boxes(), Cajas{"Error: El número \"x12\" no es válido: escriba sólo cifras, sin letras, puntos ni comas."});
    hook.records.clear();
    d->txtNoCheque->ChangeValue("");
    Comando(d, dlgChequera::kIdGuardar);
    EXPECT_EQ(d->txtBanco->GetValue(), W("banco del bajío"));  // the field keeps what was typed
    return wxID_OK;
  });
  Comando(&lista, dlgChequerasGrid::kIdNuevo);
  EXPECT_EQ(hook.Boxes(), Cajas(kGuardado));
  EXPECT_EQ(Scalar("select sucursalid || '|' || cuenta || '|' || nocuenta || '|' || banco || '|' || saldoinicial "
                   "|| '|' || nocheque from chequera where nocuenta = 'ABC-77'"),
            L("1|1102-01-001|ABC-77|BANCO DEL BAJÍO|1500.50|0"));
  EXPECT_EQ(gTotalesCatalogo[kTotalChequeras], antes + 1);
  ASSERT_EQ(gChequeras.size(), enCache + 1);
  const Chequera& nueva = gChequeras.rbegin()->second;
  EXPECT_STREQ(nueva.nocuenta.c_str(), "ABC-77");
  EXPECT_EQ(std::to_string(nueva.chequeraid), Scalar("select chequeraid from chequera where nocuenta = 'ABC-77'"));
  // The list refilled from the cache: the new account in its row.
  ASSERT_EQ(lista.grid->GetNumberRows(), 2);
  EXPECT_EQ(lista.grid->GetCellValue(1, dlgChequerasGrid::kColCuenta), "ABC-77");
  EXPECT_EQ(lista.grid->GetCellValue(1, dlgChequerasGrid::kColId), wxString::Format("%i", nueva.chequeraid));
}

TEST_F(ChequerasTest, MissingDataAndANoAnswerSaveNothing) {
  struct Caso {
    const char* cuenta;
    const char* banco;
    bool conCuentaContable;
    const char* caja;
  };
  const Caso casos[] = {
      {"111", "UNO", false, "Error: No ha especificado la cuenta"},
      {"", "UNO", true, "Error: No ha especificado la NoCuenta"},
      {"111", "", true, "Error: No ha especificado el nombre del banco"},
  };
  const long long antes = Count("from chequera");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caja);
    hook.records.clear();
    dlgChequera d(nullptr, -1);
    d.txtNoCuenta->ChangeValue(c.cuenta);
    d.txtBanco->ChangeValue(c.banco);
    if (c.conCuentaContable) EligeCuenta(d, "1102-01-001");
    Comando(&d, dlgChequera::kIdGuardar);
    EXPECT_EQ(hook.Boxes(), Cajas({c.caja}));
  }
  hook.records.clear();
  dlgChequera d(nullptr, -1);
  d.txtNoCuenta->ChangeValue("222");
  d.txtBanco->ChangeValue("DOS");
  EligeCuenta(d, "1102-01-001");
  hook.Answer(wxID_NO);
  Comando(&d, dlgChequera::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), Cajas({"Pregunta: Registrar ?"}));
  EXPECT_EQ(Count("from chequera"), antes);
  EXPECT_EQ(gChequeras.size(), 1u);
}

TEST_F(ChequerasTest, AnEditKeepsTheCacheInStepAndAGoneBranchMustBeChosen) {
  dlgChequerasGrid lista(nullptr);
  hook.records.clear();
  Comando(&lista, dlgChequerasGrid::kIdEditar);
  EXPECT_EQ(hook.Boxes(), Cajas({"Error: Seleccione el registro a Editar"}));
  EXPECT_TRUE(hook.records.at(0).style & wxCANCEL);

  // The demo account: its values shown, the bank name changed.
  Clic(lista.grid, 0);
  hook.records.clear();
  hook.Handle([&](wxDialog* dialogo) {
    auto* d = dynamic_cast<dlgChequera*>(dialogo);
    EXPECT_EQ(d->cbSucursal->GetValue(), "MATRIZ");
    EXPECT_EQ(d->txtNoCuenta->GetValue(), "0123456789");
    EXPECT_TRUE(d->cbCuenta->GetValue().StartsWith("1102-01-001 "));
    EXPECT_EQ(d->txtSaldoInicial->GetValue(), "250,000.00");
    EXPECT_EQ(d->txtNoCheque->GetValue(), "1001");
    d->txtBanco->ChangeValue("Banco Nuevo");
    Comando(d, dlgChequera::kIdGuardar);
    return wxID_OK;
  });
  Clic(lista.grid, 0, wxEVT_GRID_CELL_LEFT_DCLICK);
  EXPECT_EQ(hook.Boxes(), Cajas(kGuardado));
  EXPECT_EQ(Scalar("select banco from chequera where nocuenta = '0123456789'"), "BANCO NUEVO");
  EXPECT_STREQ(gChequeras.begin()->second.banco.c_str(), "BANCO NUEVO");
  EXPECT_EQ(lista.grid->GetCellValue(0, dlgChequerasGrid::kColBanco), "BANCO NUEVO");

  // A stale cache entry: the window shows what the database holds (the
  // balances the movements keep, the branch).
  gChequeras.begin()->second.sucursalid = 99;
  gChequeras.begin()->second.saldoconciliado = 0;
  Exec("update chequera set saldoconciliado = 10000 where nocuenta = '0123456789'");
  {
    dlgChequera d(nullptr, 0);
    EXPECT_EQ(d.cbSucursal->GetValue(), "MATRIZ");
    EXPECT_EQ(d.txtSaldoConciliado->GetValue(), "10,000.00");
  }
  EXPECT_EQ(gChequeras.begin()->second.sucursalid, 1);

  // A branch that is not in the cache: an empty box, and no save until one
  // is chosen.
  const Sucursal matriz = gSucursales[1];
  gSucursales.erase(1);
  hook.records.clear();
  {
    dlgChequera d(nullptr, 0);
    EXPECT_TRUE(d.cbSucursal->GetValue().empty());
    d.chequera.sucursalid = 0;
    Comando(&d, dlgChequera::kIdGuardar);
  }
  gSucursales[1] = matriz;
  EXPECT_EQ(hook.Boxes(), Cajas({"Error: No ha especificado la sucursal"}));
}

// The ledger account of a bank account takes its movements' bank lines: a
// title account, an inactive one or one the chart lacks is refused, named,
// by the database whoever calls it; the window lists only postable, active
// accounts.
TEST_F(ChequerasTest, TheLedgerAccountIsAPostableActiveAccountOfTheChart) {
  Exec("INSERT INTO catalogo(cuenta, acumula, nombre, rubro, naturaleza, tipo, nivel, inactiva) "
       "SELECT '1102-01-002', acumula, 'BANCO CERRADO', rubro, naturaleza, tipo, nivel, 1 FROM catalogo "
       "WHERE cuenta = '1102-01-001'");
  LoadCatalogues();
  struct Caso {
    const char* cuenta;
    const char* rechazo;
  } casos[] = {
      {"1102-00-000", "La cuenta 1102-00-000 BANCOS no es afectable: la cuenta de banco lleva una cuenta afectable del "
                      "catalogo, donde se registran sus movimientos"},
      {"1102-01-002", nullptr},
      {"9999-99-999", "La cuenta 9999-99-999 no existe en el catalogo de cuentas"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.cuenta);
    const std::string r = Refusal(std::string("select ichequera(1, '") + c.cuenta +
                                  "', '555', 'BANCO', current_date, 0, 0, 1, 0)");
    if (c.rechazo)
      EXPECT_NE(r.find(c.rechazo), std::string::npos) << r;
    else
      EXPECT_NE(r.find("esta inactiva"), std::string::npos) << r;
    EXPECT_NE(Refusal(std::string("select uchequera(1, 1, '") + c.cuenta +
                      "', '0123456789', 'BANCO', current_date, 0, 0, 1001, 0)"),
              "");
  }
  EXPECT_EQ(Count("from chequera"), 1);
  dlgChequera d(nullptr, -1);
  for (const wxString& cuenta : Entradas(d.cbCuenta)) {
    EXPECT_FALSE(cuenta.StartsWith("1102-00-000 ")) << cuenta;
    EXPECT_FALSE(cuenta.StartsWith("1102-01-002 ")) << cuenta;
  }
  EXPECT_GT(d.cbCuenta->GetCount(), 0u);
  // The account search chooses from that list: a title account is named
  // and refused, a postable one chosen.
  hook.records.clear();
  hook.Handle([](wxDialog*) {
    gCuentaContable = "1102-00-000";
    return wxID_OK;
  });
  Comando(&d, dlgChequera::kIdBuscar);
  EXPECT_EQ(hook.Boxes(), Cajas({"Error: La cuenta 1102-00-000 no es una cuenta afectable y activa del catálogo: la "
                                 "cuenta de banco lleva una cuenta donde se registran sus movimientos."}));
  hook.Handle([](wxDialog*) {
    gCuentaContable = "1102-01-001";
    return wxID_OK;
  });
  Comando(&d, dlgChequera::kIdBuscar);
  EXPECT_TRUE(d.cbCuenta->GetValue().StartsWith("1102-01-001 ")) << d.cbCuenta->GetValue();
}

}  // namespace
