// Savings contracts with their beneficiaries, and savings products.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <wx/string.h>

#include "data/records/productop.h"
#include "savings_fixture.h"

namespace {

// The tests work on gBeneficiarios, the global list of beneficiary lines being edited. Saving a
// contract writes the lines of that list and loading one refills it, so a test fills the list
// before Insert or Update and reads the outcome from the list as well as from the table.
class ContratoTest : public SavingsTest {
 protected:
  // Each person takes 50 %, so two live lines make exactly the 100 a contract may reach; a third
  // one left in the save would bring it to 150 and be refused at commit.
  Beneficiario Ben(const char* nombre) {
    Beneficiario b;
    b.SetNombre(nombre);
    b.SetPaterno("LOPEZ");
    b.SetParentesco("HIJO");
    b.estadoid = b.municipioid = b.coloniaid = kId;
    b.SetRFC("LOMA900101XX1");
    b.porcentaje = 50;
    return b;
  }

  // A new investment contract of the member, dated 15/03/2019.
  Contrato Nuevo() {
    // The last payment date is left unset on purpose: for a new contract Validate fills it with
    // the contract date.
    Contrato c;
    c.sucursalid = 1;
    c.SetPromotor("ADM");
    c.SetProducto("TIN");
    c.clienteid = socio;
    c.SetUsuario("ADM");
    // The contract number is drawn from the server, so each record built here carries one of its
    // own. CellInt reads the result ExecRead left behind, so ClearResult has to come after it.
    ExecRead(Sql("SELECT * from fcontratosiguiente();"), Echo::Bare);
    c.nocontrato = CellInt(0, 0);
    ClearResult();
    c.SetFechaContrato(Fecha(2019, 3, 15));
    c.SetFechaVencimiento(Fecha(2019, 6, 14));
    c.monto = 1500;
    c.tasa = 8.125;
    c.accionvencimiento = 3;
    c.estatuscontratoid = 4;
    return c;
  }

