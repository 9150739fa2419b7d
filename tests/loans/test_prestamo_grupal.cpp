// The group loan window: its rules by themselves (status lists, member loan
// numbers, schedule dates), a new group loan captured and saved as one loan
// per member, the group loan reopened and changed, and the save that fails
// on one member and writes nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include <wx/checkbox.h>
#include <wx/grid.h>

#include "../members_windows_fixture.h"
#include "loans/dlgaval.h"
#include "loans/dlggarantia.h"
#include "loans/dlgprestamogi.h"
#include "loans/dlgprestamogrupal.h"
#include <wx/notebook.h>
#include "members/listas.h"

namespace {

using Textos = std::vector<wxString>;

wxString Dia(const wxDatePickerCtrl* picker) { return picker->GetValue().Format("%d/%m/%Y"); }

// ---------------------------------------------------------------- rules

TEST(PrestamoGrupalReglas, StatusListsByTheLoadedStatus) {
  struct Caso {
    bool nuevo;
    int cargado;
    std::vector<int> ofrecidos;
    bool bloqueado;
  };
  const Caso casos[] = {
      {true, 0, {1, 2}, false},  {false, 1, {2, 7}, false},
      {false, 2, {5}, false},    {false, 5, {1, 2, 3, 4, 5, 6, 7, 8, 9}, true},
      {false, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}, true},
      {false, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}, true},  // a loan that was not found
  };
  for (const Caso& c : casos) {
    std::vector<int> ofrecidos;
    for (int id = 1; id <= 9; ++id)
      if (EstatusGrupalOfrecido(c.nuevo, c.cargado, id)) ofrecidos.push_back(id);
    EXPECT_EQ(ofrecidos, c.ofrecidos) << c.nuevo << " " << c.cargado;
    EXPECT_EQ(EstatusGrupalBloqueado(c.nuevo, c.cargado), c.bloqueado) << c.nuevo << " " << c.cargado;
  }
}

