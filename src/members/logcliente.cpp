/*
 * Shows the recorded states of one member in a grid and exports them as text. The constructor
 * builds the grid and then runs the fill, which puts each text both in the grid and in filas. The
 * export reads filas alone, so it writes what the last fill read and asks the database nothing.
 * Titles, export header and result columns are matched by position only, so a change to one of the
 * three orders has to be made in the others too.
 */
#include "logcliente.h"

#include <wx/filefn.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "data/db.h"
#include "data/files.h"
#include "data/text_export.h"
#include "shell/abrir_archivo.h"
#include "shell/controles.h"
#include "shell/iconos.h"

namespace {

// The array size is fixed by kColumnas: one title too many does not compile, but one too few
// leaves a null pointer at the end, which the constructor would pass on as a label.
const char* const kTitulos[dlgLogCliente::kColumnas] = {
    "Fecha Hora", "Serie", "Serie alta", "Sucursal", "Promotor", "Persona", "Solicitud", "Fecha Solicitud",
    "Clave", "Estatus", "Paterno", "Materno", "Nombre", "Razon social", "RFC", "CURP", "No. IFE",
    "Fecha nacimiento", "Edad", "Municipio nacimiento", "Estado nacimiento", "Calle", "No. exterior",
    "No. interior", "Colonia", "Localidad", "Municipio", "Estado", "C.P.", "Entre calles",
    "Referencia domicilio", "Telefono casa", "Telefono celular", "Telefono recados", "Mail", "Tipo", "Sexo",
    "Estado Civil", "Regimen bienes", "Nivel Estudio", "Tipo vivienda", "Tiempo en vivienda",
    "Motivo ingreso", "Medio se entero", "Ocupacion", "Negocio propio", "Empresa", "Puesto trabajo",
    "Telefono trabajo", "Horario trabajo", "Horario domicilio", "Ingreso mensual", "Ingreso extra",
    "Gasto mensual", "Dependientes economicos", "Edades dependientes", "Compromiso ahorro", "Periodo ahorro",
    "Clave Conyuge", "Paterno conyuge", "Materno conyuge", "Nombre conyuge", "Ocupacion Conyuge",
    "Empresa Conyuge", "Puesto trabajo conyuge", "Observaciones", "Pais", "Nacionalidad", "Fiel",
    "Nivel riesgo", "Montos estimados", "Montos operaciones", "Base anual", "Tipo operacion", "Naturaleza",
    "Origen recursos", "Destino recursos", "Tipo Identificacion"};

// Carries 78 names in the same order as kTitulos, though some are worded differently. Nothing ties
// the two lists together at compile time, so a new column needs an entry in both, and a higher
// kColumnas.
const char* const kEncabezado =
    "FECHA|SERIE|SERIE ALTA|SUCURSAL|PROMOTOR|PERSONA|SOLICITUD|FECHA SOLICITUD|CLAVE|ESTATUS|PATERNO|MATERNO|"
    "NOMBRE|RAZON SOCIAL|RFC|CURP|NO. IFE|FECHA NACIMIENTO|EDAD|MUNICIPIO NACIMIENTO|ESTADO NACIMIENTO|CALLE|"
    "NO. EXTERIOR|NO. INTERIOR|COLONIA|LOCALIDAD|MUNICIPIO|ESTADO|C.P.|ENTRE CALLES|REFERENCIA DOMICILIO|"
    "TELEFONO CASA|TELEFONO CELULAR|TELEFONO RECADOS|MAIL|TIPO|SEXO|ESTADO CIVIL|REGIMEN BIENES|NIVEL ESTUDIO|"
    "TIPO VIVIENDA|TIEMPO EN VIVIENDA|MOTIVO INGRESO|MEDIO SE ENTERO|OCUPACION|NEGOCIO PROPIO|EMPRESA|"
    "PUESTO EN TRABAJO|TELEFONO TRABAJO|HORARIO EN TRABAJO|HORARIO EN DOMICILIO|INGRESO MENSUAL|INGRESO EXTRA|"
    "GASTO MENSUAL|DEPENDIENTES ECONOMICOS|EDADES DEPENDIENTES|COMPROMISO AHORRO|PERIODO AHORRO|CLAVE CONYUGE|"
    "PATERNO CONYUGE|MATERNO CONYUGE|NOMBRE CONYUGE|OCUPACION CONYUGE|EMPRESA CONYUGE|PUESTO EN TRABAJO CONYUGE|"
    "OBSERVACIONES|PAIS|NACIONALIDAD|FIEL|NIVEL RIESGO|MONTOS ESTIMADOS|MONTOS OPERACIONES|BASE ANUAL|"
    "TIPO OPERACION|NATURALEZA|ORIGEN RECURSOS|DESTINO RECURSOS|TIPO IDENTIFICACION";

const char* const kArchivo = "logexpediente.csv";

}  // namespace

