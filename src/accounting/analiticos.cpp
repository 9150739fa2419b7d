/*
 * Builds two report windows that list one branch's savings or loan accounts for a chosen year and
 * month, and write the same rows to a text file. The shared constructor turns a title, a query
 * pattern, a list of column names and a file name into one ReportDefinition, and hands it to
 * ReportFrame, which runs the window. The two dialogs add no behaviour of their own, just their
 * data. From each name pair, one half goes to the table and the other to the file's header line,
 * so table and file keep the same column order under different names.
 */
#include "accounting/analiticos.h"

#include "data/fecha.h"
#include "treasury/filtros.h"

// The definition is put together by a lambda called on the spot, because ReportFrame needs it
// finished before this object's own part exists. Capturing by reference is fine for that lambda,
// which ends before the arguments go away. Anything kept inside the definition for later must hold
// its own copies: `columnas` is a temporary that both dialogs build in the call itself.
ReporteAnalitico::ReporteAnalitico(wxWindow* parent, const wxString& titulo, const char* llamada,
                                   const std::vector<Columna>& columnas, const wxSize& tamano,
                                   const wxString& archivo)
    : ReportFrame(parent, [&] {
        ReportDefinition d;
        d.title = titulo;
        // Today is read once, so the year and month offered belong to the same day even when the
        // window opens around midnight on 31 December. They are starting values: a window left
        // open into the next month still shows the old ones.
        const Fecha hoy = Fecha::Today();
        // The ids given here are the ones `d.call` uses to read the year and month back, so a
        // change of id must be made in both places. The month is written without a leading zero:
        // March starts as "3", not "03".
        d.filters = {ReportFilter::Branch(kIdSucursal),
                     FiltroTexto(kIdEjercicio, "     Ejercicio:", 5, 6, wxString::Format("%i", hoy.anio)),
                     FiltroTexto(kIdPeriodo, "     Periodo:", 3, 4, wxString::Format("%i", hoy.mes))};
        // The Text action goes with `d.text`, set at the end of this lambda, and the id of the
        // Refresh tool is given again as `d.refreshId`.
        d.tools = {{kIdActualizar, " F2-Actualizar", "Actualizar", ReportAction::Refresh, nullptr, wxBitmap()},
                   {kIdCSV, " CSV", "CSV", ReportAction::Text, nullptr, wxBitmap()}};
        d.refreshId = kIdActualizar;
        d.helpId = kIdAyuda;
        d.helpSection = 263;
        // Every value as the database writes it: amounts, rates and dates
        // included.
        wxString encabezado;
        // One pass fills both the table's columns and the file's header, so the two cannot differ
        // in number or order.
        for (const Columna& c : columnas) {
          // With just a label and a width, a TableColumn stays of kind Text and reads the result
          // column at its own position. The order of the list must therefore follow the order in
          // which the database function returns its columns; a swapped pair would put a title over
          // the wrong values without any error. FromUTF8 gives an empty text for bytes that are
          // not valid UTF-8, so the source must stay in UTF-8 for titles with accents such as
          // "días".
          d.columns.emplace_back(wxString::FromUTF8(c.tabla), 100);
          // The bar goes before every name but the first, so the line neither starts nor ends with
          // one: "NUM. SOCIO / CLIENTE|NOMBRE DEL SOCIO/CLIENTE|SUCURSAL QUE OPERA LA CUENTA"
          // after three columns. The test looks at the text built so far, so the first name must
          // not be empty.
          encabezado += (encabezado.empty() ? "" : "|") + wxString::FromUTF8(c.archivo);
        }
        // Much narrower than the columns together: the savings report has 18 columns of 100
        // pixels, 1800 in all, for a grid 930 wide.
        d.gridSize = tamano;
        // A year or month with letters is refused before the call.
        d.call = [llamada](ReportFrame& f) {
          // The pattern takes its three %i in this order: branch, year, month. Branch 2 in March
          // 2024 gives "select * from ranaliticocaptacion(2, 2024, 3);". The lambda keeps the
          // pointer `llamada`, not a copy of the text, so the pattern must outlive the window, as
          // the string literals passed by both dialogs do. The frame comes in as `f` because none
          // exists yet when the lambda is made.
          return Sql(llamada, f.FindBranchId(), f.FilterInteger(kIdEjercicio), f.FilterInteger(kIdPeriodo));
        };
        // Must come after the loop, when `encabezado` holds all the names. The names in it are
        // parted by "|", although the files end in .csv.
        d.text = ReportTextFile(archivo, encabezado);
        return d;
      }()) {}

