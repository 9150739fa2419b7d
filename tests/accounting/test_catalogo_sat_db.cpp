// The chart of accounts keeps what the books and the tax authority's files
// need: an account that anything refers to is not deleted, an account the
// books still speak of is not made inactive, the chart file names every
// account the trial balance of its month lists and has a grouping code for
// each, and the closing trial balance (month 13) is sent only for a closed
// exercise. On the demo chart, as the demo's administrator (user ADM).
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "../accounting_fixture.h"

namespace {

// The books of these tests, on the demo chart, 2031 (no demo entry):
//   MATRIZ (branch 1), applied:
//     D 1 15/03  1101-01-001 / 4101-01-001  300.00   interest earned
//     D 2 20/03  5202-01-001 / 1101-01-001   50.00   a bank commission
//     D 3 25/03  1101-01-001 / 5202-01-001   50.00   the commission refunded
//   NORTE (branch 2, a copy of the head office's row), applied:
//     D 1 10/04  1101-01-001 / 4101-01-001  100.00
// So at the end of 2031: 1101-01-001 300 - 50 + 50 + 100 = 400.00;
// 4101-01-001 (acreedora) 400.00, MATRIZ's 300.00 of it; 5202-01-001 0.00
// with movements. Both branches have the twelve months open.
// Besides: the teller CJ2 whose cash account is 1101-01-002 (stored padded
// with blanks, as the client may send it), six more suppliers booking to
// 2105-01-001 beside the demo's PAP001, and the loan product GRP's
// memorandum account (a column the demo leaves blank) on 6101-01-001.
const char* kLibros = R"SQL(
INSERT INTO sucursal
  SELECT (jsonb_populate_record(null::sucursal, to_jsonb(s) ||
          '{"sucursalid": 2, "nombre": "NORTE", "esquema": "norte"}')).*
    FROM sucursal s WHERE sucursalid = 1;
SELECT pabreperiodo(s, 2031, m, 'ADM') FROM generate_series(1, 2) s, generate_series(1, 12) m;
CREATE FUNCTION pg_temp.asiento(p_suc integer, p_fecha date, p_debe text, p_haber text, p_importe numeric)
RETURNS void LANGUAGE plpgsql AS $f$
DECLARE
  v_periodo integer;
  v_id integer;
BEGIN
  SELECT periodoid INTO v_periodo FROM periodo
   WHERE sucursalid = p_suc AND ejercicio = extract(year FROM p_fecha) AND periodo = extract(month FROM p_fecha);
  INSERT INTO poliza(sucursalid, serie, periodoid, fecha, tipo, numero, tipointerno, concepto)
  VALUES (p_suc, 'ADM', v_periodo, p_fecha, 'D',
          1 + (SELECT count(*) FROM poliza WHERE sucursalid = p_suc AND periodoid = v_periodo), 'P', 'LIBRO')
  RETURNING polizaid INTO v_id;
  INSERT INTO movipoliza(sucursalid, periodoid, polizaid, cuenta, cargo, abono, concepto) VALUES
    (p_suc, v_periodo, v_id, p_debe, p_importe, 0, 'PARTIDA'),
    (p_suc, v_periodo, v_id, p_haber, 0, p_importe, 'PARTIDA');
  UPDATE poliza SET fechaaplicacion = p_fecha WHERE polizaid = v_id;
END
$f$;
SELECT pg_temp.asiento(1, '2031-03-15', '1101-01-001', '4101-01-001', 300.00);
SELECT pg_temp.asiento(1, '2031-03-20', '5202-01-001', '1101-01-001', 50.00);
SELECT pg_temp.asiento(1, '2031-03-25', '1101-01-001', '5202-01-001', 50.00);
SELECT pg_temp.asiento(2, '2031-04-10', '1101-01-001', '4101-01-001', 100.00);

INSERT INTO catalogo(cuenta, acumula, nombre, rubro, naturaleza, tipo, agrupador, ctamayor, nivel) VALUES
  ('1101-01-002', '1101-00-000', 'CAJA CAJERO 2', 0, 0, 1, '101.01', 0, 4),
  ('6101-01-001', '<NINGUNA>', 'CUENTAS DE ORDEN DEUDORAS', 5, 0, 1, '899.01', 1, 1);
INSERT INTO usuario(serie, sucursalid, departamentoid, cuenta, usuarioid, nombre)
VALUES ('CJ2', 1, 2, rpad('1101-01-002', 40), 'cajero2', 'CAJERO DOS');
INSERT INTO proveedor(clave, razonsocial, cuentaproveedor0, cuentaproveedorexcento)
  SELECT 'PRV00' || n, 'PROVEEDOR ' || n, CASE WHEN n % 2 = 0 THEN '2105-01-001' ELSE '' END,
         CASE WHEN n % 2 = 1 THEN '2105-01-001' ELSE '' END
    FROM generate_series(1, 6) n;
UPDATE productoa SET cuentaordendeudormora = '6101-01-001' WHERE clave = 'GRP';
)SQL";

