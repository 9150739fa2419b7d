#include "reportes_tablon.h"

#include "data/catalogues.h"
#include "members/formulario.h"
#include "shell/filtros_reporte.h"
#include "shell/report.h"
#include "shell/session.h"

dlgRTablonAvisos::dlgRTablonAvisos(wxWindow* parent)
    : ReportFrame(parent, [] {
        ReportDefinition d;
        d.title = "Reporte de tablon de avisos";
        d.helpId = kIdAyuda;
        d.helpSection = 263;
        const ReportFilter nada = ReportFilter::Blank();
        d.filters = {ReportFilter::Branch(kIdSucursal),
                     nada, nada, nada, nada,
                     ReportFilter::Date(kIdFechaInicial, "Fecha Inicial:"),
                     ReportFilter::Date(kIdFechaFinal, "    Fecha Final:"),
                     nada, nada,
                     FiltroClave(kIdDeLaClave, "De la Clave:", wxEmptyString, "Buscar"),
                     FiltroClave(kIdALaClave, "     A la Clave:", wxEmptyString, "Buscar"),
                     nada, nada,
                     // Only the login branch's users leave notices there.
                     FiltroLista(kIdGestor, "Gestor:", EntradasGestores(true, gSucursalId), 300, "Promotores"),
                     FiltroLista(kIdTipo, "     Tipo:", ConTodos(true, Descripciones(gTiposTablon)), 200, "Tipo"),
                     nada, nada};
        d.columns = {TableColumn("Promotor", 150),
                     TableColumn("Clave", 150),
                     TableColumn("Nombre", 150),
                     TableColumn("Fecha Tablon", 120, CellKind::Date),
                     TableColumn("Fecha Vigencia", 120, CellKind::Date),
                     TableColumn("Estatus", 100),
                     TableColumn("Texto", 380)};
        d.columns[3].align = d.columns[4].align = wxALIGN_LEFT;
        d.blankDates = true;
        d.gridSize = wxSize(1200, 400);
        d.call = [](ReportFrame& f) {
          return Sql("select * from rtablonavisos(%i, '%s', '%s', '%s', '%s', '%s', %i );", f.FindBranchId(),
                     f.ReadPickerDate(0), f.ReadPickerDate(1), TextoClave(f, kIdDeLaClave),
                     TextoClave(f, kIdALaClave), PrimeraPalabra(f, kIdGestor), Posicion(f, kIdTipo));
        };
        d.text = ReportTextFile("tablonavisos.csv", "PROMOTOR|CLAVE|NOMBRE|FECHA TABLON|FECHA VIGENCIA|ESTATUS|TEXTO");
        d.pdf.file = "tablonavisos.pdf";
        d.pdf.title = [](ReportFrame& f) {
          return wxString::Format("TABLON DE AVISOS DEL  %s AL %s", wxString(f.Shown().Date(0).dmy),
                                  wxString(f.Shown().Date(1).dmy));
        };
        d.pdf.titles = {"PROMOTOR", "CLAVE", "NOMBRE", "FECHA TABLON", "FECHA VIGENCIA", "ESTATUS", "TEXTO"};
        // The widths in their proportions, brought to the portrait page; the
        // notice text, the gestor ("SERIE NOMBRE") and the member's name wrap
        // at their blanks inside their columns instead of running over the
        // next one. A word is never split over two lines: the gestor's column
        // holds a user's longest name ("ADMINISTRADOR") whole, and each date's
        // title stands on one line.
        d.pdf.widths = AnchosAlPapel({24, 18, 34, 16, 17, 14, 77});
        d.pdf.aligns = {0, 0, 0, 0, 0, 0, 0};
        d.pdf.wrapColumns = {0, 2, 6};
        return d;
      }()) {}
