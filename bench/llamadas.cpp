#include "llamadas.h"

#include <iostream>

std::string Valor(PGconn* c, const std::string& sql) {
  PGresult* res = PQexec(c, sql.c_str());
  std::string v = PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) > 0 ? PQgetvalue(res, 0, 0) : "";
  if (PQresultStatus(res) != PGRES_TUPLES_OK) std::cerr << "FALLA " << sql << ": " << PQresultErrorMessage(res);
  PQclear(res);
  return v;
}

Muestra EligeMuestra(PGconn* c) {
  Muestra m;
  // The branch with the most cash movements, and the latest full month.
  m.sucursal = Valor(c, "select c.sucursalid from contrato c join movimientoahorro x using (contratoid) "
                     "where x.fecha >= current_date - 30 group by 1 order by count(*) desc, 1 limit 1");
  m.anio = Valor(c, "select extract(year from date_trunc('month', current_date) - interval '1 month')::int");
  m.mes = Valor(c, "select extract(month from date_trunc('month', current_date) - interval '1 month')::int");
  // The busiest day of that branch in the last month.
  m.dia = Valor(c, "select f.fecha from folio f join usuario u on u.serie = f.serie where u.sucursalid = " +
                m.sucursal + " and f.fecha >= current_date - 30 group by 1 order by count(*) desc, 1 limit 1");
  // A member of the branch with a loan in force and a savings contract.
  m.clienteid = Valor(c, "select p.clienteid from prestamo p join contrato c on c.clienteid = p.clienteid "
                      "join productop pp on pp.clave = c.producto and pp.aceptadepositos = 1 "
                      "where p.estatus = 3 and p.sucursalid = " + m.sucursal +
                      " and c.estatuscontratoid in (1, 4) order by p.prestamoid desc limit 1");
  m.clave = Valor(c, "select clave from cliente where clienteid = " + m.clienteid);
  m.prestamoid = Valor(c, "select max(prestamoid) from prestamo where estatus = 3 and clienteid = " + m.clienteid);
  m.contratoid = Valor(c, "select min(c.contratoid) from contrato c join productop pp on pp.clave = c.producto "
                       "and pp.aceptadepositos = 1 where c.estatuscontratoid in (1, 4) and c.clienteid = " +
                       m.clienteid);
  m.producto = Valor(c, "select producto from contrato where contratoid = " + m.contratoid);
  // The first five letters of the most common given name.
  m.fragmento = Valor(c, "select left(split_part(nombre, ' ', 1), 5) from cliente group by 1 "
                      "order by count(*) desc, 1 limit 1");
  return m;
}

