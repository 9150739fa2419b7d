// A member's contracts: the contract opening window and the member's
// contracts, the contract and related-person editors and their one-
// transaction save, the printed investment contract and leasing table, and
// the money rules the database keeps for them (investment interest and the
// leasing table).
#include <gtest/gtest.h>

#include <wx/datectrl.h>
#include <wx/filefn.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include <fstream>
#include <map>
#include <sstream>

#include "../members_windows_fixture.h"
#include "../test_report_helpers.h"
#include "data/records/contrato.h"
#include "savings/dlgapertura.h"
#include "savings/dlgbeneficiario.h"
#include "savings/dlgcontrato.h"
#include "savings/dlgcuentascontratos.h"
#include "savings/formatos_contrato.h"
#include "shell/busqueda.h"

namespace {

using Cajas = std::vector<std::string>;
using Tabla = std::vector<std::vector<std::string>>;

const Cajas kGuardado = {"Pregunta: Registrar ?", "Información: Registro Exitoso"};
// Demo member 1.
const char* const kClave = "SJ000100";

class ContratosTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    gBeneficiarios.clear();
    Exec("UPDATE cliente SET materno = '" + L("PEÑA") + "' WHERE clienteid = 1");
    // The tests' own notices only.
    Exec("DELETE FROM tablon WHERE clienteid = 1");
  }
  void TearDown() override {
    gBeneficiarios.clear();
    VentanasMiembrosTest::TearDown();
  }

  Cajas Boxes() {
    Cajas b = hook.Boxes();
    hook.records.clear();
    return b;
  }

  // A contract of member 1 made by the server's own insert; its id.
  int NuevoContrato(const std::string& producto, const std::string& desde, const std::string& hasta,
               const std::string& monto, const std::string& tasa, int estatus = 4) {
    return std::stoi(Scalar("select icontrato(1, 'ADM', '" + producto + "', 0, 1, 'ADM', 0, 0, '" + desde + "', '" +
                            hasta + "', " + monto + ", " + tasa + ", 0, '" + desde + "', 0, 0, 0, " +
                            std::to_string(estatus) + ")"));
  }

  static void Clic(wxGrid* grid, int fila, wxEventType tipo = wxEVT_GRID_CELL_LEFT_CLICK) {
    wxGridEvent e(grid->GetId(), tipo, grid, fila, 0);
    grid->GetEventHandler()->ProcessEvent(e);
  }

  // Fills the related-person editor with a person living in the demo's
  // first colony and saves it.
  static std::function<int(wxDialog*)> Persona(const char* nombre, const char* porcentaje) {
    return [=](wxDialog* dialogo) {
      auto* b = dynamic_cast<dlgBeneficiario*>(dialogo);
      if (!b) return wxID_CANCEL;
      b->txtNombre->SetValue(nombre);
      b->txtPaterno->SetValue("LOPEZ");
      b->txtRFC->SetValue("loma900101");
      b->txtRelacion->SetValue("HIJO");
      b->txtPorcentaje->SetValue(porcentaje);
      Elige(b->cbEstado, "AGUASCALIENTES");
      Elige(b->cbMunicipio, "AGUASCALIENTES");
      Elige(b->cbColonia, "ZONA CENTRO");
      Comando(b, dlgBeneficiario::kIdGuardar);
      return wxID_OK;
    };
  }

  RecordingOpener opener;
};

// ---------------------------------------------------------------- money rules

TEST_F(ContratosTest, InvestmentInterestIsSimpleInterestOnA360DayYearUpToMaturity) {
  const int id = NuevoContrato("IN", "2025-01-01", "2025-04-02", "50000", "8");
  // Agreed, not paid in: it earns nothing.
  EXPECT_EQ(Scalar("select finteresinversion(" + std::to_string(id) + ", '2025-04-02')"), "0.00");
  Exec("select fdeposito(utransaccionid(1), 1, 0, " + std::to_string(id) +
       ", 'ADM', '2025-01-01', 'IN', 50000, 50000, '')");
  struct Caso {
    const char* fecha;
    const char* interes;
  };
  const Caso casos[] = {
      {"2025-04-02", "1011.11"},  // 91 days: 50000 x 0.08 x 91 / 360
      {"2025-01-31", "333.33"},   // 30 days
      {"2025-01-01", "0.00"},
      {"2024-12-01", "0.00"},     // before the contract: nothing
      {"2026-01-01", "1011.11"},  // after maturity: the interest stops
  };
  for (const Caso& c : casos)
    EXPECT_EQ(Scalar("select finteresinversion(" + std::to_string(id) + ", '" + c.fecha + "')"), c.interes)
        << c.fecha;
  EXPECT_EQ(Scalar("select finteresinversion(0, '2025-04-02') is null"), "t");
}

