// Who writes a rule's tables, read off the catalogue: the functions users
// may call (SECURITY DEFINER, executable by vesko_usuarios) whose body
// inserts, updates or deletes rows of one of the tables, or calls a helper
// (a function users may not call) that does, followed through the helpers
// it calls in turn. A function users may call is a writer in its own name,
// so the walk stops at it.
//
// A rule's test keeps a table of cases (the function called on a row in
// each state, refused or taken as the rule says) and hands the calls of
// that table to FaltanCasos: a writer added later, or one nobody thought
// of, is named until it has its case.
#pragma once

#include <regex>
#include <set>
#include <string>
#include <vector>

// The start of the walks' queries: `fun`, the functions of schema public
// (trigger functions too when `conTriggers`), each saying whether users
// may call it, and `llama`, which helper (a function users may not call)
// each one names in its body. Ends in a comma: the query goes on.
inline std::string SqlFuncionesQueLlaman(bool conTriggers) {
  return std::string(
             "with recursive fun as ("
             "  select p.oid, p.proname::text as nombre, p.prosrc,"
             "         p.prosecdef and has_function_privilege('vesko_usuarios', p.oid, 'EXECUTE') as usuario"
             "    from pg_proc p"
             "   where p.pronamespace = 'public'::regnamespace and p.prokind in ('f', 'p')") +
         (conTriggers ? "" : " and p.prorettype <> 'trigger'::regtype") +
         "),"
         " llama as ("
         "  select distinct f.oid as de, g.oid as a"
         "    from fun f"
         "    cross join lateral (select distinct lower(m[1]) as nombre"
         "                          from regexp_matches(f.prosrc, '([A-Za-z_][A-Za-z0-9_]*)\\s*\\(', 'g') m) c"
         "    join fun g on g.nombre = c.nombre and not g.usuario and g.oid <> f.oid),";
}

// The query that lists, by name, the writers of `tablas`.
inline std::string SqlEscritores(const std::vector<std::string>& tablas) {
  std::string alternativas;
  for (const std::string& t : tablas) alternativas += (alternativas.empty() ? "" : "|") + t;
  return SqlFuncionesQueLlaman(false) +
         " escribe as ("
         "  select f.oid from fun f"
         "   where f.prosrc ~* '(insert\\s+into|update|delete\\s+from)\\s+(only\\s+)?(public\\.)?(" +
         alternativas +
         ")\\M'),"
         " alcanza(de, a) as ("
         "  select oid, oid from fun where usuario"
         "  union"
         "  select x.de, l.a from alcanza x join llama l on l.de = x.a)"
         " select distinct f.nombre from alcanza x join escribe e on e.oid = x.a join fun f on f.oid = x.de"
         " order by 1";
}

// The query that lists, by name, every table of schema public that users
// write: those a function users may call writes, itself or through the
// helpers it calls, and those the triggers of such a table write in turn
// (a loan's schedule and log, a member's status history). Whatever a user
// can make fail with a rule of its table is in it.
inline std::string SqlTablasEscritas() {
  return SqlFuncionesQueLlaman(true) +
         " alcanza(de, a) as ("
         "  select oid, oid from fun"
         "   where usuario or oid in (select tgfoid from pg_trigger where not tgisinternal)"
         "  union"
         "  select x.de, l.a from alcanza x join llama l on l.de = x.a),"
         " escribe as ("
         "  select distinct f.oid, c.oid as tabla from fun f"
         "   cross join lateral regexp_matches(f.prosrc, '\\m(insert\\s+into|update|delete\\s+from)\\s+"
         "(only\\s+)?(public\\.)?([A-Za-z_][A-Za-z0-9_]*)', 'gi') m"
         "    join pg_class c on c.relnamespace = 'public'::regnamespace and c.relkind = 'r'"
         "     and c.relname = lower(m[4])),"
         " escrita(tabla) as ("
         "  select e.tabla from fun f join alcanza x on x.de = f.oid join escribe e on e.oid = x.a where f.usuario"
         "  union"
         "  select e.tabla from escrita w join pg_trigger t on t.tgrelid = w.tabla and not t.tgisinternal"
         "    join alcanza x on x.de = t.tgfoid join escribe e on e.oid = x.a)"
         " select tabla::regclass::text from escrita order by 1";
}

// The functions a table of cases calls: every name followed by "(" in its
// calls' text.
inline std::set<std::string> FuncionesLlamadas(const std::vector<std::string>& llamadas) {
  static const std::regex nombre("([A-Za-z_][A-Za-z0-9_]*)\\s*\\(");
  std::set<std::string> nombres;
  for (const std::string& sql : llamadas)
    for (std::sregex_iterator i(sql.begin(), sql.end(), nombre), fin; i != fin; ++i) {
      std::string n = (*i)[1].str();
      for (char& ch : n) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      nombres.insert(n);
    }
  return nombres;
}

// The writers of the rule's tables (the rows of SqlEscritores) that no
// call of its table of cases names.
inline std::vector<std::string> FaltanCasos(const std::vector<std::vector<std::string>>& escritores,
                                            const std::vector<std::string>& llamadas) {
  const std::set<std::string> nombrados = FuncionesLlamadas(llamadas);
  std::vector<std::string> faltan;
  for (const auto& fila : escritores)
    if (!fila.empty() && !nombrados.count(fila[0])) faltan.push_back(fila[0]);
  return faltan;
}