TEST(PrestamoGrupalReglas, MemberLoanNumbers) {
  struct Caso {
    bool nuevo;
    int inicial;
    bool bloqueado;
    int estatus;
    const char* referencia;
    const char* esperado;
  };
  const Caso casos[] = {
      {true, 0, false, 1, "", ""},              // a request has no number
      {true, 0, false, 2, "ABC", "ABC-3"},
      {true, 0, false, 2, "abc  ", "ABC-3"},    // upper case, trailing blanks dropped
      {false, 1, false, 2, "GRP-01-000009", "GRP-01-000009-3"},
      {false, 1, false, 7, "", ""},
      {false, 2, false, 2, "GRP-01-000004", "PROPIO-3"},  // stays authorised: its own
      {false, 2, false, 5, "", ""},             // cancelled: choosing 5 emptied the reference
      {false, 5, true, 5, "GRP-01-00", "PROPIO-3"},       // locked: each keeps its own
      {false, 3, true, 3, "GRP", "PROPIO-3"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(NumeroIntegrante(c.nuevo, c.inicial, c.bloqueado, c.estatus, c.referencia, "3", "PROPIO-3"), c.esperado)
        << c.nuevo << " " << c.inicial << " " << c.estatus << " '" << c.referencia << "'";

  EXPECT_EQ(ReferenciaDeNumero("GRP-01-000004-3", 3), "GRP-01-000004");
  EXPECT_EQ(ReferenciaDeNumero("GRP-01-000004-13", 3), "GRP-01-000004-13");
  EXPECT_EQ(ReferenciaDeNumero("IND-01-000004", 7), "IND-01-000004");
  EXPECT_EQ(ReferenciaDeNumero("", 0), "");
}

TEST(PrestamoGrupalReglas, ScheduleDates) {
  struct Caso {
    Fecha entrega;
    int n, p;
    const char* vencimiento;
    const char* primerPago;
  };
  const Caso casos[] = {
      {Fecha(2019, 1, 15), 12, 14, "02/07/2019", "29/01/2019"},
      {Fecha(2019, 3, 20), 4, 30, "18/07/2019", "19/04/2019"},
      {Fecha(2019, 1, 1), 12, 14, "18/06/2019", "15/01/2019"},
      {Fecha(2019, 12, 20), 12, 0, "20/12/2019", "20/12/2019"},  // no period yet
      {Fecha(2020, 2, 15), 1, 15, "01/03/2020", "01/03/2020"},   // leap year
  };
  for (const Caso& c : casos) {
    const FechasProgramadas f = CalculaFechasGrupo(c.entrega, c.n, c.p);
    EXPECT_STREQ(f.vencimiento.dmy, c.vencimiento) << c.entrega.dmy << " " << c.n << " x " << c.p;
    EXPECT_STREQ(f.primerPago.dmy, c.primerPago) << c.entrega.dmy << " " << c.n << " x " << c.p;
  }
}

// ---------------------------------------------------------------- the window

class PrestamoGrupalTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    Exec("delete from prestamo");
    Exec("insert into productoa(clave, descripcion, finalidad, productop, tasanormal, tasamoratorio, clasificacion, "
         "activo) values ('TG1', 'PRUEBA GRUPAL', 2, 'AH', 4.125, 9, 2, 1), "
         "('TGI', 'PRUEBA GRUPAL INACTIVO', 1, '', 3, 6, 2, 0), ('TC1', 'PRUEBA COMERCIAL', 1, '', 3, 6, 1, 1)");
    // Three members with keys, in the group with the numbers 1 to 3
    // (marked), and one unmarked member that the group loan leaves out.
    for (int id : {11, 12, 13, 14}) {
      Exec("insert into cliente select (jsonb_populate_record(null::cliente, to_jsonb(c) || "
           "jsonb_build_object('clienteid', " + std::to_string(id) + ", 'clave', 'GR" + std::to_string(id) +
           "', 'paterno', 'SOCIA', 'materno', 'GRUPO', 'nombre', 'NUMERO " + std::to_string(id) +
           "'))).* from cliente c where clienteid = 1");
    }
    grupo = std::stoi(Scalar("select igrupo(1, 'LAS ROSAS', 4, '09:00')"));
    for (int i = 1; i <= 4; ++i)
      Exec("select iintegrante(" + std::to_string(10 + i) + ", " + G() + ", " + std::to_string(i) + ", " +
           (i < 4 ? "1" : "0") + ")");
    // LOS PINOS has one member, unmarked: no one takes part in its loans.
    const std::string pinos = Scalar("select igrupo(1, 'LOS PINOS', 1, '10:00')");
    Exec("select iintegrante(14, " + pinos + ", 1, 0)");
    LoadProductosA();
    LoadGrupos();
    gAvales.clear();
    gGarantias.clear();
    gMinistraciones.clear();
  }
  std::string G() const { return std::to_string(grupo); }
  // The counters of request and loan numbers.
  std::string Folios() { return Scalar("select coalesce(string_agg(concepto || '=' || ultimo, ',' order by concepto), '') from foliocredito"); }

  static void Celda(wxGrid* g, int fila, int col, const wxString& valor) {
    g->SetCellValue(fila, col, valor);
    wxGridEvent e(g->GetId(), wxEVT_GRID_CELL_CHANGED, g, fila, col);
    g->GetEventHandler()->ProcessEvent(e);
  }

  // A new group loan of LAS ROSAS captured through the controls, with the
  // amounts 1500, 2000 and 2500.50.
  void Captura(dlgPrestamoGrupal& d, const char* estatus) {
    Elige(d.cbGrupo, "LAS ROSAS");
    Elige(d.cbProducto, "PRUEBA GRUPAL");
    Elige(d.cbEstatus, estatus);
    Elige(d.cbCondicionPago, "DESCUENTO VIA NOMINA");
    Elige(d.cbTasa, "TASA FIJA");
    d.txtNoAmortizaciones->SetValue("16");
    d.txtPeriodoDias->SetValue("7");
    CambiaFecha(d.dpFechaEntrega, 2025, 3, 3);
    Celda(d.grid, 0, dlgPrestamoGrupal::kColMonto, "1500");
    Celda(d.grid, 1, dlgPrestamoGrupal::kColMonto, "2,000");
    Celda(d.grid, 2, dlgPrestamoGrupal::kColMonto, "2500.5");
    d.grid->SetCellValue(0, dlgPrestamoGrupal::kColIntegrante, "PRESIDENTE(A)");
  }

  // The member loans as stored: member, amount, number, request, role,
  // rate type, group, group line, maturity.
  std::string Prestamos() {
    return Scalar("select string_agg(clienteid || '|' || monto || '|' || noprestamo || '|' || nosolicitud || '|' || "
                  "tipointegranteid || '|' || tasaid || '|' || grupoid || '|' || (integranteid = (select i.integranteid "
                  "from integrante i where i.grupoid = p.grupoid and i.clienteid = p.clienteid)) || '|' || "
                  "fechavencimiento || '|' || estatus, ' ; ' order by prestamoid) from prestamo p");
  }

  // A group loan of LAS ROSAS in status `estatus` stored directly, request
  // 40: the loans of members 11 and 12; returns the first one's id.
  int GrupoGuardado(int estatus) {
    int primero = 0;
    for (int c : {11, 12}) {
      const int id = std::stoi(Scalar(
          "insert into prestamo(sucursalid, producto, gestor, usuario, promotor, grupoid, integranteid, clienteid, "
          "estatus, finalidad, condicionpago, fondeoid, tasaid, monto, garantialiquida, noamortizaciones, "
          "periododias, tasanormal, tasamoratorio, fechaentrega, fechavencimiento, fechaprimerpago, fecha, "
          "nosolicitud, ciclo, calificacionburo, calificacionscoring, tipointegranteid) values (1, 'TG1', 'ADM', "
          "'ADM', 'ADM', " + G() + ", (select integranteid from integrante where clienteid = " + std::to_string(c) +
          "), " + std::to_string(c) + ", " + std::to_string(estatus) + ", 2, 2, 1, 1, 1000 * " + std::to_string(c - 10) +
          ", 100, 16, 7, 4.125, 9, '2025-03-03', '2025-06-23', '2025-03-10', '2025-03-01', 40, 1, 0, 50, 4) "
          "returning prestamoid"));
      if (!primero) primero = id;
    }
    return primero;
  }
  static void Clic(wxGrid* g, int fila) {
    wxGridEvent e(g->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, g, fila, 0);
    g->GetEventHandler()->ProcessEvent(e);
  }
  // A guarantor found by member key, through the guarantor editor.
  void NuevoAval(dlgPrestamoGI& d, const char* clave) {
    hook.Handle([clave](wxDialog* w) -> int {
      auto* a = dynamic_cast<dlgAval*>(w);
      EXPECT_NE(a, nullptr);
      if (!a) return wxID_CANCEL;
      a->txtClave->ChangeValue(clave);
      Comando(a, dlgAval::kIdBuscarCliente);
      a->txtRFC->ChangeValue("xaxx010101000");
      a->txtParentesco->ChangeValue("vecina");
      Comando(a, dlgAval::kIdGuardar);
      return wxID_OK;
    });
    Comando(&d, dlgPrestamoGI::kIdNuevoAval);
  }

  int grupo = 0;
};

