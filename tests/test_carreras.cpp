// Two people saving at the same moment, each with psql as the user holding
// its window's module, each call committed alone: one session runs its
// call in an open transaction and keeps it open while the other's call
// waits for it; then it commits. Every pair is run in both orders. Neither
// session ever reads "deadlock detected" nor the server's own text: the
// one that comes second either goes through or is refused in the system's
// words, and the rows end as the rule wants them (one payout, a number
// held once, money conserved, a total of 100 %).
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <functional>
#include <string>
#include <vector>

#include "data/records/cliente.h"
#include "data/text.h"
#include "escritores.h"
#include "seguridad_fixture.h"

namespace {

class CarrerasTest : public CajaSeguridadTest {
 protected:
  void SetUp() override {
    CajaSeguridadTest::SetUp();
    for (const char* p : {"o", "p", "g", "h", "e", "f", "v"}) roles_.push_back(p + std::string("y") + DbName());
    CreaUsuario("OFC", roles_[0], kClaveUsuario, {{501, 1}, {505, 1}});
    CreaUsuario("OF2", roles_[1], kClaveUsuario, {{501, 1}});
    CreaUsuario("GRU", roles_[2], kClaveUsuario, {{201, 1}});
    CreaUsuario("GR2", roles_[3], kClaveUsuario, {{201, 1}});
    CreaUsuario("EXP", roles_[4], kClaveUsuario, {{200, 1}});
    CreaUsuario("EX2", roles_[5], kClaveUsuario, {{200, 1}});
    CreaUsuario("VEN", roles_[6], kClaveUsuario, {{301, 1}, {312, 1}, {700, 1}});
    // The loans' savings account, and an investment without interest nor
    // ISR that pays, without a linked account, into the member's TAH
    // contract (its yield product).
    Exec("insert into productop(clave, descripcion, clasificacionproductoid, aceptadepositos, aceptaretiros, "
         "autorizacionretiro, tasa, plazodefault) values ('AA', 'PRUEBA AHORRO ACREDITADOS', 1, 1, 1, 0, 0, 0)");
    Exec("insert into productop(clave, descripcion, clasificacionproductoid, aceptadepositos, aceptaretiros, "
         "autorizacionretiro, tasa, plazodefault, aplicaisr, productorendimiento) values "
         "('TIN', 'PRUEBA INVERSION', 2, 1, 1, 0, 0, 30, 0, 'TAH')");
    aa_ = Scalar("select icontrato(1, 'ADM', 'AA', 0, " + socio_ +
                 ", 'ADM', 0, 0, current_date, current_date, 0, 0, 0, current_date, 0, 0, 0, 1)");
    Exec("insert into grupo(grupoid, sucursalid, nombre, horapago) values (1, 1, 'CREDITOS INDIVIDUALES', '') "
         "on conflict do nothing");
    Exec("select setval('grupo_grupoid_seq', (select max(grupoid) from grupo))");
    domicilio_ = Scalar("select c.coloniaid || ', ' || c.municipioid || ', ' || c.estadoid from cliente c "
                        "where c.clienteid = " + socio_);
  }
  void TearDown() override {
    CajaSeguridadTest::TearDown();
    PGconn* a = AdminConnection();
    for (const std::string& rol : roles_) PQclear(PQexec(a, ("DROP ROLE IF EXISTS " + rol).c_str()));
    PQfinish(a);
  }
  PGconn* Sesion(int i) { return Psql(roles_[i], kClaveUsuario); }

