/*
 * Defines the watch-list window and the modal editor of one person. A helper puts the same filters
 * into two database calls, one for the rows of the grid and one for the document of the PDF.
 * Editing and deleting act on the id in the chosen row; a new person goes to the editor as -1.
 * Each command ends by filling the grid again, so the list follows the server after a save, a
 * cancel or a reported error. The editor keeps one record, fills its boxes from it and copies them
 * back when saving.
 */
#include "listas_pld.h"

#include <wx/accel.h>
#include <wx/msgdlg.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <string>

#include "admin/marco_editor.h"
#include "data/db.h"
#include "data/text.h"
#include "members/formulario.h"
#include "members/iconos_expedientes.h"
#include "members/listas.h"
#include "shell/iconos.h"

namespace {

// The widths of listapld's text columns.
constexpr int kNombre = 140;
// One limit for both surnames, shared by the filters and the editor.
constexpr int kApellido = 40;
constexpr int kRFC = 15;
constexpr int kAlias = 199;
constexpr int kDireccion = 440;

// The number an entry of a list-type choice starts with ("3 OFAC" is 3;
// "<TODOS>" and no entry are 0).
int TipoDeEntrada(const wxString& entrada) {
  return static_cast<int>(ParseInteger(ToLatin1(entrada).c_str()));
}

// The box has two buttons but its answer is not used: either one just dismisses the message.
void CajaError(wxWindow* ventana, const wxString& texto) {
  wxMessageBox(texto, "Error", wxOK | wxCANCEL | wxICON_ERROR, ventana);
}

// The list's call and the document's take the same filters in the same
// order: the list type's id and the three name texts as typed.
SqlCall Llamada(const ReportFrame& f, const char* formato) {
  // The arguments fill one %i and three '%s' in this order, so a format passed here must keep that
  // shape.
  return Sql(formato, static_cast<int>(f.FilterInteger(dlgPersonasExpuestas::kIdTipo)),
             f.FilterText(dlgPersonasExpuestas::kIdNombre), f.FilterText(dlgPersonasExpuestas::kIdPaterno),
             f.FilterText(dlgPersonasExpuestas::kIdMaterno));
}

// Runs as an argument of the base constructor, before any window exists. Whatever needs the window
// is therefore a lambda that receives the frame when it is called. The list types are read from
// the server here, once per window.
ReportDefinition Definicion() {
  ReportDefinition s;
  s.title = "Listas";
  std::vector<wxString> tipos = {"<TODOS>"};
  for (const wxString& t : TiposListaPLD()) tipos.push_back(t);
  ReportFilter tipo = ReportFilter::Choice(dlgPersonasExpuestas::kIdTipo, "Tipo Lista:", tipos);
  tipo.width = 320;  // the longest list name shows whole
  // The two numbers of a text filter are the characters it takes and the width of its box: Nombre
  // takes 140 in a box of 41.
  s.filters = {tipo,
               ReportFilter::Blank(),
               ReportFilter::Blank(),
               ReportFilter::Blank(),
               ReportFilter::Blank(),
               ReportFilter::Text(dlgPersonasExpuestas::kIdNombre, "Nombre:", kNombre, 41),
               ReportFilter::Text(dlgPersonasExpuestas::kIdPaterno, "Paterno:", kApellido, 31),
               ReportFilter::Text(dlgPersonasExpuestas::kIdMaterno, "Materno:", kApellido, 31)};
  // Turns a member handler into a tool's action. The tool hands over a plain ReportFrame; the
  // downcast holds because this definition is used only by dlgPersonasExpuestas. The handlers
  // ignore their event, so an empty one is enough.
  auto propia = [](void (dlgPersonasExpuestas::*comando)(wxCommandEvent&)) {
    return [comando](ReportFrame& f) {
      wxCommandEvent e;
      (static_cast<dlgPersonasExpuestas&>(f).*comando)(e);
    };
  };
  s.tools = {
      {dlgPersonasExpuestas::kIdActualizar, " F2-Actualizar", "Actualizar", ReportAction::Custom,
       [](ReportFrame& f) {
         static_cast<dlgPersonasExpuestas&>(f).Llena();
         TraceLine("Actualizando datos");
       },
       HerramientaActualizar()},
      {dlgPersonasExpuestas::kIdNuevo, "Nuevo", "Nuevo", ReportAction::Custom,
       propia(&dlgPersonasExpuestas::OnNuevo), HerramientaNuevo()},
      {dlgPersonasExpuestas::kIdEditar, "Editar", "Editar", ReportAction::Custom,
       propia(&dlgPersonasExpuestas::OnEditar), IconoEditar()},
      {dlgPersonasExpuestas::kIdEliminar, "Eliminar", "Eliminar", ReportAction::Custom,
       propia(&dlgPersonasExpuestas::OnEliminar), HerramientaBorrar()},
      {dlgPersonasExpuestas::kIdPdf, " PDF", "PDF", ReportAction::MarkupPdf, {}, HerramientaPdf()}};
  s.separatorAfterLast = true;
  s.refreshId = dlgPersonasExpuestas::kIdActualizar;
  s.helpId = dlgPersonasExpuestas::kIdAyuda;
  s.helpSection = 261;
  // The ID column, with its width of -1, is there for the commands and not for the reader: Editar
  // and Eliminar act on its value.
  s.columns = {{"ID", -1},        {wxString::FromUTF8("Nombre ó razon social"), 250},
               {"Paterno", 150},  {"Materno", 150},
               {"RFC", 100},      {"Alias", 200},
               {"Direccion", 200}, {"Tipo Lista", 100}};
  s.gridSize = wxSize(1180, 400);
  // The filters are read each time this runs, so a refill follows what is typed at that moment.
  s.call = [](ReportFrame& f) {
    return Llamada(f, "select * from spersonasexpuestas(%i, '%s', '%s', '%s');");
  };
  s.markupPdf.file = "listapld.pdf";
  s.markupPdf.document = ReportComposedText::Document::Plain;
  s.markupPdf.fontSize = 8;
  s.markupPdf.before = [](ReportFrame&) { TraceLine("Desplegando"); };
  // Reads the filters anew when the PDF is asked for; it does not take them from the rows on
  // screen.
  s.markupPdf.call = [](ReportFrame& f) {
    return Llamada(f, "SELECT * FROM flistapldxml(%i, '%s', '%s', '%s');");
  };
  return s;
}

}  // namespace