// Each pair is the table's title, then the name in the file's header, as in "Contrato" and "NO.
// CONTRATO". A new column needs both halves, at the position it has in the function's result.
dlgRAnaliticoCaptacion::dlgRAnaliticoCaptacion(wxWindow* parent)
    : ReporteAnalitico(parent, "Reporte de analitico de captacion", "select * from ranaliticocaptacion(%i, %i, %i);",
                       {
                           {"Num. socio/cliente", "NUM. SOCIO / CLIENTE"},
                           {"Nombre del socio/cliente", "NOMBRE DEL SOCIO/CLIENTE"},
                           {"Sucursal que opera la cuenta", "SUCURSAL QUE OPERA LA CUENTA"},
                           {"Producto (1)", "PRODUCTO (1)"},
                           {"Tipo de deposito (2)", "TIPO DE DEPOSITO (2)"},
                           {"Capital (3)", "CAPITAL (3)"},
                           {"Int. devengados (4)", "INT. DEVENGADOS (4)"},
                           {"Saldo total al cierre (5)", "SALDO TOTAL AL CIERRE (5)"},
                           {"Iintereses del mes(6)", "INTERESES DEL MES (6)"},
                           {"Saldo promedio", "SALDO PROMEDIO"},
                           {"Num. de dias", "NUM. DE DIAS"},
                           {"Tasa de interes anual (bruta)", "TASA DE INTERES ANUAL (BRUTA)"},
                           {"Plazo (9)", "PLAZO (9)"},
                           {"Fecha de apertura o cont.", "FECHA DE APERTURA O CONT."},
                           {"Fecha de vencimiento (10)", "FECHA DE VENCIMIENTO (10)"},
                           {"Dias por vencer", "DIAS POR VENCER"},
                           {"Ult.Dep.", "ULT.DEP."},
                           {"Contrato", "NO. CONTRATO"},
                       },
                       wxSize(930, 400), "analiticocaptacion.csv") {}

