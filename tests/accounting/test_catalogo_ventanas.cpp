// The chart-of-accounts list and the account editor: the filters show
// exactly the matching accounts; a new account reaches the table, the
// account cache under its padded number and the account count; the
// editor's refusals write nothing; an existing account keeps its number
// and a parent the cache lacks; a delete the server refuses changes
// nothing, one it does takes the account out of table, list, cache and
// count; Editar and Eliminar without a chosen row only ask for one; the
// server's refusal of a closed year's account shows and keeps the form.
#include <gtest/gtest.h>

#include <functional>
#include <wx/checkbox.h>
#include <wx/grid.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include "../members_windows_fixture.h"
#include "accounting/dlgcatalogo.h"
#include "accounting/dlgcatalogogrid.h"
#include "data/records/catalogo.h"

namespace {

using Cajas = std::vector<std::string>;
// Cell texts in UTF-8, so a failure prints them readably.
using Textos = std::vector<std::string>;

std::string Padded(const std::string& numero) {
  std::string s = numero;
  s.resize(40, ' ');
  return s;
}

// A small branch of order accounts of the test's own, none of whose
// numbers the demo chart uses:
//   8000 CUENTAS DE ORDEN        acumulable
//   8100 VALORES EN CUSTODIA     acumulable, in 8000
//   8101 CAJA DE SEGURIDAD       afectable,  in 8100
//   8102 PAGARES EN CARTERA      afectable,  in 8100
//   8200 CAJA DE VALORES         afectable,  in 8000
class CatalogoVentanasTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    Cuenta("8000", "CUENTAS DE ORDEN", "", 0);
    Cuenta("8100", "VALORES EN CUSTODIA", "8000", 0);
    Cuenta("8101", "CAJA DE SEGURIDAD", "8100", 1);
    Cuenta("8102", "PAGARES EN CARTERA", "8100", 1);
    Cuenta("8200", "CAJA DE VALORES", "8000", 1);
    LoadCatalogo();
    cuentas_ = Count("from catalogo");
    ASSERT_EQ(gTotalesCatalogo[kTotalCatalogo], cuentas_);
  }

  static void Cuenta(const char* numero, const char* nombre, const char* padre, int tipo) {
    Catalogo c;
    c.SetCuenta(numero);
    c.SetNombre(nombre);
    c.SetAcumula(padre);
    c.SetRubro(5);
    c.SetNaturaleza(0);
    c.SetTipo(tipo);
    c.Insert();
  }

  // A journal entry of March 2031 with a line on the account.
  void Movimiento(const char* cuenta) {
    const std::string periodo = Scalar("select pabreperiodo(1, 2031, 3, 'ADM')");
    const std::string id = Scalar("select ipoliza(1, 'ADM', " + periodo +
                                  ", '2031-03-05', 'D', fnopolizasiguiente(1, 'D', 2031, 3), 0, 'P', "
                                  "'CUSTODIA', NULL)");
    Scalar("select imovipoliza(1, " + periodo + ", " + id + ", '" + cuenta +
           "', 100, 0, '', 'PARTIDA', 0, '', '', 0, '', '')");
  }

  static void Clic(wxGrid* grid, int fila, wxEventType tipo = wxEVT_GRID_CELL_LEFT_CLICK) {
    wxGridEvent e(grid->GetId(), tipo, grid, fila, 0);
    grid->GetEventHandler()->ProcessEvent(e);
  }
  static Textos Columna(wxGrid* grid, int columna) {
    Textos out;
    for (int r = 0; r < grid->GetNumberRows(); ++r) out.push_back(grid->GetCellValue(r, columna).utf8_string());
    return out;
  }
  static int Fila(wxGrid* grid, const wxString& cuenta) {
    for (int r = 0; r < grid->GetNumberRows(); ++r)
      if (grid->GetCellValue(r, dlgCatalogoGrid::kColCuenta) == cuenta) return r;
    return -1;
  }
  // The list narrowed to the test's accounts, as a person types it.
  static void Orden(dlgCatalogoGrid& l) { l.txtCuenta->SetValue("8"); }

  // The next editor the list opens is handed to `llena`, then saved with F10.
  void Captura(std::function<void(dlgCatalogo&)> llena) {
    hook.Handle([llena](wxDialog* dialogo) {
      auto* d = dynamic_cast<dlgCatalogo*>(dialogo);
      if (!d) {
        ADD_FAILURE() << "se esperaba el editor de cuentas";
        return wxID_CANCEL;
      }
      llena(*d);
      Comando(d, dlgCatalogo::kIdGuardar);
      return wxID_OK;
    });
  }

  bool EnCache(const char* numero) { return gCatalogo.count(Padded(numero)) == 1; }

  long long cuentas_ = 0;
};

