// Anti-money-laundering records, the notice board and non-working days.
#include <gtest/gtest.h>

#include "data/records/inhabil.h"
#include "data/records/pld.h"
#include "data/records/tablon.h"
#include "members_fixture.h"

namespace {

// Saves, changes, reloads and deletes database records and checks both the data and the SQL that
// goes out. A typical test fills a record, calls Insert() or Update(), loads the row by id into a
// second record and compares the two Dump() texts. CallLog gathers what is sent and traced from
// the point where it is created, so a test can show that an unmodified or incomplete record did
// not reach the database. Where a save is refused after SQL has gone out, the test rolls back
// before it uses the connection again.
class PldTest : public MiembrosTest {};

TEST_F(PldTest, AlertaPLDIsMarkedAndAnnotated) {
  Exec("INSERT INTO alertapld(alertapldid, descripcion, incluir) VALUES (31, 'DEPOSITOS FRACCIONADOS', 1)");
  CallLog log;
  AlertaPLD a;
  a.alertapldid = 31;
  a.LoadById();
  EXPECT_TRUE(log.Traced("select * from salertapld(31);"));
  EXPECT_TRUE(a.incluir);
  EXPECT_FALSE(a.veinticuatrohoras);
  a.Update();  // no change: nothing sent
  // The single statement is the select of LoadById(), so the Update() before it added none.
  EXPECT_EQ(log.sent.size(), 1u);

  a.incluir = false;
  a.veinticuatrohoras = true;
  // A long text on purpose: the dumps compared below would differ if part of it were cut on the
  // way in or out.
  a.SetObservaciones(FullWidth(1024, 'O'));
  a.modified = true;
  a.Update();
  AlertaPLD loaded;
  loaded.alertapldid = 31;
  loaded.LoadById();
  EXPECT_EQ(Dump(loaded), Dump(a));

  // Anything but "1" reads as not set.
  ASSERT_EQ(ExecRead(Sql("select 5, 't', 'true', 'x'")), 1);
  // LoadFromRow() reads the result that ExecRead() left behind, so ClearResult() must wait until
  // the row has been taken over.
  loaded.LoadFromRow(0);
  ClearResult();
  EXPECT_FALSE(loaded.incluir);
  EXPECT_FALSE(loaded.veinticuatrohoras);
}

TEST_F(PldTest, CursoPLDAcceptsTheFirstKindAndRefusesNone) {
  CursoPLD c;
  // Zero is a valid kind here, so it cannot stand for "not chosen"; the check has to refuse -1 and
  // let 0 pass.
  c.tipo = -1;
  c.SetNombre(wxString::FromUTF8("PREVENCIÓN DE LAVADO DE DINERO"));
  CallLog log;
  try {
    c.Insert();
    ADD_FAILURE();
  } catch (const AppError& e) {
    EXPECT_STREQ(e.what(), "No ha especificado el Tipo");
  }
  EXPECT_TRUE(log.sent.empty());
  c.tipo = 0;
  c.SetTipoClave("CI");
  c.SetFechaInicio(Fecha(2024, 6, 3));
  c.SetFechaFin(Fecha(2024, 6, 7));
  c.SetAreas(FullWidth(255, 'A'));
  c.SetDocumento("CONSTANCIA");
  c.totalpersonas = 12;
  c.efectuado = true;
  c.Insert();
  ASSERT_GT(c.cursopldid, 0);
  // rfind(text, 0) == 0 means "starts with": the remaining arguments are left unchecked. The Ó set
  // as UTF-8 goes out as the single Latin-1 byte D3.
  EXPECT_EQ(log.traced.back().rfind("select icursopld( 0, 'CI', 'PREVENCI\xD3N DE LAVADO DE DINERO', "
                                    "'2024-06-03', '2024-06-07', ",
                                    0),
            0u);
  c.totalpersonas = 15;
  c.modified = true;
  c.Update();
  CursoPLD loaded;
  loaded.cursopldid = c.cursopldid;
  loaded.LoadById();
  EXPECT_TRUE(log.Traced("SELECT * FROM scursopld(" + std::to_string(c.cursopldid) + ");"));
  EXPECT_EQ(Dump(loaded), Dump(c));
}

TEST_F(PldTest, IPreocupanteIsOnlyWrittenWithItsConcept) {
  IPreocupante n;
  CallLog log;
  n.Insert();  // reset and unchanged: nothing sent, nothing thrown
  EXPECT_TRUE(log.sent.empty());
  n.SetUsuario("ADM");
  n.SetFecha(Fecha(2024, 7, 1));
  // The setters marked the record as modified, so Insert() no longer returns quietly, and the
  // missing concept is reported before any SQL goes out.
  EXPECT_THROW(n.Insert(), AppError);
  EXPECT_TRUE(log.sent.empty());
  n.SetConcepto("RETIROS EN EFECTIVO DE UN CLIENTE SIN ACTIVIDAD DECLARADA");
  n.Insert();
  EXPECT_GT(n.ipreocupanteid, 0);
  EXPECT_TRUE(log.Traced("query select iipreocupante('ADM','2024-07-01','RETIROS EN EFECTIVO DE UN "
                         "CLIENTE SIN ACTIVIDAD DECLARADA');"));
  EXPECT_EQ(Count("from ipreocupante"), 1);
}

TEST_F(PldTest, ListaPldPeople) {
  Exec("INSERT INTO tipolistapld(tipolistapldid, descripcion) VALUES (1, 'PERSONAS BLOQUEADAS'), (2, 'PEP')");
  ASSERT_EQ(ExecRead(Sql("select * from stipolistapld();")), 2);
  ClearResult();

  ListaPld p;
  p.tipolistapldid = 2;
  p.modified = true;
  EXPECT_THROW(p.Insert(), AppError);
  p.SetNombre(FullWidth(140, 'N'));
  // The apostrophe would end the SQL literal if it were not escaped; comparing the dumps shows
  // that it comes back unchanged.
  p.SetPaterno("O'HIGGINS");
  p.SetDireccion(FullWidth(440, 'D'));
  p.SetAlias(FullWidth(199, 'L'));
  p.Insert();
  ASSERT_GT(p.listapldid, 0);
  p.SetRFC("OHI800101AAA");
  p.Update();

  CallLog log;
  ListaPld loaded;
  loaded.listapldid = p.listapldid;
  loaded.LoadById();
  // Unlike the alert's load, this one leaves no trace, so traced must be empty although the row
  // was read.
  EXPECT_TRUE(log.traced.empty());
  EXPECT_EQ(Dump(loaded), Dump(p));
  loaded.Delete();
  EXPECT_TRUE(log.Traced("query SELECT * from dlistapld(" + std::to_string(p.listapldid) + ");"));
  EXPECT_EQ(Count("from listapld"), 0);
  EXPECT_EQ(loaded.listapldid, p.listapldid);  // the record keeps its fields
  log.Clear();
  // A record without an id has no row to remove, so Delete() sends nothing.
  ListaPld().Delete();
  EXPECT_TRUE(log.sent.empty());
}

TEST_F(PldTest, ParametroPldRoundTrip) {
  ParametroPld p;
  p.modified = true;
  try {
    p.Insert();
    ADD_FAILURE();
  } catch (const AppError& e) {
    EXPECT_STREQ(e.what(), "No ha especificado la clave del organismo");
  }
  p.SetClaveOrganoSupervisor("001002");
  p.SetNombreAgente(wxString::FromUTF8("MARÍA JOSÉ"));
  p.SetCURPAgente("MAJO800101MASRRS01");
  p.SetClaveEntidad("29-123");
  p.montousd = 1500.5;
  p.abonosperiodo = 4;
  p.considerarnivelriesgo = true;
  CallLog log;
  p.Insert();
  ASSERT_GT(p.parametropldid, 0);
  // The tail of the call from the amount on: 4 is abonosperiodo and the lone 1 is
  // considerarnivelriesgo, the only flag set so far. The match is literal, double space included.
  EXPECT_NE(log.traced[0].find(", 1500.5,  '29-123', 4, 0, 1, 0);"), std::string::npos) << log.traced[0];
  p.validarusuarios = true;
  p.modified = true;
  p.Update();

  log.Clear();
  ParametroPld loaded;
  loaded.parametropldid = p.parametropldid;
  loaded.LoadById();
  EXPECT_TRUE(log.traced.empty());
  EXPECT_EQ(Dump(loaded), Dump(p));
  EXPECT_DOUBLE_EQ(loaded.montousd, 1500.5);
}

class TablonTest : public MiembrosTest {};

TEST_F(TablonTest, NoticeChecksSavesAndLoads) {
  Tablon t;
  EXPECT_TRUE(t.isNew);
  CallLog log;
  t.Insert();  // new but unchanged: nothing sent
  EXPECT_TRUE(log.sent.empty());

  t.sucursalid = 3;
  t.SetSerie("GES");
  t.modified = true;
  try {
    t.Insert();
    ADD_FAILURE();
  } catch (const AppError& e) {
    EXPECT_STREQ(e.what(), "No ha especificado el cliente");
  }
  EXPECT_TRUE(log.sent.empty());

  Exec("INSERT INTO tipotablon(tipotablonid, descripcion) VALUES (2, 'PROMOCION') "
       "ON CONFLICT (tipotablonid) DO NOTHING");
  // The notice is for a collector who is a user of the system.
  t.sucursalid = 1;
  t.clienteid = NuevoCliente("GESTOR");
  t.SetFecha(Fecha(2024, 8, 1));
  try {
    t.Insert();
    ADD_FAILURE();
  } catch (const AppError& e) {
    EXPECT_NE(std::string(e.what()).find("No existe el gestor \"GES\""), std::string::npos) << e.what();
  }
  // Clears away what the refused insert left open before more SQL is sent on the same connection.
  RollbackTransaction();
  Exec("insert into usuario(serie, sucursalid, departamentoid, cuenta, usuarioid, nombre) "
       "values ('GES', 1, 4, '1101-01-001', 'gestorprueba', 'GESTOR DE PRUEBA')");
  t.sucursalid = 1;
  t.clienteid = NuevoCliente();
  t.SetFecha(Fecha(2024, 8, 1));
  t.SetFechaVencimiento(Fecha(2024, 8, 31));
  t.SetTexto(FullWidth(2003, 'T'));
  t.vigente = 1;
  t.tipotablonid = 2;
  t.Insert();
  ASSERT_GT(t.tablonid, 0);
  EXPECT_FALSE(t.isNew);
  t.acepto = true;
  t.modified = true;
  t.Update();

  Tablon loaded;
  loaded.tablonid = t.tablonid;
  loaded.LoadById();
  EXPECT_FALSE(loaded.isNew);
  EXPECT_EQ(Dump(loaded), Dump(t));
  EXPECT_TRUE(log.Traced("query SELECT * FROM stablon(" + std::to_string(t.tablonid) + ");"));

  // A notice without a type is stored without one and reads back as 0.
  loaded.tipotablonid = 0;
  loaded.modified = true;
  loaded.Update();
  loaded.LoadById();
  EXPECT_EQ(loaded.tipotablonid, 0);
}

TEST_F(TablonTest, NonWorkingDays) {
  Inhabil d;
  d.modified = true;
  d.SetConcepto("");
  // Branch and concept are both missing here and the branch is reported first; the concept is
  // reported once the branch is set.
  try { d.Insert(); ADD_FAILURE(); } catch (const AppError& e) { EXPECT_STREQ(e.what(), "No ha especificado la Sucursal"); }
  d.sucursalid = 1;
  try { d.Insert(); ADD_FAILURE(); } catch (const AppError& e) { EXPECT_STREQ(e.what(), "No ha especificado el Concepto"); }
  d.SetFecha(Fecha(2024, 12, 25));
  // The dash is not Latin-1: refused naming it, never stored as "?".
  try {
    d.SetConcepto(wxString::FromUTF8("NAVIDAD — DÍA FESTIVO"));
    ADD_FAILURE();
  } catch (const AppError& e) {
    EXPECT_EQ(e.Message().Find(wxString::FromUTF8("El carácter \"—\" (U+2014)")), 0) << e.what();
  }
  // The refusal comes before the assignment, so the field keeps its earlier, empty value.
  EXPECT_TRUE(d.concepto.empty());
  d.SetConcepto(wxString::FromUTF8("NAVIDAD - DÍA FESTIVO"));
  CallLog log;
  d.Insert();
  ASSERT_GT(d.inhabilid, 0);
  // The literal is split after \xCD because A is a hex digit too and would be read as part of the
  // escape.
  EXPECT_TRUE(log.Traced("query select iinhabil(1,'2024-12-25','NAVIDAD - D\xCD" "A FESTIVO');"));

  Inhabil twice;
  twice.sucursalid = 1;
  twice.SetFecha(Fecha(2024, 12, 25));
  twice.SetConcepto("OTRA VEZ");
  try {
    // Same branch and date with another concept: the day is what may not repeat.
    twice.Insert();
    ADD_FAILURE();
  } catch (const AppError& e) {
    EXPECT_NE(e.Message().Find(wxString::FromUTF8("25/12/2024 ya está registrado como inhábil")), wxNOT_FOUND)
        << e.what();
  }
  RollbackTransaction();
  EXPECT_EQ(Count("from inhabil"), 1);

  d.SetFecha(Fecha(2024, 12, 24));
  d.Update();
  Inhabil loaded;
  loaded.inhabilid = d.inhabilid;
  loaded.LoadById();
  EXPECT_EQ(Dump(loaded), Dump(d));

  loaded.Delete();
  EXPECT_EQ(Count("from inhabil"), 0);
  EXPECT_EQ(loaded.inhabilid, d.inhabilid);
  EXPECT_FALSE(loaded.modified);
  log.Clear();
  Inhabil().Delete();
  EXPECT_TRUE(log.sent.empty());
}

}  // namespace
