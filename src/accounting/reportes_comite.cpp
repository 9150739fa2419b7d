/*
 * Checks the exercise and period of the monthly reports and turns one window's table of values
 * into the definition that ReportFrame runs on. A derived window passes a Forma to ReportePeriodo,
 * whose constructor builds the filters, tools, columns, call and text file from it in one pass.
 * The stored call runs later: it reads the boxes again through EjercicioDelReporte and
 * PeriodoDelReporte, and these hand the numbers to EjercicioValido and PeriodoValido. A value out
 * of range leaves as an AppError before the SQL is put together. The two plain checks hold no
 * state, so windows with boxes of their own use them too.
 */
#include "accounting/reportes_comite.h"

#include "data/error.h"
#include "data/fecha.h"

// Takes a long long so that the range is tested before the number is narrowed. With a 32-bit int,
// 4294969321 (2^32 + 2025) cut down first would pass as the year 2025; here it is refused. Callers
// must therefore hand over the number as read, without a cast of their own.
int EjercicioValido(long long ejercicio) {
  // Both limits are valid years: 1900 and 2100 pass, 1899 and 2101 throw. The message repeats the
  // number as it was read, so the user can see the slip. Its text is a wide literal because of the
  // accented letters, which a narrow one would leave to the conversion in force at run time.
  if (ejercicio < 1900 || ejercicio > 2100)
    throw AppError(wxString::Format(L"El ejercicio %lld no es válido: debe estar entre 1900 y 2100.", ejercicio));
  // The cast can't lose anything: only 1900 to 2100 gets this far.
  return static_cast<int>(ejercicio);
}

// The same pattern as EjercicioValido, for a month counted from 1: January is 1 and December 12.
// Zero is refused as well, so it can't serve as a mark for the whole year.
int PeriodoValido(long long periodo) {
  // 0, 13 and negative numbers throw; 1 and 12 pass. A caller that gets a value back can use it as
  // a month without testing it again.
  if (periodo < 1 || periodo > 12)
    throw AppError(wxString::Format(L"El periodo %lld no es válido: debe ser un mes entre 1 y 12.", periodo));
  return static_cast<int>(periodo);
}

// The starting year is worked out when the window is built, not at each refresh: a window left
// open over New Year keeps the old year until the user changes it.
ReportFilter FiltroEjercicio(int id) {
  // The 5 is how many characters the box takes and the 6 is its width, so the two must move
  // together if either changes. A four-digit year leaves one character to spare, hence a number
  // such as 20255 can be typed and has to be caught by EjercicioValido.
  return ReportFilter::Text(id, "     Ejercicio:", 5, 6, wxString::Format("%i", Fecha::Today().anio));
}

// Opens on the current month, which is still running, and not on the last one closed. Like the
// year, it is fixed when the window is built.
ReportFilter FiltroPeriodo(int id) {
  // The month is written without a leading zero, "6" for June. Three characters are taken in a box
  // four wide, so 13 or 120 can be typed and is left for PeriodoValido to refuse.
  return ReportFilter::Text(id, "     Periodo:", 3, 4, wxString::Format("%i", Fecha::Today().mes));
}

// Reads the box at the moment of the call, so the answer follows what the user has typed since the
// last refresh. idEjercicio must be the id the filter was created with in FiltroEjercicio.
int EjercicioDelReporte(const ReportFrame& f, int idEjercicio) { return EjercicioValido(f.FilterInteger(idEjercicio)); }

// The counterpart for the month, with the id given to FiltroPeriodo. It looks at the period alone
// and doesn't compare it with the exercise: a future month of the current year passes.
int PeriodoDelReporte(const ReportFrame& f, int idPeriodo) { return PeriodoValido(f.FilterInteger(idPeriodo)); }

