// The prevention desk's clients report (rclientespld and its window) and the
// notes of worrying operations (iipreocupante, sipreocupantegrid, the list
// and its capture window): the filters against a fixture of members whose
// catalogue ids are not 1..n, the user a note is recorded for, the module
// refusals, the call texts sent and the bytes of the "|" file.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <wx/datectrl.h>
#include <wx/grid.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include "../members_fixture.h"
#include "../permiso_modulo.h"
#include "../test_report_helpers.h"
#include "data/catalogues.h"
#include "prevention/clientes_pld.h"
#include "prevention/preocupantes.h"
#include "recorders.h"
#include "shell/session.h"

namespace {

using Table = std::vector<std::vector<std::string>>;
std::string S(long long v) { return std::to_string(v); }

// Members admitted in March 2025 (and two that the range never lists), in
// the catalogue rows 9001 and 9002 of the member fixture:
//   key     branch  type  status  promoter  gender    admitted
//   CL0001  1       9001  9001    ADM       0 (man)   2025-03-10
//   CL0002  1       9002  9001    ZZZ       1 (woman) 2025-03-15
//   CL0003  9002    9002  9002    ADM       1         2025-03-31
//   CL0004  1       9001  9001    ADM       0         2025-04-01 (outside)
//   (none)  1       9001  9001    ADM       0         2025-03-12 (no key: an applicant)
class ClientesPLDTest : public MiembrosTest {
 protected:
  void SetUp() override {
    MiembrosTest::SetUp();
    Exec("create temp table s as select * from sucursal where sucursalid = 1");
    Exec("update s set sucursalid = 9002, nombre = 'NORTE', esquema = 'norte9002'");
    Exec("insert into sucursal select * from s");
    Socio("CL0001", 1, 9001, 9001, "ADM", 0, "2025-03-10");
    Socio("CL0002", 1, 9002, 9001, "ZZZ", 1, "2025-03-15");
    Socio("CL0003", 9002, 9002, 9002, "ADM", 1, "2025-03-31 23:00");
    Socio("CL0004", 1, 9001, 9001, "ADM", 0, "2025-04-01");
    Socio("", 1, 9001, 9001, "ADM", 0, "2025-03-12");
    LoadCatalogues();
  }

  void Socio(const char* clave, int sucursal, int tipo, int estatus, const char* promotor, int sexo,
             const char* alta) {
    const int id = NuevoCliente("PEREZ", clave);
    Exec("update cliente set sucursalid = " + S(sucursal) + ", tipoclienteid = " + S(tipo) +
         ", estatusclienteid = " + S(estatus) + ", promotor = '" + promotor + "', sexo = " + S(sexo) +
         ", fechaalta = '" + alta + "' where clienteid = " + S(id));
  }

