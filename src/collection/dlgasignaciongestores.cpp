/*
 * Describes a report window as data (filters, tools, columns and the query) and hands it to
 * ReportFrame, which does the listing. The one action of its own is the save, which reads the
 * ticked rows and the new collector back from the frame, checks both, asks, and updates the loans
 * one by one between a begin and a commit. The column positions and the shape of the list entries
 * tie the description to the save, so they must change together.
 */
#include "dlgasignaciongestores.h"

#include <vector>
#include <wx/msgdlg.h>

#include "admin/marco_editor.h"
#include "data/db.h"
#include "data/records/prestamo.h"
#include "shell/filtros_reporte.h"
#include "members/listas.h"
#include "shell/imagenes.h"
#include "shell/iconos.h"
#include "shell/session.h"

namespace {

using Ids = dlgAsignacionGestores;

// The collectors a loan may be handed to, as the server says them (active
// users with the collection module): key, one blank and name. A list that
// cannot be read is said in a box and offers none.
std::vector<wxString> EntradasNuevoGestor() {
  std::vector<wxString> out;
  try {
    const int n = ExecRead(Sql("select * from sgestoresactivos();"), Echo::Bare);
    // The key has to come first: OnGuardar takes the first word of the chosen entry as the new
    // collector's key.
    for (int r = 0; r < n; ++r) out.push_back(CellString(r, 0) + " " + CellString(r, 1));
    ClearResult();
  } catch (const AppError& e) {
    ClearResult();
    NoAbre(nullptr, e.Message());
  }
  return out;
}

ReportDefinition Definicion() {
  ReportDefinition d;
  d.title = "Asignacion de gestores";
  d.filterColumns = 4;
  const ReportFilter nada = ReportFilter::Blank();
  d.filters = {ReportFilter::Branch(Ids::kIdSucursal),
               nada,
               nada,
               FiltroLista(Ids::kIdGestor, "Gestor:", EntradasGestores(true), 250, "Promotor"),
               FiltroLista(Ids::kIdCodigoAccion, "Codigo de Accion:", EntradasCodigosAccion(), 350, "CodigoAccion"),
               FiltroClave(Ids::kIdDeLaClave, "De la Clave:", " F3 Buscar", " F3 Buscar"),
               FiltroClave(Ids::kIdALaClave, "     A la Clave:", " F3 Buscar", " F3 Buscar"),
               FiltroLista(Ids::kIdNuevoGestor, "Nuevo Gestor:", EntradasNuevoGestor(), 250, "Nuevo Gestor",
                           &kColorCaptura),
               nada,
               nada};
  // The cast in the save tool holds because this definition is passed to the frame by the
  // dlgAsignacionGestores constructor alone.
  d.tools = {{Ids::kIdActualizar, " F2-Actualizar", " Actualizar", ReportAction::Refresh, nullptr, wxBitmap()},
             {Ids::kIdGuardar, " F10-Guardar", " Guardar", ReportAction::Custom,
              [](ReportFrame& f) { static_cast<dlgAsignacionGestores&>(f).OnGuardar(); },
              ImagenPrograma("tool_guardar")}};
  d.separatorAfterLast = true;
  d.refreshId = Ids::kIdActualizar;
  d.helpId = Ids::kIdAyuda;
  d.helpSection = 263;
  const CellKind M = CellKind::Money, F = CellKind::Date;
  // The order is fixed by the enum in the header: the loan id is column 0 and the tick column 12.
  // A column put in between moves the tick, and OnGuardar would read the wrong one.
  d.columns = {{"PrestamoID", -1}, {"Gestor", 100},  {"Clave", 100},     {"Nombre", 100}, {"Prestamo", 100},
               {"Entrega", 100, F}, {"Plazo", 100},  {"Vencimiento", 100, F}, {"Monto", 100, M}, {"Saldo", 100, M},
               {"Dias", 50},        {"Ultima Gestion", 100, F}, {"*", 100, CellKind::Check}};
  d.gridSize = wxSize(1180, 400);
  // The filters are read from the frame when the call is made, so each run of it uses what they
  // hold at that moment.
  d.call = [](ReportFrame& f) {
    return Sql("select * from sasignaciongestores(%i,  '%s', '%s', '%s', %i);", f.FindBranchId(),
               PrimeraPalabra(f, Ids::kIdGestor), TextoClave(f, Ids::kIdDeLaClave), TextoClave(f, Ids::kIdALaClave),
               Posicion(f, Ids::kIdCodigoAccion));
  };
  return d;
}

}  // namespace

dlgAsignacionGestores::dlgAsignacionGestores(wxWindow* parent) : ReportFrame(parent, Definicion()) {}

void dlgAsignacionGestores::OnGuardar() {
  const wxString nuevo = PrimeraPalabra(*this, kIdNuevoGestor);
  if (nuevo.IsEmpty()) {
    wxMessageBox("Seleccione el nuevo gestor", "Error", wxOK | wxICON_ERROR, this);
    return;
  }
  std::vector<long long> prestamos;
  for (int r = 0; r < Rows().RowCount(); ++r)
    if (Rows().Checked(r, kColMarca)) prestamos.push_back(Rows().Integer(r, kColPrestamo));
  if (prestamos.empty()) {
    wxMessageBox(wxString::FromUTF8("Marque los préstamos que pasan al nuevo gestor"), "Error",
                 wxOK | wxICON_ERROR, this);
    return;
  }
  // Answered no, the ticks stay for another try.
  if (!ConfirmaRegistro(this)) return;
  try {
    // Begun only after the user has answered, so no transaction stays open while the question is
    // on the screen.
    BeginTransaction();
    for (long long id : prestamos) {
      TraceLine("Actualizando prestamoid" + std::to_string(id));
      Prestamo p;
      p.prestamoid = static_cast<int>(id);
      p.LoadById();
      // A loan that is no longer there stops the whole run: the throw skips the commit, also for
      // the loans updated before it.
      if (p.isNew) throw AppError(wxString::Format(wxString::FromUTF8("No existe el préstamo %lld"), id));
      p.SetUsuario(gUsuario);
      p.SetGestor(nuevo);
      p.UpdateGestor();
    }
    CommitTransaction();
  } catch (const AppError& e) {
    ErrorDeEditor(this, e.Message());
    FillGrid();
    return;
  }
  RegistroExitoso();
  FillGrid();
}
