/*
 * Holds the fixed data behind the main window's menus and the two lookups that read it. A command
 * id leads through BuscaOpcion to its row, which gives the option's type, permission module and
 * window name; for the regulatory reports the same id leads on through BuscaReporteRegulatorio to
 * the title, orientation and function names. The id is also the key under which opciones.cpp
 * registers the function that opens each window, so renumbering a row here means renumbering its
 * registration there. Nothing in the tables changes at run time, and both lookups hand out
 * pointers into them that stay valid for the whole run and must not be freed.
 */
#include "menu.h"

namespace {

// Rows of this type have id 0, module 0 and empty text, so only their position and their submenu
// path matter. Two of them carry "Reportes federación" as path and therefore divide the items
// inside that submenu; the others divide the top level of their menu. Moving a neighbouring row
// across a separator changes the grouping the user sees.
constexpr TipoOpcion kSep = TipoOpcion::Separador;
// Each row of this type has a non-zero module. The module does not identify the row: 36 and 37
// both ask for 501, and ids 57 to 66 all ask for 520, so one permission covers several windows.
// Use the id whenever a single option is meant.
constexpr TipoOpcion kVen = TipoOpcion::Ventana;
// Used by ids 124 to 126, the "Electronica" submenu. Their module is 0, which stands for no module
// at all, so turning one of them into kVen also calls for a real module number in the row. Their
// windows are registered by id in RegisterMenuOptions just like the gated ones.
constexpr TipoOpcion kLib = TipoOpcion::Libre;
// Used by Conectar, Salir, Ayuda and Acerca, whose ids are 1, 5006, 161 and 162.
// RegisterMenuOptions registers no function for these ids, so code that handles a command has to
// tell this type apart before it looks for a registered window.
constexpr TipoOpcion kCmd = TipoOpcion::Comando;
// Used by the seven rows at the end of the table: 38, 41, 42, 49, 50, 52 and 53. They have a text
// and menu index 4 like ordinary Préstamos rows, so the type is the only mark that they are not
// items, and a loop that builds the bar has to skip them by it. BuscaOpcion still finds them,
// which gives their windows a module to check.
constexpr TipoOpcion kSin = TipoOpcion::SinMenu;

}  // namespace

// The position in this array is the number used in the `menu` field of the rows below: 0 is
// Inicio, 5 is Contabilidad, 9 is Ayuda. Reordering or inserting a title therefore means
// renumbering the rows and, for a new one, raising kMenus; with fewer titles than kMenus the array
// would still compile and end in null pointers. "&" marks the mnemonic letter. The accented titles
// are UTF-8 and need an explicit conversion such as wxString::FromUTF8 to display correctly
// whatever the locale.
const char* const kTitulosMenu[kMenus] = {"&Inicio",       "Promoción",    "&Caja",    "&Tesorería",
                                          "&Préstamos",    "Contabilidad", "&Inversiones",
                                          "Cobranza",      "Prevención",   "Ayuda"};

