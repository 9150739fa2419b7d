// A contract keeps what it pledges: every function that takes money out of
// a contract, an undo included, leaves it at least its pledge
// (fsaldocomprometido), as a withdrawal does, and a contract that pledges
// anything is not cancelled. Typed into psql by the users who hold each
// module, each call committed alone; a refusal leaves the rows as they
// were. The writers of the contract's balance and movements are read off
// the catalogue, so a new one fails here until it has its case.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "seguridad_fixture.h"
#include "support/escritores.h"

namespace {

class ContratoComprometidoTest : public CajaSeguridadTest {
 protected:
  void SetUp() override {
    CajaSeguridadTest::SetUp();
    oficial_ = "o" + DbName();
    socios_ = "s" + DbName();
    vencimientos_ = "v" + DbName();
    tesoreria_ = "t" + DbName();
    CreaUsuario("OFC", oficial_, kClaveUsuario, {{501, 1}});
    CreaUsuario("SOC", socios_, kClaveUsuario, {{200, 1}});
    CreaUsuario("VEN", vencimientos_, kClaveUsuario, {{700, 1}});
    CreaUsuario("TES", tesoreria_, kClaveUsuario, {{401, 1}});
    // The loans' other windows: the authorisation (505), renewals (511),
    // restructures (512), write-offs (518), the collectors' assignment
    // (809), and a collector (801).
    for (const auto& [serie, modulos] : std::vector<std::pair<std::string, std::vector<std::pair<int, int>>>>{
             {"AUT", {{501, 1}, {505, 1}}}, {"REN", {{511, 1}}}, {"RES", {{512, 1}}}, {"CAS", {{518, 1}}},
             {"ASG", {{809, 1}}}, {"GES", {{801, 1}}}}) {
      otros_.push_back(serie + "t" + DbName());
      for (char& c : otros_.back()) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      CreaUsuario(serie.c_str(), otros_.back(), kClaveUsuario, modulos);
      sesion_[serie] = Psql(otros_.back(), kClaveUsuario);
    }
    Exec("insert into productop(clave, descripcion, clasificacionproductoid, aceptadepositos, aceptaretiros, "
         "autorizacionretiro, tasa, plazodefault) values ('AA', 'PRUEBA AHORRO ACREDITADOS', 1, 1, 1, 0, 0, 0)");
    Exec("insert into productop(clave, descripcion, clasificacionproductoid, aceptadepositos, aceptaretiros, "
         "autorizacionretiro, tasa, plazodefault, aplicaisr) values ('TIN', 'PRUEBA INVERSION', 2, 1, 1, 0, 8, 91, 0)");
    Exec("select pabreperiodo(1, extract(year from current_date)::integer, "
         "extract(month from current_date)::integer, 'ADM')");
    aa_ = Scalar("select icontrato(1, 'ADM', 'AA', 0, " + socio_ +
                 ", 'ADM', 0, 0, current_date, current_date, 0, 0, 0, current_date, 0, 0, 0, 1)");
    ofc_ = Psql(oficial_, kClaveUsuario);
    soc_ = Psql(socios_, kClaveUsuario);
    ven_ = Psql(vencimientos_, kClaveUsuario);
    tes_ = Psql(tesoreria_, kClaveUsuario);
  }
  void TearDown() override {
    CajaSeguridadTest::TearDown();
    PGconn* a = AdminConnection();
    for (const std::string& rol : {oficial_, socios_, vencimientos_, tesoreria_})
      PQclear(PQexec(a, ("DROP ROLE IF EXISTS " + rol).c_str()));
    for (const std::string& rol : otros_) PQclear(PQexec(a, ("DROP ROLE IF EXISTS " + rol).c_str()));
    PQfinish(a);
  }