TEST_F(CatalogoVentanasTest, TheFiltersShowExactlyTheMatchingAccounts) {
  CallLog log;
  dlgCatalogoGrid l(nullptr);
  EXPECT_EQ(l.GetTitle(), "Cuentas");
  // Unfiltered: the whole chart, by number.
  EXPECT_EQ(l.grid->GetNumberRows(), cuentas_);
  EXPECT_EQ(l.grid->GetCellValue(0, dlgCatalogoGrid::kColCuenta), "1000-00-000");

  l.txtCuenta->SetValue("81");
  EXPECT_TRUE(log.Sent("select * from scatalogogrid('81', '');"));
  EXPECT_EQ(Columna(l.grid, dlgCatalogoGrid::kColCuenta), (Textos{"8100", "8101", "8102"}));
  EXPECT_EQ(Columna(l.grid, dlgCatalogoGrid::kColAfectable), (Textos{" ", "*", "*"}));
  EXPECT_EQ(Columna(l.grid, dlgCatalogoGrid::kColNombre),
            (Textos{"VALORES EN CUSTODIA", "CAJA DE SEGURIDAD", "PAGARES EN CARTERA"}));

  // Fewer rows than before: none of the earlier ones is left over.
  l.txtNombre->SetValue("ca");
  EXPECT_TRUE(log.Sent("select * from scatalogogrid('81', 'ca');"));
  EXPECT_EQ(Columna(l.grid, dlgCatalogoGrid::kColCuenta), (Textos{"8101", "8102"}));
  l.txtNombre->SetValue("caja");
  EXPECT_EQ(Columna(l.grid, dlgCatalogoGrid::kColCuenta), (Textos{"8101"}));
  l.txtCuenta->SetValue("");
  EXPECT_EQ(Columna(l.grid, dlgCatalogoGrid::kColCuenta), (Textos{"1101-00-000", "1101-01-001", "8101", "8200"}));
  l.txtCuenta->SetValue("9");
  EXPECT_EQ(l.grid->GetNumberRows(), 0);
  EXPECT_TRUE(hook.records.empty()) << hook.Boxes()[0];

  // A list that cannot be read says so: no rows that read as "no accounts".
  l.txtCuenta->SetValue("8");
  Exec("alter function scatalogogrid(text, text) rename to scatalogogrid_fuera");
  l.txtNombre->SetValue("c");
  ASSERT_EQ(hook.records.size(), 1u);
  EXPECT_EQ(hook.records[0].title, "Error");
  EXPECT_TRUE(hook.records[0].message.StartsWith(W("No se pudo leer el catálogo de cuentas.")))
      << hook.records[0].message;
  EXPECT_EQ(l.grid->GetNumberRows(), 0);
  EXPECT_EQ(gNivelTransaccion, 0);
}