class CatalogoSatTest : public AccountingTest {
 protected:
  void SetUp() override {
    AccountingTest::SetUp();
    Exec(kLibros);
  }
  void TearDown() override {
    Exec("RESET SESSION AUTHORIZATION");
    AccountingTest::TearDown();
  }
  // The first value of a call made as the demo's administrator, or the
  // server's sentence when it refuses.
  std::string Como(const std::string& sql, const std::string& rol = "admin") {
    Exec("SET SESSION AUTHORIZATION " + rol);
    PGresult* r = PQexec(Checker(), sql.c_str());
    std::string out;
    if (PQresultStatus(r) == PGRES_TUPLES_OK)
      out = PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    else
      out = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
    PQclear(r);
    Exec("RESET SESSION AUTHORIZATION");
    return out;
  }
  // ucatalogo of the account as it stands, with "Cuenta Inactiva" ticked.
  std::string Inactiva(const std::string& cuenta) {
    return Como(Scalar("select format('select ucatalogo(%L, %L, %L, %s, %s, %s, %L, %s, current_date, %s, 1)', "
                       "cuenta, acumula, nombre, rubro, naturaleza, tipo, agrupador, ctamayor, nivel) "
                       "from catalogo where cuenta = '" + cuenta + "'"));
  }
  // Closes the branch's 2031 into capital 3101-01-001. Years close in
  // order: MATRIZ's year of today, which the demo opens and these books
  // leave empty, is closed first (by a closing without lines).
  void Cierra(int sucursal) {
    if (sucursal == 1) {
      const std::string hoy =
          Como("select pcierraejercicio('3101-01-001', 'ADM', extract(year from current_date)::integer, 1)");
      ASSERT_EQ(hoy.find_first_not_of("0123456789"), std::string::npos) << hoy;
    }
    const std::string id =
        Como("select pcierraejercicio('3101-01-001', 'ADM', 2031, " + std::to_string(sucursal) + ")");
    ASSERT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << id;
  }
  // Each Ctas element of a file, by its NumCta.
  static std::map<std::string, std::string> Ctas(const std::string& xml) {
    std::map<std::string, std::string> out;
    static const std::regex ctas("<[A-Za-z]+:Ctas [^>]*NumCta=\"([^\"]*)\"[^>]*/>");
    for (std::sregex_iterator i(xml.begin(), xml.end(), ctas), fin; i != fin; ++i) out[(*i)[1]] = (*i)[0];
    return out;
  }
};

// ---------------------------------------------------------------- delete

