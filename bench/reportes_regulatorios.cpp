/*
 * Builds the pairs that set each report call of the windows beside a plain select of the same
 * figures. ParesRegulatorios picks one sample from the database and hands it to the builders,
 * which splice its values into SQL text. Here only the sample's lookups and the month's last day
 * are queried; the reports themselves are returned as text, not run. Calls and selects in a pair
 * stand in the same order, so a change to one list must be matched in the other.
 */
#include "reportes_regulatorios.h"

// The lookups depend on one another: the loan is searched within the branch, and the member's key
// and the delivery day are read from the loan, so the order must stay.
MuestraRegulatoria EligeMuestraRegulatoria(PGconn* c) {
  MuestraRegulatoria m;
  // Today is the server's date, like current_date in the lookups below, so the client's clock
  // plays no part.
  m.hoy = Valor(c, "select current_date::text");
  // The branch with the most members, the month before the current one and
  // the last quarter closed before that month's end.
  m.sucursal = Valor(c, "select sucursalid from cliente group by 1 order by count(*) desc, 1 limit 1");
  // Going back from the first of the month keeps year and month in step: any day in January 2025
  // gives 2024-12-01, so 2024 and 12. The cast to int leaves plain digits, without a leading zero.
  m.anio = Valor(c, "select extract(year from date_trunc('month', current_date) - interval '1 month')::int");
  m.mes = Valor(c, "select extract(month from date_trunc('month', current_date) - interval '1 month')::int");
  // The day before the current quarter began: in May 2025 the quarter starts on 2025-04-01, which
  // gives 2025-03-31; in January 2025 it gives 2024-12-31.
  const std::string trimestre = "(date_trunc('quarter', date_trunc('month', current_date)) - interval '1 day')";
  m.anioTrimestre = Valor(c, "select extract(year from " + trimestre + ")::int");
  // This holds the number of the quarter's last month (3, 6, 9 or 12), not 1 to 4; Depositos
  // relies on that to build the closing date.
  m.trimestre = Valor(c, "select extract(month from " + trimestre + ")::int");
  // A loan in force of that branch with the most payments: its statement
  // from its delivery to today.
  m.prestamoid = Valor(c, "select p.prestamoid from prestamo p join abono b on b.prestamoid = p.prestamoid "
                          "where p.estatus = 3 and p.sucursalid = " + m.sucursal +
                          " group by p.prestamoid order by count(*) desc, p.prestamoid limit 1");
  // Trimmed because EstadoCuenta's select compares it with a trimmed key, where padding would find
  // no member.
  m.clave = Valor(c, "select btrim(c.clave) from prestamo p join cliente c on c.clienteid = p.clienteid "
                     "where p.prestamoid = " + m.prestamoid);
  m.entrega = Valor(c, "select fechaentrega::text from prestamo where prestamoid = " + m.prestamoid);
  return m;
}

