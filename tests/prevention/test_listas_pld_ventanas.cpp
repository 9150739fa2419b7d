// The windows of the watch lists ("Listas", "Lista PLD Persona") and of the
// prevention parameters, driven through their controls; what reached the
// tables, the map of parameters and the printed list.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/filefn.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../test_report_helpers.h"
#include "data/catalogues.h"
#include "data/db.h"
#include "listas_fixture.h"
#include "prevention/listas_pld.h"
#include "prevention/parametros_prevencion.h"
#include "recorders.h"
#include "shell/session.h"

namespace {

void Comando(wxWindow* w, int id) {
  wxCommandEvent e(wxEVT_MENU, id);
  e.SetEventObject(w);
  w->GetEventHandler()->ProcessEvent(e);
}

void Clic(wxGrid* g, int fila) {
  wxGridEvent e(g->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, g, fila, 1);
  g->GetEventHandler()->ProcessEvent(e);
}

class VentanasPrevencionTest : public ListasFixture {
 protected:
  void SetUp() override {
    ListasFixture::SetUp();
    ResetSessionValues();
    gNivelTransaccion = 0;
    gUsuario = "ADM";
    gSucursalId = 1;
    LoadCatalogues();
    log.Clear();
  }
  // The grid row that shows the person `id` (-1: none).
  static int Fila(dlgPersonasExpuestas& d, int id) {
    for (int r = 0; r < d.grid->GetNumberRows(); ++r)
      if (d.grid->Text(r, 0) == wxString::Format("%d", id)) return r;
    return -1;
  }
  // The person editor the list opens, filled by `llena` and saved.
  void GuardaPersona(std::function<void(dlgListaPLD&)> llena) {
    modal.Handle([llena](wxDialog* w) {
      auto* d = dynamic_cast<dlgListaPLD*>(w);
      if (!d) return static_cast<int>(wxID_CANCEL);
      llena(*d);
      wxCommandEvent e;
      d->OnGuardar(e);
      return static_cast<int>(wxID_OK);
    });
  }
  WorkFolder folder;
  ModalRecorder modal;
  RecordingOpener opener;
  CallLog log;
};

// ---------------------------------------------------------------- the list

// The list opens filled for every list; the list type sends its id, not its
// position, and the names go as typed; the PDF prints what the filters
// find, replacing an older file.
TEST_F(VentanasPrevencionTest, ListFiltersAndPrints) {
  dlgPersonasExpuestas d(nullptr);
  EXPECT_EQ(d.GetTitle(), "Listas");
  EXPECT_TRUE(log.Traced("select * from spersonasexpuestas(0, '', '', '');"));
  EXPECT_EQ(d.grid->GetNumberRows(), 4);

  auto* tipo = dynamic_cast<wxOwnerDrawnComboBox*>(d.Input(dlgPersonasExpuestas::kIdTipo));
  ASSERT_NE(tipo, nullptr);
  ASSERT_EQ(tipo->GetCount(), 3u);
  EXPECT_EQ(tipo->GetValue(), "<TODOS>");
  tipo->SetSelection(2);  // "9002 EXPUESTAS"
  static_cast<wxTextCtrl*>(d.Input(dlgPersonasExpuestas::kIdNombre))->ChangeValue("jos");
  static_cast<wxTextCtrl*>(d.Input(dlgPersonasExpuestas::kIdPaterno))->ChangeValue("o'b");
  Comando(&d, dlgPersonasExpuestas::kIdActualizar);
  EXPECT_TRUE(log.Traced("select * from spersonasexpuestas(9002, 'jos', 'o''b', '');"));
  ASSERT_EQ(d.grid->GetNumberRows(), 1);
  EXPECT_EQ(d.grid->Text(0, 7), "EXPUESTAS");

  { std::ofstream(folder.File("listapld.pdf").utf8_string()) << "viejo"; }
  Comando(&d, dlgPersonasExpuestas::kIdPdf);
  ASSERT_EQ(opener.opened.size(), 1u);
  EXPECT_TRUE(modal.records.empty());
  const std::string texto = PdftotextOf(folder.File("listapld.pdf"));
  EXPECT_NE(texto.find("LISTAS DE PREVENCION"), std::string::npos) << texto;
  EXPECT_NE(texto.find("JOSÉ"), std::string::npos) << texto;
  EXPECT_NE(texto.find("O'BRIEN"), std::string::npos) << texto;
  EXPECT_NE(texto.find("EXPUESTAS"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("ERNESTO"), std::string::npos) << texto;

  // A print whose call fails says so and leaves no file.
  wxRemoveFile(folder.File("listapld.pdf"));
  Exec("DROP FUNCTION flistapldxml(integer, text, text, text)");
  Comando(&d, dlgPersonasExpuestas::kIdPdf);
  ASSERT_EQ(modal.records.size(), 1u);
  EXPECT_EQ(modal.records[0].title, "Error");
  EXPECT_FALSE(wxFileExists(folder.File("listapld.pdf")));
  EXPECT_EQ(opener.opened.size(), 1u);
}

// New, edit and delete, each through the person editor or the question,
// with the list refilled after each and no row left chosen.
TEST_F(VentanasPrevencionTest, ListAddsEditsAndDeletesPersons) {
  dlgPersonasExpuestas d(nullptr);

  GuardaPersona([](dlgListaPLD& p) {
    EXPECT_EQ(p.GetTitle(), "Lista PLD Persona");
    EXPECT_EQ(p.cbTipo->GetValue(), "");
    p.cbTipo->SetSelection(1);  // "9002 EXPUESTAS"
    p.txtNombre->ChangeValue(wxString::FromUTF8("maría"));
    p.txtPaterno->ChangeValue("o'hara");
  });
  Comando(&d, dlgPersonasExpuestas::kIdNuevo);
  EXPECT_EQ(modal.Boxes(), (std::vector<std::string>{"Pregunta: Registrar ?", "Información: Registro Exitoso"}));
  EXPECT_EQ(Scalar("select tipolistapldid || '|' || nombre || '|' || paterno from listapld where listapldid < 9000"),
            "9002|MAR\xCD" "A|O'HARA");
  EXPECT_EQ(d.grid->GetNumberRows(), 5);

  // Editar reads the id of the row clicked; the editor shows that person.
  modal.records.clear();
  Clic(d.grid, Fila(d, 9001));
  GuardaPersona([](dlgListaPLD& p) {
    EXPECT_EQ(p.cbTipo->GetValue(), "9001 BLOQUEADAS");
    EXPECT_EQ(p.txtNombre->GetValue(), "ERNESTO");
    EXPECT_EQ(p.txtPaterno->GetValue(), wxString::FromUTF8("PEÑA"));
    p.txtMaterno->ChangeValue(wxString::FromUTF8("garcía"));
  });
  Comando(&d, dlgPersonasExpuestas::kIdEditar);
  EXPECT_EQ(Scalar("select materno || '|' || tipolistapldid from listapld where listapldid = 9001"),
            "GARC\xCD" "A|9001");
  // The refill left no row chosen.
  EXPECT_EQ(d.PersonaElegida(), 0);
  modal.records.clear();
  Comando(&d, dlgPersonasExpuestas::kIdEditar);
  EXPECT_EQ(modal.Boxes(), std::vector<std::string>{"Error: Seleccione el registro a Editar"});

  // Eliminar names the person; No keeps it, Yes deletes it.
  modal.records.clear();
  Clic(d.grid, Fila(d, 9002));
  modal.Answer(wxID_NO);
  Comando(&d, dlgPersonasExpuestas::kIdEliminar);
  EXPECT_EQ(modal.Boxes(), std::vector<std::string>{"Eliminar: Desea eliminar la persona ANA PENALOZA ?"});
  EXPECT_EQ(Count("from listapld where listapldid = 9002"), 1);
  EXPECT_EQ(d.PersonaElegida(), 0);  // refilled: a second Eliminar asks nothing
  modal.records.clear();
  Comando(&d, dlgPersonasExpuestas::kIdEliminar);
  EXPECT_TRUE(modal.records.empty());

  Clic(d.grid, Fila(d, 9002));
  Comando(&d, dlgPersonasExpuestas::kIdEliminar);
  EXPECT_EQ(Count("from listapld where listapldid = 9002"), 0);
  EXPECT_EQ(Fila(d, 9002), -1);
  EXPECT_EQ(d.grid->GetNumberRows(), 4);
  EXPECT_TRUE(log.Sent("SELECT * from dlistapld(9002);"));
  EXPECT_EQ(gNivelTransaccion, 0);
}

// The editor saves only what changed, in capitals; a person needs a name
// and a list; an id no longer on the server becomes a new person.
TEST_F(VentanasPrevencionTest, PersonEditorChecksBeforeSaving) {
  {
    dlgListaPLD p(nullptr, 9001);
    wxCommandEvent e;
    p.OnGuardar(e);  // stored in capitals, nothing changed
    EXPECT_TRUE(modal.records.empty());
  }
  {
    dlgListaPLD p(nullptr, -1);
    wxCommandEvent e;
    p.OnGuardar(e);  // nothing typed
    EXPECT_TRUE(modal.records.empty());
    p.txtNombre->ChangeValue("pedro");
    p.OnGuardar(e);
    EXPECT_EQ(modal.Boxes(), std::vector<std::string>{"Error: No ha especificado el tipo de lista"});
    EXPECT_EQ(p.txtNombre->GetValue(), "pedro");
  }
  {
    modal.records.clear();
    dlgListaPLD p(nullptr, 8888);
    EXPECT_EQ(p.txtNombre->GetValue(), "");
    p.cbTipo->SetSelection(0);
    p.txtNombre->ChangeValue("pedro");
    p.txtRFC->ChangeValue("PAPE800101AB1");
    wxCommandEvent e;
    p.OnGuardar(e);
    EXPECT_EQ(modal.Boxes(), (std::vector<std::string>{"Pregunta: Registrar ?", "Información: Registro Exitoso"}));
    EXPECT_EQ(Scalar("select count(*) || '|' || max(tipolistapldid) from listapld where nombre = 'PEDRO'"), "1|9001");
    EXPECT_EQ(Count("from listapld where listapldid = 8888"), 0);
  }
  // Every box holds no more than its column.
  dlgListaPLD p(nullptr, -1);
  for (auto [box, width] : std::vector<std::pair<wxTextCtrl*, int>>{
           {p.txtNombre, 140}, {p.txtPaterno, 40}, {p.txtMaterno, 40}, {p.txtRFC, 15}, {p.txtAlias, 199}}) {
    for (int i = 0; i < width + 3; ++i) box->WriteText("x");  // three more cannot be typed
    EXPECT_EQ(static_cast<int>(box->GetValue().length()), width);
  }
}

// ---------------------------------------------------------------- the parameters

// The window edits the institution's one row: what was typed reaches the
// server in capitals and the amount in cents, and the map's entry becomes
// the saved row.
TEST_F(VentanasPrevencionTest, ParametersSaveAndRefreshTheMap) {
  Exec("INSERT INTO parametropld(parametropldid, claveorganosupervisor, nombreagente, montousd, claveentidad, "
       "abonosperiodo, liquidacionperiodoentrega) VALUES (9005, 'ORG', 'LAURA', 7500, '29-123', 3, 1)");
  LoadParametrosPLD();
  const int total = gTotalesCatalogo[kTotalParametrosPLD];
  dlgParametrosPrevencion d(nullptr);
  EXPECT_EQ(d.GetTitle(), wxString::FromUTF8("Parametros de prevención"));
  EXPECT_EQ(d.txtClaveOrganoSupervisor->GetValue(), "ORG");
  EXPECT_EQ(d.txtMontoUSD->GetValue(), "7,500.00");
  EXPECT_EQ(d.txtAbonosPeriodo->GetValue(), "3");
  EXPECT_TRUE(d.chkLiquidacionPeriodo->GetValue());
  EXPECT_FALSE(d.chkValidarUsuarios->GetValue());

  Comando(&d, dlgParametrosPrevencion::kIdGuardar);  // nothing changed
  EXPECT_TRUE(modal.records.empty());

  // A figure that does not read changes nothing.
  d.txtMontoUSD->ChangeValue("7,6");
  Comando(&d, dlgParametrosPrevencion::kIdGuardar);
  ASSERT_EQ(modal.records.size(), 1u);
  EXPECT_EQ(modal.records[0].title, "Error");
  EXPECT_FALSE(d.parametros.modified);

  modal.records.clear();
  d.txtClaveOrganoSupervisor->ChangeValue(wxString::FromUTF8("órgano"));
  d.txtMontoUSD->ChangeValue("8,250.5");
  d.txtAbonosPeriodo->ChangeValue("4");
  d.chkValidarUsuarios->SetValue(true);
  Comando(&d, dlgParametrosPrevencion::kIdGuardar);
  EXPECT_EQ(modal.Boxes(), (std::vector<std::string>{"Pregunta: Registrar ?", "Información: Registro Exitoso"}));
  EXPECT_EQ(Scalar("select claveorganosupervisor || '|' || montousd || '|' || abonosperiodo || '|' || "
                   "validarusuarios from parametropld where parametropldid = 9005"),
            "\xD3RGANO|8250.50|4|1");
  ASSERT_EQ(gParametrosPLD.size(), 1u);
  const ParametroPld& p = gParametrosPLD.at(9005);
  EXPECT_STREQ(p.claveorganosupervisor.c_str(), "\xD3RGANO");
  EXPECT_DOUBLE_EQ(p.montousd, 8250.50);
  EXPECT_TRUE(p.validarusuarios);
  EXPECT_EQ(gTotalesCatalogo[kTotalParametrosPLD], total);
  EXPECT_FALSE(d.IsShown());
}

// A save the server refuses rolls back, says why and leaves the map alone;
// with no parameters at all the first save inserts the row and the map
// gains it.
TEST_F(VentanasPrevencionTest, ParametersRefusedOrInsertedWhenNoneExist) {
  Exec("INSERT INTO parametropld(parametropldid, claveorganosupervisor) VALUES (9005, 'ORG')");
  LoadParametrosPLD();
  {
    dlgParametrosPrevencion d(nullptr);
    Exec("DELETE FROM parametropld");
    d.txtNombreAgente->ChangeValue("laura");
    Comando(&d, dlgParametrosPrevencion::kIdGuardar);
    ASSERT_EQ(modal.records.size(), 2u);
    EXPECT_EQ(modal.records[1].title, "Error");
    EXPECT_NE(modal.records[1].message.Find("No existen los parametros"), wxNOT_FOUND);
    EXPECT_EQ(gNivelTransaccion, 0);
    EXPECT_STREQ(gParametrosPLD.at(9005).nombreagente.c_str(), "");
    EXPECT_EQ(d.txtNombreAgente->GetValue(), "laura");
  }

  LoadParametrosPLD();
  ASSERT_TRUE(gParametrosPLD.empty());
  const int total = gTotalesCatalogo[kTotalParametrosPLD];
  modal.records.clear();
  dlgParametrosPrevencion d(nullptr);
  EXPECT_EQ(d.txtClaveOrganoSupervisor->GetValue(), "");
  d.txtNombreAgente->ChangeValue("laura");
  Comando(&d, dlgParametrosPrevencion::kIdGuardar);
  EXPECT_EQ(modal.Boxes(), std::vector<std::string>{"Error: No ha especificado la clave del organismo"});
  modal.records.clear();
  d.txtClaveOrganoSupervisor->ChangeValue("001002");
  d.txtMontoUSD->ChangeValue("7500");
  Comando(&d, dlgParametrosPrevencion::kIdGuardar);
  EXPECT_EQ(modal.Boxes(), (std::vector<std::string>{"Pregunta: Registrar ?", "Información: Registro Exitoso"}));
  const std::string id = Scalar("select parametropldid from parametropld where claveorganosupervisor = '001002'");
  ASSERT_EQ(gParametrosPLD.size(), 1u);
  EXPECT_EQ(std::to_string(gParametrosPLD.begin()->first), id);
  EXPECT_STREQ(gParametrosPLD.begin()->second.nombreagente.c_str(), "LAURA");
  EXPECT_EQ(gTotalesCatalogo[kTotalParametrosPLD], total + 1);

  // The agent's name and RFC hold no more than their columns.
  dlgParametrosPrevencion e(nullptr);
  for (auto [box, width] : std::vector<std::pair<wxTextCtrl*, int>>{{e.txtNombreAgente, 40}, {e.txtRFCAgente, 15}}) {
    box->ChangeValue("");
    for (int i = 0; i < width + 3; ++i) box->WriteText("x");
    EXPECT_EQ(static_cast<int>(box->GetValue().length()), width);
  }
}

}  // namespace
