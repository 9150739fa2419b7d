/*
 * Lists a branch's and group's loans to be paid through the bank, and for the ticked rows
 * disperses the loans and writes the bank's order file. Definicion describes the filters, tools
 * and columns to ReportFrame, Call supplies the query, and the constructor finds the checkbook to
 * charge. OnOrdenesPago does the main work on the grid's rows: it checks them, asks, runs the
 * dispersals in one transaction, writes a temporary file, commits and only then puts the file in
 * place. Header, column list and grid titles depend on each other's order.
 */
#include "dlgopbancomer.h"

#include <wx/filefn.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <vector>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/files.h"
#include "data/text.h"
#include "data/text_export.h"
#include "shell/abrir_archivo.h"
#include "shell/busqueda.h"
#include "shell/controles.h"
#include "shell/iconos.h"
#include "shell/session.h"

// Twenty names that must stay in the order of ColumnasArchivo, because lines are written by
// position.
const char* const dlgOPBancomer::kEncabezado =
    "TIPO DE OPERACION|REFERENCIA|CLAVE DEL PROVEEDOR|TIPO DE SERVICIO|CODIGO DE OPERACION|TIPO CUENTA|DIVISA|"
    "IMPORTE|TIPO DE CONFIRMACION|NOMBRE DEL BENEFICIARIO|CLAVE DE INDENTIFICACION DEL BENEFICIARIO|FECHA DE PAGO|"
    "FECHA DE VENCIMIENTO|FECHA DE CADUCIDAD|MAIL|LEYENDA LARGA CUENTA DE CARGO 1ER RENGLON|"
    "LEYENDA DE LA CUENTA CARGO 2DO. RENGLON|LEYENDA DE LA CUENTA ABONO DEL 2DO. RENGLON|GRUPO|PROMOTOR";

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// The bank's file of the payment orders, in the working folder.
const char* const kArchivoOrdenes = "opbancomer.csv";

void Error(const wxString& texto, long estilo = wxOK | wxICON_ERROR) { wxMessageBox(texto, "Error", estilo); }

// The grid columns that make a line of the file, in its order.
std::vector<int> ColumnasArchivo() {
  std::vector<int> c;
  for (int i = 0; i < 18; ++i) c.push_back(i);
  c.push_back(dlgOPBancomer::kGrupo);
  c.push_back(dlgOPBancomer::kPromotor);
  return c;
}

ReportDefinition Definicion() {
  ReportDefinition d;
  d.title = "Ordenes de pago bancomer";
  d.filters = {
      ReportFilter::Branch(dlgOPBancomer::kIdSucursal),
      ReportFilter::Custom(wxID_ANY, "Grupo:",
                           [](wxWindow* padre) {
                             auto* panel = new wxPanel(padre);
                             auto* texto = new wxTextCtrl(panel, dlgOPBancomer::kIdGrupo, wxString());
                             texto->SetMaxLength(20);
                             AnchoFijo(texto, 21);
                             wxToolBar* barra = BarraDeUno(panel, dlgOPBancomer::kIdBuscar, " F3 Buscar",
                                                           HerramientaBuscar(), " F3 Buscar");
                             panel->SetSizer(ConBarra(texto, barra));
                             panel->GetSizer()->SetSizeHints(panel);
                             return panel;
                           }),
      ReportFilter::Date(dlgOPBancomer::kIdFecha, "Fecha de movimiento:"),
  };
  d.tools = {{dlgOPBancomer::kIdActualizar, " F2-Actualizar", "Actualizar", ReportAction::Refresh, nullptr,
              wxBitmap()},
             {dlgOPBancomer::kIdOrdenes, " Ordenes de pago", " Ordenes de pago", ReportAction::Custom,
              [](ReportFrame& f) { static_cast<dlgOPBancomer&>(f).OnOrdenesPago(); }, wxBitmap(), kArchivoOrdenes}};
  d.refreshId = dlgOPBancomer::kIdActualizar;
  d.helpId = dlgOPBancomer::kIdAyuda;
  d.helpSection = 263;
  // Position in this table is the column's index. The class's constants and the literal indexes 0
  // and 10 below refer to it, so inserting a title in the middle means adjusting them and
  // ColumnasArchivo.
  const struct {
    const char* titulo;
    int ancho;
  } columnas[dlgOPBancomer::kColumnas] = {
      {"Tipo Operacion", 100}, {"Referencia", 100}, {"Clave Proveedor", 100}, {"Tipo de servicio", 100},
      {"Codigo operacion", 100}, {"Tipo cuenta", 100}, {"Divisa", 100}, {"Importe", 100},
      {"Tipo de confirmacion", 100}, {"Nombre del beneficiario", 100},
      {"Clave de identificacion del beneficiario", 100}, {"Fecha de pago", 110}, {"Fecha de vencimiento", 100},
      {"Fecha de caducidad", 100}, {"Mail", 100}, {"Leyenda larga cuenta de cargo 1er renglon", 100},
      {"Leyenda larga cuenta de cargo 2do renglon", 100}, {"Leyenda de la cuenta abono 2do renglon", 100},
      {" * ", 50}, {"ContratoID", -1}, {"PrestamoID", -1}, {"ProductopID", -1}, {"ClienteID", -1},
      {"Importe", 100}, {"GrupoID", -1}, {"Fecha Entrega", -1}, {"Grupo", 100}, {"Promotor", 100},
      {"NoSolicitud", -1}};
  for (const auto& c : columnas) d.columns.emplace_back(U(c.titulo), c.ancho);
  d.columns[0].align = wxALIGN_RIGHT;
  d.columns[10].align = wxALIGN_RIGHT;
  d.columns[dlgOPBancomer::kMarca].kind = CellKind::Check;
  d.columns[dlgOPBancomer::kImporte].kind = CellKind::Money;
  d.gridSize = wxSize(1200, 450);
  return d;
}

