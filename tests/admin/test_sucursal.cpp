// The branch editor: nothing happens for an untouched form, a new state
// asks again for municipality and colony, rates keep their digits and a
// text that is not a number is refused, a branch saved and reopened.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/odcombo.h>

#include "../members_windows_fixture.h"
#include "admin/dlgsucursal.h"

namespace {

using Cajas = std::vector<std::string>;
const Cajas kGuardado = {"Pregunta: Registrar ?", "Información: Registro Exitoso"};

// Adds a municipality to state 9 and two colonies to it, so that a test can go down the whole
// chain of state, municipality and colony with known ids.
class SucursalTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    // Both colonies are called CENTRO and differ in id and postal code, so a lookup by name could
    // not tell them apart.
    Exec("insert into municipio(municipioid, estadoid, nombre) values (9001, 9, 'PRUEBA');"
         "insert into colonia(coloniaid, municipioid, nombre, cp) values (90001, 9001, 'CENTRO', 1000),"
         " (90002, 9001, 'CENTRO', 6000)");
  }
  void Guarda(dlgSucursal& d) { Comando(&d, dlgSucursal::kIdGuardar); }
};

TEST_F(SucursalTest, ANewStateAsksAgainForMunicipalityAndColony) {
  // The second argument is a position in the branch cache: 0 opens the first branch, MATRIZ, and
  // -1 starts a new one.
  dlgSucursal d(nullptr, 0);
  ASSERT_TRUE(d.Abierto());
  EXPECT_EQ(d.GetTitle(), "Sucursal");
  ASSERT_EQ(d.libro->GetPageCount(), 4u);
  EXPECT_EQ(d.libro->GetPageText(1), W("Comité y Consejo de Admin."));
  EXPECT_EQ(d.txtNombre->GetValue(), "MATRIZ");
  EXPECT_EQ(d.txtTasaISR->GetValue(), "0.97");
  EXPECT_EQ(d.txtParteSocial->GetValue(), "500.00");
  EXPECT_TRUE(d.chkEstatus->GetValue());
  EXPECT_FALSE(d.txtCP->IsEnabled());

  // The new state empties the lists below it. The old municipality and colony must not survive, or
  // the branch would be saved with a colony of another state.
  Elige(d.domicilio.estado, W("CIUDAD DE MÉXICO"));
  EXPECT_EQ(d.domicilio.colonia->GetCount(), 0u);
  Guarda(d);
  EXPECT_EQ(hook.Boxes(), Cajas{"Error: No ha especificado el Municipio"});
  hook.records.clear();
  Elige(d.domicilio.municipio, "PRUEBA");
  Guarda(d);
  EXPECT_EQ(hook.Boxes(), Cajas{"Error: No ha especificado la Colonia"});
  // The refused saves wrote nothing: the row still has the colony it started with.
  EXPECT_EQ(Scalar("select coloniaid from sucursal where sucursalid = 1"), "1");
  hook.records.clear();
  // Chosen by position because the names are equal: 1 is the second colony, 90002, with code 6000.
  EligeN(d.domicilio.colonia, 1);
  // The code is a number in the table and is shown padded to five digits: 6000 appears as 06000
  // and is saved again as 6000.
  EXPECT_EQ(d.txtCP->GetValue(), "06000");
  Guarda(d);
  EXPECT_EQ(hook.Boxes(), kGuardado);
  EXPECT_EQ(Scalar("select estadoid || ' ' || municipioid || ' ' || coloniaid || ' ' || cp from sucursal"
                   " where sucursalid = 1"),
            "9 9001 90002 6000");
  EXPECT_EQ(gSucursales[1].coloniaid, 90002);
}