TEST_F(CatalogoVentanasTest, EditarAndEliminarWithoutAChosenRowOnlyAskForOne) {
  dlgCatalogoGrid l(nullptr);
  Orden(l);
  CallLog log;
  Comando(&l, dlgCatalogoGrid::kIdEditar);
  Comando(&l, dlgCatalogoGrid::kIdEliminar);
  // A row chosen, then a refill: the choice is gone.
  Clic(l.grid, 1);
  EXPECT_EQ(l.CuentaElegida(), "8100");
  l.txtNombre->SetValue("c");
  log.Clear();
  Comando(&l, dlgCatalogoGrid::kIdEditar);
  Comando(&l, dlgCatalogoGrid::kIdEliminar);
  const Cajas pide = {"Error: Seleccione el registro a Editar", "Error: Seleccione el registro a Eliminar"};
  EXPECT_EQ(hook.Boxes(), (Cajas{pide[0], pide[1], pide[0], pide[1]}));
  // Only the boxes: no editor was opened.
  ASSERT_EQ(hook.records.size(), 4u);
  for (const ModalRecord& r : hook.records) EXPECT_TRUE(r.style & wxICON_ERROR);
  EXPECT_TRUE(log.sent.empty());
  EXPECT_EQ(Count("from catalogo"), cuentas_);
}

TEST_F(CatalogoVentanasTest, ANewAccountReachesTheTableTheCacheAndTheCount) {
  dlgCatalogoGrid l(nullptr);
  l.txtCuenta->SetValue("81");
  Captura([](dlgCatalogo& d) {
    EXPECT_EQ(d.GetTitle(), "Cuenta");
    EXPECT_TRUE(d.txtCuenta->IsEditable());
    d.txtCuenta->SetValue("8103");
    Elige(d.cbAcumula, "8100 VALORES EN CUSTODIA");
    d.txtNombre->SetValue(W("caja chica de valores"));
    Elige(d.cbRubro, "6.- Orden");
    Elige(d.cbNaturaleza, "Deudora");
    Elige(d.cbTipo, "Afectable");
    d.txtAgrupador->SetValue("801.01");
    Elige(d.cbCtaMayor, "No");
    d.txtNivel->SetValue("3");
  });
  Comando(&l, dlgCatalogoGrid::kIdNuevo);
  EXPECT_EQ(hook.Boxes(), (Cajas{"Pregunta: Registrar ?", W("Información: Registro Exitoso").utf8_string()}));
  EXPECT_EQ(Scalar("select concat_ws('|', rtrim(acumula), nombre, rubro, naturaleza, tipo, agrupador, ctamayor, "
                   "nivel, inactiva) from catalogo where cuenta = '8103'"),
            "8100|CAJA CHICA DE VALORES|5|0|1|801.01|0|3|0");
  // Cached as the server keeps it, under the padded number; one more account.
  ASSERT_TRUE(EnCache("8103"));
  const Catalogo& c = gCatalogo.at(Padded("8103"));
  EXPECT_STREQ(c.nombre, "CAJA CHICA DE VALORES");
  EXPECT_EQ(NumeroCuenta(c.acumula), "8100");
  EXPECT_EQ(c.tipo, 1);
  EXPECT_FALSE(c.isNew);
  EXPECT_EQ(gTotalesCatalogo[kTotalCatalogo], cuentas_ + 1);
  EXPECT_EQ(gCatalogo.size(), static_cast<size_t>(cuentas_ + 1));
  // The refill lists it, and only the accounts of the filter.
  EXPECT_EQ(Columna(l.grid, dlgCatalogoGrid::kColCuenta), (Textos{"8100", "8101", "8102", "8103"}));
  EXPECT_EQ(l.CuentaElegida(), "");
  EXPECT_EQ(gNivelTransaccion, 0);
}

