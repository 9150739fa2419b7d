/*
 * Shows one of several catalogues in a single table, switched by the tools. A fixed table ties
 * each tool id to its label, trace text and query. Choosing a tool stores its id in catalogo_ and
 * refills the table; Call() then looks up the query for that id. The id must therefore be stored
 * before the fill starts.
 */
#include "catalogos_pld.h"

#include <wx/accel.h>
#include <wx/dc.h>

#include <string>

#include "data/db.h"
#include "shell/iconos.h"

namespace {

struct CatalogoCnbv {
  int id;
  const char* etiqueta;  // the tool's label and tooltip
  const char* traza;     // written before the call
  const char* llamada;
};

// One entry makes both a tool and its query, so a new catalogue needs an id in the header and a
// line here. The order is that of the tools.
const CatalogoCnbv kCatalogos[] = {
    {dlgCatalogosPLD::kIdLocalidades, "Localidades", "Llena Grid localidades",
     "select * from scatalogospldlocalidades();"},
    {dlgCatalogosPLD::kIdTipoOperacion, "Tipo operacion", "Llena Grid tipo operacion",
     "select * from scatalogospldtipooperacion();"},
    {dlgCatalogosPLD::kIdInstrumentos, "Instrumento operacion", "Llena Grid instrumentos",
     "select * from scatalogospldinstrumentos();"},
    {dlgCatalogosPLD::kIdMonedas, "Moneda o Divisa", "Llena Grid monedas",
     "select * from scatalogospldmonedas();"},
    {dlgCatalogosPLD::kIdActividades, "Actividades", "Llena Grid actividades",
     "select * from scatalogospldactividades();"},
};

// An id that is not in the table gives the first entry, the localities, so callers always get a
// valid reference.
const CatalogoCnbv& DeId(int id) {
  for (const CatalogoCnbv& c : kCatalogos)
    if (c.id == id) return c;
  return kCatalogos[0];
}

// An open book: the tools all show it, each naming its catalogue beside it.
wxBitmap IconoCatalogo() {
  return DibujaHerramienta([](wxDC& dc) {
    dc.SetPen(wxPen(wxColour(55, 71, 79), 1));
    dc.SetBrush(wxBrush(wxColour(255, 248, 225)));
    dc.DrawRectangle(2, 5, 12, 18);
    dc.DrawRectangle(13, 5, 12, 18);
    dc.SetPen(wxPen(wxColour(120, 144, 156), 1));
    // Draws lines at y = 9, 12, 15 and 18 on each page; the next step, 21, is past the limit.
    for (int y = 9; y <= 19; y += 3) {
      dc.DrawLine(4, y, 12, y);
      dc.DrawLine(15, y, 23, y);
    }
  });
}

ReportDefinition Definicion() {
  ReportDefinition s;
  s.title = "Catalogos CNBV";
  // The id is copied into each lambda. The cast holds because only the constructor of
  // dlgCatalogosPLD uses this definition.
  for (const CatalogoCnbv& c : kCatalogos)
    s.tools.push_back({c.id, c.etiqueta, c.etiqueta, ReportAction::Custom,
                       [id = c.id](ReportFrame& f) { static_cast<dlgCatalogosPLD&>(f).OnCatalogo(id); },
                       IconoCatalogo()});
  s.separatorAfterLast = true;
  s.helpId = dlgCatalogosPLD::kIdAyuda;
  s.helpSection = 21;
  s.columns = {{"Campo1", 250}, {"Campo2", 250}, {"Campo3", 250}};
  s.gridSize = wxSize(780, 400);
  s.gridGrows = true;
  return s;
}

}  // namespace

dlgCatalogosPLD::dlgCatalogosPLD(wxWindow* parent) : ReportFrame(parent, Definicion()) {
  // F1 only: the tools are the way to (re)read a catalogue, no key is.
  wxAcceleratorEntry ayuda(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  SetAcceleratorTable(wxAcceleratorTable(1, &ayuda));
  // Done in the constructor's body, when the base is complete, so the overrides of Call() and
  // LoadRows() in this class are the ones reached.
  OnCatalogo(kIdLocalidades);
}

void dlgCatalogosPLD::OnCatalogo(int id) {
  // Keeps the id of the entry found, not the argument, so an unknown id is stored as that of the
  // localities.
  catalogo_ = DeId(id).id;
  FillGrid();
}

SqlCall dlgCatalogosPLD::Call() {
  const CatalogoCnbv& c = DeId(catalogo_);
  TraceLine(c.traza);
  return Sql(c.llamada);
}

// For currencies the row count is traced first, while result is still as received: the base takes
// the pointer by reference and could change it.
void dlgCatalogosPLD::LoadRows(PGresult*& result) {
  if (catalogo_ == kIdMonedas) TraceLine(std::to_string(PQntuples(result)));
  ReportFrame::LoadRows(result);
}