TEST_F(ContratosTest, TheLeasingTablePaysALevelRentAndItsLastRowTakesTheRounding) {
  const int id = NuevoContrato("AR", "2025-01-15", "2026-01-15", "12000", "12");
  const Tabla t = Rows("select numero, fecha, renta, interes, capital, saldo from ftabla_arr(" + std::to_string(id) +
                       ") order by numero");
  ASSERT_EQ(t.size(), 12u);
  EXPECT_EQ(t[0], (std::vector<std::string>{"1", "2025-02-15", "1066.19", "120.00", "946.19", "11053.81"}));
  EXPECT_EQ(t[1], (std::vector<std::string>{"2", "2025-03-15", "1066.19", "110.54", "955.65", "10098.16"}));
  EXPECT_EQ(t[11], (std::vector<std::string>{"12", "2026-01-15", "1066.14", "10.56", "1055.58", "0.00"}));
  EXPECT_EQ(Scalar("select sum(capital) || ' ' || sum(interes) from ftabla_arr(" + std::to_string(id) + ")"),
            "12000.00 794.23");
  // Without a rate: the amount in equal parts, the last one the rest.
  const int sinTasa = NuevoContrato("AR", "2025-01-15", "2025-04-15", "1000", "0");
  EXPECT_EQ(Rows("select renta, interes, capital from ftabla_arr(" + std::to_string(sinTasa) + ") order by numero"),
            (Tabla{{"333.33", "0.00", "333.33"}, {"333.33", "0.00", "333.33"}, {"333.34", "0.00", "333.34"}}));
  EXPECT_EQ(Scalar("select count(*) from ftabla_arr(0)"), "0");
}

// ---------------------------------------------------------------- the windows