// The first of the file's fields of a row that holds a "|" or a line
// break (its column), or -1.
int CampoInvalido(const TableModel& m, int fila) {
  // The file has no quoting, so a "|" inside a field would shift the fields after it and a line
  // break would split the order in two. The raw bytes are examined, the same ones that are written
  // later.
  for (int c : ColumnasArchivo()) {
    const std::string_view b = m.Bytes(fila, c);
    if (b.find_first_of("|\r\n") != std::string_view::npos) return c;
  }
  return -1;
}

}  // namespace

dlgOPBancomer::dlgOPBancomer(wxWindow* parent, wxString cuenta) : ReportFrame(parent, Definicion()) {
  // The field is created by the group filter's function in Definicion, so it is looked up by id
  // once the base constructor has run.
  txtGrupo = dynamic_cast<wxTextCtrl*>(FindWindow(kIdGrupo));
  // The tick leads the row, where it shows without scrolling past the
  // bank's twenty fields; the file keeps the bank's order of fields.
  grid->SetColPos(kMarca, 0);
  Bind(wxEVT_MENU, &dlgOPBancomer::OnBuscarGrupo, this, kIdBuscar);
  const std::string numero = ToLatin1(cuenta);
  // The whole catalogue is walked, so if a number were repeated the last checkbook would be kept.
  // The trace shows 0 for a match.
  for (const auto& [id, c] : gChequeras) {
    TraceLine(std::to_string(numero.compare(c.nocuenta.c_str())));
    if (numero == c.nocuenta.c_str()) {
      chequeraId = id;
      TraceLine("Fijando Chequera ID " + std::to_string(id));
    }
  }
  if (!Abierto()) Error("Cuenta de banco no encontrada");
}

int dlgOPBancomer::ShowModal() { return Abierto() ? ReportFrame::ShowModal() : wxID_CANCEL; }

SqlCall dlgOPBancomer::Call() {
  // Read as a long long and narrowed to int to fit the %i of the query.
  const long long grupo = ParseIntegerChecked(txtGrupo->GetValue());
  return Sql("select * from sopbancomer(%i, %i);", FindBranchId(), static_cast<int>(grupo));
}

void dlgOPBancomer::OnBuscarGrupo(wxCommandEvent&) {
  TraceLine("Busca grupo");
  TraceLine(ToLatin1(txtGrupo->GetValue().Upper()));
  // Search only fills an empty field; a group already typed is left alone.
  if (!txtGrupo->GetValue().empty()) return;
  TraceLine("Presentar dialogo y seleccionar ");
  {
    dlgBusqueda busqueda(this);
    busqueda.ShowModal();
  }
  // A name shared by two groups gives the larger id.
  const std::string nombre = ToLatin1(gGrupoCliente);
  for (const auto& [id, g] : gGrupos)
    if (!nombre.empty() && nombre == g.nombre.c_str()) {
      TraceLine("Grupo " + std::to_string(id));
      txtGrupo->ChangeValue(wxString::Format("%i", id));
    }
}

