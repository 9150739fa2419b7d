#include "reportes_libros.h"

namespace {

// The applied, not cancelled lines of the sample's branch with their period
// key (13 for the exercise's closing), and every account paired with
// itself and each account it accumulates into: what the books are made of.
std::string Cadena() {
  return "WITH RECURSIVE cadena(subcuenta, cuenta, nivel) AS ("
         " SELECT c.cuenta, c.cuenta, 0 FROM catalogo c"
         " UNION ALL"
         " SELECT k.subcuenta, c.acumula, k.nivel + 1 FROM cadena k JOIN catalogo c ON c.cuenta = k.cuenta"
         " WHERE c.acumula <> '<NINGUNA>' AND k.nivel < 64), ";
}

std::string Lineas(const std::string& sucursal) {
  return " FROM movipoliza m JOIN poliza p ON p.polizaid = m.polizaid JOIN periodo pe ON pe.periodoid = m.periodoid"
         " WHERE m.sucursalid = " + sucursal + " AND p.cancelada = 0 AND p.fechaaplicacion IS NOT NULL ";
}

const std::string kClave = "(pe.ejercicio * 100 + CASE WHEN p.tipointerno = 'C' THEN 13 ELSE pe.periodo END)";

// The trial balance of period key `clave`, every account with a figure.
std::string BalanzaPlana(const MuestraLibros& m, const std::string& clave) {
  return Cadena() +
         "movs AS (SELECT m.cuenta,"
         " sum(CASE WHEN " + kClave + " = " + clave + " THEN 0 ELSE m.cargo - m.abono END) AS previo,"
         " sum(CASE WHEN " + kClave + " = " + clave + " THEN m.cargo ELSE 0 END) AS cargos,"
         " sum(CASE WHEN " + kClave + " = " + clave + " THEN m.abono ELSE 0 END) AS abonos" +
         Lineas(m.sucursal) + " AND " + kClave + " <= " + clave + " GROUP BY m.cuenta),"
         " totales AS (SELECT k.cuenta, sum(x.previo) AS previo, sum(x.cargos) AS cargos, sum(x.abonos) AS abonos"
         " FROM movs x JOIN cadena k ON k.subcuenta = x.cuenta::char(40) GROUP BY k.cuenta)"
         " SELECT rtrim(c.cuenta), c.nivel, CASE WHEN c.acumula = '<NINGUNA>' THEN 1 ELSE 0 END, c.nombre::text,"
         " (CASE WHEN c.naturaleza = 0 THEN t.previo ELSE -t.previo END)::numeric(16,2),"
         " t.cargos::numeric(16,2), t.abonos::numeric(16,2),"
         " (CASE WHEN c.naturaleza = 0 THEN t.previo + t.cargos - t.abonos"
         " ELSE -t.previo - t.cargos + t.abonos END)::numeric(16,2)"
         " FROM totales t JOIN catalogo c ON c.cuenta = t.cuenta"
         " WHERE (t.previo <> 0 OR t.cargos <> 0 OR t.abonos <> 0)"
         " AND rtrim(c.cuenta) COLLATE \"C\" >= '0'"
         " AND (rtrim(c.cuenta) COLLATE \"C\" <= '99999' OR left(rtrim(c.cuenta), 5) = '99999')"
         " ORDER BY c.cuenta COLLATE \"C\"";
}

}  // namespace

MuestraLibros EligeMuestraLibros(PGconn* c) {
  MuestraLibros m;
  m.ejercicio = Valor(c, "select max(pe.ejercicio) from poliza p join periodo pe on pe.periodoid = p.periodoid "
                         "where p.tipointerno = 'C' and p.cancelada = 0");
  if (m.ejercicio.empty()) return m;
  const std::string delEjercicio = " from movipoliza m join periodo pe on pe.periodoid = m.periodoid "
                                   "where pe.ejercicio = " + m.ejercicio;
  m.sucursal = Valor(c, "select m.sucursalid" + delEjercicio + " group by 1 order by count(*) desc, 1 limit 1");
  m.mes = Valor(c, "select pe.periodo" + delEjercicio + " and m.sucursalid = " + m.sucursal +
                       " group by 1 order by count(*) desc, 1 limit 1");
  m.cuenta = Valor(c, "select m.cuenta" + delEjercicio + " and m.sucursalid = " + m.sucursal +
                          " group by 1 order by count(*) desc, 1 limit 1");
  return m;
}

std::vector<Par> ParesLibros(PGconn* c) { return ParesLibros(c, EligeMuestraLibros(c)); }

