// Whatever function a window calls, and whatever table it writes, a rule of
// the table that the call breaks reaches staff in the system's words: the
// program's one call path asks the server for them (fpalabraserror), so the
// box names the field as its window labels it, never the rule, the table or
// the type. Inside a transaction the transaction is undone at once and
// every later call of it says the same, until the caller's rollback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/db.h"
#include "data/error.h"
#include "data/text.h"
#include "seguridad_fixture.h"

namespace {

class PalabrasLlamadasTest : public SeguridadTest {
 protected:
  // The call as the program sends it; the box's text, or "" when it saved.
  static std::string Llama(const std::string& sql) {
    try {
      ExecWriteOnly(SqlCall{sql, sql, {}}, Echo::None);
      return "";
    } catch (const AppError& e) {
      RollbackTransaction();
      return e.Message().utf8_string();
    }
  }
  // A call inside the caller's own transaction.
  static std::string Dentro(const std::string& sql) {
    try {
      ExecRead(SqlCall{sql, sql, {}}, Echo::None);
      return "";
    } catch (const AppError& e) {
      return e.Message().utf8_string();
    }
  }
  // Every row of every table the calls aim at.
  std::string Huella() {
    static const char* const kTablas[] = {"prestamo", "prestamoestatuscambio", "aval", "garantia",
                                          "amortizacion", "catalogo", "poliza", "movipoliza", "chequera",
                                          "movibancor", "gestion", "autorizacion", "contrato"};
    std::string sql = "select md5(string_agg(t, '|' order by t)) from (";
    bool primero = true;
    for (const char* t : kTablas) {
      sql += std::string(primero ? "" : " union all ") + "select '" + t + "' || x::text from " + t + " x";
      primero = false;
    }
    return Scalar(sql + ") y(t)");
  }
};

TEST_F(PalabrasLlamadasTest, EveryFunctionsRefusalNamesTheFieldAndLeavesTheTablesAsTheyWere) {
  const std::string colonia = Scalar("select min(coloniaid) from colonia");
  const std::string municipio = Scalar("select municipioid from colonia where coloniaid = " + colonia);
  const std::string estado = Scalar("select estadoid from municipio where municipioid = " + municipio);
  const std::string solicitud = Scalar("select min(prestamoid) from prestamo where estatus = 1");
  const std::string vigente = Scalar("select min(prestamoid) from prestamo where estatus = 3");
  const std::string gestor = Scalar("select gestor from prestamo where prestamoid = " + vigente);
  const std::string ahorro = Scalar("select min(clave) from productop");
  const std::string socio = Scalar("select clienteid from prestamo where prestamoid = " + solicitud);
  const std::string periodo = Scalar("select max(periodoid) from periodo");
  const std::string chequera = Scalar("select min(chequeraid) from chequera");
  const std::string cuentaBanco = Scalar("select cuenta from chequera where chequeraid = " + chequera);
  ASSERT_NE(solicitud, "");
  auto texto = [](size_t n, char c = 'X') { return "'" + std::string(n, c) + "'"; };
  auto aval = [&](const std::string& nombre, const std::string& rfc, const std::string& observaciones) {
    return "select iaval(0, " + solicitud + ", 0, 1, " + nombre + ", 'PEREZ', 'LOPEZ', 'CALLE', '1', '', '', '', " +
           "20000, '', '', '', '', 0, 0, '', '', 0, 0, 0, " + observaciones + ", 'HERMANO', " + colonia + ", " +
           municipio + ", " + estado + ", " + rfc + ")";
  };
  auto garantia = [&](const std::string& tipo, const std::string& propietario, const std::string& serie,
                      const std::string& avaluo) {
    return "select igarantia(" + solicitud + ", " + tipo + ", 0, 0, " + propietario + ", 'UBICACION', '', '', " +
           "1000, 0, 'MARCA', 'TIPO', 2020, 1000, " + serie + ", '', '', " + avaluo + ", current_date)";
  };
  auto catalogo = [&](const std::string& cuenta, const std::string& nombre, const std::string& agrupador) {
    return "select icatalogo(" + cuenta + ", '1000-00-000', " + nombre + ", 1, 1, 1, " + agrupador +
           ", 0, current_date, 3, 0)";
  };
  struct Caso {
    std::vector<int> modulos;
    std::string sql;
    const char* palabras;  // what the box says, at least
  };
  const Caso casos[] = {
      {{501}, aval(texto(300), "''", "''"), "admite a lo más"},
      {{501}, aval("'JUAN'", texto(100), "''"), "admite a lo más"},
      {{501}, aval("'JUAN'", "''", texto(3000)), "admite a lo más"},
      {{501}, aval("null", "''", "''"), "nombre"},
      {{501}, garantia("99", "'DUENO'", "''", "current_date"), "no corresponde a ningún registro"},
      {{501}, garantia("1", texto(500), "''", "current_date"), "admite a lo más"},
      {{501}, garantia("1", "'DUENO'", texto(200), "current_date"), "admite a lo más"},
      {{501}, garantia("1", "'DUENO'", "''", "null"), "Falta el dato «"},
      {{501}, "select uprestamoestatus(" + solicitud + ", 'USR', 7, " + texto(5000) + ")", "«"},
      {{600}, catalogo("'9999-99-998'", texto(300), "''"), "admite a lo más"},
      {{600}, catalogo("'9999-99-998'", "'CUENTA'", texto(300)), "admite a lo más"},
      {{600}, catalogo(texto(60, '9'), "'CUENTA'", "''"), "admite a lo más"},
      {{601}, "select ipoliza(1, 'USR', " + periodo + ", current_date, 'D', 900, 0, '', " + texto(300) + ", null)",
       "admite a lo más"},
      {{601}, "select ipoliza(1, 'USR', " + periodo + ", current_date, 'DDDD', 900, 0, '', 'X', null)", "«"},
      {{601}, "select ipoliza(1, 'USR', " + periodo + ", current_date, 'D', 900, 0, 'ZZZZZ', 'X', null)", "«"},
      {{400}, "select ichequera(1, '" + cuentaBanco + "', " + texto(300, '1') +
                  ", 'BANCO', current_date, 0, 0, 0, 0)", "admite a lo más"},
      {{400}, "select ichequera(1, '" + cuentaBanco + "', '55', " + texto(300) + ", current_date, 0, 0, 0, 0)",
       "admite a lo más"},
      {{801}, "select igestion(0, 1, '" + gestor + "', " + vigente + ", current_date, " + texto(5000) +
                  ", 'R', current_date, 0, 0, 0)", "admite a lo más"},
      {{801}, "select igestion(0, 1, '" + gestor + "', " + vigente + ", current_date, null, 'R', current_date, 0, 0, 0)",
       "«"},
      {{316}, "select iautorizacion(" + solicitud + ", 'USR', to_char(current_date, 'YYYY-MM-DD'), 0, 0, 0, " +
                  texto(5000) + ", 1, " + socio + ")", "admite a lo más"},
      {{200}, "select icontrato(1, 'ZZZZZ', '" + ahorro + "', 0, " + socio + ", 'USR', 0, 0, current_date, current_date, 0, 0, "
              "0, current_date, 0, 0, 0, 1)", "«"},
  };
  EntraComo(usuario_, kClaveUsuario);
  const std::string antes = Huella();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sql.substr(0, 100));
    SoloModulos(c.modulos);
    const std::string error = Llama(c.sql);
    EXPECT_NE(error.find(c.palabras), std::string::npos) << error;
    for (const char* crudo : {"_fkey", "_key", "_check", "_largo", "viola", "violates", "demasiado largo",
                              "too long", "character varying", "null value", "valor nulo", "restricción"})
      EXPECT_EQ(error.find(crudo), std::string::npos) << error;
    EXPECT_EQ(Huella(), antes);
  }
}