void dlgOPBancomer::OnOrdenesPago() {
  TraceLine("Ordenes de pago");
  TableModel& m = Rows();
  // Holds row indexes, which stay meaningful only until the grid is filled again; FillGrid is
  // therefore called after the last use of them.
  std::vector<int> filas;
  for (int r = 0; r < m.RowCount(); ++r)
    if (m.Checked(r, kMarca)) filas.push_back(r);
  if (filas.empty()) {
    Error("Seleccione el registro", wxOK | wxCANCEL | wxICON_ERROR);
    return;
  }
  // Every ticked row is checked before the question is asked and before any loan is touched, so
  // one bad field stops the whole batch.
  for (int r : filas) {
    const int c = CampoInvalido(m, r);
    if (c >= 0) {
      Error(wxString::Format(U("El préstamo %s de %s no puede ir en el archivo del banco: su campo \"%s\" tiene "
                               "el carácter \"|\" o un salto de línea. No se generó ninguna orden de pago."),
                             m.Text(r, kReferencia), m.Text(r, kNombre), m.GetColLabelValue(c)));
      return;
    }
  }
  if (wxMessageBox("Generar ordenes de pago ?", "Pregunta", wxYES_NO | wxICON_QUESTION) != wxYES) return;

  const Fecha fecha = ReadPickerDate(0);
  const wxString archivo = WorkPath(kArchivoOrdenes);
  // Written under another name so that an earlier opbancomer.csv stays intact until the new one is
  // complete and the loans are committed.
  const wxString nuevo = archivo + ".nuevo";
  // The row being dispersed, so that the catch can name the loan that was refused; -1 means the
  // error belongs to no single row.
  int enCurso = -1;
  try {
    // Lives until the try block ends, so the normal cursor is back before an error box appears.
    wxBusyCursor ocupado;
    const LimitesLlamada limites = LimitesLlamada::Largos();
    BeginTransaction();
    // The loans share one transaction: if the third of five is refused, the first two are undone
    // as well.
    for (int r : filas) {
      enCurso = r;
      ExecWriteOnly(Sql("select * from fdispersacreditoopbancomer(%i, %li, %i, %li, '%s', '%s', '%s', %f, %f, %li, "
                        "%f, %i);",
                        0, m.Integer(r, kCliente), 0, m.Integer(r, kContrato), ToLatin1(gUsuario), fecha, "00", 0.0,
                        0.0, m.Integer(r, kPrestamo), m.Amount(r, kImporte), chequeraId),
                    Echo::Bare);
    }
    // From here on a failure concerns the file or the commit, and must not be blamed on the last
    // loan.
    enCurso = -1;
    // The file is whole before the loans are committed.
    TextFileWriter out(nuevo, TextEncoding::Utf8);
    out.Line(kEncabezado);
    for (int r : filas) {
      bool primero = true;
      for (int c : ColumnasArchivo()) {
        if (!primero) out.Put('|');
        out.Put(m.Bytes(r, c));
        primero = false;
      }
      out.EndLine();
    }
    out.Commit();
    // Follows the file's own commit, so a failure in writing can still undo the loans. If this
    // commit fails instead, the catch removes the file just written.
    CommitTransaction();
  } catch (const AppError& e) {
    ClearResult();
    RollbackTransaction();
    if (wxFileExists(nuevo)) wxRemoveFile(nuevo);
    wxString texto = U("No se dispersó ningún préstamo ni se escribió el archivo opbancomer.csv.");
    if (enCurso >= 0)
      texto += wxString::Format(U("\n\nEl préstamo %s de %s fue rechazado:"), m.Text(enCurso, kReferencia),
                                m.Text(enCurso, kNombre));
    Error(texto + "\n" + e.Message());
    return;
  }
  // The true lets it replace the file of an earlier run. The loans are already committed here, so
  // a failure cannot be rolled back; the new file is kept under its temporary name and the message
  // says where the orders are.
  if (!wxRenameFile(nuevo, archivo, true)) {
    Error(U("Los préstamos quedaron dispersados, pero no se pudo reemplazar el archivo opbancomer.csv: sus "
            "órdenes de pago están en opbancomer.csv.nuevo."));
    FillGrid();
    return;
  }
  OpenWithShell(archivo, this);
  // Loads the rows again, since the dispersed loans have changed in the database.
  FillGrid();
}
