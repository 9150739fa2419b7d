// The rules every record class shares, shown on the branch record, plus the
// branch's own calls.
#include <gtest/gtest.h>

#include "data/records/sucursal.h"
#include "db_fixture.h"

namespace {

// Complete() builds a branch that Insert() accepts, so a test can save it as it is or spoil one
// field and know what the save must object to. The ids and rates are assigned straight to the
// fields; the texts go through setters, which leave the record marked modified, and a save needs
// that mark because an unmodified record sends nothing.
class SucursalTest : public DbTest {
 protected:
  // A branch that passes validation.
  static Sucursal Complete() {
    Sucursal s;
    s.estadoid = 1; s.municipioid = 1; s.coloniaid = 1;
    s.SetNombre("NORTE"); s.SetHost("localhost"); s.SetDB("vesko"); s.SetEsquema("norte");
    s.SetCalle("HIDALGO"); s.SetNoExt("12"); s.SetRazonSocial("CAJA"); s.SetRFC("CAJ010101AAA");
    s.SetGerente("GERENTE"); s.SetContador("CONTADOR"); s.SetHomoclave("NT");
    // Nine decimals in tasaisr, so that a rate rounded on its way to the server and back shows up
    // in the round trip.
    s.tasaiva = 16; s.tasaisr = 0.123456789; s.partesocial = 1500;
    return s;
  }
};

TEST_F(SucursalTest, SettersMarkModifiedOnlyOnChange) {
  Sucursal s;
  // A new record's name is already empty, so this sets the value it holds.
  s.SetNombre("");
  EXPECT_FALSE(s.modified);
  s.SetNombre("CENTRO");
  EXPECT_TRUE(s.modified);
  s.ClearFlags();
  s.SetNombre("CENTRO");
  EXPECT_FALSE(s.modified);
  s.SetNombre("OTRO");
  s.SetNombre("CENTRO");
  EXPECT_TRUE(s.modified);  // changed and set back is still a change

  s.ClearFlags();
  // Set() follows the same rule for plain numbers: estadoid starts at 0, so 0 is no change and 5
  // is.
  s.Set(s.estadoid, 0);
  EXPECT_FALSE(s.modified);
  s.Set(s.estadoid, 5);
  EXPECT_TRUE(s.modified);

  // Texts longer than the field are cut to its width.
  s.SetHomoclave("ABCDEFG");
  EXPECT_STREQ(s.homoclave, "ABCD");
  s.ClearFlags();
  s.SetHomoclave("ABCDXYZ");  // stores the same four characters: no change
  EXPECT_FALSE(s.modified);
  // Two characters, four bytes in UTF-8, are kept as one byte each (Ñ as D1, É as C9).
  s.SetHomoclave(wxString::FromUTF8("ÑÉ"));
  EXPECT_STREQ(s.homoclave, "\xD1\xC9");
}

TEST_F(SucursalTest, MissingRowIsNewAndNoCallForIdZero) {
  CallLog log;
  Sucursal s;
  s.LoadById();  // id 0: no call
  // A negative id is treated like 0: no call goes out.
  s.sucursalid = -3;
  s.LoadById();
  s.sucursalid = 0;
  s.Delete();
  s.NextTransaccionId();
  EXPECT_TRUE(log.sent.empty());

  // An id above 0 is looked up. With no such row the record is flagged new and keeps the texts it
  // already had.
  s.sucursalid = 999;
  s.SetNombre("SIN CAMBIO");
  s.LoadById();
  EXPECT_TRUE(s.isNew);
  EXPECT_STREQ(s.nombre, "SIN CAMBIO");
  EXPECT_TRUE(log.Traced("query SELECT * FROM ssucursal(999);"));
}

TEST_F(SucursalTest, FailingLoadThrowsInsteadOfNotFound) {
  // Without its function the query itself fails. That must not pass for a missing row: isNew stays
  // false, or a later save could take an existing branch for a new one.
  Exec("DROP FUNCTION ssucursal(integer)");
  Sucursal s;
  s.sucursalid = 1;
  EXPECT_THROW(s.LoadById(), AppError);
  EXPECT_FALSE(s.isNew);
}

TEST_F(SucursalTest, InsertUpdateLoadRoundTrip) {
  Sucursal s = Complete();
  // The apostrophe would end an SQL literal if it were not escaped, and "¡" tests the character
  // conversion both ways.
  s.SetLeyendaRecibo(wxString::FromUTF8("Gracias por su preferencia. Sr. O'Brien: ¡Vuelva pronto!"));
  s.Insert();
  EXPECT_GT(s.sucursalid, 1);
  EXPECT_FALSE(s.modified);
  EXPECT_EQ(Scalar("select esquema from sucursal where sucursalid = " + std::to_string(s.sucursalid)), "norte");
  // Registering the branch also creates its schema on the server.
  EXPECT_EQ(Scalar("select count(*) from pg_namespace where nspname = 'norte'"), "1");

  // Saving again without changes sends nothing.
  {
    CallLog log;
    s.Update();
    s.Insert();
    EXPECT_TRUE(log.sent.empty());
  }

  Sucursal loaded;
  loaded.sucursalid = s.sucursalid;
  loaded.LoadById();
  EXPECT_FALSE(loaded.isNew);
  EXPECT_EQ(loaded.leyendarecibo.Wx(), s.leyendarecibo.Wx());
  EXPECT_DOUBLE_EQ(loaded.tasaisr, 0.123456789);  // rates keep their full precision
  EXPECT_DOUBLE_EQ(loaded.partesocial, 1500);

  // This log starts after the load, so the update is the first call it holds.
  CallLog log;
  loaded.SetGerente("NUEVO GERENTE");
  loaded.Update();
  ASSERT_EQ(log.traced.size(), 1u);
  const std::string& call = log.traced[0];
  // rfind with position 0 matches at the start alone, making this a prefix check. Only the manager
  // changed, yet the call carries the unchanged ids and name too: the whole record is sent.
  EXPECT_EQ(call.rfind("query select * from usucursalc(" + std::to_string(s.sucursalid) + ", 1, 1, 1, 0, 'NORTE'", 0), 0u);
  // Counting commas counts values only while no text in the record contains one; keep commas out
  // of Complete() and the receipt legend.
  EXPECT_EQ(std::count(call.begin(), call.end(), ','), 38);  // 39 values
  EXPECT_EQ(Scalar("select gerente from sucursal where sucursalid = " + std::to_string(s.sucursalid)), "NUEVO GERENTE");
}

TEST_F(SucursalTest, ValidationOrderAndNoTransactionOnFailure) {
  struct Case { void (*spoil)(Sucursal&); const char* message; };
  const Case cases[] = {
      {[](Sucursal& s) { s.estadoid = 0; }, "No ha especificado el Estado"},
      {[](Sucursal& s) { s.municipioid = 0; }, "No ha especificado el Municipio"},
      {[](Sucursal& s) { s.coloniaid = 0; }, "No ha especificado la Colonia"},
      {[](Sucursal& s) { s.SetNombre(""); }, "No ha especificado el nombre del Sucursal"},
      {[](Sucursal& s) { s.SetHost(""); }, "No ha especificado el Host"},
      {[](Sucursal& s) { s.SetDB(""); }, "No ha especificado el nombre de la Base de Datos"},
      {[](Sucursal& s) { s.SetEsquema(""); }, "No ha especificado el Esquema"},
      {[](Sucursal& s) { s.SetCalle(""); }, "No ha especificado la Calle"},
      {[](Sucursal& s) { s.SetNoExt(""); }, "No ha especificado el No. Exterior"},
      {[](Sucursal& s) { s.SetRazonSocial(""); }, "No ha especificado la Razon Social"},
      {[](Sucursal& s) { s.SetRFC(""); }, "No ha especificado el RFC"},
      {[](Sucursal& s) { s.SetGerente(""); }, "No ha especificado el Nombre del Gerente"},
      {[](Sucursal& s) { s.SetContador(""); }, "No ha especificado el Nombre del Contador"},
      {[](Sucursal& s) { s.SetHomoclave(""); }, "No ha especificado la Homoclave"},
  };
  for (const auto& c : cases) {
    // A fresh record for each case, so one field is wrong at a time and the message must be that
    // field's.
    Sucursal s = Complete();
    c.spoil(s);
    CallLog log;
    try {
      s.Insert();
      ADD_FAILURE() << "sin error: " << c.message;
    } catch (const AppError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    // The check comes before anything is sent, so a refused save leaves no transaction open to
    // roll back.
    EXPECT_TRUE(log.sent.empty()) << c.message;
    EXPECT_EQ(gNivelTransaccion, 0);
    EXPECT_TRUE(s.modified);  // kept for the user to correct
  }
}

TEST_F(SucursalTest, LoadByText) {
  Sucursal s;
  // Unlike LoadById(), a text that finds nothing leaves isNew false; the id still at 0 is what
  // tells the caller.
  s.LoadByText("no-existe");
  EXPECT_EQ(s.sucursalid, 0);
  EXPECT_FALSE(s.isNew);
  s.LoadByText("MATRIZ");
  EXPECT_EQ(s.sucursalid, 1);
  EXPECT_STREQ(s.esquema, "matriz");
  EXPECT_EQ(s.intentosfallidos, 3);
  EXPECT_DOUBLE_EQ(s.tasaiva, 16);
}

TEST_F(SucursalTest, TransactionNumbers) {
  Sucursal s;
  s.sucursalid = 1;
  int first = s.NextTransaccionId();
  EXPECT_GT(first, 0);
  EXPECT_EQ(s.NextTransaccionId(), first + 1);
  // Drawn inside a transaction that is rolled back, the number is not given
  // again: the numbers come from one sequence, so that tellers never wait
  // for each other's commit to draw theirs.
  BeginTransaction();
  // Worked through: first and first + 1 are drawn above, first + 2 is lost to the rollback, and
  // the next draw gives first + 3.
  EXPECT_EQ(s.NextTransaccionId(), first + 2);
  EXPECT_EQ(gNivelTransaccion, 1);
  RollbackTransaction();
  EXPECT_EQ(s.NextTransaccionId(), first + 3);
  // Other branches draw from the same series; an unknown branch draws none.
  Sucursal otra;
  otra.sucursalid = 999;
  // 0 means no number was given. The series does not move either, as the next branch gets first +
  // 4.
  EXPECT_EQ(otra.NextTransaccionId(), 0);
  Exec("insert into sucursal(nombre, esquema) values ('NORTE', 'norte')");
  otra.sucursalid = std::stoi(Scalar("select sucursalid from sucursal where esquema = 'norte'"));
  EXPECT_EQ(otra.NextTransaccionId(), first + 4);
  EXPECT_EQ(s.NextTransaccionId(), first + 5);
}

TEST(WorkingLists, KeysAndSaveActions) {
  struct Line : LineRecord { int id = 0; };
  WorkingList<Line> lines, pending;
  EXPECT_EQ(AddWorkingLine(lines, Line()), 0);
  EXPECT_EQ(AddWorkingLine(lines, Line()), 1);
  Line edited;
  edited.modified = true;
  EXPECT_TRUE(ReplaceWorkingLine(lines, 0, edited));
  EXPECT_EQ(AddWorkingLine(lines, Line()), 2);
  // A deleted line is marked and stays in the list (the size is still 3), so the other keys hold
  // and the save can still delete its row.
  EXPECT_TRUE(MarkLineDeleted(lines, 1));
  EXPECT_TRUE(lines[1].deleted);
  EXPECT_EQ(lines.size(), 3u);
  // Pending lines are keyed from 1 instead.
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(AddPendingLine(pending, Line()), i);

  // Deletion is looked at first: a deleted line with id 5 is a Delete under a stored parent but a
  // Skip under a new one. Otherwise the id decides: 0 inserts, even when lineNew is false, and 7
  // updates.
  struct Case { bool parentNew, lineNew, lineDeleted; long long id; LineAction expected; };
  const Case cases[] = {
      {true, false, true, 5, LineAction::Skip},   {false, false, true, 5, LineAction::Delete},
      {false, true, false, 0, LineAction::Insert}, {false, false, false, 0, LineAction::Insert},
      {false, false, false, 7, LineAction::Update}, {true, true, false, 0, LineAction::Insert},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ActionForLine(c.parentNew, c.lineNew, c.lineDeleted, c.id), c.expected);
}

}  // namespace
