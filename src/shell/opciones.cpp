#include "opciones.h"

#include <map>
#include <wx/msgdlg.h>

#include "admin/dlgconexionesactivasgrid.h"
#include "admin/dlggcolonias.h"
#include "admin/dlgtablongrid.h"
#include "admin/dlglistas.h"
#include "accounting/analiticos.h"
#include "accounting/reportes_comite.h"
#include "accounting/reportes_productos.h"
#include "collection/reportes_bonificaciones.h"
#include "accounting/dlgbalancegeneralgrid.h"
#include "accounting/dlgbalancegralxejerciciogrid.h"
#include "accounting/dlgbalancegralxsucursalgrid.h"
#include "accounting/dlgbalanzafiscal.h"
#include "accounting/dlgbalanzagrid.h"
#include "accounting/dlgcambioscapital.h"
#include "accounting/dlgcatalogofiscal.h"
#include "accounting/dlgcatalogogrid.h"
#include "accounting/dlgdevengamientoprestamo.h"
#include "accounting/dlgedoresultadosej.h"
#include "accounting/dlgedoresultadosgrid.h"
#include "accounting/dlgedoresultadossuc.h"
#include "accounting/dlgejercicio.h"
#include "accounting/dlgorigenaplicacion.h"
#include "accounting/dlgperiodo.h"
#include "accounting/dlgpolizafiscal.h"
#include "accounting/dlgpoliza.h"
#include "accounting/dlgpolizas.h"
#include "accounting/dlgproveedorgrid.h"
#include "accounting/dlgranexosdelcatalogo.h"
#include "accounting/dlgrazonesfinancieras.h"
#include "accounting/dlgreporteauxiliarmov.h"
#include "accounting/dlgreporteauxiliarmovaudi.h"
#include "accounting/dlgreportecatalogo.h"
#include "accounting/regulatorio.h"
#include "accounting/r01a0111.h"
#include "accounting/dlgreportediario.h"
#include "accounting/dlgrestadoentidad.h"
#include "accounting/dlgrlibrodemayor.h"
#include "accounting/dlgsaldoctasgrid.h"
#include "accounting/validacion_cifras.h"
#include "accounting/dlgtraspasasaldos.h"
#include "members/reportes_contratos_grupos.h"
#include "cambio_password.h"
#include "permiso.h"
#include "collection/dlgalerta.h"
#include "collection/dlgasignaciongestores.h"
#include "collection/dlgcartascobranza.h"
#include "collection/dlggestion.h"
#include "collection/recuperacion_fecha.h"
#include "collection/reportes_cobranza.h"
#include "bureaus/buro_morales.h"
#include "bureaus/buro_personas.h"
#include "bureaus/circulo.h"
#include "cashdesk/dlgcaja.h"
#include "cashdesk/reportes_caja.h"
#include "cashdesk/reportes_tabulacion.h"
#include "collection/reportes_tablon.h"
#include "loans/dlgconsultasaldos.h"
#include "loans/reportes_fondeo.h"
#include "loans/dlgestadocuenta.h"
#include "loans/dlgautorizacion.h"
#include "loans/dlglineaprestamogrid.h"
#include "loans/dlgprestamogrid.h"
#include "loans/dlgprestamogridm.h"
#include "loans/dlgproductoagrid.h"
#include "loans/dlgsimuladorproductos.h"
#include "loans/prestamos_otorgados.h"
#include "loans/reportes_relacionados.h"
#include "loans/saldos_estatus.h"
#include "loans/saldos_prestamos.h"
#include "loans/reportes_aseguradora.h"
#include "loans/reportes_imbursa_avales.h"
#include "loans/reportes_cartera.h"
#include "loans/patmir.h"
#include "members/dlgclientegrid.h"
#include "members/reportes_expedientes.h"
#include "members/dlggrupogrid.h"
#include "prevention/catalogos_pld.h"
#include "prevention/listas_pld.h"
#include "prevention/parametros_prevencion.h"
#include "prevention/conoce_cliente.h"
#include "prevention/clientes_pld.h"
#include "prevention/reportes_autoridad.h"
#include "prevention/reportes_efectivo.h"
#include "prevention/preocupantes.h"
#include "prevention/cursos_pld.h"
#include "prevention/matriz_entidad.h"
#include "savings/dlgapertura.h"
#include "savings/reportes_saldos_socios.h"
#include "savings/dlgproductopgrid.h"
#include "savings/dlgdevengamiento.h"
#include "savings/dlgprocesainv.h"
#include "treasury/dlgchequerasgrid.h"
#include "savings/reportes_inversiones.h"
#include "treasury/dlgconciliacion.h"
#include "treasury/dlggmovibanco.h"
#include "treasury/dlgrmovstesoreria.h"
#include "prevention/monitoreo_pld.h"
#include "prevention/analisis_alertas.h"
#include "prevention/alertas_grid.h"
#include "prevention/valor_dolar.h"

