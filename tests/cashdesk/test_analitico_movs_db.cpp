// The movements analytic of the cash desk (ranaliticomovsresumen,
// ranaliticomovstabulacion, ranaliticomovsdetalle) over two days made by
// hand at the real register: each day is that day's cash cut, and the range
// the cuts of its days put together; the filters of branch and series.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../permiso_modulo.h"
#include "corte_fixture.h"

namespace {

using Fila = std::vector<std::string>;
using Tabla = std::vector<Fila>;

class AnaliticoMovsTest : public CorteFixture {
 protected:
  Fecha dia1;        // yesterday
  std::string ayer;  // yyyy-mm-dd

  void SetUp() override {
    CorteFixture::SetUp();
    dia1 = Fecha::PreviousDay(Fecha::Today());
    ayer = dia1.iso;
    // A second teller at the head office and one at a second branch.
    Exec("insert into sucursal select (jsonb_populate_record(null::sucursal, to_jsonb(s) || "
         "jsonb_build_object('sucursalid', 2, 'nombre', 'NORTE', 'esquema', 'norte'))).* "
         "from sucursal s where sucursalid = 1");
    Exec("insert into usuario(serie, sucursalid, departamentoid, cuenta, usuarioid, nombre) values "
         "('CAJ', 1, 4, '1101-01-001', 'cajeroprueba', 'CAJERO DE PRUEBA'), "
         "('NOR', 2, 4, '1101-01-001', 'cajeronorte', 'CAJERO NORTE')");
  }
  void TearDown() override {
    gSucursalId = 1;
    CorteFixture::TearDown();
  }

  // The register as the cash desk runs it, on the day `dia`, of the
  // pending lines and the count.
  void RegistraEl(const Fecha& dia, const Tabulado& recibido, const Tabulado& pagado,
                  const DepositoBanco* banco = nullptr) {
    Transaccion t;
    gCajaTabulaciones.clear();
    const std::vector<Tabulacion> lineas = LineasEfectivo(recibido, pagado, gSucursalId);
    for (const Tabulacion& l : lineas) AddPendingLine(gCajaTabulaciones, l);
    if (recibido.cheque > 0) {
      Tabulacion cheque = LineaDocumento(kInstrumentoCheque, recibido.cheque, false, gSucursalId);
      cheque.SetBanco("BANCO DEL NORTE");
      cheque.SetNumCheque("0001");
      AddPendingLine(gCajaTabulaciones, cheque);
    }
    t.efectivo = EfectivoDe(lineas);
    t.SetFecha(dia);
    RegistraTransaccion(t, banco);
    t.Clear();
  }
  // A deposit into the member's savings, or a withdrawal, by the teller `serie`.
  void Mueve(const Fecha& dia, const char* serie, double monto, const Tabulado& recibido, const Tabulado& pagado) {
    Transaccion().Clear();
    if (monto > 0) {
      Deposito d = Dep(ahorro, monto);
      d.clave.Set("SJ009001");
      d.usuario.Set(serie);
      AddPendingLine(gCajaDepositos, d);
    } else {
      Retiro r = Ret(ahorro, -monto);
      r.clave.Set("SJ009001");
      r.usuario.Set(serie);
      AddPendingLine(gCajaRetiros, r);
    }
    RegistraEl(dia, recibido, pagado);
  }

  // Yesterday: ADM takes 1,000.00 (a 1,000 note) and pays out 300.00
  // (three 100 notes); CAJ takes 250.50 (200 + 50 + 0.50).
  // Today: ADM takes 1,500.00 into savings and a loan payment of 200.00
  // (interest 50.00, IVA 8.00), 1,700.00 by cheque into the bank, and a
  // deposit of 700.00 (500 + 200) whose folio is cancelled, the notes
  // handed back; NOR, of branch 2, takes 400.00 (four 100 notes).
  // The cuts by hand: yesterday TAH 1,250.50 in, 300.00 out, 950.50; today
  // TAH 2,600.00 in (1,500.00 + 700.00 + 400.00), 700.00 out, and TSIV
  // 200.00: 2,100.00.
  void DosDias() {
    Mueve(dia1, "ADM", 1000, Cuenta({{1, 1}}), Cuenta({}));
    Mueve(dia1, "ADM", -300, Cuenta({}), Cuenta({{4, 3}}));
    Mueve(dia1, "CAJ", 250.50, Cuenta({{3, 1}, {5, 1}, {12, 1}}), Cuenta({}));

    const int prestamo = PrestamoDeHoy();
    Transaccion().Clear();
    EncolaDepositoYPago(prestamo);
    const DepositoBanco banco = AlBanco(1700);
    RegistraEl(Fecha::Today(), Cuenta({}, 1700), Cuenta({}), &banco);
    Cancela(Deposita(700, Cuenta({{2, 1}, {3, 1}})));
    gSucursalId = 2;
    Mueve(Fecha::Today(), "NOR", 400, Cuenta({{4, 4}}), Cuenta({}));
    gSucursalId = 1;
  }

