// The loan product list and editor, the instalment editor, and the fit of
// the credit-line and product windows on a 1366 x 768 screen.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>

#include "../members_windows_fixture.h"
#include "loans/dlgamortizacion.h"
#include "loans/dlglineaprestamo.h"
#include "loans/dlglineaprestamogrid.h"
#include "loans/dlgproductoa.h"
#include "loans/dlgproductoagrid.h"
#include "shell/busqueda_cuenta.h"

namespace {

using Cajas = std::vector<std::string>;

// The two boxes of a save that went through, in order, each written as title, colon and message.
// Comparing the whole vector also shows that no other box came up.
const Cajas kGuardado = {"Pregunta: Registrar ?", "Información: Registro Exitoso"};
// "Registrar ?" as every loan window asks it: Yes is the default.
constexpr long kPregunta = wxYES_NO | wxYES_DEFAULT | wxICON_QUESTION;
// Returns the style of the first recorded box that asked "Registrar ?", or -1 when none did. -1
// differs from kPregunta, so a question that was not asked fails the comparison too.
long EstiloDeLaPregunta(const ModalRecorder& hook) {
  for (const ModalRecord& r : hook.records)
    if (r.message == "Registrar ?") return r.style;
  return -1;
}

// The account search answered by taking the first account the pattern finds.
std::function<int(wxDialog*)> TomaCuenta(const std::string& patron) {
  // The pattern is captured by value because the handler runs later, when the window under test
  // opens its search, after this function has returned.
  return [patron](wxDialog* dialogo) {
    auto* busqueda = dynamic_cast<dlgBusquedaCuenta*>(dialogo);
    if (!busqueda) return wxID_CANCEL;
    // The rows have to be there before the double click: the event names row 0, column 0 of what
    // the pattern found. The window's own handler is called directly with it, so the account is
    // taken the way a user's double click takes it.
    busqueda->LlenaGrid(patron);
    wxGridEvent e(busqueda->grid->GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, busqueda->grid, 0, 0);
    busqueda->OnGridCellLeftDClick(e);
    return wxID_OK;
  };
}

// Fixture of the product windows. The list, the editor and the tests share the global cache
// gProductosa and the counts in gTotalesCatalogo, so a test that writes checks the table, the
// cache, the count and the grid together.
class ProductoVentanaTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    // A product of these tests: the accounts the books need of it in the
    // chart, one the chart does not have, a rate with three decimals.
    Exec("insert into productoa(clave, descripcion, cuentaactivovigente, cuentaactivovencida, cuentanordevvig, "
         "cuentanordevven, cuentamoradevvig, cuentamoradevven, cuentaactivoreserva, cuentainteresnormal, "
         "cuentainteresmoratorio, cuentagastosreserva, cuentapasivoiva, cuentapasivoide, "
         "tasanormal, tasamoratorio, porcentajeseguro, montofinal, clasificacion, finalidad, formulainteres, activo) "
         "values ('TPRD', 'PRUEBA PRODUCTO', '1301-01-001', '1302-01-001', '1303-01-001', '1304-01-001', "
         "'1303-02-001', '1304-02-001', '1390-01-001', '4101-01-001', '4101-02-001', '5301-01-001', '2101-01-001', "
         "'9999-99-999', 1.006, 4.5, 0.375, 150000, 1, 2, 2, 1)");
    // TPRD was inserted with plain SQL, behind the program's back. The list is filled from the
    // cache and not from the table, so the cache is loaded again before a test opens a window.
    LoadProductosA();
  }

  // Sends the grid a mouse event for column 0 of a row. The default single click makes the row the
  // one that "Editar" and "Eliminar" act on; a double click opens the editor by itself.
  static void Clic(wxGrid* grid, int fila, wxEventType tipo = wxEVT_GRID_CELL_LEFT_CLICK) {
    wxGridEvent e(grid->GetId(), tipo, grid, fila, 0);
    grid->GetEventHandler()->ProcessEvent(e);
  }
  // Finds a product's row by its key in column 0, or -1 when it is not listed. The row is looked
  // up again after each refill, since an added or deleted product shifts the rows below it.
  static int FilaDe(wxGrid* grid, const char* clave) {
    for (int r = 0; r < grid->GetNumberRows(); ++r)
      if (grid->GetCellValue(r, 0) == clave) return r;
    return -1;
  }
};

// ---------------------------------------------------------------- list

