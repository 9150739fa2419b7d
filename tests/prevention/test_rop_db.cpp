// The reports of operations to the money-laundering authority on the
// server: relevant (ropr), unusual (ropi) and worrying (ropp) operations in
// the authority's 41 fields, the files composed from them (roprlayout,
// ropilayout, ropplayout), and the modules they ask for.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../permiso_modulo.h"
#include "db_fixture.h"

namespace {

using Row = std::vector<std::string>;
using Table = std::vector<Row>;

std::vector<std::string> Split(const std::string& text, const std::string& sep) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t p; (p = text.find(sep, from)) != std::string::npos; from = p + sep.size())
    parts.push_back(text.substr(from, p - from));
  parts.push_back(text.substr(from));
  return parts;
}

// March 2026 at two branches (1 MATRIZ, locality derived from its state and
// municipality 1/1 -> "010001"; 2 NORTE, whose own locality key is not in
// the catalogue):
//   9 Mar, transaction 7001: a cash deposit of 150,000.00 (150 notes of
//     1,000) into contract 987654, plus a 500.00 cheque; its RELEVANTE
//     alert is dated 10 Mar, its observations carry a ";" and a "|";
//   5 Mar, transaction 7002: a loan payment by transfer 12,000.00, 600.00
//     dollars in cash at 17.50 (10,500.00) and 2,000.00 in 500 notes; its
//     INUSUAL alert (by the payment, marked "Incluir") dated 6 Mar;
//     by key, cash 12,500.00 beats the transfer's 12,000.00: '01'; paid
//     in pesos and dollars together, it is reported in pesos, its whole
//     24,500.00 in MXN;
//   20 Mar, an INUSUAL alert not marked (not reported);
//   15 Mar, NORTE: a RELEVANTE alert without operation, 20.00;
//   12 Mar, a worrying note written by ADM (a MATRIZ user, no member).
class RopTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    Exec("insert into sucursal select (jsonb_populate_record(null::sucursal, to_jsonb(s) || "
         "jsonb_build_object('sucursalid', 2, 'nombre', 'NORTE', 'esquema', 'norte', "
         "'localidadpld', 'NOHAY'))).* from sucursal s where sucursalid = 1");
    Exec("update sucursal set localidadpld = '', estadoid = 1, municipioid = 1 where sucursalid = 1");
    Exec("insert into parametropld(parametropldid, claveorganosupervisor, claveentidad, nombreagente, "
         "paternoagente, maternoagente, rfcagente, curpagente) values "
         "(1, '001123', '29-001', 'ANA', 'RUIZ', 'SOTO', 'RUSA800101AB1', 'RUSA800101MASLTN09')");
    socio = Scalar("select clienteid from cliente where clave = 'SJ000100'");
    const std::string colonia =
        Scalar("insert into colonia(municipioid, nombre, cp) values (1, 'CENTRO', 20000) returning coloniaid");
    const std::string ocupacion =
        Scalar("insert into ocupacion(dato1, nombre) values (8100, 'COMERCIANTE') returning ocupacionid");
    Exec("update cliente set nombre = 'MARIA', paterno = 'PEREZ', materno = 'LOPEZ', personaid = 1, "
         "nacionalidadid = 1, rfc = 'PELM850709XX1', curp = 'PELM850709MASRPR01', fechanacimiento = '1985-07-09', "
         "calle = 'AV. MADERO', noext = '315', noint = '', telefonocasa = '', celular = '4499876501', "
         "telefonotrabajo = '4491234501', municipioid = 1, coloniaid = " + colonia +
         ", ocupacionid = " + ocupacion + " where clienteid = " + socio);

    const std::string contrato = Scalar(
        "insert into contrato(sucursalid, producto, clienteid, nocontrato, fechacontrato, fechavencimiento, "
        "fechaultimopago, estatuscontratoid) values (1, 'AH', " + socio + ", 987654, '2026-01-01', "
        "'2026-01-01', '2026-01-01', 1) returning contratoid");
    const std::string folio = Scalar(
        "insert into folio(serie, numero, tipo, transaccionid, fecha) values ('ADM', 90001, 2, 7001, "
        "'2026-03-09') returning folioid");
    Exec("insert into movimientoahorro(transaccionid, folioid, tipo, clienteid, contratoid, usuario, fecha, "
         "producto, monto, efectivo, saldo) values (7001, " + folio + ", 'D', " + socio + ", " + contrato +
         ", 'ADM', '2026-03-09', 'AH', 150500, 150000, 150500)");
    Exec("insert into instrumento(instrumentoid, descripcion, valor, moneda, clavepld) values "
         "(90, 'DOLARES', 0, 'USD', '01')");
    Exec("insert into tabulacion(sucursalid, instrumentoid, cantidad, valor, importe, transaccionid) values "
         "(1, 1, 150, 1000, 150000, 7001), (1, 16, 1, 500, 500, 7001), "
         "(1, 15, 1, 12000, 12000, 7002), (1, 90, 600, 17.50, 10500, 7002), (1, 2, 4, 500, 2000, 7002)");
    const std::string prestamo = Scalar("select min(prestamoid) from prestamo");
    Exec("update prestamo set noprestamo = 'PR-77' where prestamoid = " + prestamo);
    const std::string abono = Scalar(
        "insert into abono(transaccionid, clienteid, prestamoid, usuario, fecha, importe) values (7002, " +
        socio + ", " + prestamo + ", 'ADM', '2026-03-05', 24500) returning abonoid");
    Exec("insert into alertapld(clienteid, fecha, descripcion, sucursalid, tipo, regla, tipooperacion, monto, "
         "transaccionid, abonoid, incluir, observaciones) values "
         "(" + socio + ", '2026-03-10', 'OPERACION EN EFECTIVO', 1, 'RELEVANTE', 'UMBRAL 1', 'DEPOSITO', "
         "150000, 7001, 0, 0, 'EFECTIVO;SIN ORIGEN|CLARO'), "
         "(" + socio + ", '2026-03-06', 'TERCER ABONO DEL MES', 1, 'INUSUAL', 'ABONOS', '', 24500, 0, " + abono +
         ", 1, 'PAGOS FUERA DE PERFIL'), "
         "(" + socio + ", '2026-03-20', 'NO REPORTADA', 1, 'INUSUAL', 'LISTA', 'RETIRO', 10, 0, 0, 0, ''), "
         "(" + socio + ", '2026-03-15', '', 2, 'RELEVANTE', 'MANUAL', 'OPERACION', 20, 0, 0, 0, '')");
    Exec("insert into ipreocupante(usuario, fecha, concepto) values ('ADM', '2026-03-12', "
         "'CAJERO ACEPTA EFECTIVO SIN IDENTIFICAR')");
    usuario = Scalar("select nombre from usuario where serie = 'ADM'");
  }
  // The agent's and the member's fields shared by the alerts' rows.
  Row Socio() const {
    return {"1", "1", "", "MARIA", "PEREZ", "LOPEZ", "PELM850709XX1", "PELM850709MASRPR01", "19850709",
            "AV. MADERO 315", "CENTRO", "AGUASCALIENTES", "4499876501", "8100"};
  }
  static Row Agente() { return {"ANA", "RUIZ", "SOTO", "RUSA800101AB1", "RUSA800101MASLTN09", "", "", "", "", "", ""}; }
  static Row Join(std::initializer_list<Row> parts) {
    Row r;
    for (const Row& p : parts) r.insert(r.end(), p.begin(), p.end());
    return r;
  }
  std::string socio, usuario;
};

