/*
 * Describes a filtered grid report and its two queries, one for the grid and one for the composed
 * layout file. The constructor hands the whole description to ReportFrame, which later calls back
 * for each query when a tool needs it. Both queries are built by one helper from the filter values
 * in Shown(), so for the same filters the grid and the layout get identical arguments and differ
 * only in the database function.
 */
#include "loans/patmir.h"

#include "shell/filtros_reporte.h"
#include "shell/iconos.h"

namespace {

using D = dlgRPatmir;

// The grid's titles; the files' headers spell positions 17 and 38 as the
// programme's layout does ("NUM_EST", "VAL_PRIMA_OTROS_ASEG").
const char* const kTitulos[] = {
    "Cve_sacpyc", "Cve_pa", "Id_socio", "Num_ide", "Ape_nom", "fec_nac", "Sexo", "Fec_ins", "Ind", "Pobox",
    "Dir_nom", "Cve_loc", "Nom_loc", "Cve_mun", "Nom_mun", "Cve_est", "Nom_est", "Cap_req", "Cap_acu", "Sld_av",
    "Sld_dpf", "Sld_crt", "Sld_reg", "Fec_ini_cre", "Fec_ven_cre", "Mto_cre", "Fec_rem_nac", "Sld_rem_nac",
    "Fec_rem_int", "Sld_rem_int", "Fec_ini_seg_vida", "Fec_ven_seg_vida", "Sum_aseg", "Val_prima_seg_vida",
    "Fec_ini_otros_seg", "Fec_ven_otros_seg", "Sum_aseg_otros_seg", "Val_prima_otros_seg", "Reg_serv", "Fec_cor",
    "Tip_tec", "Promotor"};

// Written out apart from kTitulos and in the same order; a column added, dropped or moved there
// has to change here at the same position, or the names stop matching the values under them.
const char kEncabezado[] =
    "CVE_SACPYC|CVE_PA|ID_SOCIO|NUM_IDE|APE_NOM|FEC_NAC|SEXO|FEC_INS|IND|POBOX|DIR_NOM|CVE_LOC|NOM_LOC|CVE_MUN|"
    "NOM_MUN|CVE_EST|NUM_EST|CAP_REQ|CAP_ACU|SLD_AV|SLD_DPF|SLD_CRT|SLD_REG|FEC_INI_CRE|FEC_VEN_CRE|MTO_CRE|"
    "FEC_REM_NAC|SLD_REM_NAC|FEC_REM_INT|SLD_REM_INT|FEC_INI_SEG_VIDA|FEC_VEN_SEG_VIDA|SUM_ASEG|"
    "VAL_PRIMA_SEG_VIDA|FEC_INI_OTROS_SEG|FEC_VEN_OTROS_SEG|SUM_ASEG_OTROS_SEG|VAL_PRIMA_OTROS_ASEG|REG_SERV|"
    "FEC_COR|TIP_TEC|PROMOTOR";

// The seven values of the call, as a fill reads the filters.
SqlCall Llamada(const char* funcion, const ReportFilterValues& f) {
  // The function name is joined in before Sql fills the placeholders, so it must be a fixed name
  // without a percent sign.
  const std::string formato =
      std::string("select * from ") + funcion + "(%i, '%s', '%s', '%s', '%s', '%s', %i );";
  // The promoter entry is cut at its first space: "P01 Ana" is sent as "P01", and an entry without
  // a space is sent whole. The two dates are read by position and the rest by control id.
  return Sql(formato.c_str(), f.branchId, f.Date(0), f.Date(1), f.Text(D::kIdDeLaClave), f.Text(D::kIdALaClave),
             f.Text(D::kIdPromotor).BeforeFirst(' '), f.Checked(D::kIdGraduados) ? 1 : 0);
}

// Runs before the frame exists, so nothing here may touch the window; the two callbacks receive it
// when they are called.
ReportDefinition Definicion() {
  ReportDefinition d;
  d.title = "Reporte patmir";
  d.helpId = D::kIdAyuda;
  d.helpSection = 263;
  d.refreshId = D::kIdActualizar;
  d.filters = {ReportFilter::Branch(D::kIdSucursal),
               ReportFilter::Date(D::kIdFechaInicial, "Fecha Inicial:"),
               ReportFilter::Date(D::kIdFechaFinal, "Fecha Final:"),
               FiltroClave(D::kIdDeLaClave, "De la Clave:", wxEmptyString, "Buscar"),
               FiltroClave(D::kIdALaClave, "A la Clave:", wxEmptyString, "Buscar"),
               FiltroLista(D::kIdPromotor, "Promotor:", EntradasGestores(true), 250, "Promotor"),
               ReportFilter::Check(D::kIdGraduados, "Solo graduados:")};
  d.tools = {
      {D::kIdActualizar, " F2-Actualizar", "Actualizar", ReportAction::Refresh, nullptr, HerramientaActualizar()},
      {D::kIdCSV, " CSV", "CSV", ReportAction::Text, nullptr, HerramientaCsv()},
      {D::kIdLayout, " LAYOUT", "LAYOUT", ReportAction::ComposedFile, nullptr, wxBitmap()}};
  for (const char* t : kTitulos) d.columns.emplace_back(t, 100);
  // Counted from zero, and set after the loop because the column has to exist first.
  d.columns[6].kind = CellKind::Number;  // "Sexo", right-aligned
  d.gridSize = wxSize(1100, 400);
  d.text = ReportTextFile("patmir.csv", kEncabezado);
  d.composed.file = "patmirlayout.csv";
  d.composed.wildcard = "CSV Archivos (*.csv)|*.csv";
  d.composed.encoding = TextEncoding::Latin1;
  d.call = [](ReportFrame& f) { return Llamada("rpatmir", f.Shown()); };
  // The cast holds because this definition is passed only to the constructor of dlgRPatmir.
  d.composed.call = [](ReportFrame& f) { return static_cast<const D&>(f).LlamadaLayout(); };
  return d;
}

}  // namespace

dlgRPatmir::dlgRPatmir(wxWindow* parent) : ReportFrame(parent, Definicion()) {}

SqlCall dlgRPatmir::LlamadaLayout() const { return Llamada("rpatmirlayout", Shown()); }