TEST_F(CatalogoVentanasTest, TheEditorsRefusalsWriteNothing) {
  // A new account's form as a person fills it, with one thing left out or
  // wrong in each case. The window refuses the first kind before it asks
  // anything; the server the second, after "Registrar ?".
  struct Caso {
    const char* que;
    const char* cuenta;
    const char* nombre;
    const char* rubro;  // nullptr: no choice
    const char* naturaleza;
    const char* tipo;
    const char* nivel;
    const char* acumula;
    bool servidor;
    const char* texto;  // the "Error" box, from its start
  };
  const Caso casos[] = {
      {"sin cuenta", "", "GARANTIAS", "6.- Orden", "Acredora", "Afectable", "2", nullptr, false,
       "No ha especificado la cuenta."},
      {"cuenta en blanco", "   ", "GARANTIAS", "6.- Orden", "Acredora", "Afectable", "2", nullptr, false,
       "No ha especificado la cuenta."},
      {"sin nombre", "8105", "", "6.- Orden", "Acredora", "Afectable", "2", nullptr, false,
       "No ha especificado el nombre de la cuenta"},
      {"nombre en blanco", "8105", "  ", "6.- Orden", "Acredora", "Afectable", "2", nullptr, false,
       "No ha especificado el nombre de la cuenta"},
      {"sin rubro", "8105", "GARANTIAS", nullptr, "Acredora", "Afectable", "2", nullptr, false,
       "No ha especificado el rubro de la cuenta"},
      {"sin naturaleza", "8105", "GARANTIAS", "6.- Orden", nullptr, "Afectable", "2", nullptr, false,
       "No ha especificado la naturaleza de la cuenta"},
      {"sin tipo", "8105", "GARANTIAS", "6.- Orden", "Acredora", nullptr, "2", nullptr, false,
       "No ha especificado si es afectable, acumulable .."},
      {"nivel con letras", "8105", "GARANTIAS", "6.- Orden", "Acredora", "Afectable", "3a", nullptr, false,
       "El número"},
      {"cuenta repetida", "8101", "GARANTIAS", "6.- Orden", "Acredora", "Afectable", "2", nullptr, true,
       "Ya existe la cuenta 8101"},
      {"padre que el servidor no tiene", "8105", "GARANTIAS", "6.- Orden", "Acredora", "Afectable", "2",
       "8104 CUENTA NUEVA", true, "No existe la cuenta acumuladora 8104"},
  };
  // 8104 is only in the cache (as if it had been deleted elsewhere).
  Catalogo fantasma;
  fantasma.SetCuenta("8104");
  fantasma.SetNombre("CUENTA NUEVA");
  gCatalogo[Padded("8104")] = fantasma;
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.que);
    hook.records.clear();
    dlgCatalogo d(nullptr, "", -1);
    d.txtCuenta->SetValue(caso.cuenta);
    d.txtNombre->SetValue(caso.nombre);
    if (caso.rubro) Elige(d.cbRubro, caso.rubro);
    if (caso.naturaleza) Elige(d.cbNaturaleza, caso.naturaleza);
    if (caso.tipo) Elige(d.cbTipo, caso.tipo);
    d.txtNivel->SetValue(caso.nivel);
    if (caso.acumula) Elige(d.cbAcumula, caso.acumula);
    CallLog log;
    Comando(&d, dlgCatalogo::kIdGuardar);
    const Cajas cajas = hook.Boxes();
    ASSERT_EQ(cajas.size(), caso.servidor ? 2u : 1u);
    if (caso.servidor) {
      EXPECT_EQ(cajas[0], "Pregunta: Registrar ?");
    }
    const ModalRecord& error = hook.records.back();
    EXPECT_EQ(error.title, "Error");
    EXPECT_TRUE(error.style & wxICON_ERROR);
    EXPECT_TRUE(error.message.StartsWith(W(caso.texto))) << error.message;
    if (!caso.servidor) {
      EXPECT_TRUE(log.sent.empty());
    }
    EXPECT_EQ(Count("from catalogo"), cuentas_);
    EXPECT_EQ(gNivelTransaccion, 0);
    EXPECT_EQ(gTotalesCatalogo[kTotalCatalogo], cuentas_);
    EXPECT_FALSE(EnCache("8105"));
    // The form keeps what was typed.
    EXPECT_EQ(d.txtCuenta->GetValue(), caso.cuenta);
  }
  gCatalogo.erase(Padded("8104"));

  // "No" to "Registrar ?": nothing written, the form stays as typed, and
  // the same form saves on a second try (no level typed: 0).
  hook.records.clear();
  dlgCatalogo d(nullptr, "", -1);
  d.txtCuenta->SetValue("8105");
  d.txtNombre->SetValue("GARANTIAS RECIBIDAS");
  Elige(d.cbRubro, "6.- Orden");
  Elige(d.cbNaturaleza, "Acredora");
  Elige(d.cbTipo, "Afectable");
  hook.Answer(wxID_NO);
  Comando(&d, dlgCatalogo::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), (Cajas{"Pregunta: Registrar ?"}));
  EXPECT_EQ(Count("from catalogo"), cuentas_);
  EXPECT_EQ(d.txtCuenta->GetValue(), "8105");
  Comando(&d, dlgCatalogo::kIdGuardar);
  EXPECT_EQ(Count("from catalogo where cuenta = '8105' and nivel = 0 and ctamayor = 1"), 1);
  EXPECT_TRUE(EnCache("8105"));
  EXPECT_EQ(gTotalesCatalogo[kTotalCatalogo], cuentas_ + 1);
}

