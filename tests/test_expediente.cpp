// The person's member file: opening a new and an existing member, the
// address and catalogue cascades, the derived identifiers, the spouse's
// look-up, the homonyms and the notices.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/toolbar.h>

#include "members/expediente.h"
#include "members/homonimos.h"
#include "members_windows_fixture.h"
#include "shell/busqueda.h"
#include "shell/opciones.h"

namespace {

class ExpedienteTest : public VentanasMiembrosTest {};

TEST_F(ExpedienteTest, NewFileShowsTheDefaultsOfTheLoggedInUserAndBranch) {
  CallLog log;
  dlgCliente d(nullptr, -1);
  EXPECT_EQ(d.GetTitle(), "Expediente persona fisica");
  EXPECT_EQ(d.clienteId, 0);
  EXPECT_TRUE(d.cliente.isNew);
  // The server's next application number: drawn from its counter, past the
  // numbers the demo files carry.
  const std::string siguiente = Scalar("select ultimo from contadorcliente where concepto = 'SOLICITUD'");
  EXPECT_EQ(d.txtNoSolicitud->GetValue(), wxString::FromUTF8(siguiente));
  EXPECT_EQ(d.cliente.nosolicitud, std::stoi(siguiente));
  EXPECT_EQ(Count("from cliente where nosolicitud = " + siguiente), 0);
  EXPECT_EQ(d.cmbSucursal->GetValue(), "MATRIZ");  // the login branch, upper-cased
  EXPECT_TRUE(d.cmbSucursal->IsEnabled());
  EXPECT_EQ(d.cliente.sucursalid, 1);
  EXPECT_EQ(d.cmbPromotor->GetValue(), "ADMINISTRADOR DEL SISTEMA");
  EXPECT_STREQ(d.cliente.promotor.c_str(), "ADM");
  EXPECT_EQ(d.txtEdad->GetValue(), "0");
  EXPECT_FALSE(d.cmbRegimen->IsEnabled());
  EXPECT_FALSE(d.cmbMotivoBaja->IsEnabled());
  EXPECT_FALSE(d.txtCP->IsEnabled());
  EXPECT_EQ(d.dtpFechaNacimiento->GetValue().GetDateOnly(), wxDateTime::Today());
  // A new file offers the statuses 1 and 2; the company type is never offered.
  EXPECT_EQ(Entradas(d.cmbEstatus), std::vector<wxString>({"SOLICITUD", "SOCIO ACTIVO"}));
  EXPECT_EQ(d.cmbPersona->FindString(W("PERSONA MORAL")), wxNOT_FOUND);
  EXPECT_EQ(d.cmbPersona->GetCount(), 2u);
  // Eight pages, the first shown; the notice check ran with member 0.
  EXPECT_EQ(d.libro->GetPageCount(), 8u);
  EXPECT_EQ(d.libro->GetPageText(0), "    Generales");
  EXPECT_EQ(d.libro->GetPageText(7), "Perfil Transacc. (PLD)");
  EXPECT_EQ(d.libro->GetSelection(), 0);
  EXPECT_TRUE(log.Sent("select texto, tablonid, tipotablonid from ftablon(0) where vigente='VIGENTE' order by "
                       "tipotablonid, fechatablon;"));
  // The limits of the boxes.
  EXPECT_EQ(Acepta(d.txtClave), 20u);
  EXPECT_EQ(Acepta(d.txtFIEL), 101u);
  EXPECT_EQ(Acepta(d.txtBaseAnual), 20u);
  EXPECT_EQ(Acepta(d.txtObservaciones), 254u);
  // The company lists: by name on "Trabajo", by id on "Conyuge".
  EXPECT_EQ(d.cmbEmpresa->GetString(0), W("AUTOPARTES DEL BAJÍO S.A. DE C.V."));
  EXPECT_EQ(d.cmbConyugeEmpresa->GetString(0), W("GOBIERNO DEL ESTADO DE AGUASCALIENTES"));
  EXPECT_TRUE(hook.records.empty());
}

TEST_F(ExpedienteTest, CascadesFillEachNextListAndClearWhatDependedOnTheOldChoice) {
  dlgCliente d(nullptr, -1);
  // State -> municipalities; municipality -> colonies and localities.
  Elige(d.cmbEstado, "AGUASCALIENTES");
  EXPECT_EQ(d.cliente.estadoid, 1);
  EXPECT_EQ(d.cmbMunicipio->GetCount(), 11u);
  EXPECT_EQ(d.cmbColonia->GetCount(), 0u);
  Elige(d.cmbMunicipio, "AGUASCALIENTES");
  EXPECT_EQ(d.cliente.municipioid, 1);
  EXPECT_EQ(d.cmbColonia->GetCount(), 19u);
  EXPECT_EQ(d.cmbLocalidad->GetCount(), 5u);
  // The colony and locality lists are alphabetical whatever the ids.
  for (auto* lista : {d.cmbColonia, d.cmbLocalidad})
    for (unsigned i = 1; i < lista->GetCount(); ++i)
      EXPECT_LE(lista->GetString(i - 1).CmpNoCase(lista->GetString(i)), 0);
  // Colony -> postal code.
  Elige(d.cmbColonia, "BARRIO DE SAN MARCOS");
  EXPECT_EQ(d.cliente.coloniaid, 2);
  EXPECT_EQ(d.cliente.cp, 20070);
  EXPECT_EQ(d.txtCP->GetValue(), "20070");
  Elige(d.cmbLocalidad, W("PEÑUELAS (EL CIENEGAL)"));
  EXPECT_EQ(d.cliente.localidadid, 118);

  // A birth state reloads the shared municipality cache; the home address
  // still resolves against its own state afterwards.
  Elige(d.cmbEstadoNacimiento, "JALISCO");
  EXPECT_EQ(d.cliente.estadonacimientoid, 14);
  ASSERT_GT(d.cmbMunicipioNacimiento->GetCount(), 0u);
  EligeN(d.cmbMunicipioNacimiento, 0);
  EXPECT_EQ(d.cliente.municipionacimientoid, gMunicipios.begin()->first);
  EXPECT_EQ(gMunicipios.begin()->second.estadoid, 14);
  Elige(d.cmbColonia, "ZONA CENTRO");  // still the colonies of the home municipality
  EXPECT_EQ(d.cliente.coloniaid, 1);
  EXPECT_EQ(d.txtCP->GetValue(), "20000");
  EligeN(d.cmbMunicipio, 2);  // CALVILLO, resolved among Aguascalientes' municipalities
  EXPECT_EQ(d.cliente.municipioid, 3);
  EXPECT_EQ(d.cliente.coloniaid, 0);
  EXPECT_EQ(d.cliente.localidadid, 0);
  EXPECT_EQ(d.cliente.cp, 0);  // the old colony's postal code does not stay behind
  EXPECT_TRUE(d.txtCP->GetValue().IsEmpty());
  EXPECT_EQ(d.cmbColonia->GetCount(), 2u);

  // A new state empties the three lists and their ids.
  Elige(d.cmbColonia, d.cmbColonia->GetString(0));
  Elige(d.cmbEstado, "JALISCO");
  EXPECT_EQ(d.cliente.municipioid, 0);
  EXPECT_EQ(d.cliente.coloniaid, 0);
  EXPECT_EQ(d.cliente.localidadid, 0);
  EXPECT_EQ(d.cmbColonia->GetCount(), 0u);
  EXPECT_TRUE(d.cmbColonia->GetValue().IsEmpty());
  EXPECT_EQ(d.cmbLocalidad->GetCount(), 0u);

  // Marital status decides the property regimes.
  EXPECT_FALSE(d.cmbRegimen->IsEnabled());
  Elige(d.cmbEstadoCivil, "CASADO(A)");
  EXPECT_TRUE(d.cmbRegimen->IsEnabled());
  EXPECT_EQ(Entradas(d.cmbRegimen),
            std::vector<wxString>({"SOCIEDAD CONYUGAL", W("SEPARACIÓN DE BIENES"), W("RÉGIMEN MIXTO")}));
  Elige(d.cmbRegimen, W("SEPARACIÓN DE BIENES"));
  EXPECT_EQ(d.cliente.regimenbienesid, 3);
  Elige(d.cmbEstadoCivil, "SOLTERO(A)");
  EXPECT_EQ(Entradas(d.cmbRegimen), std::vector<wxString>({"NO APLICA"}));

  // Status 3 is not offered to a new file; status, promoter, occupation by
  // name and the fixed sex list.
  Elige(d.cmbEstatus, "SOCIO ACTIVO");
  EXPECT_EQ(d.cliente.estatusclienteid, 2);
  Elige(d.cmbOcupacion, "AGRICULTOR");
  EXPECT_EQ(d.cliente.ocupacionid, 1);
  Elige(d.cmbSexo, "1.- FEMENINO");
  EXPECT_EQ(d.cliente.sexo, 1);
  Elige(d.cmbEmpresa, "ESCUELA PRIMARIA JUSTO SIERRA");
  EXPECT_EQ(d.cliente.empresaid, 3);
  Elige(d.cmbConyugeEmpresa, "ESCUELA PRIMARIA JUSTO SIERRA");
  EXPECT_EQ(d.cliente.conyugeempresaid, 3);
  Elige(d.cmbNivelRiesgo, "MEDIO");
  EXPECT_EQ(d.cliente.nivelriesgoid, 2);

  // Re-picking the same country marks the record; the same client type does not.
  Elige(d.cmbPais, W("MÉXICO"));
  Elige(d.cmbTipoCliente, "SOCIO");
  d.cliente.modified = false;
  Elige(d.cmbTipoCliente, "SOCIO");
  EXPECT_FALSE(d.cliente.modified);
  Elige(d.cmbPais, W("MÉXICO"));
  EXPECT_TRUE(d.cliente.modified);
  EXPECT_TRUE(hook.records.empty());
}

TEST_F(ExpedienteTest, BranchChangeDrawsAKeyOnlyForAnActiveMember) {
  dlgCliente d(nullptr, -1);
  d.txtClave->SetValue("TECLEADA");
  Elige(d.cmbSucursal, "MATRIZ");
  EXPECT_EQ(d.txtClave->GetValue(), "TECLEADA");  // status 0: untouched
  Elige(d.cmbEstatus, "SOCIO ACTIVO");
  Elige(d.cmbSucursal, "MATRIZ");
  EXPECT_EQ(d.txtClave->GetValue(), "SJ000001");  // the branch's first key
  EXPECT_EQ(gNivelTransaccion, 0);
}

TEST_F(ExpedienteTest, DerivedIdentifiersComeFromTheTypedNamesAndThePicker) {
  dlgCliente d(nullptr, -1);
  d.txtPaterno->SetValue(W("de la Fuente"));
  d.txtMaterno->SetValue(W("Ramírez"));
  d.txtNombre->SetValue(W("José Luis"));
  CallLog log;
  CambiaFecha(d.dtpFechaNacimiento, 2003, 11, 20);
  EXPECT_STREQ(d.cliente.fechanacimiento.iso, "2003-11-20");
  EXPECT_EQ(d.txtEdad->GetValue(), Scalar("select fedad('2003-11-20')"));
  EXPECT_TRUE(log.Traced("select * from fedad('2003-11-20')"));

  Comando(&d, dlgCliente::kIdRFC);
  EXPECT_EQ(d.txtRFC->GetValue(), "FURL031120KB7");
  // The names go as typed, not upper-cased.
  EXPECT_TRUE(log.Traced(L("select * from frfc('de la Fuente', 'Ramírez', 'José Luis', '2003-11-20')")));

  // The CURP takes the sex and the birth state from the record.
  Elige(d.cmbEstadoNacimiento, "AGUASCALIENTES");
  Comando(&d, dlgCliente::kIdCURP);
  EXPECT_EQ(d.txtCURP->GetValue(), "FURL031120HASNMSA8");
  EXPECT_TRUE(log.Traced(L("select * from fcurp('de la Fuente', 'Ramírez', 'José Luis', '2003-11-20', 0, 1)")));

  // Changing the picker without the tool leaves the RFC as it was; the tool
  // reads the picker, not the record.
  d.dtpFechaNacimiento->SetValue(wxDateTime(20, wxDateTime::Nov, 1999));
  EXPECT_EQ(d.txtRFC->GetValue(), "FURL031120KB7");
  Comando(&d, dlgCliente::kIdRFC);
  EXPECT_EQ(d.txtRFC->GetValue().Mid(4, 6), "991120");

  // The application date goes into the record at once.
  CambiaFecha(d.dtpFechaSolicitud, 2024, 6, 1);
  EXPECT_STREQ(d.cliente.fechasolicitud.iso, "2024-06-01");
  EXPECT_TRUE(hook.records.empty());
}

TEST_F(ExpedienteTest, ExistingMemberOpensByIdWithItsValuesInPlace) {
  Exec("UPDATE cliente SET ingresomensual = 1234.5, ingresoextra = 0, negociopropio = 1 WHERE clienteid = 1");
  Exec("INSERT INTO clientebaja(clienteid, motivobajaid, estatusclienteid) VALUES (1, 2, 3)");
  LoadClientes(2023, 0);
  ASSERT_EQ(gClientes.size(), 3u);
  CallLog log;
  dlgCliente d(nullptr, 1);
  EXPECT_EQ(d.clienteId, 1);
  EXPECT_FALSE(d.cliente.modified);
  EXPECT_FALSE(d.cliente.isNew);
  EXPECT_FALSE(d.cmbSucursal->IsEnabled());
  EXPECT_EQ(d.cmbSucursal->GetValue(), "MATRIZ");
  EXPECT_EQ(d.cmbPromotor->GetValue(), "ADMINISTRADOR DEL SISTEMA");
  EXPECT_EQ(d.cmbPersona->GetValue(), W("PERSONA FÍSICA"));
  EXPECT_EQ(d.txtClave->GetValue(), "SJ000100");
  EXPECT_EQ(d.txtNoSolicitud->GetValue(), "1");
  EXPECT_EQ(d.dtpFechaSolicitud->GetValue().FormatISODate(), "2023-02-12");
  EXPECT_EQ(d.dtpFechaNacimiento->GetValue().FormatISODate(), "1985-07-09");
  EXPECT_EQ(d.txtPaterno->GetValue(), W("PÉREZ"));
  EXPECT_EQ(d.txtNombre->GetValue(), W("MARÍA GUADALUPE"));
  EXPECT_EQ(d.txtRFC->GetValue(), "PELG850709QL0");
  EXPECT_EQ(d.cmbEstadoNacimiento->GetValue(), "AGUASCALIENTES");
  EXPECT_EQ(d.cmbMunicipioNacimiento->GetValue(), "AGUASCALIENTES");
  EXPECT_EQ(d.cmbPais->GetValue(), W("MÉXICO"));
  EXPECT_EQ(d.cmbSexo->GetValue(), "1.- FEMENINO");
  EXPECT_EQ(d.cmbEstado->GetValue(), "AGUASCALIENTES");
  EXPECT_EQ(d.cmbMunicipio->GetValue(), "AGUASCALIENTES");
  EXPECT_EQ(d.cmbColonia->GetValue(), "ZONA CENTRO");
  EXPECT_EQ(d.cmbLocalidad->GetValue(), "AGUASCALIENTES");
  EXPECT_EQ(d.txtCP->GetValue(), "20000");
  EXPECT_EQ(d.txtEntreCalles->GetValue(), W("JUÁREZ Y MORELOS"));
  EXPECT_EQ(d.cmbTipoCliente->GetValue(), "SOCIO");
  EXPECT_EQ(d.cmbEstadoCivil->GetValue(), "CASADO(A)");
  // Married: every regime but 1, and the member's own shown.
  EXPECT_TRUE(d.cmbRegimen->IsEnabled());
  EXPECT_EQ(d.cmbRegimen->GetCount(), 3u);
  EXPECT_EQ(d.cmbRegimen->GetValue(), "SOCIEDAD CONYUGAL");
  EXPECT_EQ(d.cmbNivelEstudio->GetValue(), "LICENCIATURA");
  EXPECT_TRUE(d.chkNegocioPropio->GetValue());
  EXPECT_EQ(d.cmbEmpresa->GetValue(), "ESCUELA PRIMARIA JUSTO SIERRA");
  EXPECT_EQ(d.txtIngresoMensual->GetValue(), "1,234.50");
  EXPECT_EQ(d.txtIngresoExtra->GetValue(), "0.00");
  EXPECT_EQ(d.txtDependientes->GetValue(), "2");
  // The spouse's key comes from the spouse's id.
  EXPECT_TRUE(log.Traced("select * from fbuscaclavecliente(2)"));
  EXPECT_EQ(d.txtConyugeClave->GetValue(), "SJ000101");
  EXPECT_EQ(d.txtConyugeMaterno->GetValue(), "O'BRIEN");
  EXPECT_EQ(d.cmbConyugeEmpresa->GetValue(), W("AUTOPARTES DEL BAJÍO S.A. DE C.V."));
  // Status 2 offers only 3 and shows the status it holds; the last leaving
  // reason is read.
  EXPECT_EQ(Entradas(d.cmbEstatus), std::vector<wxString>({"BAJA"}));
  EXPECT_EQ(d.cmbEstatus->GetValue(), "SOCIO ACTIVO");
  EXPECT_EQ(d.cliente.motivobajaid, 2);
  EXPECT_EQ(d.cmbMotivoBaja->GetValue(), "CAMBIO DE DOMICILIO");
  EXPECT_EQ(d.cmbOcupacion->GetValue(), FromLatin1(Scalar("select nombre from ocupacion where ocupacionid = 9")));
  EXPECT_EQ(d.cmbNivelRiesgo->GetValue(), "BAJO");
  EXPECT_EQ(d.txtTipoIdentificacion->GetValue(), "CREDENCIAL PARA VOTAR");
  // The member's notice in force, in a box titled "AVISO".
  ASSERT_EQ(hook.Boxes(), std::vector<std::string>({"AVISO: ENTREGAR COPIA ACTUALIZADA DEL COMPROBANTE DE DOMICILIO."}));
  EXPECT_EQ(hook.records[0].style & wxICON_INFORMATION, wxICON_INFORMATION);
}

TEST_F(ExpedienteTest, MemberOutsideTheCacheIsReadFromTheServerAndStatusRulesApply) {
  gClientes.clear();
  Exec("UPDATE cliente SET estatusclienteid = 4 WHERE clienteid = 3");
  dlgCliente rechazada(nullptr, 3);
  EXPECT_EQ(rechazada.clienteId, 3);
  EXPECT_EQ(rechazada.txtPaterno->GetValue(), W("NÚÑEZ"));
  EXPECT_EQ(rechazada.cmbEstatus->GetValue(), "RECHAZADA");  // status 4: shown, disabled
  EXPECT_FALSE(rechazada.cmbEstatus->IsEnabled());
  EXPECT_EQ(Entradas(rechazada.cmbRegimen), std::vector<wxString>({"NO APLICA"}));

  Exec("UPDATE cliente SET estatusclienteid = 1 WHERE clienteid = 3");
  dlgCliente solicitud(nullptr, 3);
  EXPECT_EQ(Entradas(solicitud.cmbEstatus), std::vector<wxString>({"SOCIO ACTIVO", "RECHAZADA"}));
  EXPECT_EQ(solicitud.cmbEstatus->GetValue(), "SOLICITUD");  // held, though not among its moves
  EXPECT_EQ(solicitud.cliente.estatusclienteid, 1);
  Elige(solicitud.cmbEstatus, "RECHAZADA");
  EXPECT_EQ(solicitud.cliente.estatusclienteid, 4);

  // An id that no member has is said so; the window opens as a new file.
  hook.records.clear();
  dlgCliente ninguno(nullptr, 999);
  EXPECT_EQ(ninguno.clienteId, 0);
  EXPECT_TRUE(ninguno.cliente.isNew);
  ASSERT_EQ(hook.records.size(), 1u);
  EXPECT_EQ(hook.records[0].title, "Error");
}

TEST_F(ExpedienteTest, StatusThreeEnablesTheLeavingReason) {
  dlgCliente d(nullptr, 1);
  EXPECT_FALSE(d.cmbMotivoBaja->IsEnabled());
  Elige(d.cmbEstatus, "BAJA");
  EXPECT_TRUE(d.cmbMotivoBaja->IsEnabled());
  Elige(d.cmbMotivoBaja, "FALLECIMIENTO");
  EXPECT_EQ(d.cliente.motivobajaid, 3);
}

TEST_F(ExpedienteTest, NoticesOfTypeOneShowOldestFirstAndStopAtAnotherType) {
  Exec("DELETE FROM tablon");
  auto aviso = [this](const char* texto, const char* fecha, int tipo, int vigente, const char* vence) {
    Exec(std::string("INSERT INTO tablon(sucursalid, serie, clienteid, fechatablon, texto, vigente, "
                     "fechavencimiento, tipotablonid) VALUES (1, 'ADM', 2, '") +
         fecha + "', '" + texto + "', " + std::to_string(vigente) + ", '" + vence + "', " + std::to_string(tipo) + ")");
  };
  aviso("SEGUNDO", "2024-05-01", 1, 1, "2099-01-01");
  aviso("PRIMERO", "2024-01-01", 1, 1, "2099-01-01");
  aviso("VENCIDO", "2023-01-01", 1, 1, "2023-02-01");
  aviso("NO VIGENTE", "2023-06-01", 1, 0, "2099-01-01");
  aviso("DE OTRO TIPO", "2020-01-01", 3, 1, "2099-01-01");
  dlgCliente d(nullptr, 2);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"AVISO: PRIMERO", "AVISO: SEGUNDO"}));
}