TEST_F(ProductoVentanaTest, TheListShowsTheCacheInKeyOrder) {
  dlgProductoaGrid g(nullptr);
  EXPECT_EQ(g.GetTitle(), "Productos de prestamos");
  ASSERT_EQ(g.grid->GetNumberRows(), static_cast<int>(gProductosa.size()));
  // Row r has to match the r-th entry of the cache, so the same rows in another order would fail.
  int r = 0;
  for (const auto& e : gProductosa) {
    EXPECT_EQ(g.grid->GetCellValue(r, 0), e.second.clave.Wx());
    EXPECT_EQ(g.grid->GetCellValue(r, 1), e.second.descripcion.Wx());
    EXPECT_EQ(g.grid->GetCellValue(r, 2), e.second.activo ? "ACTIVO" : "BAJA");
    ++r;
  }
  EXPECT_EQ(g.grid->GetColLabelValue(1), W("Descripción"));
  EXPECT_FALSE(g.grid->IsEditable());
  // Without a row: "Editar" asks for one, "Eliminar" does nothing.
  Comando(&g, dlgProductoaGrid::kIdEditar);
  // Both commands ran before this one comparison: a single box means that "Editar" complained and
  // "Eliminar" added nothing.
  Comando(&g, dlgProductoaGrid::kIdEliminar);
  EXPECT_EQ(hook.Boxes(), Cajas{"Error: Seleccione el registro a Editar"});
}