  // Counts the whole table, not one contract's lines, so the expected figures hold only while a
  // test saves beneficiaries for a single contract.
  int Beneficiarios() { return static_cast<int>(Count("from beneficiario")); }
};

TEST_F(ContratoTest, SavedWithItsBeneficiariesAndLoadedBack) {
  Contrato c = Nuevo();
  // A mark to follow: it is sent on insert, and the later update, which sends 0 in its place, must
  // leave the 7 in the table.
  c.idauxiliar1 = 7;
  AddWorkingLine(gBeneficiarios, Ben("MARIA"));
  AddWorkingLine(gBeneficiarios, Ben("PEDRO"));
  // Marking does not take the line out of the list: PEDRO stays at index 1 and JOSE goes in at
  // index 2, which is why the checks after the save use those positions.
  MarkLineDeleted(gBeneficiarios, 1);  // added and removed before the save: never sent
  AddWorkingLine(gBeneficiarios, Ben("JOSE"));

  CallLog log;
  c.Insert();
  ASSERT_GT(c.contratoid, 0);
  const std::string id = std::to_string(c.contratoid), no = std::to_string(c.nocontrato),
                    cli = std::to_string(socio);
  // The second '2019-03-15' is the last payment date, which Nuevo did not set; it shows that the
  // contract date was filled in before the call was built.
  EXPECT_TRUE(log.Traced("query select icontrato(1, 'ADM', 'TIN', 7,  " + cli + ", 'ADM', 0, " + no +
                         ", '2019-03-15', '2019-06-14',  1500,  8.125,  3, '2019-03-15',  0, 0, 0, 4 );"));
  EXPECT_TRUE(log.Traced("Registrando Beneficiarios"));
  // The contract and its beneficiaries are separate statements, yet one BEGIN and one COMMIT must
  // cover them all, or a refused beneficiary could leave a contract saved without its people.
  EXPECT_EQ(std::count(log.sent.begin(), log.sent.end(), std::string("BEGIN;")), 1);
  EXPECT_EQ(std::count(log.sent.begin(), log.sent.end(), std::string("COMMIT;")), 1);
  EXPECT_FALSE(c.modified || c.isNew);
  EXPECT_TRUE(c.fechaultimopago.SameDay(Fecha(2019, 3, 15)));
  // The save writes back into the list: a line that was sent gets its id and its contract's id,
  // while the one removed beforehand keeps id 0.
  EXPECT_GT(gBeneficiarios[0].beneficiarioid, 0);
  EXPECT_EQ(gBeneficiarios[1].beneficiarioid, 0);
  EXPECT_EQ(gBeneficiarios[2].contratoid, c.contratoid);
  EXPECT_EQ(Rows("select nombre, contratoid from beneficiario order by beneficiarioid"),
            (Table{{"MARIA", id}, {"JOSE", id}}));

  // Emptied first, so that the two lines found after the load can only have come from LoadById.
  gBeneficiarios.clear();
  Contrato loaded;
  loaded.contratoid = c.contratoid;
  log.Clear();
  loaded.LoadById();
  EXPECT_TRUE(log.Traced("query SELECT * FROM scontrato(" + id + ");"));
  EXPECT_TRUE(log.Traced("SELECT * FROM sbeneficiarios(" + id + ");"));
  EXPECT_FALSE(loaded.isNew);
  EXPECT_EQ(Dump(loaded), Dump(c));
  ASSERT_EQ(gBeneficiarios.size(), 2u);
  EXPECT_STREQ(gBeneficiarios[0].nombre, "MARIA");
  EXPECT_STREQ(gBeneficiarios[1].nombre, "JOSE");

  // Update: 0 goes in place of the two auxiliary ids (the stored 7 stays);
  // a removed saved line is deleted, a new one inserted, an unchanged one
  // not sent.
  loaded.Set(loaded.monto, 2000.0);
  // Positions are those of the reloaded list, where MARIA is 0 and JOSE is 1. With MARIA out and
  // ANA in, the shares still add up to 100 at commit.
  MarkLineDeleted(gBeneficiarios, 0);
  AddWorkingLine(gBeneficiarios, Ben("ANA"));
  log.Clear();
  loaded.Update();
  EXPECT_TRUE(log.Traced("query select ucontrato(" + id + ", 1, 'ADM', 'TIN', 0,  " + cli + ", 'ADM', 0, " +
                         no + ", '2019-03-15', '2019-06-14',  2000,  8.125,  3, '2019-03-15',  0, 0, 0, 4 );"));
  // JOSE keeps the earlier id and so comes first; had the unchanged line been deleted and written
  // again, its id would no longer show it was left alone.
  EXPECT_EQ(Rows("select nombre from beneficiario order by beneficiarioid"), (Table{{"JOSE"}, {"ANA"}}));
  EXPECT_EQ(Scalar("select idauxiliar1 || ' ' || monto || ' ' || tasa from contrato where contratoid = " + id),
            "7 2000.00 8.125000");

  // Saving again without reloading writes no line twice.
  loaded.modified = true;
  log.Clear();
  loaded.Update();
  // Only beneficiary calls are forbidden here; the contract's own update may go out. MARIA's
  // deletion and ANA's insertion must not be repeated, so the first save has to leave the list
  // knowing both are done.
  for (const std::string& s : log.sent) {
    EXPECT_EQ(s.find("ibeneficiario"), std::string::npos) << s;
    EXPECT_EQ(s.find("dbeneficiario"), std::string::npos) << s;
  }
  EXPECT_EQ(Beneficiarios(), 2);
}

TEST_F(ContratoTest, ValidateRefusesDatesBeforeTheContract) {
  struct Caso {
    bool nuevo;
    Fecha vencimiento;
    Fecha ultimopago;
    const char* mensaje;  // nullptr: accepted
  };
  // The contract date is 15/03/2019 in each case. An expiry of 01/03 is refused and one on the
  // same day passes. The last payment date is checked only on an existing contract: 01/03 is
  // refused there, while a new one holding 01/01 simply has it replaced by 15/03.
  const Caso casos[] = {
      {true, Fecha(2019, 3, 1), Fecha(), "La fecha de vencimiento no puede ser menor que la fecha del contrato"},
      {true, Fecha(2019, 3, 15), Fecha(2019, 1, 1), nullptr},  // a new one takes the contract date
      {false, Fecha(2019, 6, 14), Fecha(2019, 3, 1),
       "La fecha de ult. pago de interes no puede ser menor que la del contrato"},
      {false, Fecha(2019, 6, 14), Fecha(2019, 3, 15), nullptr},
      {false, Fecha(2019, 6, 14), Fecha(2019, 4, 15), nullptr},
  };
  for (const Caso& c : casos) {
    Contrato k = Nuevo();
    // The flag decides both which date rule applies and, further down, whether the refused record
    // goes through Insert or Update.
    k.isNew = c.nuevo;
    k.fechavencimiento = c.vencimiento;
    k.fechaultimopago = c.ultimopago;
    if (!c.mensaje) {
      EXPECT_TRUE(k.Validate());
      if (c.nuevo) {
        EXPECT_TRUE(k.fechaultimopago.SameDay(k.fechacontrato));
      }
      EXPECT_TRUE(k.fechavencimiento.SameDay(c.vencimiento));  // never moved
      continue;
    }
    CallLog log;
    try {
      k.isNew ? k.Insert() : k.Update();
      ADD_FAILURE() << c.mensaje;
    } catch (const AppError& e) {
      EXPECT_STREQ(e.what(), c.mensaje);
    }
    // Not even a BEGIN may go out: the dates are checked before the transaction is opened, so a
    // refusal here needs no rollback.
    EXPECT_TRUE(log.sent.empty());
  }
  EXPECT_EQ(Count("from contrato"), 0);
}

// A beneficiary refused after the contract and a first line were written:
// nothing of the save remains, and the record and its list are as before.
TEST_F(ContratoTest, FailedSaveLeavesNothingBehind) {
  Contrato c = Nuevo();
  AddWorkingLine(gBeneficiarios, Ben("MARIA"));
  Beneficiario sinRfc = Ben("PEDRO");
  sinRfc.SetRFC("");
  AddWorkingLine(gBeneficiarios, sinRfc);
  // The caller opens the transaction itself, so Insert runs inside it and the rollback in the
  // handler is what undoes the contract and MARIA's line.
  BeginTransaction();
  try {
    c.Insert();
    ADD_FAILURE();
  } catch (const AppError& e) {
    EXPECT_STREQ(e.what(), "No ha especificado el RFC");
    RollbackTransaction();
  }
  EXPECT_EQ(Count("from contrato"), 0);
  EXPECT_EQ(Beneficiarios(), 0);
  // The objects in memory must go back too, not just the tables: the retry below saves this same
  // record and list, and an id or a cleared flag left over would point at rows that no longer
  // exist.
  EXPECT_EQ(c.contratoid, 0);
  EXPECT_TRUE(c.isNew && c.modified);
  EXPECT_EQ(gBeneficiarios[0].beneficiarioid, 0);
  EXPECT_TRUE(gBeneficiarios[0].isNew);

  // Only the refused line is corrected. MARIA's is sent again as it stands, and both rows must
  // appear.
  gBeneficiarios[1].SetRFC("PEMA900101XX2");
  c.Insert();
  EXPECT_EQ(Beneficiarios(), 2);

  // A contract id that does not exist: new flag, the list stays.
  Contrato missing;
  // The new flag is lowered by hand, so that finding it raised afterwards proves the load did it.
  missing.contratoid = 99999;
  missing.isNew = false;
  missing.LoadById();
  EXPECT_TRUE(missing.isNew);
  EXPECT_EQ(gBeneficiarios.size(), 2u);
}

TEST_F(ContratoTest, ServerRulesOfContracts) {
  int conSaldo = ContratoConSaldo(250);
  int otro = NuevoContrato("TAH");
  Contrato c;
  c.contratoid = conSaldo;
  c.LoadById();
  // Two identifiers are in play: conSaldo and otro are internal ids, while the server's messages
  // name the contract by its number, which NoContrato looks up.
  const std::string no = NoContrato(conSaldo);
  const int noOtro = std::stoi(NoContrato(otro));
  struct Caso {
    std::function<void(Contrato&)> cambio;
    std::string mensaje;
  };
  // In the fourth case the contract is linked to itself, and the message names the internal id
  // because that is what the field holds. The third takes a number already used by the other
  // contract.
  const Caso casos[] = {
      {[](Contrato& k) { k.estatuscontratoid = 3; },
       "El contrato " + no + " tiene saldo de 250.00: retírelo antes de cancelarlo"},
      {[](Contrato& k) { k.SetProducto("TAU"); },
       "El contrato " + no + " tiene movimientos: no se puede cambiar su socio ni su producto"},
      {[&](Contrato& k) { k.nocontrato = noOtro; }, "Ya existe el contrato número " + NoContrato(otro)},
      {[](Contrato& k) { k.cuentaeje = k.contratoid; },
       "La cuenta eje " + std::to_string(conSaldo) + " no es otro contrato del mismo socio"},
      {[](Contrato& k) { k.estatuscontratoid = 0; }, "No ha especificado el estatus del contrato"},
  };
  for (const Caso& caso : casos) {
    // Each case alters a fresh copy of the loaded contract, so one refused change cannot carry
    // over into the next.
    Contrato k = c;
    caso.cambio(k);
    // The changes write fields directly, without a setter, so the record has to be marked as
    // modified by hand for Update to send it.
    k.modified = true;
    try {
      k.Update();
      ADD_FAILURE() << caso.mensaje;
    } catch (const AppError& e) {
      EXPECT_EQ(std::string(e.what()), caso.mensaje);
      // PostgreSQL accepts no further work in a transaction after an error, so it is rolled back
      // before the next case runs.
      RollbackTransaction();
    }
  }
  // The linked account may be another savings contract of the member, not
  // an investment.
  {
    const int inversion = NuevoContrato("TIN");
    Contrato k = c;
    k.cuentaeje = inversion;
    k.modified = true;
    try {
      k.Update();
      ADD_FAILURE();
    } catch (const AppError& e) {
      EXPECT_EQ(std::string(e.what()), "La cuenta eje TIN " + NoContrato(inversion) +
                                           " no es un contrato de ahorro: ligue uno de los contratos de ahorro del "
                                           "socio");
      RollbackTransaction();
    }
  }
  // The accepted counterpart: another savings contract of the same member. It runs on c itself,
  // which the refused cases never touched.
  c.cuentaeje = otro;
  c.modified = true;
  c.Update();
  EXPECT_EQ(Scalar("select cuentaeje from contrato where contratoid = " + std::to_string(conSaldo)),
            std::to_string(otro));

  // The server refuses what the client would have let through.
  try {
    // Calls the server function directly, past Contrato's own Validate, with an expiry two weeks
    // before the contract date; the server must refuse it with the same text the client uses.
    ExecWriteOnly(Sql("select icontrato(1, 'ADM', 'TAH', 0, %li, 'ADM', 0, 0, '2025-03-15', '2025-03-01', 0, 0, "
                      "0, '2025-03-15', 0, 0, 0, 1);",
                      socio));
    ADD_FAILURE();
  } catch (const AppError& e) {
    EXPECT_STREQ(e.what(), "La fecha de vencimiento no puede ser menor que la fecha del contrato");
    RollbackTransaction();
  }
  // Nuevo builds its contracts on TIN, so switching that product off is enough for the next insert
  // to be refused.
  Exec("update productop set activo = 0 where clave = 'TIN'");
  try {
    Nuevo().Insert();
    ADD_FAILURE();
  } catch (const AppError& e) {
    EXPECT_STREQ(e.what(), "El producto TIN no está activo: no se pueden abrir contratos con él");
    RollbackTransaction();
  }
  // Numbers are never proposed twice.
  EXPECT_NE(Scalar("select * from fcontratosiguiente()"), Scalar("select * from fcontratosiguiente()"));
}

// A contract's beneficiaries add up to 100 % at most, checked at commit
// whatever wrote them and in whatever order, in a session that did other
// work first: one over 100 alone, or a sum over it, is refused naming it
// and nothing of the transaction stays; lowering one and raising another
// passes in either order.
TEST_F(ContratoTest, TheBeneficiariesOfAContractAddUpTo100AtMost) {
  const int id = ContratoConSaldo(100);
  const int otro = NuevoContrato("TAH");
  const std::string no = NoContrato(id);
  // Builds the insert call as plain text, so shares such as 110 or -10 reach the server without
  // passing the client's checks.
  auto persona = [](int contrato, const char* nombre, const char* porcentaje) {
    return "select ibeneficiario(" + std::to_string(contrato) + ", '" + nombre + "', 'LOPEZ', '', " + porcentaje +
           ", 'HIJO', 1, '', '', '', '', '', 0, '', " + std::to_string(kId) + ", " + std::to_string(kId) + ", " +
           std::to_string(kId) + ", 'X');";
  };
  // A transaction of the checker's session; "" or the first error (the
  // commit's included), the session's ISO-8859-1 turned to UTF-8.
  auto transaccion = [&](const std::string& sql) {
    // PQexec runs the statements in order and stops at the first error, returning that result. A
    // clean run therefore ends on the commit's PGRES_COMMAND_OK, and a check that fires only at
    // commit shows up here as well.
    PGresult* r = PQexec(Checker(), ("begin; " + sql + " commit;").c_str());
    const bool bien = PQresultStatus(r) == PGRES_COMMAND_OK;
    // The message belongs to the result, so it is copied out before PQclear frees it.
    std::string error = bien ? "" : wxString(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY), wxConvISO8859_1).utf8_string();
    PQclear(r);
    // After an error the commit was never reached and the session still sits in the failed
    // transaction; this ends it. After a success there is nothing to undo and the server only
    // warns.
    PQclear(PQexec(Checker(), "rollback;"));
    return error;
  };
  // A deposit of 50 placed ahead of the beneficiary work. If the transaction is refused it must
  // vanish too, which the balance comparison below checks.
  const std::string antes = "select fdeposito(utransaccionid(1), " + std::to_string(socio) + ", 0, " +
                            std::to_string(id) + ", 'ADM', current_date, '', 50, 50, '');";
  // 60 + 40 is exactly 100 and passes; the cases below start from these two shares.
  ASSERT_EQ(transaccion(antes + persona(id, "ANA", "60") + persona(id, "LUIS", "40")), "");
  struct Caso {
    const char* caso;
    std::string sql;
    std::string error;
  };
  // Looked up by name when the statement runs, as the server assigns the ids.
  const std::string ana = "(select beneficiarioid from beneficiario where nombre = 'ANA')";
  const std::string luis = "(select beneficiarioid from beneficiario where nombre = 'LUIS')";
  const std::string suman = "Los porcentajes de los beneficiarios del contrato " + no + " suman ";
  // The cases run in order on the same data. Refused sums: 60+40+10 and 70+40 give 110, and 100
  // plus the 30 moved in gives 130. Raising LUIS to 70 first makes 130 for a moment, then ANA at
  // 30 brings it to 100, which passes only because the sum is checked at commit. The last case
  // goes through 20+30 and ends at 20+80.
  const Caso casos[] = {
      {"a third person", antes + persona(id, "EVA", "10"), suman + "110.00: no pueden pasar de 100"},
      {"one person at 110", persona(otro, "EVA", "110"), "El porcentaje de un beneficiario va de 0 a 100, no 110.00"},
      {"a negative one", persona(otro, "EVA", "-10"), "El porcentaje de un beneficiario va de 0 a 100, no -10.00"},
      {"raised in the table", antes + "update beneficiario set porcentaje = 70 where beneficiarioid = " + ana + ";",
       suman + "110.00: no pueden pasar de 100"},
      {"moved in from another contract",
       persona(otro, "EVA", "30") + "update beneficiario set contratoid = " + std::to_string(id) +
           " where nombre = 'EVA';",
       suman + "130.00: no pueden pasar de 100"},
      {"raised before the other is lowered",
       "update beneficiario set porcentaje = 70 where beneficiarioid = " + luis + "; " +
           "update beneficiario set porcentaje = 30 where beneficiarioid = " + ana + ";",
       ""},
      {"lowered before the other is raised",
       "update beneficiario set porcentaje = 20 where beneficiarioid = " + luis + "; " +
           "update beneficiario set porcentaje = 80 where beneficiarioid = " + ana + ";",
       ""},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.caso);
    // Taken before each transaction, since the accepted cases change the shares; a refused one
    // must leave both people and balance exactly like this.
    const std::string personas = Scalar(
        "select string_agg(contratoid || nombre || porcentaje, ',' order by beneficiarioid) from beneficiario");
    const std::string saldo = Saldo(id);
    const std::string error = transaccion(k.sql);
    EXPECT_EQ(error, k.error);
    if (!error.empty()) {
      EXPECT_EQ(Scalar("select string_agg(contratoid || nombre || porcentaje, ',' order by beneficiarioid) "
                       "from beneficiario"),
                personas);
      EXPECT_EQ(Saldo(id), saldo);
    }
  }
  // The shares of the last accepted case, and no EVA: none of the four refused insertions left a
  // row.
  EXPECT_EQ(Scalar("select string_agg(nombre || porcentaje, ',' order by beneficiarioid) from beneficiario"),
            "ANA80.00,LUIS20.00");
}

