/*
 * Chooses sample values from the data at hand and builds from them the SQL texts that the
 * benchmarks run. EligeMuestra fills a Muestra through Valor, one query after another; Operaciones
 * turns it into pairs of calls and plain selects, and LlamadasRegistro into the texts that
 * register a transaction. The values are pasted into the texts as they are, so both sides of a
 * pair ask for the same branch, month, member or loan. Apart from the small queries Valor makes,
 * nothing is run here: the texts are returned to the caller.
 */
#include "llamadas.h"

#include <iostream>

// Returns the first cell as text. A failed query is printed on standard error and gives an empty
// text, the same as a query without rows; nothing is thrown.
std::string Valor(PGconn* c, const std::string& sql) {
  PGresult* res = PQexec(c, sql.c_str());
  std::string v = PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) > 0 ? PQgetvalue(res, 0, 0) : "";
  if (PQresultStatus(res) != PGRES_TUPLES_OK) std::cerr << "FALLA " << sql << ": " << PQresultErrorMessage(res);
  PQclear(res);
  return v;
}

// The order of the queries matters: the day and the member depend on the branch, and the key, loan
// and contract depend on the member. If one of those comes out empty, the texts built on it lack
// an operand, fail and leave their fields empty too. The name fragment is the five-letter
// beginning whose number of members is nearest to a hundredth of them all, the first in order on a
// tie: with 20000 members, the one nearest to 200.
Muestra EligeMuestra(PGconn* c) {
  Muestra m;
  // The branch with the most cash movements, and the latest full month.
  m.sucursal = Valor(c, "select c.sucursalid from contrato c join movimientoahorro x using (contratoid) "
                     "where x.fecha >= current_date - 30 group by 1 order by count(*) desc, 1 limit 1");
  // Year and month both come from the date already moved back, so in January 2024 they give 2023
  // and 12.
  m.anio = Valor(c, "select extract(year from date_trunc('month', current_date) - interval '1 month')::int");
  m.mes = Valor(c, "select extract(month from date_trunc('month', current_date) - interval '1 month')::int");
  // The busiest day of that branch in the last month.
  m.dia = Valor(c, "select f.fecha from folio f where f.sucursalid = " + m.sucursal +
                " and f.fecha >= current_date - 30 group by 1 order by count(*) desc, 1 limit 1");
  // A member of the branch with a loan in force and a savings contract,
  // who has not left (a member in BAJA takes no deposit).
  m.clienteid = Valor(c, "select p.clienteid from prestamo p join contrato c on c.clienteid = p.clienteid "
                      "join productop pp on pp.clave = c.producto and pp.aceptadepositos = 1 "
                      "join cliente k on k.clienteid = p.clienteid and k.estatusclienteid <> 3 "
                      "where p.estatus = 3 and p.sucursalid = " + m.sucursal +
                      " and c.estatuscontratoid in (1, 4) order by p.prestamoid desc limit 1");
  m.clave = Valor(c, "select clave from cliente where clienteid = " + m.clienteid);
  // The member's loan in force with the highest number, whichever branch it belongs to.
  m.prestamoid = Valor(c, "select max(prestamoid) from prestamo where estatus = 3 and clienteid = " + m.clienteid);
  // The query that chose the member asked for such a contract but did not return it, so the
  // conditions on status and product are repeated here.
  m.contratoid = Valor(c, "select min(c.contratoid) from contrato c join productop pp on pp.clave = c.producto "
                       "and pp.aceptadepositos = 1 where c.estatuscontratoid in (1, 4) and c.clienteid = " +
                       m.clienteid);
  // The deposit call takes the contract and its product as separate arguments, so the product is
  // read from that same contract.
  m.producto = Valor(c, "select producto from contrato where contratoid = " + m.contratoid);
  // The first five letters of the most common given name.
  m.fragmento = Valor(c, "select n from (select left(fclavebusqueda(split_part(nombre, ' ', 1)), 5) as n, "
                         "count(*) as k from cliente group by 1) x where length(n) = 5 order by abs(k - "
                         "(select count(*) / 100 from cliente)), n limit 1");
  return m;
}