TEST_F(PrestamoGrupalTest, ANewGroupLoanIsSavedAsOneLoanPerMember) {
  gAvales[0] = Aval();  // left over by an earlier loan
  dlgPrestamoGrupal d(nullptr, -1);
  EXPECT_EQ(d.GetTitle(), "Prestamo grupal");
  EXPECT_TRUE(gAvales.empty());
  EXPECT_EQ(Entradas(d.cbEstatus), Textos({"SOLICITUD", "AUTORIZADO"}));
  // Active products of classification 2, in key order.
  EXPECT_EQ(Entradas(d.cbProducto), Textos({"GRUPAL INTERES GLOBAL", "PRUEBA GRUPAL"}));
  EXPECT_EQ(Entradas(d.cbGrupo), Textos({"LAS ROSAS", "LOS PINOS"}));
  EXPECT_EQ(d.cbPromotor->GetValue(), "ADMINISTRADOR DEL SISTEMA");
  EXPECT_FALSE(d.txtPeriodoDias->IsEnabled());
  EXPECT_TRUE(d.cbGrupo->IsEnabled());

  // A group without a marked member lists nobody and says where members
  // are marked; the window goes on.
  Elige(d.cbGrupo, "LOS PINOS");
  EXPECT_EQ(d.grid->GetNumberRows(), 0);
  EXPECT_EQ(d.txtMonto->GetValue(), "0.00");
  ASSERT_EQ(hook.records.size(), 1u);
  EXPECT_EQ(hook.Boxes()[0], "Aviso: El grupo LOS PINOS no tiene integrantes marcados para el préstamo: se marcan "
                             "en Promoción → Grupos.");
  EXPECT_TRUE(hook.records[0].style & wxICON_WARNING);
  // Choosing the group lists its marked members with their look-ups.
  hook.records.clear();
  Elige(d.cbGrupo, "LAS ROSAS");
  EXPECT_TRUE(hook.records.empty());
  ASSERT_EQ(d.grid->GetNumberRows(), 3);
  EXPECT_EQ(d.grid->GetCellValue(2, dlgPrestamoGrupal::kColClave), "GR13");
  EXPECT_EQ(d.grid->GetCellValue(2, dlgPrestamoGrupal::kColNombre), "SOCIA GRUPO NUMERO 13");
  EXPECT_EQ(d.grid->GetCellValue(0, dlgPrestamoGrupal::kColMonto), "0.00");
  EXPECT_EQ(d.grid->GetCellValue(0, dlgPrestamoGrupal::kColIntegrante), "INTEGRANTE");  // the last role
  EXPECT_EQ(d.grid->GetCellValue(0, dlgPrestamoGrupal::kColScoring), "50");
  EXPECT_EQ(d.grid->GetCellValue(0, dlgPrestamoGrupal::kColCiclo), "1");
  EXPECT_EQ(d.txtMonto->GetValue(), "0.00");
  EXPECT_FALSE(d.grid->IsReadOnly(0, dlgPrestamoGrupal::kColMonto));
  EXPECT_TRUE(d.grid->IsReadOnly(0, dlgPrestamoGrupal::kColNombre));

  Captura(d, "AUTORIZADO");
  EXPECT_EQ(d.txtMonto->GetValue(), "6,000.50");
  EXPECT_EQ(d.grid->GetCellValue(1, dlgPrestamoGrupal::kColMonto), "2,000.00");
  EXPECT_EQ(d.grid->GetCellValue(1, dlgPrestamoGrupal::kColReciprocidad), "200.00");  // 10% of 2,000.00
  EXPECT_EQ(d.txtTasaNormal->GetValue(), "4.125");
  EXPECT_EQ(d.cbFinalidad->GetValue(), "CONSUMO");
  EXPECT_EQ(Dia(d.dpFechaVencimiento), "23/06/2025");  // 03/03/2025 + 16 x 7
  EXPECT_EQ(Dia(d.dpFechaPrimerPago), "10/03/2025");
  // No number is drawn before the save.
  EXPECT_TRUE(d.txtReferencia->GetValue().IsEmpty());
  const std::string folios = Folios();

  // No to "Registrar ?": nothing written, the window keeps what was typed.
  hook.Answer(wxID_NO);
  Comando(&d, dlgPrestamoGrupal::kIdGuardar);
  EXPECT_EQ(Count("from prestamo"), 0);
  EXPECT_EQ(Folios(), folios);
  EXPECT_EQ(d.grid->GetCellValue(2, dlgPrestamoGrupal::kColMonto), "2,500.50");

  hook.records.clear();
  CallLog log;
  Comando(&d, dlgPrestamoGrupal::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Pregunta: Registrar ?", "Información: Registro Exitoso"}));
  // One transaction for the whole group, the numbers drawn inside it.
  auto primero = [&](const std::string& prefijo) {
    for (size_t i = 0; i < log.sent.size(); ++i)
      if (log.sent[i].rfind(prefijo, 0) == 0) return static_cast<long>(i);
    return -1L;
  };
  EXPECT_EQ(std::count(log.sent.begin(), log.sent.end(), "BEGIN;"), 1);
  EXPECT_EQ(std::count(log.sent.begin(), log.sent.end(), "COMMIT;"), 1);
  EXPECT_LT(primero("BEGIN;"), primero("select fnosolicitudprestamosiguiente("));
  EXPECT_LT(primero("select fprestamosiguiente("), primero("select iprestamo("));
  const std::string referencia = ToLatin1(d.txtReferencia->GetValue());
  ASSERT_FALSE(referencia.empty());
  const std::string solicitud = ToLatin1(d.txtNoSolicitud->GetValue());
  EXPECT_EQ(Prestamos(), "11|1500.00|" + referencia + "-1|" + solicitud + "|1|1|" + G() + "|true|2025-06-23|2 ; " +
                             "12|2000.00|" + referencia + "-2|" + solicitud + "|4|1|" + G() + "|true|2025-06-23|2 ; " +
                             "13|2500.50|" + referencia + "-3|" + solicitud + "|4|1|" + G() + "|true|2025-06-23|2");
  EXPECT_EQ(Scalar("select count(distinct garantialiquida) from prestamo"), "3");

  // Reopened by its second member loan: the same members and amounts.
  const int segundo = std::stoi(Scalar("select prestamoid from prestamo where clienteid = 12"));
  dlgPrestamoGrupal r(nullptr, segundo);
  EXPECT_EQ(r.nuevo, 0);
  EXPECT_EQ(r.cbGrupo->GetValue(), "LAS ROSAS");
  EXPECT_FALSE(r.cbGrupo->IsEnabled());
  EXPECT_EQ(Entradas(r.cbEstatus), Textos({"CANCELADO"}));
  EXPECT_EQ(r.cbTasa->GetValue(), "TASA FIJA");
  EXPECT_EQ(ToLatin1(r.txtReferencia->GetValue()), referencia);
  EXPECT_EQ(ToLatin1(r.txtNoSolicitud->GetValue()), solicitud);
  EXPECT_EQ(r.txtMonto->GetValue(), "6,000.50");
  ASSERT_EQ(r.grid->GetNumberRows(), 3);
  EXPECT_EQ(r.grid->GetCellValue(0, dlgPrestamoGrupal::kColIntegrante), "PRESIDENTE(A)");
  EXPECT_EQ(r.grid->GetCellValue(2, dlgPrestamoGrupal::kColMonto), "2,500.50");
  EXPECT_TRUE(r.txtPeriodoDias->IsEnabled());
}

TEST_F(PrestamoGrupalTest, EditingUpdatesTheMembersAndAZeroAmountDeletesALoan) {
  {
    dlgPrestamoGrupal d(nullptr, -1);
    Captura(d, "SOLICITUD");
    Comando(&d, dlgPrestamoGrupal::kIdGuardar);
  }
  ASSERT_EQ(Count("from prestamo"), 3);
  EXPECT_EQ(Scalar("select count(*) from prestamo where noprestamo = ''"), "3");  // a request has no number
  // The member loan form's own values of the second member stay.
  Exec("update prestamo set destino = 'TIENDA', clientefinanciera = 'CF-9' where clienteid = 12");
  const std::string tercero = Scalar("select prestamoid from prestamo where clienteid = 13");
  const std::string solicitud = Scalar("select min(nosolicitud) from prestamo");

  dlgPrestamoGrupal d(nullptr, std::stoi(tercero));
  // It moves on to these; the list shows the status it has.
  EXPECT_EQ(Entradas(d.cbEstatus), Textos({"AUTORIZADO", "RECHAZADO"}));
  EXPECT_EQ(d.cbEstatus->GetValue(), "SOLICITUD");
  Celda(d.grid, 2, dlgPrestamoGrupal::kColMonto, "0");
  Celda(d.grid, 1, dlgPrestamoGrupal::kColMonto, "3000");
  d.grid->SetCellValue(1, dlgPrestamoGrupal::kColIntegrante, "TESORERO(A)");
  EXPECT_EQ(d.txtMonto->GetValue(), "4,500.00");
  Elige(d.cbEstatus, "AUTORIZADO");
  Comando(&d, dlgPrestamoGrupal::kIdGuardar);
  EXPECT_EQ(hook.Boxes().back(), "Información: Registro Exitoso");
  EXPECT_EQ(Count("from prestamo where prestamoid = " + tercero), 0);
  const std::string referencia = ToLatin1(d.txtReferencia->GetValue());
  ASSERT_FALSE(referencia.empty());
  EXPECT_EQ(Scalar("select string_agg(clienteid || '|' || monto || '|' || noprestamo || '|' || nosolicitud || '|' || "
                   "tipointegranteid || '|' || estatus || '|' || destino || '|' || clientefinanciera, ' ; ' order by "
                   "prestamoid) from prestamo"),
            "11|1500.00|" + referencia + "-1|" + solicitud + "|1|2|| ; 12|3000.00|" + referencia + "-2|" + solicitud +
                "|2|2|TIENDA|CF-9");
}

TEST_F(PrestamoGrupalTest, AFailureOnTheThirdMemberWritesNothing) {
  dlgPrestamoGrupal d(nullptr, -1);
  Captura(d, "AUTORIZADO");
  // The third member left the group after it was listed.
  Exec("delete from integrante where clienteid = 13");
  const std::string antes = Folios();
  Comando(&d, dlgPrestamoGrupal::kIdGuardar);
  ASSERT_EQ(hook.Boxes().size(), 2u);
  EXPECT_EQ(hook.Boxes()[1].rfind("Error: El socio GR13 SOCIA GRUPO NUMERO 13 no es integrante del grupo", 0), 0u)
      << hook.Boxes()[1];
  EXPECT_EQ(Count("from prestamo"), 0);
  EXPECT_EQ(Folios(), antes);
  EXPECT_EQ(gNivelTransaccion, 0);
  // The window keeps what was typed and shows no numbers drawn.
  EXPECT_TRUE(d.txtReferencia->GetValue().IsEmpty());
  EXPECT_EQ(d.grid->GetCellValue(2, dlgPrestamoGrupal::kColMonto), "2,500.50");

  // The member back in the group: the same window saves.
  Exec("select iintegrante(13, " + G() + ", 3, 1)");
  hook.records.clear();
  Comando(&d, dlgPrestamoGrupal::kIdGuardar);
  EXPECT_EQ(hook.Boxes().back(), "Información: Registro Exitoso");
  EXPECT_EQ(Count("from prestamo"), 3);
}

TEST_F(PrestamoGrupalTest, StatusTwoNeedsItsPermissionAndARateType) {
  dlgPrestamoGrupal d(nullptr, -1);
  Elige(d.cbEstatus, "SOLICITUD");
  Exec("update permisomodulo set valor = 0 where serie = 'ADM' and moduloid = 505");
  Elige(d.cbEstatus, "AUTORIZADO");
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Error: No tiene acceso a la opción !!!"}));
  EXPECT_EQ(d.cbEstatus->GetValue(), "SOLICITUD");
  EXPECT_EQ(d.prestamo.estatus, 1);

  // Without a rate type the save stops before asking.
  Elige(d.cbGrupo, "LAS ROSAS");
  Elige(d.cbProducto, "PRUEBA GRUPAL");
  Elige(d.cbCondicionPago, "DESCUENTO VIA NOMINA");
  Celda(d.grid, 0, dlgPrestamoGrupal::kColMonto, "1000");
  hook.records.clear();
  Comando(&d, dlgPrestamoGrupal::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Error: No ha especificado la Tasa"}));
  // A row left at 0.00 in a new group loan is skipped.
  Elige(d.cbTasa, "TASA FIJA");
  hook.records.clear();
  Comando(&d, dlgPrestamoGrupal::kIdGuardar);
  EXPECT_EQ(hook.Boxes().back(), "Información: Registro Exitoso");
  EXPECT_EQ(Scalar("select string_agg(clienteid || '|' || estatus || '|' || noprestamo, ';') from prestamo"), "11|1|");

  // Empty grid and zero amounts stop first.
  dlgPrestamoGrupal vacio(nullptr, -1);
  hook.records.clear();
  Comando(&vacio, dlgPrestamoGrupal::kIdGuardar);
  Elige(vacio.cbGrupo, "LAS ROSAS");
  Comando(&vacio, dlgPrestamoGrupal::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Error: No existen integrantes para el prestamo",
                                                    "Error: No se han especificado los importes"}));
}