  // A member of its own: a copy of the first one's file, active, with key
  // `clave` and no application number; its id.
  std::string Socio(const std::string& clave) {
    return Scalar("insert into cliente select (jsonb_populate_record(c, jsonb_build_object('clienteid', "
                  "nextval(pg_get_serial_sequence('cliente', 'clienteid')), 'clave', '" + clave +
                  "', 'nosolicitud', 0, 'estatusclienteid', 2))).* from cliente c where c.clienteid = " + socio_ +
                  " returning clienteid");
  }
  std::string Grupo() {
    return Scalar("insert into grupo(sucursalid, nombre, nointegrantes, horapago) values "
                  "(1, 'LAS ROSAS', 9, '10:00') returning grupoid");
  }
  std::string Integrante(const std::string& socio, const std::string& grupo, int numero) {
    return Scalar("insert into integrante(clienteid, grupoid, numero, marca) values (" + socio + ", " + grupo + ", " +
                  std::to_string(numero) + ", 1) returning integranteid");
  }
  // A COM loan of `socio` stored directly (6 monthly instalments at
  // 2.125 %), delivered today, in `estatus`, with one guarantor; its id.
  std::string Prestamo(const std::string& socio, const std::string& numero, const std::string& monto, int estatus) {
    return Scalar(
        "with p as (insert into prestamo(sucursalid, producto, usuario, gestor, promotor, clienteid, grupoid, "
        "estatus, finalidad, condicionpago, tasaid, monto, noamortizaciones, tasanormal, tasamoratorio, "
        "periododias, fechaentrega, fechaprimerpago, fecha, nosolicitud, noprestamo) values (1, 'COM', 'ADM', "
        "'ADM', 'ADM', " + socio + ", 1, " + std::to_string(estatus) + ", 1, 1, 1, " + monto +
        ", 6, 2.125, 4.25, 30, current_date, current_date + 30, current_date, "
        "nextval('prestamo_prestamoid_seq'), '" + numero + "') returning prestamoid), "
        "a as (insert into aval(prestamoid, nombre, paterno) select prestamoid, 'ROSA', 'GARCIA' from p) "
        "select prestamoid from p");
  }
  // The loan window's save of loan `id` as stored, in group `grupo` with
  // member line `integrante`.
  static std::string GuardaPrestamo(const std::string& id, const std::string& grupo = "p.grupoid",
                                    const std::string& integrante = "p.integranteid") {
    return "select uprestamo(p.prestamoid, p.producto, p.gestor, 'OFC', " + grupo + ", " + integrante +
           ", p.clienteid, p.estatus, p.finalidad, p.condicionpago, p.fondeoid, p.noprestamo, p.noamortizaciones, "
           "p.tasanormal, p.tasamoratorio, p.fechaentrega, p.fechavencimiento, p.fechaprimerpago, "
           "p.expedientecompleto, p.periododias, p.meses, p.diapago, p.quincenal, p.garantialiquida, "
           "p.calificacionscoring, p.pagosgracia, p.seguro, p.polizaseguro, p.aseguradoraid, p.domiciliado, "
           "p.cuentadomiciliacion, p.montoseguro, p.ciclo, p.calificacionburo, p.promotor, p.monto, p.fecha, "
           "p.nosolicitud, p.tipointegranteid, p.clientefinanciera, p.lineafinanciera, p.disposicionfinanciera, "
           "p.contratofinanciera, p.destino, p.observaciones, p.noministraciones, p.creditorelacionado, "
           "p.relacionadoid, p.relacionadocon, p.tiporelacion, p.riesgocon, p.tiporiesgo, p.comisionapertura, "
           "p.tasaid, p.puntos, p.cargoadicional, p.referenciapago, p.segurogarantia, p.lineaprestamoid) "
           "from sprestamo(" + id + ") p";
  }
  std::string Contrato(const std::string& socio, const char* producto, const std::string& desde,
                       const std::string& vence = "", const std::string& monto = "0", int estatus = 1) {
    return Scalar(std::string("select icontrato(1, 'ADM', '") + producto + "', 0, " + socio + ", 'ADM', 0, 0, " +
                  desde + ", " + (vence.empty() ? desde : vence) + ", " + monto + ", 0, " +
                  (monto == "0" ? "0, " : "1, ") + desde + ", 0, 0, 0, " + std::to_string(estatus) + ")");
  }
  // The beneficiaries' window's call: a new one, or beneficiary `id`
  // changed.
  std::string Beneficiario(const std::string& contrato, const std::string& porcentaje, const std::string& id = "") {
    return "select " + std::string(id.empty() ? "ibeneficiario(" : "ubeneficiario(" + id + ", ") + contrato +
           ", 'MARIA', 'LOPEZ', '', " + porcentaje + ", 'HIJA', 0, 'MADERO', "
           "'10', '', '', '', 20000, '', " + domicilio_ + ", 'LOMA900101XX1')";
  }
  // What the member file sends for member `id` with `cambia` applied to
  // the record as loaded (a new file when `nuevo`: an applicant whose key
  // and application number `cambia` sets), taken from the program itself
  // and rolled back.
  std::string Expediente(const std::string& id, const std::function<void(Cliente&)>& cambia, bool nuevo = false,
                         const char* serie = "EXP") {
    Cliente c;
    c.clienteid = std::stoi(id);
    c.LoadById();
    if (nuevo) {
      c.isNew = true;
      c.SetClave("");
      c.SetUsuario(serie);
      c.Set(c.estatusclienteid, 1);
    }
    cambia(c);
    c.modified = true;
    CallLog log;
    BeginTransaction();
    try {
      nuevo ? c.Insert() : c.Update();
    } catch (const AppError&) {
    }
    RollbackTransaction();
    const std::string prefijo = nuevo ? "select * from icliente(" : "select * from ucliente(";
    for (const std::string& t : log.sent)
      if (t.rfind(prefijo, 0) == 0) return t;
    ADD_FAILURE() << "sin " << prefijo;
    return "";
  }
  std::string NuevoSocio(const std::string& clave, int solicitud, const char* serie) {
    return Expediente(socio_, [&](Cliente& c) {
      c.SetClave(clave);
      c.Set(c.nosolicitud, solicitud);
    }, true, serie);
  }