// Nearly all of this test runs inside the handler, while the "Nuevo" command waits for its modal
// editor. The checks after that command see what the closed editor left in the table, the cache
// and the list.
TEST_F(ProductoVentanaTest, ANewProductIsSavedUpperCasedWithItsRateAndTwoAccountsTakenThroughTheSearch) {
  dlgProductoaGrid g(nullptr);
  // The counts are taken before the write and compared as differences, so the test does not depend
  // on how many products the database starts with.
  const int productos = gTotalesCatalogo[kTotalProductosA];
  const int filas = g.grid->GetNumberRows();
  CallLog log;
  // Set from inside the handler. If no editor opened, the handler's checks would not run at all,
  // and this flag is what makes that a failure.
  bool abierto = false;
  hook.Handle([&](wxDialog* dialogo) {
    auto* d = dynamic_cast<dlgProductoa*>(dialogo);
    abierto = d != nullptr;
    if (!d) return wxID_CANCEL;
    EXPECT_EQ(d->GetTitle(), W("Productos de Préstamo"));
    // Every field empty, every list without a choice.
    for (wxTextCtrl* t : {d->txtProducto, d->txtDescripcion, d->txtTasaNormal, d->txtTantos, d->txtMontoInicial})
      EXPECT_TRUE(t->GetValue().IsEmpty());
    for (int i = 0; i < dlgProductoa::kCuentas; ++i) EXPECT_TRUE(d->cbCuentas[i]->GetValue().IsEmpty()) << i;
    EXPECT_TRUE(d->cbClasificacion->GetValue().IsEmpty());
    EXPECT_FALSE(d->chkActivo->GetValue());
    EXPECT_TRUE(d->txtProducto->IsEditable());
    EXPECT_EQ(Acepta(d->txtProducto), 4u);
    EXPECT_EQ(Acepta(d->txtDescripcion), 40u);
    EXPECT_EQ(Acepta(d->txtMontoInicial), static_cast<size_t>(kCaracteresImporte));
    // One entry for each account of the chart.
    EXPECT_EQ(d->cbCuentas[0]->GetCount(), gCatalogo.size());

    // A key and a description are asked for before anything else.
    Comando(d, dlgProductoa::kIdGuardar);
    // The first save, with both fields empty, complained of the key alone; with a key typed, the
    // second complains of the description. The checks stop at the first field that fails, and
    // neither save got as far as the question.
    d->txtProducto->SetValue("ab1");
    Comando(d, dlgProductoa::kIdGuardar);
    EXPECT_EQ(hook.Boxes(), (Cajas{"Error: No ha especificado la Clave del Producto",
                                   "Error: No ha especificado la Descripción del Producto"}));
    hook.records.clear();

    // The values are picked to show the conversions: small letters to be raised, a third decimal
    // that rounding to two would lose (1.006 would become 1.01), an amount with its thousands
    // comma, and empty boxes that are to be stored as zero.
    d->txtDescripcion->SetValue("producto ab");
    d->txtTasaNormal->SetValue("1.006");
    d->txtTasaMoratorio->SetValue("2.5");
    d->txtPorcentajeSeguro->SetValue("0.125");
    d->txtMontoInicial->SetValue("1,500.50");
    d->txtMontoFinal->SetValue("");
    d->txtTantos->SetValue("12");
    d->txtPlazoMaximo->SetValue("");
    d->chkActivo->SetValue(true);
    d->chkAplicaIDE->SetValue(true);
    // The catalogue lists write their entry into the product at once.
    log.Clear();
    // The lists are chosen from by position, but the product has to hold the catalogue's key:
    // position 2 of the formulas is the third entry of gFormulas, whatever its number.
    EligeN(d->cbClasificacion, 0);
    EligeN(d->cbMoratorio, 2);
    EXPECT_EQ(d->producto.clasificacion, gClasificacionesCredito.begin()->first);
    EXPECT_EQ(d->producto.formulamoratorio, std::next(gFormulas.begin(), 2)->first);
    EXPECT_TRUE(log.Traced("2"));
    EXPECT_TRUE(log.Traced("Moratorio " + std::to_string(d->producto.formulamoratorio)));
    EligeN(d->cbCuentaReciprocidad, 0);
    // Compared as text: comparing the two pointers would only tell whether they are the same
    // address.
    EXPECT_STREQ(d->producto.productop.c_str(), gProductosp.begin()->first.c_str());

    // Two accounts through the search ("Pasivo IVA:" and "Activo Vigente:").
    hook.Handle(TomaCuenta("2101-01"));
    // The search buttons have consecutive ids in the order of cbCuentas, so kIdPrimerBuscar + 7
    // fills box 7. The first pattern matches by account number and the second by description.
    Comando(d, dlgProductoa::kIdPrimerBuscar + 7);
    hook.Handle(TomaCuenta(L("PRÉSTAMOS AL")));
    Comando(d, dlgProductoa::kIdPrimerBuscar + 0);
    EXPECT_EQ(d->cbCuentas[7]->GetValue(), W("2101-01-001 DEPÓSITOS DE AHORRO A LA VISTA"));
    EXPECT_EQ(d->cbCuentas[0]->GetValue(), W("1301-01-001 PRÉSTAMOS AL CONSUMO"));
    // The box shows number and description; CuentaElegida gives back the number alone.
    EXPECT_EQ(d->CuentaElegida(7), "2101-01-001");
    // The books need more of its accounts: the server says which, and the
    // window stays with what was typed.
    hook.records.clear();
    Comando(d, dlgProductoa::kIdGuardar);
    // The question comes first here, unlike the missing key: this refusal comes from the server,
    // after the user said yes.
    EXPECT_EQ(hook.Boxes(), (Cajas{"Pregunta: Registrar ?",
                                   "Error: No ha especificado la cuenta de activo vencido del producto AB1"}));
    // Level 0 means the refused save did not leave its transaction open, which would otherwise
    // take in the writes that follow.
    EXPECT_EQ(gNivelTransaccion, 0);
    EXPECT_EQ(Count("from productoa where clave = 'AB1'"), 0);
    // The portfolio's other accounts, its reserve and its income.
    const std::pair<int, const char*> cuentas[] = {{1, "1302-01-001"}, {2, "1303-01-001"}, {3, "1304-01-001"},
                                                   {4, "1303-02-001"}, {5, "1304-02-001"}, {6, "1390-01-001"},
                                                   {9, "4101-01-001"}, {10, "4101-02-001"}, {15, "5301-01-001"}};
    // Puts each account straight into its box without going through the search. Box 8 stays empty
    // on purpose: its column is expected to be empty in the stored row below.
    for (const auto& [i, cuenta] : cuentas) d->MuestraCuenta(i, cuenta);
    hook.records.clear();
    log.Clear();
    // The second save in the same window. The description, rates and amounts typed before the
    // refusal are not typed again, so the stored row also shows that the refusal left them alone.
    Comando(d, dlgProductoa::kIdGuardar);
    return wxID_OK;
  });
  Comando(&g, dlgProductoaGrid::kIdNuevo);
  ASSERT_TRUE(abierto);
  EXPECT_EQ(hook.Boxes(), kGuardado);
  // The whole style is compared and not a single bit: wxYES_DEFAULT is zero, so only equality
  // shows that wxNO_DEFAULT is absent.
  EXPECT_EQ(EstiloDeLaPregunta(hook), kPregunta);
  // concat_ws skips NULLs, so the two bars after 2101-01-001 show that cuentapasivoide holds an
  // empty string and not NULL. The empty maximum term and final amount arrive as 0 and 0.00, and
  // "1,500.50" as 1500.50.
  EXPECT_EQ(Scalar("select concat_ws('|', clave, descripcion, tasanormal, tasamoratorio, porcentajeseguro, tantos, "
                   "plazomaximo, montoinicial, montofinal, cuentaactivovigente, cuentapasivoiva, cuentapasivoide, "
                   "aplicaide, aplicaiva, activo) from productoa where clave = 'AB1'"),
            "AB1|PRODUCTO AB|1.006|2.5|0.125|12|0|1500.50|0.00|1301-01-001|2101-01-001||1|0|1");
  // The call is recognised by how it starts and by a run of its figures; the arguments between and
  // after them are not compared. The search passes over whatever else was sent while saving.
  bool llamada = false;
  for (const std::string& s : log.sent)
    llamada = llamada || (s.rfind("select * from iproductoac('AB1', '1301-01-001', ", 0) == 0 &&
                          s.find("'PRODUCTO AB', 1.006, 2.5, 12, 0, 0, 0, 1, 0.125,") != std::string::npos);
  EXPECT_TRUE(llamada);
  // The cache and the count follow the write; the list shows it.
  auto it = gProductosa.find("AB1");
  ASSERT_NE(it, gProductosa.end());
  // Compared exactly: the cache has to hold the typed 1.006, not a rounded rate.
  EXPECT_EQ(it->second.tasanormal, 1.006);
  EXPECT_FALSE(it->second.isNew);
  EXPECT_FALSE(it->second.modified);
  EXPECT_EQ(gTotalesCatalogo[kTotalProductosA], productos + 1);
  EXPECT_EQ(g.grid->GetNumberRows(), filas + 1);
  const int fila = FilaDe(g.grid, "AB1");
  ASSERT_GE(fila, 0);
  EXPECT_EQ(g.grid->GetCellValue(fila, 2), "ACTIVO");
  // The choice is dropped when the list is filled again, because the old row number could now
  // belong to another product.
  EXPECT_EQ(g.fila, -1);

  // A key already taken: the server's sentence, and the cache as it was.
  hook.records.clear();
  // The key is typed in small letters and still collides with TPRD, so it is raised to capitals
  // before the server compares it.
  hook.Handle([](wxDialog* dialogo) {
    auto* d = dynamic_cast<dlgProductoa*>(dialogo);
    d->txtProducto->SetValue("tprd");
    d->txtDescripcion->SetValue("OTRO");
    Comando(d, dlgProductoa::kIdGuardar);
    return wxID_CANCEL;
  });
  Comando(&g, dlgProductoaGrid::kIdNuevo);
  // The editor is recorded as well as the boxes: record 0 is the window, 1 the question and 2 the
  // server's error. Boxes() leaves the window out.
  ASSERT_EQ(hook.records.size(), 3u);
  EXPECT_EQ(hook.records[2].title, "Error");
  EXPECT_EQ(hook.records[2].message, "Ya existe el producto TPRD");
  EXPECT_EQ(gNivelTransaccion, 0);
  EXPECT_EQ(gProductosa.at("TPRD").descripcion.Wx(), "PRUEBA PRODUCTO");
  EXPECT_EQ(gTotalesCatalogo[kTotalProductosA], productos + 1);
}