// Menus in the bar's order; inside each, rows in the order the items are
// appended. A submenu stands in its parent at the place of its first row.
const OpcionMenu kOpcionesMenu[] = {
    // &Inicio
    {1, 0, "", "Conectar", 0, kCmd, "MyLoginDialog", "Conectarse al aplicativo."},
    {0, 0, "", "", 0, kSep, "", ""},
    {2, 0, "", "Catálogo de sucursales", 101, kVen, "dlgSucursalGrid", ""},
    {3, 0, "", "Catálogo de usuarios", 102, kVen, "dlgUsuarioGrid", ""},
    {4, 0, "", "Cambio de password", 108, kVen, "dlgCambioPassword", ""},
    {5, 0, "", "Conexiones activas", 103, kVen, "dlgConexionesActivasGrid", ""},
    {6, 0, "", "Catálogo de días inhábiles", 104, kVen, "dlgInhabilesGrid", ""},
    {7, 0, "Direcciones", "Colonias", 106, kVen, "dlgGColonias", ""},
    {8, 0, "Direcciones", "Municipios", 107, kVen, "dlgGMunicipios", ""},
    {0, 0, "", "", 0, kSep, "", ""},
    {9, 0, "", "Ocupaciones", 110, kVen, "dlgOcupacionGrid", ""},
    {0, 0, "", "", 0, kSep, "", ""},
    {kIdSalir, 0, "", "&Salir", 0, kCmd, "TopFrame", "Salir del Programa"},

    // Promoción
    {10, 1, "", "Expedientes", 200, kVen, "dlgClienteGrid", ""},
    {11, 1, "", "Grupos", 201, kVen, "dlgGrupoGrid", ""},
    {12, 1, "", "Empresas", 202, kVen, "dlgEmpresasGrid", ""},
    {0, 1, "", "", 0, kSep, "", ""},
    {13, 1, "", "Simulador de productos", 203, kVen, "dlgSimuladorProductosGrid", ""},
    {14, 1, "", "Apertura de cuentas", 204, kVen, "dlgApertura", ""},
    {0, 1, "", "", 0, kSep, "", ""},
    {15, 1, "Reportes", "Expedientes", 205, kVen, "dlgRExpedientesF", ""},
    {16, 1, "Reportes", "Movimientos de Expedientes", 205, kVen, "dlgRExpedientesMovs", ""},
    {17, 1, "Reportes", "Grupos", 206, kVen, "dlgRGrupos", ""},
    {18, 1, "Reportes", "Contratos", 207, kVen, "dlgRContratos", ""},

    // &Caja
    {19, 2, "", "Productos de captacion", 300, kVen, "dlgProductopGrid", ""},
    {0, 2, "", "", 0, kSep, "", ""},
    {20, 2, "", "Registro movimientos", 301, kVen, "dlgCaja", ""},
    {21, 2, "", "Corte de caja", 302, kVen, "dlgCorteCaja", ""},
    {22, 2, "", "Autorizaciones", 316, kVen, "dlgAutorizacionGrid", ""},
    {0, 2, "", "", 0, kSep, "", ""},
    {23, 2, "Reportes", "Tabulación", 303, kVen, "dlgTabulacionGrid", ""},
    {24, 2, "Reportes", "Estadístico de cuentas", 304, kVen, "dlgEstadisticoGrid", ""},
    {25, 2, "Reportes", "Folios", 305, kVen, "dlgFoliosGrid", ""},
    {26, 2, "Reportes", "Parte social", 306, kVen, "dlgParteSocialGrid", ""},
    {27, 2, "Reportes", "Saldos de movimientos", 307, kVen, "dlgSaldosClientesGrid", ""},
    {28, 2, "Reportes", "Estado de cuenta", 308, kVen, "dlgEstadoCuenta", ""},
    {29, 2, "Reportes", "Analitico de movimientos", 313, kVen, "dlgRAnaliticoMovs", ""},
    {30, 2, "Reportes", "Depositos efectivo", 317, kVen, "dlgRDepEfectivo", ""},

    // &Tesorería
    {31, 3, "", "Chequeras", 400, kVen, "dlgChequerasGrid", ""},
    {0, 3, "", "", 0, kSep, "", ""},
    {32, 3, "", "Movimientos tesorería", 401, kVen, "dlgGMoviBanco", ""},
    {33, 3, "", "Conciliación", 402, kVen, "dlgConciliacion", ""},
    {0, 3, "", "", 0, kSep, "", ""},
    {34, 3, "", "Reporte de movimientos", 403, kVen, "dlgRMovsTesoreria", ""},

    // &Préstamos
    {35, 4, "", "Productos de prestamos", 500, kVen, "dlgProductoaGrid", ""},
    {0, 4, "", "", 0, kSep, "", ""},
    {36, 4, "", "Lineas de credito (Contratos)", 501, kVen, "dlgLineaPrestamoGrid", ""},
    {37, 4, "", "Préstamos (Disposiciones)", 501, kVen, "dlgPrestamoGrid", ""},
    {0, 4, "", "", 0, kSep, "", ""},
    {39, 4, "Reportes", "Saldos de préstamos", 502, kVen, "dlgSaldosPrestamosGrid", ""},
    {40, 4, "Reportes", "Colocacion de Préstamos", 503, kVen, "dlgPrestamosGrid", ""},
    {43, 4, "Reportes", "Saldos de préstamos por estatus ", 507, kVen, "dlgSaldosPrestamos2", ""},
    {44, 4, "Reportes>Reportes Aseguradora", "Préstamos en rango fechas", 508, kVen, "dlgPrestamosAseguradora", ""},
    {45, 4, "Reportes>Reportes Aseguradora", "Préstamos a la fecha", 508, kVen, "dlgPrestamosAsegFecha", ""},
    {46, 4, "Reportes>Reportes Aseguradora", "Aseguradora Imbursa", 508, kVen, "dlgRAsegImbursa", ""},
    {47, 4, "Reportes", "Préstamos para financiera", 509, kVen, "dlgPrestamosFinanciera", ""},
    {48, 4, "Reportes", "Patmir", 513, kVen, "dlgRPatmir", ""},
    {51, 4, "Reportes", "Buro de crédito físicas V14", 514, kVen, "dlgBuroFV14", ""},
    {54, 4, "Reportes", "Buro de crédito morales V5", 515, kVen, "dlgRBuroMV5", ""},
    {55, 4, "Reportes", "Prestamos conavi", 516, kVen, "dlgRPrestamosConavi", ""},
    {56, 4, "Reportes", "Prestamos Relacionados", 517, kVen, "dlgRPrestamosRelacionados", ""},
    {57, 4, "Reportes", "Avales", 520, kVen, "dlgRAvales", ""},
    {58, 4, "Reportes>Reportes Financiera", "Cartera en impago 1 a 30 dias", 520, kVen, "dlgRCartImpago30", ""},
    {59, 4, "Reportes>Reportes Financiera", "Cartera en impago 31 a 60 dias", 520, kVen, "dlgRCartImpago60", ""},
    {60, 4, "Reportes>Reportes Financiera", "Cartera en impago 61 a 90 dias", 520, kVen, "dlgRCartImpago90", ""},
    {61, 4, "Reportes>Reportes Financiera", "Cartera en impago mayor a 90 dias", 520, kVen, "dlgRCartImpago90Mayor", ""},
    {62, 4, "Reportes>Reportes Financiera", "Cartera reestructurada", 520, kVen, "dlgRCartReestruct", ""},
    {63, 4, "Reportes>Reportes Financiera", "Cartera en espera", 520, kVen, "dlgRCartEspera", ""},
    {64, 4, "Reportes>Reportes Financiera", "Cartera relacioanda", 520, kVen, "dlgRCartRelacionada", ""},
    {65, 4, "Reportes>Reportes Financiera", "Cartera en riesgo", 520, kVen, "dlgRCartRiesgo", ""},
    {66, 4, "Reportes", "Saldos Cartera", 520, kVen, "dlgRSaldosCartera", ""},

    // Contabilidad
    {67, 5, "", "Catálogo de cuentas", 600, kVen, "dlgCatalogoGrid", ""},
    {kIdProveedores, 5, "", "Catálogo de Proveedores", 600, kVen, "dlgProveedorGrid", ""},
    {0, 5, "", "", 0, kSep, "", ""},
    {69, 5, "", "Pólizas", 601, kVen, "dlgPolizas", ""},
    {70, 5, "", "Periodos", 602, kVen, "dlgPeriodo", ""},
    {71, 5, "", "Traspaso de saldos de cuentas", 603, kVen, "dlgTraspasaSaldos", ""},
    {72, 5, "", "Ejercicio", 605, kVen, "dlgEjercicio", ""},
    {73, 5, "", "Estado de la entidad", 606, kVen, "dlgREstadoEntidad", ""},
    {74, 5, "Devengamiento", "Ahorros", 638, kVen, "dlgDevengamientoAhorro", ""},
    {75, 5, "Devengamiento", "Inversiones", 638, kVen, "dlgDevengamientoInversion", ""},
    {76, 5, "Devengamiento", "Prestamos", 638, kVen, "dlgDevengamientoPrestamo", ""},
    {0, 5, "", "", 0, kSep, "", ""},
    {77, 5, "Estados financieros", "Balanza comprobación", 608, kVen, "dlgBalanzaGrid", ""},
    {78, 5, "Estados financieros", "Balance general", 609, kVen, "dlgBalanceGeneralGrid", ""},
    {79, 5, "Estados financieros", "Estado de resultados", 610, kVen, "dlgEdoResultadosGrid", ""},
    {80, 5, "Estados financieros", "Origen y aplicación", 611, kVen, "dlgOrigenAplicacion", ""},
    {81, 5, "Estados financieros", "Cambios en el capital", 612, kVen, "dlgCambiosCapital", ""},
    {82, 5, "Estados financieros", "Razones financieras", 613, kVen, "dlgRazonesFinancieras", ""},
    {83, 5, "Estados financieros", "Balance gral. x ejercicio", 614, kVen, "dlgBalanceGralxEjercicioGrid", ""},
    {84, 5, "Estados financieros", "Balance gral. sucursales", 615, kVen, "dlgBalanceGralxSucursalGrid", ""},
    {85, 5, "Estados financieros", "Edo. resultados x ejercicio", 616, kVen, "dlgEdoResultadosEj", ""},
    {86, 5, "Estados financieros", "Edo. resultados sucursales", 617, kVen, "dlgEdoResultadosSuc", ""},
    {87, 5, "Reportes auxiliares", "Catálogo de cuentas", 618, kVen, "dlgReporteCatalogo", ""},
    {88, 5, "Reportes auxiliares", "Auxiliar de movimientos", 619, kVen, "dlgReporteAuxiliarMov", ""},
    {89, 5, "Reportes auxiliares", "Reporte de diario", 620, kVen, "dlgReporteDiario", ""},
    {90, 5, "Reportes auxiliares", "Anexos del catálogo", 621, kVen, "dlgRAnexosdelCatalogo", ""},
    {91, 5, "Reportes auxiliares", "Mayor general", 622, kVen, "dlgRLibrodeMayor", ""},
    {92, 5, "Reportes auxiliares", "Saldos de cuentas", 623, kVen, "dlgSaldoCtasGrid", ""},
    {93, 5, "Reportes auxiliares", "Validacion de cifras", 634, kVen, "dlgRValidacionCifras", ""},
    {94, 5, "Reportes auxiliares", "Auxiliar de movimientos Auditoria", 654, kVen, "dlgReporteAuxiliarMovAudi", ""},
    {95, 5, "Reportes regulatorios>Mensuales", "R01 A0111 Catalogo minimo", 625, kVen, "dlgR01A0111", ""},
    {96, 5, "Reportes regulatorios>Mensuales", "R03 I0391 Desagreado de titulos en inversiones en valores y reportos", 626, kVen, "dlgRegulatorio", ""},
    {97, 5, "Reportes regulatorios>Mensuales", "R04 A0417 Calificación de la cartera de crédito y estimación preventiva para riesgos crediticios", 626, kVen, "dlgRegulatorio", ""},
    {98, 5, "Reportes regulatorios>Mensuales", "R04 A0419 Movimientos en la estimación preventiva para riesgos crediticios", 626, kVen, "dlgRegulatorio", ""},
    {99, 5, "Reportes regulatorios>Mensuales", "R04 C0451 Desagregado de créditos para el consumo, la vivienda y el comerciales", 626, kVen, "dlgRegulatorio", ""},
    {100, 5, "Reportes regulatorios>Mensuales", "R04 I0453 Desagregado de cartera de crédito castigada", 626, kVen, "dlgRegulatorio", ""},
    {101, 5, "Reportes regulatorios>Mensuales", "R08 D0842 Desagregado de prestamos bancarios y de otros organismos ", 626, kVen, "dlgRegulatorio", ""},
    {102, 5, "Reportes regulatorios>Mensuales", "R17 A1713 Designaciones y baja de personal", 626, kVen, "dlgRegulatorio", ""},
    {103, 5, "Reportes regulatorios>Mensuales", "R20 A2011 Desagregado de coeficiente de liquidez", 626, kVen, "dlgRegulatorio", ""},
    {104, 5, "Reportes regulatorios>Mensuales", "R21 A2112 Desagregado de requerimientos de capital por riesgos", 626, kVen, "dlgRegulatorio", ""},
    {105, 5, "Reportes regulatorios>Mensuales", "R26 A2610 Altas y bajas de administradores de comisionistas", 626, kVen, "dlgRegulatorio", ""},
    {106, 5, "Reportes regulatorios>Mensuales", "R26 A2611 Desagregado de altas y bajas de comisionistas", 626, kVen, "dlgRegulatorio", ""},
    {107, 5, "Reportes regulatorios>Mensuales", "R26 A2612 Desagregado de altas y bajas de módulos o establecimientos de comisionistas", 626, kVen, "dlgRegulatorio", ""},
    {108, 5, "Reportes regulatorios>Mensuales", "R26 C2613 Desagregado de seguimiento de operaciones de comisionistas", 626, kVen, "dlgRegulatorio", ""},
    {109, 5, "Reportes regulatorios>Trimestrales", "R08 D0841 Desagregado de depósitos de socios", 626, kVen, "dlgRegulatorio", ""},
    {110, 5, "Reportes regulatorios>Trimestrales", "R24 B2422 Información de variables operativas", 626, kVen, "dlgRegulatorio", ""},
    {111, 5, "Reportes regulatorios>Trimestrales", "R24 D2441 Información general sobre el uso de servicios financieros", 626, kVen, "dlgRegulatorio", ""},
    {112, 5, "Reportes regulatorios>Trimestrales", "R24 D2442 Información de frecuencia de uso de servicios financieros", 626, kVen, "dlgRegulatorio", ""},
    {113, 5, "Reportes regulatorios>Trimestrales", "R24 D2443 Información de ubicación de los puntos de transacciones de servicios financieros", 626, kVen, "dlgRegulatorio", ""},
    {114, 5, "Reportes federación", "Productos captación", 641, kVen, "dlgRProductosCaptacion", ""},
    {115, 5, "Reportes federación", "Analítico de captación", 642, kVen, "dlgRAnaliticoCaptacion", ""},
    {116, 5, "Reportes federación", "Captación comite de supervisión", 643, kVen, "dlgRCaptacionComite", ""},
    {0, 5, "Reportes federación", "", 0, kSep, "", ""},
    {117, 5, "Reportes federación", "Productos colocación", 644, kVen, "dlgRProductosColocacion", ""},
    {118, 5, "Reportes federación", "Analítico de crédito", 645, kVen, "dlgRAnaliticoCreditos", ""},
    {119, 5, "Reportes federación", "Cartera comite de supervisión", 646, kVen, "dlgRCarteraComite", ""},
    {0, 5, "Reportes federación", "", 0, kSep, "", ""},
    {120, 5, "Reportes federación", "Captación social", 647, kVen, "dlgRCaptacionSocial", ""},
    {121, 5, "Reportes CNBV", "Cartera CNBV", 650, kVen, "dlgRCarteraCNBV", ""},
    {122, 5, "Reportes CNBV", "Captacion CNBV", 651, kVen, "dlgRCaptacionCNBV", ""},
    {123, 5, "Reportes CNBV", "Captacion social CNBV", 652, kVen, "dlgRCaptacionSocialCNBV", ""},
    {124, 5, "Electronica", "Catalogo SAT", 0, kLib, "dlgCatalogoFiscal", ""},
    {125, 5, "Electronica", "Balanza SAT", 0, kLib, "dlgBalanzaFiscal", ""},
    {126, 5, "Electronica", "Polizas SAT", 0, kLib, "dlgPolizaFiscal", ""},

    // &Inversiones
    {127, 6, "", "Procesar vencimientos", 700, kVen, "dlgProcesaInv", ""},
    {0, 6, "", "", 0, kSep, "", ""},
    {128, 6, "Reportes", "Saldos de inversiones", 701, kVen, "dlgRSaldosInversiones", ""},
    {129, 6, "Reportes", "Captacion de Inversiones", 702, kVen, "dlgRInversiones", ""},

    // Cobranza
    {130, 7, "", "Consulta de saldos", 800, kVen, "dlgConsultaSaldos", ""},
    {131, 7, "", "Gestión de cobranza", 801, kVen, "dlgGGestion", ""},
    {132, 7, "", "Tablón de avisos", 802, kVen, "dlgTablonGrid", ""},
    {133, 7, "", "Cartas para cobranza", 808, kVen, "dlgCartasCobranza", ""},
    {134, 7, "", "Asignacion de gestores", 809, kVen, "dlgAsignacionGestores", ""},
    {0, 7, "", "", 0, kSep, "", ""},
    {135, 7, "Reportes", "Recuperación por fechas", 804, kVen, "dlgRecuperacionFecha", ""},
    {136, 7, "Reportes", "Cobranza esperada", 805, kVen, "dlgCobranzaEsperada", ""},
    {137, 7, "Reportes", "Cartera en mora", 806, kVen, "dlgCarteraVencidaGrid", ""},
    {138, 7, "Reportes", "Tablon Avisos", 810, kVen, "dlgRTablonAvisos", ""},
    {139, 7, "Reportes", "Bonificaciones", 811, kVen, "dlgRBonificaciones", ""},
    {140, 7, "Reportes", "Gestion", 812, kVen, "dlgRGestion", ""},

    // Prevención
    {141, 8, "", "Parametros de prevención", 1100, kVen, "dlgParametrosPrevencion", ""},
    {142, 8, "", "Conoce a tu cliente", 1101, kVen, "dlgClientePLDGrid", ""},
    {143, 8, "", "Analisis de Alertas", 1102, kVen, "dlgAnalisisAlertas", ""},
    {144, 8, "", "Listas", 1103, kVen, "dlgPersonasExpuestas", ""},
    {145, 8, "", "Monitoreo de alertas", 1104, kVen, "dlgMonitoreoPLDGrid", ""},
    {146, 8, "", "Registro interna preocupante", 1115, kVen, "dlgIPreocupanteGrid", ""},
    {147, 8, "", "Mostrar alertas", 1116, kVen, "dlgAlertasGrid", ""},
    {148, 8, "", "Catalogos CNBV", 1117, kVen, "dlgCatalogosPLD", ""},
    {149, 8, "", "Cursos y capacitaciones", 1104, kVen, "dlgCursoPLDGrid", ""},
    {150, 8, "", "Matriz de riesgo de la entidad", 1104, kVen, "dlgRMatrizEntidad", ""},
    {0, 8, "", "", 0, kSep, "", ""},
    {151, 8, "Reportes", "Riesgo comun", 1105, kVen, "dlgRRiesgoComun", ""},
    {152, 8, "Reportes", "Operaciones relevantes", 1106, kVen, "dlgROPR", ""},
    {153, 8, "Reportes", "Operaciones inusuales", 1107, kVen, "dlgROPI", ""},
    {154, 8, "Reportes", "Operaciones preocupantes", 1108, kVen, "dlgROPP", ""},
    {155, 8, "Reportes", "Valor del dolar", 1109, kVen, "dlgRValorDolar", ""},
    {156, 8, "Reportes", "Clientes", 1110, kVen, "dlgRClientesPLD", ""},
    {157, 8, "Reportes", "Efectivo fisicas y morales 300,000.00 y 500,000.00", 1112, kVen, "dlgREfectivoPFPLD", ""},
    {158, 8, "Reportes", "Efectivo fisicas y morales mayor a 1,000,000.00", 1113, kVen, "dlgREfectivoPFPLDMayor", ""},
    {159, 8, "Reportes", "Efectivo fisicas y morales moneda extranjera", 1114, kVen, "dlgREfectivoPFPLDExt", ""},
    {160, 8, "Reportes", "Recuperacion PLD", 1114, kVen, "dlgRRecuperacionPLD", ""},

    // Ayuda
    {kIdAyuda, 9, "", "Ayuda\tF1", 0, kCmd, "gAyuda", ""},
    {0, 9, "", "", 0, kSep, "", ""},
    {kIdAcerca, 9, "", "Acerca", 0, kCmd, "wxVeskoAbout", ""},

    // Bound to a window although no item carries them.
    {38, 4, "", "Prestamos (consulta)", 510, kSin, "dlgPrestamoGridM", ""},
    {41, 4, "", "Circulo de Credito personas", 504, kSin, "dlgCirculoF", ""},
    {42, 4, "", "Circulo de Credito morales", 519, kSin, "dlgCirculoM", ""},
    {49, 4, "", "Buro de Credito personas", 514, kSin, "dlgBuroF", ""},
    {50, 4, "", "Buro de Credito personas V13", 514, kSin, "dlgBuroFV13", ""},
    {52, 4, "", "Buro de Credito personas parcial", 514, kSin, "dlgBuroFParcial", ""},
    {53, 4, "", "Buro de Credito morales", 515, kSin, "dlgBuroM", ""},
};
// The size can be taken only here, where the initialiser fixes the array's length; menu.h declares
// the array without a bound, so other units need this count to walk it. It follows the table by
// itself when rows are added. It counts rows rather than visible items, so separators and the kSin
// rows at the end are included.
const std::size_t kNumOpcionesMenu = sizeof(kOpcionesMenu) / sizeof(kOpcionesMenu[0]);