  // A COM loan of the member stored directly, in `estatus` (1 request, 2
  // authorised), with the one guarantor its product asks; its id.
  std::string Prestamo(const std::string& numero, const std::string& monto, int estatus) {
    return Scalar(
        "with p as (insert into prestamo(sucursalid, producto, usuario, gestor, promotor, clienteid, grupoid, "
        "estatus, finalidad, condicionpago, tasaid, monto, noamortizaciones, tasanormal, tasamoratorio, "
        "periododias, fechaentrega, fechaprimerpago, fecha, nosolicitud, noprestamo) values (1, 'COM', 'ADM', "
        "'ADM', 'ADM', " + socio_ + ", 1, " + std::to_string(estatus) + ", 1, 1, 1, " + monto +
        ", 6, 2.125, 4.25, 30, current_date, (current_date + interval '1 month')::date, current_date, "
        "nextval('prestamo_prestamoid_seq'), '" + numero + "') returning prestamoid), "
        "a as (insert into aval(prestamoid, nombre, paterno) select prestamoid, 'ROSA', 'GARCIA' from p) "
        "select prestamoid from p");
  }
  // The loans officer's pledge of `contrato` to `prestamo` for `valor`.
  static std::string Garantia(const std::string& prestamo, const std::string& contrato, const std::string& valor) {
    return "select igarantia(" + prestamo + ", 1, " + contrato + ", 0, '', '', '', '', 0, 0, '', '', 0, " + valor +
           ", '', '', '', '1900-01-01', '1900-01-01')";
  }
  // A cash transaction of the teller: a deposit (importe > 0) into or a
  // withdrawal (< 0) from the AA contract, in notes of 100.00.
  std::string Efectivo(int importe) {
    const std::string tr = Transaccion(), monto = std::to_string(importe > 0 ? importe : -importe);
    const std::string mov =
        importe > 0 ? "select * from fdeposito(" + tr + ", " + socio_ + ", 0, " + aa_ + ", 'CJR', current_date, 'AA', " +
                          monto + ", " + monto + ", 'DEPOSITO')"
                    : "select * from fretiro(" + tr + ", " + socio_ + ", 0, " + aa_ + ", 'CJR', current_date, 'AA', " +
                          monto + ", " + monto + ", 'RETIRO', 0)";
    const std::string tab = "select itabulacion(1, 4, " + std::to_string(importe / 100) + ", 100, " +
                            std::to_string(importe) + ", '', '', '', " + tr + ")";
    return "begin; " + mov + "; " + tab + "; commit";
  }
  // A payment of `total` in cash on loan `id` at the till.
  std::string Abono(const std::string& id, const std::string& total) {
    const std::string tr = Transaccion();
    return "begin; select * from fabonoprestamo(" + tr + ", " + socio_ + ", 0, 0, " + id +
           ", 'CJR', current_date, 0, 0, 0, 0, " + total + ", " + total + ", 0, 0, 0, 0, 0, ''); "
           "select itabulacion(1, 4, " + total + " / 100, 100, " + total + ", '', '', '', " + tr + "); commit";
  }
  // The loan window's save of loan `id` as sprestamo reads it, with the
  // given columns replaced; `nuevo`: saved as a new loan (iprestamo).
  static std::string Guarda(const std::string& id, const std::map<std::string, std::string>& cambios,
                            bool nuevo = false) {
    static const char* const columnas[] = {
        "prestamoid", "producto", "gestor", "usuario", "grupoid", "integranteid", "clienteid", "estatus",
        "finalidad", "condicionpago", "fondeoid", "noprestamo", "noamortizaciones", "tasanormal",
        "tasamoratorio", "fechaentrega", "fechavencimiento", "fechaprimerpago", "expedientecompleto",
        "periododias", "meses", "diapago", "quincenal", "garantialiquida", "calificacionscoring", "pagosgracia",
        "seguro", "polizaseguro", "aseguradoraid", "domiciliado", "cuentadomiciliacion", "montoseguro", "ciclo",
        "calificacionburo", "promotor", "monto", "fecha", "nosolicitud", "tipointegranteid",
        "clientefinanciera", "lineafinanciera", "disposicionfinanciera", "contratofinanciera", "destino",
        "observaciones", "noministraciones", "creditorelacionado", "relacionadoid", "relacionadocon",
        "tiporelacion", "riesgocon", "tiporiesgo", "comisionapertura", "tasaid", "puntos", "cargoadicional",
        "referenciapago", "segurogarantia", "lineaprestamoid"};
    std::string sql = nuevo ? "select iprestamo(" : "select uprestamo(";
    for (size_t i = nuevo ? 1 : 0; i < std::size(columnas); ++i) {
      auto c = cambios.find(columnas[i]);
      sql += (i > (nuevo ? 1u : 0u) ? ", " : "") + (c == cambios.end() ? std::string("p.") + columnas[i] : c->second);
    }
    return sql + ") from sprestamo(" + id + ") p";
  }
  std::string Folio(const std::string& tipo) {
    return Scalar("select numero from folio where tipo = " + tipo + " order by folioid desc limit 1");
  }
  std::string CancelaFolio(const std::string& folio) {
    return "select * from fcancelafolio(current_date, 'CJR', " + folio + ", 'ERROR DE CAPTURA', 'CJR')";
  }
  std::string CancelaDispersion(const std::string& folio) {
    return "select * from fcanceladispercion(current_date, 'CJR', " + folio + ", 'ERROR DE CAPTURA', 'CJR')";
  }
  std::string Dispersa(const std::string& id, const std::string& monto) {
    return "select * from fdispersacredito(utransaccionid(1), " + socio_ + ", 0, " + aa_ +
           ", 'CJR', current_date, 'AA', " + monto + ", 0, " + id + ", " + monto + ")";
  }
  // The member file's save of a contract as it stands, in status `estatus`.
  std::string Cierra(const std::string& contrato) {
    return Scalar(
        "select format('select ucontrato(%s, %s, %L, %L, %s, %s, %L, %s, %s, %L, %L, %s, %s, %s, %L, %s, %s, %s, 3)', "
        "contratoid, sucursalid, promotor, producto, idauxiliar1, clienteid, usuario, idauxiliar2, nocontrato, "
        "fechacontrato, fechavencimiento, monto, tasa, accionvencimiento, fechaultimopago, valorauxiliar1, "
        "valorauxiliar2, cuentaeje) from contrato where contratoid = " + contrato);
  }
  // Saldo, pledge and status of a contract.
  std::string Estado(const std::string& contrato) {
    return Scalar("select saldo || ' ' || fsaldocomprometido(contratoid)::numeric(14,2) || ' ' || estatuscontratoid "
                  "from contrato where contratoid = " + contrato);
  }
  std::string Tablas() {
    return Scalar(
        "select md5(string_agg(t, '|' order by t)) from ("
        " select 'c' || c::text from contrato c union all"
        " select 'm' || m::text from movimientoahorro m union all"
        " select 'g' || g::text from garantia g union all"
        " select 'p' || p::text from prestamo p union all"
        " select 'd' || d::text from dispersion d union all"
        " select 'r' || r::text from movibancor r union all"
        " select 'v' || v::text from vencimientoinversion v union all"
        " select 't' || t::text from tabulacion t union all"
        " select 'f' || f::text from folio f) x(t)");
  }
  struct Paso {
    PGconn* quien;
    std::string sql;
    std::string error;  // "" when the call goes through
  };
  // Runs the steps in order; the calls, for the walk of the catalogue.
  void Pasos(const std::vector<Paso>& pasos) {
    for (const Paso& p : pasos) {
      SCOPED_TRACE(p.sql);
      const std::string antes = Tablas();
      const std::string e = SeguridadTest::Corre(p.quien, p.sql);
      if (!e.empty()) SeguridadTest::Corre(p.quien, "rollback");
      llamadas_.push_back({p.sql, e});
      if (p.error.empty()) {
        EXPECT_EQ(e, "");
      } else {
        EXPECT_NE(e.find(ToLatin1(wxString::FromUTF8(p.error))), std::string::npos) << e;
        EXPECT_EQ(Tablas(), antes);
      }
    }
  }