// ---------------------------------------------------------------- savings products

class ProductopTest : public SavingsTest {
 protected:
  void SetUp() override {
    SavingsTest::SetUp();
    // The full-width movement account of these products is in the chart
    // and takes postings, as every account a product names must.
    std::string cuenta;
    // The full-width text may contain apostrophes, so each is doubled to stay inside the SQL
    // literal.
    for (char c : FullWidth(40, 'M')) cuenta += (c == '\'') ? std::string("''") : std::string(1, c);
    Exec("insert into catalogo(cuenta, acumula, nombre, rubro, naturaleza, tipo, agrupador, ctamayor, nivel) "
         "values ('" + cuenta + "', '2000-00-000', 'DEPOSITOS DE ANCHO COMPLETO', 1, 1, 1, '205.01', 0, 2)");
  }
  // Doubles apostrophes as the SQL text needs them, so D'ORO becomes D''ORO; used to write the
  // call a test expects to see.
  static std::string Quoted(const char* text) {
    std::string out;
    for (const char* c = text; *c; ++c) out += (*c == '\'') ? std::string("''") : std::string(1, *c);
    return out;
  }
  // The values are chosen to show changes on the way: a lower-case key, an apostrophe in the
  // description, and a rate of 7.8125, which a double holds exactly and can be compared with plain
  // equality.
  Productop Completo() {
    Productop p;
    p.SetClave("tx");
    p.SetCuentaMovimiento(FullWidth(40, 'M'));
    p.SetCuentaISR("2105-01-001");
    p.SetCuentaIntPagado("5101-01-001");
    p.clasificacionproductoid = 2;
    p.SetProductoRendimiento("TAH");
    p.SetDescripcion("INVERSION D'ORO");
    p.manejasaldo = p.aceptadepositos = p.aceptaretiros = p.aplicaisr = p.activo = true;
    p.autorizacionretiro = true;
    p.tasa = 7.8125;
    p.plazoinicial = 28;
    p.plazofinal = 364;
    p.plazodefault = 91;
    p.montoinicial = 1000;
    p.montofinal = 250000.5;
    p.SetCuentaIVA("2401-01-001");
    return p;
  }
};