// A refusal inside a transaction: the transaction is undone whole at once,
// every later call of it says the same words without reaching the server,
// and after the caller's rollback the connection works as before.
TEST_F(PalabrasLlamadasTest, ARefusalInsideATransactionUndoesItAndSaysTheSameUntilTheRollback) {
  SoloModulos({600});
  EntraComo(usuario_, kClaveUsuario);
  const std::string antes = Scalar("select count(*) from catalogo");
  BeginTransaction();
  EXPECT_EQ(Dentro("select icatalogo('9999-99-997', '1000-00-000', 'PRIMERA', 1, 1, 1, '', 0, current_date, 3, 0)"),
            "");
  const std::string error = Dentro("select icatalogo('9999-99-996', '1000-00-000', '" + std::string(300, 'N') +
                                  "', 1, 1, 1, '', 0, current_date, 3, 0)");
  EXPECT_NE(error.find("admite a lo más"), std::string::npos) << error;
  EXPECT_EQ(Dentro("select 1"), error);
  EXPECT_THROW(CommitTransaction(), AppError);
  RollbackTransaction();
  EXPECT_EQ(Scalar("select count(*) from catalogo"), antes);
  EXPECT_EQ(Llama("select 1"), "");
  // A function's own refusal is not reworded.
  const std::string propio = Llama("select dcatalogo('9999-99-999')");
  EXPECT_NE(propio.find("nada se elimin"), std::string::npos) << propio;
}

// Walks the catalogue: every function users may call that deletes rows by
// the one key it is given says so when no row holds the key, rather than
// answering as if it had deleted it.
TEST_F(PalabrasLlamadasTest, EveryDeleteByKeySaysWhenNothingHoldsTheKey) {
  const auto borrados = Rows(
      "select p.proname, format_type(p.proargtypes[0], null) from pg_proc p"
      " where p.pronamespace = 'public'::regnamespace and p.prosecdef and p.pronargs = 1"
      "   and has_function_privilege('vesko_usuarios', p.oid, 'EXECUTE')"
      "   and p.prosrc ~* 'delete\\s+from' order by 1");
  EXPECT_GE(borrados.size(), 15u);
  for (const auto& b : borrados) {
    SCOPED_TRACE(b[0]);
    const std::string clave = b[1] == "integer" ? "99999" : "'9999-99-999'";
    const std::string error = Refusal("select " + b[0] + "(" + clave + ")");
    EXPECT_NE(error.find("No existe"), std::string::npos) << error;
  }
}

}  // namespace