TEST_F(ExpedienteTest, SpouseLookUpByTypedKeyOrThroughTheSearch) {
  dlgCliente d(nullptr, -1);
  // A known key, typed in lower case, fills the names without the search.
  d.txtConyugeClave->SetValue("sj000100");
  Comando(&d, dlgCliente::kIdBuscarConyuge);
  EXPECT_EQ(d.txtConyugePaterno->GetValue(), W("PÉREZ"));
  EXPECT_EQ(d.txtConyugeNombre->GetValue(), W("MARÍA GUADALUPE"));
  EXPECT_EQ(d.txtConyugeClave->GetValue(), "sj000100");
  EXPECT_TRUE(hook.records.empty());

  // An unknown key opens the search; cancelling it empties the key and the
  // names the earlier look-up had filled.
  d.txtConyugeClave->SetValue("NADIE");
  wxString titulo;
  hook.Handle([&titulo](wxDialog* dialogo) {
    titulo = dialogo->GetTitle();
    return wxID_CANCEL;
  });
  Comando(&d, dlgCliente::kIdBuscarConyuge);
  EXPECT_EQ(titulo, "Busqueda");
  EXPECT_TRUE(d.txtConyugeClave->GetValue().IsEmpty());
  EXPECT_TRUE(d.txtConyugePaterno->GetValue().IsEmpty());
  EXPECT_TRUE(d.txtConyugeNombre->GetValue().IsEmpty());

  // An empty key opens the search at once; a member chosen there fills all four.
  hook.Handle([](wxDialog* dialogo) {
    auto* busqueda = dynamic_cast<dlgBusqueda*>(dialogo);
    busqueda->paterno->SetValue("perez");
    Comando(busqueda, 0);
    busqueda->EligeRenglon(0);
    return wxID_CANCEL;
  });
  Comando(&d, dlgCliente::kIdBuscarConyuge);
  EXPECT_EQ(d.txtConyugeClave->GetValue(), "SJ000100");
  EXPECT_EQ(d.txtConyugePaterno->GetValue(), W("PÉREZ"));
  EXPECT_EQ(d.txtConyugeMaterno->GetValue(), W("LÓPEZ"));
}

