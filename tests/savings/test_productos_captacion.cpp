// The savings products: the list "Productos de captación" and the product
// editor, driven through their tools, with what reached the database and
// the product cache.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/grid.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include "../members_windows_fixture.h"
#include "data/records/productop.h"
#include "savings/dlgproductop.h"
#include "savings/dlgproductopgrid.h"
#include "shell/busqueda_cuenta.h"

namespace {

using Cajas = std::vector<std::string>;

// Compared as a whole, so a save must ask first and report afterwards, with no other box before,
// between or after.
const Cajas kGuardado = {"Pregunta: Registrar ?", "Información: Registro Exitoso"};

// The account search answered by taking the first account the pattern finds.
std::function<int(wxDialog*)> TomaCuenta(const std::string& patron) {
  // The pattern is captured by value because the returned function runs after this call has ended.
  return [patron](wxDialog* dialogo) {
    auto* busqueda = dynamic_cast<dlgBusquedaCuenta*>(dialogo);
    // Any other dialog is cancelled, so no account gets chosen and the caller's later checks fail.
    if (!busqueda) return wxID_CANCEL;
    busqueda->LlenaGrid(patron);
    // The double click is aimed at row 0, so the pattern must find at least one account: "2101-01"
    // is expected to give 2101-01-001.
    wxGridEvent e(busqueda->grid->GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, busqueda->grid, 0, 0);
    busqueda->OnGridCellLeftDClick(e);
    return wxID_OK;
  };
}

// Windows are driven without a user: a test sets a handler on the hook, sends the command that
// opens the dialog, and the handler works on it while it is open. The handler must therefore be in
// place before the command. Message boxes are recorded and compared afterwards.
class ProductosCaptacionTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    // A product of these tests: an account the chart does not have and a
    // rate with three decimals.
    Exec("INSERT INTO productop(clave, descripcion, clasificacionproductoid, cuentamovimiento, cuentaide, tasa, "
         "plazodefault, activo) VALUES ('TPR', 'PRUEBA CAPTACION', 2, '2101-01-001', '9999-99-999', 4.125, 28, 0)");
    // The row went in by plain SQL, past the program's own save, so the cache is loaded again
    // before a window is opened.
    LoadProductosP();
  }

  // Reading also empties the record, so each check sees only the boxes shown since the previous
  // call.
  Cajas Boxes() {
    Cajas b = hook.Boxes();
    hook.records.clear();
    return b;
  }
  static void Clic(wxGrid* grid, int fila, wxEventType tipo = wxEVT_GRID_CELL_LEFT_CLICK) {
    wxGridEvent e(grid->GetId(), tipo, grid, fila, 0);
    grid->GetEventHandler()->ProcessEvent(e);
  }
  // Gives -1 when no row has the key, which the tests use both to prove a row is gone and to stop
  // before reading a missing one.
  static int FilaDe(wxGrid* grid, const char* clave) {
    for (int r = 0; r < grid->GetNumberRows(); ++r)
      if (grid->GetCellValue(r, 0) == clave) return r;
    return -1;
  }
  // concat_ws skips nulls together with their separator but keeps empty strings. "AHORRO INFANTIL
  // PLUS|" thus shows that the yield product was saved as an empty string; a null would leave no
  // bar at the end.
  std::string Producto(const std::string& columnas, const std::string& clave = "TPR") {
    return Scalar("select concat_ws('|', " + columnas + ") from productop where clave = '" + clave + "'");
  }
  // The editor on the test product, driven by `f`.
  void Edita(dlgProductopGrid& g, const std::function<void(dlgProductop*)>& f) {
    // The click comes first because "Editar" works on the chosen row and only shows an error
    // without one.
    Clic(g.grid, FilaDe(g.grid, "TPR"));
    hook.Handle([&](wxDialog* d) {
      auto* e = dynamic_cast<dlgProductop*>(d);
      if (e) f(e);
      return wxID_OK;
    });
    Comando(&g, dlgProductopGrid::kIdEditar);
  }
};

