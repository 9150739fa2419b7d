/*
 * Runs three windows around one member id: a list, an editor of the member's risk level and a risk
 * matrix. The list's Call() picks between the period and the searched key by porClave, which must
 * be set before the fill. Editing and the matrix read the chosen id, open a window for it and then
 * refill the list. The editor keeps the member in clienteId, apart from registro, until Guarda
 * joins them, checks and writes. Searches hand back their result through the globals gClaveCliente
 * and gNombreCliente.
 */
#include "prevention/conoce_cliente.h"

#include <wx/accel.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/records/cliente.h"
#include "data/text.h"
#include "members/formulario.h"
#include "members/iconos_expedientes.h"
#include "members/listas.h"
#include "shell/busqueda.h"
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/iconos.h"
#include "shell/imagenes.h"
#include "shell/session.h"

namespace {

const char* const kSeleccione = "Seleccione el registro a Editar";

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// The static_cast is not checked, so the frame has to be a D. The method receives a blank event
// and must take its data from the window, never from the event.
template <class D, void (D::*M)(wxCommandEvent&)>
ReportTool Herramienta(int id, const char* etiqueta, const char* ayuda, const wxBitmap& icono,
                       const wxString& archivo = wxString()) {
  return {id, U(etiqueta), U(ayuda), ReportAction::Custom,
          [](ReportFrame& f) {
            wxCommandEvent e;
            (static_cast<D&>(f).*M)(e);
          },
          icono, archivo};
}

TableColumn Columna(const wxString& titulo, int ancho, int alineacion = wxALIGN_LEFT) {
  TableColumn c(titulo, ancho);
  c.align = alineacion;
  return c;
}

// ---------------------------------------------------------------- the list

using G = dlgClientePLDGrid;

ReportDefinition DefinicionLista() {
  const Fecha hoy = Fecha::Today();
  ReportDefinition d;
  d.title = "Conoce a tus clientes";
  d.filters = {ReportFilter::Branch(G::kIdSucursal, "   Sucursal:"),
               // Wide enough to show their 5 and 3 characters whole.
               ReportFilter::Text(G::kIdEjercicio, "  Ejercicio:", 5, 8, wxString::Format("%i", hoy.anio)),
               ReportFilter::Text(G::kIdPeriodo, "  Periodo:", 3, 6, wxString::Format("%i", hoy.mes))};
  d.tools = {
      {G::kIdActualizar, " F2-Actualizar", "Actualizar", ReportAction::Custom,
       [](ReportFrame& f) {
         auto& g = static_cast<G&>(f);
         g.porClave = false;
         g.LlenaGrid();
       },
       IconoActualizar()},
      Herramienta<G, &G::OnBuscar>(G::kIdBuscar, "F3-Buscar", "Buscar", IconoBuscarCliente()),
      Herramienta<G, &G::OnEditar>(G::kIdEditar, "Editar", "Editar", IconoEditar()),
      Herramienta<G, &G::OnMatriz>(G::kIdMatriz, "Matriz", "Matriz de riesgo", IconoFormato(wxColour(198, 40, 40))),
      Herramienta<G, &G::OnConocimiento>(G::kIdConocimiento, "Conocimiento", "Conocimiento del cliente",
                                         IconoFormato(wxColour(21, 101, 192))),
  };
  d.separatorAfterLast = true;
  d.refreshId = G::kIdActualizar;
  d.helpId = G::kIdAyuda;
  d.helpSection = 21;
  d.columns = {Columna("ID", -1, wxALIGN_RIGHT), Columna("Clave", 150), Columna("Nombre", 300),
               Columna("Nivel de riesgo", 200)};
  d.gridSize = wxSize(680, 400);
  d.gridGrows = true;
  d.markupPdf.file = "conocimientopld.pdf";
  d.markupPdf.document = ReportComposedText::Document::Plain;
  d.markupPdf.fontSize = 8;
  return d;
}

// ---------------------------------------------------------------- the matrix

using M = dlgMatrizCliente;

// The id comes as an argument because this runs before the window's own clienteId exists: a base
// class is constructed before the members.
ReportDefinition DefinicionMatriz(long id) {
  ReportDefinition d;
  d.title = "Matriz de riesgo";
  const wxString pdf = "matrizcliente.pdf";
  d.tools = {Herramienta<M, &M::OnPdf>(M::kIdPdf, " PDF", "PDF", wxBitmap(), pdf),
             {M::kIdCsv, " CSV", "CSV", ReportAction::Text, nullptr, wxBitmap()}};
  d.separatorAfterLast = true;
  // No refresh: F2 goes to a command nothing carries.
  d.refreshId = 10098;
  // "Riesgo" stands four times as a title, so a column is known by its place alone. The fourteen
  // titles follow the order of the fourteen names in the file heading below, and a change to one
  // list needs the same change in the other.
  for (const char* t : {"Pais", "Estado", "Municipio", "Riesgo", "Nacionalidad", "Persona", "Riesgo", "Producto",
                        "Riesgo", "Instrumento", "Riesgo", "Total Puntos", "Nivel RiesgoID", "Nivel Riesgo"})
    d.columns.push_back(Columna(t, 100));
  d.gridSize = wxSize(1130, 400);
  d.gridGrows = true;
  // The id is captured by value, since this function has returned by the time the call is made.
  d.call = [id](ReportFrame&) { return Sql("select * from smatrizriesgo(%li);", id); };
  d.text = ReportTextFile("matrizcliente.csv",
                          "PAIS|ESTADO|MUNICIPIO|RIESGO|NACIONALIDAD|PERSONA|RIESGO|PRODUCTO|RIESGO|INSTUMENTO|"
                          "RIESGO|TOTAL PUNTOS|NIVEL RIESGOID|NIVEL RIESGO");
  d.markupPdf.file = pdf;
  d.markupPdf.document = ReportComposedText::Document::Plain;
  d.markupPdf.fontSize = 8;
  return d;
}

}  // namespace