// ReportFrame wants its whole definition at construction, before this object's own part exists, so
// a lambda called on the spot builds it inside the initialiser. Inside it use only forma and
// constants, never members of this window or of the frame. The outer lambda may capture by
// reference because it has finished before the constructor goes on.
ReportePeriodo::ReportePeriodo(wxWindow* parent, const Forma& forma)
    : ReportFrame(parent, [&] {
        ReportDefinition d;
        // The literals are UTF-8, as the accent in the committee's "Clasificación" column shows,
        // so each text goes through FromUTF8: a plain conversion would depend on the machine's
        // locale.
        d.title = wxString::FromUTF8(forma.titulo);
        // The branch box takes its id from the Forma, while the other two are fixed at 10011 and
        // 10012. The six windows use 10005 to 10009 for their own ids, so they don't collide; a
        // new Forma must keep clear of those two.
        d.filters = {ReportFilter::Branch(forma.idSucursal),
                     FiltroEjercicio(kIdEjercicio), FiltroPeriodo(kIdPeriodo)};
        // The ids differ between the two families: 10006 is refresh in a committee window but CSV
        // in a CNBV one. Code that sends or tests a command must take the id from the Forma and
        // not assume a number. Note also that Forma lists idCSV before idActualizar, the reverse
        // of the order here.
        d.tools = {{forma.idActualizar, " F2-Actualizar", "Actualizar", ReportAction::Refresh, nullptr, wxBitmap()},
                   {forma.idCSV, " CSV", "CSV", ReportAction::Text, nullptr, wxBitmap()}};
        // Must be the id of the Refresh tool in the list above: 10006 for the committee's windows,
        // 10007 for the CNBV's.
        d.refreshId = forma.idActualizar;
        d.helpId = forma.idAyuda;
        // The same help section as the two product catalogues use, for every window built here.
        d.helpSection = 263;
        // Every value as the database writes it: amounts, rates and dates
        // included; the header names the same columns in the body's words.
        wxString encabezado;
        // One pass fills the table's columns and the file's header, so both keep the order of
        // forma.columnas. That order has to match the columns the stored function returns, since
        // nothing here pairs them by name.
        for (const Columna& c : forma.columnas) {
          // An entry without a width gets 100 pixels. In dlgRCaptacionSocial the name has 200 and
          // the two kinds 150 each, which with five columns of 100 makes 1000.
          d.columns.emplace_back(wxString::FromUTF8(c.tabla), c.ancho);
          // The separator goes before each name but the first, so the header has no "|" at either
          // end: "NUMERO DE SOCIO", then "NUMERO DE SOCIO|NOMBRE DEL SOCIO", and so on. The test
          // for the first one is that the text is still empty, so the first column needs a name.
          encabezado += (encabezado.empty() ? "" : "|") + wxString::FromUTF8(c.archivo);
        }
        // Chosen by each window and not worked out from the widths: sixteen columns of 100 pixels
        // need 1600, against the 930 of dlgRCaptacionComite.
        d.gridSize = forma.tamano;
        // The year and the month are checked here, so that a slip shows its
        // own sentence and nothing is asked of the server.
        const char* llamada = forma.llamada;
        // This lambda outlives the constructor, and forma is a temporary of the derived window's
        // initialiser, gone by the first refresh. Only the pointer is therefore copied, never a
        // reference to forma. The text it points to must last as long as the window, which the
        // string literals of the six windows do.
        d.call = [llamada](ReportFrame& f) {
          // The checks are separate statements and not arguments of Sql, because C++ leaves the
          // order of arguments open. This way a wrong year is always reported before a wrong
          // month.
          const int ejercicio = EjercicioDelReporte(f, kIdEjercicio);
          const int periodo = PeriodoDelReporte(f, kIdPeriodo);
          // The three values fill the "%i" marks by position, so forma.llamada needs exactly
          // three, in the order branch, exercise, period. Branch 3 in June 2025 gives "select *
          // from rcaptacioncomite(3, 2025, 6);".
          return Sql(llamada, f.FindBranchId(), ejercicio, periodo);
        };
        // Comes after the loop because it replaces the joined names whole. A header given this way
        // must bring its own separators and agree with the columns, as neither is compared here.
        // The six windows below leave it null and keep the joined names.
        if (forma.encabezado) encabezado = wxString::FromUTF8(forma.encabezado);
        // The encoding is Latin-1 unless a Forma says otherwise, and the six below don't.
        d.text = ReportTextFile(wxString::FromUTF8(forma.archivo), encabezado, forma.codificacion);
        return d;
      }()) {}