// The cells are read from the result ExecRead leaves behind, so they are copied into strings
// before ClearResult. With no rows the vector comes back empty.
std::vector<wxString> TiposListaPLD() {
  std::vector<wxString> tipos;
  const int n = ExecRead(Sql("select * from stipolistapld();"), Echo::Bare);
  // The id must come first, because TipoDeEntrada gets it back from the text: a row with 3 and
  // OFAC becomes "3 OFAC", which reads as 3.
  for (int r = 0; r < n; ++r) tipos.push_back(CellString(r, 0) + " " + CellString(r, 1));
  ClearResult();
  return tipos;
}

// ---------------------------------------------------------------- the person

dlgListaPLD::dlgListaPLD(wxWindow* parent, int id)
    : wxDialog(parent, wxID_ANY, "Lista PLD Persona", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  MarcoEditor m(this, 4, kIdGuardar);
  wxWindow* f = m.marco();
  m.FilaVacia();
  // Gives a control a row of its own and returns it with its own type, so each member is set where
  // its box is made.
  auto fila = [&m](const wxString& etiqueta, auto* control) {
    m.Par(etiqueta, control);
    m.FinDeFila();
    return control;
  };
  cbTipo = fila("Tipo Lista:", CreaLista(f, kIdTipo, 320));  // the longest list name shows whole
  txtNombre = fila("Nombre:", TextoCaptura(f, kNombre, 51));
  txtPaterno = fila("Paterno:", CampoTexto(f, kApellido, 42));
  txtMaterno = fila("Materno:", CampoTexto(f, kApellido, 42));
  txtRFC = fila("RFC:", CampoTexto(f, kRFC, 17));
  txtAlias = fila("Alias:", CampoTexto(f, kAlias, 50));
  txtDireccion = fila("Direccion :", CampoTexto(f, kDireccion, 41, wxTE_MULTILINE));
  m.FilaVacia();
  m.Termina(wxID_NONE);
  // The person's editor has no keys of its own: neither F10 nor F1.
  SetAcceleratorTable(wxNullAcceleratorTable);
  // A toolbar click arrives as wxEVT_MENU, the same event type as wxEVT_TOOL.
  Bind(wxEVT_MENU, &dlgListaPLD::OnGuardar, this, kIdGuardar);

  // Kept for the loop below: the choice is filled from this same vector, so an index in it is also
  // a position in the choice.
  const std::vector<wxString> tipos = TiposListaPLD();
  LlenaLista(cbTipo, tipos);
  persona.Reset();
  if (id == -1) {
    persona.isNew = true;
    return;
  }
  persona.listapldid = id;
  TraceLine("ListaPLDID   " + std::to_string(id));
  // An AppError here leaves the constructor; Edita catches it and the editor is not shown.
  persona.LoadById();
  // The record holds a number and the choice holds texts, so each entry is read back to its id.
  // With a type of 3 the entry "3 OFAC" is selected; an id that matches no entry selects nothing
  // here.
  for (size_t i = 0; i < tipos.size(); ++i)
    if (TipoDeEntrada(tipos[i]) == persona.tipolistapldid) cbTipo->SetSelection(static_cast<int>(i));
  // ChangeValue, unlike SetValue, sends no text event while the boxes are being filled.
  txtNombre->ChangeValue(persona.nombre.Wx());
  txtPaterno->ChangeValue(persona.paterno.Wx());
  txtMaterno->ChangeValue(persona.materno.Wx());
  txtRFC->ChangeValue(persona.rfc.Wx());
  txtAlias->ChangeValue(persona.alias.Wx());
  txtDireccion->ChangeValue(persona.direccion.Wx());
}