// ================================================================ dlgClientePLDGrid

dlgClientePLDGrid::dlgClientePLDGrid(wxWindow* parent) : ReportFrame(parent, DefinicionLista()) {
  txtEjercicio = dynamic_cast<wxTextCtrl*>(Input(kIdEjercicio));
  txtPeriodo = dynamic_cast<wxTextCtrl*>(Input(kIdPeriodo));
  wxAcceleratorEntry teclas[3];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F2, kIdActualizar);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F3, kIdBuscar);
  teclas[2].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  SetAcceleratorTable(wxAcceleratorTable(3, teclas));
  grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgClientePLDGrid::OnGridCellLeftDClick, this);
  const Fecha hoy = Fecha::Today();
  LoadClientes(hoy.anio, hoy.mes);
  // The fill runs in this constructor body and not in the base's, where a virtual call would not
  // reach this class's Call().
  LlenaGrid();
  CentreOnParent(wxBOTH);
  grid->SetFocus();
}

// Both queries name the same function and differ by their arguments: one quoted key, or two
// integers. With 2024 and 5 in the boxes the text is "select * from sclientepldgrid(2024, 5);".
// The casts give %i the int it expects.
SqlCall dlgClientePLDGrid::Call() {
  if (porClave) return Sql("select * from sclientepldgrid('%s');", clave);
  return Sql("select * from sclientepldgrid(%i, %i);", static_cast<int>(FilterInteger(kIdEjercicio)),
             static_cast<int>(FilterInteger(kIdPeriodo)));
}

void dlgClientePLDGrid::Llena() {
  TraceLine("Llena Grid de prestamos");
  FillGrid();
}

void dlgClientePLDGrid::LlenaGrid() {
  porClave = false;
  Llena();
}

void dlgClientePLDGrid::LlenaGridPorClave() {
  porClave = true;
  Llena();
}

long dlgClientePLDGrid::IdElegido() const { return static_cast<long>(IdDeLaFilaElegida()); }