TEST_F(CatalogoSatTest, AnAccountAnythingRefersToIsNotDeletedAndTheRefusalNamesWhatUsesIt) {
  struct Caso {
    const char* cuenta;
    std::string rechazo;  // after "La cuenta <cuenta> no puede borrarse: "
  };
  const Caso casos[] = {
      {"1301-01-003", "la usa el producto de credito VIV"},
      {"6101-01-001", "la usa el producto de credito GRP"},
      {"2102-01-001", "la usa el producto de ahorro IN"},
      // Seven suppliers: the first five named, then how many.
      {"2105-01-001", "la usan los proveedores PAP001, PRV001, PRV002, PRV003, PRV004 y 2 mas (7 en total)"},
      {"1102-01-001", "la usa la chequera BANCO MERCANTIL 0123456789"},
      {"1101-01-002", "la usa el usuario CJ2"},
      {"1102-00-000", "la usa la subcuenta 1102-01-001"},
      {"5202-01-001", "la usan las polizas D 2 de 03/2031 (MATRIZ) y D 3 de 03/2031 (MATRIZ)"},
      {"4101-01-001",
       "la usan los productos de credito COM, GRP, IND y VIV; las polizas D 1 de 03/2031 (MATRIZ) y "
       "D 1 de 04/2031 (NORTE)"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.cuenta);
    EXPECT_EQ(Como(std::string("select dcatalogo('") + c.cuenta + "')"),
              std::string("La cuenta ") + c.cuenta + " no puede borrarse: " + c.rechazo);
    EXPECT_EQ(Count(std::string("from catalogo where cuenta = '") + c.cuenta + "'"), 1);
  }
  // An account nothing uses goes (1); once gone, a second delete says so.
  EXPECT_EQ(Como("select dcatalogo('4102-01-001')"), "1");
  EXPECT_EQ(Count("from catalogo where cuenta = '4102-01-001'"), 0);
  EXPECT_EQ(Como("select dcatalogo('4102-01-001')").rfind("No existe la cuenta 4102-01-001: nada se elimin", 0), 0u);
}

// ---------------------------------------------------------------- inactive

TEST_F(CatalogoSatTest, AnAccountTheBooksStillSpeakOfIsNotMadeInactive) {
  struct Caso {
    const char* cuenta;
    const char* rechazo;
  };
  const Caso antes[] = {
      // Acreedora: its balance told as credits less debits.
      {"4101-01-001", "La cuenta 4101-01-001 tiene saldo de 300.00 en la sucursal MATRIZ: no puede quedar inactiva"},
      // At zero, but moved in 2031, which neither branch has closed.
      {"5202-01-001",
       "La cuenta 5202-01-001 tiene movimientos en el ejercicio 2031 de la sucursal MATRIZ, que no esta cerrado: "
       "no puede quedar inactiva"},
      // A title carries the balance of the accounts under it.
      {"1101-00-000", "La cuenta 1101-00-000 tiene saldo de 300.00 en la sucursal MATRIZ: no puede quedar inactiva"},
  };
  for (const Caso& c : antes) {
    SCOPED_TRACE(c.cuenta);
    EXPECT_EQ(Inactiva(c.cuenta), c.rechazo);
    EXPECT_EQ(Scalar(std::string("select inactiva from catalogo where cuenta = '") + c.cuenta + "'"), "0");
  }

  // Closed, the income account stands at zero and its movements are in a
  // closed exercise; yet the loan products post their interest to it, so it
  // stays active, as it stays in the chart. The commission's account may
  // go. Cash keeps its balance, whatever the closing.
  Cierra(1);
  Cierra(2);
  EXPECT_EQ(Inactiva("4101-01-001"),
            "La cuenta 4101-01-001 no puede quedar inactiva: la usan los productos de credito COM, GRP, IND y VIV");
  EXPECT_EQ(Scalar("select inactiva from catalogo where cuenta = '4101-01-001'"), "0");
  EXPECT_EQ(Inactiva("5202-01-001"), "5202-01-001");
  EXPECT_EQ(Scalar("select inactiva from catalogo where cuenta = '5202-01-001'"), "1");
  EXPECT_EQ(Inactiva("1101-01-001"),
            "La cuenta 1101-01-001 tiene saldo de 300.00 en la sucursal MATRIZ: no puede quedar inactiva");
  // What a bank account, a supplier, a savings product or a teller posts to.
  const Caso usadas[] = {
      {"1102-01-001", "La cuenta 1102-01-001 no puede quedar inactiva: la usa la chequera BANCO MERCANTIL 0123456789"},
      {"2102-01-001", "La cuenta 2102-01-001 no puede quedar inactiva: la usa el producto de ahorro IN"},
      {"1101-01-002", "La cuenta 1101-01-002 no puede quedar inactiva: la usa el usuario CJ2"},
  };
  for (const Caso& c : usadas) EXPECT_EQ(Inactiva(c.cuenta), c.rechazo);

  // The inactive account takes no new line, whoever writes it: the entry
  // functions and the table refuse it, naming it.
  const std::string periodo = Scalar("select pabreperiodo(1, 2032, 1, 'ADM')");
  const std::string poliza = Como("select ipoliza(1, 'ADM', " + periodo +
                                  ", date '2032-01-25', 'D', 1, 1, '', 'GASTO', NULL)");
  ASSERT_EQ(poliza.find_first_not_of("0123456789"), std::string::npos) << poliza;
  const std::string rechazo = "La cuenta 5202-01-001 " +
                              Scalar("select btrim(nombre) from catalogo where cuenta = '5202-01-001'") +
                              " esta inactiva: no admite movimientos nuevos";
  EXPECT_EQ(Como("select imovipoliza(1, " + periodo + ", " + poliza +
                 ", '5202-01-001', 50, 0, '', 'GASTO', 0, '', '', 0, '', '')"),
            rechazo);
  // A function of the owner's writing the line itself meets the table's rule.
  EXPECT_EQ(Como("insert into movipoliza(sucursalid, periodoid, polizaid, cuenta, cargo, abono, concepto) values (1, " +
                     periodo + ", " + poliza + ", '5202-01-001', 50, 0, 'GASTO') returning 1",
                 "vesko_propietario"),
            rechazo);
  EXPECT_EQ(Count("from movipoliza where polizaid = " + poliza), 0);
}