  Tabla Analitico(const std::string& funcion, const std::string& sucursal, const std::string& desde,
                  const std::string& hasta, const std::string& serie) {
    return Rows("select * from ranaliticomovs" + funcion + "(" + sucursal + ", '" + desde + "', '" + hasta + "', '" +
                serie + "')");
  }
  Tabla Corte(const std::string& funcion, const std::string& sucursal, const std::string& dia,
              const std::string& serie) {
    return Rows("select * from rcortecaja" + funcion + "(" + sucursal + ", '" + dia + "', '" + serie + "')");
  }
};

// Over the two days, every branch and every series: the cuts above added
// up, by hand.
TEST_F(AnaliticoMovsTest, TheRangeIsTheCutsOfItsDaysPutTogether) {
  DosDias();
  const Tabla pago = Rows("select interesnormal, interesmoratorio, iva, factura from abono");
  ASSERT_EQ(pago, (Tabla{{"50.00", "0.00", "8.00", pago.empty() ? "" : pago[0][3]}}));
  const std::string factura = pago[0][3];
  const std::string poliza = Scalar("select rtrim(p.tipo) || '-' || p.numero from movibanco m "
                                    "join poliza p on p.polizaid = m.polizaid where m.transaccionid > 0");
  ASSERT_FALSE(poliza.empty());
  ASSERT_NE(factura, "0");

  // TAH: 1,250.50 + 2,600.00 = 3,850.50 in, 300.00 + 700.00 = 1,000.00
  // out; TSIV 200.00.
  EXPECT_EQ(Analitico("resumen", "0", ayer, hoy, "<TODOS>"),
            (Tabla{{"TAH", "PRUEBA AHORRO", "3850.50", "1000.00", "2850.50"},
                   {"TSIV", "ABONO PRUEBA SOLO IVA", "200.00", "0.00", "200.00"},
                   {"", "TOTAL", "4050.50", "1000.00", "3050.50"}}));
  // The 100 notes: three paid out yesterday, four taken today. The
  // cancelled deposit's 500 and 200 notes came in and went back out.
  EXPECT_EQ(Analitico("tabulacion", "0", ayer, hoy, "<TODOS>"),
            (Tabla{{"BILLETE DE 1000", "1", "1000.00"},
                   {"BILLETE DE 500", "0", "0.00"},
                   {"BILLETE DE 200", "1", "200.00"},
                   {"BILLETE DE 100", "1", "100.00"},
                   {"BILLETE DE 50", "1", "50.00"},
                   {"MONEDA DE 0.50", "1", "0.50"},
                   {"CHEQUE", "1", "1700.00"},
                   {"TOTAL", "", "3050.50"}}));
  // By date, series, folio and key; no sub-totals; the total with no date.
  const std::string z = "0.00";
  const Tabla detalle = {
      {"TAH", "SJ009001", "ADM", "1", "", "", "1000.00", z, z, z, z, z, z, "1000.00", ayer},
      {"TAH", "SJ009001", "ADM", "2", "", "", z, "300.00", z, z, z, z, z, "-300.00", ayer},
      {"TAH", "SJ009001", "CAJ", "1", "", "", "250.50", z, z, z, z, z, z, "250.50", ayer},
      {"TAH", "SJ009001", "ADM", "3", "", poliza, "1500.00", z, z, z, z, z, z, "1500.00", hoy},
      {"TSIV", "SJ009001", "ADM", "3", factura, poliza, "200.00", z, "50.00", z, "8.00", z, z, "200.00", hoy},
      {"TAH", "SJ009001", "ADM", "4", "", "", "700.00", z, z, z, z, z, z, "700.00", hoy},
      {"TAH", "SJ009001", "ADM", "4", "", "", z, "700.00", z, z, z, z, z, "-700.00", hoy},
      {"TAH", "SJ009001", "NOR", "1", "", "", "400.00", z, z, z, z, z, z, "400.00", hoy},
      {"", "TOTAL", "", "", "", "", "4050.50", "1000.00", "50.00", z, "8.00", z, z, "3050.50", ""}};
  EXPECT_EQ(Analitico("detalle", "0", ayer, hoy, "<TODOS>"), detalle);

  for (const char* f : {"resumen", "tabulacion", "detalle"}) {
    SCOPED_TRACE(f);
    // '' is every series too; a series is read without case or blanks.
    EXPECT_EQ(Analitico(f, "0", ayer, hoy, ""), Analitico(f, "0", ayer, hoy, "<TODOS>"));
    EXPECT_EQ(Analitico(f, "0", ayer, hoy, " <todos> "), Analitico(f, "0", ayer, hoy, "<TODOS>"));
    EXPECT_EQ(Analitico(f, "1", ayer, hoy, " adm "), Analitico(f, "1", ayer, hoy, "ADM"));
    // No line: no row at all, the total included.
    EXPECT_TRUE(Analitico(f, "0", hoy, ayer, "").empty());
    EXPECT_TRUE(Analitico(f, "0", "2001-01-01", "2001-12-31", "").empty());
    EXPECT_TRUE(Analitico(f, "0", ayer, hoy, "XYZ").empty());
    EXPECT_TRUE(Analitico(f, "2", ayer, ayer, "").empty());
  }

  // Branch 1 leaves NOR's 400.00 out.
  EXPECT_EQ(Analitico("resumen", "1", ayer, hoy, ""),
            (Tabla{{"TAH", "PRUEBA AHORRO", "3450.50", "1000.00", "2450.50"},
                   {"TSIV", "ABONO PRUEBA SOLO IVA", "200.00", "0.00", "200.00"},
                   {"", "TOTAL", "3650.50", "1000.00", "2650.50"}}));
  EXPECT_EQ(Analitico("tabulacion", "1", ayer, hoy, "").at(3), (Fila{"BILLETE DE 100", "-3", "-300.00"}));
  Tabla sinNorte = detalle;
  sinNorte.erase(sinNorte.begin() + 7);
  sinNorte.back() = {"", "TOTAL", "", "", "", "", "3650.50", "1000.00", "50.00", z, "8.00", z, z, "2650.50", ""};
  EXPECT_EQ(Analitico("detalle", "1", ayer, hoy, ""), sinNorte);
  // Branch 2 and series NOR: its one deposit.
  EXPECT_EQ(Analitico("resumen", "2", ayer, hoy, ""), Analitico("resumen", "0", ayer, hoy, "NOR"));
  EXPECT_EQ(Analitico("resumen", "2", ayer, hoy, "").back(), (Fila{"", "TOTAL", "400.00", "0.00", "400.00"}));
  // Series CAJ: yesterday's 250.50 alone.
  EXPECT_EQ(Analitico("detalle", "0", ayer, hoy, "CAJ"),
            (Tabla{detalle[2], {"", "TOTAL", "", "", "", "", "250.50", z, z, z, z, z, z, "250.50", ""}}));
}

// A range of one day is that day's cut, whatever the branch and series:
// the same summary and count, and the same detail rows (dated, with no
// sub-totals).
TEST_F(AnaliticoMovsTest, OneDayIsThatDaysCut) {
  DosDias();
  for (const std::string& dia : {ayer, hoy}) {
    for (const char* sucursal : {"0", "1", "2"}) {
      for (const char* serie : {"", "ADM", "CAJ", "NOR"}) {
        SCOPED_TRACE(dia + " " + sucursal + " " + serie);
        EXPECT_EQ(Analitico("resumen", sucursal, dia, dia, serie), Corte("resumen", sucursal, dia, serie));
        EXPECT_EQ(Analitico("tabulacion", sucursal, dia, dia, serie), Corte("tabulacion", sucursal, dia, serie));
        Tabla corte;
        for (Fila f : Corte("detalle", sucursal, dia, serie)) {
          if (f[1] == "SUB-TOTAL") continue;
          f.push_back(f[1] == "TOTAL" ? "" : dia);
          corte.push_back(f);
        }
        Tabla analitico = Analitico("detalle", sucursal, dia, dia, serie);
        // The cut goes by type first, the analytic by folio first.
        std::sort(corte.begin(), corte.end());
        std::sort(analitico.begin(), analitico.end());
        EXPECT_EQ(analitico, corte);
      }
    }
  }
  // The day with lines in every part, so that the loop compared rows.
  EXPECT_EQ(Analitico("detalle", "0", hoy, hoy, "").size(), 6u);
}

// A folio of yesterday cancelled today by another teller: yesterday's cut
// stays as it was, and today's cut of the teller who cancelled it hands
// the 1,000 note back: 0.00 in, 1,000.00 out, -1,000.00.
TEST_F(AnaliticoMovsTest, ALaterCancellationPaysOutOnItsOwnDay) {
  Mueve(dia1, "ADM", 1000, Cuenta({{1, 1}}), Cuenta({}));
  const Tabla ayerAntes = Corte("resumen", "1", ayer, "ADM");
  ASSERT_EQ(ayerAntes.back(), (Fila{"", "TOTAL", "1000.00", "0.00", "1000.00"}));
  Scalar("select lineas from fcancelafolio('" + ayer + "', 'ADM', 1, 'ERROR DE CAPTURA', 'CAJ')");
  EXPECT_EQ(Saldo(ahorro), "0.00");

  EXPECT_EQ(Corte("resumen", "1", ayer, "ADM"), ayerAntes);
  EXPECT_EQ(Corte("tabulacion", "1", ayer, "ADM"),
            (Tabla{{"BILLETE DE 1000", "1", "1000.00"}, {"TOTAL", "", "1000.00"}}));
  const std::string z = "0.00";
  EXPECT_EQ(Corte("resumen", "1", hoy, "CAJ"), (Tabla{{"TAH", "PRUEBA AHORRO", z, "1000.00", "-1000.00"},
                                                      {"", "TOTAL", z, "1000.00", "-1000.00"}}));
  EXPECT_EQ(Corte("tabulacion", "1", hoy, "CAJ"),
            (Tabla{{"BILLETE DE 1000", "-1", "-1000.00"}, {"TOTAL", "", "-1000.00"}}));
  EXPECT_EQ(Corte("detalle", "1", hoy, "CAJ").front(),
            (Fila{"TAH", "SJ009001", "ADM", "1", "", "", z, "1000.00", z, z, z, z, z, "-1000.00"}));
  // Nothing of it in today's cut of the folio's own teller, nor yesterday's of the other.
  EXPECT_TRUE(Corte("resumen", "1", hoy, "ADM").empty());
  EXPECT_TRUE(Corte("resumen", "1", ayer, "CAJ").empty());
  // The drawer: the note came in and went back out.
  EXPECT_EQ(Rows("select descripcion, piezas, importe from scajasaldo(1)"),
            (Tabla{{"BILLETE DE 1000", "0.00", "0.00"}}));
}

// The analytic needs module 313: the cash cut's own module (302) does not
// open it.
TEST_F(AnaliticoMovsTest, OnlyTheHoldersOfItsModuleGetTheAnalytic) {
  PGconn* admin = Other();
  ComoAdmin(admin);
  for (const char* f : {"resumen", "tabulacion", "detalle"}) {
    const std::string llamada = std::string("select * from ranaliticomovs") + f + "(0, '" + hoy + "', '" + hoy + "', '')";
    EXPECT_EQ(EstadoSql(admin, llamada), "") << f;
    Exec("update permisomodulo set valor = 0 where serie = 'ADM' and moduloid = 313");
    EXPECT_EQ(EstadoSql(admin, llamada), "42501") << f;
    EXPECT_EQ(EstadoSql(admin, "select * from rcortecaja" + std::string(f) + "(0, '" + hoy + "', '')"), "") << f;
    Exec("update permisomodulo set valor = 1 where serie = 'ADM' and moduloid = 313");
  }
}

}  // namespace