namespace {

std::map<int, AbreOpcion>& Registro() {
  static std::map<int, AbreOpcion> registro;
  return registro;
}
AbreRegulatorio gRegulatorio;
AbreAlerta gAlerta;
AbrePoliza gPoliza;

}  // namespace

void RegisterMenuOption(int id, AbreOpcion abre) {
  if (abre)
    Registro()[id] = std::move(abre);
  else
    Registro().erase(id);
}

void RegisterRegulatorio(AbreRegulatorio abre) { gRegulatorio = std::move(abre); }
void RegisterAlerta(AbreAlerta abre) { gAlerta = std::move(abre); }
void RegisterPoliza(AbrePoliza abre) { gPoliza = std::move(abre); }

void RegisterMenuOptions() {
  RegisterRegulatorio([](wxWindow* p, const wxString& titulo, int horizontal, const wxString& pdf,
                         const wxString& siti) {  // Reportes regulatorios
    dlgRegulatorio d(p, titulo, horizontal, pdf, siti);
    d.ShowModal();
  });
  RegisterMenuOption(4, AbreModal<dlgCambioPassword>);  // Cambio de password
  RegisterMenuOption(10, AbreModal<dlgClienteGrid>);    // Expedientes
  RegisterMenuOption(11, AbreModal<dlgGrupoGrid>);     // Grupos
  RegisterMenuOption(15, AbreModal<dlgRExpedientesF>);     // Reportes > Expedientes
  RegisterMenuOption(16, AbreModal<dlgRExpedientesMovs>);  // Reportes > Movimientos de Expedientes
  RegisterMenuOption(14, AbreModal<dlgApertura>);      // Apertura de cuentas
  RegisterMenuOption(19, AbreModal<dlgProductopGrid>);  // Productos de captacion
  RegisterMenuOption(17, AbreModal<dlgRGrupos>);     // Grupos (reporte)
  RegisterMenuOption(18, AbreModal<dlgRContratos>);  // Contratos
  RegisterMenuOption(20, AbreModal<dlgCaja>);           // Registro movimientos
  RegisterMenuOption(21, AbreModal<dlgCorteCaja>);      // Corte de caja
  RegisterMenuOption(24, AbreModal<dlgEstadisticoGrid>);  // Reportes > Estadístico de cuentas
  RegisterMenuOption(25, AbreModal<dlgFoliosGrid>);     // Reportes > Folios
  RegisterMenuOption(26, AbreModal<dlgParteSocialGrid>);     // Reportes > Parte social
  RegisterMenuOption(27, AbreModal<dlgSaldosClientesGrid>);  // Reportes > Saldos de movimientos
  RegisterMenuOption(28, AbreModal<dlgEstadoCuenta>);    // Reportes > Estado de cuenta
  RegisterMenuOption(29, AbreModal<dlgRAnaliticoMovs>);  // Reportes > Analitico de movimientos
  RegisterMenuOption(30, AbreModal<dlgRDepEfectivo>);   // Reportes > Depositos efectivo
  RegisterMenuOption(74, AbreModal<dlgDevengamientoAhorro>);     // Devengamiento de ahorros
  RegisterMenuOption(75, AbreModal<dlgDevengamientoInversion>);  // Devengamiento de inversiones
  RegisterMenuOption(127, AbreModal<dlgProcesaInv>);             // Procesar vencimientos
  RegisterMenuOption(128, AbreModal<dlgRSaldosInversiones>);     // Saldos de inversiones
  RegisterMenuOption(129, AbreModal<dlgRInversiones>);           // Captacion de Inversiones
  RegisterMenuOption(13, AbreModal<dlgSimuladorProductosGrid>);  // Simulador de productos
  RegisterMenuOption(22, AbreModal<dlgAutorizacionGrid>);  // Autorizaciones
  RegisterMenuOption(35, AbreModal<dlgProductoaGrid>);  // Productos de prestamos
  RegisterMenuOption(36, AbreModal<dlgLineaPrestamoGrid>);  // Lineas de credito (Contratos)
  RegisterMenuOption(37, AbreModal<dlgPrestamoGrid>);   // Préstamos (Disposiciones)
  RegisterMenuOption(38, AbreModal<dlgPrestamoGridM>);  // Prestamos Ministrados (no menu item)
  RegisterMenuOption(39, AbreModal<dlgSaldosPrestamosGrid>);  // Reportes > Saldos de préstamos
  RegisterMenuOption(40, AbreModal<dlgPrestamosGrid>);       // Reportes > Colocacion de Préstamos
  RegisterMenuOption(43, AbreModal<dlgSaldosPrestamos2>);    // Reportes > Saldos de préstamos por estatus
  RegisterMenuOption(56, AbreModal<dlgRPrestamosRelacionados>);  // Reportes > Prestamos Relacionados
  RegisterMenuOption(151, AbreModal<dlgRRiesgoComun>);           // Prevención > Reportes > Riesgo comun
  RegisterMenuOption(66, AbreModal<dlgRSaldosCartera>);      // Reportes > Saldos Cartera
  RegisterMenuOption(47, AbreModal<dlgPrestamosFinanciera>);  // Reportes > Préstamos para financiera
  RegisterMenuOption(55, AbreModal<dlgRPrestamosConavi>);     // Reportes > Prestamos conavi
  RegisterMenuOption(58, AbreModal<dlgRCartImpago30>);       // Reportes Financiera > Impago 1 a 30 dias
  RegisterMenuOption(59, AbreModal<dlgRCartImpago60>);       // Reportes Financiera > Impago 31 a 60 dias
  RegisterMenuOption(60, AbreModal<dlgRCartImpago90>);       // Reportes Financiera > Impago 61 a 90 dias
  RegisterMenuOption(61, AbreModal<dlgRCartImpago90Mayor>);  // Reportes Financiera > Impago mayor a 90 dias
  RegisterMenuOption(62, AbreModal<dlgRCartReestruct>);      // Reportes Financiera > Reestructurada
  RegisterMenuOption(63, AbreModal<dlgRCartEspera>);         // Reportes Financiera > En espera
  RegisterMenuOption(64, AbreModal<dlgRCartRelacionada>);    // Reportes Financiera > Relacionada
  RegisterMenuOption(65, AbreModal<dlgRCartRiesgo>);         // Reportes Financiera > En riesgo
  RegisterMenuOption(44, AbreModal<dlgPrestamosAseguradora>);  // Reportes Aseguradora > En rango fechas
  RegisterMenuOption(45, AbreModal<dlgPrestamosAsegFecha>);    // Reportes Aseguradora > A la fecha
  RegisterMenuOption(46, AbreModal<dlgRAsegImbursa>);         // Reportes Aseguradora > Aseguradora Imbursa
  RegisterMenuOption(57, AbreModal<dlgRAvales>);              // Reportes > Avales
  RegisterMenuOption(48, AbreModal<dlgRPatmir>);              // Reportes > Patmir
  RegisterMenuOption(51, AbreModal<dlgBuroFV14>);      // Reportes > Buro de crédito físicas V14
  RegisterMenuOption(54, AbreModal<dlgRBuroMV5>);      // Reportes > Buro de crédito morales V5
  RegisterMenuOption(49, AbreModal<dlgBuroF>);         // Buro físicas, base layout (no menu item)
  RegisterMenuOption(50, AbreModal<dlgBuroFV13>);      // Buro físicas V13 (no menu item)
  RegisterMenuOption(52, AbreModal<dlgBuroFParcial>);  // Buro físicas parcial (no menu item)
  RegisterMenuOption(53, AbreModal<dlgBuroM>);         // Buro morales, base layout (no menu item)
  RegisterMenuOption(41, AbreModal<dlgCirculoF>);      // Circulo de credito personas (no menu item)
  RegisterMenuOption(42, AbreModal<dlgCirculoM>);      // Circulo de credito morales (no menu item)
  RegisterMenuOption(31, AbreModal<dlgChequerasGrid>);  // Chequeras
  RegisterMenuOption(32, AbreModal<dlgGMoviBanco>);     // Movimientos tesorería
  RegisterMenuOption(33, AbreModal<dlgConciliacion>);   // Conciliación
  RegisterMenuOption(34, AbreModal<dlgRMovsTesoreria>);  // Reporte de movimientos
  RegisterMenuOption(2, AbreModal<dlgSucursalGrid>);    // Catálogo de sucursales
  RegisterMenuOption(3, AbreModal<dlgUsuarioGrid>);     // Catálogo de usuarios
  RegisterMenuOption(6, AbreModal<dlgInhabilesGrid>);   // Catálogo de días inhábiles
  RegisterMenuOption(9, AbreModal<dlgOcupacionGrid>);   // Ocupaciones
  RegisterMenuOption(12, AbreModal<dlgEmpresasGrid>);   // Empresas
  RegisterMenuOption(7, AbreModal<dlgGColonias>);       // Colonias
  RegisterMenuOption(8, AbreModal<dlgGMunicipios>);     // Municipios
  RegisterMenuOption(132, AbreModal<dlgTablonGrid>);    // Tablón de avisos
  RegisterMenuOption(5, AbreModal<dlgConexionesActivasGrid>);  // Conexiones activas
  RegisterMenuOption(67, AbreModal<dlgCatalogoGrid>);           // Catálogo de cuentas
  RegisterMenuOption(68, AbreModal<dlgProveedorGrid>);          // Catálogo de Proveedores
  RegisterMenuOption(69, AbreModal<dlgPolizas>);                // Pólizas
  RegisterMenuOption(70, AbreModal<dlgPeriodo>);                // Periodos
  RegisterMenuOption(71, AbreModal<dlgTraspasaSaldos>);         // Traspaso de saldos de cuentas
  RegisterMenuOption(72, AbreModal<dlgEjercicio>);              // Ejercicio
  RegisterMenuOption(73, AbreModal<dlgREstadoEntidad>);         // Estado de la entidad
  RegisterMenuOption(76, AbreModal<dlgDevengamientoPrestamo>);  // Devengamiento > Prestamos
  RegisterMenuOption(77, AbreModal<dlgBalanzaGrid>);            // Estados financieros > Balanza comprobación
  RegisterMenuOption(78, AbreModal<dlgBalanceGeneralGrid>);     // Estados financieros > Balance general
  RegisterMenuOption(79, AbreModal<dlgEdoResultadosGrid>);      // Estados financieros > Estado de resultados
  RegisterMenuOption(80, AbreModal<dlgOrigenAplicacion>);       // Estados financieros > Origen y aplicación
  RegisterMenuOption(81, AbreModal<dlgCambiosCapital>);         // Estados financieros > Cambios en el capital
  RegisterMenuOption(82, AbreModal<dlgRazonesFinancieras>);     // Estados financieros > Razones financieras
  RegisterMenuOption(83, AbreModal<dlgBalanceGralxEjercicioGrid>);  // Estados financieros > Balance gral. x ejercicio
  RegisterMenuOption(84, AbreModal<dlgBalanceGralxSucursalGrid>);   // Estados financieros > Balance gral. sucursales
  RegisterMenuOption(85, AbreModal<dlgEdoResultadosEj>);        // Estados financieros > Edo. resultados x ejercicio
  RegisterMenuOption(86, AbreModal<dlgEdoResultadosSuc>);       // Estados financieros > Edo. resultados sucursales
  RegisterMenuOption(87, AbreModal<dlgReporteCatalogo>);        // Reportes auxiliares > Catálogo de cuentas
  RegisterMenuOption(88, AbreModal<dlgReporteAuxiliarMov>);     // Reportes auxiliares > Auxiliar de movimientos
  RegisterMenuOption(89, AbreModal<dlgReporteDiario>);          // Reportes auxiliares > Reporte de diario
  RegisterMenuOption(90, AbreModal<dlgRAnexosdelCatalogo>);     // Reportes auxiliares > Anexos del catálogo
  RegisterMenuOption(91, AbreModal<dlgRLibrodeMayor>);          // Reportes auxiliares > Mayor general
  RegisterMenuOption(92, AbreModal<dlgSaldoCtasGrid>);          // Reportes auxiliares > Saldos de cuentas
  RegisterMenuOption(93, AbreModal<dlgRValidacionCifras>);      // Reportes auxiliares > Validacion de cifras
  RegisterMenuOption(94, AbreModal<dlgReporteAuxiliarMovAudi>);  // Reportes auxiliares > ... Auditoria
  RegisterMenuOption(95, AbreModal<dlgR01A0111>);               // Reportes regulatorios > Mensuales > R01 A0111
  RegisterMenuOption(115, AbreModal<dlgRAnaliticoCaptacion>);  // Reportes federación > Analítico de captación
  RegisterMenuOption(118, AbreModal<dlgRAnaliticoCreditos>);   // Reportes federación > Analítico de crédito
  RegisterMenuOption(116, AbreModal<dlgRCaptacionComite>);     // Reportes federación > Captación comite de supervisión
  RegisterMenuOption(119, AbreModal<dlgRCarteraComite>);       // Reportes federación > Cartera comite de supervisión
  RegisterMenuOption(120, AbreModal<dlgRCaptacionSocial>);     // Reportes federación > Captación social
  RegisterMenuOption(121, AbreModal<dlgRCarteraCNBV>);         // Reportes CNBV > Cartera CNBV
  RegisterMenuOption(122, AbreModal<dlgRCaptacionCNBV>);       // Reportes CNBV > Captacion CNBV
  RegisterMenuOption(123, AbreModal<dlgRCaptacionSocialCNBV>); // Reportes CNBV > Captacion social CNBV
  RegisterMenuOption(114, AbreModal<dlgRProductosCaptacion>);  // Reportes federación > Productos captación
  RegisterMenuOption(117, AbreModal<dlgRProductosColocacion>); // Reportes federación > Productos colocación
  RegisterMenuOption(139, AbreModal<dlgRBonificaciones>);      // Cobranza > Reportes > Bonificaciones
  RegisterMenuOption(124, AbreModal<dlgCatalogoFiscal>);        // Electronica > Catalogo SAT
  RegisterMenuOption(125, AbreModal<dlgBalanzaFiscal>);         // Electronica > Balanza SAT
  RegisterMenuOption(126, AbreModal<dlgPolizaFiscal>);          // Electronica > Polizas SAT
  RegisterMenuOption(130, AbreModal<dlgConsultaSaldos>);  // Consulta de saldos
  RegisterMenuOption(131, AbreModal<dlgGGestion>);             // Gestión de cobranza
  RegisterMenuOption(133, AbreModal<dlgCartasCobranza>);       // Cartas para cobranza
  RegisterMenuOption(134, AbreModal<dlgAsignacionGestores>);   // Asignacion de gestores
  RegisterMenuOption(135, AbreModal<dlgRecuperacionFecha>);    // Reportes > Recuperación por fechas
  RegisterMenuOption(136, AbreModal<dlgCobranzaEsperada>);     // Reportes > Cobranza esperada
  RegisterMenuOption(137, AbreModal<dlgCarteraVencidaGrid>);   // Reportes > Cartera en mora
  RegisterMenuOption(140, AbreModal<dlgRGestion>);             // Reportes > Gestion
  RegisterMenuOption(138, AbreModal<dlgRTablonAvisos>);        // Reportes > Tablon Avisos
  RegisterMenuOption(23, AbreModal<dlgTabulacionGrid>);        // Reportes > Tabulación
  RegisterMenuOption(145, AbreModal<dlgMonitoreoPLDGrid>);    // Prevención > Monitoreo de alertas
  RegisterMenuOption(141, AbreModal<dlgParametrosPrevencion>);  // Prevención > Parametros de prevención
  RegisterMenuOption(144, AbreModal<dlgPersonasExpuestas>);     // Prevención > Listas
  RegisterMenuOption(142, AbreModal<dlgClientePLDGrid>);      // Prevención > Conoce a tu cliente
  RegisterMenuOption(143, AbreModal<dlgAnalisisAlertas>);     // Prevención > Analisis de Alertas
  RegisterMenuOption(147, AbreModal<dlgAlertasGrid>);         // Prevención > Mostrar alertas
  RegisterMenuOption(148, AbreModal<dlgCatalogosPLD>);         // Prevención > Catalogos CNBV
  RegisterMenuOption(146, AbreModal<dlgIPreocupanteGrid>);    // Prevención > Registro interna preocupante
  RegisterMenuOption(156, AbreModal<dlgRClientesPLD>);        // Prevención > Reportes > Clientes
  RegisterMenuOption(152, AbreModal<dlgROPR>);                // Prevención > Reportes > Operaciones relevantes
  RegisterMenuOption(153, AbreModal<dlgROPI>);                // Prevención > Reportes > Operaciones inusuales
  RegisterMenuOption(154, AbreModal<dlgROPP>);                // Prevención > Reportes > Operaciones preocupantes
  RegisterMenuOption(157, AbreModal<dlgREfectivoPFPLD>);      // Prevención > Reportes > Efectivo 300,000 a 500,000
  RegisterMenuOption(158, AbreModal<dlgREfectivoPFPLDMayor>);  // Prevención > Reportes > Efectivo mayor a 1,000,000
  RegisterMenuOption(159, AbreModal<dlgREfectivoPFPLDExt>);   // Prevención > Reportes > Efectivo moneda extranjera
  RegisterMenuOption(160, AbreModal<dlgRRecuperacionPLD>);    // Prevención > Reportes > Recuperacion PLD
  RegisterMenuOption(155, AbreModal<dlgRValorDolar>);         // Prevención > Reportes > Valor del dolar
  RegisterMenuOption(149, AbreModal<dlgCursoPLDGrid>);        // Prevención > Cursos y capacitaciones
  RegisterMenuOption(150, AbreModal<dlgRMatrizEntidad>);      // Prevención > Matriz de riesgo de la entidad
  RegisterAlerta(MuestraAlerta);                               // the timer's collection alert
  RegisterPoliza([](wxWindow* p, long id) {                    // a ledger's entry, as "Pólizas" opens it
    if (PermisoConcedido(kModuloPolizas, p)) EditaPoliza(p, id);
  });
}

const AbreOpcion* OpcionRegistrada(int id) {
  auto it = Registro().find(id);
  return it == Registro().end() ? nullptr : &it->second;
}

const AbreRegulatorio& RegulatorioRegistrado() { return gRegulatorio; }
const AbreAlerta& AlertaRegistrada() { return gAlerta; }
const AbrePoliza& PolizaRegistrada() { return gPoliza; }

void AvisoNoDisponible(const wxString& opcion) {
  wxMessageBox(wxString::Format(wxString::FromUTF8("La opción \"%s\" no está disponible en esta versión."),
                                opcion),
               wxString::FromUTF8("Información"), wxOK | wxICON_INFORMATION);
}