  // One pair: `a` and `b` are each a session and its statements; `a`'s
  // `despues` runs in its open transaction once `b` is waiting (as a
  // window's save runs its second call). `invariante` is read after both
  // ended; `ab` is what it reads and the words the second reads (""
  // when it goes through) when `a` goes first, `ba` when `b` does.
  struct Orden {
    std::string invariante, rechazo;
  };
  struct Par {
    PGconn* a;
    std::string sqlA, despues;
    PGconn* b;
    std::string sqlB;
    std::string invariante;
    Orden ab, ba;
  };
  // The errors a call's statements sent back, with their SQLSTATE; "" when
  // none.
  static std::string Errores(PGconn* c) {
    std::string out;
    while (PGresult* r = PQgetResult(c)) {
      const ExecStatusType st = PQresultStatus(r);
      if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
        const char* codigo = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        out += std::string(codigo ? codigo : "?") + " " + PQresultErrorMessage(r);
      }
      PQclear(r);
    }
    return out;
  }
  // Runs the pair; the two calls and what came of each are kept for the
  // walk.
  void Corre2(const Par& p, bool aPrimero, std::vector<Llamada>& llamadas) {
    PGconn* primero = aPrimero ? p.a : p.b;
    PGconn* segundo = aPrimero ? p.b : p.a;
    const std::string suya = aPrimero ? p.sqlA : p.sqlB;
    const std::string otra = aPrimero ? p.sqlB : p.sqlA + (p.despues.empty() ? "" : "; " + p.despues);
    ASSERT_EQ(Corre(primero, "begin"), "");
    ASSERT_EQ(Corre(primero, suya), "") << suya;
    ASSERT_EQ(PQsendQuery(segundo, otra.c_str()), 1);
    WaitUntilBlocked(segundo);
    if (aPrimero && !p.despues.empty()) EXPECT_EQ(Corre(primero, p.despues), "") << p.despues;
    EXPECT_EQ(Corre(primero, "commit"), "");
    const std::string error = Errores(segundo);
    llamadas.push_back({suya, ""});
    llamadas.push_back({otra, error});
    const Orden& o = aPrimero ? p.ab : p.ba;
    if (o.rechazo.empty())
      EXPECT_EQ(error, "");
    else
      EXPECT_NE(error.find(ToLatin1(wxString::FromUTF8(o.rechazo))), std::string::npos) << error;
    EXPECT_EQ(Scalar(p.invariante), o.invariante);
  }

  std::vector<std::string> roles_;
  std::string aa_, domicilio_;
};

