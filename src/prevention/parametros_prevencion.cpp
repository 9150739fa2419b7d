/*
 * Edits one row of parameters on four notebook pages and keeps the shared map in step with the
 * server. Opening copies the map's first entry into the dialog's own record, so the shared entry
 * stays as it was while the user types. Saving checks the figures, moves the boxes into that
 * record and writes it in a transaction. Only after the commit is the map's entry replaced, so
 * code that reads the map does not see values the server refused.
 */
#include "parametros_prevencion.h"

#include <wx/accel.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <string>

#include "admin/marco_editor.h"
#include "data/catalogues.h"
#include "data/db.h"
#include "data/text.h"
#include "members/formulario.h"
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/imagenes.h"

namespace {

// The widths of parametropld's text columns: a box never takes more than
// its column holds.
constexpr int kClaveOrgano = 20;
constexpr int kNombreAgente = 40;
// Limits both surnames of the agent.
constexpr int kApellidoAgente = 20;
constexpr int kRFCAgente = 15;
constexpr int kCURPAgente = 20;  // a CURP has 18 characters; the column holds 27
constexpr int kClaveEntidad = 20;

// The box has no text of its own because the label beside it comes from Par.
wxCheckBox* Casilla(wxWindow* padre) { return new wxCheckBox(padre, wxID_ANY, wxEmptyString); }

}  // namespace

dlgParametrosPrevencion::dlgParametrosPrevencion(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("Parametros de prevención"), wxDefaultPosition,
               wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  wxToolBar* barra = CreaBarra(this);
  barra->AddTool(kIdGuardar, " F10-Guardar", ImagenPrograma("tool_guardar"), " Guardar");
  // Realize must follow the last AddTool, or the tools added after it do not show.
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);
  auto* libro = new wxNotebook(this, wxID_ANY);
  raiz->Add(libro, 1, wxEXPAND | wxALL, 2);

  // The notebook is the parent of each page and destroys it with itself, so nothing is deleted by
  // hand.
  auto pagina = [libro](const wxString& titulo) {
    auto* p = new wxPanel(libro, wxID_ANY);
    libro->AddPage(p, titulo);
    return p;
  };

  {
    // Each Rejilla lives only within its block. The controls stay after it, owned by their parent
    // window, and the members keep pointing to them.
    Rejilla g(pagina("Generales"), 2);
    wxWindow* f = g.marco();
    g.FilaVacia();
    txtClaveOrganoSupervisor = g.Par("Clave organo supervisor:", TextoCaptura(f, kClaveOrgano, 21));
    txtNombreAgente = g.Par("Nombre agente", CampoTexto(f, kNombreAgente, 31));
    txtPaternoAgente = g.Par("Paterno agente:", CampoTexto(f, kApellidoAgente, 21));
    txtMaternoAgente = g.Par("Materno agente:", CampoTexto(f, kApellidoAgente, 21));
    txtRFCAgente = g.Par("RFC agente:", CampoTexto(f, kRFCAgente, 21));
    txtCURPAgente = g.Par("CURP agente:", CampoTexto(f, kCURPAgente, 21));
    txtClaveEntidad = g.Par("Clave entidad:", TextoCaptura(f, kClaveEntidad, 21));
    g.FilaVacia();
  }
  {
    Rejilla g(pagina("Relevantes"), 2);
    g.FilaVacia();
    // One character wider than the limit, so that the longest amount shows whole.
    txtMontoUSD = g.Par("Monto USD:", CampoTexto(g.marco(), kCaracteresImporte, kCaracteresImporte + 1, wxTE_RIGHT));
    g.FilaVacia();
  }
  {
    Rejilla g(pagina("Inusuales"), 2);
    g.FilaVacia();
    // Five characters hold a count of up to 99999.
    txtAbonosPeriodo = g.Par("Abonos en el periodo:", CampoTexto(g.marco(), 5, 6, wxTE_RIGHT));
    chkLiquidacionPeriodo = g.Par("Liquidacion en periodo de entrega:", Casilla(g.marco()));
    chkConsiderarNivelRiesgo = g.Par("Considerar nivel de riesgo:", Casilla(g.marco()));
    g.FilaVacia();
  }
  {
    Rejilla g(pagina("Preocupantes"), 2);
    g.FilaVacia();
    chkValidarUsuarios = g.Par("Validar usuarios:", Casilla(g.marco()));
    g.FilaVacia();
  }
  libro->SetSelection(0);
  SetSizer(raiz);

  // The keys send the same commands that are bound below, so F10 and the toolbar button both run
  // OnGuardar.
  wxAcceleratorEntry teclas[2];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F10, kIdGuardar);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  SetAcceleratorTable(wxAcceleratorTable(2, teclas));
  Bind(wxEVT_MENU, &dlgParametrosPrevencion::OnGuardar, this, kIdGuardar);
  Bind(wxEVT_MENU, [](wxCommandEvent&) { ShowHelpSection(12); }, kIdAyuda);

  // Writes into the boxes, so it must come after all four pages are built.
  Carga();
  AjustaAPantalla(this);
  txtClaveOrganoSupervisor->SetFocus();
}

dlgParametrosPrevencion::~dlgParametrosPrevencion() = default;

