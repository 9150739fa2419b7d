// The main window's menus: one table with every item of the ten menus (its
// command id, submenu, text, permission module and the window it opens),
// plus the ids bound to a window without an item, and the table of the
// eighteen regulatory reports that share one window.
#pragma once

#include <cstddef>

enum class TipoOpcion {
  Separador,   // a separator line
  Ventana,     // a window behind the permission gate
  Libre,       // a window opened without asking for a permission
  Comando,     // one of the frame's own commands (no permission)
  SinMenu,     // a window behind the gate, bound to an id no item carries
};

struct OpcionMenu {
  int id;               // command id; 0 for a separator
  int menu;             // index of the menu in the bar, 0 to 9
  const char* submenu;  // "" or the submenu path, levels joined by ">"
  const char* texto;    // the item's text (UTF-8), mnemonic and accelerator included
  int modulo;           // permission module; 0 when none is asked
  TipoOpcion tipo;
  const char* ventana;  // the window the option opens
  const char* ayuda;    // the item's help text in the status bar
};

constexpr int kMenus = 10;
// The menu titles, in the bar's order (UTF-8).
extern const char* const kTitulosMenu[kMenus];

extern const OpcionMenu kOpcionesMenu[];
extern const std::size_t kNumOpcionesMenu;

// The row of a command id; nullptr when no row has it (separators excluded).
const OpcionMenu* BuscaOpcion(int id);

// Ids of the frame's own commands.
constexpr int kIdConectar = 1;
constexpr int kIdSalir = 5006;
constexpr int kIdAyuda = 161;
constexpr int kIdAcerca = 162;
constexpr int kIdTimer = 163;
constexpr int kIdProveedores = 68;
constexpr int kModuloAlertaCobranza = 807;
constexpr int kModuloRegulatorios = 626;

// The regulatory reports of ids 96 to 113: the title the window shows (it
// differs from the menu text in three rows), whether its PDF is landscape,
// and the stored functions that compose the PDF and the regulator's file.
struct ReporteRegulatorio {
  int id;
  const char* titulo;
  int horizontal;
  const char* funcionPdf;
  const char* funcionSiti;
};
extern const ReporteRegulatorio kReportesRegulatorios[];
extern const std::size_t kNumReportesRegulatorios;
constexpr int kPrimerRegulatorio = 96;
constexpr int kUltimoRegulatorio = 113;
const ReporteRegulatorio* BuscaReporteRegulatorio(int id);