// Walks the table from the top and returns the first row with the id. The non-zero ids are unique,
// so the order of rows does not affect the result; a new row must keep it that way, since a
// repeated id would leave the later row unreachable. For example, 97 gives the R04 A0417 row, with
// menu 5, module 626 and window dlgRegulatorio.
const OpcionMenu* BuscaOpcion(int id) {
  // Every separator has id 0, so without this test a search for 0 would return the first separator
  // of Inicio as if it were an option.
  if (id == 0) return nullptr;
  // The loop variable has to be a reference: the address returned below is then that of the
  // table's own row. With a copy it would point to a local that is gone when the function returns.
  for (const OpcionMenu& o : kOpcionesMenu)
    if (o.id == id) return &o;
  // Reached for ids that belong to no row, such as kIdTimer (163), which is a frame id without an
  // option, or a negative id. Callers must test for null before reading the module or the type.
  return nullptr;
}

// One row for each id from 96 to 113, in the same order as the menu rows. After the id, the fields
// follow the argument order of the function given to RegisterRegulatorio: title, orientation, PDF
// function, SITI function. Both function names come from the report's code in lower case without
// the space: "R04 A0417" gives r04a0417pdf and r04a0417siti. Only 97, 98 and 104 have 0 as
// orientation. The titles of 96, 99 and 101 are not identical to the menu texts, so the two tables
// must be matched by id and never by text.
const ReporteRegulatorio kReportesRegulatorios[] = {
    {96, "R03 I0391 Desagregado de titulos en inversiones en valores y reportos", 1, "r03i0391pdf", "r03i0391siti"},
    {97, "R04 A0417 Calificación de la cartera de crédito y estimación preventiva para riesgos crediticios", 0, "r04a0417pdf", "r04a0417siti"},
    {98, "R04 A0419 Movimientos en la estimación preventiva para riesgos crediticios", 0, "r04a0419pdf", "r04a0419siti"},
    {99, "R04 C0451 Desagregado de créditos para el consumo, la vivienda y comerciales", 1, "r04c0451pdf", "r04c0451siti"},
    {100, "R04 I0453 Desagregado de cartera de crédito castigada", 1, "r04i0453pdf", "r04i0453siti"},
    {101, "R08 D0842 Desagregado de prestamos bancarios y de otros organismos", 1, "r08d0842pdf", "r08d0842siti"},
    {102, "R17 A1713 Designaciones y baja de personal", 1, "r17a1713pdf", "r17a1713siti"},
    {103, "R20 A2011 Desagregado de coeficiente de liquidez", 1, "r20a2011pdf", "r20a2011siti"},
    {104, "R21 A2112 Desagregado de requerimientos de capital por riesgos", 0, "r21a2112pdf", "r21a2112siti"},
    {105, "R26 A2610 Altas y bajas de administradores de comisionistas", 1, "r26a2610pdf", "r26a2610siti"},
    {106, "R26 A2611 Desagregado de altas y bajas de comisionistas", 1, "r26a2611pdf", "r26a2611siti"},
    {107, "R26 A2612 Desagregado de altas y bajas de módulos o establecimientos de comisionistas", 1, "r26a2612pdf", "r26a2612siti"},
    {108, "R26 C2613 Desagregado de seguimiento de operaciones de comisionistas", 1, "r26c2613pdf", "r26c2613siti"},
    {109, "R08 D0841 Desagregado de depósitos de socios", 1, "r08d0841pdf", "r08d0841siti"},
    {110, "R24 B2422 Información de variables operativas", 1, "r24b2422pdf", "r24b2422siti"},
    {111, "R24 D2441 Información general sobre el uso de servicios financieros", 1, "r24d2441pdf", "r24d2441siti"},
    {112, "R24 D2442 Información de frecuencia de uso de servicios financieros", 1, "r24d2442pdf", "r24d2442siti"},
    {113, "R24 D2443 Información de ubicación de los puntos de transacciones de servicios financieros", 1, "r24d2443pdf", "r24d2443siti"},
};
// Equals kUltimoRegulatorio - kPrimerRegulatorio + 1, that is 113 - 96 + 1 = 18. This count
// follows the table, but the two bounds in menu.h are written by hand. The range cannot simply
// grow upwards, because ids 95 and 114 already belong to other windows in kOpcionesMenu.
const std::size_t kNumReportesRegulatorios = sizeof(kReportesRegulatorios) / sizeof(kReportesRegulatorios[0]);

// Gives the data that the shared window needs and that the menu row lacks. Id 97, for instance,
// yields orientation 0 with r04a0417pdf and r04a0417siti, while its menu row names only
// dlgRegulatorio. No row here has id 0, so a search for 0 needs no test of its own and simply
// finds nothing.
const ReporteRegulatorio* BuscaReporteRegulatorio(int id) {
  // Taken by reference for the same reason as in BuscaOpcion: the caller keeps the address after
  // the loop has ended.
  for (const ReporteRegulatorio& r : kReportesRegulatorios)
    if (r.id == id) return &r;
  // A null result also separates the reports of the shared window from their neighbours: 95 (R01
  // A0111) sits in the same "Mensuales" submenu but has its own window and module 625, so it is
  // opened through its own registration instead.
  return nullptr;
}
