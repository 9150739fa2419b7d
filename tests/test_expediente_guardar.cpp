// Saving the person's member file: every control into the record, the
// validation, "Registrar ?", the insert or update in one transaction, the
// member cache, and what a failure leaves (nothing on the server, the
// user's input in the window).
#include <gtest/gtest.h>

#include <wx/checkbox.h>

#include "members/expediente.h"
#include "members_windows_fixture.h"

namespace {

class GuardarTest : public VentanasMiembrosTest {
 protected:
  // A new file filled through its controls as a person would; `sinLocalidad`
  // leaves the locality unpicked.
  static void Llena(dlgCliente& d, bool sinLocalidad = false) {
    Elige(d.cmbPersona, W("PERSONA FÍSICA"));
    Elige(d.cmbEstatus, "SOLICITUD");
    Elige(d.cmbOcupacion, "AGRICULTOR");
    d.txtPaterno->SetValue(W("peña"));
    d.txtMaterno->SetValue("o'brien");
    d.txtNombre->SetValue(W("josé ángel"));
    CambiaFecha(d.dtpFechaNacimiento, 1990, 1, 15);
    CambiaFecha(d.dtpFechaSolicitud, 2024, 3, 1);
    Elige(d.cmbEstadoNacimiento, "AGUASCALIENTES");
    Elige(d.cmbMunicipioNacimiento, "CALVILLO");
    Elige(d.cmbSexo, "0.- MASCULINO");
    Comando(&d, dlgCliente::kIdRFC);
    Comando(&d, dlgCliente::kIdCURP);
    d.txtNoIdentificacion->SetValue("ine-123");
    d.txtTipoIdentificacion->SetValue("credencial");
    d.txtCalle->SetValue(W("av. juárez"));
    d.txtNoExt->SetValue("12-b");
    Elige(d.cmbEstado, "AGUASCALIENTES");
    Elige(d.cmbMunicipio, "AGUASCALIENTES");
    Elige(d.cmbColonia, "GREMIAL");
    if (!sinLocalidad) Elige(d.cmbLocalidad, "AGUASCALIENTES");
    d.txtCorreo->SetValue("jose@correo.mx");
    Elige(d.cmbTipoCliente, "SOCIO");
    Elige(d.cmbEstadoCivil, "CASADO(A)");
    Elige(d.cmbRegimen, "SOCIEDAD CONYUGAL");
    Elige(d.cmbMotivoIngreso, "AHORRO");
    Elige(d.cmbMedioEntero, "RADIO");
    d.chkNegocioPropio->SetValue(true);
    Elige(d.cmbEmpresa, "ESCUELA PRIMARIA JUSTO SIERRA");
    d.txtIngresoMensual->SetValue("12,345.68");
    d.txtIngresoExtra->Clear();
    d.txtDependientes->SetValue("");
    d.txtPeriodoAhorro->SetValue("7");
    d.txtConyugeClave->SetValue("sj000100");
    d.txtConyugePaterno->SetValue(W("pérez"));
    d.txtObservaciones->SetValue(W("llegó por recomendación"));
    Elige(d.cmbNivelRiesgo, "BAJO");
    d.txtMontosEstimados->SetValue("50,000");
    d.txtBaseAnual->SetValue("12");
    d.txtOrigenRecursos->SetValue("sueldo");
  }
  std::string Columna(const char* columna, int id) {
    return Scalar(std::string("select ") + columna + " from cliente where clienteid = " + std::to_string(id));
  }
};

TEST_F(GuardarTest, NewMemberFilledThroughTheControlsIsSavedOnce) {
  const long long antes = Count("from cliente");
  LoadClientes(2023, 0);
  const int enCache = gTotalesCatalogo[kTotalClientes];
  dlgCliente d(nullptr, -1);
  Llena(d);
  CallLog log;
  Comando(&d, dlgCliente::kIdGuardar);

  EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Pregunta: Registrar ?", W("Información: Registro Exitoso").utf8_string()}));
  EXPECT_TRUE(d.guardado);
  EXPECT_EQ(gNivelTransaccion, 0);
  ASSERT_EQ(Count("from cliente"), antes + 1);
  const int id = std::stoi(Scalar("select max(clienteid) from cliente"));
  EXPECT_EQ(d.clienteId, id);
  int inserciones = 0;
  for (const std::string& t : log.sent) inserciones += t.rfind("select * from icliente(", 0) == 0;
  EXPECT_EQ(inserciones, 1);

  // Texts upper-cased with their accents; numbers as typed, or 0.
  EXPECT_EQ(Columna("paterno", id), L("PEÑA"));
  EXPECT_EQ(Columna("materno", id), "O'BRIEN");
  EXPECT_EQ(Columna("nombre", id), L("JOSÉ ÁNGEL"));
  EXPECT_EQ(Columna("calle", id), L("AV. JUÁREZ"));
  EXPECT_EQ(Columna("noext", id), "12-B");
  EXPECT_EQ(Columna("correoelectronico", id), "JOSE@CORREO.MX");
  EXPECT_EQ(Columna("observaciones", id), L("LLEGÓ POR RECOMENDACIÓN"));
  EXPECT_EQ(Columna("rfc", id), Scalar(L("select frfc('PEÑA', 'O''BRIEN', 'JOSÉ ÁNGEL', '1990-01-15')")));
  EXPECT_EQ(Columna("curp", id), Scalar(L("select fcurp('PEÑA', 'O''BRIEN', 'JOSÉ ÁNGEL', '1990-01-15', 0, 1)")));
  EXPECT_EQ(Columna("ingresomensual", id), "12345.68");
  EXPECT_EQ(Columna("ingresoextra", id), "0.00");
  EXPECT_EQ(Columna("dependientes", id), "0");
  EXPECT_EQ(Columna("periodoahorro", id), "7");
  EXPECT_EQ(Columna("montosestimados", id), "50000.00");
  EXPECT_EQ(Columna("baseanual", id), "12");
  EXPECT_EQ(Columna("negociopropio", id), "1");
  EXPECT_EQ(Columna("fechanacimiento", id), "1990-01-15");
  EXPECT_EQ(Columna("fechasolicitud", id), "2024-03-01");
  EXPECT_EQ(Columna("edad", id), Scalar("select fedad('1990-01-15')"));
  EXPECT_EQ(Columna("usuario", id), "ADM");
  EXPECT_EQ(Columna("promotor", id), "ADM");
  EXPECT_EQ(Columna("sucursalid", id), "1");
  EXPECT_EQ(Columna("municipionacimientoid", id), "3");
  EXPECT_EQ(Columna("coloniaid", id), "6");
  EXPECT_EQ(Columna("cp", id), "20030");
  EXPECT_EQ(Columna("localidadid", id), "1");
  EXPECT_EQ(Columna("regimenbienesid", id), "2");
  EXPECT_EQ(Columna("empresaid", id), "3");
  EXPECT_EQ(Columna("nivelriesgoid", id), "1");
  EXPECT_EQ(Columna("conyugeid", id), "1");  // the typed key names member 1
  EXPECT_EQ(Columna("conyugepaterno", id), L("PÉREZ"));
  EXPECT_EQ(Columna("nosolicitud", id), d.txtNoSolicitud->GetValue().utf8_string());

  // The cache holds the saved copy under the server's id, one more member.
  ASSERT_EQ(gClientes.count(id), 1u);
  EXPECT_STREQ(gClientes.at(id).paterno.c_str(), L("PEÑA").c_str());
  EXPECT_FALSE(gClientes.at(id).isNew);
  EXPECT_EQ(gTotalesCatalogo[kTotalClientes], enCache + 1);
}

TEST_F(GuardarTest, MissingLocalityIsSaidAndNothingIsSavedOrLost) {
  const long long antes = Count("from cliente");
  dlgCliente d(nullptr, -1);
  Llena(d, true);
  CallLog log;
  Comando(&d, dlgCliente::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Error: No ha especificado la Localidad"}));
  EXPECT_TRUE(hook.records[0].style & wxICON_ERROR);
  EXPECT_EQ(Count("from cliente"), antes);
  EXPECT_FALSE(d.guardado);
  EXPECT_EQ(d.txtPaterno->GetValue(), W("peña"));  // the input stays as typed
  for (const std::string& t : log.sent) EXPECT_EQ(t.find("icliente"), std::string::npos);

  // Only the first missing item of the order is named.
  d.txtCURP->Clear();
  hook.records.clear();
  Comando(&d, dlgCliente::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Error: No ha especificado la CURP"}));

  // "No" to the question sends nothing and keeps the file open; the next
  // F10 asks again and saves.
  Comando(&d, dlgCliente::kIdCURP);
  Elige(d.cmbLocalidad, "AGUASCALIENTES");
  hook.records.clear();
  log.Clear();
  hook.Answer(wxID_NO);
  Comando(&d, dlgCliente::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Pregunta: Registrar ?"}));
  for (const std::string& t : log.sent) EXPECT_EQ(t.find("icliente"), std::string::npos);
  EXPECT_EQ(gNivelTransaccion, 0);
  EXPECT_FALSE(d.guardado);
  Comando(&d, dlgCliente::kIdGuardar);
  EXPECT_TRUE(d.guardado);
  EXPECT_EQ(Count("from cliente"), antes + 1);
}

TEST_F(GuardarTest, ExistingMemberIsUpdatedAndTheCacheFollows) {
  LoadClientes(2023, 0);
  const int enCache = gTotalesCatalogo[kTotalClientes];
  {
    // Nothing changed: F10 does nothing at all.
    dlgCliente d(nullptr, 1);
    hook.records.clear();
    CallLog log;
    Comando(&d, dlgCliente::kIdGuardar);
    EXPECT_TRUE(hook.records.empty());
    EXPECT_TRUE(log.sent.empty());
  }
  dlgCliente d(nullptr, 1);
  hook.records.clear();
  d.txtCalle->SetValue(W("calle nueva ñ"));
  d.txtIngresoMensual->SetValue("20,000.5");
  Elige(d.cmbEstatus, "BAJA");
  Elige(d.cmbMotivoBaja, "FALLECIMIENTO");
  d.txtConyugeClave->SetValue("NO EXISTE");  // a key of nobody: no spouse member
  // Member 1 still has its loans: it does not leave, and the window says
  // what it owes, keeping what was typed.
  Comando(&d, dlgCliente::kIdGuardar);
  EXPECT_EQ(hook.Boxes(),
            std::vector<std::string>({"Pregunta: Registrar ?",
                                      "Error: El socio SJ000100 no puede darse de BAJA: tiene los préstamos solicitud "
                                      "1 (SOLICITUD), IND-01-000001 (VIGENTE), que debe liquidar o cancelar"}));
  EXPECT_EQ(Columna("estatusclienteid", 1), "2");
  EXPECT_EQ(Count("from clientebaja where clienteid = 1"), 0);
  EXPECT_EQ(d.txtCalle->GetValue(), W("calle nueva ñ"));
  // Its loans settled, it leaves.
  Exec("update prestamo set estatus = 4 where clienteid = 1 and estatus in (1, 2, 3, 6)");
  hook.records.clear();
  Comando(&d, dlgCliente::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Pregunta: Registrar ?", W("Información: Registro Exitoso").utf8_string()}));
  EXPECT_EQ(Columna("calle", 1), L("CALLE NUEVA Ñ"));
  EXPECT_EQ(Columna("ingresomensual", 1), "20000.50");
  EXPECT_EQ(Columna("estatusclienteid", 1), "3");
  EXPECT_EQ(Columna("coalesce(conyugeid, 0)", 1), "0");
  EXPECT_EQ(Columna("rfc", 1), "PELG850709QL0");  // untouched fields keep their values
  EXPECT_EQ(Scalar("select fultimomotivobajaid(1)"), "3");
  EXPECT_STREQ(gClientes.at(1).calle.c_str(), L("CALLE NUEVA Ñ").c_str());
  EXPECT_EQ(gClientes.at(1).estatusclienteid, 3);
  EXPECT_EQ(gTotalesCatalogo[kTotalClientes], enCache);
  EXPECT_EQ(Count("from cliente where clienteid = 1"), 1);
}

TEST_F(GuardarTest, FailureInTheSecondWriteLeavesNothingAndARetrySavesOnce) {
  // The update of a member who leaves writes two rows: the member and the
  // reason for leaving. The second one fails here.
  Exec("CREATE FUNCTION falla_prueba() RETURNS trigger LANGUAGE plpgsql AS "
       "$$ BEGIN RAISE EXCEPTION 'El servidor rechazo la baja'; END $$");
  Exec("CREATE TRIGGER falla_prueba BEFORE INSERT ON clientebaja FOR EACH ROW EXECUTE FUNCTION falla_prueba()");
  // Member 1 has settled its loans (a member who owes does not leave).
  Exec("update prestamo set estatus = 4 where clienteid = 1 and estatus in (1, 2, 3, 6)");
  const std::string calle = Columna("calle", 1);
  dlgCliente d(nullptr, 1);
  hook.records.clear();
  d.txtCalle->SetValue("OTRA CALLE");
  Elige(d.cmbEstatus, "BAJA");
  Elige(d.cmbMotivoBaja, "FALLECIMIENTO");
  Comando(&d, dlgCliente::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Pregunta: Registrar ?", "Error: El servidor rechazo la baja"}));
  EXPECT_EQ(gNivelTransaccion, 0);
  EXPECT_EQ(Columna("calle", 1), calle);  // the first write went back too
  EXPECT_EQ(Columna("estatusclienteid", 1), "2");
  EXPECT_EQ(Count("from clientebaja where clienteid = 1"), 0);
  EXPECT_FALSE(d.guardado);
  EXPECT_EQ(d.txtCalle->GetValue(), "OTRA CALLE");
  EXPECT_TRUE(d.cliente.modified);

  Exec("DROP TRIGGER falla_prueba ON clientebaja");
  hook.records.clear();
  Comando(&d, dlgCliente::kIdGuardar);
  EXPECT_TRUE(d.guardado);
  EXPECT_EQ(Columna("calle", 1), "OTRA CALLE");
  EXPECT_EQ(Count("from clientebaja where clienteid = 1"), 1);
  // The spouse (a member still without a key) stays linked.
  EXPECT_EQ(Columna("conyugeid", 1), "2");
}

TEST_F(GuardarTest, RefusedInsertKeepsTheFileNewAndARetryInsertsOnce) {
  Exec("CREATE FUNCTION falla_prueba() RETURNS trigger LANGUAGE plpgsql AS "
       "$$ BEGIN RAISE EXCEPTION 'Sin espacio para el expediente'; END $$");
  Exec("CREATE TRIGGER falla_prueba AFTER INSERT ON cliente FOR EACH ROW EXECUTE FUNCTION falla_prueba()");
  const long long antes = Count("from cliente");
  dlgCliente d(nullptr, -1);
  Llena(d);
  Comando(&d, dlgCliente::kIdGuardar);
  EXPECT_EQ(hook.Boxes().back(), "Error: Sin espacio para el expediente");
  EXPECT_EQ(Count("from cliente"), antes);
  EXPECT_TRUE(d.cliente.isNew);
  EXPECT_EQ(d.cliente.clienteid, 0);
  EXPECT_EQ(gNivelTransaccion, 0);

  Exec("DROP TRIGGER falla_prueba ON cliente");
  Comando(&d, dlgCliente::kIdGuardar);
  EXPECT_TRUE(d.guardado);
  EXPECT_EQ(Count("from cliente"), antes + 1);
}

// ---------------------------------------------------------------- the member key

// An active member is saved with its branch's next key whatever order the
// teller picks the branch and the status in: the server draws it at the save
// when the window has none to send. The branch's counter starts at 0 in the
// demo data, so the keys run SJ000001, SJ000002.
TEST_F(GuardarTest, AnActiveMemberIsSavedWithAKeyWhateverTheOrderOfTheChoices) {
  struct Caso {
    const char* orden;
    std::vector<const char*> elecciones;  // "S": the branch; "E": the status
    const char* clave;
  };
  const Caso casos[] = {
      {"la sucursal y luego el estatus", {"S", "E"}, "SJ000001"},
      {"el estatus y luego la sucursal", {"E", "S"}, "SJ000002"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.orden);
    dlgCliente d(nullptr, -1);
    Llena(d);
    for (const std::string e : c.elecciones) {
      if (e == "S")
        Elige(d.cmbSucursal, "MATRIZ");
      else
        Elige(d.cmbEstatus, "SOCIO ACTIVO");
    }
    hook.records.clear();
    Comando(&d, dlgCliente::kIdGuardar);
    ASSERT_TRUE(d.guardado) << hook.Boxes().back();
    EXPECT_EQ(Columna("clave", d.clienteId), c.clave);
    EXPECT_EQ(Columna("estatusclienteid", d.clienteId), "2");
    EXPECT_EQ(d.txtClave->GetValue(), c.clave);  // shown before "Registro Exitoso"
    EXPECT_STREQ(gClientes.at(d.clienteId).clave.c_str(), c.clave);
  }
  EXPECT_EQ(Scalar("select ultimo from contadorcliente where concepto = 'CLAVE' and sucursalid = 1"), "2");
}

// A member active without a key (blank, or spaces only) gets one at its
// next save and keeps it on every later one, also when the window drew a
// key of its own from a stale copy of the member: no key is drawn twice.
TEST_F(GuardarTest, AnActiveMemberWithoutAKeyGetsOneOnSaveAndKeepsItAfterwards) {
  Exec("update cliente set clave = '   ' where clienteid = 1");
  {
    dlgCliente d(nullptr, 1);
    EXPECT_TRUE(d.txtClave->IsEditable());
    d.txtCalle->SetValue("PRIMERA CALLE");
    Comando(&d, dlgCliente::kIdGuardar);
    ASSERT_TRUE(d.guardado);
    EXPECT_EQ(d.txtClave->GetValue(), "SJ000001");
  }
  EXPECT_EQ(Columna("clave", 1), "SJ000001");
  EXPECT_STREQ(gClientes.at(1).clave.c_str(), "SJ000001");
  {
    // Reopened from the cache: the key is shown and no longer typed over.
    dlgCliente d(nullptr, 1);
    EXPECT_EQ(d.txtClave->GetValue(), "SJ000001");
    EXPECT_FALSE(d.txtClave->IsEditable());
    d.txtCalle->SetValue("SEGUNDA CALLE");
    Comando(&d, dlgCliente::kIdGuardar);
    ASSERT_TRUE(d.guardado);
  }
  EXPECT_EQ(Columna("calle || '|' || clave", 1), "SEGUNDA CALLE|SJ000001");

  // A stale copy without the key: the window draws SJ000002 on the branch
  // choice, and the save still keeps the stored key.
  gClientes.at(1).clave.Clear();
  dlgCliente d(nullptr, 1);
  Elige(d.cmbSucursal, "MATRIZ");
  EXPECT_EQ(d.txtClave->GetValue(), "SJ000002");
  d.txtCalle->SetValue("TERCERA CALLE");
  Comando(&d, dlgCliente::kIdGuardar);
  ASSERT_TRUE(d.guardado);
  EXPECT_EQ(Columna("calle || '|' || clave", 1), "TERCERA CALLE|SJ000001");
  EXPECT_EQ(d.txtClave->GetValue(), "SJ000001");
  EXPECT_STREQ(gClientes.at(1).clave.c_str(), "SJ000001");
}

// The call's text with its argument `n` (from 1) replaced by `valor`.
std::string ConArgumento(const std::string& llamada, int n, const std::string& valor) {
  size_t inicio = llamada.find('(') + 1;
  bool comillas = false;
  int argumento = 1;
  for (size_t i = inicio; i < llamada.size(); ++i) {
    const char ch = llamada[i];
    if (ch == '\'') {
      comillas = !comillas;
    } else if (!comillas && (ch == ',' || ch == ')')) {
      if (argumento == n) return llamada.substr(0, inicio) + " " + valor + llamada.substr(i);
      ++argumento;
      inicio = i + 1;
    }
  }
  return llamada;
}

// Two tellers save active members at once, each in a transaction of its
// own connection: the second waits for the first one's draw and gets the
// next key. (Each types its own application number: the same one twice is
// refused, whichever commits first.)
TEST_F(GuardarTest, TwoMembersSavedAtOnceGetDifferentKeys) {
  dlgCliente d(nullptr, -1);
  Llena(d);
  Elige(d.cmbEstatus, "SOCIO ACTIVO");
  CallLog log;
  BeginTransaction();  // the first teller's save stays open
  Comando(&d, dlgCliente::kIdGuardar);
  ASSERT_TRUE(d.guardado);
  std::string insercion;
  for (const std::string& t : log.sent)
    if (t.rfind("select * from icliente(", 0) == 0) insercion = t;
  ASSERT_FALSE(insercion.empty());

  // The second teller sends the same file under the next application
  // number, as its own transaction.
  const int posicion = std::stoi(Scalar(
      "select array_position(proargnames, 'p_nosolicitud') from pg_proc where proname = 'icliente'"));
  // The first teller's number, still uncommitted, is the next free one
  // (the highest + 1): the second types the one after it.
  const std::string siguiente = Scalar("select max(nosolicitud) + 2 from cliente");
  PGconn* otra = Other();
  const std::string suya = ConArgumento(insercion, posicion, siguiente);
  ASSERT_NE(suya, insercion);
  ASSERT_EQ(PQsendQuery(otra, ("select clave from " + suya.substr(14)).c_str()), 1);
  WaitUntilBlocked(otra);
  CommitTransaction();
  const std::string segunda = Result(otra);

  EXPECT_EQ(d.txtClave->GetValue(), "SJ000001");
  EXPECT_EQ(segunda, "SJ000002");
  EXPECT_EQ(Scalar("select string_agg(clave, ' ' order by clave) from cliente where clave like 'SJ0000%'"),
            "SJ000001 SJ000002");
}

}  // namespace