dlgRCaptacionComite::dlgRCaptacionComite(wxWindow* parent)
    : ReportePeriodo(parent, {"Reporte de captacion para comite de supervision", 10005, 10006, 10007, 10008,
                              "select * from rcaptacioncomite(%i, %i, %i);", wxSize(930, 400), "captacioncomite.csv",
                              {
                                {"Clave", "NUMERO DE SOCIO"},
                                {"Nombre", "NOMBRE DEL SOCIO"},
                                {"Contrato", "NUM. CONTRATO O CUENTA"},
                                {"Sucursal", "SUCURSAL"},
                                {"Fecha contrato", "FECHA DE APERTURA O CONTRATACION"},
                                {"Tipo contrato", "TIPO DE DEPOSITO (CUENTA O PRODUCTO)"},
                                {"Fecha ult. deposito", "FECHA DEL DEPOSITO (ULTIMO)"},
                                {"Fecha vencimiento", "FECHA DE VENCIMIENTO"},
                                {"Plazo", "PLAZO DEL DEPOSITO (DIAS)"},
                                {"Forma de pago", "FORMA DE PAGO DE RENDIMIENTO (DIAS)"},
                                {"Tasa", "TASA DE INTERES NOMINAL PACTA (ANUAL)"},
                                {"Saldo Promedio", "SALDO PROMEDIO"},
                                {"Monto", "MONTO DEL AHORRO O DEPOSITO PLAZO (CAPITAL)"},
                                {"Int. devengados", "INTERESES DEVENGADOS NO PAGADOS AL CIERRE DE MES DEP. A PLAZO (ACUMULADOS)"},
                                {"Saldo", "SALDO TOTAL AL CIERRE DEL MES (CAPITAL + INT. DEV. NO PAGADO EN LOS DEP. A PLAZO)"},
                                {"Intereses generados", "INTERESES GENERADOS EN EL MES (DEVENGADOS NO PAGADOS Y NO PAGADOS EN EL MES)"},
                              }}) {}

// Column 4's title ends in a blank, as the CNBV's form has it.
dlgRCaptacionCNBV::dlgRCaptacionCNBV(wxWindow* parent)
    : ReportePeriodo(parent, {"Reporte de captacion CNBV", 10006, 10007, 10008, 10009,
                              "select * from rcaptacioncnbv(%i, %i, %i);", wxSize(1130, 400), "captacioncnbv.csv",
                              {
                                {"Clave", "CLAVE"},
                                {"Nombre", "NOMBRE"},
                                {"Clave tutor", "CLAVE TUTOR"},
                                {"Nombre tutor", "NOMBRE TUTOR"},
                                {"Tipo de persona (2) ", "TIPO DE PERSONA"},
                                {"Ingreso", "FECHA DE INGRESO"},
                                {"Fecha nacimiento", "FECHA DE NACIMIENTO"},
                                {"Sucursal", "SUCURSAL"},
                                {"Apertura", "FECHA DE APERTURA"},
                                {"Producto", "PRODUCTO"},
                                {"Tipo de producto", "TIPO DE PRODUCTO"},
                                {"Tasa", "TASA"},
                                {"Vencimiento", "FECHA DE VENCIMIENTO"},
                                {"Plazo", "PLAZO"},
                                {"Capital", "CAPITAL"},
                                {"Interes", "INTERES"},
                                {"Saldo", "SALDO"},
                                {"Saldo promedio", "SALDO PROMEDIO"},
                              }}) {}

// The name and the kinds read wider than the other columns.
dlgRCaptacionSocial::dlgRCaptacionSocial(wxWindow* parent)
    : ReportePeriodo(parent, {"Reporte de captacion social para comite de supervision", 10005, 10006, 10007, 10008,
                              "select * from rcaptacionsocial(%i, %i, %i);", wxSize(1030, 400), "captacionsocial.csv",
                              {
                                {"Clave", "NUMERO DE SOCIO"},
                                {"Nombre", "NOMBRE DEL SOCIO", 200},
                                {"Tipo de aportacion", "TIPO DE APORTACION", 150},
                                {"Fecha de inicio", "FECHA DE INICIO"},
                                {"Monto aportado", "MONTO APORTADO"},
                                {"Tasa", "TASA"},
                                {"Fecha vencimiento", "FECHA VENCIMIENTO"},
                                {"Accion al vencimiento", "ACCION AL VENCIMIENTO", 150},
                              }}) {}

