// What the treasury's stored functions compute, with figures worked out by
// hand: the reconciliation's balances and pending items, the running
// balance of the movements report, a loan paid out by a payment order with
// its entry and its transfer, the contract of a deposit upload line, and
// what the cheque and the entry-with-cheque print.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/text.h"
#include "db_fixture.h"
#include "tesoreria_fixture.h"

namespace {

std::string L(const char* utf8) { return ToLatin1(wxString::FromUTF8(utf8)); }

// The amount printed after a label of the reconciliation's markup.
std::string Renglon(const std::string& xml, const std::string& etiqueta) {
  size_t p = xml.find(etiqueta);
  if (p == std::string::npos) return "(sin " + etiqueta + ")";
  p = xml.find("align=\"right\">", p);
  if (p == std::string::npos) return "(sin importe)";
  p += 14;
  if (xml.compare(p, 3, "<b>") == 0) p += 3;
  return xml.substr(p, xml.find('<', p) - p);
}

class TesoreriaDineroTest : public ConMovimientos<DbTest> {
 protected:
  std::vector<std::string> Fila(const std::string& sql) {
    std::vector<std::string> out;
    PGresult* r = PQexec(Checker(), sql.c_str());
    EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
    for (int i = 0; i < PQntuples(r); ++i) {
      std::string fila;
      for (int c = 0; c < PQnfields(r); ++c) fila += std::string(c ? "|" : "") + PQgetvalue(r, i, c);
      out.push_back(fila);
    }
    PQclear(r);
    return out;
  }
  std::string Conciliacion(const std::string& saldoEdocta) {
    return Scalar("select xml from rconciliacionxml(0, 2024, 5, '', '0123456789', 0, " + saldoEdocta + ")");
  }
};

// Initial 10,000.00; in May a deposit of 2,000.00 (reconciled) and a cheque
// of 1,500.00 (not): book balance 10,500.00, the cheque pending, the
// statement worked out at 12,000.00 and no difference with a statement of
// 12,000.00. A cancelled movement counts for nothing.
TEST_F(TesoreriaDineroTest, AReconciliationByHand) {
  SaldoInicial("10000");
  Concilia(Movimiento("DE", "2024-05-03", "2000", "DEPOSITO DE SOCIOS"));
  Movimiento("CH", "2024-05-10", "1500", L("PAPELERÍA PEÑA"), "CH-001001");
  Cancela(Movimiento("CH", "2024-05-11", "999", "CANCELADO", "CH-001002"));

  EXPECT_EQ(Fila("select movibancoid > 0, fecha, tipo, numero, debe, haber, conciliado, saldoinicial "
                 "from sconciliacionbancaria(0, 2024, 5, '', '0123456789', 0, 12000)"),
            (std::vector<std::string>{"t|2024-05-03|DE||2000.00|0|1|10000.00",
                                      "t|2024-05-10|CH|CH-001001|0|1500.00|0|10000.00"}));
  const std::string xml = Conciliacion("12000");
  EXPECT_EQ(Renglon(xml, "Saldo inicial del periodo"), "10,000.00");
  EXPECT_EQ(Renglon(xml, L("(+) Depósitos del periodo")), "2,000.00");
  EXPECT_EQ(Renglon(xml, "(-) Retiros del periodo"), "1,500.00");
  EXPECT_EQ(Renglon(xml, "Saldo en libros"), "10,500.00");
  EXPECT_EQ(Renglon(xml, L("(-) Depósitos no conciliados")), "0.00");
  EXPECT_EQ(Renglon(xml, "(+) Cheques y retiros no conciliados"), "1,500.00");
  EXPECT_EQ(Renglon(xml, L("Saldo según estado de cuenta (calculado)")), "12,000.00");
  EXPECT_EQ(Renglon(xml, L("Saldo según estado de cuenta (capturado)")), "12,000.00");
  EXPECT_EQ(Renglon(xml, "Diferencia"), "0.00");
  EXPECT_NE(xml.find(L("PAPELERÍA PEÑA")), std::string::npos);
  EXPECT_EQ(xml.find("CANCELADO"), std::string::npos);
  // A statement 50.00 short shows the difference.
  EXPECT_EQ(Renglon(Conciliacion("11950"), "Diferencia"), "-50.00");
}

// April leaves a cheque of 300.00 the bank has not paid and a deposit of
// 800.00: May opens at 10,500.00, the book closes at 11,000.00, and both
// pending cheques (1,800.00) are still to come off the statement.
TEST_F(TesoreriaDineroTest, EarlierMonthsGiveTheOpeningBalanceAndTheirPendingItems) {
  SaldoInicial("10000");
  Movimiento("CH", "2024-04-20", "300", "ABRIL", "CH-000900");
  Concilia(Movimiento("DE", "2024-04-21", "800", "ABRIL"));
  Concilia(Movimiento("DE", "2024-05-03", "2000", "MAYO"));
  Movimiento("CH", "2024-05-10", "1500", "MAYO", "CH-001001");

  EXPECT_EQ(Scalar("select string_agg(distinct saldoinicial::text, ',') "
                   "from sconciliacionbancaria(0, 2024, 5, '', '0123456789', 0, 0)"),
            "10500.00");
  const std::string xml = Conciliacion("12800");
  EXPECT_EQ(Renglon(xml, "Saldo inicial del periodo"), "10,500.00");
  EXPECT_EQ(Renglon(xml, "Saldo en libros"), "11,000.00");
  EXPECT_EQ(Renglon(xml, "(+) Cheques y retiros no conciliados"), "1,800.00");
  EXPECT_EQ(Renglon(xml, L("Saldo según estado de cuenta (calculado)")), "12,800.00");
  EXPECT_EQ(Renglon(xml, "Diferencia"), "0.00");
  // No account, no month: nothing to reconcile.
  EXPECT_EQ(Count("from sconciliacionbancaria(0, 2024, 5, '', '', 0, 0)"), 0);
  EXPECT_EQ(Count("from rconciliacionxml(0, 2024, 0, '', '0123456789', 0, 0)"), 0);
  EXPECT_EQ(Count("from rconciliacionxml(0, 2024, 5, '', 'NO EXISTE', 0, 0)"), 0);
}

// Initial 10,000.00 and a deposit of 1,000.00 in April: May opens at
// 11,000.00. By date: the cheque of the 3rd (1,500.00) leaves 9,500.00, the
// deposit of the 5th (2,000.00) 11,500.00, the cheque of the 7th (700.00)
// 10,800.00. By cheque number CH-000009 comes first. A cancelled movement
// is left out.
TEST_F(TesoreriaDineroTest, TheMovementsReportRunsTheBalance) {
  SaldoInicial("10000");
  Movimiento("DE", "2024-04-15", "1000", "ABRIL");
  Movimiento("CH", "2024-05-03", "1500", "UNO", "CH-000010");
  Movimiento("DE", "2024-05-05", "2000", "DOS");
  Movimiento("CH", "2024-05-07", "700", "TRES", "CH-000009");
  Cancela(Movimiento("CO", "2024-05-08", "50", "CANCELADA"));

  const std::string columnas = "select fecha, movimiento, saldoinicial, depositos, retiros, saldofinal ";
  EXPECT_EQ(Fila(columnas + "from rmovstesoreria(2024, 5, '1102-01-001', 0, 0)"),
            (std::vector<std::string>{"2024-05-03|CH-000010 UNO|11000.00|0|1500.00|9500.00",
                                      "2024-05-05|DOS|9500.00|2000.00|0|11500.00",
                                      "2024-05-07|CH-000009 TRES|11500.00|0|700.00|10800.00"}));
  EXPECT_EQ(Fila(columnas + "from rmovstesoreria(2024, 5, '1102-01-001', 0, 1)"),
            (std::vector<std::string>{"2024-05-07|CH-000009 TRES|11000.00|0|700.00|10300.00",
                                      "2024-05-03|CH-000010 UNO|10300.00|0|1500.00|8800.00",
                                      "2024-05-05|DOS|8800.00|2000.00|0|10800.00"}));
  // The whole year: April's deposit opens from 10,000.00.
  EXPECT_EQ(Scalar("select saldoinicial || '|' || saldofinal from rmovstesoreria(2024, 0, '1102-01-001', 0, 0) "
                   "limit 1"),
            "10000.00|11000.00");
  EXPECT_EQ(Count("from rmovstesoreria(2024, 5, '1102-01-001', 2, 0)"), 0);  // another branch's accounts
  EXPECT_EQ(Count("from rmovstesoreria(2024, 5, '', 0, 0)"), 0);
  EXPECT_EQ(Count("from rmovstesoreria(2024, 13, '1102-01-001', 0, 0)"), 0);
}

// The demo loan of 12,500.00 paid out by a payment order of checkbook 1:
// disbursed, a transfer of the bank account and an entry that debits the
// product's current portfolio and credits the bank. Never twice.
TEST_F(TesoreriaDineroTest, APaymentOrderDisbursesTheLoanWithItsTransferAndEntry) {
  const std::string prestamo = Scalar("select prestamoid from sopbancomer(0, 0)");
  ASSERT_FALSE(prestamo.empty());
  EXPECT_EQ(Fila("select referencia, beneficiario, importetexto, clavebeneficiario, clienteid, importe "
                 "from sopbancomer(1, 0)"),
            (std::vector<std::string>{Scalar("select noprestamo from prestamo where prestamoid = " + prestamo) +
                                      L("|JUAN CARLOS MUÑOZ O'BRIEN|12,500.00|SJ000101|2|12500.00")}));
  EXPECT_EQ(Count("from sopbancomer(2, 0)"), 0);
  EXPECT_EQ(Count("from sopbancomer(0, 99)"), 0);

  Scalar("select pabreperiodo(1, 2024, 5, 'ADM')");
  const std::string llamada = "select movibancoid || '|' || polizaid from fdispersacreditoopbancomer(0, 2, 0, 0, "
                              "'ADM', '2024-05-20', '00', 0, 0, " + prestamo + ", 12500, 1)";
  // The money leaves the bank, not a till: no cash transaction's number
  // goes on it.
  {
    std::string conNumero = llamada;
    conNumero.replace(conNumero.find("(0, 2,"), 6, "(" + Scalar("select utransaccionid(1)") + ", 2,");
    PGresult* r = PQexec(Checker(), conNumero.c_str());
    EXPECT_NE(std::string(PQresultErrorMessage(r)).find("no lleva n"), std::string::npos) << PQresultErrorMessage(r);
    PQclear(r);
    EXPECT_EQ(Scalar("select estatus from prestamo where prestamoid = " + prestamo), "2");
  }
  const std::string hecho = Scalar(llamada);
  const std::string movimiento = hecho.substr(0, hecho.find('|'));
  const std::string poliza = hecho.substr(hecho.find('|') + 1);
  EXPECT_EQ(Scalar("select estatus || '|' || fechadispersion from prestamo where prestamoid = " + prestamo),
            "3|2024-05-20");
  EXPECT_EQ(Scalar("select tipomovimiento || '|' || importe || '|' || columna1 || '|' || columna3 || '|' || "
                   "polizaid || '|' || (movipolizaabono > 0) || '|' || fecha from movibancor where movibancoid = " +
                   movimiento),
            "TR|12500.00|2|" + prestamo + "|" + poliza + "|true|2024-05-20");
  EXPECT_EQ(Fila("select p.tipo, l.cuenta, l.cargo, l.abono from poliza p join movipoliza l using (polizaid) "
                 "where p.polizaid = " + poliza + " order by l.movipolizaid"),
            (std::vector<std::string>{"E|1301-01-001|12500.00|0.00", "E|1102-01-001|0.00|12500.00"}));
  EXPECT_EQ(Count("from sopbancomer(0, 0)"), 0);

  // Paid out already, another checkbook, another loan: refused.
  for (const std::string& mala :
       {llamada, "select * from fdispersacreditoopbancomer(0, 2, 0, 0, 'ADM', '2024-05-20', '00', 0, 0, " + prestamo +
                     ", 12500, 99)"}) {
    PGresult* r = PQexec(Checker(), mala.c_str());
    EXPECT_EQ(PQresultStatus(r), PGRES_FATAL_ERROR) << mala;
    PQclear(r);
  }
  EXPECT_EQ(Count("from dispersion where prestamoid = " + prestamo), 1);
}

// The contract of an upload line: the member's active contract of the
// product with the lowest id; other products and other statuses do not count.
TEST_F(TesoreriaDineroTest, AnUploadLineGoesToTheMembersLowestActiveContractOfTheProduct) {
  auto contrato = [&](const char* producto, int numero, int estatus) {
    return Scalar(std::string("insert into contrato(sucursalid, producto, clienteid, nocontrato, fechacontrato, "
                              "fechavencimiento, fechaultimopago, estatuscontratoid) values (1, '") +
                  producto + "', 1, " + std::to_string(numero) + ", current_date, current_date, current_date, " +
                  std::to_string(estatus) + ") returning contratoid");
  };
  contrato("AH", 9001, 5);
  const std::string activo = contrato("AH", 9002, 4);
  contrato("AH", 9003, 1);
  contrato("IN", 9004, 1);
  EXPECT_EQ(Scalar("select contratoid from fcontratocargadep(1, ' ah ')"), activo);
  EXPECT_EQ(Count("from fcontratocargadep(1, 'PS')"), 0);
  EXPECT_EQ(Count("from fcontratocargadep(2, 'AH')"), 0);
}

// The cheque's raw text: place and date, the payee, the amount in figures
// and in words, lines ended by CR LF; deposits and cancelled cheques have
// none. The entry-with-cheque's FDF carries the entry's lines: one of more
// than ten lines gives its tenth the rest, and the sums stay the entry's.
TEST_F(TesoreriaDineroTest, TheChequeAndTheEntryWithChequePrintWhatTheMovementHolds) {
  const std::string cheque = Movimiento("CH", "2024-05-10", "1500", L("PAPELERÍA PEÑA"), "CH-001001");
  const std::string deposito = Movimiento("DE", "2024-05-10", "1500", "DEPOSITO");
  const std::string texto = Scalar("select texto from rformatochequetxt(" + cheque + ")");
  EXPECT_NE(texto.find("05/2024\r\n"), std::string::npos) << texto;
  EXPECT_NE(texto.find(L("          PAPELERÍA PEÑA")), std::string::npos);
  EXPECT_NE(texto.find("***1,500.00\r\n"), std::string::npos);
  EXPECT_NE(texto.find("(MIL QUINIENTOS PESOS 00/100 M.N.)\r\n"), std::string::npos);
  EXPECT_EQ(Scalar("select beneficiario || '|' || importe from rformatochequetxt(" + cheque + ")"),
            L("PAPELERÍA PEÑA|1500.00"));
  EXPECT_EQ(Count("from rformatochequetxt(" + deposito + ")"), 0);
  EXPECT_EQ(Count("from rpolizacheque(" + deposito + ")"), 0);
  EXPECT_EQ(Count("from rpolizachequexml(" + deposito + ")"), 0);
  EXPECT_EQ(Count("from rpolizabancoxml(" + deposito + ")"), 1);

  // Eleven expense lines of 100.00 and the bank's 1,100.00.
  const std::string poliza = Scalar("select polizaid from movibancor where movibancoid = " + cheque);
  Exec("delete from movipoliza where polizaid = " + poliza);
  Exec("insert into movipoliza(sucursalid, periodoid, polizaid, cuenta, cargo, abono) select 1, periodoid, polizaid, "
       "'5201-01-001', 100, 0 from poliza, generate_series(1, 11) where polizaid = " + poliza);
  Exec("insert into movipoliza(sucursalid, periodoid, polizaid, cuenta, cargo, abono) select 1, periodoid, polizaid, "
       "'1102-01-001', 0, 1100 from poliza where polizaid = " + poliza);
  const std::string fdf = Scalar("select fdf from rpolizacheque(" + cheque + ")");
  for (const char* campo : {"<< /T (cuenta9) /V (5201-01-001) >>", "<< /T (cargo9) /V (100.00) >>",
                            "<< /T (cuenta10) /V (VARIAS) >>", "<< /T (nombre10) /V (OTRAS 3 CUENTAS) >>",
                            "<< /T (cargo10) /V (200.00) >>", "<< /T (abono10) /V (1,100.00) >>",
                            "<< /T (totalcargo) /V (1,100.00) >>", "<< /T (totalabono) /V (1,100.00) >>",
                            "<< /T (importe) /V ($ 1,500.00) >>", "<< /T (numero) /V (CH-001001) >>"})
    EXPECT_NE(fdf.find(campo), std::string::npos) << campo;
  EXPECT_EQ(fdf.find("cuenta11"), std::string::npos);
  // ASCII only: the payee's accents travel as UTF-16BE.
  EXPECT_NE(fdf.find("<< /T (beneficiario) /V <FEFF0050004100500045004C0045005200CD004100200050004500D10041>"),
            std::string::npos);

  Cancela(cheque);
  EXPECT_EQ(Count("from rformatochequetxt(" + cheque + ")"), 0);
  EXPECT_EQ(Count("from rpolizabancoxml(" + cheque + ")"), 0);
}

// A text's lines ended by CR LF.
std::vector<std::string> Lineas(const std::string& texto) {
  std::vector<std::string> out;
  for (size_t p = 0;;) {
    const size_t q = texto.find("\r\n", p);
    out.push_back(texto.substr(p, q == std::string::npos ? std::string::npos : q - p));
    if (q == std::string::npos) return out;
    p = q + 2;
  }
}

// The cheque's lines as the printer takes them: eleven of at most 78
// columns. The payee goes from column 11, broken between words within
// column 56, the rest on line 6 at the same margin; the figure takes the
// last 21 columns of line 5; the amount in words goes from line 7, broken
// between words within column 78. Nothing is cut: a payee of the table's
// 100 characters, the largest amount the window takes and the longest
// amount in words print whole, and so does a place longer than its line.
TEST_F(TesoreriaDineroTest, TheChequePrintsItsPayeeAndItsAmountInWordsWhole) {
  const std::string m10(10, ' ');
  struct Caso {
    const char* beneficiario;
    const char* importe;
    std::vector<std::string> lineas;  // lines 5 to 9
  };
  const Caso casos[] = {
      // A payee of 55 characters: " S.A." would pass column 56.
      {"MUEBLES Y EQUIPOS DE OFICINA ÁLVAREZ MUÑOZ S.A. DE C.V.", "21516.01",
       {m10 + "MUEBLES Y EQUIPOS DE OFICINA ÁLVAREZ MUÑOZ              ***21,516.01",
        m10 + "S.A. DE C.V.",
        m10 + "(VEINTIÚN MIL QUINIENTOS DIECISÉIS PESOS 01/100 M.N.)", "", ""}},
      // 89 columns on one line would pass column 78: broken at the blank
      // before "77/100", the last that keeps the line within it.
      {"PAPELERÍA PEÑA", "777777.77",
       {m10 + "PAPELERÍA PEÑA" + std::string(41, ' ') + "***777,777.77", "",
        m10 + "(SETECIENTOS SETENTA Y SIETE MIL SETECIENTOS SETENTA Y SIETE PESOS",
        m10 + "77/100 M.N.)", ""}},
      // The table's 100 characters and the window's largest amount, whose
      // stars and figure fill their 21 columns.
      {"SOCIEDAD COOPERATIVA DE PRODUCTORES AGROPECUARIOS Y FORESTALES DEL VALLE DE LA SIERRA MADRE ORIENTAL",
       "999999999999.99",
       {m10 + "SOCIEDAD COOPERATIVA DE PRODUCTORES" + std::string(12, ' ') + "***999,999,999,999.99",
        m10 + "AGROPECUARIOS Y FORESTALES DEL VALLE DE LA SIERRA MADRE ORIENTAL",
        m10 + "(NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE",
        m10 + "MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE",
        m10 + "PESOS 99/100 M.N.)"}},
      // A payee with no blank to break at is cut at column 56 and goes on;
      // the longest amount in words (166 characters) takes three lines.
      {"ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJ",
       "454454454454.77",
       {m10 + "ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEF ***454,454,454,454.77",
        m10 + "GHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJ",
        m10 + "(CUATROCIENTOS CINCUENTA Y CUATRO MIL CUATROCIENTOS CINCUENTA Y",
        m10 + "CUATRO MILLONES CUATROCIENTOS CINCUENTA Y CUATRO MIL CUATROCIENTOS",
        m10 + "CINCUENTA Y CUATRO PESOS 77/100 M.N.)"}},
  };
  int numero = 1001;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.importe);
    const std::string cheque =
        Movimiento("CH", "2024-05-10", c.importe, L(c.beneficiario), "CH-00" + std::to_string(numero++));
    const std::vector<std::string> lineas = Lineas(Scalar("select texto from rformatochequetxt(" + cheque + ")"));
    ASSERT_EQ(lineas.size(), 11u);
    for (const std::string& l : lineas) EXPECT_LE(l.size(), 78u) << l;
    EXPECT_EQ(lineas[1], std::string(36, ' ') + "AGUASCALIENTES, AGUASCALIENTES, 10/05/2024");
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(lineas[4 + i], L(c.lineas[i].c_str())) << "line " << 5 + i;
    for (size_t i : {0u, 2u, 3u, 9u, 10u}) EXPECT_EQ(lineas[i], "") << "line " << i + 1;
    // The question before printing names the same payee and amount.
    EXPECT_EQ(Scalar("select beneficiario || '|' || importe from rformatochequetxt(" + cheque + ")"),
              L(c.beneficiario) + "|" + c.importe);
    // A cancelled cheque gives its amount back: the next one's fits the
    // account's balance.
    Cancela(cheque);
  }

  // A place longer than its line runs on to the next, right-aligned: the
  // date is no longer dropped.
  Exec("update municipio set nombre = 'HEROICA CIUDAD DE JUCHITAN DE ZARAGOZA' where municipioid = "
       "(select municipioid from sucursal where sucursalid = 1)");
  Exec("update estado set nombre = 'VERACRUZ DE IGNACIO DE LA LLAVE' where estadoid = "
       "(select estadoid from sucursal where sucursalid = 1)");
  const std::string cheque = Movimiento("CH", "2024-05-10", "100", "PROVEEDOR", "CH-00" + std::to_string(numero));
  const std::vector<std::string> lineas = Lineas(Scalar("select texto from rformatochequetxt(" + cheque + ")"));
  ASSERT_EQ(lineas.size(), 11u);
  EXPECT_EQ(lineas[1], std::string(6, ' ') + "HEROICA CIUDAD DE JUCHITAN DE ZARAGOZA, VERACRUZ DE IGNACIO DE LA LLAVE,");
  EXPECT_EQ(lineas[2], std::string(68, ' ') + "10/05/2024");
  EXPECT_EQ(lineas[4], m10 + "PROVEEDOR" + std::string(50, ' ') + "***100.00");
}

}  // namespace