// ---------------------------------------------------------------- a closed year's accounts

// Once MATRIZ's 2031 is closed, what its statements read of an account with
// lines there (its rubro, nature, type, parent and number) stays; its name
// still changes, and so does every account without such lines. Besides
// the books above, a June 2030 entry of MATRIZ (1102-01-001 / 2101-01-001
// 700.00, its month closed), a year that 2031's closing shuts with it.
// MATRIZ's balance sheet of December 2031, by hand (the closing counts
// from period 13 on; the ledger accounts print, their posting accounts
// add up in them):
//   1100-00-000  1101-01-001 (300.00 - 50.00 + 50.00) + 1102-01-001 700.00
//                                                            = 1,000.00
//   2100-00-000  2101-01-001 (acreedora)                     =   700.00
//   TOTAL ACTIVO 1,000.00; TOTAL PASIVO 700.00
//   RESULTADO DEL EJERCICIO  income 300.00 - expense (50.00 - 50.00) = 300.00
//   TOTAL PASIVO Y CAPITAL  700.00 + 300.00                  = 1,000.00
TEST_F(CatalogoSatTest, AClosedYearsAccountsKeepWhatItsStatementsRead) {
  Exec("select pabreperiodo(1, 2030, 6, 'ADM'); select pg_temp.asiento(1, '2030-06-10', '1102-01-001', "
       "'2101-01-001', 700.00); select pcierraperiodo(1, 2030, 6, 'ADM')");
  Cierra(1);
  const std::string balance = "select clave, importe from fbalancelineas(1, 2031, 12, 0) order by orden";
  const auto antes = Rows(balance);
  auto Importe = [&](const std::string& clave) {
    return Scalar("select importe from fbalancelineas(1, 2031, 12, 0) where clave = '" + clave + "'");
  };
  EXPECT_EQ(Importe("1100-00-000"), "1000.00");
  EXPECT_EQ(Importe("2100-00-000"), "700.00");
  EXPECT_EQ(Importe("TOTAL_ACTIVO"), "1000.00");
  EXPECT_EQ(Importe("TOTAL_PASIVO"), "700.00");
  EXPECT_EQ(Importe("4101-01-001"), "");  // income: not a line of the balance sheet
  EXPECT_EQ(Importe("RESULTADO"), "300.00");
  EXPECT_EQ(Importe("TOTAL_PASIVO_CAPITAL"), "1000.00");

  // ucatalogo of the account as it stands with the changes given (its
  // fields as a JSON object).
  auto Cambia = [&](const std::string& cuenta, const std::string& cambios) {
    return Como(Scalar("select format('select ucatalogo(%L, %L, %L, %s, %s, %s, %L, %s, current_date, %s, %s)', "
                       "cuenta, acumula, nombre, rubro, naturaleza, tipo, agrupador, ctamayor, nivel, inactiva) "
                       "from (select (jsonb_populate_record(c, '" + cambios + "')).* from catalogo c "
                       "where cuenta = '" + cuenta + "') x"));
  };
  const std::string fila = "select concat_ws('|', rtrim(acumula), nombre, rubro, naturaleza, tipo) from catalogo "
                           "where cuenta = ";
  const std::string anio2031 = "tiene movimientos en el ejercicio 2031 de la sucursal MATRIZ, que esta cerrado: ";
  const std::string siempre = " (los estados de un ejercicio cerrado se leen siempre igual)";
  struct Caso {
    const char* cuenta;
    std::string cambios;  // the fields changed, as a JSON object
    std::string rechazo;
  };
  const Caso casos[] = {
      // What the account window saves when the income account is made an
      // asset: its 300.00 would print among MATRIZ's assets.
      {"4101-01-001", R"({"rubro": 0, "naturaleza": 0})",
       "La cuenta 4101-01-001 " + anio2031 + "no puede cambiar su rubro ni su naturaleza" + siempre},
      {"4101-01-001", R"({"acumula": "1101-00-000"})",
       "La cuenta 4101-01-001 " + anio2031 + "no puede cambiar la cuenta en que acumula" + siempre},
      {"1101-01-001", R"({"naturaleza": 1})",
       "La cuenta 1101-01-001 " + anio2031 + "no puede cambiar su naturaleza" + siempre},
      // A title carries the lines of the accounts under it.
      {"4000-00-000", R"({"rubro": 0, "tipo": 1})",
       "La cuenta 4000-00-000 " + anio2031 + "no puede cambiar su rubro ni su tipo" + siempre},
      // 2030, shut by the closing of 2031.
      {"2101-01-001", R"({"naturaleza": 0})",
       "La cuenta 2101-01-001 tiene movimientos en el ejercicio 2030 de la sucursal MATRIZ, anterior al "
       "ejercicio 2031, que esta cerrado: no puede cambiar su naturaleza" + siempre},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.cuenta) + " " + c.cambios);
    const std::string como = Scalar(fila + "'" + c.cuenta + "'");
    EXPECT_EQ(Cambia(c.cuenta, c.cambios), c.rechazo);
    EXPECT_EQ(Scalar(fila + "'" + c.cuenta + "'"), como);
  }
  // The table itself refuses it, whoever writes: a function of the owner's
  // changing or removing the row.
  EXPECT_EQ(Como("update catalogo set rubro = 0, naturaleza = 0 where cuenta = '4101-01-001' returning 1",
                 "vesko_propietario"),
            "La cuenta 4101-01-001 " + anio2031 + "no puede cambiar su rubro ni su naturaleza" + siempre);
  EXPECT_EQ(Como("update catalogo set cuenta = '4101-01-009' where cuenta = '4101-01-001' returning 1",
                 "vesko_propietario"),
            "La cuenta 4101-01-001 " + anio2031 + "no puede cambiar su numero" + siempre);
  EXPECT_EQ(Como("delete from catalogo where cuenta = '5202-01-001' returning 1", "vesko_propietario"),
            "La cuenta 5202-01-001 " + anio2031 + "no puede borrarse" + siempre);
  EXPECT_EQ(Rows(balance), antes);

  // Its name changes; an account without lines in a closed year changes
  // freely, and the statement shows it where it now stands.
  EXPECT_EQ(Cambia("4101-01-001", R"({"nombre": "INTERESES ORDINARIOS"})"), "4101-01-001");
  EXPECT_EQ(Scalar(fila + "'4101-01-001'"), "4000-00-000|INTERESES ORDINARIOS|3|1|1");
  EXPECT_EQ(Cambia("4102-01-001", R"({"rubro": 0, "naturaleza": 0, "acumula": "1000-00-000"})"),
            "4102-01-001");
  EXPECT_EQ(Scalar(fila + "'4102-01-001'"), "1000-00-000|" +
                                                Scalar("select nombre from catalogo where cuenta = '4102-01-001'") +
                                                "|0|0|1");
  EXPECT_EQ(Rows(balance).size(), antes.size() + 1);  // 4102-01-001 at 0.00 among the assets
  EXPECT_EQ(Importe("4102-01-001"), "0.00");
  EXPECT_EQ(Importe("TOTAL_ACTIVO"), "1000.00");
}