dlgLogCliente::dlgLogCliente(wxWindow* parent, long clienteId_)
    : wxDialog(parent, wxID_ANY, "Log expediente", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      clienteId(clienteId_) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  auto* barra = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_HORIZONTAL | wxTB_TEXT | wxTB_HORZ_LAYOUT);
  barra->AddTool(kIdCsv, " CSV", HerramientaCsv(), "CSV");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);
  grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(1280, 400));
  // Starts with no rows, since their number is known only once LlenaGrid has its result. Selection
  // works on whole rows.
  grid->CreateGrid(0, kColumnas, wxGrid::wxGridSelectRows);
  grid->SetRowLabelSize(0);
  grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
  for (int c = 0; c < kColumnas; ++c) {
    grid->SetColLabelValue(c, kTitulos[c]);
    grid->SetColSize(c, 100);
  }
  grid->EnableEditing(false);
  raiz->Add(grid, 1, wxEXPAND);
  // The tool's event is a command event, so it travels up from the toolbar to the dialog, where
  // this binding receives it.
  Bind(wxEVT_TOOL, &dlgLogCliente::OnCsv, this, kIdCsv);
  SetSizer(raiz);
  AjustaAPantalla(this);
  TraceLine("ClienteID " + std::to_string(clienteId));
  // Comes last because it writes into the grid made above. The return value is not used: after a
  // failed read the window still opens, with its titles and no rows.
  LlenaGrid();
}

bool dlgLogCliente::LlenaGrid() {
  TraceLine("Llena Grid");
  // Both copies of the old rows go before the query runs, so a failed read leaves an empty grid
  // and an export of the header alone, not rows of an earlier fill.
  filas.clear();
  if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
  int n = 0;
  try {
    n = ExecRead(Sql("select * from slogcliente(%li);", clienteId), Echo::Bare);
  } catch (const AppError& e) {
    // The result and the transaction are dropped before the modal box, so neither stays open while
    // it waits for the user.
    ClearResult();
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
    return false;
  }
  // Repainting is held back until EndBatch. The error path returns before this point, so the two
  // calls stay paired.
  grid->BeginBatch();
  if (n > 0) grid->AppendRows(n);
  for (int r = 0; r < n; ++r) {
    wxArrayString fila;
    // Result column c goes under title c, so slogcliente has to return its columns in the order of
    // kTitulos.
    for (int c = 0; c < kColumnas; ++c) {
      const wxString texto = CellString(r, c);
      fila.Add(texto);
      grid->SetCellValue(r, c, texto);
      // Each state against the one just before it, as wide texts.
      if (r > 0 && texto != filas.back()[static_cast<size_t>(c)])
        grid->SetCellBackgroundColour(r, c, wxColour(255, 0, 0));
    }
    // Added only after the row's last cell, so that during the loop filas.back() is still the
    // previous state. With the texts A, A, B in one column, only the third row's cell turns red;
    // the first row has nothing to be compared with.
    filas.push_back(fila);
  }
  ClearResult();
  grid->EndBatch();
  ColumnasAlContenido(grid);
  grid->ForceRefresh();
  return true;
}

void dlgLogCliente::OnCsv(wxCommandEvent&) {
  TraceLine("Generar Archivo CSV");
  const wxString path = ExportPath(kArchivo);
  try {
    TextFileWriter out(path, TextEncoding::Latin1);
    out.Line(kEncabezado);
    WriteRows(out, filas, '|');
    // Reached only when the header and all rows were written without an AppError. On an error the
    // return below keeps the file from being opened.
    out.Commit();
  } catch (const AppError& e) {
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
    return;
  }
  OpenWithShell(path, this);
}