// The table's titles group the last payments' date and amount under short
// names, and a few keep a blank at their end; the file's names are its own.
dlgRAnaliticoCreditos::dlgRAnaliticoCreditos(wxWindow* parent)
    : ReporteAnalitico(parent, "Reporte de analitico de creditos", "select * from ranaliticocreditos(%i, %i, %i);",
                       {
                           {"Num. socio / cliente (1)", "NUM. SOCIO / CLIENTE (1)"},
                           {"Nombre del socio/cliente", "NOMBRE DEL SOCIO/CLIENTE"},
                           {"RFC", "RFC"},
                           {"Sucursal", "SUCURSAL"},
                           {"Tipo de acreditado (2) ", "TIPO DE ACREDITADO (2)"},
                           {"Tipo de zona (3)", "TIPO DE ZONA (3)"},
                           {"Num. de credito (4)", "NUM. DE CREDITO (4)"},
                           {"Nombre comercial del producto (5)", "NOMBRE COMERCIAL DEL PRODUCTO (5)"},
                           {"Tipo de credito (6)", "TIPO DE CREDITO (6)"},
                           {"Clasif. Contable (7)", "CLASIF. CONTABLE (7)"},
                           {"Tipo de cartera 8)", "TIPO DE CARTERA 8)"},
                           {"Monto otrogado", "MONTO OTORGADO"},
                           {"Fecha de otrogamiento", "FECHA DE OTORGAMIENTO"},
                           {"Plazo (9)", "PLAZO (9)"},
                           {"Fecha de vencimiento", "FECHA DE VENCIMIENTO"},
                           {"Dias por vencer (10)", "DIAS POR VENCER (10)"},
                           {"Forma de amortizacion o modalidad de pago (11)", "FORMA DE AMORTIZACION O MODALIDAD DE PAGO (11)"},
                           {"Situacion del credito (12)", "SITUACION DEL CREDITO (12)"},
                           {"Numero de reestructuras o renovaciones", "NUMERO DE REESTRUCTURAS O RENOVACIONES"},
                           {"Num.  de pagos programados", "NUM.  DE PAGOS PROGRAMADOS"},
                           {"Frecuencia de pago (en días)", "FRECUENCIA DE PAGO (en dias)"},
                           {"Tipo de pago (fijo o variable)", "TIPO DE PAGO (fijo o variable)"},
                           {"Pago minimo (13)", "PAGO MINIMO (13)"},
                           {"Saldo exigible (14)", "SALDO EXIGIBLE (14)"},
                           {"Fecha exigible (15)", "FECHA EXIGIBLE (15)"},
                           {"Capital vigente (16)", "CAPITAL VIGENTE (16)"},
                           {"Capital vencido (17)", "CAPITAL VENCIDO (17)"},
                           {"Intereses devengados no cob. al cierre de mes (18)", "INTERESES DEVENGADOS NO COB. AL CIERRE DE MES (18)"},
                           {"Saldo total al cierre de mes (16 + 18) ó (17+18)", "SALDO TOTAL AL CIERRE DE MES (16 + 18) o (17+18)"},
                           {"Intereses en cuentas de ornde (19)", "INTERESES EN CUENTAS DE ORDEN (19)"},
                           {"Intereses devengados no cobrados de cartera vigente (20)", "INTERESES DEVENGADOS NO COBRADOS DE CARTERA VIGENTE (20)"},
                           {"Intereses vencidos (21)", "INTERESES VENCIDOS (21)"},
                           {"Intereses del mes (22)", "INTERESES DEL MES (22)"},
                           {"Intereses refinanciados o capitalizados (23)", "INTERESES REFINANCIADOS O CAPITALIZADOS (23)"},
                           {"Comisiones del mes (24)", "COMISIONES DEL MES (24)"},
                           {"Depositod de dinero en la entidad (reciprocidad)", "DEPOSITOS DE DINERO EN LA ENTIDAD (reciprocidad)"},
                           {"Medios de pago c/liq. inmediata ", "MEDIOS DE PAGO C/LIQ. INMEDIATA"},
                           {"Hipotecarias (valor de la garantia)", "HIPOTECARIAS (VALOR DE LA GARANTIA)"},
                           {"Fecha de valuacion de la garantia", "FECHA DE VALUACION DE LA GARANTIA"},
                           {"Grado de prelacion de la garantia (25)", "GRADO DE PRELACION DE LA GARANTIA (25)"},
                           {"Otras garantias (muebles, derechos, etc.) (Valor de la Garantía)", "OTRAS GARANTIAS (muebles, derechos, etc.) (Valor de la Garantia)"},
                           {"Porcentaje que garantiza el aval", "PORCENTAJE QUE GARANTIZA EL AVAL"},
                           {"Ordinario/Normal (26)", "ORDINARIA/NORMAL (26)"},
                           {"Moratoria", "MORATORIA"},
                           {"Fecha", "ULT. PAGO CAPITAL"},
                           {"Monto", "MONTO ULT. PAGO CAPITAL"},
                           {"Fecha", "ULT. PAGO INTERES"},
                           {"Monto", "MONTO ULT. PAGO INT."},
                           {"Fecha", "ULT. AMORTIZACION"},
                           {"Importe", "IMPORTE ULT. AMORTIZACION"},
                           {"Vencimiento de la primera amortiz. no cubierta", "VENCIMIENTO DE LA PRIMERA AMORTIZ. NO CUBIERTA"},
                           {"Acreditado en concurso mercantil (29)", "ACREDITADO EN CONCURSO MERCANTIL (29)"},
                           {"Dias de mora", "DIAS DE MORA"},
                           {"% de EPRC requerida", "% DE EPRC REQUERIDA"},
                           {"EPRC  parte cubierta ", "EPRC  PARTE CUBIERTA"},
                           {"EPRC  parte expuesta ", "EPRC  PARTE EXPUESTA"},
                           {"EPRC req. total", "EPRC REQ. TOTAL"},
                           {"EPRC Constituida", "EPRC CONSTITUIDA"},
                           {"Acreditado relacionado (30)", "ACREDITADO RELACIONADO (30)"},
                           {"Tipo de acreditado relacionado (31)", "TIPO DE ACREDITADO RELACIONADO (31)"},
                           {"No. Amort. Vencidas", "NO. AMORT. VENCIDAS"},
                           {"Monto Amort. Vencidas", "MONTO AMORT. VENCIDAS"},
                           {"EPRC con %", "EPRC CON %"},
                           {"Colonia", "COLONIA"},
                           {"Localidad", "LOCALIDAD"},
                           {"CURP", "CURP"},
                           {"Ult. Pago Int.", "ULTIMO PAGO A INTERES O CONDONACION"},
                       },
                       wxSize(1130, 400), "analiticocreditos.csv") {}