// Six columns share the title "Tipo de Programa": each names the programme
// of the amount after it.
dlgRCaptacionSocialCNBV::dlgRCaptacionSocialCNBV(wxWindow* parent)
    : ReportePeriodo(parent, {"Reporte de captacion social CNBV", 10006, 10007, 10008, 10009,
                              "select * from rcaptacionsocialcnbv(%i, %i, %i);", wxSize(1030, 400),
                              "captacionsocialcnbv.csv",
                              {
                                {"Clave", "CLAVE"},
                                {"Nombre", "NOMBRE"},
                                {"Fecha de Nacimiento", "FECHA DE NACIMIENTO"},
                                {"RFC", "RFC"},
                                {"CURP", "CURP"},
                                {"Sucursal", "SUCURSAL"},
                                {"Ingreso", "FECHA DE INGRESO"},
                                {"Tipo de Programa", "TIPO DE PROGRAMA"},
                                {"Parte Social Pagado", "PARTE SOCIAL"},
                                {"Tipo de Programa", "TIPO DE PROGRAMA"},
                                {"Parte Social Incompleta", "PARTE SOCIAL INCOMPLETA"},
                                {"No. Certificados", "NO. CERTIFICADOS"},
                                {"Tipo de Programa", "TIPO DE PROGRAMA"},
                                {"Certificados Aportacion", "CERTIFICADOS EXCEDENTES"},
                                {"Tipo de Programa", "TIPO DE PROGRAMA"},
                                {"Excedentes Fijos", "EXCEDENTES FIJOS"},
                                {"Tipo de Programa", "TIPO DE PROGRAMA"},
                                {"Excedentes Fijos B", "EXCEDENTES FIJOS B"},
                                {"Tipo de Programa", "TIPO DE PROGRAMA"},
                                {"Excedentes Fijos 2", "EXCEDENTES FIJOS 2"},
                                {"Vencimiento Excedentes", "VENCIMIENTO EXCEDENTES"},
                                {"Vencimiento Fijos", "VENCIMIENTO FIJOS"},
                              }}) {}

// The table's titles and the file's names differ in places (column 6 is
// the product's trade name, column 19 the last instalment not paid); the
// file's are the CNBV's.
dlgRCarteraCNBV::dlgRCarteraCNBV(wxWindow* parent)
    : ReportePeriodo(parent, {"Reporte de cartera CNBV", 10006, 10007, 10008, 10009,
                              "select * from rcarteracnbv(%i, %i, %i);", wxSize(1130, 400), "carteracnbv.csv",
                              {
                                {"Clave", "CLAVE"},
                                {"Nombre", "NOMBRE"},
                                {"CURP", "CURP"},
                                {"No. Prestamo", "NO. PRESTAMO"},
                                {"Sucursal", "SUCURSAL"},
                                {"Finalidad", "FINALIDAD"},
                                {"Nombre comercial", "PRODUCTO"},
                                {"Entrega", "FECHA ENTREGA"},
                                {"Fecha primer pago", "FECHA PRIMER PAGO"},
                                {"Vencimiento", "FECHA VENCIMIENTO"},
                                {"Condicion de pago", "CONDICION DE PAGO"},
                                {"Monto", "MONTO"},
                                {"Periodo dias", "PERIODO DIAS"},
                                {"Periodo dias interes", "PERIODODIAS INTERES"},
                                {"Tasa normal anual", "TASANORMAL"},
                                {"Ult. Pago Capital", "FECHA ULTPAGO CAPITAL"},
                                {"Capital", "CAPITAL"},
                                {"Ult. Pago Interes", "FECHA ULTPAGO INTERES"},
                                {"Interes", "INTERES"},
                                {"Ult. amortizacion pagada", "FECHA ULT. AMORTIZACION NO PAGADA"},
                                {"Dias mora", "DIAS MORA"},
                                {"Tipo credito", "TIPO CREDITO"},
                                {"Situacion credito", "SITUACION CREDITO"},
                                {"Saldo vigente", "SALDO VIGENTE"},
                                {"Saldo vencido", "SALDO VENCIDO"},
                                {"Interes dev. menor vencido", "INTERES DEV. MENOR VENCIDO"},
                                {"Intereses vencidos", "INTERESES VENCIDOS"},
                                {"Intereses moratorios", "INTERESES MORATORIOS"},
                                {"Ineteres financiados", "INTERESES REFINANCIADOS"},
                                {"Tipo acreditado", "TIPO ACREDITADO"},
                                {"Tipo cartera", "TIPO CARTERA"},
                                {"Calificacion deudor", "CALIFICACION DEUDOR"},
                                {"EPRC cubierta", "EPRC CUBIERTA"},
                                {"EPRC expuesta", "EPRC EXPUESTA"},
                                {"Monto EPRC cubierta", "MONTO EPRC CUBIERTA"},
                                {"Monto EPRC expuesta", "MONTO EPRC EXPUESTA"},
                                {"EPRC adicional", "EPRC ADICIONAL"},
                                {"Reciprocidad", "RECIPROCIDAD"},
                                {"Garantia hipotecaria", "GARANTIA HIPOTECARIA"},
                                {"Consulta CC", "CONSULTA CC"},
                              }}) {}