TEST_F(ProductosCaptacionTest, TheListShowsTheServersProductsInKeyOrder) {
  dlgProductopGrid g(nullptr);
  EXPECT_EQ(g.GetTitle(), W("Productos de captación"));
  // Counted on the server, so the test does not depend on how many products the fixture brings.
  const int n = std::stoi(Scalar("select count(*) from productop"));
  ASSERT_EQ(g.grid->GetNumberRows(), n);
  EXPECT_EQ(g.grid->GetCellValue(0, 0), "AH");
  const int r = FilaDe(g.grid, "TPR");
  ASSERT_GE(r, 0);
  EXPECT_EQ(g.grid->GetCellValue(r, 1), "INVERSION A PLAZO FIJO");
  EXPECT_EQ(g.grid->GetCellValue(r, 2), "PRUEBA CAPTACION");
  EXPECT_EQ(g.grid->GetCellValue(r, 3), "BAJA");
  EXPECT_EQ(g.grid->GetCellValue(0, 3), "ACTIVO");
  // Without a row: "Editar" asks for one, "Eliminar" does nothing.
  Comando(&g, dlgProductopGrid::kIdEditar);
  // Both commands run before the boxes are read: the single error belongs to "Editar", which
  // proves that "Eliminar" stayed silent.
  Comando(&g, dlgProductopGrid::kIdEliminar);
  EXPECT_EQ(Boxes(), Cajas{"Error: Seleccione el registro a Editar"});

  // Products deleted elsewhere: the refill after the editor shows exactly
  // what the server has, and no choice.
  Clic(g.grid, r);
  // Deleted after the click, so the list still shows the row and has it chosen when the editor
  // opens.
  Exec("DELETE FROM productop WHERE clave = 'TPR'");
  // Cancelling is enough: the list is refilled whatever the editor answers.
  hook.Handle([](wxDialog*) { return wxID_CANCEL; });
  Comando(&g, dlgProductopGrid::kIdNuevo);
  EXPECT_EQ(g.grid->GetNumberRows(), n - 1);
  EXPECT_EQ(FilaDe(g.grid, "TPR"), -1);
  EXPECT_EQ(g.fila, -1);
  EXPECT_EQ(gTotalesCatalogo[kTotalProductosP], n - 1);
}