// Each report's row in full: the relevant deposit (the movement's date
// beside the alert's, the cash notes' key, the contract, the observations'
// ";" and "|" as blanks), the marked unusual payment (by its payment: the
// loan's number, cash, in pesos though part came in dollars) and the worrying note (no operation, the
// user's name); the member as the user is one when the user is a member.
TEST_F(RopTest, EachReportGivesItsOperationsInTheAuthoritysFields) {
  const Row relevante = Join({{"1", "202603", "000001", "001123", "29-001", "010001", "1", "01", "01", "987654",
                               "150000.00", "MXN", "20260309", "20260310"},
                              Socio(), Agente(),
                              {"DEPOSITO: OPERACION EN EFECTIVO", "EFECTIVO SIN ORIGEN CLARO"}});
  const Row inusual = Join({{"2", "20260331", "000001", "001123", "29-001", "010001", "1", "06", "01", "PR-77",
                             "24500.00", "MXN", "20260305", "20260306"},
                            Socio(), Agente(), {"TERCER ABONO DEL MES", "PAGOS FUERA DE PERFIL"}});
  Row preocupante = Join({{"3", "20260331", "000001", "001123", "29-001", "010001", "1", "", "", "", "0.00", "",
                           "20260312", "20260312", "", "", "", usuario, "", "", "", "", "", "", "", "", "", ""},
                          Agente(),
                          {"OPERACION INTERNA PREOCUPANTE", "CAJERO ACEPTA EFECTIVO SIN IDENTIFICAR"}});
  ASSERT_EQ(relevante.size(), 41u);
  ASSERT_EQ(preocupante.size(), 41u);
  EXPECT_EQ(Rows("select * from ropr(1, '2026-03-01', '2026-03-31')"), Table{relevante});
  EXPECT_EQ(Rows("select * from ropi(1, '2026-03-01', '2026-03-31')"), Table{inusual});
  EXPECT_EQ(Rows("select * from ropp(1, '2026-03-01', '2026-03-31')"), Table{preocupante});

  Exec("update usuario set clienteid = " + socio + " where serie = 'ADM'");
  const Row miembro = Socio();
  std::copy(miembro.begin(), miembro.end(), preocupante.begin() + 14);
  EXPECT_EQ(Rows("select * from ropp(1, '2026-03-01', '2026-03-31')"), Table{preocupante});
}