// TPRD comes with an account that the chart lacks, so one editor goes through every outcome of a
// save in turn: nothing changed, answered "No", refused by the server, and stored once the account
// is replaced.
TEST_F(ProductoVentanaTest, AStoredProductKeepsItsKeyAndRateAndTakesNoAccountTheChartDoesNotHave) {
  dlgProductoaGrid g(nullptr);
  const int fila = FilaDe(g.grid, "TPRD");
  ASSERT_GE(fila, 0);
  Clic(g.grid, fila);
  CallLog log;
  hook.Handle([&](wxDialog* dialogo) {
    auto* d = dynamic_cast<dlgProductoa*>(dialogo);
    if (!d) return wxID_CANCEL;
    EXPECT_EQ(d->txtProducto->GetValue(), "TPRD");
    EXPECT_FALSE(d->txtProducto->IsEditable());
    // Rates show at least two decimals and a third when there is one: 4.5 reads "4.50" and 1.006
    // stays "1.006". Cut to two, the rate would be lost on the next save.
    EXPECT_EQ(d->txtTasaNormal->GetValue(), "1.006");
    EXPECT_EQ(d->txtTasaMoratorio->GetValue(), "4.50");
    EXPECT_EQ(d->txtPorcentajeSeguro->GetValue(), "0.375");
    EXPECT_EQ(d->txtMontoFinal->GetValue(), "150,000.00");
    EXPECT_EQ(d->cbClasificacion->GetValue(), "COMERCIAL");
    EXPECT_EQ(d->cbInteres->GetValue(), "INTERES SEGUN TABLA DE AMORTIZACION");
    EXPECT_TRUE(d->cbSeguro->GetValue().IsEmpty());  // formula 0: none
    EXPECT_TRUE(d->chkActivo->GetValue());
    EXPECT_EQ(d->cbCuentas[0]->GetValue(), W("1301-01-001 PRÉSTAMOS AL CONSUMO"));
    // An account missing from the chart is still shown, with a note, and is still the box's
    // choice. Leaving the box blank would replace the stored account with nothing without telling
    // the user.
    EXPECT_EQ(d->cbCuentas[8]->GetValue(), W("9999-99-999 (no está en el catálogo)"));
    EXPECT_EQ(d->CuentaElegida(8), "9999-99-999");
    EXPECT_TRUE(d->cbCuentas[11]->GetValue().IsEmpty());
    // Filling the controls must not count as a change, or the untouched save further down would
    // ask its question.
    EXPECT_FALSE(d->producto.modified);

    // A search closed without taking an account changes nothing.
    gCuentaContable = "1101-01-001";
    // The global already holds another account, 1101-01-001. If the window read it after a
    // cancelled search, box 0 would change to that account.
    hook.Handle([](wxDialog*) { return wxID_CANCEL; });
    Comando(d, dlgProductoa::kIdPrimerBuscar + 0);
    EXPECT_EQ(d->cbCuentas[0]->GetValue(), W("1301-01-001 PRÉSTAMOS AL CONSUMO"));
    EXPECT_EQ(gCuentaContable, "1101-01-001");

    // Nothing changed: nothing written, nothing said.
    hook.records.clear();
    log.Clear();
    Comando(d, dlgProductoa::kIdGuardar);
    EXPECT_TRUE(hook.records.empty());
    EXPECT_TRUE(log.sent.empty());

    // "No" sends nothing and keeps the window.
    d->txtDescripcion->SetValue("producto cambiado");
    // This answers one question only. The save after it is asked again, gets the usual yes and
    // reaches the server.
    hook.Answer(wxID_NO);
    Comando(d, dlgProductoa::kIdGuardar);
    EXPECT_TRUE(log.sent.empty());
    // The cached product keeps its old description while the editor holds the new one: the cache
    // changes only when a write succeeds.
    EXPECT_EQ(gProductosa.at("TPRD").descripcion.Wx(), "PRUEBA PRODUCTO");
    // The account the chart does not have is refused in the server's
    // words, and nothing is written.
    hook.records.clear();
    Comando(d, dlgProductoa::kIdGuardar);
    EXPECT_EQ(hook.Boxes(),
              (Cajas{"Pregunta: Registrar ?",
                     "Error: La cuenta 9999-99-999 (la cuenta de pasivo de IDE del producto TPRD) no existe en el "
                     "catálogo de cuentas"}));
    EXPECT_EQ(gNivelTransaccion, 0);
    EXPECT_EQ(gProductosa.at("TPRD").descripcion.Wx(), "PRUEBA PRODUCTO");
    // One of the chart, taken through the search, is saved.
    hook.Handle(TomaCuenta("2401-01"));
    Comando(d, dlgProductoa::kIdPrimerBuscar + 8);
    // Only the account is replaced here. The description typed before the "No" is still in its box
    // and is stored by this save.
    EXPECT_EQ(d->CuentaElegida(8), "2401-01-001");
    hook.records.clear();
    Comando(d, dlgProductoa::kIdGuardar);
    EXPECT_EQ(hook.Boxes(), kGuardado);
    return wxID_OK;
  });
  Comando(&g, dlgProductoaGrid::kIdEditar);
  // The columns nobody touched are read back too, because the save sends the product again from
  // its controls: a rate or account lost between row and screen would show here.
  EXPECT_EQ(Scalar("select concat_ws('|', descripcion, tasanormal, porcentajeseguro, cuentaactivovigente, "
                   "cuentapasivoiva, cuentapasivoide, cuentaactivovencida, formulainteres, clasificacion) from productoa "
                   "where clave = 'TPRD'"),
            "PRODUCTO CAMBIADO|1.006|0.375|1301-01-001|2101-01-001|2401-01-001|1302-01-001|2|1");
  EXPECT_EQ(gProductosa.at("TPRD").descripcion.Wx(), "PRODUCTO CAMBIADO");
  EXPECT_EQ(g.grid->GetCellValue(FilaDe(g.grid, "TPRD"), 1), "PRODUCTO CAMBIADO");

  // A double click opens the product clicked.
  hook.records.clear();
  hook.Handle([](wxDialog* dialogo) {
    auto* d = dynamic_cast<dlgProductoa*>(dialogo);
    // A window of another class gives an empty string, which fails the comparison instead of
    // crashing on a null pointer.
    EXPECT_EQ(d ? d->txtProducto->GetValue() : wxString(), "TPRD");
    return wxID_CANCEL;
  });
  Clic(g.grid, FilaDe(g.grid, "TPRD"), wxEVT_GRID_CELL_LEFT_DCLICK);
  // One record is the editor itself, so the double click opened it once and no box came with it.
  EXPECT_EQ(hook.records.size(), 1u);
}