TEST_F(ProductosCaptacionTest, AProductIsCreatedEditedAndDeleted) {
  dlgProductopGrid g(nullptr);
  const int productos = gTotalesCatalogo[kTotalProductosP];
  // The checks inside the handler run only if the editor opens; this flag makes the test fail when
  // it does not.
  bool abierto = false;
  hook.Handle([&](wxDialog* dialogo) {
    auto* d = dynamic_cast<dlgProductop*>(dialogo);
    abierto = d != nullptr;
    if (!d) return wxID_CANCEL;
    EXPECT_EQ(d->GetTitle(), W("Producto de captación"));
    EXPECT_TRUE(d->txtProducto->IsEditable());
    EXPECT_TRUE(d->cbCuentas[dlgProductop::kMovimiento]->GetValue().IsEmpty());
    // Typed in lower case and looked up below as AB12; the description is likewise stored in
    // capitals.
    d->txtProducto->SetValue("ab12");
    d->txtDescripcion->SetValue("ahorro infantil");
    // The thousands comma must be dropped and the third decimal kept: "1,250.125" is stored as
    // 1250.125000.
    d->txtTasa->SetValue("1,250.125");
    d->txtPlazoDefault->SetValue("30");
    d->txtMontoInicial->SetValue("1,000");
    d->chkActivo->SetValue(true);
    d->chkAceptaDepositos->SetValue(true);
    Elige(d->cbClasificacion, "AHORRO A LA VISTA");
    Elige(d->cbRendimiento, "AH AHORRO A LA VISTA");
    // The next dialog is the account search, opened from inside the editor, so its handler
    // replaces this one before the button is pressed.
    hook.Handle(TomaCuenta("2101-01"));
    // The search buttons have consecutive ids, one for each account: the first id plus the
    // account's index.
    Comando(d, dlgProductop::kIdPrimerBuscar + dlgProductop::kMovimiento);
    Comando(d, dlgProductop::kIdGuardar);
    return wxID_OK;
  });
  Comando(&g, dlgProductopGrid::kIdNuevo);
  ASSERT_TRUE(abierto);
  EXPECT_EQ(Boxes(), kGuardado);
  EXPECT_EQ(Producto("descripcion, clasificacionproductoid, productorendimiento, tasa, plazodefault, montoinicial, "
                     "activo, aceptadepositos, cuentamovimiento",
                     "AB12"),
            "AHORRO INFANTIL|1|AH|1250.125000|30|1000.00|1|1|2101-01-001");
  EXPECT_EQ(gTotalesCatalogo[kTotalProductosP], productos + 1);
  const int fila = FilaDe(g.grid, "AB12");
  ASSERT_GE(fila, 0);
  EXPECT_EQ(g.grid->GetCellValue(fila, 3), "ACTIVO");

  // Edited: the rate shows every digit; the change reaches the server and
  // the cache.
  Clic(g.grid, fila);
  hook.Handle([&](wxDialog* dialogo) {
    auto* d = dynamic_cast<dlgProductop*>(dialogo);
    if (!d) return wxID_CANCEL;
    // The column holds 1250.125000; the editor drops the padding zeros but no significant digit.
    EXPECT_EQ(d->txtTasa->GetValue(), "1250.125");
    EXPECT_EQ(d->cbRendimiento->GetValue(), "AH AHORRO A LA VISTA");
    EXPECT_EQ(d->cbClasificacion->GetValue(), "AHORRO A LA VISTA");
    d->txtDescripcion->SetValue("ahorro infantil plus");
    Elige(d->cbRendimiento, "<NO APLICA>");
    Comando(d, dlgProductop::kIdGuardar);
    return wxID_OK;
  });
  Comando(&g, dlgProductopGrid::kIdEditar);
  EXPECT_EQ(Boxes(), kGuardado);
  EXPECT_EQ(Producto("descripcion, productorendimiento", "AB12"), "AHORRO INFANTIL PLUS|");
  EXPECT_STREQ(gProductosp.at("AB12").descripcion.c_str(), "AHORRO INFANTIL PLUS");

  // Deleted: the question names the product; the choice is gone after it.
  Clic(g.grid, FilaDe(g.grid, "AB12"));
  // The No serves one question only: the second "Eliminar" sets no answer and is expected to
  // delete.
  hook.Answer(wxID_NO);
  Comando(&g, dlgProductopGrid::kIdEliminar);
  EXPECT_EQ(Boxes(), Cajas{"Eliminar: Esta Usted Seguro de Eliminar el Producto AB12 AHORRO INFANTIL PLUS"});
  EXPECT_EQ(Count("from productop where clave = 'AB12'"), 1);
  Comando(&g, dlgProductopGrid::kIdEliminar);
  EXPECT_EQ(Count("from productop where clave = 'AB12'"), 0);
  EXPECT_EQ(FilaDe(g.grid, "AB12"), -1);
  EXPECT_EQ(g.fila, -1);
  EXPECT_EQ(gTotalesCatalogo[kTotalProductosP], productos);
  // Drops the question of the deletion just made, so the count of two below covers the refused one
  // alone.
  Boxes();

  // A product with contracts stays, row and cache entry.
  Exec("INSERT INTO contrato(sucursalid, producto, clienteid, nocontrato, fechacontrato, fechavencimiento, "
       "fechaultimopago, estatuscontratoid) VALUES (1, 'TPR', 1, 777, '2025-01-01', '2025-01-29', '2025-01-01', 4)");
  Clic(g.grid, FilaDe(g.grid, "TPR"));
  Comando(&g, dlgProductopGrid::kIdEliminar);
  const Cajas cajas = Boxes();
  // Stops here if the refusal is missing, since the second box is read next; the first is the
  // question.
  ASSERT_EQ(cajas.size(), 2u);
  EXPECT_NE(cajas[1].find("tiene contratos"), std::string::npos) << cajas[1];
  EXPECT_GE(FilaDe(g.grid, "TPR"), 0);
  EXPECT_EQ(gProductosp.count("TPR"), 1u);
}