TEST_F(CatalogoVentanasTest, AnExistingAccountKeepsItsNumberAndAParentTheCacheLacks) {
  // The parent of 8102 is not in the cache (the chart changed since it was
  // loaded); the editor shows it and the save keeps it.
  gCatalogo.erase(Padded("8100"));
  dlgCatalogoGrid l(nullptr);
  Orden(l);
  Clic(l.grid, Fila(l.grid, "8102"));
  Captura([](dlgCatalogo& d) {
    EXPECT_EQ(d.txtCuenta->GetValue(), "8102");
    EXPECT_FALSE(d.txtCuenta->IsEditable());
    EXPECT_TRUE(d.cbAcumula->GetValue().StartsWith("8100")) << d.cbAcumula->GetValue();
    EXPECT_EQ(d.AcumulaElegida(), "8100");
    EXPECT_EQ(d.cbRubro->GetValue(), "6.- Orden");
    EXPECT_EQ(d.cbTipo->GetValue(), "Afectable");
    EXPECT_FALSE(d.chkInactiva->GetValue());
    // A name of 101 characters is not taken past 100.
    EXPECT_EQ(Acepta(d.txtNombre, 101), 100u);
    d.txtNombre->SetValue(W("pagarés en custodia"));
    d.chkInactiva->SetValue(true);
  });
  Comando(&l, dlgCatalogoGrid::kIdEditar);
  EXPECT_EQ(hook.Boxes(), (Cajas{"Pregunta: Registrar ?", W("Información: Registro Exitoso").utf8_string()}));
  EXPECT_EQ(Scalar("select concat_ws('|', rtrim(acumula), nombre, inactiva) from catalogo where cuenta = '8102'"),
            L("8100|PAGARÉS EN CUSTODIA|1"));
  ASSERT_TRUE(EnCache("8102"));
  EXPECT_EQ(gCatalogo.at(Padded("8102")).inactiva, 1);
  EXPECT_EQ(gCatalogo.at(Padded("8102")).nombre.Wx(), W("PAGARÉS EN CUSTODIA"));
  EXPECT_EQ(gTotalesCatalogo[kTotalCatalogo], cuentas_);  // replaced, not added
  EXPECT_EQ(Columna(l.grid, dlgCatalogoGrid::kColNombre)[static_cast<size_t>(Fila(l.grid, "8102"))],
            "PAGARÉS EN CUSTODIA");

  // A double click opens the row clicked; the stored "inactive" shows, and
  // a save with nothing changed calls no stored function.
  hook.records.clear();
  CallLog log;
  Captura([](dlgCatalogo& d) {
    EXPECT_EQ(d.txtCuenta->GetValue(), "8102");
    EXPECT_TRUE(d.chkInactiva->GetValue());
  });
  Clic(l.grid, Fila(l.grid, "8102"), wxEVT_GRID_CELL_LEFT_DCLICK);
  EXPECT_EQ(hook.Boxes(), (Cajas{"Pregunta: Registrar ?", W("Información: Registro Exitoso").utf8_string()}));
  // The same for an account without a parent (stored "<NINGUNA>", shown blank).
  Captura([](dlgCatalogo& d) {
    EXPECT_EQ(d.txtCuenta->GetValue(), "8000");
    EXPECT_EQ(d.cbAcumula->GetValue(), "");
    EXPECT_EQ(d.txtNivel->GetValue(), "0");
  });
  Clic(l.grid, Fila(l.grid, "8000"), wxEVT_GRID_CELL_LEFT_DCLICK);
  EXPECT_EQ(hook.Boxes().size(), 4u);
  for (const std::string& s : log.sent) EXPECT_EQ(s.find("ucatalogo"), std::string::npos) << s;
  EXPECT_EQ(Scalar("select acumula from catalogo where cuenta = '8000'"), Padded("<NINGUNA>"));

  // Back to active.
  Clic(l.grid, Fila(l.grid, "8102"));
  Captura([](dlgCatalogo& d) { d.chkInactiva->SetValue(false); });
  Comando(&l, dlgCatalogoGrid::kIdEditar);
  EXPECT_EQ(Scalar("select inactiva from catalogo where cuenta = '8102'"), "0");
  EXPECT_EQ(gCatalogo.at(Padded("8102")).inactiva, 0);
}