TEST_F(ContratosTest, ASearchFindsTheMemberShowsItsNoticesAndListsExactlyItsContracts) {
  const int segundo = NuevoContrato("AH", "2025-01-01", "2025-01-01", "0", "2", 1);
  const int primero = NuevoContrato("IN", "2025-02-01", "2025-05-03", "1500", "8.5");
  Exec("UPDATE contrato SET nocontrato = 900 WHERE contratoid = " + std::to_string(segundo));
  Exec("UPDATE contrato SET nocontrato = 800, saldo = 1500 WHERE contratoid = " + std::to_string(primero));
  Exec("INSERT INTO tablon(sucursalid, serie, clienteid, fechatablon, texto, vigente, fechavencimiento, acepto, "
       "tipotablonid) VALUES (1, 'ADM', 1, current_date, 'TRAER COMPROBANTE', 1, current_date + 5, 0, 1)");

  dlgApertura a(nullptr);
  EXPECT_EQ(a.GetTitle(), "Apertura de contratos y relaciones");
  EXPECT_EQ(a.txtClave->GetValue(), "SJ");
  EXPECT_EQ(a.grid->GetNumberRows(), 0);
  Comando(&a, dlgApertura::kIdNuevo);
  EXPECT_EQ(Boxes(), Cajas{"Error: Debe seleccionar primeramente al cliente !!!"});

  a.txtClave->SetValue("sj000100");
  Comando(&a, dlgApertura::kIdBuscar);
  EXPECT_EQ(a.clienteid, 1);
  EXPECT_EQ(a.txtNombre->GetValue(), W("PÉREZ PEÑA MARÍA GUADALUPE"));
  EXPECT_EQ(Boxes(), Cajas{"AVISO: TRAER COMPROBANTE"});
  // By contract number, with the balance each one holds.
  ASSERT_EQ(a.grid->GetNumberRows(), 2);
  EXPECT_EQ(a.grid->GetCellValue(0, dlgApertura::kColId), std::to_string(primero));
  EXPECT_EQ(a.grid->GetCellValue(0, dlgApertura::kColTipo), "IN");
  EXPECT_EQ(a.grid->GetCellValue(0, dlgApertura::kColContrato), "800");
  EXPECT_EQ(a.grid->GetCellValue(0, dlgApertura::kColInicio), "01/02/2025");
  EXPECT_EQ(a.grid->GetCellValue(0, dlgApertura::kColVencimiento), "03/05/2025");
  EXPECT_EQ(a.grid->GetCellValue(0, dlgApertura::kColSaldo), "1,500.00");
  EXPECT_EQ(a.grid->GetCellValue(0, dlgApertura::kColEstatus), "VIGENTE");
  EXPECT_EQ(a.grid->GetCellValue(1, dlgApertura::kColContrato), "900");
  EXPECT_EQ(a.grid->GetCellValue(1, dlgApertura::kColEstatus), "ACTIVO");

  // The choice: nothing chosen, then the row clicked; a new search clears it.
  Comando(&a, dlgApertura::kIdEditar);
  Comando(&a, dlgApertura::kIdContrato);
  Comando(&a, dlgApertura::kIdTablaArrendamiento);
  EXPECT_EQ(Boxes(), (Cajas{"Error: Seleccione el registro a Editar", "Error: Seleccione el registro",
                            "Error: Seleccione el registro"}));
  Clic(a.grid, 1);
  EXPECT_EQ(a.ContratoElegido(), segundo);

  // A search cancelled: no member, an empty list and no choice.
  a.txtClave->SetValue("");
  hook.Handle([](wxDialog* d) { return dynamic_cast<dlgBusqueda*>(d) ? wxID_CANCEL : wxID_OK; });
  Comando(&a, dlgApertura::kIdBuscar);
  EXPECT_EQ(a.clienteid, 0);
  EXPECT_EQ(a.txtClave->GetValue(), "SJ");
  EXPECT_TRUE(a.txtNombre->GetValue().IsEmpty());
  EXPECT_EQ(a.grid->GetNumberRows(), 0);
  EXPECT_EQ(a.ContratoElegido(), 0);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ContratosTest, AContractWithTwoPersonsIsSavedReopenedAndChanged) {
  dlgApertura a(nullptr);
  a.txtClave->SetValue(kClave);
  Comando(&a, dlgApertura::kIdBuscar);
  ASSERT_EQ(a.clienteid, 1);
  bool abierto = false;
  hook.Handle([&](wxDialog* dialogo) {
    auto* c = dynamic_cast<dlgContrato*>(dialogo);
    abierto = c != nullptr;
    if (!c) return wxID_CANCEL;
    // New: the user as promoter, a number, nothing but the product to pick.
    EXPECT_EQ(c->contrato.promotor, "ADM");
    EXPECT_FALSE(c->txtNoContrato->GetValue().IsEmpty());
    EXPECT_FALSE(c->txtMonto->IsEnabled());
    EXPECT_TRUE(c->cbProducto->IsEnabled());
    // A contract needs a product (and a promoter) before it is saved.
    Comando(c, dlgContrato::kIdGuardar);
    EXPECT_EQ(Boxes(), Cajas{"Error: No ha especificado el Producto"});

    CambiaFecha(c->dpFechaContrato, 2025, 3, 1);
    Elige(c->cbProducto, "IN INVERSION A PLAZO FIJO");
    EXPECT_TRUE(c->txtMonto->IsEnabled());
    EXPECT_EQ(FechaDe(c->dpVencimiento).iso, std::string("2025-05-31"));  // 91 days, the product's term
    EXPECT_EQ(c->txtTasa->GetValue(), "8.50");
    EXPECT_EQ(c->cbEstatus->GetValue(), "VIGENTE");
    c->txtMonto->SetValue("50,000");
    c->txtTasa->SetValue("4.125");
    Elige(c->cbAccion, "Reinversion de Capital+Interes");
    hook.Handle(Persona("MARIA", "60"));
    Comando(c, dlgContrato::kIdNuevoBeneficiario);
    hook.Handle(Persona("PEDRO", "40"));
    Comando(c, dlgContrato::kIdNuevoBeneficiario);
    EXPECT_EQ(Boxes(), (Cajas{"Pregunta: Registrar ?", "Pregunta: Registrar ?"}));
    EXPECT_EQ(c->grid->GetNumberRows(), 2);
    EXPECT_EQ(c->grid->GetCellValue(1, 1), "PEDRO LOPEZ ");
    EXPECT_EQ(c->grid->GetCellValue(1, 2), "40.00");
    Comando(c, dlgContrato::kIdGuardar);
    return wxID_OK;
  });
  Comando(&a, dlgApertura::kIdNuevo);
  ASSERT_TRUE(abierto);
  EXPECT_EQ(Boxes(), kGuardado);
  const std::string id = Scalar("select max(contratoid) from contrato where clienteid = 1");
  EXPECT_EQ(Scalar("select concat_ws('|', producto, promotor, usuario, fechacontrato, fechavencimiento, monto, tasa, "
                   "accionvencimiento, fechaultimopago, estatuscontratoid) from contrato where contratoid = " + id),
            "IN|ADM|ADM|2025-03-01|2025-05-31|50000.00|4.125000|3|2025-03-01|4");
  EXPECT_EQ(Rows("select nombre, paterno, rfc, parentesco, porcentaje, clienteid, estadoid > 0, coloniaid > 0 "
                 "from beneficiario where contratoid = " + id + " order by beneficiarioid"),
            (Tabla{{"MARIA", "LOPEZ", "LOMA900101", "HIJO", "60.00", "1", "t", "t"},
                   {"PEDRO", "LOPEZ", "LOMA900101", "HIJO", "40.00", "1", "t", "t"}}));
  // The list shows it, chosen by nobody.
  ASSERT_EQ(a.grid->GetNumberRows(), 1);
  EXPECT_EQ(a.ContratoElegido(), 0);

  // Reopened: its values, its persons; the second person changed, the first
  // removed; the rate keeps its digits.
  Exec("UPDATE contrato SET estatuscontratoid = 5 WHERE contratoid = " + id);
  Clic(a.grid, 0);
  hook.Handle([&](wxDialog* dialogo) {
    auto* c = dynamic_cast<dlgContrato*>(dialogo);
    if (!c) return wxID_CANCEL;
    EXPECT_EQ(c->txtMonto->GetValue(), "50,000.00");
    EXPECT_EQ(c->txtTasa->GetValue(), "4.125");
    EXPECT_EQ(c->cbProducto->GetValue(), "IN INVERSION A PLAZO FIJO");
    EXPECT_EQ(c->cbAccion->GetSelection(), 3);
    EXPECT_EQ(c->grid->GetNumberRows(), 2);
    EXPECT_TRUE(c->txtMonto->IsEnabled());
    // Saving with nothing changed writes nothing and says nothing.
    CallLog log;
    Comando(c, dlgContrato::kIdGuardar);
    EXPECT_TRUE(Boxes().empty());
    for (const std::string& s : log.sent) EXPECT_EQ(s.find("ucontrato"), std::string::npos) << s;

    // PEDRO at 100 beside MARIA's 60: refused, naming the total; with MARIA
    // removed, taken.
    auto pedroAl100 = [](wxDialog* d) {
      auto* b = dynamic_cast<dlgBeneficiario*>(d);
      if (!b) return wxID_CANCEL;
      EXPECT_EQ(b->txtNombre->GetValue(), "PEDRO");
      EXPECT_EQ(b->cbColonia->GetValue(), "ZONA CENTRO");
      b->txtPorcentaje->SetValue("100");
      Comando(b, dlgBeneficiario::kIdGuardar);
      return wxID_OK;
    };
    Clic(c->grid, 1);
    hook.Handle(pedroAl100);
    Comando(c, dlgContrato::kIdEditarBeneficiario);
    EXPECT_EQ(Boxes(), (Cajas{"Pregunta: Registrar ?", "Error: Los porcentajes de los beneficiarios del contrato "
                                                       "suman 160.00: no pueden pasar de 100"}));
    EXPECT_EQ(c->grid->GetCellValue(1, 2), "40.00");
    Clic(c->grid, 0);
    Comando(c, dlgContrato::kIdEliminarBeneficiario);
    Clic(c->grid, 0);
    hook.Handle(pedroAl100);
    Comando(c, dlgContrato::kIdEditarBeneficiario);
    EXPECT_EQ(c->grid->GetNumberRows(), 1);
    EXPECT_EQ(c->grid->GetCellValue(0, 0), "1");
    EXPECT_EQ(c->grid->GetCellValue(0, 2), "100.00");
    c->txtTasa->SetValue("4.3125");
    Boxes();
    Comando(c, dlgContrato::kIdGuardar);
    return wxID_OK;
  });
  Comando(&a, dlgApertura::kIdEditar);
  EXPECT_EQ(Boxes(), kGuardado);
  EXPECT_EQ(Scalar("select tasa from contrato where contratoid = " + id), "4.312500");
  EXPECT_EQ(Rows("select nombre, porcentaje from beneficiario where contratoid = " + id),
            (Tabla{{"PEDRO", "100.00"}}));
}

