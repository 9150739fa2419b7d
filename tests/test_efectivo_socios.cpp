// Each member's cash is his own lines': a teller's transaction may carry
// deposits of two members, and the alerts of the cash thresholds (100,000.00
// in one transaction, 150,000.00 in 24 hours) measure each member by what
// his own deposits took of the cash the till received. Done as the teller
// does it over psql (a user holding the cash desk's 301 and 302, and 312 to
// register): each transaction begun, its deposits and its count written, and
// committed; then its alerts asked for, alone (fbuscaalertapld).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "seguridad_fixture.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

class EfectivoSociosTest : public CajaSeguridadTest {
 protected:
  void SetUp() override {
    CajaSeguridadTest::SetUp();
    CreaUsuario("CJA", Login(), kClaveUsuario, {{301, 1}, {302, 1}, {312, 1}});
    cajero_ = Psql(Login(), kClaveUsuario);
    // The second member's savings contract, opened as the first one's.
    contratoOtro_ = Scalar("select icontrato(1, 'ADM', 'TAH', 0, " + otro_ + ", 'ADM', 0, 0, "
                           "date_trunc('year', current_date)::date, date_trunc('year', current_date)::date, 0, 0, 0, "
                           "date_trunc('year', current_date)::date, 0, 0, 0, 1)");
  }
  void TearDown() override {
    CajaSeguridadTest::TearDown();
    PGconn* a = AdminConnection();
    PQclear(PQexec(a, ("DROP ROLE IF EXISTS " + Login()).c_str()));
    PQfinish(a);
  }
  std::string Login() const { return "j" + DbName(); }

  // The one value a statement of the teller's session answers.
  std::string DelCajero(const std::string& sql) {
    PGresult* r = PQexec(cajero_, sql.c_str());
    const std::string v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    EXPECT_NE(v, "") << sql << ": " << PQresultErrorMessage(r);
    PQclear(r);
    return v;
  }
  struct Linea {
    std::string socio, contrato, monto, efectivo;
  };
  // One teller transaction: its deposits, then its count in 1,000.00 notes
  // and 100.00 notes of `recibido` (whole hundreds), committed; then its
  // alerts, asked for alone. The transaction's number.
  std::string Registra(const std::vector<Linea>& lineas, long recibido) {
    const std::string tr = DelCajero("select utransaccionid(1)");
    std::vector<std::string> sentencias;
    for (const Linea& l : lineas)
      sentencias.push_back("select * from fdeposito(" + tr + ", " + l.socio + ", 0, " + l.contrato +
                           ", 'CJA', current_date, 'TAH', " + l.monto + ", " + l.efectivo + ", 'DEPOSITO')");
    const long miles = recibido / 1000, cientos = (recibido % 1000) / 100;
    if (miles > 0)
      sentencias.push_back("select itabulacion(1, 1, " + std::to_string(miles) + ", 1000, " +
                           std::to_string(miles * 1000) + ", '', '', '', " + tr + ")");
    if (cientos > 0)
      sentencias.push_back("select itabulacion(1, 4, " + std::to_string(cientos) + ", 100, " +
                           std::to_string(cientos * 100) + ", '', '', '', " + tr + ")");
    Corre(cajero_, "begin");
    for (const std::string& s : sentencias) EXPECT_EQ(Corre(cajero_, s), "") << s;
    EXPECT_EQ(Corre(cajero_, "commit"), "");
    return tr;
  }
  // The alerts fbuscaalertapld answers for a transaction: member, 24 hours,
  // text.
  Table Alertas(const std::string& tr) {
    Table filas;
    PGresult* r = PQexec(cajero_, ("select clienteid, veinticuatrohoras, descripcion from fbuscaalertapld(" + tr +
                                   ") order by alertapldid").c_str());
    EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
    for (int i = 0; i < PQntuples(r); ++i) filas.push_back({PQgetvalue(r, i, 0), PQgetvalue(r, i, 1), PQgetvalue(r, i, 2)});
    PQclear(r);
    return filas;
  }

  PGconn* cajero_ = nullptr;
  std::string contratoOtro_;
};

// Two transactions each of 100.00 for the first member and 99,000.00 for the
// second, all in cash (99,100.00 received), then 60,000.00 for the second
// alone. By hand:
//   second member, 24 hours: 99,000.00; 99,000 + 99,000 = 198,000.00 >=
//   150,000.00 (alert); 198,000 + 60,000 = 258,000.00 (alert); no
//   transaction reaches 100,000.00 for him;
//   first member: 100.00, then 200.00: no alert.
// The transactions' cash (99,100.00 each) is never one member's.
TEST_F(EfectivoSociosTest, EachMembersCashOf24HoursIsHisOwnLines) {
  const std::vector<Linea> ambos = {{socio_, contrato_, "100", "100"}, {otro_, contratoOtro_, "99000", "99000"}};
  const std::string t1 = Registra(ambos, 99100);
  EXPECT_EQ(Alertas(t1), Table{});
  const std::string t2 = Registra(ambos, 99100);
  EXPECT_EQ(Alertas(t2),
            (Table{{otro_, "1", "EFECTIVO DEL SOCIO EN 24 HORAS: 198,000.00 (UMBRAL 150,000.00, TRANSACCION " + t2 + ")"}}));
  const std::string t3 = Registra({{otro_, contratoOtro_, "60000", "60000"}}, 60000);
  EXPECT_EQ(Alertas(t3),
            (Table{{otro_, "1", "EFECTIVO DEL SOCIO EN 24 HORAS: 258,000.00 (UMBRAL 150,000.00, TRANSACCION " + t3 + ")"}}));
  // The first member has none; the figures as raised and as the lists show
  // them now are the second member's own.
  EXPECT_EQ(Rows("select clienteid, transaccionid, regla, monto, (select v.monto from falertapldcifra(a.veinticuatrohoras, "
                 "a.transaccionid, a.clienteid, a.monto, a.descripcion) v) from alertapld a order by alertapldid"),
            (Table{{otro_, t2, "UMBRAL 2", "198000.00", "198000.00"}, {otro_, t3, "UMBRAL 2", "258000.00", "258000.00"}}));
  EXPECT_EQ(Scalar("select string_agg(clienteid || ' ' || efectivo, ', ' order by clienteid) from fefectivosocios(" +
                   t1 + ")"),
            socio_ + " 100.00, " + otro_ + " 99000.00");
}

// The cash part a deposit is written with places the cash among the
// members; cash received beyond every cash part is still somebody's. One
// transaction receives 150,100.00 in notes for 100.00 of the first member
// (written as cash) and 150,000.00 of the second, written by psql with no
// cash part: the second member's deposit takes the 150,000.00 left, and
// reaches both thresholds (150,000.00 >= 100,000.00 in one transaction and
// >= 150,000.00 in 24 hours); the first member (100.00) none.
TEST_F(EfectivoSociosTest, CashWrittenWithoutItsPartIsStillTheDepositsMembers) {
  const std::string t = Registra({{socio_, contrato_, "100", "100"}, {otro_, contratoOtro_, "150000", "0"}}, 150100);
  EXPECT_EQ(Alertas(t),
            (Table{{otro_, "0", "OPERACION EN EFECTIVO: 150,000.00 (UMBRAL 100,000.00, TRANSACCION " + t + ")"},
                   {otro_, "1", "EFECTIVO DEL SOCIO EN 24 HORAS: 150,000.00 (UMBRAL 150,000.00, TRANSACCION " + t + ")"}}));
}

}  // namespace