TEST_F(ProductoVentanaTest, AProductWithLoansIsNotDeletedAnotherOneIs) {
  dlgProductoaGrid g(nullptr);
  const int productos = gTotalesCatalogo[kTotalProductosA];
  const int filas = g.grid->GetNumberRows();
  // The case needs a product that has loans. Without them the deletion would be allowed and the
  // refusal below would not be tested.
  ASSERT_GT(Count("from prestamo where producto = 'COM'"), 0);
  Clic(g.grid, FilaDe(g.grid, "COM"));
  Comando(&g, dlgProductoaGrid::kIdEliminar);
  ASSERT_EQ(hook.records.size(), 2u);
  EXPECT_EQ(hook.records[0].title, "Eliminar");
  EXPECT_EQ(hook.records[0].message, "Esta Usted Seguro de Eliminar el Producto COM");
  // Here "No" is the default button, the reverse of the save question, so pressing Enter does not
  // delete.
  EXPECT_TRUE(hook.records[0].style & wxNO_DEFAULT);
  EXPECT_EQ(hook.records[1].title, "Error");
  EXPECT_EQ(hook.records[1].message,
            W("El producto COM tiene préstamos o líneas de crédito: no se puede eliminar, desactívelo"));
  EXPECT_EQ(gNivelTransaccion, 0);
  // The refusal has to leave all four places as they were: cache, count, list and table.
  EXPECT_NE(gProductosa.find("COM"), gProductosa.end());
  EXPECT_EQ(gTotalesCatalogo[kTotalProductosA], productos);
  EXPECT_EQ(g.grid->GetNumberRows(), filas);
  EXPECT_EQ(Count("from productoa where clave = 'COM'"), 1);

  // "No" keeps everything; "Yes" deletes the product, its cache entry and
  // its row, and clears the choice.
  Clic(g.grid, FilaDe(g.grid, "TPRD"));
  hook.records.clear();
  // Only the first of the two deletions is answered "No"; the second is asked anew and goes ahead.
  hook.Answer(wxID_NO);
  Comando(&g, dlgProductoaGrid::kIdEliminar);
  EXPECT_EQ(Count("from productoa where clave = 'TPRD'"), 1);
  Comando(&g, dlgProductoaGrid::kIdEliminar);
  // Two questions and nothing else: a deletion that succeeds says nothing.
  EXPECT_EQ(hook.Boxes(), (Cajas{"Eliminar: Esta Usted Seguro de Eliminar el Producto TPRD",
                                 "Eliminar: Esta Usted Seguro de Eliminar el Producto TPRD"}));
  EXPECT_EQ(Count("from productoa where clave = 'TPRD'"), 0);
  EXPECT_EQ(gProductosa.find("TPRD"), gProductosa.end());
  EXPECT_EQ(gTotalesCatalogo[kTotalProductosA], productos - 1);
  EXPECT_EQ(g.grid->GetNumberRows(), filas - 1);
  EXPECT_EQ(FilaDe(g.grid, "TPRD"), -1);
  EXPECT_EQ(g.fila, -1);
  hook.records.clear();
  // With the choice cleared, a second press finds nothing to delete. A row number kept from before
  // would point at the product that moved up into the gap.
  Comando(&g, dlgProductoaGrid::kIdEliminar);
  EXPECT_TRUE(hook.records.empty());
}