// ---------------------------------------------------------------- member loan

TEST_F(PrestamoGrupalTest, AMemberLoanOpensWithItsValuesAndSixPages) {
  const int id = GrupoGuardado(1);
  Exec("insert into aval(prestamoid, clienteid, nombre, paterno, materno) values (" + std::to_string(id) +
       ", 0, 'ROSA', '', '')");
  gClaveCliente = "SJ000100";
  dlgPrestamoGI d(nullptr, id);
  EXPECT_EQ(d.GetTitle(), "Prestamo individual");
  EXPECT_TRUE(gClaveCliente.IsEmpty());
  ASSERT_EQ(d.libro->GetPageCount(), 6u);
  EXPECT_EQ(d.libro->GetPageText(2), W("Garantías"));
  EXPECT_EQ(d.libro->GetPageText(3), "Avales");
  EXPECT_EQ(d.libro->GetPageText(5), "Observaciones");
  EXPECT_EQ(Entradas(d.cbEstatus), Textos({"AUTORIZADO", "RECHAZADO"}));
  EXPECT_EQ(d.EstatusNoEditable, 0);
  EXPECT_EQ(d.clienteId, 11);
  EXPECT_FALSE(d.txtClave->IsEnabled());
  EXPECT_EQ(d.txtClave->GetValue(), "GR11");
  EXPECT_EQ(d.txtNombre->GetValue(), "SOCIA GRUPO NUMERO 11");
  EXPECT_EQ(d.txtMonto->GetValue(), "1,000.00");
  EXPECT_EQ(d.txtReciprocidad->GetValue(), "100.00");
  EXPECT_EQ(d.txtTasaNormal->GetValue(), "4.125");
  EXPECT_EQ(Dia(d.dpFechaVencimiento), "23/06/2025");
  EXPECT_TRUE(d.txtPeriodoDias->IsEnabled());
  ASSERT_EQ(d.gridAvales->GetNumberRows(), 1);
  EXPECT_EQ(d.gridAvales->GetCellValue(0, 2), "ROSA  ");  // the blanks stay
  EXPECT_EQ(d.gridGarantias->GetNumberRows(), 0);
  // Commercial products only, active.
  EXPECT_NE(d.cbProducto->FindString("PRUEBA COMERCIAL"), wxNOT_FOUND);
  EXPECT_EQ(d.cbProducto->FindString("PRUEBA GRUPAL"), wxNOT_FOUND);

  // Nothing changed: no box, nothing written.
  Comando(&d, dlgPrestamoGI::kIdGuardar);
  EXPECT_TRUE(hook.records.empty());

  // Authorised: "Registrar ?" answered No draws no number; Yes draws it.
  Elige(d.cbEstatus, "AUTORIZADO");
  EXPECT_TRUE(d.txtNoPrestamo->GetValue().IsEmpty());
  const std::string folios = Folios();
  hook.Answer(wxID_NO);
  Comando(&d, dlgPrestamoGI::kIdGuardar);
  EXPECT_EQ(Folios(), folios);
  EXPECT_EQ(Scalar("select estatus from prestamo where prestamoid = " + std::to_string(id)), "1");
  Comando(&d, dlgPrestamoGI::kIdGuardar);
  EXPECT_EQ(hook.Boxes().back(), "Información: Registro Exitoso");
  EXPECT_EQ(Scalar("select estatus || '|' || noprestamo from prestamo where prestamoid = " + std::to_string(id)),
            "2|" + ToLatin1(d.txtNoPrestamo->GetValue()));
  EXPECT_FALSE(d.txtNoPrestamo->GetValue().IsEmpty());
}