// The plain selects compute the same figures by the same joins and
// expressions, as one would write them by hand; the two statements, whose
// calls return one markup text, give their lines' texts and amounts.
std::vector<Par> ParesLibros(PGconn*, const MuestraLibros& m) {
  const std::string& y = m.ejercicio;
  const std::string& b = m.sucursal;
  const std::string mes = y + " * 100 + " + m.mes;
  std::vector<Par> pares;
  pares.push_back({"Balanza del mes",
                   {"select * from sbalanza(" + y + "," + m.mes + ",'0','99999',0," + b + ");"},
                   {BalanzaPlana(m, mes)}});
  pares.push_back({"Balanza de cierre",
                   {"select * from sbalanza(" + y + ",13,'0','99999',0," + b + ");"},
                   {BalanzaPlana(m, y + " * 100 + 13")}});

  // The ledger of one account for the year: its lines and those of the
  // accounts that accumulate into it.
  const std::string delAnio = "coalesce(sum(m.cargo) FILTER (WHERE " + kClave + " >= " + y + " * 100 + 1), 0)";
  pares.push_back(
      {"Libro de mayor de una cuenta",
       {"select * from rlibrodemayor(" + b + ",'" + m.cuenta + "','" + m.cuenta + "'," + y + ",1,12);"},
       {Cadena() + "movs AS (SELECT m.cuenta, sum(m.cargo - m.abono) AS previo, " + delAnio + " AS cargos, " +
        "coalesce(sum(m.abono) FILTER (WHERE " + kClave + " >= " + y + " * 100 + 1), 0)" + " AS abonos" + Lineas(b) + " AND " + kClave + " <= " + y + " * 100 + 12" +
        " AND m.cuenta IN (SELECT rtrim(k.subcuenta) FROM cadena k WHERE k.cuenta = '" + m.cuenta + "')"
        " GROUP BY m.cuenta),"
        " totales AS (SELECT k.cuenta, sum(x.previo) AS previo, sum(x.cargos) AS cargos, sum(x.abonos) AS abonos"
        " FROM movs x JOIN cadena k ON k.subcuenta = x.cuenta::char(40) WHERE k.cuenta = '" + m.cuenta +
        "' GROUP BY k.cuenta)"
        " SELECT rtrim(c.cuenta), t.cargos::numeric(16,2), t.abonos::numeric(16,2),"
        " (CASE WHEN c.naturaleza = 0 THEN t.previo ELSE -t.previo END)::numeric(16,2),"
        " t.cargos::numeric(16,2), t.abonos::numeric(16,2)"
        " FROM totales t JOIN catalogo c ON c.cuenta = t.cuenta"
        " WHERE t.previo <> 0 OR t.cargos <> 0 OR t.abonos <> 0 ORDER BY c.cuenta COLLATE \"C\""}});

  // The balance sheet of the month: every account's balance in debit terms
  // up to the month, and the part of it the exercise's lines made (its
  // months and, after them, its closing), each turned to its section's
  // side; the ledger accounts of assets, liabilities and capital and the
  // totals of the roots. The income and expense roots split in two: what
  // the exercise made and its closing has not carried into capital yet
  // (RESULTADO DEL EJERCICIO) and the rest, the earlier exercises' results
  // that no closing carried (RESULTADO DE EJERCICIOS ANTERIORES NO
  // CERRADOS).
  pares.push_back(
      {"Balance general del mes",
       {"SELECT * FROM fbalancegeneralxml(" + b + ", " + y + ", " + m.mes + ", 0);"},
       {Cadena() + "movs AS (SELECT m.cuenta, sum(m.cargo - m.abono) AS neto,"
        " sum(m.cargo - m.abono) FILTER (WHERE pe.ejercicio = " + y + ") AS delejercicio" + Lineas(b) + " AND " +
        kClave + " <= " + mes + " GROUP BY m.cuenta),"
        " saldos AS (SELECT c.cuenta, c.rubro, c.acumula = '<NINGUNA>' AS raiz, c.ctamayor, btrim(c.nombre) AS nombre,"
        " coalesce(sum(x.neto), 0) * CASE WHEN c.rubro IN (0, 4) THEN 1 ELSE -1 END AS saldo,"
        " coalesce(sum(x.delejercicio), 0) * CASE WHEN c.rubro IN (0, 4) THEN 1 ELSE -1 END AS delejercicio"
        " FROM catalogo c LEFT JOIN cadena k ON k.cuenta = c.cuenta LEFT JOIN movs x ON x.cuenta::char(40) = k.subcuenta"
        " WHERE c.rubro BETWEEN 0 AND 4 GROUP BY c.cuenta),"
        " totales AS (SELECT coalesce(sum(s.saldo) FILTER (WHERE s.rubro = 0), 0) AS activo,"
        " coalesce(sum(s.saldo) FILTER (WHERE s.rubro = 1), 0) AS pasivo,"
        " coalesce(sum(s.saldo) FILTER (WHERE s.rubro = 2), 0) AS capital,"
        " coalesce(sum(s.delejercicio) FILTER (WHERE s.rubro = 3), 0)"
        " - coalesce(sum(s.delejercicio) FILTER (WHERE s.rubro = 4), 0) AS resultado,"
        " coalesce(sum(s.saldo - s.delejercicio) FILTER (WHERE s.rubro = 3), 0)"
        " - coalesce(sum(s.saldo - s.delejercicio) FILTER (WHERE s.rubro = 4), 0) AS anteriores"
        " FROM saldos s WHERE s.raiz)"
        " SELECT x.texto, x.importe::numeric(16,2), x.negritas FROM ("
        " SELECT v.seccion, 0 AS parte, '' AS cuenta, v.nombre AS texto, NULL::numeric AS importe, true AS negritas"
        " FROM (VALUES (0, 'ACTIVO'), (1, 'PASIVO'), (2, 'CAPITAL')) v(seccion, nombre)"
        " UNION ALL SELECT s.rubro, 1, rtrim(s.cuenta), s.nombre, s.saldo, false FROM saldos s"
        " WHERE s.rubro <= 2 AND s.ctamayor = 1"
        " UNION ALL SELECT 2, 2, '', 'RESULTADO DE EJERCICIOS ANTERIORES NO CERRADOS', t.anteriores, false"
        " FROM totales t"
        " UNION ALL SELECT 2, 3, '', 'RESULTADO DEL EJERCICIO', t.resultado, false FROM totales t"
        " UNION ALL SELECT 0, 4, '', 'TOTAL ACTIVO', t.activo, true FROM totales t"
        " UNION ALL SELECT 1, 4, '', 'TOTAL PASIVO', t.pasivo, true FROM totales t"
        " UNION ALL SELECT 2, 4, '', 'TOTAL CAPITAL', t.capital + t.anteriores + t.resultado, true FROM totales t"
        " UNION ALL SELECT 3, 4, '', 'TOTAL PASIVO Y CAPITAL', t.pasivo + t.capital + t.anteriores + t.resultado,"
        " true FROM totales t) x ORDER BY x.seccion, x.parte, x.cuenta COLLATE \"C\""}});

  // The income statement of the month: the movements of the income and
  // expense accounts in the month and from January to it, the closing
  // apart, by their section's side; the ledger accounts and the roots' totals.
  pares.push_back(
      {"Estado de resultados del mes",
       {"SELECT * FROM festadoderesultadosxml(" + b + ", " + y + ", " + m.mes + ", 0);"},
       {Cadena() + "movs AS (SELECT m.cuenta, sum(m.abono - m.cargo) FILTER (WHERE pe.periodo = " + m.mes +
        ") AS mes, sum(m.abono - m.cargo) AS acumulado" + Lineas(b) + " AND pe.ejercicio = " + y +
        " AND pe.periodo <= " + m.mes + " AND p.tipointerno <> 'C' GROUP BY m.cuenta),"
        " saldos AS (SELECT c.cuenta, c.rubro, c.acumula = '<NINGUNA>' AS raiz, c.ctamayor, btrim(c.nombre) AS nombre,"
        " CASE WHEN c.rubro = 3 THEN 1 ELSE -1 END * coalesce(sum(x.mes), 0) AS mes,"
        " CASE WHEN c.rubro = 3 THEN 1 ELSE -1 END * coalesce(sum(x.acumulado), 0) AS acumulado"
        " FROM catalogo c LEFT JOIN cadena k ON k.cuenta = c.cuenta LEFT JOIN movs x ON x.cuenta::char(40) = k.subcuenta"
        " WHERE c.rubro IN (3, 4) GROUP BY c.cuenta),"
        " totales AS (SELECT coalesce(sum(s.mes) FILTER (WHERE s.rubro = 3), 0) AS ingresos,"
        " coalesce(sum(s.mes) FILTER (WHERE s.rubro = 4), 0) AS egresos,"
        " coalesce(sum(s.acumulado) FILTER (WHERE s.rubro = 3), 0) AS ingresosacum,"
        " coalesce(sum(s.acumulado) FILTER (WHERE s.rubro = 4), 0) AS egresosacum FROM saldos s WHERE s.raiz)"
        " SELECT x.texto, x.mes::numeric(16,2), x.acumulado::numeric(16,2), x.negritas FROM ("
        " SELECT v.seccion, 0 AS parte, '' AS cuenta, v.nombre AS texto, NULL::numeric AS mes,"
        " NULL::numeric AS acumulado, true AS negritas FROM (VALUES (3, 'INGRESOS'), (4, 'EGRESOS')) v(seccion, nombre)"
        " UNION ALL SELECT s.rubro, 1, rtrim(s.cuenta), s.nombre, s.mes, s.acumulado, false FROM saldos s"
        " WHERE s.ctamayor = 1"
        " UNION ALL SELECT 3, 2, '', 'TOTAL INGRESOS', t.ingresos, t.ingresosacum, true FROM totales t"
        " UNION ALL SELECT 4, 2, '', 'TOTAL EGRESOS', t.egresos, t.egresosacum, true FROM totales t"
        " UNION ALL SELECT 5, 2, '', 'RESULTADO DEL EJERCICIO', t.ingresos - t.egresos,"
        " t.ingresosacum - t.egresosacum, true FROM totales t) x ORDER BY x.seccion, x.parte, x.cuenta COLLATE \"C\""}});
  return pares;
}
