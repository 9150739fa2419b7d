#include "shell/filtros_reporte.h"

#include <wx/msgdlg.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/text.h"
#include "members/formulario.h"
#include "shell/busqueda.h"
#include "shell/controles.h"
#include "shell/iconos.h"
#include "shell/session.h"

CajaClave::CajaClave(wxWindow* parent, int idHerramienta, const wxString& etiqueta, const wxString& ayuda)
    : wxPanel(parent, wxID_ANY) {
  texto = new wxTextCtrl(this, 10004, wxEmptyString);
  texto->SetMaxLength(20);
  // One character wider than the limit of 20, so a full key does not touch the frame.
  AnchoFijo(texto, 21);
  barra = BarraDeUno(this, idHerramienta, etiqueta, HerramientaBuscar(), ayuda);
  SetSizer(ConBarra(texto, barra));
  GetSizer()->SetSizeHints(this);
  // The tool's command stops here: the window around it has commands of
  // its own under the same ids.
  barra->Bind(wxEVT_TOOL, &CajaClave::OnBuscar, this, idHerramienta);
}

void CajaClave::OnBuscar(wxCommandEvent&) {
  TraceLine("Busca cliente");
  const wxString clave = MayusculasLatin1(texto->GetValue().Strip(wxString::both));
  TraceLine(ToLatin1(clave));
  try {
    // Reset before anything can return or throw: a closed search, an unknown key or a failed query
    // leaves 0, not the member found earlier.
    clienteId = 0;
    if (clave.IsEmpty()) {
      TraceLine("Presentar dialogo y seleccionar ");
      // The search answers through this global; a key left from an earlier search would pass for a
      // new choice.
      gClaveCliente.clear();
      {
        dlgBusqueda busqueda(this);
        busqueda.ShowModal();
      }
      // ChangeValue, unlike SetValue, sends no text event.
      texto->ChangeValue(gClaveCliente);
      if (gClaveCliente.IsEmpty()) return;
    } else {
      TraceLine("Buscar cliente en base a la captura ");
    }
    // The picked key is put in capitals for the query only; the box shows it as the search gave
    // it.
    const wxString buscada = clave.IsEmpty() ? MayusculasLatin1(gClaveCliente) : clave;
    if (ExecRead(Sql("SELECT * from fclientexclave('%s');", buscada), Echo::Bare) > 0) clienteId = CellInt(0, 0);
    ClearResult();
    TraceLine(std::to_string(clienteId));
  } catch (const AppError& e) {
    ClearResult();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
  }
}

// ---------------------------------------------------------------- filters

ReportFilter FiltroClave(int idHerramienta, const wxString& etiqueta, const wxString& etiquetaHerramienta,
                         const wxString& ayuda) {
  // Captured by value: the function runs when the window creates its controls, after the arguments
  // given here are gone.
  return ReportFilter::Custom(idHerramienta, etiqueta, [=](wxWindow* padre) -> wxWindow* {
    return new CajaClave(padre, idHerramienta, etiquetaHerramienta, ayuda);
  });
}

ReportFilter FiltroLista(int id, const wxString& etiqueta, std::vector<wxString> entradas, int ancho,
                         const std::string& traza, const wxColour* fondo) {
  // The colour is copied now because the list is created later, when `fondo` may no longer point
  // to anything.
  const wxColour color = fondo ? *fondo : *wxWHITE;
  ReportFilter f = ReportFilter::Custom(id, etiqueta, [=](wxWindow* padre) -> wxWindow* {
    auto* lista = CreaLista(padre, id, ancho, false, color);
    LlenaLista(lista, entradas);
    return lista;
  });
  f.trace = traza;
  return f;
}

std::vector<wxString> ConTodos(bool todos, std::vector<wxString> entradas) {
  if (todos) entradas.insert(entradas.begin(), "<TODOS>");
  return entradas;
}

std::vector<wxString> EntradasGestores(bool todos, int sucursal) {
  std::vector<wxString> out;
  for (const auto& [serie, u] : gUsuarios)
    if (sucursal <= 0 || u.sucursalid == sucursal) out.push_back(u.serie.Wx() + " " + u.nombre.Wx());
  return ConTodos(todos, std::move(out));
}

std::vector<wxString> EntradasCodigosAccion() { return ConTodos(true, Descripciones(gCodigosAccion)); }

std::vector<wxString> EntradasClasificaciones() { return ConTodos(true, Descripciones(gClasificacionesCredito)); }

std::vector<wxString> EntradasProductos() {
  return ConTodos(true, Textos(gProductosa, [](const Productoa& p) {
                    return std::string(p.clave.c_str()) + " " + p.descripcion.c_str();
                  }));
}

std::vector<wxString> EntradasProductosCaptacion(bool todos, int clasificacion) {
  std::vector<wxString> out;
  for (const auto& [clave, p] : gProductosp)
    if (clasificacion <= 0 || p.clasificacionproductoid == clasificacion)
      out.push_back(wxString(p.clave.Wx()) + " " + p.descripcion.Wx());
  return ConTodos(todos, std::move(out));
}

std::vector<wxString> EntradasEstatusContrato() { return ConTodos(true, Descripciones(gEstatusContrato)); }

std::vector<wxString> EntradasRangosCartas() { return ConTodos(true, Descripciones(gRangosCartasCobranza)); }

// ---------------------------------------------------------------- reading them

wxString TextoClave(const ReportFrame& f, int idHerramienta) { return f.FilterText(idHerramienta); }

wxString PrimeraPalabra(const ReportFrame& f, int id) { return f.FilterText(id).BeforeFirst(' '); }

int Posicion(const ReportFrame& f, int id) {
  auto* lista = dynamic_cast<wxOwnerDrawnComboBox*>(f.Control(id));
  // A control that is missing or is no combo list reads the same as a list with nothing chosen.
  return lista ? lista->GetSelection() : -1;
}