// ---------------------------------------------------------------- chart file

// Every account the demo's products, suppliers, bank account and users
// post to is a posting account of its chart, the interest earned is income
// and the reserve's charge an expense; every account has its grouping
// code, so the chart file lists the whole chart.
TEST_F(CatalogoSatTest, TheDemoChartHoldsEveryAccountItsRecordsPostToAndItsFileIsWhole) {
  EXPECT_EQ(Scalar(R"SQL(
      WITH usadas(que, cuenta) AS (
        SELECT 'productoa ' || clave, unnest(array[cuentaactivovigente, cuentaactivovencida, cuentanordevvig,
               cuentanordevven, cuentamoradevvig, cuentamoradevven, cuentaactivoreserva, cuentapasivoiva,
               cuentapasivoide, cuentainteresnormal, cuentainteresmoratorio, cuentaintnornocobvig,
               cuentaintmornocobvig, cuentaintnornocobven, cuentaintmornocobven, cuentagastosreserva,
               cuentaordendeudornormal, cuentaintnorbon, cuentaintmorbon, cuentaordenacredornormal,
               cuentaordenacredormora, cuentaordendeudormora]) FROM productoa
        UNION ALL
        SELECT 'productop ' || clave, unnest(array[cuentamovimiento, cuentaisr, cuentaide, cuentaintpagado,
               cuentaordendeudor, cuentaordenacredor, cuentaintdevengado, cuentaintdevnopagado, cuentaiva])
          FROM productop
        UNION ALL
        SELECT 'proveedor ' || clave, unnest(array[cuentaproveedor0, cuentaproveedorsubtotal, cuentaproveedoriva,
               cuentaproveedorexcento, cuentacompras0, cuentacompras16, cuentaiva]) FROM proveedor
        UNION ALL
        SELECT 'chequera ' || nocuenta, cuenta FROM chequera
        UNION ALL
        SELECT 'usuario ' || serie, cuenta FROM usuario)
      SELECT coalesce(string_agg(que || ': ' || cuenta, ', '), '') FROM usadas u
       WHERE btrim(u.cuenta) <> ''
         AND NOT EXISTS (SELECT 1 FROM catalogo c WHERE c.cuenta = rtrim(u.cuenta)::char(40) AND c.tipo = 1)
      )SQL"),
            "");
  EXPECT_EQ(Scalar("select string_agg(distinct c.rubro || ' ' || rtrim(c.cuenta), ', ') from productoa a "
                   "join catalogo c on c.cuenta in (a.cuentainteresnormal, a.cuentainteresmoratorio, "
                   "a.cuentagastosreserva)"),
            "3 4101-01-001, 3 4101-02-001, 4 5301-01-001");
  EXPECT_EQ(Count("from catalogo where btrim(agrupador) = ''"), 0);

  const std::string ct = Como("select fcatalogosatxml(2031, 1)");
  EXPECT_EQ(ct.rfind("<?xml", 0), 0u) << ct;
  EXPECT_EQ(static_cast<long long>(Ctas(ct).size()), Count("from catalogo"));
  EXPECT_EQ(ct.find("CodAgrup=\"\""), std::string::npos);
}

