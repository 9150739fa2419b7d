// Who writes a rule's tables, read off the catalogue. A function users may
// call (SECURITY DEFINER, executable by vesko_usuarios) writes a table when
// its body inserts, updates or deletes rows of it, or when something it
// sets going does: a helper it calls (a function users may not call), or a
// trigger that one of its writes fires (an insert fires the table's
// triggers on insert, a delete those on delete, an update those on update,
// a trigger on some columns only when the update sets one of them),
// followed through the helpers and triggers of each in turn. A function
// users may call is a writer in its own name, so the walk stops at it.
//
// A rule's walk names the tables the rule keeps and those it reads to
// decide: a table whole ("amortizacion": every write of it), or by the
// columns the rule reads ("prestamo(estatus monto)": the loans' inserts and
// deletes, and the updates that set their status or amount; "prestamo()":
// its inserts and deletes alone). A writer of any of them is a writer for
// the rule. Its test keeps a table of cases (the function called on a row
// in each state), records what each call came to (Llamada), and hands them
// to FaltanCasos with the rule's own words: a writer counts as covered only
// by a call that reached the rule, taken or refused in the rule's words; a
// call refused for anything else (a permission, a row that is not there,
// another rule) covers nothing. A writer added later, or one nobody thought
// of, is named until it has its case.
#pragma once

#include <regex>
#include <set>
#include <string>
#include <vector>

// The start of the walks' queries, ending in a comma (the query goes on):
//   fun(oid, nombre, prosrc, usuario): the functions of schema public,
//     trigger functions too, each saying whether users may call it;
//   escribe(oid, tabla, verbo, asigna): each write in a function's body,
//     its verb ('i', 'u', 'd') and, for an update, the text of what it sets;
//   sigue(de, a): what a function sets going: the helpers it names, and the
//     triggers its writes fire;
//   alcanza(de, a): from each function users may call, every function it
//     sets going, itself included.
inline std::string SqlGrafoEscritura() {
  // An update sets a column when its SET list assigns it, plainly or
  // through the table's alias; the list ends at its own WHERE, once what
  // its parentheses hold (a subquery's WHERE among it) is set aside.
  const std::string asigna = "'(^|[^A-Za-z0-9_.])([A-Za-z_][A-Za-z0-9_]*\\.)?' || a.attname || '\\s*='";
  std::string lista = "coalesce(m[8], '')";
  for (int i = 0; i < 6; ++i) lista = "regexp_replace(" + lista + ", '\\([^()]*\\)', '()', 'g')";
  return "with recursive fun as ("
         "  select p.oid, p.proname::text as nombre, p.prosrc,"
         "         p.prosecdef and has_function_privilege('vesko_usuarios', p.oid, 'EXECUTE') as usuario"
         "    from pg_proc p"
         "   where p.pronamespace = 'public'::regnamespace and p.prokind in ('f', 'p')),"
         " llama as ("
         "  select distinct f.oid as de, g.oid as a"
         "    from fun f"
         "    cross join lateral (select distinct lower(m[1]) as nombre"
         "                          from regexp_matches(f.prosrc, '([A-Za-z_][A-Za-z0-9_]*)\\s*\\(', 'g') m) c"
         "    join fun g on g.nombre = c.nombre and not g.usuario and g.oid <> f.oid),"
         " escribe as ("
         "  select f.oid, c.oid as tabla, lower(left(m[1], 1)) as verbo,"
         "         regexp_replace(" + lista + ", '\\mwhere\\M.*$', '', 'i') as asigna"
         "    from fun f"
         "   cross join lateral regexp_matches(f.prosrc, '\\m(insert\\s+into|update|delete\\s+from)\\s+(only\\s+)?"
         "(public\\.)?([A-Za-z_][A-Za-z0-9_]*)((\\s+as)?(\\s+[A-Za-z_][A-Za-z0-9_]*)?\\s+set\\s+([^;]*))?', 'gi') m"
         "    join pg_class c on c.relnamespace = 'public'::regnamespace and c.relkind = 'r'"
         "     and c.relname = lower(m[4])),"
         " dispara as ("
         "  select distinct e.oid as de, t.tgfoid as a"
         "    from escribe e join pg_trigger t on t.tgrelid = e.tabla and not t.tgisinternal"
         "   where t.tgtype & (case e.verbo when 'i' then 4 when 'd' then 8 else 16 end) <> 0"
         "     and (e.verbo <> 'u' or t.tgattr::text = '' or exists ("
         "          select 1 from pg_attribute a where a.attrelid = t.tgrelid and a.attnum = any(t.tgattr)"
         "             and e.asigna ~* (" + asigna + ")))),"
         " sigue as (select de, a from llama union select de, a from dispara),"
         " alcanza(de, a) as ("
         "  select oid, oid from fun where usuario"
         "  union"
         "  select x.de, s.a from alcanza x join sigue s on s.de = x.a),";
}

