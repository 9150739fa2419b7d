// The member record: what it saves and loads, its checks, its number
// draws, and the leaving reason and key lookup that must not go stale.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <functional>

#include "members_fixture.h"

namespace {

// Fills every text column of a member at its full width, each with a mark
// of its own; the keys and ids stay usable.
class FillTexts {
 public:
  char mark = 'A';
  void Int(int&) {}
  void Long(long long&) {}
  void Amount(double&) {}
  void Number(double&) {}
  template <size_t N>
  void Text(Texto<N>& f) { f.Set(FullWidth(N, mark++)); }
  void Date(Fecha&) {}
  void Flag(bool&) {}
  void NonZero(bool&) {}
  void Skip() {}
};

class ClienteTest : public MiembrosTest {};

// The promoter a member file names is a user of the system (the file's
// window offers the users): a test's odd promoter is made one first. The
// statement goes as the checker connection takes it, in LATIN1.
std::string UnPromotor(const char* serieLatin1) {
  std::string serie = serieLatin1;
  for (size_t i = serie.find('\''); i != std::string::npos; i = serie.find('\'', i + 2)) serie.insert(i, 1, '\'');
  return "INSERT INTO usuario(serie, sucursalid, departamentoid, cuenta, usuarioid, nombre) "
         "SELECT '" + serie + "', min(s.sucursalid), (SELECT min(d.departamentoid) FROM departamento d), "
         "'1101-01-001', 'p' || left(md5('" + serie + "'), 12), 'PROMOTOR' FROM sucursal s";
}

TEST_F(ClienteTest, FullWidthTextsWithQuotesAndAccentsComeBackUnchanged) {
  Cliente c = Completo();
  FillTexts fill;
  c.Columns(fill);
  c.tipoviviendaid = c.regimenbienesid = c.estadocivilid = c.nivelestudioid = kId;
  c.empresaid = c.conyugeempresaid = kId;
  c.conyugeocupacionid = 9002;
  c.paisnacimientoid = c.nacionalidadid = c.nivelriesgoid = kId;
  c.nosolicitud = 123456;
  c.edad = 44;
  c.cp = 20000;
  c.sexo = 1;
  c.dependientes = 3;
  c.periodoahorro = 2;
  c.negociopropio = 1;
  c.baseanual = 365;
  c.ingresomensual = 1234567.89;
  c.ingresoextra = 0.05;
  c.gastomensual = 999999999999.99;
  c.compromisoahorro = 150.5;
  c.montosestimados = 10000;
  c.montosoperaciones = 0.01;
  c.modified = true;
  Exec(UnPromotor(c.promotor.c_str()));
  c.Insert();
  ASSERT_GT(c.clienteid, 0);
  EXPECT_FALSE(c.modified);

  // What reached the table, read back on another connection.
  const std::string where = " from cliente where clienteid = " + std::to_string(c.clienteid);
  EXPECT_EQ(Scalar("select nombre" + where), std::string(c.nombre.c_str()));
  EXPECT_EQ(Scalar("select length(observaciones)" + where), "254");
  EXPECT_EQ(Scalar("select promotor" + where), std::string(c.promotor.c_str()));
  EXPECT_EQ(Scalar("select gastomensual" + where), "999999999999.99");
  // The age is the one the date of birth gives (born 01/01/1980), not the
  // one sent.
  EXPECT_EQ(Scalar("select edad = date_part('year', age(current_date, date '1980-01-01'))" + where), "t");
  c.edad = std::stoi(Scalar("select edad" + where));

  Cliente byId;
  byId.clienteid = c.clienteid;
  byId.LoadById();
  EXPECT_FALSE(byId.isNew);
  EXPECT_EQ(Dump(byId), Dump(c));

  Cliente byKey;
  byKey.LoadByClave(c.clave.c_str());
  EXPECT_EQ(Dump(byKey), Dump(c));

  // An update of every text, then a reload.
  FillTexts again;
  again.mark = 'a';
  byId.Columns(again);
  byId.SetFechaNacimiento(Fecha(1999, 12, 31));
  byId.conyugeid = NuevoCliente("GARCIA");
  byId.modified = true;
  Exec(UnPromotor(byId.promotor.c_str()));
  byId.Update();
  byId.edad = std::stoi(Scalar("select date_part('year', age(current_date, date '1999-12-31'))"));
  Cliente reloaded;
  reloaded.clienteid = c.clienteid;
  reloaded.LoadById();
  EXPECT_EQ(Dump(reloaded), Dump(byId));
  EXPECT_EQ(reloaded.fechanacimiento.dmy, std::string("31/12/1999"));
}

TEST_F(ClienteTest, CallTextsKeepTheirShape) {
  Cliente c = Completo();
  c.SetPromotor("AB");  // sent padded to three characters
  Exec(UnPromotor("AB "));
  CallLog log;
  c.Insert();
  ASSERT_EQ(log.traced.size(), 1u);
  const std::string& call = log.traced[0];
  // The whole text, blanks included, as the server received it.
  EXPECT_EQ(call,
            "query select * from icliente( 1, 'AB ', 'ADM', 9001, 9001, 9001, 9001, 0,         0, 0, "
            "9001, 9001, 9001, 9001, 9001, 9001, 9001, 9001,         0, 0, 0, 0, 0, 0, '2024-03-15', "
            "'', 'JUAN',         'PEREZ', '', '', '', '', '', '1980-01-01', 0, 'PEGJ800101AB1', "
            "'PEGJ800101HASRRN09',         '1234567890', '', 'MADERO', '10', '', '', '', 0, 0, '', "
            "0, 0, 0,         0, '', '', '', '', 0, 0, 0,         '', '', '', '', '', '', 0, 0, '', "
            "0, 0, 0, 0, '', '', '', '', '');");
  EXPECT_EQ(Scalar("select promotor from cliente where clienteid = " + std::to_string(c.clienteid)),
            "AB ");

  log.Clear();
  c.SetNombre("O'BRIEN");
  c.motivobajaid = 9002;
  c.Update();
  ASSERT_EQ(log.traced.size(), 1u);
  EXPECT_EQ(log.traced[0].rfind("query select * from ucliente(" + std::to_string(c.clienteid) +
                                    ", 1, 'AB ', 'ADM', ",
                                0),
            0u);
  EXPECT_NE(log.traced[0].find("'O''BRIEN'"), std::string::npos);
  EXPECT_EQ(log.traced[0].substr(log.traced[0].size() - 8), ", 9002);");

  // Nothing changed: nothing is sent.
  log.Clear();
  c.Update();
  c.Insert();
  EXPECT_TRUE(log.sent.empty());
}

TEST_F(ClienteTest, ValidationMessagesInOrder) {
  using Fill = std::function<void(Cliente&)>;
  struct Paso { const char* message; Fill fill; };
  const Paso pasos[] = {
      {"No ha especificado el Promotor", [](Cliente& c) { c.SetPromotor("ADM"); }},
      {"No ha especificado la Sucursal", [](Cliente& c) { c.sucursalid = 1; }},
      {"No ha especificado el Tipo de Persona", [](Cliente& c) { c.personaid = kId; }},
      {"No ha especificado el Estatus para la Solicitud", [](Cliente& c) { c.estatusclienteid = kId; }},
      {"No ha especificado la Ocupacion, Actividad o Giro", [](Cliente& c) { c.ocupacionid = kId; }},
      {"No ha especificado el Apellido Paterno", [](Cliente& c) { c.SetPaterno("PEREZ"); }},
      {"No ha especificado el Nombre", [](Cliente& c) { c.SetNombre("JUAN"); }},
      {"No ha especificado la CURP", [](Cliente& c) { c.SetCURP("PEGJ800101HASRRN09"); }},
      {"No ha especificado la Calle", [](Cliente& c) { c.SetCalle("MADERO"); }},
      {"No ha especificado el Numero Exterior", [](Cliente& c) { c.SetNoExt("10"); }},
      {"No ha especificado el RFC", [](Cliente& c) { c.SetRFC("PEGJ800101AB1"); }},
      // Named as the person's form labels the box (a company's names its
      // legal representative's).
      {"No ha especificado el No. de Identificacion", [](Cliente& c) { c.SetNoIdentificacion("123"); }},
      {"No ha especificado el Estado de Nacimiento", [](Cliente& c) { c.estadonacimientoid = kId; }},
      {"No ha especificado el Municipio de Nacimiento", [](Cliente& c) { c.municipionacimientoid = kId; }},
      {"No ha especificado el Estado", [](Cliente& c) { c.estadoid = kId; }},
      {"No ha especificado el Municipio", [](Cliente& c) { c.municipioid = kId; }},
      {"No ha especificado la Colonia", [](Cliente& c) { c.coloniaid = kId; }},
      {"No ha especificado la Localidad", [](Cliente& c) { c.localidadid = kId; }},
      {"No ha especificado el Tipo de Cliente", [](Cliente& c) { c.tipoclienteid = kId; }},
      {"No ha especificado el Motivo de Ingreso", [](Cliente& c) { c.motivoingresoid = kId; }},
      {"No ha especificado el Medio por el que se Entero", [](Cliente& c) { c.medioseenteroid = kId; }},
  };
  // Each message comes while everything after it is missing too; filling
  // its item moves on to the next one.
  Cliente c;
  c.modified = true;
  c.sucursalid = -1;  // negative counts as missing
  for (const Paso& paso : pasos) {
    CallLog log;
    for (int intento = 0; intento < 2; ++intento) {
      try {
        intento == 0 ? c.Insert() : c.Update();
        ADD_FAILURE() << "sin error: " << paso.message;
      } catch (const AppError& e) {
        EXPECT_STREQ(e.what(), paso.message);
      }
    }
    EXPECT_TRUE(log.sent.empty()) << paso.message;
    EXPECT_EQ(gNivelTransaccion, 0);
    EXPECT_TRUE(c.modified);
    paso.fill(c);
  }
  EXPECT_TRUE(c.Validate());
  c.SetFechaSolicitud(Fecha(2024, 3, 15));  // the window's date picker always holds one
  c.Insert();
  EXPECT_GT(c.clienteid, 0);

  // A company's form asks for its legal representative's identification.
  Cliente moral = c;
  moral.personaid = 2;
  moral.SetNoIdentificacion("");
  try {
    moral.Validate();
    ADD_FAILURE();
  } catch (const AppError& e) {
    EXPECT_STREQ(e.what(), "No ha especificado el No. de Ident. Rep. Legal");
  }
}

TEST_F(ClienteTest, NextNumbersSkipWhatIsInUseAndAFailedDrawLeavesNoTransaction) {
  Cliente c;
  c.sucursalid = 1;
  CallLog log;
  const int first = c.NextNoSolicitud();
  EXPECT_TRUE(log.Traced("select fnosolicitudsiguiente();"));
  EXPECT_EQ(c.NextNoSolicitud(), first + 1);
  EXPECT_EQ(c.nosolicitudsiguiente, first + 1);
  EXPECT_STREQ(c.NextClave(), "SJ000001");  // the branch's key prefix and six digits
  EXPECT_TRUE(log.Traced("select fclaveclientesiguiente(1);"));
  EXPECT_TRUE(c.clave.empty());  // the record's own key is not touched

  // Numbers and keys already on a file are skipped.
  Cliente used = Completo();
  used.nosolicitud = first + 2;
  used.SetClave("SJ000002");
  used.Insert();
  EXPECT_EQ(c.NextNoSolicitud(), first + 3);
  EXPECT_STREQ(c.NextClave(), "SJ000003");

  // A branch that does not exist: the server's text, nothing changed, no
  // transaction left open.
  c.sucursalid = 999;
  try {
    c.NextClave();
    ADD_FAILURE();
  } catch (const AppError& e) {
    EXPECT_NE(std::string(e.what()).find("No existe la sucursal 999"), std::string::npos) << e.what();
  }
  EXPECT_STREQ(c.clavesiguiente, "SJ000003");
  EXPECT_EQ(gNivelTransaccion, 0);
  EXPECT_EQ(c.NextNoSolicitud(), first + 4);
}

TEST_F(ClienteTest, TwoTellersAskingAtOnceNeverGetTheSameNumber) {
  for (const char* draw : {"select fnosolicitudsiguiente()", "select fclaveclientesiguiente(1)"}) {
    for (const char* end : {"COMMIT", "ROLLBACK"}) {
      // The first teller draws inside an open transaction...
      Exec("BEGIN");
      const std::string first = Scalar(draw);
      // ...the second asks meanwhile and has to wait for the first one's row.
      ASSERT_EQ(PQsendQuery(gConexion, draw), 1);
      Exec(end);
      std::string second;
      while (PGresult* r = PQgetResult(gConexion)) {
        if (PQresultStatus(r) == PGRES_TUPLES_OK) second = PQgetvalue(r, 0, 0);
        else ADD_FAILURE() << PQresultErrorMessage(r);
        PQclear(r);
      }
      if (std::string(end) == "COMMIT")
        EXPECT_NE(second, first) << draw;
      else
        EXPECT_EQ(second, first) << draw;  // a rolled-back draw gives its number back
    }
  }
}

TEST_F(ClienteTest, AnUpdateWithoutTheLeavingReasonKeepsIt) {
  Cliente c = Completo();
  c.Insert();
  c.estatusclienteid = 9002;
  c.motivobajaid = kId;
  c.modified = true;
  c.Update();
  const std::string last = "select fultimomotivobajaid(" + std::to_string(c.clienteid) + ")";
  EXPECT_EQ(Scalar(last), "9001");

  // Loaded without asking for the reason (it reads 0), changed and saved.
  Cliente other;
  other.clienteid = c.clienteid;
  other.LoadById();
  EXPECT_EQ(other.motivobajaid, 0);
  other.SetObservaciones("CAMBIO DE TELEFONO");
  other.Update();
  EXPECT_EQ(Scalar(last), "9001");
  EXPECT_EQ(Count("from clientebaja"), 1);

  CallLog log;
  EXPECT_EQ(other.LoadUltimoMotivoBaja(), kId);
  EXPECT_TRUE(log.Traced("select fultimomotivobajaid(" + std::to_string(c.clienteid) + ");"));
  EXPECT_FALSE(other.modified);
  // The same reason again adds nothing; a new one is recorded.
  other.SetObservaciones("OTRA");
  other.Update();
  EXPECT_EQ(Count("from clientebaja"), 1);
  other.motivobajaid = 9002;
  other.modified = true;
  other.Update();
  EXPECT_EQ(Scalar(last), "9002");
  EXPECT_EQ(Count("from clientebaja"), 2);
}

TEST_F(ClienteTest, KeyLookupNeverKeepsAnEarlierMember) {
  NuevoCliente("PEREZ", "SJ000010");
  const int blank = NuevoCliente("SIN CLAVE", " ");  // an applicant keeps a blank key

  Cliente c;
  c.LoadByClave("SJ000010");
  ASSERT_GT(c.clienteid, 0);
  EXPECT_STREQ(c.paterno, "PEREZ");

  for (const char* missing : {"SJ999999", "", " "}) {
    c.LoadByClave("SJ000010");
    c.LoadByClave(missing);
    EXPECT_TRUE(c.isNew) << missing;
    EXPECT_EQ(c.clienteid, 0) << missing;
    EXPECT_TRUE(c.paterno.empty()) << missing;
  }
  EXPECT_GT(blank, 0);

  // A failing load is an error, not "not found".
  Exec("DROP FUNCTION scliente(text)");
  Cliente failing;
  EXPECT_THROW(failing.LoadByClave("SJ000010"), AppError);
  EXPECT_FALSE(failing.isNew);

  // By id: 0 sends nothing; an unknown id raises the new flag only.
  CallLog log;
  Cliente byId = Completo();
  byId.LoadById();
  EXPECT_TRUE(log.sent.empty());
  byId.clienteid = 424242;
  byId.LoadById();
  EXPECT_TRUE(byId.isNew);
  EXPECT_STREQ(byId.paterno, "PEREZ");
  EXPECT_TRUE(log.Traced("query SELECT * FROM scliente(424242);"));
}

TEST_F(ClienteTest, CopyKeepsFlagsButNotTheDrawnNumbers) {
  Cliente a = Completo();
  a.isNew = true;
  a.motivobajaid = 7;
  a.nosolicitudsiguiente = 5;
  Cliente b;
  b.nosolicitudsiguiente = 9;
  b.clavesiguiente.Set("SJ000009");
  b.CopyFrom(a);
  EXPECT_TRUE(b.isNew);
  EXPECT_TRUE(b.modified);
  EXPECT_EQ(b.motivobajaid, 7);
  EXPECT_EQ(b.nosolicitudsiguiente, 9);
  EXPECT_STREQ(b.clavesiguiente, "SJ000009");
  EXPECT_EQ(Dump(b), Dump(a));
  b.Reset();
  EXPECT_EQ(b.motivobajaid, 0);
  EXPECT_EQ(b.nosolicitudsiguiente, 9);
  EXPECT_EQ(b.fechasolicitud.dmy, std::string("01/01/1900"));
}

}  // namespace
