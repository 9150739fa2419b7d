#include "datos_dinero.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

#ifndef VESKO_SOURCE_DIR
#error "datos_dinero.cpp needs VESKO_SOURCE_DIR (the source tree, for bench/datos_dinero.sql)"
#endif

std::string CargaDatosDinero(const std::string& dbname, int socios) {
  return CargaDatosBench(dbname, "datos_dinero.sql", socios);
}

std::string CargaDatosBench(const std::string& dbname, const std::string& archivo, int socios) {
  // The database and file names come from the tests (letters, digits,
  // underscores, a dot); they are quoted anyway, as the script's path is.
  const std::string orden = "PGCLIENTENCODING=UTF8 psql -X -q -v ON_ERROR_STOP=1 -v socios=" +
                            std::to_string(socios) + " -d '" + dbname + "' -f '" VESKO_SOURCE_DIR
                            "/bench/" + archivo + "' 2>&1 >/dev/null";
  FILE* p = popen(orden.c_str(), "r");
  if (!p) return "no se pudo ejecutar psql";
  std::string salida;
  std::array<char, 512> buf{};
  while (fgets(buf.data(), static_cast<int>(buf.size()), p)) salida += buf.data();
  const int estado = pclose(p);
  if (estado == 0) return std::string();
  if (salida.empty()) salida = "psql terminó con el estado " + std::to_string(WEXITSTATUS(estado));
  return salida;
}