TEST_F(ContratosTest, TheProductsClassificationDecidesWhichTermsMayBeTyped) {
  dlgContrato c(nullptr, 1, 0, Contrato());
  CambiaFecha(c.dpFechaContrato, 2025, 3, 1);
  struct Caso {
    const char* producto;
    bool fecha, vencimiento, monto, tasa, accion, eje;
    const char* estatus;
    const char* fechaVencimiento;  // the contract date plus the product's term
  };
  const Caso casos[] = {
      {"IN INVERSION A PLAZO FIJO", true, true, true, true, true, true, "VIGENTE", "2025-05-31"},
      {"AH AHORRO A LA VISTA", true, false, false, false, false, false, "ACTIVO", "2025-03-01"},
      {"AR ARRENDAMIENTO", true, true, true, true, false, false, "ACTIVO", "2026-03-01"},
      {"PS PARTE SOCIAL", false, false, false, false, false, false, "ACTIVO", "2025-03-01"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.producto);
    Elige(c.cbProducto, W(k.producto));
    EXPECT_EQ(c.dpFechaContrato->IsEnabled(), k.fecha);
    EXPECT_EQ(c.dpVencimiento->IsEnabled(), k.vencimiento);
    EXPECT_EQ(c.txtMonto->IsEnabled(), k.monto);
    EXPECT_EQ(c.txtTasa->IsEnabled(), k.tasa);
    EXPECT_EQ(c.cbAccion->IsEnabled(), k.accion);
    EXPECT_EQ(c.cbCuentaEje->IsEnabled(), k.eje);
    EXPECT_FALSE(c.txtNoContrato->IsEnabled());
    EXPECT_EQ(c.cbEstatus->GetValue(), k.estatus);
    EXPECT_EQ(FechaDe(c.dpVencimiento).iso, std::string(k.fechaVencimiento));
  }
  // Without a promoter nothing is saved.
  c.contrato.promotor.Clear();
  Comando(&c, dlgContrato::kIdGuardar);
  EXPECT_EQ(Boxes(), Cajas{"Error: No ha especificado el Promotor"});
  EXPECT_EQ(Count("from contrato"), 0);
}