TEST_F(ExpedienteTest, HomonymsListTheSameNameWhateverTheCaseOrAccents) {
  dlgHomonimos h(nullptr, W("perez"), W("Lopez"), W("maria guadalupe"));
  EXPECT_EQ(h.GetTitle(), "Homonimos");
  ASSERT_EQ(h.grid->GetNumberRows(), 1);
  EXPECT_EQ(h.grid->GetCellValue(0, 0), "SJ000100");
  EXPECT_EQ(h.grid->GetCellValue(0, 1), W("PÉREZ LÓPEZ MARÍA GUADALUPE"));
  EXPECT_EQ(h.grid->GetCellValue(0, 2), "MATRIZ");
  dlgHomonimos nadie(nullptr, W("PEREZ"), W(""), W("MARIA GUADALUPE"));
  EXPECT_EQ(nadie.grid->GetNumberRows(), 0);

  // From the file: the texts as typed, in their order.
  dlgCliente d(nullptr, -1);
  d.txtPaterno->SetValue(W("Pérez "));
  d.txtMaterno->SetValue(W("lópez"));
  d.txtNombre->SetValue(W("María Guadalupe"));
  int filas = -1;
  hook.Handle([&filas](wxDialog* dialogo) {
    filas = dynamic_cast<dlgHomonimos*>(dialogo)->grid->GetNumberRows();
    return wxID_CANCEL;
  });
  CallLog log;
  Comando(&d, dlgCliente::kIdHomonimos);
  EXPECT_EQ(filas, 1);
  EXPECT_TRUE(log.Traced(L("select * from shomonimos(0, 'Pérez ', 'lópez', 'María Guadalupe');")));
}

}  // namespace
