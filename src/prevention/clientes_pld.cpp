/*
 * Defines a client report filtered by branch, dates, promoter, type, status and gender, and turns
 * the choices into SQL arguments. Type and status travel as catalogue ids, gender as its list
 * position and the promoter as the first word of its entry. The ids are kept in vectors parallel
 * to the list entries, built from the same catalogues when the window opens. The call reaches
 * these conversions through the dialog's own methods.
 */
#include "prevention/clientes_pld.h"

#include <wx/odcombo.h>

#include "data/catalogues.h"
#include "data/text.h"
#include "shell/iconos.h"

namespace {

using D = dlgRClientesPLD;

// Each entry starts with the serie and a blank, which PromotorElegido relies on to get the serie
// back. Changing this format means changing that method.
std::vector<wxString> Promotores() {
  std::vector<wxString> e = {"<TODOS>"};
  for (const auto& [serie, u] : gUsuarios) e.push_back(u.serie.Wx() + " " + u.nombre.Wx());
  return e;
}

template <class Catalogo>
std::vector<wxString> Entradas(const Catalogo& c) {
  std::vector<wxString> e = {"<TODOS>"};
  for (const auto& [id, item] : c) e.push_back(item.descripcion.Wx());
  return e;
}

template <class Catalogo>
std::vector<int> Ids(const Catalogo& c) {
  std::vector<int> ids = {0};
  for (const auto& [id, item] : c) ids.push_back(id);
  return ids;
}

ReportFilter Lista(int id, const wxString& etiqueta, std::vector<wxString> entradas, const char* traza,
                   int ancho = 200) {
  ReportFilter f = ReportFilter::Choice(id, etiqueta, std::move(entradas), traza);
  f.width = ancho;
  return f;
}

ReportDefinition Definicion() {
  ReportDefinition d;
  d.title = "Reporte de clientes";
  ReportFilter sucursal = ReportFilter::Branch(D::kIdSucursal, "Sucursal:");
  sucursal.trace = "Sucursal";
  d.filters = {sucursal,
               ReportFilter::Blank(),
               ReportFilter::Blank(),
               ReportFilter::Date(D::kIdFechaInicial, " Fecha Inicial:"),
               ReportFilter::Date(D::kIdFechaFinal, "     Fecha Final:"),
               Lista(D::kIdPromotor, "Promotor:", Promotores(), "Promotores", 250),
               Lista(D::kIdTipo, "     Tipo:", Entradas(gTiposCliente), "Tipo"),
               Lista(D::kIdEstatus, " Estatus:", Entradas(gEstatusCliente), "AltasBajas"),
               Lista(D::kIdGenero, "     Genero:", {"MASCULINO", "FEMENINO", "<TODOS>"}, "Sexo")};
  d.filterColumns = 4;
  d.tools = {{D::kIdActualizar, " F2-Actualizar", "Actualizar", ReportAction::Refresh, nullptr,
              HerramientaActualizar()},
             {D::kIdCsv, " CSV", "CSV", ReportAction::Text, nullptr, HerramientaCsv()}};
  d.refreshId = D::kIdActualizar;
  d.helpId = D::kIdAyuda;
  d.helpSection = 261;
  // Sixteen columns, in the order of the names in the text file's header below.
  for (const char* t : {"Clave", "Nombre", "Producto", "Nivel", "Operacion", "Moneda", "Direccion", "Telefono",
                        "Fecha Nac.", "Pais Nac.", "Entidad Nac.", "Nacionalidad.", "Genero", "Ocupacion", "RFC",
                        "CURP"})
    d.columns.emplace_back(t, 100);
  d.gridSize = wxSize(1130, 400);
  // The cast to the dialog gives access to its conversion methods and holds because only its
  // constructor uses this definition. The arguments follow rclientespld, with the promoter between
  // status and gender.
  d.call = [](ReportFrame& f) {
    const auto& r = static_cast<const D&>(f);
    return Sql("select * from rclientespld(%i,'%s', '%s',%i,%i, '%s',%i);", f.FindBranchId(), f.ReadPickerDate(0),
               f.ReadPickerDate(1), r.TipoElegido(), r.EstatusElegido(), r.PromotorElegido(), r.GeneroElegido());
  };
  d.text = ReportTextFile("rclientespld.csv",
                          wxString::FromUTF8("CLAVE|NOMBRE|PRODUCTO|NIVEL|OPERACION|MONEDA|DIRECCIÓN|TELEFONO|"
                                             "FECHA NACIMIENTO|PAIS NACIMIENTO|ESTADO NACIMIENTO|NACIONALIDAD|"
                                             "GENERO|OCUPACION|RFC|CURP"));
  return d;
}

// Gives -1 both when the frame has no such control and when nothing is chosen, since wxNOT_FOUND
// is -1.
int Eleccion(const ReportFrame& f, int id) {
  const auto* box = static_cast<const wxOwnerDrawnComboBox*>(f.Control(id));
  return box ? box->GetSelection() : -1;
}

// The id of the entry chosen; -1 while none is.
int IdElegido(const ReportFrame& f, int control, const std::vector<int>& ids) {
  const int i = Eleccion(f, control);
  return i >= 0 && static_cast<size_t>(i) < ids.size() ? ids[static_cast<size_t>(i)] : -1;
}

}  // namespace

// The ids are copied once, as the list entries are, so both keep matching while the window is open
// even if the catalogues change.
dlgRClientesPLD::dlgRClientesPLD(wxWindow* parent)
    : ReportFrame(parent, Definicion()), tipos_(Ids(gTiposCliente)), estatus_(Ids(gEstatusCliente)) {
  // The four lists start with no entry chosen and an empty text.
  for (int id : {kIdPromotor, kIdTipo, kIdEstatus, kIdGenero})
    static_cast<wxOwnerDrawnComboBox*>(Control(id))->SetSelection(wxNOT_FOUND);
}

int dlgRClientesPLD::TipoElegido() const { return IdElegido(*this, kIdTipo, tipos_); }

int dlgRClientesPLD::EstatusElegido() const { return IdElegido(*this, kIdEstatus, estatus_); }

int dlgRClientesPLD::GeneroElegido() const { return Eleccion(*this, kIdGenero); }

wxString dlgRClientesPLD::PromotorElegido() const {
  const wxString texto = Eleccion(*this, kIdPromotor) < 0 ? wxString() : FilterText(kIdPromotor);
  return texto.BeforeFirst(' ');
}