// "Cta Eje ligada:" offers the member's open savings contracts: a new
// investment saves the one chosen; one in force, its terms read-only, may
// still change it, and "<NO APLICA>" leaves it to the yield product's
// contract.
TEST_F(ContratosTest, AnInvestmentIsLinkedToOneOfTheMembersSavingsContracts) {
  const int ahorro = NuevoContrato("AH", "2025-01-01", "2025-01-01", "0", "0", 1);
  const int cerrado = NuevoContrato("AH", "2025-01-01", "2025-01-01", "0", "0", 3);
  NuevoContrato("PS", "2025-01-01", "2025-01-01", "0", "0", 1);
  const wxString cuenta = "AH " + wxString::FromUTF8(Scalar("select lpad(nocontrato::text, 6, '0') from contrato "
                                                             "where contratoid = " + std::to_string(ahorro)));
  long id = 0;
  {
    dlgContrato c(nullptr, 1, 0, Contrato());
    Elige(c.cbProducto, "IN INVERSION A PLAZO FIJO");
    ASSERT_EQ(c.cbCuentaEje->GetCount(), 2u);  // not the cancelled one, nor the share capital
    EXPECT_EQ(c.cbCuentaEje->GetString(0), "<NO APLICA>");
    EXPECT_EQ(c.cbCuentaEje->GetString(1), cuenta);
    EXPECT_TRUE(c.cbCuentaEje->IsEnabled());
    c.txtMonto->SetValue("10,000.00");
    Elige(c.cbCuentaEje, cuenta);
    Comando(&c, dlgContrato::kIdGuardar);
    EXPECT_EQ(Boxes(), kGuardado);
    id = std::stol(Scalar("select max(contratoid) from contrato"));
    EXPECT_EQ(Scalar("select cuentaeje || '|' || estatuscontratoid from contrato where contratoid = " +
                     std::to_string(id)),
              std::to_string(ahorro) + "|4");
  }
  // Paid in, its terms are the system's; the account it pays into is what
  // the window still lets change on it, and its save goes through.
  Exec("select fdeposito(utransaccionid(1), 1, 0, " + std::to_string(id) +
       ", 'ADM', current_date, '', 10000, 0, '')");
  Contrato guardado;
  guardado.contratoid = static_cast<int>(id);
  guardado.LoadById();
  dlgContrato c(nullptr, 1, id, guardado);
  EXPECT_EQ(c.cbCuentaEje->GetValue(), cuenta);
  EXPECT_TRUE(c.cbCuentaEje->IsEnabled());
  EXPECT_FALSE(c.txtMonto->IsEnabled());
  Elige(c.cbCuentaEje, "<NO APLICA>");
  Comando(&c, dlgContrato::kIdGuardar);
  EXPECT_EQ(Boxes(), kGuardado);
  EXPECT_EQ(Scalar("select cuentaeje || '|' || monto || '|' || saldo from contrato where contratoid = " +
                   std::to_string(id)),
            "0|10000.00|10000.00");
  EXPECT_NE(cerrado, 0);
}