// Branch 0 takes every branch, a branch its own alerts and users' notes;
// folios run in date order over the report's rows; both dates included.
// A branch whose locality key is not in the catalogue has none.
TEST_F(RopTest, BranchAndRangeChooseTheRowsAndFoliosFollowThem) {
  const struct {
    const char* call;
    Table expected;  // folio, locality, branch, amount, detection date
  } cases[] = {
      {"ropr(0, '2026-03-01', '2026-03-31')",
       {{"000001", "010001", "1", "150000.00", "20260310"}, {"000002", "", "2", "20.00", "20260315"}}},
      {"ropr(2, '2026-03-01', '2026-03-31')", {{"000001", "", "2", "20.00", "20260315"}}},
      {"ropr(1, '2026-03-10', '2026-03-10')", {{"000001", "010001", "1", "150000.00", "20260310"}}},
      {"ropr(1, '2026-03-11', '2026-04-30')", {}},
      {"ropi(0, '2026-03-01', '2026-03-31')", {{"000001", "010001", "1", "24500.00", "20260306"}}},
      {"ropi(2, '2026-03-01', '2026-03-31')", {}},
      {"ropp(0, '2026-03-12', '2026-03-12')", {{"000001", "010001", "1", "0.00", "20260312"}}},
      {"ropp(2, '2026-03-01', '2026-03-31')", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_EQ(Rows(std::string("select folio, localidad, sucursal, monto, fechadeteccion from ") + c.call),
              c.expected);
  }
  // Periods: the relevant report's month, the others' end day.
  EXPECT_EQ(Scalar("select periodo from ropr(0, '2026-03-01', '2026-04-02')"), "202604");
  EXPECT_EQ(Scalar("select periodo from ropi(0, '2026-03-01', '2026-04-02')"), "20260402");
}

// The file holds the report's rows, one record each, their 41 fields joined
// by ";" and the records by CR LF, nothing after the last; no rows, one
// empty text.
TEST_F(RopTest, LayoutsHoldTheReportsRecords) {
  Exec("insert into ipreocupante(usuario, fecha, concepto) values ('ADM', '2026-03-02', 'OTRA NOTA')");
  Exec("update alertapld set incluir = 1 where descripcion = 'NO REPORTADA'");
  for (const char* r : {"ropr", "ropi", "ropp"}) {
    SCOPED_TRACE(r);
    const std::string args = "(0, '2026-03-01', '2026-03-31')";
    const Table report = Rows(std::string("select * from ") + r + args);
    ASSERT_EQ(report.size(), 2u);
    const Table layout = Rows(std::string("select * from ") + r + "layout" + args);
    ASSERT_EQ(layout.size(), 1u);
    const std::vector<std::string> records = Split(layout[0][0], "\r\n");
    ASSERT_EQ(records.size(), report.size()) << layout[0][0];
    for (size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(records[i].find_first_of("\r\n"), std::string::npos);
      EXPECT_EQ(Split(records[i], ";"), report[i]);
    }
    EXPECT_EQ(Rows(std::string("select * from ") + r + "layout(0, '2027-01-01', '2027-01-31')"),
              Table{{""}});
  }
}

// Without the parameters' row 1 the keys and the agent are empty and the
// reports still answer.
TEST_F(RopTest, WithoutParametersTheKeysAreEmpty) {
  Exec("delete from parametropld");
  const Table r = Rows("select organosupervisor, claveentidad, nombreagente, curpagente, folio from "
                       "ropr(1, '2026-03-01', '2026-03-31')");
  EXPECT_EQ(r, (Table{{"", "", "", "", "000001"}}));
  EXPECT_EQ(Split(Scalar("select * from ropplayout(1, '2026-03-01', '2026-03-31')"), ";").size(), 41u);
}

// Each report and its file answer a user holding its module and refuse
// one without it (42501).
TEST_F(RopTest, EachReportRefusesAUserWithoutItsModule) {
  PGconn* admin = Other();
  ComoAdmin(admin);
  const struct {
    const char* function;
    const char* module;
  } cases[] = {{"ropr", "1106"}, {"roprlayout", "1106"}, {"ropi", "1107"},
               {"ropilayout", "1107"}, {"ropp", "1108"}, {"ropplayout", "1108"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.function);
    const std::string call = std::string("select * from ") + c.function + "(0, '2026-03-01', '2026-03-31')";
    Exec(std::string("update permisomodulo set valor = 1 where moduloid = ") + c.module);
    EXPECT_EQ(EstadoSql(admin, call), "");
    Exec(std::string("update permisomodulo set valor = 0 where moduloid = ") + c.module);
    EXPECT_EQ(EstadoSql(admin, call), "42501");
  }
  EXPECT_EQ(EstadoSql(admin, "select * from fropcampos(1, 0, '2026-03-01', '2026-03-31')"), "42501");
}

}  // namespace