// The query that lists, by name, the writers of a rule's tables, each
// "tabla" or "tabla(columna ...)" (above).
inline std::string SqlEscritores(const std::vector<std::string>& tablas) {
  std::string lee;
  for (const std::string& t : tablas) {
    const size_t p = t.find('(');
    std::string columnas = "null::text[]";
    if (p != std::string::npos) {
      columnas = "array[]::text[]";
      std::string lista = t.substr(p + 1, t.find(')', p) - p - 1), nombres;
      size_t i = 0;
      while ((i = lista.find_first_not_of(' ', i)) != std::string::npos) {
        const size_t fin = lista.find(' ', i);
        nombres += (nombres.empty() ? "'" : ", '") + lista.substr(i, fin - i) + "'";
        i = fin;
      }
      if (!nombres.empty()) columnas = "array[" + nombres + "]::text[]";
    }
    lee += std::string(lee.empty() ? "" : ", ") + "('" + t.substr(0, p) + "', " + columnas + ")";
  }
  return SqlGrafoEscritura() +
         " lee(tabla, columnas) as (select to_regclass('public.' || t)::oid, c from (values " + lee + ") v(t, c))"
         " select distinct f.nombre"
         "   from alcanza x join escribe e on e.oid = x.a join fun f on f.oid = x.de"
         "   join lee l on l.tabla = e.tabla"
         "  where f.usuario and (l.columnas is null or e.verbo <> 'u' or exists ("
         "         select 1 from unnest(l.columnas) k"
         "          where e.asigna ~* ('(^|[^A-Za-z0-9_.])([A-Za-z_][A-Za-z0-9_]*\\.)?' || k || '\\s*=')))"
         "  order by 1";
}

// The query that lists, by name, every table of schema public that users
// write: those a function users may call writes, itself, through the
// helpers it calls or through the triggers its writes fire (a loan's
// schedule and log, a member's status history). Whatever a user can make
// fail with a rule of its table is in it.
inline std::string SqlTablasEscritas() {
  return SqlGrafoEscritura() +
         " escrita as (select distinct e.tabla from alcanza x join escribe e on e.oid = x.a)"
         " select tabla::regclass::text from escrita order by 1";
}

// One call of a table of cases and what came of it: the server's refusal
// as the test read it ("" when the call was taken).
struct Llamada {
  std::string sql;
  std::string error;
};

// The functions a call names: every name followed by "(" in its text.
inline std::set<std::string> FuncionesLlamadas(const std::string& sql) {
  static const std::regex nombre("([A-Za-z_][A-Za-z0-9_]*)\\s*\\(");
  std::set<std::string> nombres;
  for (std::sregex_iterator i(sql.begin(), sql.end(), nombre), fin; i != fin; ++i) {
    std::string n = (*i)[1].str();
    for (char& ch : n) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    nombres.insert(n);
  }
  return nombres;
}

// A text of the tests (UTF-8) as a session whose client encoding is
// LATIN1 reads it back.
inline std::string Latin1DeUtf8(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if ((c == 0xC2 || c == 0xC3) && i + 1 < s.size()) {
      out += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(s[++i]) & 0x3F));
    } else {
      out += s[i];
    }
  }
  return out;
}

// Whether a call's outcome is the rule's: taken, or refused in one of the
// rule's words (parts of its refusals, in UTF-8).
inline bool AlcanzaLaRegla(const Llamada& llamada, const std::vector<std::string>& palabras) {
  if (llamada.error.empty()) return true;
  for (const std::string& p : palabras)
    if (llamada.error.find(p) != std::string::npos || llamada.error.find(Latin1DeUtf8(p)) != std::string::npos)
      return true;
  return false;
}

// The writers of the rule's tables (the rows of SqlEscritores) that no
// call reached the rule with: each is covered only by a call that names it
// and was taken, or refused in one of `palabras`.
inline std::vector<std::string> FaltanCasos(const std::vector<std::vector<std::string>>& escritores,
                                            const std::vector<Llamada>& llamadas,
                                            const std::vector<std::string>& palabras) {
  std::set<std::string> cubiertos;
  for (const Llamada& l : llamadas)
    if (AlcanzaLaRegla(l, palabras))
      for (const std::string& n : FuncionesLlamadas(l.sql)) cubiertos.insert(n);
  std::vector<std::string> faltan;
  for (const auto& fila : escritores)
    if (!fila.empty() && !cubiertos.count(fila[0])) faltan.push_back(fila[0]);
  return faltan;
}
