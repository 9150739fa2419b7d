/*
 * Lists one member's notices and opens the editor or the change log for them. ListaDeSocio
 * provides the member search, the grid and the memory of the chosen row; this class supplies the
 * columns, the query and the commands. Each command first checks that there is a member or a
 * chosen notice, and the two that open the editor refill the grid afterwards.
 */
#include "dlgtablongrid.h"

#include "data/db.h"
#include "data/fecha.h"
#include "data/text.h"
#include "dlglogtablon.h"
#include "dlgtablon.h"
#include "members/iconos_expedientes.h"
#include "table/table_control.h"

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// A date of the server shown dd/mm/yyyy; an empty one as a blank.
wxString Dia(const char* texto) {
  const Fecha f = Fecha::FromText(texto);
  const std::string dmy = f.dmy;
  return dmy == "00/00/0000" ? wxString(" ") : wxString(dmy);
}

}  // namespace

dlgTablonGrid::dlgTablonGrid(wxWindow* parent)
    : ListaDeSocio(parent, U("Tablón de Avisos"),
                   {{"ID", -1}, {"Serie", 100}, {"Fecha", 120}, {U("Descripción"), 270}, {"Vencimiento", 120},
                    {"Estatus", 100}},
                   // The change log opens in a window and writes no file: its
                   // tool shows a log, as the member files' "Log expediente".
                   wxSize(740, 300), {{kIdLog, "Log tablon", IconoBitacora(), "Log tablon"}}, 25) {
  Bind(wxEVT_MENU, &dlgTablonGrid::OnLogTablon, this, kIdLog);
}

dlgTablonGrid::~dlgTablonGrid() = default;

void dlgTablonGrid::Lista() {
  TableModel& modelo = grid->Model();
  const int n = ExecRead(Sql("SELECT * from ftablon(%li);", clienteId), Echo::Bare);
  const PGresult* r = gResultado;
  // Columns are found by name, because the query asks for * and their order belongs to the server
  // function.
  const int cId = PQfnumber(r, "tablonid"), cSerie = PQfnumber(r, "serie"), cFecha = PQfnumber(r, "fechatablon"),
            cTexto = PQfnumber(r, "texto"), cVence = PQfnumber(r, "fechavencimiento"),
            cEstatus = PQfnumber(r, "vigente");
  // The cells must follow the column order given in the constructor: id, serie, date, text,
  // expiry, status.
  for (int i = 0; i < n; ++i)
    modelo.AddRow({CellString(i, cId), CellString(i, cSerie), Dia(CellText(i, cFecha)), CellString(i, cTexto),
                   Dia(CellText(i, cVence)), CellString(i, cEstatus)});
  // Released only after the loop, as the cells are read from this result.
  ClearResult();
}

void dlgTablonGrid::OnNuevo(wxCommandEvent&) {
  if (!HayCliente()) return;
  Tablon nuevo;
  {
    // The id passed here has no effect: with a new record the editor never loads by it.
    dlgTablon d(this, nuevo, clienteId, static_cast<int>(tablonId));
    d.ShowModal();
  }
  FillGrid();
}

void dlgTablonGrid::OnEditar(wxCommandEvent&) {
  if (!HayElegido()) return;
  Tablon registro;
  registro.tablonid = static_cast<int>(tablonId);
  try {
    // Loaded so that the editor learns from its flag whether the notice exists. A failed read
    // stops here, before any window opens.
    registro.LoadById();
  } catch (const AppError& e) {
    Error(e.Message());
    return;
  }
  {
    dlgTablon d(this, registro, clienteId, static_cast<int>(tablonId));
    d.ShowModal();
  }
  FillGrid();
}

void dlgTablonGrid::OnLogTablon(wxCommandEvent&) {
  if (!HayElegido()) return;
  dlgLogTablon d(this, static_cast<int>(tablonId));
  d.ShowModal();
}