// 8101 took 100.00 (against 8102) in March 2031, and 2031 is closed (this
// year first, which the demo opens and leaves empty: years close in
// order). Made an asset in the editor, the server refuses it, naming the
// year: the "Error" box, the form as chosen, the account and its cache
// entry as they were. Its new name alone saves.
TEST_F(CatalogoVentanasTest, AClosedYearsAccountKeepsItsRubroAndTheEditorSaysWhy) {
  const std::string periodo = Scalar("select pabreperiodo(1, 2031, 3, 'ADM')");
  Scalar("select pabreperiodo(1, 2031, 12, 'ADM')");
  const std::string id = Scalar("select ipoliza(1, 'ADM', " + periodo +
                                ", '2031-03-05', 'D', fnopolizasiguiente(1, 'D', 2031, 3), 0, 'P', "
                                "'CUSTODIA', NULL)");
  Scalar("select imovipoliza(1, " + periodo + ", " + id + ", '8101', 100, 0, '', 'PARTIDA', 0, '', '', 0, '', '')");
  Scalar("select imovipoliza(1, " + periodo + ", " + id + ", '8102', 0, 100, '', 'PARTIDA', 0, '', '', 0, '', '')");
  Scalar("select faplicarpoliza(" + id + ")");
  Scalar("select pcierraejercicio('3101-01-001', 'ADM', extract(year from current_date)::integer, 1)");
  Scalar("select pcierraejercicio('3101-01-001', 'ADM', 2031, 1)");
  const std::string fila = "select concat_ws('|', nombre, rubro, naturaleza) from catalogo where cuenta = '8101'";
  ASSERT_EQ(Scalar(fila), "CAJA DE SEGURIDAD|5|0");

  dlgCatalogo d(nullptr, "8101", 0);
  ASSERT_EQ(d.cbRubro->GetValue(), "6.- Orden");
  Elige(d.cbRubro, "1.- Activo");
  Comando(&d, dlgCatalogo::kIdGuardar);
  ASSERT_EQ(hook.Boxes().size(), 2u);
  EXPECT_EQ(hook.Boxes()[0], "Pregunta: Registrar ?");
  const ModalRecord& error = hook.records.back();
  EXPECT_EQ(error.title, "Error");
  EXPECT_TRUE(error.style & wxICON_ERROR);
  EXPECT_EQ(error.message.utf8_string(),
            "La cuenta 8101 tiene movimientos en el ejercicio 2031 de la sucursal MATRIZ, que esta cerrado: "
            "no puede cambiar su rubro (los estados de un ejercicio cerrado se leen siempre igual)");
  EXPECT_EQ(d.cbRubro->GetValue(), "1.- Activo");
  EXPECT_EQ(Scalar(fila), "CAJA DE SEGURIDAD|5|0");
  EXPECT_EQ(gCatalogo.at(Padded("8101")).rubro, 5);
  EXPECT_EQ(gNivelTransaccion, 0);

  // Back to its rubro, with a new name: saved.
  hook.records.clear();
  Elige(d.cbRubro, "6.- Orden");
  d.txtNombre->SetValue("CAJA DE SEGURIDAD DE SOCIOS");
  Comando(&d, dlgCatalogo::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), (Cajas{"Pregunta: Registrar ?", W("Información: Registro Exitoso").utf8_string()}));
  EXPECT_EQ(Scalar(fila), "CAJA DE SEGURIDAD DE SOCIOS|5|0");
  EXPECT_EQ(gCatalogo.at(Padded("8101")).nombre.Wx(), "CAJA DE SEGURIDAD DE SOCIOS");
}