// The plain selects return the same rows and columns as the calls, with
// the same joins and expressions, written as one would by hand.
std::vector<Par> Operaciones(PGconn* c, const Muestra& m) {
  // The date is fixed as text once, for the calls that take a date. The plain selects use
  // current_date, so the two sides agree while the day does not change.
  const std::string hoy = Valor(c, "select current_date::text");
  const std::string desde = "make_date(" + m.anio + ", " + m.mes + ", 1)";
  // The month runs from its first day up to, but not including, the first of the next: for
  // December 2023, from 2023-12-01 to before 2024-01-01. Adding an interval to a date gives a
  // timestamp, hence the cast.
  const std::string hasta = "(" + desde + " + interval '1 month')::date";
  // A member as the search lists it: the first group and the status by name.
  const std::string socio =
      "select c.clave, case when c.personaid = 2 and btrim(c.razonsocial) <> '' then c.razonsocial "
      "else c.nombre end, c.paterno, c.materno, coalesce((select gr.nombre from integrante i join grupo gr "
      "on gr.grupoid = i.grupoid where i.clienteid = c.clienteid order by i.integranteid limit 1), ''), "
      "coalesce(e.descripcion, '') from cliente c left join estatuscliente e on e.estatusclienteid = "
      "c.estatusclienteid where ";
  // Both searches end with this order; the key and the id at the end settle the order of members
  // with the same name.
  const std::string orden = " order by c.paterno, c.materno, c.nombre, c.clave, c.clienteid";
  // The business name when personaid is 2 and it is not blank; otherwise surnames and given name
  // with runs of blanks reduced to one, so that an empty second surname leaves no double space:
  // "LOPEZ", "" and "ANA" give "LOPEZ ANA".
  const std::string nombre =
      "case when c.personaid = 2 and btrim(c.razonsocial) <> '' then c.razonsocial::text else "
      "btrim(regexp_replace(c.paterno || ' ' || c.materno || ' ' || c.nombre, '\\s+', ' ', 'g')) end";
  // A loan as the loan lists show it.
  const std::string prestamo =
      "select p.prestamoid, p.nosolicitud, p.noprestamo, case when p.fecha > date '1900-01-01' then p.fecha end, "
      "coalesce(e.descripcion, ''), coalesce(c.clave, ''), coalesce(" + nombre + ", ''), p.monto, "
      "case when p.integranteid > 0 then 'GRUPAL' else 'INDIVIDUAL' end from prestamo p "
      "left join estatusprestamo e on e.estatusprestamoid = p.estatus left join cliente c on c.clienteid = "
      "p.clienteid where ";
  std::vector<Par> pares;
  // The fragment was taken from fclavebusqueda's result, so it is compared with that function's
  // result on both name columns. It may appear anywhere in the name, not only at its start.
  pares.push_back({"Socio por nombre",
                   {"select * from sbusquedacliente('', '" + m.fragmento + "', '',' ', '');"},
                   {socio + "(fclavebusqueda(c.nombre) like '%" + m.fragmento +
                    "%' or fclavebusqueda(c.razonsocial) like '%" + m.fragmento + "%')" + orden}});
  // Two calls and their two selects, in the same order: a search by the beginning of the key,
  // where A12 also finds A120, and an exact match.
  pares.push_back({"Socio por clave",
                   {"select * from sbusquedacliente('" + m.clave + "', '', '',' ', '');",
                    "SELECT * from fclientexclave('" + m.clave + "');"},
                   {socio + "fclavebusqueda(c.clave) like '" + m.clave + "%'" + orden,
                    "select c.clienteid, " + nombre + " from cliente c where upper(btrim(c.clave)) = '" + m.clave +
                        "' order by c.clienteid"}});
  // The select compares the date column itself with the two bounds instead of extracting its year
  // and month, so an index on the column can serve.
  pares.push_back({"Expedientes del mes",
                   {"select * from scliente(" + m.anio + "," + m.mes + ");"},
                   {"select * from vcliente where fechasolicitud >= " + desde + " and fechasolicitud < " + hasta +
                    " order by clienteid"}});
  // The text in `prestamo` ends in "where ", so whoever uses it must add a condition right after
  // it.
  pares.push_back({"Prestamos del mes",
                   {"select * from sprestamogrid(" + m.sucursal + ", " + m.anio + ", " + m.mes + ");"},
                   {prestamo + "p.sucursalid = " + m.sucursal + " and p.fecha >= " + desde + " and p.fecha < " + hasta +
                    " order by p.prestamoid"}});
  pares.push_back({"Prestamos del socio",
                   {"select * from sprestamogridcliente(0, '" + m.clave + "');"},
                   {prestamo + "upper(btrim(c.clave)) = '" + m.clave + "' order by p.prestamoid"}});
  // What the member owes and holds: the instalments still owed of each
  // loan, and each contract's last movement up to today.
  const std::string debe =
      "sum(a.monto - a.capitalpagado) filter (where a.estatus = 0), "
      "sum(a.monto - a.capitalpagado) filter (where a.estatus = 0 and a.fecha <= current_date), "
      "sum(a.interes - a.interespagado - a.interesbonificado) filter (where a.estatus = 0 and a.fecha <= "
      "current_date), sum(a.moratoriodevengado) filter (where a.estatus = 0), "
      "sum(greatest(round((a.interes + a.moratoriodevengado) * s.tasaiva::numeric / 100, 2) - a.ivapagado, 0)) "
      "filter (where a.estatus = 0 and a.fecha <= current_date)";
  // The tables behind `debe`, whose expressions use the aliases a and s: it can only be used with
  // this text. A loan without instalments drops out through the inner join. In the tax column,
  // interest and arrears of 100 at a rate of 16 with 10 already paid leave 6, and greatest keeps
  // an overpaid instalment from subtracting from the others.
  const std::string prestamos =
      " from prestamo p join productoa pa on pa.clave = p.producto join sucursal s on s.sucursalid = p.sucursalid "
      "left join formula f on f.formulaid = pa.formulagastocobranza "
      "join amortizacion a on a.prestamoid = p.prestamoid ";
  // Three calls against three selects: the member's loans in any status, the balance of each
  // contract up to today, and the loans in status 3 or 6. Grouping by p.prestamoid is enough for
  // the other columns of p because it is the table's key; a description from another table has to
  // be named in the group by as well.
  pares.push_back(
      {"Consulta de saldos",
       {"select * from fconsultaprestamos(" + m.clienteid + ");",
        "select * from sconsultasaldod(" + m.clienteid + ", cast('" + hoy + "' as date));",
        "select * from sconsultasaldoprestamos(" + m.clienteid + ",'" + hoy + "');"},
       {"select p.prestamoid, p.clienteid, p.promotor, p.noprestamo, p.fechaentrega, p.producto, e.descripcion, " +
            debe + prestamos + "join estatusprestamo e on e.estatusprestamoid = p.estatus where p.clienteid = " +
            m.clienteid + " group by p.prestamoid, e.descripcion order by p.prestamoid",
        "select c.contratoid, c.producto, pp.descripcion || ' ' || c.nocontrato, coalesce((select x.saldo from "
        "movimientoahorro x where x.contratoid = c.contratoid and x.fecha <= current_date order by x.fecha desc, "
        "x.movimientoid desc limit 1), 0) from contrato c join productop pp on pp.clave = c.producto "
        "where c.clienteid = " + m.clienteid + " order by c.contratoid",
        "select p.prestamoid, p.noprestamo, coalesce(p.fechadispersion, p.fechaentrega), p.fechavencimiento, "
        "p.producto, pa.descripcion, " + debe + prestamos + "where p.clienteid = " + m.clienteid +
            " and p.estatus in (3, 6) group by p.prestamoid, pa.descripcion order by p.prestamoid"}});
  // The days count from the last payment or, if there is none, from the dispersal and then the
  // delivery date: no payment and a dispersal ten days ago give 10.
  pares.push_back({"Calculo de abono",
                   {"select * from scalculoabono(" + m.prestamoid + ",'" + hoy + "');"},
                   {"select p.prestamoid, " + debe + ", p.fechaultimoabono, current_date - coalesce("
                    "p.fechaultimoabono, p.fechadispersion, p.fechaentrega)" + prestamos + "where p.prestamoid = " +
                    m.prestamoid + " group by p.prestamoid"}});
  // One argument list for the three reports, so that they read the same branch and day.
  const std::string corte = "(" + m.sucursal + ", '" + m.dia + "', '')";
  // The day's folios of the branch (those of the transactions made there).
  const std::string folios = "select f.folioid, f.serie, f.numero, f.tipo, f.transaccionid from folio f "
                             "where f.sucursalid = " + m.sucursal + " and f.fecha = '" + m.dia +
                             "' and f.cancelado = 0";
  // The day's lines once for the summary, once for the detail (as the
  // calls read them), and the count of the day's transactions.
  const std::string lineas =
      "with f as (" + folios + ") select m.producto, m.tipo, m.monto, f.serie, f.numero, cl.clave from f "
      "join movimientoahorro m on m.folioid = f.folioid and m.reversoid = 0 join cliente cl on cl.clienteid = "
      "m.clienteid union all select p.producto, 'A', b.total, f.serie, f.numero, cl.clave from f join abono b "
      "on b.transaccionid = f.transaccionid and b.tipo = 0 and b.reversoid = 0 join prestamo p on p.prestamoid = "
      "b.prestamoid join cliente cl on cl.clienteid = b.clienteid order by 1, 4, 5";
  // The tabulation lines are chosen with "in" and not with a join: a transaction with two folios
  // would otherwise have its amounts added twice.
  pares.push_back({"Corte de caja",
                   {"select * from rcortecajaresumen" + corte + ";", "select * from rcortecajatabulacion" + corte + ";",
                    "select * from rcortecajadetalle" + corte + ";"},
                   {lineas,
                    "select t.instrumentoid, sum(t.cantidad), sum(t.importe) from tabulacion t where t.transaccionid "
                    "in (select transaccionid from (" + folios + ") f) group by 1 order by 1",
                    lineas}});
  // Two tables with the same columns, joined to the policy line through movipolizacargo in the
  // first and movipolizaabono in the second. The left joins keep movements without a policy. The
  // order is given by position, date and then id, because it applies to the whole union.
  pares.push_back(
      {"Movimientos de banco del mes",
       {"select * from smovibanco(" + m.sucursal + "," + m.anio + "," + m.mes + ",'','');"},
       {"select m.movibancoid, m.sucursalid, m.fecha, m.serie, p.tipo, p.numero, m.tipomovimiento, m.numero, "
        "m.beneficiario, l.referencia, m.importe from movibanco m join chequera c on c.chequeraid = m.chequeraid "
        "left join poliza p on p.polizaid = m.polizaid left join movipoliza l on l.movipolizaid = "
        "m.movipolizacargo where m.sucursalid = " + m.sucursal + " and m.fecha >= " + desde + " and m.fecha < " +
            hasta + " and m.cancelado = 0 union all select m.movibancoid, m.sucursalid, m.fecha, m.serie, p.tipo, "
        "p.numero, m.tipomovimiento, m.numero, m.beneficiario, l.referencia, m.importe from movibancor m join "
        "chequera c on c.chequeraid = m.chequeraid left join poliza p on p.polizaid = m.polizaid left join "
        "movipoliza l on l.movipolizaid = m.movipolizaabono where m.sucursalid = " + m.sucursal +
            " and m.fecha >= " + desde + " and m.fecha < " + hasta + " and m.cancelado = 0 order by 3, 1"}});
  return pares;
}

// The texts must run in this order on one connection: the deposit and the payment take their
// transaction from currval, which PostgreSQL refuses until the sequence has been advanced in the
// same session, and that is left to the first call. currval returns a bigint, hence the casts to
// int.
std::vector<std::string> LlamadasRegistro(const Muestra& m) {
  return {"select * from utransaccionid(1);", "SELECT * FROM ffacturasiguiente('ADM');",
          "select * from fdeposito(currval('transaccion_seq')::int, " + m.clienteid + ", 0, " + m.contratoid +
              ", 'ADM', current_date, '" + m.producto + "', 100, 100, 'DEPOSITO');",
          "select * from fabonoprestamo(currval('transaccion_seq')::int, " + m.clienteid + ", 0, 0, " +
              m.prestamoid + ", 'ADM', current_date, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, '');"};
}
