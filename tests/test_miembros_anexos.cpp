// What hangs off a member's file: beneficiaries, document check-list lines,
// the risk level, employer companies and occupations.
#include <gtest/gtest.h>

#include <functional>

#include "data/records/beneficiario.h"
#include "data/records/clientepld.h"
#include "data/records/documento.h"
#include "data/records/empresa.h"
#include "data/records/ocupacion.h"
#include "members_fixture.h"

namespace {

// Adds no members of its own: the empty subclass gives these tests their own suite name while
// set-up comes from MiembrosTest.
class AnexosTest : public MiembrosTest {};

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(AnexosTest, BeneficiarioChecksSavesAndDeletes) {
  Beneficiario b;
  EXPECT_TRUE(b.isNew);
  EXPECT_EQ(b.clienteid, 1);
  {
    CallLog log;
    b.Insert();  // nothing set: nothing sent
    EXPECT_TRUE(log.sent.empty());
  }

  using Fill = std::function<void(Beneficiario&)>;
  struct Paso { const char* message; Fill fill; };
  // Order matters: each entry holds the refusal expected while its field is still empty, then the
  // fill that gets past it. The first Insert must ask for the name; once MARIA is set, the second
  // must ask for the paternal surname. A new required field belongs at the position where Insert
  // checks it.
  const Paso pasos[] = {
      {"No ha especificado el nombre", [](Beneficiario& x) { x.SetNombre("MARIA"); }},
      {"No ha especificado apellido  Paterno", [](Beneficiario& x) { x.SetPaterno("LOPEZ"); }},
      {"No ha especificado el parentesco", [](Beneficiario& x) { x.SetParentesco("HIJA"); }},
      {"No ha especificado el Estado de la Referencia o Beneficiario", [](Beneficiario& x) { x.estadoid = 9001; }},
      {"No ha especificado el Municipio de la Referencia o Beneficiario", [](Beneficiario& x) { x.municipioid = 9001; }},
      {"No ha especificado la Colonia de la Referencia o Beneficiario", [](Beneficiario& x) { x.coloniaid = 9001; }},
      {"No ha especificado el RFC", [](Beneficiario& x) { x.SetRFC("LOMA900101XX1"); }},
  };
  // Zero replaces the default of 1 so that the fallback can be seen after the loop.
  b.clienteid = 0;
  // Without this flag Insert returns quietly, as it did above, and no check would be reached.
  b.modified = true;
  for (const Paso& paso : pasos) {
    CallLog log;
    try {
      b.Insert();
      ADD_FAILURE() << paso.message;
    } catch (const AppError& e) {
      // The comparison is exact, so even the two spaces in "apellido  Paterno" count.
      EXPECT_STREQ(e.what(), paso.message);
    }
    // A refusal comes before anything is sent, so the loop has no transaction to roll back.
    EXPECT_TRUE(log.sent.empty());
    paso.fill(b);
  }
  // No Insert has succeeded yet, so the fallback was written into the object during one of the
  // refused calls.
  EXPECT_EQ(b.clienteid, 1);  // not a member: saved as member 1

  // The line belongs to a contract (77) of a member.
  Exec("INSERT INTO productop(clave, descripcion, clasificacionproductoid) VALUES ('TAH', 'AHORRO', 1)");
  Exec("INSERT INTO contrato(contratoid, sucursalid, producto, clienteid, nocontrato, fechacontrato, "
       "fechavencimiento, fechaultimopago, estatuscontratoid) VALUES (77, 1, 'TAH', " +
       std::to_string(NuevoCliente()) + ", 77, '2024-01-01', '2024-01-01', '2024-01-01', 1)");
  b.contratoid = 77;
  b.porcentaje = 33.33;
  b.SetReferenciaDomicilio(FullWidth(80, 'R'));
  b.Insert();
  ASSERT_GT(b.beneficiarioid, 0);
  EXPECT_FALSE(b.isNew);
  // The apostrophe would end a quoted SQL literal early if it were not escaped; the Dump
  // comparison below shows that it survives the round trip.
  b.SetMaterno("D'ANGELO");
  b.Update();

  // The lines are looked up by contract, 77, not by beneficiary id.
  int n = ExecRead(Sql("SELECT * FROM sbeneficiarios(%li);", 77));
  ASSERT_EQ(n, 1);
  Beneficiario loaded;
  // LoadFromRow reads row 0 of the result still held from ExecRead, so ClearResult has to come
  // after it.
  loaded.LoadFromRow(0);
  ClearResult();
  EXPECT_FALSE(loaded.isNew);
  EXPECT_EQ(Dump(loaded), Dump(b));

  CallLog log;
  loaded.Delete();
  EXPECT_TRUE(log.Traced("query SELECT * from dbeneficiario(" + std::to_string(b.beneficiarioid) + ");"));
  EXPECT_EQ(Count("from beneficiario"), 0);
  // Emptied so that the next check sees only the Delete of a record that was never saved, which
  // must send nothing.
  log.Clear();
  Beneficiario().Delete();
  EXPECT_TRUE(log.sent.empty());
}

TEST_F(AnexosTest, DocumentoMarksDeliveryAndSendsABlankDateAsNull) {
  const int member = NuevoCliente();
  Exec("INSERT INTO documento(documentoid, clienteid, tipodocumentoid) VALUES (501, " +
       std::to_string(member) + ", 3)");
  Documento d;
  d.documentoid = 501;
  d.LoadById();
  EXPECT_FALSE(d.isNew);
  EXPECT_FALSE(d.entregado);
  EXPECT_FALSE(d.digitalizado);
  EXPECT_TRUE(d.fecha.IsBlank());

  CallLog log;
  d.SetUsuario("ADM");
  d.SetFecha(Fecha(2024, 5, 2));
  d.entregado = true;
  d.Update();
  // The 1 before the date is entregado, sent as a number and read back as 1 below.
  EXPECT_TRUE(log.Traced("query select udocumento(501, 'ADM', " + std::to_string(member) +
                         ", 3, 0, 1, '2024-05-02');"));
  EXPECT_EQ(Scalar("select entregado || ' ' || fecha from documento where documentoid = 501"),
            "1 2024-05-02");

  d.SetFecha(Fecha());  // no delivery date
  d.entregado = false;
  d.Update();
  // PostgreSQL returns a boolean as the text t, so this says the column is NULL.
  EXPECT_EQ(Scalar("select fecha is null from documento where documentoid = 501"), "t");

  // digitalizado follows from docoid: it was false on the first load and is true once docoid is
  // filled. The change bypasses d, so d must be loaded again to see it.
  Exec("UPDATE documento SET docoid = 12345 WHERE documentoid = 501");
  d.LoadById();
  EXPECT_TRUE(d.digitalizado);
  EXPECT_TRUE(d.fecha.IsBlank());
}

TEST_F(AnexosTest, ClientePLDNeedsMemberAndLevelAndKeepsOneRowPerMember) {
  const int member = NuevoCliente();
  ClientePLD p;
  p.modified = true;
  CallLog log;
  EXPECT_THROW(p.Insert(), AppError);
  p.clienteid = member;
  try {
    p.Insert();
    ADD_FAILURE();
  } catch (const AppError& e) {
    EXPECT_STREQ(e.what(), "No ha especificado el nivel de riesgo");
  }
  // Covers both refusals above, the one without a member and the one without a level.
  EXPECT_TRUE(log.sent.empty());

  p.nivelriesgoid = 9001;
  p.Insert();
  ASSERT_GT(p.clientepldid, 0);
  EXPECT_TRUE(log.Traced("select iclientepld(" + std::to_string(member) + ", 9001);"));

  ClientePLD again;
  again.clienteid = member;
  again.nivelriesgoid = 9002;
  again.modified = true;
  // The member already has a row, so this Insert changes that row: it returns the first id, the
  // count stays at 1 and the level goes from 9001 to 9002.
  again.Insert();
  EXPECT_EQ(again.clientepldid, p.clientepldid);
  EXPECT_EQ(Count("from clientepld"), 1);

  ClientePLD loaded;
  loaded.clientepldid = p.clientepldid;
  loaded.LoadById();
  EXPECT_EQ(loaded.nivelriesgoid, 9002);
  loaded.nivelriesgoid = 9001;
  loaded.modified = true;
  loaded.Update();
  // No where clause is needed, because the count above showed a single row.
  EXPECT_EQ(Scalar("select nivelriesgoid from clientepld"), "9001");
}

TEST_F(AnexosTest, EmpresaChecksSavesAndIsKeptWhileItEmploysMembers) {
  using Fill = std::function<void(Empresa&)>;
  struct Paso { const char* message; Fill fill; };
  // As with the beneficiary, the entries follow the order of Insert's checks, but here state,
  // municipality and colony come before the name.
  const Paso pasos[] = {
      {"No ha especificado el Estado", [](Empresa& e) { e.estadoid = 9001; }},
      {"No ha especificado el Municipio", [](Empresa& e) { e.municipioid = 9001; }},
      {"No ha especificado la Colonia", [](Empresa& e) { e.coloniaid = 9001; }},
      {"No ha especificado el nombre del Empresa", [](Empresa& e) { e.SetNombre("TORTILLERIA LA UNICA"); }},
      {"No ha especificado la Calle", [](Empresa& e) { e.SetCalle("5 DE MAYO"); }},
      {"No ha especificado el No. Exterior", [](Empresa& e) { e.SetNoExt("S/N"); }},
  };
  Empresa e;
  e.modified = true;
  for (const Paso& paso : pasos) {
    try {
      e.Insert();
      ADD_FAILURE() << paso.message;
    } catch (const AppError& err) {
      EXPECT_STREQ(err.what(), paso.message);
    }
    paso.fill(e);
  }
  e.cp = 20000;
  e.SetReferencia(FullWidth(80, 'E'));
  e.Insert();
  ASSERT_GT(e.empresaid, 0);
  e.SetNoInt("B");
  e.Update();
  Empresa loaded;
  loaded.empresaid = e.empresaid;
  loaded.LoadById();
  EXPECT_EQ(Dump(loaded), Dump(e));

  Cliente c = Completo();
  c.empresaid = e.empresaid;
  c.Insert();
  try {
    loaded.Delete();
    ADD_FAILURE();
  } catch (const AppError& err) {
    // The message is taken as UTF-8 so that its accented letters match the bytes of the literal in
    // this source.
    EXPECT_TRUE(Contains(err.Message().utf8_string(), "está asignada a clientes")) << err.what();
  }
  // The refused Delete leaves its transaction open. It has to be ended before the count, since
  // PostgreSQL rejects further queries in a transaction that has failed.
  RollbackTransaction();
  EXPECT_EQ(Count("from empresa where empresaid = " + std::to_string(e.empresaid)), 1);

  // Zero means no employer and is stored as NULL, which removes the reference that blocked the
  // Delete.
  c.empresaid = 0;
  c.modified = true;
  c.Update();
  EXPECT_EQ(Scalar("select empresaid is null from cliente where clienteid = " + std::to_string(c.clienteid)), "t");
  loaded.Delete();
  EXPECT_EQ(Count("from empresa where empresaid = " + std::to_string(e.empresaid)), 0);
}

TEST_F(AnexosTest, Ocupacion) {
  Ocupacion o;
  o.modified = true;
  CallLog log;
  try {
    o.Insert();
    ADD_FAILURE();
  } catch (const AppError& e) {
    EXPECT_STREQ(e.what(), "No ha especificado el Nombre del Ocupacion");
  }
  EXPECT_TRUE(log.sent.empty());  // not even "BEGIN;"

  o.SetNombre(wxString::FromUTF8("ALBAÑIL"));
  o.Insert();
  // The traced text is Latin-1, where Ñ is the single byte D1; in UTF-8 it would be C3 91. The hex
  // escape stops at the I, which is not a hex digit.
  EXPECT_TRUE(log.Traced("query select iocupacionc('ALBA\xD1IL');"));
  o.SetNombre("CARPINTERO");
  o.Update();

  // Drops the lines traced by the saves, so the check below concerns LoadById alone.
  log.Clear();
  Ocupacion loaded;
  loaded.ocupacionid = o.ocupacionid;
  loaded.LoadById();
  EXPECT_TRUE(log.traced.empty());  // the direct read is not echoed
  EXPECT_STREQ(loaded.nombre, "CARPINTERO");

  Cliente c = Completo();
  // The reference is the spouse's occupation, so this column too must keep an occupation from
  // being deleted.
  c.conyugeocupacionid = o.ocupacionid;
  c.Insert();
  EXPECT_THROW(loaded.Delete(), AppError);
  RollbackTransaction();
  // Clearing the reference lets the same loaded object, already refused once, be deleted.
  c.conyugeocupacionid = 0;
  c.modified = true;
  c.Update();
  loaded.Delete();
  EXPECT_EQ(Count("from ocupacion where ocupacionid = " + std::to_string(o.ocupacionid)), 0);
}

}  // namespace