TEST_F(ProductopTest, SavedLoadedChangedAndDeleted) {
  Productop p = Completo();
  CallLog log;
  p.Insert();
  // The key leaves as typed, 'tx', and the record holds 'TX' only after the save. Accounts that
  // were not set go as empty texts and the flags as 1 or 0.
  EXPECT_TRUE(log.Traced(
      "query select iproductopc('tx', '" + Quoted(p.cuentamovimiento) +
      "', '2105-01-001', '', '5101-01-001', '', '', 2, 'TAH', 'INVERSION D''ORO', 1, 1, 1, 0, 1, 0, 7.8125, "
      "28, 364, 1000, 250000.5, 91, 0,'','', 1, 1,'2401-01-001',0);"));
  EXPECT_STREQ(p.clave, "TX");  // the key as stored
  EXPECT_FALSE(p.modified || p.isNew);

  Productop loaded;
  // The lookup takes its key from the record itself, so the key has to be set before loading.
  loaded.SetClave("TX");
  loaded.LoadByClave();
  EXPECT_FALSE(loaded.isNew);
  EXPECT_EQ(Dump(loaded), Dump(p));
  EXPECT_EQ(loaded.tasa, 7.8125);  // the rate keeps its precision

  loaded.SetDescripcion("INVERSION PLUS");
  loaded.SetProductoRendimiento("");  // "<NO APLICA>"
  log.Clear();
  loaded.Update();
  ASSERT_FALSE(log.traced.empty());
  // rfind with position 0 tests only the start of the text: the update must go out under the
  // stored key.
  EXPECT_EQ(log.traced[0].rfind("query select uproductopc('TX', ", 0), 0u);
  EXPECT_NE(log.traced[0].find(", 91 ,0,'',''"), std::string::npos) << log.traced[0];
  EXPECT_EQ(Scalar("select descripcion || '|' || productorendimiento from productop where clave = 'TX'"),
            "INVERSION PLUS|");

  log.Clear();
  Productop::Delete("TX");
  EXPECT_TRUE(log.Traced("query SELECT * from dproductopc('TX');"));
  EXPECT_EQ(Count("from productop where clave = 'TX'"), 0);
}

