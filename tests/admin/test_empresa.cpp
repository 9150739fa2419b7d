// The company editor: the address cascade (a new state or municipality
// clears what hung from it, colonies chosen by id, five-digit postal
// codes), a company saved, reopened and saved unchanged, and the limits.
#include <gtest/gtest.h>

#include <wx/odcombo.h>

#include "../members_windows_fixture.h"
#include "admin/dlgempresa.h"
#include "admin/marco_editor.h"

namespace {

using Cajas = std::vector<std::string>;
const Cajas kGuardado = {"Pregunta: Registrar ?", "Información: Registro Exitoso"};

class EmpresaTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    // A municipality with two colonies of one name and different codes.
    Exec("insert into municipio(municipioid, estadoid, nombre) values (9001, 9, 'PRUEBA');"
         "insert into colonia(coloniaid, municipioid, nombre, cp) values (90001, 9001, 'CENTRO', 1000),"
         " (90002, 9001, 'CENTRO', 6000), (90003, 9001, 'ALAMOS', 3400)");
  }
  // The order matters, as each choice fills the next box. The colony goes by position because two
  // share a name: 0 is ALAMOS (90003), 1 is CENTRO (90001) and 2 is CENTRO (90002).
  void Domicilio(dlgEmpresa& d, int colonia) {
    Elige(d.domicilio.estado, W("CIUDAD DE MÉXICO"));
    Elige(d.domicilio.municipio, "PRUEBA");
    EligeN(d.domicilio.colonia, colonia);
  }
};

TEST_F(EmpresaTest, TheCascadeClearsWhatHungFromANewStateOrMunicipality) {
  dlgEmpresa d(nullptr, -1);
  ASSERT_TRUE(d.Abierto());
  EXPECT_EQ(d.GetTitle(), "Empresa");
  EXPECT_EQ(d.domicilio.municipio->GetCount(), 0u);
  EXPECT_EQ(d.domicilio.colonia->GetCount(), 0u);
  // A save reports the first missing part of the address, from the state down, and stops there.
  Comando(&d, dlgEmpresa::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), Cajas{"Error: No ha especificado el Estado"});

  Domicilio(d, 1);
  EXPECT_EQ(Entradas(d.domicilio.colonia), (std::vector<wxString>{"ALAMOS", "CENTRO", "CENTRO"}));
  EXPECT_EQ(d.empresa.coloniaid, 90001);
  EXPECT_EQ(d.txtCP->GetValue(), "01000");
  // Same name, other colony: position 2 gives id 90002 and code 6000, shown padded as "06000".
  EligeN(d.domicilio.colonia, 2);
  EXPECT_EQ(d.empresa.coloniaid, 90002);
  EXPECT_EQ(d.empresa.cp, 6000);
  EXPECT_EQ(d.txtCP->GetValue(), "06000");
  EXPECT_FALSE(d.txtCP->IsEditable());

  // A new municipality: colony and code go.
  Elige(d.domicilio.municipio, "PRUEBA");
  // PRUEBA was already the municipality chosen, so choosing the same one again clears the colony
  // too.
  EXPECT_EQ(d.empresa.coloniaid, 0);
  EXPECT_EQ(d.empresa.cp, 0);
  EXPECT_EQ(d.txtCP->GetValue(), "");
  // A new state: municipality too.
  EligeN(d.domicilio.colonia, 0);
  Elige(d.domicilio.estado, "AGUASCALIENTES");
  EXPECT_EQ(d.empresa.estadoid, 1);
  EXPECT_EQ(d.empresa.municipioid, 0);
  EXPECT_EQ(d.empresa.coloniaid, 0);
  EXPECT_EQ(d.domicilio.colonia->GetCount(), 0u);
  hook.records.clear();
  Comando(&d, dlgEmpresa::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), Cajas{"Error: No ha especificado el Municipio"});
  // A refused save must leave no transaction open.
  EXPECT_EQ(gNivelTransaccion, 0);
}