  std::string Claves(const std::string& args) {
    return Scalar("select coalesce(string_agg(clave, ' '), '') from rclientespld(" + args + ")");
  }
  std::string Archivo(const wxString& nombre) {
    std::ifstream in(carpeta.File(nombre).utf8_string(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void Comando(wxWindow* ventana, int id) {
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetEventObject(ventana);
    ventana->GetEventHandler()->ProcessEvent(e);
  }
  std::vector<std::string> Cajas() {
    std::vector<std::string> b = hook.Boxes();
    hook.records.clear();
    return b;
  }

  ModalRecorder hook;
  WorkFolder carpeta;
  RecordingOpener abre;
};

// ---------------------------------------------------------------- the report's function

// Each filter alone and together; -1 (none chosen) and 0 / 2 / "<TODOS>"
// mean every value; a type or status is a catalogue id, never a place in
// the list (type 2 exists but no member has it).
TEST_F(ClientesPLDTest, TheReportFiltersByEachChoice) {
  const struct {
    const char* args;  // branch, from, to, type, status, promoter, gender
    const char* claves;
  } casos[] = {
      {"0, '2025-03-01', '2025-03-31', -1, -1, '', -1", "CL0001 CL0002 CL0003"},
      {"0, '2025-03-01', '2025-03-31', 0, 0, '<TODOS>', 2", "CL0001 CL0002 CL0003"},
      {"1, '2025-03-01', '2025-03-31', -1, -1, '', -1", "CL0001 CL0002"},
      {"9002, '2025-03-01', '2025-03-31', -1, -1, '', -1", "CL0003"},
      {"0, '2025-03-01', '2025-03-31', 9002, -1, '', -1", "CL0002 CL0003"},
      {"0, '2025-03-01', '2025-03-31', 2, -1, '', -1", ""},
      {"0, '2025-03-01', '2025-03-31', -1, 9002, '', -1", "CL0003"},
      {"0, '2025-03-01', '2025-03-31', -1, 9001, '<TODOS>', -1", "CL0001 CL0002"},
      {"0, '2025-03-01', '2025-03-31', -1, -1, 'ADM', -1", "CL0001 CL0003"},
      {"0, '2025-03-01', '2025-03-31', -1, -1, 'zzz', -1", "CL0002"},
      {"0, '2025-03-01', '2025-03-31', -1, -1, '', 0", "CL0001"},
      {"0, '2025-03-01', '2025-03-31', -1, -1, '', 1", "CL0002 CL0003"},
      {"0, '2025-03-01', '2025-03-31', 9002, 9001, 'ZZZ', 1", "CL0002"},
      {"0, '2025-03-01', '2025-03-31', 9001, 0, 'ADM', 1", ""},
      {"0, '2025-03-11', '2025-04-01', -1, -1, '', -1", "CL0002 CL0003 CL0004"},
      {"0, '2025-03-31', '2025-03-01', -1, -1, '', -1", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(Claves(c.args), c.claves) << c.args;
}

// A company has no gender, whatever its file holds in sexo (0 is the
// column's default): MASCULINO and FEMENINO never list it, alone or with
// other filters; "<TODOS>" and no choice list it with an empty "Genero".
TEST_F(ClientesPLDTest, AGenderNeverListsACompany) {
  for (auto [clave, sexo] : {std::pair{"CM0001", 0}, {"CM0002", 1}}) {
    Socio(clave, 1, 9001, 9001, "ADM", sexo, "2025-03-20");
    Exec(std::string("update cliente set personaid = 2, razonsocial = 'MAQUINARIA ") + clave +
         " SA DE CV' where clave = '" + clave + "'");
  }
  const struct {
    const char* args;  // branch, from, to, type, status, promoter, gender
    const char* claves;
  } casos[] = {
      {"0, '2025-03-01', '2025-03-31', -1, -1, '', 0", "CL0001"},
      {"0, '2025-03-01', '2025-03-31', -1, -1, '', 1", "CL0002 CL0003"},
      {"1, '2025-03-20', '2025-03-20', 9001, 9001, 'ADM', 0", ""},
      {"1, '2025-03-20', '2025-03-20', 9001, 9001, 'ADM', 1", ""},
      {"0, '2025-03-01', '2025-03-31', -1, -1, '', 2", "CL0001 CL0002 CL0003 CM0001 CM0002"},
      {"0, '2025-03-01', '2025-03-31', -1, -1, '', -1", "CL0001 CL0002 CL0003 CM0001 CM0002"},
  };
  for (const auto& c : casos) EXPECT_EQ(Claves(c.args), c.claves) << c.args;
  EXPECT_EQ(Rows("select clave, nombre, genero from rclientespld(0, '2025-03-20', '2025-03-20', -1, -1, '', 2)"),
            (Table{{"CM0001", "MAQUINARIA CM0001 SA DE CV", ""}, {"CM0002", "MAQUINARIA CM0002 SA DE CV", ""}}));
}

// The sixteen columns of one member, from its file and its catalogues.
TEST_F(ClientesPLDTest, TheReportComposesEachColumn) {
  Exec("update cliente set naturaleza = 'AHORRO', tipooperacion = 'DEPOSITOS', noint = 'B', cp = 20000, "
       "celular = '4491112233', paisnacimientoid = 9001, nacionalidadid = 9002, nivelriesgoid = 9001, "
       "fechanacimiento = '1980-01-31' where clave = 'CL0001'");
  const std::string id = Scalar("select clienteid from cliente where clave = 'CL0001'");
  const std::string rfc = Scalar("select rfc from cliente where clave = 'CL0001'");
  const std::string curp = Scalar("select curp from cliente where clave = 'CL0001'");
  const std::string fila = "select * from rclientespld(1, '2025-03-10', '2025-03-10', -1, -1, '', -1)";
  const std::vector<std::string> esperado = {
      "CL0001", "PEREZ JUAN", "AHORRO", "UNO nivelriesgo", "DEPOSITOS", "MXN",
      "MADERO 10 INT. B, ZONA CENTRO, AGUASCALIENTES, AGUASCALIENTES, C.P. 20000", "4491112233", "31/01/1980",
      "UNO pais", "AGUASCALIENTES", "DOS nacionalidad", "MASCULINO", "COMERCIANTE", rfc, curp};
  EXPECT_EQ(Rows(fila), Table{esperado});
  // The prevention profile's level wins over the file's.
  Exec("insert into clientepld(clientepldid, clienteid, nivelriesgoid) values (" + id + ", " + id + ", 9002)");
  EXPECT_EQ(Rows(fila)[0][3], "DOS nivelriesgo");
}

// ---------------------------------------------------------------- notes and modules

// A note is recorded for the connected user whatever code the call names;
// the list gives the newest first with the user's name and the date as
// dd/mm/yyyy. Without module 1110 the report, without 1115 the notes are
// refused with 42501.
TEST_F(ClientesPLDTest, NotesTakeTheSessionUserAndModulesGuardEverything) {
  PGconn* admin = Other();
  ASSERT_EQ(Run(admin, "SET SESSION AUTHORIZATION admin"), "");
  EXPECT_EQ(EstadoSql(admin, "select iipreocupante('ZZZ', '2025-03-02', 'OTRO NOMBRE')"), "");
  EXPECT_EQ(EstadoSql(admin, "select iipreocupante('', '2025-03-05', 'SIN NOMBRE')"), "");
  EXPECT_EQ(Rows("select usuario, fecha, concepto from ipreocupante order by ipreocupanteid"),
            (Table{{"ADM", "2025-03-02", "OTRO NOMBRE"}, {"ADM", "2025-03-05", "SIN NOMBRE"}}));
  const std::string nombre = Scalar("select rtrim(nombre) from usuario where serie = 'ADM'");
  EXPECT_EQ(Rows("select * from sipreocupantegrid()"),
            (Table{{"ADM " + nombre, "05/03/2025", "SIN NOMBRE"}, {"ADM " + nombre, "02/03/2025", "OTRO NOMBRE"}}));

  const std::string reporte = "select * from rclientespld(0, '2025-03-01', '2025-03-31', -1, -1, '', -1)";
  const std::string notas[] = {"select * from sipreocupantegrid()",
                               "select iipreocupante('ADM', '2025-03-06', 'NOTA')"};
  EXPECT_EQ(EstadoSql(admin, reporte), "");
  Exec("update permisomodulo set valor = 0 where serie = 'ADM' and moduloid = 1110");
  EXPECT_EQ(EstadoSql(admin, reporte), "42501");
  for (const std::string& sql : notas) EXPECT_EQ(EstadoSql(admin, sql), "") << sql;
  Exec("update permisomodulo set valor = 0 where serie = 'ADM' and moduloid = 1115");
  for (const std::string& sql : notas) EXPECT_EQ(EstadoSql(admin, sql), "42501") << sql;
  EXPECT_EQ(Count("from ipreocupante"), 3);
}

TEST_F(ClientesPLDTest, TheDemoListsTwoNotes) {
  // The movements open contracts for keyed members: these are active ones.
  Exec("update cliente set estatusclienteid = 2 where estatusclienteid in (9001, 9002)");
  LoadDemoMovements(VESKO_SOURCE_DIR "/db/demo/movimientos");
  const Table t = Rows("select fecha, concepto from sipreocupantegrid()");
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0][1].rfind("PROMOTOR ACEPTA", 0), 0u);
}

// ---------------------------------------------------------------- windows

// Untouched lists send -1, "" and -1; chosen entries send the type's
// catalogue id (9002, the fifth type), 0 for "<TODOS>", the promoter's code
// and 1 for "FEMENINO"; the "|" file holds the header and the rows in
// ISO-8859-1 with CR LF.
TEST_F(ClientesPLDTest, TheWindowSendsCatalogueIdsAndWritesTheFile) {
  CallLog log;
  dlgRClientesPLD d(nullptr);
  EXPECT_EQ(d.GetTitle(), "Reporte de clientes");
  EXPECT_TRUE(d.Rows().RowCount() == 0 && log.sent.empty());
  d.Picker(0)->SetValue(wxDateTime(1, wxDateTime::Mar, 2025));
  d.Picker(1)->SetValue(wxDateTime(31, wxDateTime::Mar, 2025));
  Comando(&d, dlgRClientesPLD::kIdActualizar);
  const std::string sucursal = S(gSucursalId);
  EXPECT_TRUE(log.Sent("select * from rclientespld(" + sucursal + ",'2025-03-01', '2025-03-31',-1,-1, '',-1);"));

  auto Elige = [&](int id, const wxString& entrada) {
    auto* box = static_cast<wxOwnerDrawnComboBox*>(d.Control(id));
    const int n = box->FindString(entrada);
    ASSERT_GE(n, 0) << entrada;
    box->SetSelection(n);
  };
  ASSERT_EQ(gTiposCliente.rbegin()->first, 9002);
  Elige(dlgRClientesPLD::kIdSucursal, "<CONSOLIDADO>");
  Elige(dlgRClientesPLD::kIdTipo, "DOS tipocliente");
  Elige(dlgRClientesPLD::kIdEstatus, "<TODOS>");
  Elige(dlgRClientesPLD::kIdPromotor, gUsuarios.at("ADM").serie.Wx() + " " + gUsuarios.at("ADM").nombre.Wx());
  Elige(dlgRClientesPLD::kIdGenero, "FEMENINO");
  log.Clear();
  Comando(&d, dlgRClientesPLD::kIdActualizar);
  EXPECT_TRUE(log.Sent("select * from rclientespld(0,'2025-03-01', '2025-03-31',9002,0, 'ADM',1);"));
  ASSERT_EQ(d.Rows().RowCount(), 1);
  EXPECT_EQ(d.Rows().Text(0, 0), "CL0003");

  Exec("update cliente set nombre = 'JOS\xC9', naturaleza = 'AHORRO|PLAZO' where clave = 'CL0003'");
  Comando(&d, dlgRClientesPLD::kIdActualizar);
  Comando(&d, dlgRClientesPLD::kIdCsv);
  const Table r = Rows("select * from rclientespld(0, '2025-03-01', '2025-03-31', 9002, 0, 'ADM', 1)");
  ASSERT_EQ(r.size(), 1u);
  // A "|" inside a value is written as a blank: the columns hold.
  std::string linea;
  for (std::string c : r[0]) {
    std::replace(c.begin(), c.end(), '|', ' ');
    linea += (linea.empty() ? "" : "|") + c;
  }
  EXPECT_EQ(Archivo("rclientespld.csv"),
            "CLAVE|NOMBRE|PRODUCTO|NIVEL|OPERACION|MONEDA|DIRECCI\xD3N|TELEFONO|FECHA NACIMIENTO|PAIS NACIMIENTO|"
            "ESTADO NACIMIENTO|NACIONALIDAD|GENERO|OCUPACION|RFC|CURP\r\n" + linea + "\r\n");
  EXPECT_NE(linea.find("|PEREZ JOS\xC9|AHORRO PLAZO|SIN NIVEL|"), std::string::npos) << linea;
}

// A note typed in lower case is saved in upper case for the day picked and
// listed first; an empty concept and No to "Registrar ?" save nothing, and
// the list refills after every capture window.
TEST_F(ClientesPLDTest, ANoteCapturedIsListed) {
  Exec("insert into ipreocupante(usuario, fecha, concepto) values ('ADM', '2024-01-05', 'ANTERIOR')");
  const wxString antes = gUsuario;
  gUsuario = "ADM";
  struct Restaura {
    wxString u;
    ~Restaura() { gUsuario = u; }
  } restaura{antes};
  CallLog log;
  dlgIPreocupanteGrid lista(nullptr);
  EXPECT_EQ(lista.GetTitle(), "Internas preocupantes");
  ASSERT_EQ(lista.grid->GetNumberRows(), 1);
  EXPECT_EQ(lista.grid->GetCellValue(0, 1), "05/01/2024");

  auto Captura = [&](const wxString& concepto, int respuesta) {
    hook.Handle([concepto, respuesta, this](wxDialog* w) {
      auto* v = dynamic_cast<dlgIPreocupante*>(w);
      EXPECT_NE(v, nullptr);
      if (!v) return wxID_CANCEL;
      EXPECT_EQ(v->GetTitle(), "Interna preocupante");
      v->dpFecha->SetValue(wxDateTime(2, wxDateTime::Mar, 2025));
      v->txtConcepto->ChangeValue(concepto);
      hook.Answer(respuesta);
      Comando(v, dlgIPreocupante::kIdGuardar);
      return wxID_CANCEL;
    });
    Comando(&lista, dlgIPreocupanteGrid::kIdNuevo);
  };
  Captura("", wxID_OK);
  EXPECT_EQ(Cajas(), std::vector<std::string>{"Error: No ha especificado el Concepto"});
  Captura("retiros fraccionados", wxID_NO);
  EXPECT_EQ(Cajas(), std::vector<std::string>{"Pregunta: Registrar ?"});
  EXPECT_EQ(Count("from ipreocupante"), 1);

  log.Clear();
  const std::string largo(220, 'x');
  Captura(wxString::FromUTF8("retiros fraccionados en efectivo, revisión ") + wxString(largo), wxID_YES);
  EXPECT_EQ(Cajas(), (std::vector<std::string>{"Pregunta: Registrar ?", "Información: Registro Exitoso"}));
  const std::string concepto = "RETIROS FRACCIONADOS EN EFECTIVO, REVISI\xD3N " + std::string(220, 'X');
  EXPECT_EQ(Rows("select usuario, fecha, concepto from ipreocupante where fecha = '2025-03-02'"),
            (Table{{ToLatin1(gUsuario), "2025-03-02", concepto.substr(0, 254)}}));
  EXPECT_TRUE(log.Sent("select iipreocupante('" + ToLatin1(gUsuario) + "','2025-03-02','" + concepto.substr(0, 254) +
                       "');"));
  EXPECT_TRUE(log.Sent("select * from sipreocupantegrid();"));
  ASSERT_EQ(lista.grid->GetNumberRows(), 2);
  EXPECT_EQ(lista.grid->GetCellValue(0, 1), "02/03/2025");
  EXPECT_EQ(ToLatin1(lista.grid->GetCellValue(0, 2)), concepto.substr(0, 254));
  // The long concept wraps: its row is taller than the older one's.
  EXPECT_GT(lista.grid->GetRowSize(0), lista.grid->GetRowSize(1));
}

}  // namespace