TEST_F(ProductopTest, GuardsSendNothing) {
  CallLog log;
  Productop p = Completo();
  // The setters in Completo marked the record as modified; with that cleared, being new is not
  // enough for Insert to send anything.
  p.modified = false;  // new, but not modified
  p.Insert();
  p.Update();
  Productop::Delete("");
  Productop empty;
  empty.LoadByClave();
  EXPECT_TRUE(log.sent.empty());

  // Filled in beforehand to show that an unknown key raises the new flag and leaves the other
  // fields as they were, so a caller must look at the flag and not at the contents.
  Productop missing = Completo();
  missing.SetClave("ZZ");
  missing.isNew = false;
  missing.LoadByClave();
  EXPECT_TRUE(missing.isNew);
  EXPECT_STREQ(missing.descripcion, "INVERSION D'ORO");
}

TEST_F(ProductopTest, ServerRulesOfProducts) {
  // Gives TAH a contract, which is what makes its deletion refused in the first case.
  NuevoContrato("TAH");
  struct Caso {
    std::function<void()> accion;
    std::string mensaje;
  };
  // Each case breaks one rule on an otherwise valid product. The term case sets a start of 400
  // days against the end of 364 from Completo.
  const Caso casos[] = {
      {[] { Productop::Delete("TAH"); }, "El producto TAH tiene contratos: no se puede eliminar"},
      {[this] {
         Productop p = Completo();
         p.SetClave("TAH");
         p.Insert();
       },
       "Ya existe el producto TAH"},
      {[this] {
         Productop p = Completo();
         p.plazoinicial = 400;
         p.Insert();
       },
       "El plazo inicial (400) no puede ser mayor que el plazo final (364)"},
      {[this] {
         Productop p = Completo();
         p.SetProductoRendimiento("NOPE");
         p.Insert();
       },
       "No existe el producto de rendimiento NOPE"},
      {[this] {
         Productop p = Completo();
         p.SetDescripcion("");
         p.Insert();
       },
       "No ha especificado la descripción del producto"},
      {[] { Productop::Delete("QQ"); }, "No existe el producto QQ"},
  };
  for (const Caso& c : casos) {
    try {
      c.accion();
      ADD_FAILURE() << c.mensaje;
    } catch (const AppError& e) {
      EXPECT_EQ(std::string(e.what()), c.mensaje);
      // Clears the failed transaction so that the next case, and the count after the loop, can
      // run.
      RollbackTransaction();
    }
  }
  // One row exactly: the refused deletion did not remove TAH and the refused insert did not add a
  // second.
  EXPECT_EQ(Count("from productop where clave = 'TAH'"), 1);
}

}  // namespace
