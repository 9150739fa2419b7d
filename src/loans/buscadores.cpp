/*
 * Looks up the global catalogue maps by key and fills the guarantee grid. Each finder passes its
 * own map to one template and returns an iterator into that map, usable only while the entry stays
 * there and comparable only with that map's end. The grid filler takes its descriptions through
 * the guarantee-type finder.
 */
#include "buscadores.h"

#include <wx/grid.h>

namespace {

// The entry whose key equals `clave`: the first one not below it, when it
// is equal; the end otherwise.
template <class M, class K>
typename M::const_iterator Busca(const M& mapa, const K& clave) {
  auto it = mapa.lower_bound(clave);
  // lower_bound already rules out a smaller key, so one comparison proves equality: with keys 2
  // and 5, looking for 3 lands on 5, and 3 < 5 gives the end.
  if (it != mapa.end() && !(mapa.key_comp()(clave, it->first))) return it;
  return mapa.end();
}

}  // namespace

std::map<std::string, Productoa>::const_iterator BuscaProductoa(const std::string& clave) {
  return Busca(gProductosa, clave);
}
std::map<int, Item40>::const_iterator BuscaEstatusPrestamo(int id) { return Busca(gEstatusPrestamo, id); }
std::map<int, Item80>::const_iterator BuscaFinalidad(int id) { return Busca(gFinalidades, id); }
std::map<int, Item80>::const_iterator BuscaCondicionPago(int id) { return Busca(gCondicionesPago, id); }
std::map<int, Fondeo>::const_iterator BuscaFondeo(int id) { return Busca(gFondeos, id); }
std::map<int, Tasa>::const_iterator BuscaTasa(int id) { return Busca(gTasas, id); }
std::map<int, Item50>::const_iterator BuscaTipoGarantia(int id) { return Busca(gTiposGarantia, id); }

void LlenaGridGarantias(wxGrid* grid) {
  if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
  TraceLine("Total de Garantias " + std::to_string(gGarantias.size()));
  int fila = 0;
  for (const auto& e : gGarantias) {
    const Garantia& g = e.second;
    // fila advances only for rows written, so the numbering has no gaps: three entries with the
    // second deleted give rows 1 and 2, while the trace says 3.
    if (g.deleted) continue;
    if (grid->GetNumberRows() < fila + 1) grid->AppendRows(1);
    grid->SetCellValue(fila, 0, wxString::Format("%i", fila + 1));
    auto tipo = BuscaTipoGarantia(g.tipogarantiaid);
    grid->SetCellValue(fila, 1, tipo == gTiposGarantia.end() ? wxString() : tipo->second.descripcion.Wx());
    grid->SetReadOnly(fila, 1);
    ++fila;
  }
  grid->EnableEditing(false);
  grid->ForceRefresh();
}