TEST_F(CatalogoSatTest, AChartFileWithAnAccountWithoutGroupingCodeIsRefusedNamingIt) {
  auto Nueva = [&](const std::string& cuenta, const std::string& acumula, int nivel) {
    EXPECT_EQ(Como("select icatalogo('" + cuenta + "', '" + acumula + "', 'SIN AGRUPADOR', 0, 0, 1, '', 0, "
                   "current_date, " + std::to_string(nivel) + ", 0)"),
              cuenta);
  };
  Nueva("1101-01-009", "1101-00-000", 4);
  EXPECT_EQ(Como("select fcatalogosatxml(2031, 3)"),
            "La cuenta 1101-01-009 no tiene codigo agrupador: el catalogo del SAT lo pide en cada cuenta");
  for (const char* c : {"9101", "9102", "9103", "9104", "9105", "9106"}) Nueva(c, "<NINGUNA>", 1);
  EXPECT_EQ(Como("select fcatalogosatxml(2031, 3)"),
            "Las cuentas 1101-01-009, 9101, 9102, 9103, 9104 y 2 mas (7 en total) no tienen codigo agrupador: "
            "el catalogo del SAT lo pide en cada cuenta");

  // Inactive, without a line in the books, they are not listed and do not
  // stand in the way.
  for (const char* c : {"1101-01-009", "9101", "9102", "9103", "9104", "9105", "9106"}) EXPECT_EQ(Inactiva(c), c);
  const std::string ct = Como("select fcatalogosatxml(2031, 3)");
  ASSERT_EQ(ct.rfind("<?xml", 0), 0u) << ct;
  EXPECT_EQ(Ctas(ct).count("1101-01-009"), 0u);
  EXPECT_EQ(Ctas(ct).count("9101"), 0u);
}