TEST_F(SucursalTest, RatesKeepTheirDigitsAndATextThatIsNoNumberIsRefused) {
  {
    dlgSucursal d(nullptr, 0);
    // Three and four decimals try the rates beyond two digits, and 1,500 tries the thousands
    // comma, which is accepted and stored as 1500.00.
    d.txtTasaIVA->ChangeValue("16.456");
    d.txtReserva->ChangeValue("12.3456");
    d.txtParteSocial->ChangeValue("1,500");
    d.txtTasaISR->ChangeValue("1O");  // a letter O
    Guarda(d);
    EXPECT_EQ(hook.Boxes(), Cajas{"Error: \"Tasa ISR %:\" no es un número: 1O"});
    // The IVA box already held a valid 16.456, yet the record keeps 16.0: one bad number stops the
    // copying of the others too.
    EXPECT_DOUBLE_EQ(d.sucursal.tasaiva, 16.0);  // nothing taken
    hook.records.clear();
    d.txtTasaISR->ChangeValue("0.125");
    d.chkEstatus->SetValue(false);
    d.chkCentralizado->SetValue(true);
    // Letters in a number are refused, never saved as 0.
    d.txtNivelOperaciones->ChangeValue("A");
    Guarda(d);
    EXPECT_EQ(hook.Boxes(), Cajas{"Error: El número \"A\" no es válido: escriba sólo cifras, sin letras, puntos ni comas."});
    hook.records.clear();
    d.txtNivelOperaciones->ChangeValue("0");
    Guarda(d);
    EXPECT_EQ(hook.Boxes(), kGuardado);
  }
  // The rates come back digit for digit, and the two check boxes are stored as 0 for clear and 1
  // for ticked.
  EXPECT_EQ(Scalar("select tasaiva || ' ' || tasaisr || ' ' || partesocial || ' ' || estatus || ' ' ||"
                   " centralizado || ' ' || niveloperaciones || ' ' || esquema from sucursal where sucursalid = 1"),
            "16.456 0.125 1500.00 0 1 0 matriz");  // the server keeps schemas in lower case
  hook.records.clear();
  // Reads the branches from the server again, so the window below shows what was stored and not
  // the copy left by the save.
  LoadSucursales();
  dlgSucursal d(nullptr, 0);
  EXPECT_EQ(d.txtTasaIVA->GetValue(), "16.456");
  EXPECT_EQ(d.txtParteSocial->GetValue(), "1,500.00");
}

TEST_F(SucursalTest, AnUntouchedNewFormDoesNothingAndAFullOneIsInserted) {
  const int antes = gTotalesCatalogo[kTotalSucursales];
  dlgSucursal d(nullptr, -1);
  ASSERT_TRUE(d.Abierto());
  // An untouched new form is not treated as a mistake: neither an error nor the question appears.
  Guarda(d);
  EXPECT_TRUE(hook.records.empty());
  Elige(d.domicilio.estado, W("CIUDAD DE MÉXICO"));
  Elige(d.domicilio.municipio, "PRUEBA");
  EligeN(d.domicilio.colonia, 0);
  // Any region will do, so the first in the list is taken without relying on its name.
  Elige(d.cbRegion, d.cbRegion->GetString(0));
  // The texts are typed in lower case on purpose, since the save turns them into capitals: juárez
  // is stored as JUÁREZ.
  for (auto [campo, texto] : std::vector<std::pair<wxTextCtrl*, const char*>>{
           {d.txtNombre, "norte"}, {d.txtHost, "localhost"}, {d.txtDB, "vesko"}, {d.txtEsquema, "norte"},
           {d.txtCalle, "juárez"}, {d.txtNoExt, "1"}, {d.txtRazonSocial, "caja"}, {d.txtRFC, "xaxx010101000"},
           {d.txtGerente, "g"}, {d.txtContador, "c"}, {d.txtHomoclave, "nt"}})
    campo->ChangeValue(W(texto));
  // More than the box lets a person type, as a paste may bring.
  d.txtRazonSocial->ChangeValue(wxString('r', 200));
  Guarda(d);
  ASSERT_EQ(hook.Boxes(), kGuardado);
  const int id = d.sucursal.sucursalid;
  ASSERT_GT(id, 1);
  // The 200 letters pasted are cut to the 160 the column keeps, and 1000 is the code of the first
  // colony, 90001.
  EXPECT_EQ(Scalar("select nombre || ' ' || calle || ' ' || length(razonsocial) || ' ' || cp from sucursal"
                   " where sucursalid = " + std::to_string(id)),
            L("NORTE JUÁREZ 160 1000"));
  EXPECT_EQ(gSucursales.count(id), 1u);
  EXPECT_EQ(gTotalesCatalogo[kTotalSucursales], antes + 1);
  hook.records.clear();
  // The size of the cache is one past its last position, so this opens nothing and shows a single
  // error.
  dlgSucursal fuera(nullptr, static_cast<int>(gSucursales.size()));
  EXPECT_FALSE(fuera.Abierto());
  EXPECT_EQ(hook.Boxes().size(), 1u);
}

}  // namespace
