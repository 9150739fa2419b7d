#include "idioma.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <wx/intl.h>
#include <wx/log.h>

const char* const kLocalePrograma = "es_MX.UTF-8";

namespace {

// The machine's name for the locale ("es_MX.UTF-8" or "es_MX.utf8"), or
// nullptr when it is not installed. The process locale is left as it was.
const char* NombreInstalado() {
  const char* cur = std::setlocale(LC_ALL, nullptr);
  const std::string antes = cur ? cur : "C";
  const char* encontrado = nullptr;
  for (const char* nombre : {"es_MX.UTF-8", "es_MX.utf8"})
    if (std::setlocale(LC_ALL, nombre)) {
      encontrado = nombre;
      break;
    }
  std::setlocale(LC_ALL, antes.c_str());
  return encontrado;
}

}  // namespace

void PreparaEntorno() {
  setenv("GTK_OVERLAY_SCROLLING", "0", 0);
  const char* nombre = NombreInstalado();
  if (!nombre) return;
  setenv("LC_ALL", nombre, 1);
  setenv("LANG", nombre, 1);
  // gettext gives LANGUAGE precedence over the locale: the toolkit's and
  // the client library's catalogues must be the Spanish ones.
  setenv("LANGUAGE", "es_MX:es", 1);
}

bool IniciaIdioma() {
  const char* nombre = NombreInstalado();
  if (!nombre) {
    std::fprintf(stderr, "No está instalado el idioma %s: el programa sigue en el idioma C "
                         "(las fechas se leerían mes primero).\n",
                 kLocalePrograma);
    return false;
  }
  // One locale for the whole life of the process (wxWidgets keeps a pointer
  // to the current one).
  static wxLocale* locale = nullptr;
  if (!locale) {
    wxLogNull sinAvisos;
    locale = new wxLocale();
    locale->Init(wxLANGUAGE_SPANISH_MEXICAN, wxLOCALE_LOAD_DEFAULT);
  }
  // The whole process in the locale; the C library then reads and writes
  // day-first dates and Spanish messages (numbers keep ".", and the data
  // layer never uses the locale for them anyway).
  std::setlocale(LC_ALL, nombre);
  return true;
}