TEST_F(ContratosTest, AFailedWriteOfTheSecondPersonLeavesNothingAndTheEditorOpen) {
  // The server refuses a person called FALLA.
  Exec("CREATE FUNCTION prueba_falla() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
       "IF NEW.nombre = 'FALLA' THEN RAISE EXCEPTION 'persona rechazada'; END IF; RETURN NEW; END $$");
  Exec("CREATE TRIGGER prueba_falla BEFORE INSERT ON beneficiario FOR EACH ROW EXECUTE FUNCTION prueba_falla()");
  dlgCuentasContratos v(nullptr, 1);
  EXPECT_EQ(v.grid->GetNumberRows(), 0);
  const long long contratos = Count("from contrato");
  bool abierto = false;
  hook.Handle([&](wxDialog* dialogo) {
    auto* c = dynamic_cast<dlgContrato*>(dialogo);
    abierto = c != nullptr;
    if (!c) return wxID_CANCEL;
    Elige(c->cbProducto, "AH AHORRO A LA VISTA");
    hook.Handle(Persona("MARIA", "50"));
    Comando(c, dlgContrato::kIdNuevoBeneficiario);
    hook.Handle(Persona("FALLA", "50"));
    Comando(c, dlgContrato::kIdNuevoBeneficiario);
    Boxes();
    Comando(c, dlgContrato::kIdGuardar);
    const Cajas cajas = Boxes();
    EXPECT_EQ(cajas.size(), 2u);
    EXPECT_NE(cajas.back().find("persona rechazada"), std::string::npos) << cajas.back();
    EXPECT_EQ(gNivelTransaccion, 0);
    EXPECT_EQ(Count("from contrato"), contratos);
    EXPECT_EQ(Count("from beneficiario"), 0);
    // The editor keeps the input: once the server accepts, one save
    // writes everything once.
    EXPECT_TRUE(c->contrato.isNew);
    EXPECT_EQ(gBeneficiarios.size(), 2u);
    EXPECT_EQ(gBeneficiarios[0].beneficiarioid, 0);
    Exec("DROP TRIGGER prueba_falla ON beneficiario");
    Comando(c, dlgContrato::kIdGuardar);
    EXPECT_EQ(Boxes(), kGuardado);
    return wxID_OK;
  });
  Comando(&v, dlgCuentasContratos::kIdNuevo);
  ASSERT_TRUE(abierto);
  EXPECT_EQ(Count("from contrato"), contratos + 1);
  EXPECT_EQ(Rows("select nombre from beneficiario order by beneficiarioid"), (Tabla{{"MARIA"}, {"FALLA"}}));
  EXPECT_EQ(v.grid->GetNumberRows(), 1);
}