dlgListaPLD::~dlgListaPLD() = default;

// Copies the boxes into the record, leaves if nothing changed, then validates, asks and saves. A
// refused value throws AppError, so it goes through the same catch as a failed save and does not
// reach Close.
void dlgListaPLD::OnGuardar(wxCommandEvent&) {
  try {
    // With no entry chosen this stores 0, which the check of the list type below refuses.
    persona.Set(persona.tipolistapldid, TipoDeEntrada(cbTipo->GetValue()));
    persona.SetNombre(TextoLimitado(txtNombre, kNombre));
    persona.SetPaterno(TextoLimitado(txtPaterno, kApellido));
    persona.SetMaterno(TextoLimitado(txtMaterno, kApellido));
    persona.SetRFC(TextoLimitado(txtRFC, kRFC));
    persona.SetAlias(TextoLimitado(txtAlias, kAlias));
    persona.SetDireccion(TextoLimitado(txtDireccion, kDireccion));
    if (!persona.modified) return;
    if (persona.nombre.empty()) throw AppError("No ha especificado el nombre");
    // Every person belongs to a list: said here rather than in the
    // server's words.
    if (persona.tipolistapldid <= 0) throw AppError("No ha especificado el tipo de lista");
    if (!ConfirmaRegistro(this)) return;
    GuardaRegistro(persona);
    RegistroExitoso();
    Close(true);
  } catch (const AppError& e) {
    ErrorDeEditor(this, e.Message());
  }
}

// ---------------------------------------------------------------- the list

dlgPersonasExpuestas::dlgPersonasExpuestas(wxWindow* parent) : ReportFrame(parent, Definicion()) {
  // OnEditar takes the person from filaSeleccionada, so the row is set first and the double click
  // then follows the same path as the tool.
  grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, [this](wxGridEvent& e) {
    filaSeleccionada = e.GetRow();
    wxCommandEvent editar;
    OnEditar(editar);
  });
  Llena();
  grid->SetFocus();
}

void dlgPersonasExpuestas::Llena() { FillGrid(); }

// The base gives -1 when no row is chosen; raising it to 0 lets callers test for a positive id. So
// -1 becomes 0 and 27 stays 27.
int dlgPersonasExpuestas::PersonaElegida() const {
  return static_cast<int>(std::max(IdDeLaFilaElegida(), 0LL));
}

// The editor reads the server while it is being built, so its construction is inside the try as
// well. The rollback comes before the message box, so no transaction stays open while the box
// waits.
void dlgPersonasExpuestas::Edita(int id) {
  try {
    dlgListaPLD d(this, id);
    d.ShowModal();
  } catch (const AppError& e) {
    RollbackTransaction();
    CajaError(this, e.Message());
  }
}

void dlgPersonasExpuestas::OnNuevo(wxCommandEvent&) {
  TraceLine("Agregando persona");
  Edita(-1);
  Llena();
}

void dlgPersonasExpuestas::OnEditar(wxCommandEvent&) {
  TraceLine("Editando persona");
  const int id = PersonaElegida();
  TraceLine(std::to_string(id));
  if (id > 0)
    Edita(id);
  else
    CajaError(this, "Seleccione el registro a Editar");
  Llena();
}

// Loads the person again before asking, so the question shows the name the server holds now. If
// the row is already gone, isNew is set and the method just refills the list.
void dlgPersonasExpuestas::OnEliminar(wxCommandEvent&) {
  const int id = PersonaElegida();
  TraceLine(std::to_string(id));
  if (id <= 0) {
    Llena();
    return;
  }
  TraceLine("Eliminando persona--> " + std::to_string(id));
  try {
    ListaPld p;
    p.listapldid = id;
    p.LoadById();
    if (!p.isNew) {
      // Empty surnames are skipped so that no double blanks appear: a name "Ana", no paterno and a
      // materno "Ruiz" give "Ana Ruiz".
      wxString nombre = p.nombre.Wx();
      for (const wxString& s : {p.paterno.Wx(), p.materno.Wx()})
        if (!s.empty()) nombre += " " + s;
      const wxString pregunta = wxString::Format("Desea eliminar la persona %s ?", nombre);
      // No is the default button, so a stray Enter deletes nothing. The transaction begins only
      // after the answer and is not held open during the question.
      if (wxMessageBox(pregunta, "Eliminar", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) == wxYES) {
        TraceLine("Eliminando persona ");
        BeginTransaction();
        p.Delete();
        CommitTransaction();
      }
    }
  } catch (const AppError& e) {
    RollbackTransaction();
    CajaError(this, e.Message());
  }
  Llena();
}