TEST_F(CatalogoVentanasTest, ADeleteTheServerRefusesChangesNothingAndOneItDoesRemovesTheAccountEverywhere) {
  Movimiento("8101");
  dlgCatalogoGrid l(nullptr);
  Orden(l);
  const Textos antes = Columna(l.grid, dlgCatalogoGrid::kColCuenta);
  ASSERT_EQ(antes, (Textos{"8000", "8100", "8101", "8102", "8200"}));

  // With journal lines: the server's text.
  Clic(l.grid, 2);
  Comando(&l, dlgCatalogoGrid::kIdEliminar);
  EXPECT_EQ(hook.Boxes(), (Cajas{"Borrar: Esta Usted Seguro de Borrar la Cuenta Contable 8101 CAJA DE SEGURIDAD ?",
                                 "Error: La cuenta 8101 no puede borrarse: la usa la poliza D 1 de 03/2031 (MATRIZ)"}));
  EXPECT_TRUE(hook.records[0].style & wxNO_DEFAULT);
  EXPECT_TRUE(hook.records[0].style & wxICON_QUESTION);
  EXPECT_EQ(Count("from catalogo where cuenta = '8101'"), 1);
  EXPECT_TRUE(EnCache("8101"));
  EXPECT_EQ(gTotalesCatalogo[kTotalCatalogo], cuentas_);
  EXPECT_EQ(Columna(l.grid, dlgCatalogoGrid::kColCuenta), antes);
  EXPECT_EQ(gNivelTransaccion, 0);

  // "No": nothing.
  hook.records.clear();
  Clic(l.grid, 3);
  hook.Answer(wxID_NO);
  CallLog log;
  Comando(&l, dlgCatalogoGrid::kIdEliminar);
  EXPECT_EQ(hook.Boxes(), (Cajas{"Borrar: Esta Usted Seguro de Borrar la Cuenta Contable 8102 PAGARES EN CARTERA ?"}));
  EXPECT_TRUE(log.sent.empty());
  EXPECT_EQ(Count("from catalogo where cuenta = '8102'"), 1);
  EXPECT_TRUE(EnCache("8102"));
  EXPECT_EQ(Columna(l.grid, dlgCatalogoGrid::kColCuenta), antes);

  // "Yes" on a free account: gone from table, list, cache and count.
  hook.records.clear();
  Comando(&l, dlgCatalogoGrid::kIdEliminar);
  EXPECT_EQ(hook.Boxes(), (Cajas{"Borrar: Esta Usted Seguro de Borrar la Cuenta Contable 8102 PAGARES EN CARTERA ?"}));
  EXPECT_TRUE(log.Sent("select * from dcatalogo('" + Padded("8102") + "');"));
  EXPECT_EQ(Count("from catalogo where cuenta = '8102'"), 0);
  EXPECT_FALSE(EnCache("8102"));
  EXPECT_EQ(gTotalesCatalogo[kTotalCatalogo], cuentas_ - 1);
  EXPECT_EQ(Columna(l.grid, dlgCatalogoGrid::kColCuenta), (Textos{"8000", "8100", "8101", "8200"}));
  // The row that took its place is not chosen by the delete.
  hook.records.clear();
  Comando(&l, dlgCatalogoGrid::kIdEliminar);
  EXPECT_EQ(hook.Boxes(), (Cajas{"Error: Seleccione el registro a Eliminar"}));
  EXPECT_EQ(Count("from catalogo"), cuentas_ - 1);
}

}  // namespace