TEST_F(ContratosTest, TheRelatedPersonEditorFollowsTheAddressAndTheMemberItNames) {
  Contrato contrato;
  contrato.Reset();
  gBeneficiarios.clear();
  dlgBeneficiario b(nullptr, contrato, -1);
  EXPECT_EQ(b.cbMunicipio->GetCount(), 0u);
  EXPECT_GT(b.cbEstado->GetCount(), 0u);

  // A state change empties municipality and colony, a municipality change
  // the colony.
  Elige(b.cbEstado, "AGUASCALIENTES");
  Elige(b.cbMunicipio, "AGUASCALIENTES");
  Elige(b.cbColonia, "ZONA CENTRO");
  EXPECT_EQ(b.txtCP->GetValue(), "20000");
  EXPECT_GT(b.beneficiario.coloniaid, 0);
  Elige(b.cbMunicipio, "AGUASCALIENTES");
  EXPECT_EQ(b.beneficiario.coloniaid, 0);
  EXPECT_TRUE(b.cbColonia->GetValue().IsEmpty());
  Elige(b.cbColonia, "ZONA CENTRO");
  Elige(b.cbEstado, "BAJA CALIFORNIA");
  EXPECT_EQ(b.beneficiario.municipioid, 0);
  EXPECT_EQ(b.beneficiario.coloniaid, 0);
  EXPECT_EQ(b.cbColonia->GetCount(), 0u);

  // A cancelled member search leaves the form as it was.
  b.txtNombre->SetValue("ANA");
  b.txtClave->SetValue("");
  const int estado = b.beneficiario.estadoid;
  hook.Handle([](wxDialog*) { return wxID_CANCEL; });
  Comando(&b, dlgBeneficiario::kIdBuscar);
  EXPECT_EQ(b.txtNombre->GetValue(), "ANA");
  EXPECT_EQ(b.cbEstado->GetValue(), "BAJA CALIFORNIA");
  EXPECT_EQ(b.beneficiario.estadoid, estado);

  // A key: the member's names and address.
  b.txtClave->SetValue("sj000100");
  Comando(&b, dlgBeneficiario::kIdBuscar);
  EXPECT_EQ(b.txtNombre->GetValue(), W("MARÍA GUADALUPE"));
  EXPECT_EQ(b.txtMaterno->GetValue(), W("PEÑA"));
  EXPECT_EQ(b.cbColonia->GetValue(), "ZONA CENTRO");
  EXPECT_GT(b.beneficiario.coloniaid, 0);

  // A key that names no member is refused at the save.
  b.txtRFC->SetValue("PEPM850709");
  b.txtRelacion->SetValue("MADRE");
  b.txtClave->SetValue("NOEXISTE");
  Comando(&b, dlgBeneficiario::kIdGuardar);
  EXPECT_EQ(Boxes(), (Cajas{"Pregunta: Registrar ?", "Error: Cliente no encontrado"}));
  EXPECT_TRUE(gBeneficiarios.empty());
  EXPECT_FALSE(contrato.modified);
  b.txtClave->SetValue(kClave);
  Comando(&b, dlgBeneficiario::kIdGuardar);
  EXPECT_EQ(Boxes(), Cajas{"Pregunta: Registrar ?"});
  ASSERT_EQ(gBeneficiarios.size(), 1u);
  EXPECT_EQ(gBeneficiarios[0].clienteid, 1);
  EXPECT_TRUE(contrato.modified);
}

// ---------------------------------------------------------------- printed documents