TEST_F(ProductosCaptacionTest, TheEditorKeepsWhatItWasNotAskedToChange) {
  // One edit of TPR: `accion` runs inside the open editor, `cajas` are the exact boxes it must
  // cause, and `esperado` is what `columnas` must hold afterwards, joined by bars. `ide` is empty
  // by default because an account outside the chart makes the save fail, which only the first case
  // wants.
  struct Caso {
    const char* nombre;
    std::function<void(dlgProductop*)> accion;
    Cajas cajas;
    const char* columnas;
    const char* esperado;
    // The product's IDE account as the case finds it.
    const char* ide = "";
  };
  const Caso casos[] = {
      {"una cuenta fuera del catálogo se muestra y no se guarda",
       [](dlgProductop* d) {
         EXPECT_EQ(d->cbCuentas[dlgProductop::kIDE]->GetValue(), W("9999-99-999 (no está en el catálogo)"));
         // A real change, so that the save is attempted; after the refusal the old description
         // must still be there.
         d->txtDescripcion->SetValue("otra descripcion");
         Comando(d, dlgProductop::kIdGuardar);
       },
       {"Pregunta: Registrar ?",
        "Error: La cuenta 9999-99-999 (la cuenta de IDE del producto TPR) no existe en el catálogo de cuentas"},
       "descripcion, cuentaide", "PRUEBA CAPTACION|9999-99-999", "9999-99-999"},
      {"una búsqueda cancelada no cambia la cuenta",
       [this](dlgProductop* d) {
         // Replaces the editor's handler, so the search opened next is the one cancelled.
         hook.Handle([](wxDialog*) { return wxID_CANCEL; });
         Comando(d, dlgProductop::kIdPrimerBuscar + dlgProductop::kMovimiento);
         EXPECT_EQ(d->CuentaElegida(dlgProductop::kMovimiento), "2101-01-001");
         // Without some change nothing would be written, and the kept account would prove nothing.
         d->chkActivo->SetValue(true);
         Comando(d, dlgProductop::kIdGuardar);
       },
       kGuardado, "cuentamovimiento, activo", "2101-01-001|1"},
      {"la clave de un producto guardado no se cambia",
       [](dlgProductop* d) {
         EXPECT_FALSE(d->txtProducto->IsEditable());
         // Puts text in the field although it is read-only; the save must still go to TPR, where
         // the 91 is then found.
         d->txtProducto->ChangeValue("ZZZ");
         d->txtPlazoDefault->SetValue("91");
         Comando(d, dlgProductop::kIdGuardar);
       },
       kGuardado, "clave, plazodefault", "TPR|91"},
      {"la tasa conserva su precisión",
       [](dlgProductop* d) {
         EXPECT_EQ(d->txtTasa->GetValue(), "4.125");
         // Another field is changed to force a write, which must send the untouched rate back as
         // 4.125 and not rounded.
         d->txtPlazoInicial->SetValue("7");
         Comando(d, dlgProductop::kIdGuardar);
       },
       kGuardado, "tasa, plazoinicial", "4.125000|7"},
      {"sin cambios no hay escritura ni \"Registro Exitoso\"",
       [](dlgProductop* d) {
         // Started just before the save, so what it holds comes from that command and not from
         // opening the editor.
         CallLog log;
         Comando(d, dlgProductop::kIdGuardar);
         for (const std::string& s : log.sent) EXPECT_EQ(s.find("productopc"), std::string::npos) << s;
       },
       {}, "descripcion, tasa", "PRUEBA CAPTACION|4.125000"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Puts back every column the cases change, so none depends on the one before: the 91 days of
    // one case are 28 again in the next.
    Exec("UPDATE productop SET descripcion = 'PRUEBA CAPTACION', cuentamovimiento = '2101-01-001', "
         "cuentaide = '" + std::string(c.ide) + "', tasa = 4.125, activo = 0, plazoinicial = 0, plazodefault = 28 "
         "WHERE clave = 'TPR'");
    dlgProductopGrid g(nullptr);
    // Clears boxes left from before the edit, so the comparison covers the edit alone.
    Boxes();
    Edita(g, c.accion);
    EXPECT_EQ(Boxes(), c.cajas);
    // The row is checked after refused and empty saves too, where it must be as it was reset.
    EXPECT_EQ(Producto(c.columnas), c.esperado);
  }
}

}  // namespace
