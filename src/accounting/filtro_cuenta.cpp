#include "filtro_cuenta.h"

#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "data/text.h"
#include "members/listas.h"
#include "shell/controles.h"
#include "shell/cuentas_lista.h"
#include "shell/iconos.h"

CajaCuenta::CajaCuenta(wxWindow* parent, int id, int idBuscar) : wxPanel(parent, wxID_ANY) {
  lista = CreaLista(this, id, 250, false, *wxWHITE);
  LlenaListaCuentas(lista, numeros_);
  // The accounts read whole: the list is as wide as its longest entry.
  ListaAlContenido(lista);
  barra = BarraDeUno(this, idBuscar, wxEmptyString, HerramientaBuscar(), "Buscar");
  SetSizer(ConBarra(lista, barra));
  GetSizer()->SetSizeHints(this);
  // The tool's command stops here: a window may use the same id for a
  // command of its own.
  barra->Bind(wxEVT_TOOL, &CajaCuenta::OnBuscar, this, idBuscar);
}

void CajaCuenta::OnBuscar(wxCommandEvent&) {
  const std::string numero = BuscaCuentaContable(this);
  if (!numero.empty()) MuestraCuentaEnLista(lista, numeros_, numero);
}

ReportFilter FiltroCuenta(int id, int idBuscar, const wxString& etiqueta) {
  ReportFilter f = ReportFilter::Custom(id, etiqueta, [id, idBuscar](wxWindow* padre) -> wxWindow* {
    return new CajaCuenta(padre, id, idBuscar);
  });
  wxString traza = etiqueta;
  traza.Trim(false).Trim(true);
  if (traza.EndsWith(":")) traza.RemoveLast();
  f.trace = ToLatin1(traza);
  return f;
}

wxString CuentaDelFiltro(const ReportFilterValues& filtros, int id) { return filtros.Text(id).BeforeFirst(' '); }