TEST_F(EmpresaTest, ACompanyIsSavedUpperCasedReopenedAndSavedUnchanged) {
  const int antes = gTotalesCatalogo[kTotalEmpresas];
  const size_t cuantas = gEmpresas.size();
  int id = 0;
  {
    dlgEmpresa d(nullptr, -1);
    Domicilio(d, 2);
    d.txtNombre->ChangeValue(W("zapatería o'brien"));
    d.txtCalle->ChangeValue("5 de mayo");
    Comando(&d, dlgEmpresa::kIdGuardar);
    // The address is complete but the outside number is not, and the save says so before it asks
    // for confirmation.
    EXPECT_EQ(hook.Boxes(), Cajas{"Error: No ha especificado el No. Exterior"});
    hook.records.clear();
    d.txtNoExt->ChangeValue("12-b");
    // More than the box takes, as a paste may bring.
    d.txtReferencia->ChangeValue(wxString('x', 60));
    // The answer serves one question only. The first save is declined and leaves the cache as it
    // was; the second asks again and goes through, which makes three boxes in all.
    hook.Answer(wxID_NO);
    Comando(&d, dlgEmpresa::kIdGuardar);
    EXPECT_EQ(gEmpresas.size(), cuantas);
    Comando(&d, dlgEmpresa::kIdGuardar);
    EXPECT_EQ(hook.Boxes(), (Cajas{"Pregunta: Registrar ?", kGuardado[0], kGuardado[1]}));
    id = d.empresa.empresaid;
    ASSERT_GT(id, 0);
  }
  // Joining with || gives null if any column is null, so the match also shows that the blank noint
  // was stored as an empty text. The apostrophe arrives intact, and of the 60 characters of the
  // reference 50 remain, in capitals.
  EXPECT_EQ(Scalar("select nombre || '|' || calle || '|' || noext || '|' || noint || '|' || coloniaid || '|' || cp"
                   " || '|' || referenciadomicilio from empresa where empresaid = " + std::to_string(id)),
            L("ZAPATERÍA O'BRIEN|5 DE MAYO|12-B||90002|6000|") + std::string(50, 'X'));
  EXPECT_EQ(gTotalesCatalogo[kTotalEmpresas], antes + 1);
  ASSERT_EQ(gEmpresas.count(id), 1u);

  hook.records.clear();
  // The editor takes a position in gEmpresas, not an id, so the new company's place is worked out
  // from the map. The ASSERT above makes sure that find() does not return the end.
  const int posicion = static_cast<int>(std::distance(gEmpresas.begin(), gEmpresas.find(id)));
  {
    dlgEmpresa d(nullptr, posicion);
    ASSERT_TRUE(d.Abierto());
    EXPECT_EQ(d.txtNombre->GetValue(), W("ZAPATERÍA O'BRIEN"));
    EXPECT_EQ(d.domicilio.estado->GetValue(), W("CIUDAD DE MÉXICO"));
    EXPECT_EQ(d.domicilio.municipio->GetValue(), "PRUEBA");
    // The box shows CENTRO for both colonies; only the position tells that 90002 was restored and
    // not 90001.
    EXPECT_EQ(d.domicilio.colonia->GetSelection(), 2);
    EXPECT_EQ(d.txtCP->GetValue(), "06000");
    // Saving with nothing changed still asks and reports success, and leaves the record marked as
    // not modified.
    Comando(&d, dlgEmpresa::kIdGuardar);
    EXPECT_EQ(hook.Boxes(), kGuardado);
    EXPECT_FALSE(d.empresa.modified);
  }
  hook.records.clear();
  {
    // The size is one past the last valid position. The editor reports an error while it is being
    // built, and ShowModal then returns at once as cancelled.
    dlgEmpresa d(nullptr, static_cast<int>(gEmpresas.size()));
    EXPECT_FALSE(d.Abierto());
    EXPECT_EQ(d.ShowModal(), wxID_CANCEL);
    ASSERT_EQ(hook.Boxes().size(), 1u);
    EXPECT_EQ(hook.Boxes()[0].rfind("Error: ", 0), 0u);
  }
}

}  // namespace