// After the closing, with the loan products' interest moved to another
// account, 4101-01-001 is made inactive. March's trial balance still lists
// it (credited 300.00 by MATRIZ), so March's chart file lists it too;
// January has no line of it, and its chart file leaves it out.
TEST_F(CatalogoSatTest, TheChartFileListsEveryAccountTheTrialBalanceOfItsMonthLists) {
  Cierra(1);
  Cierra(2);
  Exec("update productoa set cuentainteresnormal = '4101-02-001' where cuentainteresnormal = '4101-01-001'");
  ASSERT_EQ(Inactiva("4101-01-001"), "4101-01-001");

  const std::string bn = Como("select fbalanzasatxml(2031, 3, 'N')");
  ASSERT_NE(bn.find("<BCE:Ctas NumCta=\"4101-01-001\" SaldoIni=\"0.00\" Debe=\"0.00\" Haber=\"300.00\" "
                    "SaldoFin=\"300.00\"/>"),
            std::string::npos)
      << bn;
  const auto marzo = Ctas(Como("select fcatalogosatxml(2031, 3)"));
  ASSERT_EQ(marzo.count("4101-01-001"), 1u);
  EXPECT_NE(marzo.at("4101-01-001").find("CodAgrup=\"702.01\""), std::string::npos) << marzo.at("4101-01-001");
  for (const auto& [cuenta, elemento] : Ctas(bn)) EXPECT_EQ(marzo.count(cuenta), 1u) << cuenta;

  const auto enero = Ctas(Como("select fcatalogosatxml(2031, 1)"));
  EXPECT_EQ(enero.count("4101-01-001"), 0u);
  EXPECT_EQ(enero.count("4000-00-000"), 1u);
  EXPECT_EQ(static_cast<long long>(enero.size()), Count("from catalogo where inactiva = 0"));
}