// Id 0 passes, because only a negative id means that no row was chosen; the level window then
// opens with no member.
bool dlgClientePLDGrid::HayElegido(long id) {
  if (id >= 0) return true;
  wxMessageBox(kSeleccione, "Error", wxOK | wxCANCEL | wxICON_ERROR, this);
  return false;
}

void dlgClientePLDGrid::OnBuscar(wxCommandEvent&) {
  TraceLine("Busca cliente");
  {
    dlgBusqueda busqueda(this);
    busqueda.ShowModal();
  }
  // A cancelled search lists with an empty key, that is nobody.
  clave = FromLatin1(TrimRightCopy(ToLatin1(gClaveCliente).c_str()));
  LlenaGridPorClave();
}

void dlgClientePLDGrid::OnEditar(wxCommandEvent&) {
  const long id = IdElegido();
  TraceLine(std::to_string(id));
  if (HayElegido(id)) {
    dlgClientePLD d(this, id);
    d.ShowModal();
  }
  // The refill runs also when no row was chosen or the window was cancelled, and it lists the
  // period of the boxes: after a search by key, the searched member gives way to the period list.
  LlenaGrid();
}

void dlgClientePLDGrid::OnMatriz(wxCommandEvent&) {
  const long id = IdElegido();
  TraceLine(std::to_string(id));
  if (HayElegido(id)) {
    dlgMatrizCliente d(this, id);
    d.ShowModal();
  }
  LlenaGrid();
}

void dlgClientePLDGrid::OnConocimiento(wxCommandEvent&) {
  TraceLine("Desplegando");
  const long id = IdElegido();
  // This command does not refill the list, so a searched member stays on show after the document
  // is made.
  if (!HayElegido(id)) return;
  ExportMarkupPdf(Definition().markupPdf, Sql("SELECT * FROM fconocimientopldxml(%li);", id));
}

void dlgClientePLDGrid::OnGridCellLeftDClick(wxGridEvent& event) {
  // OnEditar ignores its event and asks for the chosen row, so the clicked row has to be recorded
  // first.
  filaSeleccionada = event.GetRow();
  wxCommandEvent e;
  OnEditar(e);
}

// ================================================================ dlgClientePLD

dlgClientePLD::dlgClientePLD(wxWindow* parent, long id)
    : wxDialog(parent, wxID_ANY, "Conoce a tu cliente", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  Construye();
  registro.Reset();
  registro.clientepldid = static_cast<int>(id);
  TraceLine("Entro a llenar dialogo ");
  wxString fallo;
  try {
    // A failed load is kept rather than passed on, so the window still opens, as a new profile,
    // and the message comes at the end.
    registro.LoadById();
  } catch (const AppError& e) {
    fallo = e.Message();
  }
  // A member without a profile (or no member, id 0) gets a new one on
  // save: a profile is never updated by an id that has none.
  if (registro.clientepldid < 1 || !fallo.empty()) registro.isNew = true;
  // For member 57 without a profile, clienteid becomes 57. The flag is set by hand because Guarda
  // returns at once, without a word, when the record is not modified.
  if (registro.isNew) {
    registro.clienteid = id > 0 ? static_cast<int>(id) : 0;
    registro.modified = true;
  }
  txtClave->Disable();
  // MuestraSocio also fills clienteId; left at 0, it would differ from registro.clienteid and
  // Guarda would take the member as changed.
  if (registro.clienteid > 0) MuestraSocio(registro.clienteid);
  MuestraEnLista(cbNivel, Descripcion(gNivelesRiesgo, registro.nivelriesgoid));
  Fit();
  SetMinSize(GetSize());
  CentreOnParent(wxBOTH);
  // The globals outlive the window, so the result of an earlier search is cleared before this
  // window can read it.
  gClaveCliente.clear();
  gNombreCliente.clear();
  if (!fallo.empty()) wxMessageBox(fallo, "Error", wxOK | wxICON_ERROR, parent);
}