// ---------------------------------------------------------------- instalments

class AmortizacionVentanaTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    // A loan of its own, with no instalments, for each test. The insert returns its new number,
    // which the windows take as the loan their instalment belongs to.
    prestamo = std::stoi(Scalar(
        "insert into prestamo(sucursalid, producto, usuario, gestor, promotor, grupoid, clienteid, estatus, finalidad, "
        "condicionpago, tasaid, monto, noamortizaciones, tasanormal, tasamoratorio, periododias, fechaentrega, "
        "fechaprimerpago) values (1, 'COM', 'ADM', 'ADM', 'ADM', 1, 1, 2, 1, 1, 1, 10000, 6, 3, 6, 30, '2025-01-15', "
        "'2025-02-15') returning prestamoid"));
  }
  long long Amortizaciones() { return Count("from amortizacion where prestamoid = " + std::to_string(prestamo)); }
  int prestamo = 0;
};

// Each case opens a fresh window, so no figure or message carries over from the one before.
TEST_F(AmortizacionVentanaTest, AnEmptyOrImpossibleInstalmentIsRefusedBeforeTheQuestion) {
  struct Caso {
    const char* numero;
    const char* monto;
    const char* interes;
    const char* error;
  };
  // The table also fixes the order of the checks: with everything empty only the number is
  // complained of, and negative figures are caught before the case where both are zero. An empty
  // amount and interest are treated like "0" and "0".
  const Caso casos[] = {
      {"", "", "", "No ha especificado el No. de la amortización"},
      {"0", "100", "1", "No ha especificado el No. de la amortización"},
      {"-2", "100", "1", "No ha especificado el No. de la amortización"},
      {"1", "-5", "1", "El monto y el interés de la amortización no pueden ser negativos"},
      {"1", "5", "-0.01", "El monto y el interés de la amortización no pueden ser negativos"},
      {"1", "0", "0", "No ha especificado el monto ni el interés de la amortización"},
      {"1", "", "", "No ha especificado el monto ni el interés de la amortización"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.numero) + " " + c.monto + " " + c.interes);
    hook.records.clear();
    dlgAmortizacion d(nullptr, -1, prestamo);
    EXPECT_EQ(d.GetTitle(), "Amortizacion");
    d.txtNumero->SetValue(c.numero);
    d.txtMonto->SetValue(c.monto);
    d.txtInteres->SetValue(c.interes);
    Comando(&d, dlgAmortizacion::kIdGuardar);
    // A single box, the error, means the question was not reached.
    EXPECT_EQ(hook.Boxes(), Cajas{std::string("Error: ") + c.error});
    EXPECT_EQ(gNivelTransaccion, 0);
  }
  EXPECT_EQ(Amortizaciones(), 0);
}