namespace {

// A contract's balance at a date, the rule of fsaldoscontratos: the balance
// after its last movement up to that day, 0.00 before the first.
std::string SaldoAl(const std::string& fecha) {
  // The subquery names c.contratoid, so the enclosing query must give contrato the alias c. The
  // date is spliced in as an SQL expression, not as a quoted value. Of two movements on one day,
  // the higher movimientoid gives the balance.
  return "coalesce((select x.saldo from movimientoahorro x where x.contratoid = c.contratoid and x.fecha <= " +
         fecha + " order by x.fecha desc, x.movimientoid desc limit 1), 0)";
}

// Needs cliente under the alias c. Runs of blanks are collapsed, so an empty materno leaves one
// space between paterno and nombre. A null in any of the three makes the joined name null, and the
// outer coalesce turns that, or a left join without a match, into an empty text.
const char kNombre[] =
    "coalesce(case when c.personaid = 2 and btrim(c.razonsocial) <> '' then btrim(c.razonsocial) else "
    "btrim(regexp_replace(c.paterno || ' ' || c.materno || ' ' || c.nombre, '\\s+', ' ', 'g')) end, '')";

// The members' deposits at the quarter's end, R08 D0841's rows: the
// contracts of savings on demand and fixed-term investments (share capital
// is not a deposit) with a balance; the PDF prints the balance with
// thousands commas, the SITI text the plain figure.
Par Depositos(const MuestraRegulatoria& m) {
  // The first of the quarter's last month, plus a month, less a day: 2025 and 3 give 2025-03-31.
  // Interval arithmetic yields a timestamp, hence the cast back to date.
  const std::string fin = "(make_date(" + m.anioTrimestre + ", " + m.trimestre + ", 1) + interval '1 month' - "
                          "interval '1 day')::date";
  // Both selects start from these rows, so they agree on contracts, order and figures. The lateral
  // join lets the balance serve both as a column and as the filter. A contract's own rate wins
  // when above 0, otherwise the product's is used; the due date is filled only for class 2. The
  // number n carries the sort order into string_agg.
  const std::string filas =
      "with r as (select cl.clave::text as clave, lpad(c.nocontrato::text, 6, '0') as contrato, "
      "p.descripcion::text as producto, to_char(c.fechacontrato, 'YYYYMMDD') as apertura, case when "
      "p.clasificacionproductoid = 2 then to_char(c.fechavencimiento, 'YYYYMMDD') else '' end as vencimiento, "
      "(case when c.tasa > 0 then c.tasa else p.tasa end)::text as tasa, round(s.saldo, 2)::text as saldo, "
      "row_number() over (order by c.sucursalid, cl.clave, c.nocontrato, c.contratoid) as n "
      "from contrato c join productop p on p.clave = c.producto join cliente cl on cl.clienteid = c.clienteid "
      "cross join lateral (select " + SaldoAl(fin) + " as saldo) s "
      "where p.clasificacionproductoid in (1, 2) and s.saldo > 0) ";
  // Opens a cell and the escaping call but closes neither: each use must follow with the value,
  // the closing parenthesis and the end of the cell.
  const std::string celda = "'<td>' || fxmltexto(";
  Par p;
  p.nombre = "R08 D0841 y su SITI";
  // Every contract with a balance at the quarter's end.
  p.completo = true;
  p.llamadas = {"SELECT * FROM r08d0841pdf(" + m.anioTrimestre + ", " + m.trimestre + ");",
                "SELECT * FROM r08d0841siti(" + m.anioTrimestre + ", " + m.trimestre + ");"};
  // The balance returns to numeric for the commas, so 1234.50 prints as 1,234.50. In the text file
  // concat_ws skips nulls but keeps empty texts, so a missing due date set to '' holds its place
  // between semicolons; semicolons and line breaks in a product name become blanks, or they would
  // split the record. Without rows the first select gives null and the second an empty text.
  p.plano = {filas + "select '<p align=\"center\"><b>' || fxmltexto(finstitucionestado()) || '</b></p>' || "
                     "'<table border=\"1\" cellpadding=\"1\"><tbody>' || string_agg('<tr>' || " + celda +
                 "r.clave) || '</td>' || " + celda + "r.contrato) || '</td>' || " + celda + "r.producto) || "
                 "'</td>' || " + celda + "r.apertura) || '</td>' || " + celda + "r.vencimiento) || '</td>' || " +
                 celda + "r.tasa) || '</td><td align=\"right\">' || to_char(r.saldo::numeric, "
                 "'FM999,999,999,999,990.00') || '</td></tr>', '' order by r.n) || "
                 "'</tbody></table>' from r",
             filas + "select coalesce(string_agg('R08D0841;' || concat_ws(';', r.clave, r.contrato, "
                     "regexp_replace(r.producto, '[;\\r\\n]', ' ', 'g'), r.apertura, r.vencimiento, r.tasa, r.saldo), "
                     "E'\\r\\n' order by r.n), '') from r"};
  return p;
}

// The month's operations whose cash part is in a band (the prevention
// desk's two cash reports): the savings lines' cash, and the loan payments'
// share of their transaction's cash, which is never above the payment.
std::string Efectivo(const MuestraRegulatoria& m, const std::string& minimo, const std::string& maximo) {
  // Both halves of the union leave out a row that reverses another and a row that another
  // reverses. The branch is the transaction's, or else the member's for savings and the loan's for
  // payments.
  const std::string desde = "make_date(" + m.anio + ", " + m.mes + ", 1)";
  const std::string hasta = "(" + desde + " + interval '1 month' - interval '1 day')::date";
  // The ceiling is applied here to savings only. A payment's cash share is known only after the
  // union, so the outer select applies it there: a payment of 800,000 with 400,000 in cash still
  // belongs in a band up to 500,000. The floor can be tested early on the payment because the
  // share never exceeds it.
  const std::string tope = maximo.empty() ? "" : " and m.efectivo <= " + maximo;
  // A transaction's peso cash goes first to its savings deposits, then to its loan payments by
  // abonoid, each taking at most its own amount and never below 0. With 900,000 in cash, a deposit
  // of 200,000 and payments of 300,000 and 500,000, the first payment gets 300,000 and the second
  // the remaining 400,000. A payment without a transaction counts as 0 and falls below the floor.
  return "with o as (select 'M' as tipo, m.movimientoid as id, m.clienteid, m.fecha, m.efectivo "
         "from movimientoahorro m left join transaccion t on t.transaccionid = m.transaccionid "
         "left join cliente c on c.clienteid = m.clienteid where m.fecha between " + desde + " and " + hasta +
         " and m.reversoid = 0 and not exists (select 1 from movimientoahorro r where r.reversoid = "
         "m.movimientoid and r.reversoid > 0) and coalesce(t.sucursalid, c.sucursalid) = " + m.sucursal + " and m.efectivo >= " +
         minimo + tope + " union all select 'A', b.abonoid, b.clienteid, b.fecha, case when b.transaccionid > 0 "
         "then round(greatest(0, least("
         "b.importe, coalesce((select sum(t.importe) from tabulacion t join instrumento i on i.instrumentoid = "
         "t.instrumentoid where t.transaccionid = b.transaccionid and i.valor > 0 and i.moneda = 'MXN' and "
         "t.cantidad > 0), 0) - coalesce((select sum(x.efectivo) from movimientoahorro x where x.transaccionid = "
         "b.transaccionid and x.tipo = 'D' and x.reversoid = 0 and not exists (select 1 from movimientoahorro r "
         "where r.reversoid = x.movimientoid and r.reversoid > 0)), 0) - coalesce((select sum(e.importe) from abono e where "
         "e.transaccionid = b.transaccionid and e.abonoid < b.abonoid and e.tipo = 0 and e.reversoid = 0 and "
         "not exists (select 1 from abono r where r.reversoid = e.abonoid and r.reversoid > 0)), 0))), 2) else 0 end "
         "from (select b.abonoid, "
         "coalesce(nullif(b.clienteid, 0), p.clienteid) as clienteid, b.fecha, b.importe, b.transaccionid "
         "from abono b join prestamo p on p.prestamoid = b.prestamoid left join transaccion t on "
         "t.transaccionid = b.transaccionid where b.fecha between " + desde + " and " + hasta + " and b.tipo = 0 "
         "and b.reversoid = 0 and b.importe >= " + minimo + " and not exists (select 1 from abono r where "
         "r.reversoid = b.abonoid and r.reversoid > 0) and coalesce(t.sucursalid, p.sucursalid) = " + m.sucursal + ") b) "
         "select coalesce(c.clave::text, ''), " + kNombre + ", to_char(o.fecha, 'YYYY-MM-DD'), o.efectivo "
         "from o left join cliente c on c.clienteid = o.clienteid where o.efectivo >= " + minimo +
         (maximo.empty() ? "" : " and o.efectivo <= " + maximo) + " order by o.fecha, c.clave, o.tipo desc, o.id";
}

// One member's loan statement: the member's loans, then the statement of
// the one chosen from its delivery to today, with the branch's legend.
Par EstadoCuenta(const MuestraRegulatoria& m) {
  Par p;
  p.nombre = "Estado de cuenta del socio";
  p.llamadas = {"select * from fconsultaprestamosedocta('" + m.clave + "');",
                "SELECT * FROM festadocuentaxml(" + m.prestamoid + ", '" + m.entrega + "', '" + m.hoy + "', 1, 0);"};
  // The first select's debt leaves out instalments with estatus 1: of three of 1,000, one so
  // marked and one with 400 paid, 1,600 remains. In the second, the delivery adds the amount and
  // each payment takes off its capital: 10,000, then 9,000 after a payment of 1,000. The
  // delivery's orden 0 puts it ahead of payments on the same day. The running sum is taken before
  // the date filter, so lines outside the range still count in the balance.
  p.plano = {
      "select p.prestamoid, p.clienteid, btrim(coalesce(p.promotor, '')), coalesce(p.noprestamo, ''), "
      "p.fechaentrega, p.producto, coalesce(e.descripcion, ''), case when p.estatus in (3, 6) then "
      "coalesce((select sum(case when a.estatus = 1 then 0 else a.monto - a.capitalpagado end) from amortizacion "
      "a where a.prestamoid = p.prestamoid), 0.00) else 0.00 end from cliente c join prestamo p on p.clienteid = "
      "c.clienteid left join estatusprestamo e on e.estatusprestamoid = p.estatus where upper(btrim(c.clave)) = '" +
          m.clave + "' order by p.prestamoid",
      "with l as (select p.fechaentrega as fecha, 0 as orden, 0 as abonoid, p.monto as capital, 0.00 as interes, "
      "0.00 as moratorio, 0.00 as iva, 0.00 as gasto, p.monto as cambio from prestamo p where p.prestamoid = " +
          m.prestamoid + " union all select b.fecha, 1, b.abonoid, b.capital, b.interesnormal, b.interesmoratorio, "
          "b.iva, b.gastocobranza, -b.capital from abono b where b.prestamoid = " + m.prestamoid +
          " and b.reversoid = 0 and not exists (select 1 from abono r where r.reversoid = b.abonoid and r.reversoid > 0)), "
          "s as (select l.*, sum(l.cambio) over (order by l.fecha, l.orden, l.abonoid) as saldo from l) "
          "select p.noprestamo, p.monto, pa.descripcion, e.descripcion, c.clave, " + kNombre +
          ", su.nombre, su.leyendarecibo, string_agg('<tr><td>' || to_char(s.fecha, 'DD/MM/YYYY') || '</td><td>' || "
          "fformatoimporte(s.capital) || '</td><td>' || fformatoimporte(s.interes) || '</td><td>' || "
          "fformatoimporte(s.moratorio) || '</td><td>' || fformatoimporte(s.iva) || '</td><td>' || "
          "fformatoimporte(s.gasto) || '</td><td>' || fformatoimporte(s.capital + s.interes + s.moratorio + "
          "s.iva + s.gasto) || '</td><td>' || fformatoimporte(s.saldo) || '</td></tr>', '' order by s.fecha, "
          "s.orden, s.abonoid) from prestamo p left join productoa pa on pa.clave = p.producto left join "
          "estatusprestamo e on e.estatusprestamoid = p.estatus left join cliente c on c.clienteid = p.clienteid "
          "left join sucursal su on su.sucursalid = p.sucursalid cross join s where p.prestamoid = " +
          m.prestamoid + " and s.fecha between '" + m.entrega + "' and '" + m.hoy + "' group by p.prestamoid, "
          "pa.descripcion, e.descripcion, c.clienteid, su.sucursalid"};
  return p;
}

// The share capital of the branch's members in the month: each share
// contract's balance the day before the month and at its end, and the
// month's deposits and withdrawals, with the member's address.
Par ParteSocial(const MuestraRegulatoria& m) {
  const std::string desde = "make_date(" + m.anio + ", " + m.mes + ", 1)";
  const std::string fin = "(" + desde + " + interval '1 month' - interval '1 day')::date";
  Par p;
  p.nombre = "Parte social del mes";
  p.llamadas = {"select * from rpartesocial(" + m.sucursal + "," + m.anio + ", " + m.mes + ",0,0);"};
  // The opening balance is taken at the first of the month less one day. A contract is listed if
  // either balance is not 0 or it moved in the month, so 500 paid in and withdrawn still shows.
  // The lateral aggregate returns a row even without movements, which keeps quiet contracts, and
  // the left joins keep members whose address codes match nothing. A postal code of 1234 prints as
  // 01234, and the telephone is the first filled of home, mobile and work.
  p.plano = {
      "select cl.clave::text, fcobranzanombre(cl.personaid, cl.razonsocial, cl.paterno, cl.materno, cl.nombre), "
      "round(r.inicial, 2)::text, round(r.depositos, 2)::text, round(r.retiros, 2)::text, round(r.final, 2)::text, "
      "btrim(regexp_replace(cl.calle || ' ' || cl.noext || case when btrim(cl.noint) <> '' then ' INT. ' || "
      "cl.noint else '' end, '\\s+', ' ', 'g')), coalesce(co.nombre::text, ''), case when cl.cp > 0 then "
      "lpad(cl.cp::text, 5, '0') else '' end, coalesce(mu.nombre::text, ''), coalesce(es.nombre::text, ''), "
      "coalesce(lo.nombre::text, ''), cl.curp::text, cl.rfc::text, case when cl.sexo = 1 then 'FEMENINO' else "
      "'MASCULINO' end, coalesce(nullif(btrim(cl.telefonocasa), ''), nullif(btrim(cl.celular), ''), "
      "btrim(cl.telefonotrabajo)), coalesce(ec.descripcion::text, '') "
      "from (select c.contratoid, c.clienteid, c.nocontrato, " + SaldoAl(desde + " - 1") + " as inicial, " +
          SaldoAl(fin) + " as final, v.depositos, v.retiros, v.n from contrato c join productop p on p.clave = "
          "c.producto cross join lateral (select count(*) as n, coalesce(sum(x.monto) filter (where x.tipo = 'D'), "
          "0) as depositos, coalesce(sum(x.monto) filter (where x.tipo = 'R'), 0) as retiros from "
          "movimientoahorro x where x.contratoid = c.contratoid and x.fecha between " + desde + " and " + fin +
          ") v where p.clasificacionproductoid = 3 and c.sucursalid = " + m.sucursal + ") r "
          "join cliente cl on cl.clienteid = r.clienteid left join colonia co on co.coloniaid = cl.coloniaid "
          "left join municipio mu on mu.municipioid = cl.municipioid left join estado es on es.estadoid = "
          "cl.estadoid left join localidad lo on lo.localidadid = cl.localidadid left join estadocivil ec on "
          "ec.estadocivilid = cl.estadocivilid where r.inicial <> 0 or r.final <> 0 or r.n > 0 "
          "order by cl.clave, r.nocontrato, r.contratoid"};
  return p;
}

}  // namespace