// ---------------------------------------------------------------- month 13

// The closing trial balance of 2031, by hand. Each branch closes into
// 3101-01-001: MATRIZ debits 4101-01-001 300.00 and credits capital
// 300.00 (5202-01-001 stands at zero and takes no line); NORTE the same for
// 100.00. Consolidated:
//   4101-01-001  SaldoIni 400.00 (December's end, acreedora)  Debe 400.00
//                Haber 0.00  SaldoFin 400.00 - 400.00 = 0.00
//   3101-01-001  SaldoIni 0.00  Debe 0.00  Haber 400.00  SaldoFin 400.00
//   1101-01-001  SaldoIni 400.00, no movement, SaldoFin 400.00
// 5202-01-001 moved only before and ends at zero: not in the file.
TEST_F(CatalogoSatTest, TheClosingTrialBalanceIsSentOnlyOnceEveryBranchWithEntriesHasClosed) {
  EXPECT_EQ(Como("select fbalanzasatxml(2032, 13, 'N')"),
            "El ejercicio 2032 no esta cerrado: la balanza del mes 13 es la del cierre del ejercicio");
  EXPECT_EQ(Como("select fbalanzasatxml(2031, 13, 'N')"),
            "El ejercicio 2031 no esta cerrado en las sucursales MATRIZ y NORTE: la balanza del mes 13 es la del "
            "cierre del ejercicio");
  // December is no closing: it goes out before.
  EXPECT_NE(Como("select fbalanzasatxml(2031, 12, 'N')")
                .find("<BCE:Ctas NumCta=\"4101-01-001\" SaldoIni=\"400.00\" Debe=\"0.00\" Haber=\"0.00\" "
                      "SaldoFin=\"400.00\"/>"),
            std::string::npos);

  Cierra(1);
  EXPECT_EQ(Como("select fbalanzasatxml(2031, 13, 'C')"),
            "El ejercicio 2031 no esta cerrado en la sucursal NORTE: la balanza del mes 13 es la del cierre del "
            "ejercicio");
  Cierra(2);
  const std::string trece = Como("select fbalanzasatxml(2031, 13, 'N')");
  ASSERT_NE(trece.find(" Mes=\"13\" Anio=\"2031\""), std::string::npos) << trece;
  const auto ctas = Ctas(trece);
  EXPECT_EQ(ctas.at("4101-01-001"),
            "<BCE:Ctas NumCta=\"4101-01-001\" SaldoIni=\"400.00\" Debe=\"400.00\" Haber=\"0.00\" SaldoFin=\"0.00\"/>");
  EXPECT_EQ(ctas.at("3101-01-001"),
            "<BCE:Ctas NumCta=\"3101-01-001\" SaldoIni=\"0.00\" Debe=\"0.00\" Haber=\"400.00\" SaldoFin=\"400.00\"/>");
  EXPECT_EQ(ctas.at("1101-01-001"),
            "<BCE:Ctas NumCta=\"1101-01-001\" SaldoIni=\"400.00\" Debe=\"0.00\" Haber=\"0.00\" SaldoFin=\"400.00\"/>");
  EXPECT_EQ(ctas.count("5202-01-001"), 0u);
  // Every income and expense account, titles included, ends at zero.
  const std::set<std::string> resultados = [&] {
    std::set<std::string> out;
    PGresult* r = PQexec(Checker(), "select rtrim(cuenta) from catalogo where rubro in (3, 4)");
    for (int i = 0; i < PQntuples(r); ++i) out.insert(PQgetvalue(r, i, 0));
    PQclear(r);
    return out;
  }();
  int vistas = 0;
  for (const auto& [cuenta, elemento] : ctas) {
    if (!resultados.count(cuenta)) continue;
    ++vistas;
    EXPECT_NE(elemento.find("SaldoFin=\"0.00\""), std::string::npos) << elemento;
  }
  EXPECT_EQ(vistas, 2);  // 4000-00-000 and 4101-01-001
}

}  // namespace