std::vector<Par> Operaciones(PGconn* c, const Muestra& m) {
  const std::string hoy = Valor(c, "select current_date::text");
  const std::string desde = "make_date(" + m.anio + ", " + m.mes + ", 1)";
  const std::string hasta = "(" + desde + " + interval '1 month')::date";
  std::vector<Par> pares;
  pares.push_back(
      {"Socio por nombre",
       {"select * from sbusquedacliente('', '" + m.fragmento + "', '',' ', '');"},
       {"select c.clave, c.nombre, c.paterno, c.materno, c.estatusclienteid from cliente c "
        "where fclavebusqueda(c.nombre) like '%" + m.fragmento + "%' "
        "order by c.paterno, c.materno, c.nombre, c.clave, c.clienteid"}});
  pares.push_back({"Socio por clave",
                   {"select * from sbusquedacliente('" + m.clave + "', '', '',' ', '');",
                    "SELECT * from fclientexclave('" + m.clave + "');"},
                   {"select c.clave, c.nombre, c.paterno, c.materno, c.estatusclienteid from cliente c "
                    "where fclavebusqueda(c.clave) like '" + m.clave + "%'",
                    "select clienteid, paterno, materno, nombre from cliente where upper(btrim(clave)) = '" +
                        m.clave + "'"}});
  pares.push_back({"Expedientes del mes",
                   {"select * from scliente(" + m.anio + "," + m.mes + ");"},
                   {"select * from cliente where fechasolicitud >= " + desde + " and fechasolicitud < " + hasta +
                    " order by clienteid"}});
  pares.push_back({"Prestamos del mes",
                   {"select * from sprestamogrid(" + m.sucursal + ", " + m.anio + ", " + m.mes + ");"},
                   {"select p.prestamoid, p.nosolicitud, p.noprestamo, p.fecha, p.estatus, c.clave, c.paterno, "
                    "c.materno, c.nombre, p.monto from prestamo p left join cliente c on c.clienteid = p.clienteid "
                    "where p.sucursalid = " + m.sucursal + " and p.fecha >= " + desde + " and p.fecha < " + hasta +
                    " order by p.prestamoid"}});
  pares.push_back({"Prestamos del socio",
                   {"select * from sprestamogridcliente(0, '" + m.clave + "');"},
                   {"select p.prestamoid, p.nosolicitud, p.noprestamo, p.fecha, p.estatus, c.clave, c.paterno, "
                    "c.materno, c.nombre, p.monto from prestamo p join cliente c on c.clienteid = p.clienteid "
                    "where upper(btrim(c.clave)) = '" + m.clave + "' order by p.prestamoid"}});
  pares.push_back(
      {"Consulta de saldos",
       {"select * from fconsultaprestamos(" + m.clienteid + ");",
        "select * from sconsultasaldod(" + m.clienteid + ", cast('" + hoy + "' as date));",
        "select * from sconsultasaldoprestamos(" + m.clienteid + ",'" + hoy + "');"},
       {"select p.prestamoid, p.producto, p.estatus, sum(a.monto - a.capitalpagado) from prestamo p "
        "join amortizacion a on a.prestamoid = p.prestamoid where p.clienteid = " + m.clienteid +
        " group by p.prestamoid order by p.prestamoid",
        "select c.contratoid, c.producto, c.nocontrato, (select x.saldo from movimientoahorro x "
        "where x.contratoid = c.contratoid order by x.movimientoid desc limit 1) from contrato c "
        "where c.clienteid = " + m.clienteid + " order by c.contratoid",
        "select p.prestamoid, p.noprestamo, sum(a.monto - a.capitalpagado), sum(a.interes - a.interespagado) "
        "filter (where a.fecha <= current_date), sum(a.iva - a.ivapagado) filter (where a.fecha <= current_date) "
        "from prestamo p join amortizacion a on a.prestamoid = p.prestamoid where p.clienteid = " +
            m.clienteid + " and p.estatus in (3, 6) group by p.prestamoid order by p.prestamoid"}});
  pares.push_back({"Calculo de abono",
                   {"select * from scalculoabono(" + m.prestamoid + ",'" + hoy + "');"},
                   {"select prestamoid, sum(monto - capitalpagado), sum(monto - capitalpagado) filter (where fecha "
                    "<= current_date), sum(interes - interespagado) filter (where fecha <= current_date), "
                    "sum(iva - ivapagado) filter (where fecha <= current_date) from amortizacion where prestamoid = " +
                    m.prestamoid + " group by prestamoid"}});
  const std::string corte = "(" + m.sucursal + ", '" + m.dia + "', '')";
  pares.push_back(
      {"Corte de caja",
       {"select * from rcortecajaresumen" + corte + ";", "select * from rcortecajatabulacion" + corte + ";",
        "select * from rcortecajadetalle" + corte + ";"},
       {"select f.serie, f.numero, m.producto, m.tipo, m.monto from folio f join usuario u on u.serie = f.serie "
        "join movimientoahorro m on m.folioid = f.folioid where u.sucursalid = " + m.sucursal +
            " and f.fecha = '" + m.dia + "' order by m.producto",
        "select t.instrumentoid, sum(t.cantidad), sum(t.importe) from tabulacion t where t.transaccionid in "
        "(select f.transaccionid from folio f join usuario u on u.serie = f.serie where u.sucursalid = " +
            m.sucursal + " and f.fecha = '" + m.dia + "') group by 1 order by 1",
        "select f.serie, f.numero, m.producto, m.tipo, m.monto, b.factura, b.capital, b.interesnormal from folio f "
        "join usuario u on u.serie = f.serie left join movimientoahorro m on m.folioid = f.folioid "
        "left join abono b on b.transaccionid = f.transaccionid where u.sucursalid = " + m.sucursal +
            " and f.fecha = '" + m.dia + "' order by f.serie, f.numero"}});
  pares.push_back({"Movimientos de banco del mes",
                   {"select * from smovibanco(" + m.sucursal + "," + m.anio + "," + m.mes + ",'','');"},
                   {"select m.movibancoid, m.sucursalid, m.fecha, m.serie, m.tipomovimiento, m.numero, "
                    "m.beneficiario, m.importe from movibanco m where m.sucursalid = " + m.sucursal +
                    " and m.fecha >= " + desde + " and m.fecha < " + hasta + " and m.cancelado = 0 "
                    "union all select r.movibancoid, r.sucursalid, r.fecha, r.serie, r.tipomovimiento, r.numero, "
                    "r.beneficiario, r.importe from movibancor r where r.sucursalid = " + m.sucursal +
                    " and r.fecha >= " + desde + " and r.fecha < " + hasta + " and r.cancelado = 0 order by 3, 1"}});
  return pares;
}


std::vector<std::string> LlamadasRegistro(const Muestra& m) {
  return {"select * from utransaccionid(1);", "SELECT * FROM ffacturasiguiente('ADM');",
          "select * from fdeposito(currval('transaccion_seq')::int, " + m.clienteid + ", 0, " + m.contratoid +
              ", 'ADM', current_date, '" + m.producto + "', 100, 100, 'DEPOSITO');",
          "select * from fabonoprestamo(currval('transaccion_seq')::int, " + m.clienteid + ", 0, 0, " +
              m.prestamoid + ", 'ADM', current_date, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, '');"};
}