TEST_F(AmortizacionVentanaTest, AnInsertAndAnUpdateStoreTheTypedFigures) {
  // Declared outside the block because the window that creates the instalment closes at its end;
  // the next one has only this number and must read the figures back from the table.
  int id = 0;
  {
    dlgAmortizacion d(nullptr, -1, prestamo);
    EXPECT_TRUE(d.txtNumero->GetValue().IsEmpty());
    EXPECT_EQ(d.dpFecha->GetValue().Format("%d/%m/%Y"), wxDateTime::Today().Format("%d/%m/%Y"));
    EXPECT_EQ(Acepta(d.txtNumero), 5u);
    d.txtNumero->SetValue("7");
    CambiaFecha(d.dpFecha, 2025, 3, 15);
    d.txtMonto->SetValue("1,234.56");
    // The loan's only instalment owes its rate on the whole 10,000.00:
    // 300.00 (3 %).
    d.txtInteres->SetValue("300");
    CallLog log;
    Comando(&d, dlgAmortizacion::kIdGuardar);
    EXPECT_EQ(hook.Boxes(), kGuardado);
    EXPECT_EQ(EstiloDeLaPregunta(hook), kPregunta);
    // The amount loses its thousands comma on the way, "1,234.56" to 1234.56, and the date goes
    // year first. The text must match exactly, blanks included.
    EXPECT_TRUE(log.Sent("select * from iamortizacion(" + std::to_string(prestamo) +
                         ", '2025-03-15', 7,  1234.56, 300);"));
    // The insert gives the instalment's number back to the window; -1, the number it was opened
    // with, would fail the check that follows.
    id = d.amortizacion.amortizacionid;
    ASSERT_GT(id, 0);
  }
  const std::string filtro = " from amortizacion where amortizacionid = " + std::to_string(id);
  EXPECT_EQ(Scalar("select concat_ws('|', prestamoid, numero, fecha, monto, interes)" + filtro),
            std::to_string(prestamo) + "|7|2025-03-15|1234.56|300.00");

  hook.records.clear();
  dlgAmortizacion d(nullptr, id, prestamo);
  ASSERT_TRUE(d.Abierto());
  EXPECT_EQ(d.txtNumero->GetValue(), "7");
  EXPECT_EQ(d.dpFecha->GetValue().Format("%d/%m/%Y"), "15/03/2025");
  EXPECT_EQ(d.txtMonto->GetValue(), "1,234.56");
  EXPECT_EQ(d.txtInteres->GetValue(), "300.00");
  // Unchanged: nothing said, nothing written.
  CallLog log;
  Comando(&d, dlgAmortizacion::kIdGuardar);
  EXPECT_TRUE(hook.records.empty());
  EXPECT_TRUE(log.sent.empty());
  d.txtNumero->SetValue("8");
  d.txtMonto->SetValue("2,000");
  CambiaFecha(d.dpFecha, 2025, 4, 15);
  Comando(&d, dlgAmortizacion::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), kGuardado);
  // A stored instalment goes through uamortizacion with its own number in front, where a new one
  // used iamortizacion. The interest was not retyped: its box reads "300.00" and it is sent as
  // 300.
  EXPECT_TRUE(log.Sent("select uamortizacion(" + std::to_string(id) + ", " + std::to_string(prestamo) +
                       ", '2025-04-15', 8,  2000, 300);"));
  EXPECT_EQ(Scalar("select concat_ws('|', numero, fecha, monto, interes)" + filtro), "8|2025-04-15|2000.00|300.00");
  // Still one row, so the second save changed the instalment instead of adding another.
  EXPECT_EQ(Amortizaciones(), 1);

  // A change the server refuses keeps the window and the typed figures.
  Exec("update amortizacion set capitalpagado = 1 where amortizacionid = " + std::to_string(id));
  hook.records.clear();
  dlgAmortizacion e(nullptr, id, prestamo);
  e.txtInteres->SetValue("90");
  Comando(&e, dlgAmortizacion::kIdGuardar);
  ASSERT_EQ(hook.records.size(), 2u);
  EXPECT_EQ(hook.records[1].title, "Error");
  EXPECT_NE(hook.records[1].message.Find("ya tiene abonos"), wxNOT_FOUND);
  EXPECT_EQ(gNivelTransaccion, 0);
  EXPECT_EQ(e.txtInteres->GetValue(), "90");
  // The change stays marked as pending. An unmarked instalment is not sent, so clearing the mark
  // here would make the next save do nothing and the typed figure would be lost.
  EXPECT_TRUE(e.amortizacion.modified);
}