TEST_F(CarrerasTest, EachPairInBothOrdersEndsWithItsInvariantAndNeverDeadlocks) {
  PGconn* ofc = Sesion(0);
  PGconn* of2 = Sesion(1);
  PGconn* gru = Sesion(2);
  PGconn* gr2 = Sesion(3);
  PGconn* expediente = Sesion(4);
  PGconn* ex2 = Sesion(5);
  PGconn* ven = Sesion(6);
  int vuelta = 0;
  auto n = [&](int ancho = 4) {
    std::string s = std::to_string(vuelta);
    return std::string(static_cast<size_t>(ancho) - s.size(), '0') + s;
  };
  // The cash desk's payout of a loan into the member's AA account.
  auto dispersa = [&](const std::string& id, const std::string& monto) {
    return "select * from fdispersacredito(utransaccionid(1), " + socio_ + ", 0, " + aa_ +
           ", 'CJR', current_date, 'AA', " + monto + ", 0, " + id + ", " + monto + ")";
  };
  // The register's first call: the rows its lines move, held.
  auto registro = [&](const std::string& id) {
    return "select fbloqueatransaccion(ARRAY[" + aa_ + "], ARRAY[" + id + "])";
  };
  // A loan P of 5,000.00 in two tranches: T1 of 2,000.00 due today and T2
  // of 3,000.00 in 30 days; the ids of P, T1, T2 and T1's tranche row.
  auto tramos = [&](std::string& p, std::string& t1, std::string& t2, std::string& m1) {
    p = Prestamo(socio_, "COM-08-" + n(6), "5000", 2);
    t1 = Prestamo(socio_, "COM-08-" + n(6) + "-M01", "2000", 2);
    t2 = Prestamo(socio_, "COM-08-" + n(6) + "-M02", "3000", 2);
    m1 = Scalar("insert into ministracion(prestamoid, noministracion, fecha, monto, estatus, prestamopadreid) values (" +
                t1 + ", 1, current_date, 2000, 2, " + p + ") returning ministracionid");
    Exec("insert into ministracion(prestamoid, noministracion, fecha, monto, estatus, prestamopadreid) values (" + t2 +
         ", 2, current_date + 30, 3000, 2, " + p + ")");
  };
  // Money conserved: the AA account holds exactly what the payouts of
  // these loans put in.
  const std::string conservado = "((select saldo from contrato where contratoid = " + aa_ +
                                 ") = (select coalesce(sum(d.neto), 0) from dispersion d join prestamo p "
                                 "on p.prestamoid = d.prestamoid where p.noprestamo like 'COM-08-%'))";

  struct Caso {
    const char* nombre;
    std::function<Par()> arma;
  };
  const std::vector<Caso> casos = {
      // A tranche's payout at the register (its rows held first, then the
      // payout) against the deletion of the tranche's loan by the
      // authorisation (an authorised loan's tranche goes only with 505): T1
      // is paid once, or it is gone with its tranche row and nothing was
      // paid.
      {"dispersion y eliminacion del prestamo",
       [&] {
         std::string p, t1, t2, m1;
         tramos(p, t1, t2, m1);
         return Par{psql_, registro(t1), dispersa(t1, "2000"), ofc, "select dprestamo(" + t1 + ")",
                    "select (select count(*) from dispersion where prestamoid = " + t1 + ") || ' ' || "
                    "(select count(*) from prestamo where prestamoid in (" + p + ", " + t1 + ", " + t2 + ")) || ' ' || " +
                        conservado,
                    {"1 3 true", "ya fue dispersado o tiene abonos: no se puede eliminar"},
                    {"0 2 true", "No existe el préstamo " + t1}};
       }},
      // The same against the deletion of T1's tranche.
      {"dispersion y eliminacion de la ministracion",
       [&] {
         std::string p, t1, t2, m1;
         tramos(p, t1, t2, m1);
         return Par{psql_, registro(t1), dispersa(t1, "2000"), ofc, "select * from dministracion(" + m1 + ")",
                    "select (select count(*) from dispersion where prestamoid = " + t1 + ") || ' ' || "
                    "(select count(*) from ministracion where ministracionid = " + m1 + ") || ' ' || " + conservado,
                    {"1 1 true", "La ministración 1 ya fue dispersada: no se puede eliminar"},
                    {"0 0 true", "No existe el préstamo " + t1}};
       }},
      // The loan window's save (the loan, then its guarantor's removal)
      // beside the guarantor's removal on its own: both end, the
      // guarantor is gone once, and the second removal says it found
      // nothing.
      {"guardado del prestamo y baja del aval",
       [&] {
         const std::string l = Prestamo(socio_, "", "5000", 1);
         const std::string g = Scalar("select avalid from aval where prestamoid = " + l);
         return Par{ofc, GuardaPrestamo(l), "select * from daval(" + g + ")", of2, "select * from daval(" + g + ")",
                    "select count(*) from aval where prestamoid = " + l,
                    {"0", "No existe el aval " + g + ": nada se eliminó"},
                    {"0", "No existe el aval " + g + ": nada se eliminó"}};
       }},
      // A maturity without a linked account pays into the member's TAH
      // contract E (opened before the investment I, so E's id is the
      // lower) while a teller's register holds E and then I: 10,000.00
      // of capital (no interest) + the teller's cheque of 100.00 =
      // 10,100.00 in E, I emptied, its maturity recorded once.
      {"vencimiento sin cuenta eje y caja",
       [&] {
         const std::string s = Socio("YV" + n());
         const std::string e = Contrato(s, "TAH", "current_date - 30");
         const std::string i = Contrato(s, "TIN", "current_date - 30", "current_date", "10000", 4);
         Exec("select fdeposito(utransaccionid(1), " + s + ", 0, " + i +
              ", 'ADM', current_date - 30, '', 10000, 0, '')");
         return Par{psql_, "select fbloqueatransaccion(ARRAY[" + e + "], '{}')",
                    "select fbloqueatransaccion(ARRAY[" + e + ", " + i + "], '{}'); select d.saldo from "
                        "utransaccionid(1) t, fdeposito(t, " + s + ", 0, " + e +
                        ", 'CJR', current_date, 'TAH', 100, 0, 'DEPOSITO') d, " + Cheque("t", "100").substr(7),
                    ven,
                    "select * from fretiroinversion('X', " + i + ", 'VEN', to_char(current_date, 'DD/MM/YYYY'), "
                    "'TIN', 10000, 0, 0, 30, 0)",
                    "select (select saldo from contrato where contratoid = " + e + ") || ' ' || "
                    "(select saldo from contrato where contratoid = " + i + ") || ' ' || "
                    "(select count(*) from vencimientoinversion where contratoid = " + i + ")",
                    {"10100.00 0.00 1", ""}, {"10100.00 0.00 1", ""}};
       }},
      // One number given twice in a group: held once.
      {"numero de grupo dado dos veces",
       [&] {
         const std::string g = Grupo(), s1 = Socio("YA" + n()), s2 = Socio("YB" + n());
         return Par{gru, "select iintegrante(" + s1 + ", " + g + ", 4, 1)", "", gr2,
                    "select iintegrante(" + s2 + ", " + g + ", 4, 1)",
                    "select count(*) from integrante where numero = 4 and grupoid = " + g,
                    {"1", "El número 4 del grupo " + g + " (LAS ROSAS) lo llevan los socios"},
                    {"1", "El número 4 del grupo " + g + " (LAS ROSAS) lo llevan los socios"}};
       }},
      {"numero de grupo cambiado a uno mismo",
       [&] {
         const std::string g = Grupo(), s1 = Socio("YC" + n()), s2 = Socio("YD" + n());
         const std::string i1 = Integrante(s1, g, 1), i2 = Integrante(s2, g, 2);
         return Par{gru, "select uintegrante(" + i1 + ", " + s1 + ", " + g + ", 9, 1)", "", gr2,
                    "select uintegrante(" + i2 + ", " + s2 + ", " + g + ", 9, 1)",
                    "select count(*) from integrante where numero = 9 and grupoid = " + g,
                    {"1", "El número 9 del grupo"}, {"1", "El número 9 del grupo"}};
       }},
      // A group loan's save naming a member line that is being deleted:
      // no loan names a line that is gone.
      {"prestamo y eliminacion de su integrante",
       [&] {
         const std::string g = Grupo(), s = Socio("YE" + n());
         const std::string i = Integrante(s, g, 1);
         const std::string l = Prestamo(s, "", "5000", 1);
         return Par{gru, "select dintegrante(" + i + ")", "", ofc, GuardaPrestamo(l, g, i),
                    "select count(*) from prestamo p where p.integranteid <> 0 and not exists "
                    "(select 1 from integrante i where i.integranteid = p.integranteid)",
                    {"0", "no es integrante del grupo"},
                    {"0", "no deja el grupo mientras el préstamo lo nombre"}};
       }},
      // A member going to BAJA while joining a group: joined before it
      // left, or refused once it has.
      {"baja del socio e integracion al grupo",
       [&] {
         const std::string g = Grupo(), s = Socio("YF" + n());
         const std::string baja = Expediente(s, [&](Cliente& c) {
           c.Set(c.estatusclienteid, 3);
           c.motivobajaid = std::stoi(Scalar("select min(motivobajaid) from motivobaja"));
         });
         return Par{expediente, baja, "", gru, "select iintegrante(" + s + ", " + g + ", 5, 1)",
                    "select (select estatusclienteid from cliente where clienteid = " + s + ") || ' ' || "
                    "(select count(*) from integrante where clienteid = " + s + ")",
                    {"3 0", "está dado de BAJA: no se integra al grupo"}, {"3 1", ""}};
       }},
      // One key typed in two cases at once: one member holds it.
      {"una clave en dos socios nuevos",
       [&] {
         const std::string clave = "ZZ00" + n();
         std::string minusculas = clave;
         for (char& c : minusculas) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
         return Par{expediente, NuevoSocio(minusculas, 0, "EXP"), "", ex2, NuevoSocio(" " + clave + " ", 0, "EX2"),
                    "select count(*) from cliente where upper(btrim(clave)) = '" + clave + "'",
                    {"1", "Ya existe un socio con la clave " + clave}, {"1", "Ya existe un socio con la clave " + clave}};
       }},
      {"una clave en un socio guardado y uno nuevo",
       [&] {
         const std::string clave = "QQ00" + n();
         const std::string s = Socio("");
         std::string minusculas = clave;
         for (char& c : minusculas) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
         return Par{expediente, Expediente(s, [&](Cliente& c) { c.SetClave(minusculas + " "); }), "", ex2,
                    NuevoSocio(clave, 0, "EX2"), "select count(*) from cliente where upper(btrim(clave)) = '" + clave + "'",
                    {"1", "Ya existe un socio con la clave " + clave}, {"1", "Ya existe un socio con la clave " + clave}};
       }},
      // One application number in two new files at once.
      {"un numero de solicitud en dos socios nuevos",
       [&] {
         const int solicitud = 50000 + vuelta;
         return Par{expediente, NuevoSocio("", solicitud, "EXP"), "", ex2, NuevoSocio("", solicitud, "EX2"),
                    "select count(*) from cliente where nosolicitud = " + std::to_string(solicitud),
                    {"1", "El número de solicitud " + std::to_string(solicitud) + " es del socio"},
                    {"1", "El número de solicitud " + std::to_string(solicitud) + " es del socio"}};
       }},
      // A contract with 60 % assigned and two beneficiaries of 40 % saved
      // at once: 60 + 40 = 100 %, and the second would make it 140.00 %.
      {"beneficiarios que pasarian de 100",
       [&] {
         const std::string c = Contrato(socio_, "TAH", "current_date");
         Exec(Beneficiario(c, "60"));
         return Par{expediente, Beneficiario(c, "40"), "", ex2, Beneficiario(c, "40"),
                    "select sum(porcentaje) from beneficiario where contratoid = " + c,
                    {"100.00", "suman 140.00: no pueden pasar de 100"},
                    {"100.00", "suman 140.00: no pueden pasar de 100"}};
       }},
      // 50 % and 10 % assigned: one raised to 50 % while another of 40 %
      // is added; either alone makes 100 %, both 140.00 %.
      {"beneficiario cambiado y uno nuevo",
       [&] {
         const std::string c = Contrato(socio_, "TAH", "current_date");
         Exec(Beneficiario(c, "50"));
         const std::string b = Scalar(Beneficiario(c, "10"));
         return Par{expediente, Beneficiario(c, "50", b), "", ex2, Beneficiario(c, "40"),
                    "select sum(porcentaje) from beneficiario where contratoid = " + c,
                    {"100.00", "suman 140.00: no pueden pasar de 100"},
                    {"100.00", "suman 140.00: no pueden pasar de 100"}};
       }},
  };
  std::vector<Llamada> llamadas;
  for (const Caso& c : casos)
    for (const bool aPrimero : {true, false}) {
      SCOPED_TRACE(std::string(c.nombre) + (aPrimero ? " (a primero)" : " (b primero)"));
      ++vuelta;
      Corre2(c.arma(), aPrimero, llamadas);
    }
  // Every writer of a group's lines, and of the member's status its rule
  // reads, has its pair, and comes to the rule in it.
  EXPECT_EQ(FaltanCasos(Rows(SqlEscritores({"integrante", "cliente(estatusclienteid)"})), llamadas,
                        {"lo llevan los socios", "El número", "no es integrante del grupo",
                         "no deja el grupo mientras el préstamo lo nombre", "no se integra al grupo"}),
            std::vector<std::string>{});
}

}  // namespace