TEST_F(PrestamoGrupalTest, AMemberLoanGetsAGuaranteeAndAGuarantorThatStay) {
  const int id = GrupoGuardado(1);
  dlgPrestamoGI d(nullptr, id);
  NuevoAval(d, "GR12");
  NuevoAval(d, "GR13");
  ASSERT_EQ(d.gridAvales->GetNumberRows(), 2);
  EXPECT_EQ(d.gridAvales->GetCellValue(1, 1), "GR13");
  hook.Handle([](wxDialog* w) -> int {
    auto* g = dynamic_cast<dlgGarantia*>(w);
    EXPECT_NE(g, nullptr);
    if (!g) return wxID_CANCEL;
    Elige(g->cbTipoGarantia, "HIPOTECARIA");
    g->txtUbicacion->ChangeValue("calle hidalgo 12");
    g->txtValorComercial->ChangeValue("350000");
    Comando(g, dlgGarantia::kIdGuardar);
    return wxID_OK;
  });
  Comando(&d, dlgPrestamoGI::kIdNuevaGarantia);
  ASSERT_EQ(d.gridGarantias->GetNumberRows(), 1);
  EXPECT_EQ(d.gridGarantias->GetCellValue(0, 1), "HIPOTECARIA");

  // A guarantee row chosen does not choose a guarantor: Eliminar on
  // "Avales" asks for a row of its own grid and touches no guarantee.
  Clic(d.gridGarantias, 0);
  hook.records.clear();
  Comando(&d, dlgPrestamoGI::kIdEliminarAval);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Error: Seleccione el registro"}));
  EXPECT_FALSE(gGarantias.begin()->second.deleted);
  // Another page shown forgets the chosen rows.
  Clic(d.gridAvales, 0);
  d.libro->SetSelection(3);
  EXPECT_EQ(d.renglonAvales, -1);
  EXPECT_EQ(d.renglonGarantias, -1);
  // The first guarantor removed.
  Clic(d.gridAvales, 0);
  hook.records.clear();
  Comando(&d, dlgPrestamoGI::kIdEliminarAval);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Pregunta: Eliminar Partida ?"}));
  ASSERT_EQ(d.gridAvales->GetNumberRows(), 1);
  EXPECT_EQ(d.gridAvales->GetCellValue(0, 1), "GR13");
  EXPECT_EQ(d.gridGarantias->GetNumberRows(), 1);

  d.txtDestino->ChangeValue("tienda de abarrotes");
  hook.records.clear();
  Comando(&d, dlgPrestamoGI::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Pregunta: Registrar ?", "Información: Registro Exitoso"}));
  const std::string ids = std::to_string(id);
  EXPECT_EQ(Scalar("select string_agg(clienteid::text, ',') from aval where prestamoid = " + ids), "13");
  EXPECT_EQ(Scalar("select string_agg(tipogarantiaid || '|' || ubicacion || '|' || valorcomercial, ',') from garantia "
                   "where prestamoid = " + ids),
            "1|CALLE HIDALGO 12|350000.00");
  EXPECT_EQ(Scalar("select destino || '|' || grupoid || '|' || nosolicitud from prestamo where prestamoid = " + ids),
            "TIENDA DE ABARROTES|" + G() + "|40");
  // Nothing went to the other member's loan.
  EXPECT_EQ(Count("from aval where prestamoid <> " + ids), 0);

  // Reopened: the guarantor and the guarantee are there.
  dlgPrestamoGI r(nullptr, id);
  ASSERT_EQ(r.gridAvales->GetNumberRows(), 1);
  EXPECT_EQ(r.gridAvales->GetCellValue(0, 1), "GR13");
  ASSERT_EQ(r.gridGarantias->GetNumberRows(), 1);
  EXPECT_EQ(r.gridGarantias->GetCellValue(0, 1), "HIPOTECARIA");
  EXPECT_EQ(r.txtDestino->GetValue(), "TIENDA DE ABARROTES");
}

TEST_F(PrestamoGrupalTest, AFailedMemberLoanSaveWritesNoLineAndARetryWritesEachOnce) {
  const int id = GrupoGuardado(1);
  dlgPrestamoGI d(nullptr, id);
  NuevoAval(d, "GR12");
  hook.Handle([](wxDialog* w) -> int {
    auto* g = dynamic_cast<dlgGarantia*>(w);
    if (!g) return wxID_CANCEL;
    Elige(g->cbTipoGarantia, "PRENDARIA");
    g->txtMarca->ChangeValue("nissan");
    Comando(g, dlgGarantia::kIdGuardar);
    return wxID_OK;
  });
  Comando(&d, dlgPrestamoGI::kIdNuevaGarantia);
  Elige(d.cbEstatus, "AUTORIZADO");
  // The server refuses the guarantee: the guarantor written before it goes
  // back too, and no loan number is used up.
  Exec("alter table garantia add constraint sin_nissan check (marca <> 'NISSAN')");
  const std::string folios = Folios();
  hook.records.clear();
  Comando(&d, dlgPrestamoGI::kIdGuardar);
  ASSERT_EQ(hook.records.size(), 2u);
  EXPECT_EQ(hook.records[1].title, "Error");
  EXPECT_EQ(Count("from aval"), 0);
  EXPECT_EQ(Scalar("select estatus || '|' || noprestamo from prestamo where prestamoid = " + std::to_string(id)), "1|");
  EXPECT_EQ(Folios(), folios);
  EXPECT_TRUE(d.txtNoPrestamo->GetValue().IsEmpty());
  EXPECT_EQ(gNivelTransaccion, 0);
  // Accepted now: each line once.
  Exec("alter table garantia drop constraint sin_nissan");
  hook.records.clear();
  Comando(&d, dlgPrestamoGI::kIdGuardar);
  EXPECT_EQ(hook.Boxes().back(), "Información: Registro Exitoso");
  EXPECT_EQ(Count("from aval where prestamoid = " + std::to_string(id)), 1);
  EXPECT_EQ(Count("from garantia where prestamoid = " + std::to_string(id)), 1);
  EXPECT_EQ(Scalar("select estatus || '|' || (noprestamo <> '') from prestamo where prestamoid = " +
                   std::to_string(id)),
            "2|true");
}

TEST_F(PrestamoGrupalTest, AMemberSearchThatFindsNobodyClearsTheBorrower) {
  dlgPrestamoGI d(nullptr, -1);
  EXPECT_EQ(Entradas(d.cbEstatus), Textos({"SOLICITUD", "AUTORIZADO"}));
  EXPECT_EQ(d.gridAvales->GetNumberRows(), 1);
  d.txtClave->ChangeValue("gr12");
  Comando(&d, dlgPrestamoGI::kIdBuscarCliente);
  EXPECT_EQ(d.clienteId, 12);
  d.txtClave->ChangeValue("NADIE");
  Comando(&d, dlgPrestamoGI::kIdBuscarCliente);
  EXPECT_EQ(d.txtNombre->GetValue(), "NO ENCONTRADO");
  EXPECT_EQ(d.clienteId, 0);
  // Without a borrower no guarantee.
  hook.records.clear();
  Comando(&d, dlgPrestamoGI::kIdNuevaGarantia);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Error: Debe seleccionar primeramente al cliente !!!"}));
  // "Periodo Días:" below 1 is not given.
  d.txtNoAmortizaciones->SetValue("12");
  d.txtPeriodoDias->SetValue("-3");
  hook.records.clear();
  CambiaFecha(d.dpFechaEntrega, 2019, 1, 1);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Información: No ha especificado el Periodo de Pago"}));
}

TEST_F(PrestamoGrupalTest, ALockedMemberLoanKeepsItsTerms) {
  const int id = GrupoGuardado(3);
  dlgPrestamoGI d(nullptr, id);
  EXPECT_EQ(d.EstatusNoEditable, 1);
  EXPECT_EQ(d.cbEstatus->GetCount(), 9u);
  for (wxWindow* w : std::initializer_list<wxWindow*>{d.cbProducto, d.cbEstatus, d.txtMonto, d.cbCondicionPago,
                                                      d.txtNoAmortizaciones, d.txtPeriodoDias, d.dpFechaEntrega,
                                                      d.dpFechaPrimerPago, d.txtTasaNormal, d.txtTasaMoratorio,
                                                      d.chkExpedienteCompleto})
    EXPECT_FALSE(w->IsEnabled());

  // The group: one member's loan paid off, each with its own number.
  Exec("update prestamo set noprestamo = 'GRP-01-000001-' || (clienteid - 10), estatus = 2 + (clienteid - 10) "
       "where grupoid = " + G());
  dlgPrestamoGrupal g(nullptr, id);
  EXPECT_EQ(g.EstatusNoEditable, 1);
  EXPECT_EQ(g.txtReferencia->GetValue(), "GRP-01-000001");
  EXPECT_TRUE(g.grid->IsReadOnly(0, dlgPrestamoGrupal::kColMonto));
  EXPECT_FALSE(g.grid->IsReadOnly(0, dlgPrestamoGrupal::kColIntegrante));
  EXPECT_FALSE(g.cbProducto->IsEnabled());
  EXPECT_FALSE(g.dpFechaPrimerPago->IsEnabled());
  EXPECT_FALSE(g.cbFondeador->IsEnabled());
  EXPECT_FALSE(g.cbTasa->IsEnabled());
  EXPECT_TRUE(g.cbPromotor->IsEnabled());
  // The rate type is a term: a choice that reached the list anyway is put
  // back, and the save keeps each member's.
  const std::string tasas = Scalar("select string_agg(tasaid::text, ',' order by prestamoid) from prestamo");
  const wxString tasa = g.cbTasa->GetValue();
  ASSERT_GT(g.cbTasa->GetCount(), 1u);
  EligeN(g.cbTasa, g.cbTasa->GetSelection() == 0 ? 1 : 0);
  EXPECT_EQ(g.cbTasa->GetValue(), tasa);
  // The roles can still change; statuses and numbers stay each member's.
  g.grid->SetCellValue(1, dlgPrestamoGrupal::kColIntegrante, "SECRETARIO(A)");
  Comando(&g, dlgPrestamoGrupal::kIdGuardar);
  EXPECT_EQ(hook.Boxes().back(), "Información: Registro Exitoso");
  EXPECT_EQ(Scalar("select string_agg(estatus || '|' || noprestamo || '|' || tipointegranteid || '|' || monto, ' ; ' "
                   "order by prestamoid) from prestamo"),
            "3|GRP-01-000001-1|4|1000.00 ; 4|GRP-01-000001-2|3|2000.00");
  EXPECT_EQ(Scalar("select string_agg(tasaid::text, ',' order by prestamoid) from prestamo"), tasas);
}

// ---------------------------------------------------------------- the demo

// The demo that `scripts/run` loads saves its groups as the groups window
// does, their members marked: LAS ROSAS (SJ007100 and SJ007200) and LOS
// PINOS (three members) list them, and the group loan window takes LAS
// ROSAS's two without a word.
class PrestamoGrupalDemoTest : public VentanasMiembrosTest {};

TEST_F(PrestamoGrupalDemoTest, TheDemosGroupsListTheirMembers) {
  ASSERT_GT(LoadDemoMovements(VESKO_SOURCE_DIR "/db/demo/movimientos"), 0u);
  auto Marcados = [&](const char* grupo) {
    return Scalar(std::string("select string_agg(i.numero || ' ' || i.clave, ', ' order by i.numero) from grupo g, "
                              "sintegrantesgrupo(g.grupoid, 1) i where g.nombre = '") + grupo + "'");
  };
  EXPECT_EQ(Marcados("LAS ROSAS"), "1 SJ007100, 2 SJ007200");
  EXPECT_EQ(Count("from grupo g, sintegrantesgrupo(g.grupoid, 1) i where g.nombre = 'LOS PINOS'"), 3);
  EXPECT_EQ(Count("from integrante where marca = 0"), 0);

  LoadGrupos();
  LoadProductosA();
  dlgPrestamoGrupal d(nullptr, -1);
  Elige(d.cbGrupo, "LAS ROSAS");
  EXPECT_TRUE(hook.records.empty()) << hook.Boxes()[0];
  ASSERT_EQ(d.grid->GetNumberRows(), 2);
  EXPECT_EQ(d.grid->GetCellValue(0, dlgPrestamoGrupal::kColClave), "SJ007100");
  EXPECT_EQ(d.grid->GetCellValue(1, dlgPrestamoGrupal::kColNombre), W("RAMOS VEGA LETICIA"));
}

}  // namespace