void dlgParametrosPrevencion::Carga() {
  parametros.Reset();
  // This test also protects the begin() below, which has no element to give on an empty map.
  if (gParametrosPLD.empty()) {
    // The institution has no parameters yet: the save inserts the first row.
    parametros.isNew = true;
    return;
  }
  // The row with the lowest id is the one the reports and alerts read.
  const ParametroPld& p = gParametrosPLD.begin()->second;
  TraceLine("ParametrosPLDID " + std::to_string(p.parametropldid));
  TraceLine("i  0");
  parametros.CopyFrom(p);
  // The copy starts with no changes marked, so that the test of modified in OnGuardar answers for
  // what the user changed.
  parametros.ClearFlags();
  TraceLine("ParametrosPrevencion " + std::to_string(parametros.parametropldid));
  txtClaveOrganoSupervisor->ChangeValue(parametros.claveorganosupervisor.Wx());
  txtNombreAgente->ChangeValue(parametros.nombreagente.Wx());
  txtPaternoAgente->ChangeValue(parametros.paternoagente.Wx());
  txtMaternoAgente->ChangeValue(parametros.maternoagente.Wx());
  txtRFCAgente->ChangeValue(parametros.rfcagente.Wx());
  txtCURPAgente->ChangeValue(parametros.curpagente.Wx());
  txtClaveEntidad->ChangeValue(parametros.claveentidad.Wx());
  txtMontoUSD->ChangeValue(FormatAmountText(parametros.montousd));
  txtAbonosPeriodo->ChangeValue(wxString::Format("%i", parametros.abonosperiodo));
  chkLiquidacionPeriodo->SetValue(parametros.liquidacionperiodoentrega);
  chkConsiderarNivelRiesgo->SetValue(parametros.considerarnivelriesgo);
  chkValidarUsuarios->SetValue(parametros.validarusuarios);
}

// Two levels of try: the inner one puts the record back after a failed write, and the outer one
// reports every AppError, from a bad figure to the server's refusal.
void dlgParametrosPrevencion::OnGuardar(wxCommandEvent&) {
  try {
    TraceLine(std::to_string(gTotalesCatalogo[kTotalParametrosPLD]));
    // Read every number first: a figure that does not read changes nothing.
    const double monto = ImporteDe(txtMontoUSD);
    const int abonos = Entero(txtAbonosPeriodo);
    // The signs are checked before the first setter, so a negative figure leaves the record
    // untouched. Zero is accepted for both.
    if (monto < 0) throw AppError("El monto en dolares no puede ser negativo");
    if (abonos < 0) throw AppError("Los abonos en el periodo no pueden ser negativos");
    parametros.SetClaveOrganoSupervisor(TextoLimitado(txtClaveOrganoSupervisor, kClaveOrgano));
    parametros.SetNombreAgente(TextoLimitado(txtNombreAgente, kNombreAgente));
    parametros.SetPaternoAgente(TextoLimitado(txtPaternoAgente, kApellidoAgente));
    parametros.SetMaternoAgente(TextoLimitado(txtMaternoAgente, kApellidoAgente));
    parametros.SetRFCAgente(TextoLimitado(txtRFCAgente, kRFCAgente));
    parametros.SetCURPAgente(TextoLimitado(txtCURPAgente, kCURPAgente));
    parametros.SetClaveEntidad(TextoLimitado(txtClaveEntidad, kClaveEntidad));
    parametros.Set(parametros.montousd, monto);
    parametros.Set(parametros.abonosperiodo, abonos);
    parametros.Set(parametros.liquidacionperiodoentrega, chkLiquidacionPeriodo->GetValue());
    parametros.Set(parametros.considerarnivelriesgo, chkConsiderarNivelRiesgo->GetValue());
    parametros.Set(parametros.validarusuarios, chkValidarUsuarios->GetValue());
    // With nothing changed, the save ends without a question or a write.
    if (!parametros.modified) return;
    if (parametros.claveorganosupervisor.empty()) throw AppError("No ha especificado la clave del organismo");
    if (!ConfirmaRegistro(this)) return;

    // Taken before the write because isNew is cleared below, before the count asks whether this
    // was a first row.
    const bool nuevo = parametros.isNew;
    ParametroPld antes;
    // Copied after the setters, so it holds the values just typed and not the ones first loaded.
    antes.CopyFrom(parametros);
    try {
      BeginTransaction();
      if (nuevo)
        parametros.Insert();
      else
        parametros.Update();
      CommitTransaction();
    } catch (const AppError&) {
      // Not saved: the next save tries again with the same values.
      parametros.CopyFrom(antes);
      // Hands the same exception to the outer catch, past the lines that update the map and the
      // count.
      throw;
    }
    // The map holds what the server now has (the amount in cents).
    parametros.montousd = RoundCents(parametros.montousd);
    // The record now stands for a row on the server, so a further save from it would be an update.
    parametros.isNew = false;
    // An update replaces a row, so only an insert adds one to the count.
    if (nuevo) ++gTotalesCatalogo[kTotalParametrosPLD];
    // emplace leaves an existing key as it is, so the old entry has to go first. For a newly
    // inserted row erase normally finds nothing, which does no harm.
    gParametrosPLD.erase(parametros.parametropldid);
    gParametrosPLD.emplace(parametros.parametropldid, parametros);
    RegistroExitoso();
    Close(true);
  } catch (const AppError& e) {
    ErrorDeEditor(this, e.Message());
  }
}