// The borrower's name comes first and the member's key second; the file's
// names are the committee's own, spelling included.
dlgRCarteraComite::dlgRCarteraComite(wxWindow* parent)
    : ReportePeriodo(parent, {"Reporte de cartera para comite de supervision", 10005, 10006, 10007, 10008,
                              "select * from rcarteracomite(%i, %i, %i);", wxSize(1130, 400), "carteracomite.csv",
                              {
                                {"Nombre", "NOMBRE DEL ACREDITADO"},
                                {"Clave", "NUMERO DE SOCIO"},
                                {"Contrato", "NO. DE CONTRATO"},
                                {"Sucursal", "SUCURSAL"},
                                {"Clasificación", "CLASIFICACION DEL CREDITO"},
                                {"Producto", "PRODUCTO DE CREDITO"},
                                {"Modalidad", "MODALIDAD DE PAGO"},
                                {"Otorgamiento", "FECHA DE OTORGAMIENTO"},
                                {"Monto", "MONTO ORIGINAL"},
                                {"Vencimiento", "FECHA DE VENCIMIENTO"},
                                {"Tasa ordinario", "TASA ORDINARIA NOMINAL ANUAL %"},
                                {"Tasa moratorio", "TASA MORATORIA NOMINAL ANUAL %"},
                                {"Plazo", "PLAZO DEL CREDITO (MESES)"},
                                {"Frecuencia de pago", "FRECUENCIA DE PAGO CAPITAL"},
                                {"Frecuencia de pago interes", "FRECUENCIA DE PAGO INTERESES"},
                                {"Dias de mora", "DIAS DE MORA"},
                                {"Capital vigente", "CAPIAL VIGENTE"},
                                {"Capital vencido", "CAPITAL VENCIDO"},
                                {"Int. devengados no cobrados vigentes", "INTERESES DEVENGADOS NO COBRADOS VIGENTE"},
                                {"Int. devengados no cobrados vencidos", "INTERESES DEVENGADOS NO COBRADOS VENCIDO"},
                                {"Int. cuentas de orden", "INTERESES DEVENGADOS NO COBRADOS CUENTAS DE ORDEN"},
                                {"Ultimo pago capital", "FECHA ULTIMO PAGO CAPITAL"},
                                {"Monto ultimo pago capital", "MONTO ULTIMO PAGO CAPITAL"},
                                {"Ultimo pago interes", "FECHA ULTIMO PAGO INTERES"},
                                {"Monto ultimo pago interes", "MONTO ULTIMO PAGO INTERES"},
                                {"Renovado, restructurado o normal", "RENOVADO, REESTRUCTURADO O NORMAL"},
                                {"Emproblemado", "EMPROBLEMADO"},
                                {"Vigente o vencido", "VIGENTE O VENCIDO"},
                                {"Cargo parte relacionada", "CARGO DEL ACREDITADO PARTE RELACIONADA art.26 LRASCAP"},
                                {"Monto garantia", "MONTO GARANTIA LIQUIDA"},
                                {"Ctas garantia liquida", "CUENTA(S) SOBRE LA(S) QUE SE CONSTITUYO GARANTIA LIQUIDA"},
                                {"Monto garantia prendaria", "MONTO GARANTIA PRENDARIA"},
                                {"Monto garantia hipotecaria", "MONTO GARANTIA HIPOTECARIA"},
                                {"EPRC para parte cubierta", "EPRC PARA PARTE CUBIERTA"},
                                {"EPRC para parte expuesta", "EPRC PARA PARTE EXPUESTA"},
                                {"EPRC Interes cartera vencida", "EPRC X INTERESES DE CaVe"},
                              }}) {}