// ---------------------------------------------------------------- fit

// Lets the toolkit lay out what was just shown.
void Espera() {
  // Layout can take several rounds, since handling one size event may queue others. Twenty rounds
  // with a 5 ms pause give it at least 100 ms. Yield(true) keeps a nested call from being reported
  // as an error.
  for (int i = 0; i < 20; ++i) {
    wxTheApp->ProcessPendingEvents();
    wxTheApp->Yield(true);
    wxMilliSleep(5);
  }
}

// Controls side by side in one box never cover each other.
void SinEncimar(wxWindow* caja) {
  // Hidden controls are left out, as they may share their place with a visible one.
  std::vector<wxWindow*> hijos;
  for (wxWindow* w : caja->GetChildren())
    if (w->IsShown()) hijos.push_back(w);
  // Each pair is compared once. The rectangles are relative to the same parent, so they can be
  // compared as they are. Touching is allowed: a control 10 wide at x 0 ends at pixel 9 and does
  // not meet one that starts at 10.
  for (size_t i = 0; i < hijos.size(); ++i)
    for (size_t j = i + 1; j < hijos.size(); ++j)
      EXPECT_FALSE(hijos[i]->GetRect().Intersects(hijos[j]->GetRect()))
          << hijos[i]->GetClassInfo()->GetClassName() << " " << hijos[i]->GetLabel() << " / "
          << hijos[j]->GetClassInfo()->GetClassName() << " " << hijos[j]->GetLabel();
}

// Checks the static boxes directly under a window and goes down into scrolled panels to look for
// more. Notebook pages are not reached from here; the test passes them in one by one.
void RevisaCajas(wxWindow* w) {
  for (wxWindow* hijo : w->GetChildren()) {
    if (wxDynamicCast(hijo, wxStaticBox)) SinEncimar(hijo);
    if (wxDynamicCast(hijo, wxScrolledWindow)) RevisaCajas(hijo);
  }
}

TEST_F(ProductoVentanaTest, TheWindowsFitA1366By768Screen) {
  // Any stored credit line will do, so the lowest number is taken.
  const std::string linea = Scalar("select min(lineaprestamoid) from lineaprestamo");
  dlgProductoaGrid productos(nullptr);
  dlgProductoa producto(nullptr, 0);
  dlgLineaPrestamoGrid lineas(nullptr);
  dlgLineaPrestamo editor(nullptr, std::stoi(linea));
  dlgAmortizacion amortizacion(nullptr, -1, 1);
  // The list's type is written out because the windows are of five different classes, and only the
  // common base pointer lets one loop go over them.
  for (wxDialog* d : std::initializer_list<wxDialog*>{&productos, &producto, &lineas, &editor, &amortizacion}) {
    SCOPED_TRACE(d->GetTitle().utf8_string());
    d->Show();
    Espera();
    EXPECT_LE(d->GetSize().x, 1366);
    EXPECT_LE(d->GetSize().y, 768);
    RevisaCajas(d);
    for (wxWindow* w : d->GetChildren()) {
      auto* libro = wxDynamicCast(w, wxNotebook);
      if (!libro) continue;
      for (size_t p = 0; p < libro->GetPageCount(); ++p) {
        // A notebook hides the pages that are not selected, so each one is brought to the front
        // and given time to lay itself out before it is measured.
        libro->SetSelection(p);
        Espera();
        RevisaCajas(libro->GetPage(p));
        // A page's content is reachable: it fits or it scrolls.
        auto* pagina = wxDynamicCast(libro->GetPage(p), wxScrolledWindow);
        ASSERT_NE(pagina, nullptr);
        // The virtual size is the height the content needs and the client size the height on view.
        // A scroll bar is required only when the first is larger.
        if (pagina->GetVirtualSize().y > pagina->GetClientSize().y) {
          EXPECT_TRUE(pagina->HasScrollbar(wxVERTICAL));
        }
      }
    }
    // Hidden before the next one is shown, so each window is measured on its own.
    d->Hide();
  }
}

}  // namespace