  std::string oficial_, socios_, vencimientos_, tesoreria_, aa_;
  PGconn *ofc_ = nullptr, *soc_ = nullptr, *ven_ = nullptr, *tes_ = nullptr;
  std::vector<std::string> otros_;
  std::map<std::string, PGconn*> sesion_;
  std::vector<Llamada> llamadas_;
};

// The AA contract holds 7,000.00 paid in at the till, all of it pledged:
// 5,000.00 to a request and 2,000.00 to a loan paid out by payment order,
// so its disponible is 0.00. A payout of 3,000.00 into it and a withdrawal
// of those 3,000.00 go through (7,000.00 + 3,000.00 - 3,000.00); undoing
// the deposit (7,000.00 - 7,000.00 = 0.00) or the payout (7,000.00 -
// 3,000.00 = 4,000.00) would leave it below its 7,000.00 and is refused.
// The TAH contract (0.00) and an investment that never received its
// deposit each pledge 1,000.00: neither is closed, by the member file or
// by its maturity. The payment order undone cancels its loan and frees
// its 2,000.00: they can then be withdrawn (7,000.00 - 2,000.00 =
// 5,000.00, what the request still holds).
TEST_F(ContratoComprometidoTest, EveryDebitOfAContractKeepsWhatItPledges) {
  const std::string solicitud = Prestamo("", "20000", 1);
  const std::string caja = Prestamo("COM-09-000041", "3000", 2);
  const std::string orden = Prestamo("COM-09-000042", "4000", 2);
  const std::string inv = Scalar("select icontrato(1, 'ADM', 'TIN', 0, " + socio_ +
                                 ", 'ADM', 0, 0, current_date - 96, current_date - 5, 10000, 8, 3, "
                                 "current_date - 96, 0, 0, " + aa_ + ", 4)");
  Exec("insert into garantia(prestamoid, tipogarantiaid, contratoid, valor) values (" + orden + ", 1, " + aa_ +
       ", 2000)");
  const std::string clave = Scalar("select clave from cliente where clienteid = " + socio_);

  Pasos({
      {psql_, Efectivo(7000), ""},
      {ofc_, Garantia(solicitud, aa_, "5000"), ""},
      {ofc_, Garantia(solicitud, contrato_, "1000"), ""},
      {ofc_, Garantia(solicitud, inv, "1000"), ""},
  });
  const std::string deposito = Folio("2");
  EXPECT_EQ(Estado(aa_), "7000.00 7000.00 1");

  Pasos({
      {psql_, Efectivo(-100), "el disponible es 0.00"},
      {psql_, CancelaFolio(deposito), "el contrato garantiza 7,000.00 de un préstamo y el disponible es 0.00"},
      {psql_, Dispersa(caja, "3000"), ""},
  });
  const std::string dispersion = Folio("1");
  Pasos({
      {psql_, Efectivo(-3000), ""},
      {psql_, CancelaDispersion(dispersion), "el contrato garantiza 7,000.00 de un préstamo y el disponible es 0.00"},
      {soc_, Cierra(contrato_), "garantiza 1,000.00 de un préstamo: no se puede cancelar"},
      {ven_, "select * from fretiroinversion('" + clave + "', " + inv + ", 'VEN', current_date::text, '', "
             "null, 0, 0, 0, 0)", "garantiza un préstamo: no se puede retirar"},
      {soc_, "select icontrato(1, 'ADM', 'TIN', 0, " + socio_ + ", 'SOC', 0, 0, current_date, current_date + 91, "
             "5000, 8, 3, current_date, 0, 0, " + aa_ + ", 4)", ""},
      {tes_, "select * from fdispersacreditoopbancomer(0, " + socio_ + ", 0, 0, 'TES', current_date, 'AA', 4000, 0, " +
             orden + ", 4000, 1)", ""},
  });
  EXPECT_EQ(Estado(aa_), "7000.00 7000.00 1");
  EXPECT_EQ(Estado(contrato_), "0.00 1000.00 1");
  EXPECT_EQ(Estado(inv), "0.00 1000.00 4");
  Pasos({
      {tes_, "select pcancelamovibanco(" + Scalar("select movibancoid from dispersion where prestamoid = " + orden) + ")",
       ""},
      {psql_, Efectivo(-2000), ""},
  });
  EXPECT_EQ(Estado(aa_), "5000.00 5000.00 1");

  // Whatever writes the contract, in a session that did other work first,
  // is held at commit: its balance below the pledge, or its closing.
  EXPECT_NE(Refusal("select 1; update contrato set saldo = saldo + 1 where contratoid = " + inv +
                    "; update contrato set saldo = 4999.99 where contratoid = " + aa_),
            "");
  EXPECT_NE(Refusal("update contrato set estatuscontratoid = 3 where contratoid = " + contrato_), "");
  EXPECT_EQ(Estado(aa_), "5000.00 5000.00 1");
  EXPECT_EQ(Estado(contrato_), "0.00 1000.00 1");

  // What the pledge reads, written by the loans' own windows. The request
  // saved again and its table rebuilt pledge as they did; a copy of it
  // pledges the same again (AA: 5,000.00 + 5,000.00 = 10,000.00 of its
  // 5,000.00, so nothing is withdrawn), and goes with its pledges; a new
  // request pledges nothing. TAH's 1,000.00 released and the investment's
  // lowered to 500.00; the request rejected, neither AA nor the investment
  // pledges anything, and AA gives 100.00 (5,000.00 - 100.00 = 4,900.00).
  std::map<std::string, PGconn*> s = sesion_;
  Pasos({
      {ofc_, Guarda(solicitud, {{"observaciones", "'CON GARANTIA LIQUIDA'"}}), ""},
      {ofc_, "select count(*) from samortizacionregenerar(" + solicitud + ")", ""},
      {ofc_, "select iprestamocopiar(" + solicitud + ", '')", ""},
  });
  const std::string copia = Scalar("select max(prestamoid) from prestamo");
  EXPECT_EQ(Estado(aa_), "5000.00 10000.00 1");
  // The officer's hand on the request's table (its last instalment saved as
  // it stands, removed and typed again as it was) leaves the pledge alone.
  {
    const auto a = Rows("select amortizacionid, fecha, numero, monto, interes from amortizacion where prestamoid = " +
                        solicitud + " order by numero desc limit 1")[0];
    const std::string valores = solicitud + ", '" + a[1] + "', " + a[2] + ", " + a[3] + ", " + a[4] + ")";
    Pasos({{ofc_, "select uamortizacion(" + a[0] + ", " + valores, ""},
           {ofc_, "select * from damortizacion(" + a[0] + ")", ""},
           {ofc_, "select * from iamortizacion(" + valores, ""}});
  }
  EXPECT_EQ(Estado(aa_), "5000.00 10000.00 1");
  Pasos({
      {psql_, Efectivo(-100), "el disponible es 0.00"},
      {ofc_, "select dprestamo(" + copia + ")", ""},
      {ofc_, Guarda(solicitud, {{"estatus", "1"}, {"noprestamo", "''"}, {"usuario", "'OFC'"}}, true), ""},
  });
  EXPECT_EQ(Estado(aa_), "5000.00 5000.00 1");
  const auto garantia = [&](const std::string& contrato) {
    return Scalar("select garantiaid from garantia where prestamoid = " + solicitud + " and contratoid = " + contrato);
  };
  Pasos({
      {ofc_, "select * from dgarantia(" + garantia(contrato_) + ")", ""},
      {ofc_, Scalar("select format('select ugarantia(%s, %s, %s, %s, %s, %L, %L, %L, %L, %s, %s, %L, %L, %s, 500, "
                    "%L, %L, %L, %L, %L)', g.garantiaid, g.prestamoid, g.tipogarantiaid, g.contratoid, g.dato1, "
                    "g.nombrepropietario, g.ubicacion, g.notomo, g.noregistro, g.valorcomercial, g.dato2, g.marca, "
                    "g.tipo, g.modelo, g.noserie, g.nomotor, g.nopoliza, g.fechaavaluo, g.ultimoavaluo) from garantia g "
                    "where g.garantiaid = " + garantia(inv)),
       ""},
      {s["AUT"], "select uprestamoestatus(" + solicitud + ", 'AUT', 7, 'SIN CAPACIDAD DE PAGO')", ""},
      {psql_, Efectivo(-100), ""},
  });
  EXPECT_EQ(Estado(aa_), "4900.00 0.00 1");
  EXPECT_EQ(Estado(contrato_), "0.00 0.00 1");
  EXPECT_EQ(Estado(inv), "0.00 0.00 4");

  // A loan of 5,000.00 pledging 1,000.00 of AA, paid out into it
  // (4,900.00 + 5,000.00 = 9,900.00): its pledge stands while it owes, whatever is written on
  // it: its table rebuilt, its collector, a payment, its renewal (which
  // pledges AA again, 2,000.00, until it is rejected), its write-off and
  // its restructure (the new loan takes the pledge: 1,000.00).
  const std::string l = Prestamo("COM-09-000044", "5000", 2);
  Exec("insert into garantia(prestamoid, tipogarantiaid, contratoid, valor) values (" + l + ", 1, " + aa_ + ", 1000)");
  Pasos({
      {psql_, Dispersa(l, "5000"), ""},
      {ofc_, "select count(*) from samortizacionregenerar(" + l + ")", ""},
      {s["ASG"], "select uprestamogestor(" + l + ", 'ASG', 'GES')", ""},
      {psql_, Abono(l, "100"), ""},
      {s["REN"], "select renovar(" + l + ", '')", ""},
  });
  EXPECT_EQ(Estado(aa_), "9900.00 2000.00 1");
  Pasos({
      {s["AUT"], "select uprestamoestatus(" + Scalar("select max(prestamoid) from prestamo") + ", 'AUT', 7, 'NO PROCEDE')",
       ""},
      {s["CAS"], "select uprestamocastigo(" + l + ", 'CAS', '', current_date)", ""},
      {s["RES"], "select reestructurar(" + l + ", '')", ""},
  });
  EXPECT_EQ(Estado(aa_), "9900.00 1000.00 1");

  // Every function users may call that writes a contract's balance or its
  // movements, or what the pledge reads (the guarantees and the states of
  // their loans), has its case above.
  EXPECT_EQ(FaltanCasos(Rows(SqlEscritores({"movimientoahorro", "contrato", "garantia(contratoid valor prestamoid)",
                                            "prestamo(estatus)"})),
                        llamadas_, {"garantiza", "el disponible es"}),
            std::vector<std::string>{});
}

// The sound path: a deposit into a contract pledged to a request is undone
// once the pledge is released, and the emptied contract is then closed. A
// payout into the contract that pledges the very loan paid out (3,000.00 of
// 3,000.00) is undone too: the loan is cancelled, and its pledge with it.
// A cancelled contract is pledged to nothing.
TEST_F(ContratoComprometidoTest, APledgedDepositIsUndoneOnceThePledgeIsReleased) {
  const std::string solicitud = Prestamo("", "20000", 1);
  const std::string caja = Prestamo("COM-09-000043", "3000", 2);
  Exec("insert into garantia(prestamoid, tipogarantiaid, contratoid, valor) values (" + caja + ", 1, " + aa_ +
       ", 3000)");
  Pasos({{psql_, Dispersa(caja, "3000"), ""}});
  EXPECT_EQ(Estado(aa_), "3000.00 3000.00 1");
  Pasos({{psql_, CancelaDispersion(Folio("1")), ""}});
  EXPECT_EQ(Estado(aa_), "0.00 0.00 1");
  EXPECT_EQ(Scalar("select estatus from prestamo where prestamoid = " + caja), "5");

  Pasos({
      {psql_, Efectivo(5000), ""},
      {ofc_, Garantia(solicitud, aa_, "5000"), ""},
  });
  const std::string deposito = Folio("2");
  Pasos({
      {psql_, CancelaFolio(deposito), "el disponible es 0.00"},
      {ofc_, "select dgarantia(" + Scalar("select max(garantiaid) from garantia where prestamoid = " + solicitud) + ")",
       ""},
      {psql_, CancelaFolio(deposito), ""},
  });
  EXPECT_EQ(Estado(aa_), "0.00 0.00 1");
  Pasos({
      {soc_, Cierra(aa_), ""},
      {ofc_, Garantia(solicitud, aa_, "100"), "está CANCELADO: no se da en garantía"},
  });
  EXPECT_EQ(Estado(aa_), "0.00 0.00 3");
}

}  // namespace