void dlgClientePLD::Construye() {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  barra->AddTool(kIdGuardar, " F10-Guardar", ImagenPrograma("tool_guardar"), " F10 Guardar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* marco = new wxStaticBoxSizer(wxVERTICAL, this);
  wxWindow* caja = marco->GetStaticBox();
  auto* rejilla = new wxFlexGridSizer(4, 0, 0);
  const int celda = wxALL | wxALIGN_CENTER_VERTICAL;
  auto vacia = [&] {
    for (int i = 0; i < 4; ++i) rejilla->AddSpacer(AnchoCaracteres(1));
  };
  vacia();
  rejilla->Add(new wxStaticText(caja, wxID_ANY, "Clave:"), 0, celda, 2);
  txtClave = new wxTextCtrl(caja, wxID_ANY, wxEmptyString);
  txtClave->SetMaxLength(20);
  AnchoFijo(txtClave, 21);
  wxToolBar* buscar = BarraDeUno(caja, kIdBuscar, wxEmptyString, HerramientaBuscar(), " F3 Buscar");
  rejilla->Add(ConBarra(txtClave, buscar), 0, celda, 2);
  // This empty third cell puts the name in the fourth column. Each row must add exactly four
  // cells, or the ones after it shift.
  rejilla->AddSpacer(0);
  // The name as the member's file holds it (surnames and name, 80
  // characters at most): wide enough to read whole.
  txtNombre = new wxTextCtrl(caja, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
  AnchoFijo(txtNombre, 51);
  txtNombre->SetBackgroundColour(kColorPrograma);
  txtNombre->SetForegroundColour(kTextoPrograma);
  rejilla->Add(txtNombre, 0, celda, 2);
  rejilla->Add(new wxStaticText(caja, wxID_ANY, "NivelRiesgo:"), 0, celda, 2);
  cbNivel = CreaLista(caja, kIdNivel, 300);
  LlenaLista(cbNivel, Descripciones(gNivelesRiesgo));
  rejilla->Add(cbNivel, 0, celda, 2);
  rejilla->AddSpacer(0);
  rejilla->AddSpacer(0);
  vacia();
  marco->Add(rejilla, 0, wxALL, 2);
  raiz->Add(marco, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  SetSizer(raiz);

  wxAcceleratorEntry teclas[3];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F10, kIdGuardar);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F3, kIdBuscar);
  teclas[2].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  SetAcceleratorTable(wxAcceleratorTable(3, teclas));
  Bind(wxEVT_MENU, &dlgClientePLD::OnGuardar, this, kIdGuardar);
  Bind(wxEVT_MENU, &dlgClientePLD::OnBuscar, this, kIdBuscar);
  Bind(wxEVT_MENU, &dlgClientePLD::OnAyuda, this, kIdAyuda);
  // wxEVT_TOOL is the same event type as wxEVT_MENU, and OnBuscar does not skip it, so a click
  // handled on the small bar does not climb to the dialog's binding and search twice.
  buscar->Bind(wxEVT_TOOL, &dlgClientePLD::OnBuscar, this, kIdBuscar);
  cbNivel->Bind(wxEVT_COMBOBOX, &dlgClientePLD::OnNivelRiesgo, this);
}

void dlgClientePLD::MuestraSocio(long id) {
  Cliente c;
  c.Reset();
  c.clienteid = static_cast<int>(id);
  c.LoadById();
  // An unknown member leaves clienteId as it was, 0 while the window is being built, and Guarda
  // then refuses to save for lack of a key.
  if (c.isNew) return;
  txtClave->ChangeValue(c.clave.Wx());
  txtNombre->ChangeValue(FromLatin1(std::string(c.paterno.c_str()) + " " + c.materno.c_str() + " " +
                                    c.nombre.c_str()));
  clienteId = c.clienteid;
}

void dlgClientePLD::OnNivelRiesgo(wxCommandEvent&) {
  TraceLine(std::to_string(cbNivel->GetSelection()));
  const std::string texto = ToLatin1(cbNivel->GetValue());
  // The list holds only descriptions, so the id is found by comparing Latin-1 text with the
  // catalogue. The first match wins, and a text that matches none leaves the record as it was.
  for (const auto& [id, nivel] : gNivelesRiesgo) {
    if (texto != nivel.descripcion.c_str()) continue;
    TraceLine("Nivel Riesgo " + std::to_string(id));
    registro.nivelriesgoid = id;
    registro.modified = true;
    return;
  }
}

void dlgClientePLD::OnBuscar(wxCommandEvent&) {
  TraceLine("Busca cliente");
  try {
    const wxString tecleada = MayusculasLatin1(txtClave->GetValue());
    if (!tecleada.empty()) {
      TraceLine("Buscar cliente en base a la captura ");
      if (ExecRead(Sql("SELECT * from fclientexclave('%s');", tecleada), Echo::Bare) == 0) {
        ClearResult();
        txtNombre->ChangeValue("NO ENCONTRADO");
        return;
      }
      clienteId = CellInt(0, 0);
      txtNombre->ChangeValue(CellString(0, 1));
      ClearResult();
      TraceLine("ClienteID " + std::to_string(clienteId));
      return;
    }
    TraceLine("Presentar dialogo y seleccionar ");
    {
      dlgBusqueda busqueda(this);
      busqueda.ShowModal();
    }
    txtClave->ChangeValue(gClaveCliente);
    txtNombre->ChangeValue(gNombreCliente);
    Cliente c;
    c.Reset();
    const std::string elegida = TrimRightCopy(ToLatin1(gClaveCliente).c_str());
    if (!elegida.empty()) c.LoadByClave(elegida);
    clienteId = elegida.empty() || c.isNew ? 0 : c.clienteid;
    TraceLine(".ClienteID  " + std::to_string(clienteId));
  } catch (const AppError& e) {
    ClearResult();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
  }
}

void dlgClientePLD::Guarda() {
  // A search changes only clienteId; the record takes the member here, and this counts as a change
  // even if the level was not touched.
  if (registro.clienteid != clienteId) {
    registro.clienteid = static_cast<int>(clienteId);
    registro.modified = true;
  }
  if (!registro.modified) return;
  // The checks come before the question, so the user is not asked to confirm a record that would
  // then be refused. An id below 1 counts as not chosen.
  if (registro.clienteid < 1) throw AppError("No ha especificado la clave");
  if (registro.nivelriesgoid < 1) throw AppError("No ha especificado el nivel de riesgo");
  if (wxMessageBox("Registrar ?", "Pregunta", wxYES_NO | wxICON_QUESTION, this) != wxYES) return;
  if (registro.isNew)
    registro.Insert();
  else
    registro.Update();
  wxMessageBox("Registro Exitoso", U("Información"), wxOK | wxICON_INFORMATION, this);
  if (IsModal())
    EndModal(wxID_OK);
  else
    Hide();
}

void dlgClientePLD::OnGuardar(wxCommandEvent&) {
  try {
    Guarda();
  } catch (const AppError& e) {
    // A failed write may leave a transaction open, and the rollback comes before the box so that
    // it does not stay open while the user reads. The window keeps its entries for another try.
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
  }
}

void dlgClientePLD::OnAyuda(wxCommandEvent&) { ShowHelpSection(52); }

// ================================================================ dlgMatrizCliente

dlgMatrizCliente::dlgMatrizCliente(wxWindow* parent, long id)
    : ReportFrame(parent, DefinicionMatriz(id)), clienteId(id) {
  SetAcceleratorTable(wxNullAcceleratorTable);
  // Unbind removes a handler only when event, method, object and id all match the original Bind,
  // hence the cast to the base pointer and the id taken from the definition.
  Unbind(wxEVT_MENU, &ReportFrame::OnActualizar, static_cast<ReportFrame*>(this), Definition().refreshId);
  TraceLine("ClienteID " + std::to_string(id));
  auto it = gClientes.find(id);
  if (it != gClientes.end()) TraceLine(std::string("Cliente ") + it->second.nombre.c_str());
  FillGrid();
  CentreOnParent(wxBOTH);
}

void dlgMatrizCliente::OnPdf(wxCommandEvent&) {
  TraceLine("Desplegando");
  ExportMarkupPdf(Definition().markupPdf, Sql("SELECT * FROM fmatrizclientexml(%li);", clienteId));
}