// Each contract prints as what it is, with its beneficiaries; an
// investment's total at maturity is net of the ISR the maturity withholds.
// 50,000.00 at 8 % over 91 days, ISR 0.97 % with nothing exempt (the demo
// branch): gross 50000 x 0.08 x 91 / 360 = 1,011.11, ISR 50000 x 0.0097 x
// 91 / 365 = 120.92, net 890.19, total 50,890.19.
TEST_F(ContratosTest, TheInvestmentContractAndTheLeasingTablePrintAsMarkup) {
  Exec("update sucursal set tasaisr = 0.97, parteexentaisr = 0 where sucursalid = 1");
  const int inversion = NuevoContrato("IN", "2025-01-01", "2025-04-02", "50000", "8");
  const int arrendamiento = NuevoContrato("AR", "2025-01-15", "2026-01-15", "12000", "12");
  const int ahorro = NuevoContrato("AH", "2025-01-01", "2025-01-01", "0", "0", 1);
  Exec("update contrato set cuentaeje = " + std::to_string(ahorro) + " where contratoid = " +
       std::to_string(inversion));
  for (const char* persona : {"'ANA', 'PEREZ', 60, 'HIJA'", "'LUIS', 'PEREZ', 40, 'HIJO'",
                              "'JUAN', 'REFERENCIA', 0, 'AMIGO'"})
    Exec("insert into beneficiario(contratoid, nombre, paterno, porcentaje, parentesco, coloniaid, municipioid, "
         "estadoid, rfc) select " + std::to_string(ahorro) + ", " + persona + ", c.coloniaid, m.municipioid, "
         "m.estadoid, 'X' from colonia c join municipio m using (municipioid) order by c.coloniaid limit 1");
  dlgCuentasContratos v(nullptr, 1);
  ASSERT_EQ(v.grid->GetNumberRows(), 3);
  { std::ofstream("contratoinversionf.pdf") << "de una corrida anterior"; }
  Clic(v.grid, 0);
  ASSERT_EQ(v.ContratoElegido(), inversion);
  Comando(&v, dlgCuentasContratos::kIdContrato);
  EXPECT_TRUE(Boxes().empty());
  ASSERT_EQ(opener.opened, std::vector<wxString>{"contratoinversionf.pdf"});
  const std::string texto = PdftotextOf(WorkFile("contratoinversionf.pdf"));
  for (const char* parte : {"CONTRATO DE INVERSIÓN", "PÉREZ PEÑA", "50,000.00", "1,011.11", "120.92", "890.19",
                            "50,890.19", "02/04/2025", "AH " /* the linked account */})
    EXPECT_NE(texto.find(parte), std::string::npos) << parte << "\n" << texto;
  EXPECT_EQ(texto.find("51,011.11"), std::string::npos) << texto;
  EXPECT_FALSE(wxFileExists("contratoinversion.fdf"));

  // The savings contract: no term, no interest at maturity; its
  // beneficiaries with their percentages (a reference at 0 % is none).
  Clic(v.grid, 2);
  ASSERT_EQ(v.ContratoElegido(), ahorro);
  Comando(&v, dlgCuentasContratos::kIdContrato);
  const std::string cuenta = PdftotextOf(WorkFile("contratoinversionf.pdf"));
  for (const char* parte : {"CONTRATO DE AHORRO", "ANA PEREZ", "HIJA / 60.00 %", "LUIS PEREZ", "HIJO / 40.00 %"})
    EXPECT_NE(cuenta.find(parte), std::string::npos) << parte << "\n" << cuenta;
  for (const char* ausente : {"INVERSIÓN", "Plazo", "vencimiento", "REFERENCIA"})
    EXPECT_EQ(cuenta.find(ausente), std::string::npos) << ausente << "\n" << cuenta;

  // The leasing table: its rows from the database.
  dlgApertura a(nullptr);
  a.txtClave->SetValue(kClave);
  Comando(&a, dlgApertura::kIdBuscar);
  Clic(a.grid, 1);
  ASSERT_EQ(a.ContratoElegido(), arrendamiento);
  Comando(&a, dlgApertura::kIdTablaArrendamiento);
  ASSERT_EQ(opener.opened.back(), "tabla_arr.pdf");
  const std::string tabla = PdftotextOf(WorkFile("tabla_arr.pdf"));
  for (const char* parte : {"TABLA DE ARRENDAMIENTO", "1,066.19", "946.19", "1,055.58", "10.56", "12,000.00"})
    EXPECT_NE(tabla.find(parte), std::string::npos) << parte << "\n" << tabla;
}

TEST_F(ContratosTest, OnTheFillRouteTheContractFillsTheInstalledTemplate) {
  const int inversion = NuevoContrato("IN", "2025-01-01", "2025-04-02", "50000", "8");
  Exec("UPDATE formatodocumento SET tipoformato = 1 WHERE documento = 'contratoinversion'");
  // No template: the message, the data file left for a look, nothing opened.
  EXPECT_EQ(PrintContractForm(kFormaContratoInversion, inversion, nullptr), "");
  EXPECT_EQ(Boxes(), Cajas{"Error: Error al generar formato, Verifique !!!"});
  EXPECT_TRUE(wxFileExists("contratoinversion.fdf"));
  EXPECT_TRUE(opener.opened.empty());

  // The tests' template (fields "nombre" and "ciudad") installed as the
  // contract's: the member's name reads back from the filled field.
  ASSERT_TRUE(wxCopyFile(wxString(VESKO_FORMAS_PRUEBA) + "/prueba.pdf", "contratoinversion.pdf"));
  EXPECT_EQ(PrintContractForm(kFormaContratoInversion, inversion, nullptr), "contratoinversionf.pdf");
  EXPECT_TRUE(Boxes().empty());
  const std::string campos =
      CommandOutput("pdftk '" + WorkFile("contratoinversionf.pdf") + "' dump_data_fields_utf8 2>/dev/null");
  EXPECT_NE(campos.find("FieldValue: " + Utf8(W("MARÍA GUADALUPE PÉREZ PEÑA"))), std::string::npos) << campos;
  // Nothing for an unknown contract.
  EXPECT_EQ(PrintContractForm(kFormaContratoInversion, 0, nullptr), "");
  EXPECT_EQ(Boxes(), Cajas{"Error: Error al generar formato, Verifique !!!"});
}

}  // namespace