std::vector<Par> ParesRegulatorios(PGconn* c) {
  const MuestraRegulatoria m = EligeMuestraRegulatoria(c);
  std::vector<Par> pares;
  pares.push_back(Depositos(m));
  // The whole argument list with its closing parenthesis and semicolon, ready to follow a
  // function's name. A one-digit month is padded, so 2025 and 3 give '2025-03-01'.
  const std::string rango = "(" + m.sucursal + ",'" + m.anio + "-" + (m.mes.size() < 2 ? "0" : "") + m.mes +
                            "-01', '" + Valor(c, "select (make_date(" + m.anio + ", " + m.mes +
                                                     ", 1) + interval '1 month' - interval '1 day')::date") +
                            "');";
  // Both ends of a band are included: exactly 500,000.00 is in the first, exactly 1,000,000.00 is
  // not in the second, and an empty maximum means no ceiling.
  pares.push_back({"Efectivo relevante del mes",
                   {"select * from refectivopfpld" + rango, "select * from refectivopfpldmayor" + rango},
                   {Efectivo(m, "300000.00", "500000.00"), Efectivo(m, "1000000.01", "")}});
  // The explicit std::string starts the concatenation, since a literal and kNombre cannot be
  // added. The month is a half-open range, so a time of day on its last day would still fall
  // inside. An alert whose transaction has no folios stays, as does one with a single folio not
  // cancelled among several.
  pares.push_back(
      {"Alertas del mes",
       {"select * from salertaspld(" + m.sucursal + ", " + m.anio + ", " + m.mes + ");"},
       {std::string("select a.fecha, coalesce(c.clave::text, ''), ") + kNombre +
        ", coalesce(nullif(btrim(a.descripcion), ''), a.regla::text), a.monto, coalesce(s.nombre::text, '') "
        "from alertapld a left join cliente c on c.clienteid = a.clienteid left join sucursal s on s.sucursalid = "
        "a.sucursalid where a.fecha >= make_date(" + m.anio + ", " + m.mes + ", 1) and a.fecha < (make_date(" +
        m.anio + ", " + m.mes + ", 1) + interval '1 month')::date and a.sucursalid = " + m.sucursal +
        // An operation undone at the cash desk (its folios all cancelled,
        // or a cancellation itself) raised no alert the report shows.
        " and not (exists (select 1 from folio f where f.transaccioncancelacion = a.transaccionid "
        "and f.transaccioncancelacion > 0) or (exists (select 1 from folio f where f.transaccionid = "
        "a.transaccionid) and not exists (select 1 from folio f where f.transaccionid = a.transaccionid "
        "and f.cancelado = 0)))"
        " order by a.fecha, a.alertapldid"}});
  pares.push_back(EstadoCuenta(m));
  pares.push_back(ParteSocial(m));
  return pares;
}
