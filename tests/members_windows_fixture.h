// What the member windows' tests share: a fresh database with the
// reference catalogues and the demo members, the catalogue cache loaded
// as after a login of user ADM at branch 1 (MATRIZ), a working folder of
// the test's own, a recorder that answers every modal box, and the ways a
// person drives the forms (picking an entry of a list, changing a date,
// pressing a tool).
#pragma once

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <wx/app.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/filefn.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/text.h"
#include "db_fixture.h"
#include "recorders.h"
#include "shell/reporte_frame.h"
#include "shell/session.h"
#include "table/table_control.h"

// UTF-8 source text as a window text.
inline wxString W(const char* utf8) { return wxString::FromUTF8(utf8); }
// UTF-8 source text as the ISO-8859-1 bytes the checker connection returns.
inline std::string L(const char* utf8) { return ToLatin1(wxString::FromUTF8(utf8)); }

class VentanasMiembrosTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    ResetSessionValues();
    gNivelTransaccion = 0;
    gUsuario = "ADM";
    gSucursalId = 1;
    gNombreSucursal = "Matriz";
    gHomoclave = "SJ";
    oldDir_ = wxGetCwd();
    workDir_ = "/tmp/vesko-miembros-" + DbName();
    wxMkdir(wxString::FromUTF8(workDir_));
    wxSetWorkingDirectory(wxString::FromUTF8(workDir_));
    LoadCatalogues();
    gClientes.clear();
  }
  void TearDown() override {
    wxSetWorkingDirectory(oldDir_);
    std::system(("rm -rf '" + workDir_ + "'").c_str());
    gClientes.clear();
    DbTest::TearDown();
  }

  // Picks the entry of a list whose text is `texto` the way a person does:
  // the list shows it, then the choice event reaches the window.
  static void Elige(wxOwnerDrawnComboBox* lista, const wxString& texto) {
    const int n = lista->FindString(texto);
    ASSERT_NE(n, wxNOT_FOUND) << "no esta en la lista: " << texto.utf8_string();
    EligeN(lista, n);
  }
  static void EligeN(wxOwnerDrawnComboBox* lista, int n) {
    lista->SetSelection(n);
    wxCommandEvent e(wxEVT_COMBOBOX, lista->GetId());
    e.SetEventObject(lista);
    e.SetInt(n);
    e.SetString(lista->GetValue());
    lista->GetEventHandler()->ProcessEvent(e);
  }
  static void CambiaFecha(wxDatePickerCtrl* picker, int anio, int mes, int dia) {
    const wxDateTime d(static_cast<wxDateTime::wxDateTime_t>(dia), static_cast<wxDateTime::Month>(mes - 1), anio);
    picker->SetValue(d);
    wxDateEvent e(picker, d, wxEVT_DATE_CHANGED);
    picker->GetEventHandler()->ProcessEvent(e);
  }
  // A tool or key command of the window.
  static void Comando(wxWindow* ventana, int id) {
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetEventObject(ventana);
    ventana->GetEventHandler()->ProcessEvent(e);
  }
  // How many characters a box takes when more are typed into it.
  // Whole blocks go in while the box takes them entirely, the rest one
  // character at a time (a box may refuse a block that would pass its
  // limit rather than cut it): the same as typing them one by one, without
  // the wait of thousands of single insertions into a long text.
  // The box that tells a person the text did not fit is answered here:
  // the measure is not what the tests look at.
  static size_t Acepta(wxTextCtrl* texto, size_t intento = 300) {
    ModalRecorder aviso;
    texto->Clear();
    const size_t bloque = 100;
    size_t escritos = 0;
    while (escritos + bloque <= intento) {
      const size_t antes = texto->GetValue().length();
      texto->AppendText(wxString(bloque, 'A'));
      if (texto->GetValue().length() != antes + bloque) break;
      escritos += bloque;
    }
    for (size_t i = escritos; i < intento; ++i) texto->AppendText("A");
    wxTheApp->ProcessPendingEvents();
    const size_t n = texto->GetValue().length();
    texto->Clear();
    return n;
  }
  static std::vector<wxString> Entradas(wxOwnerDrawnComboBox* lista) {
    std::vector<wxString> out;
    for (unsigned i = 0; i < lista->GetCount(); ++i) out.push_back(lista->GetString(i));
    return out;
  }

  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string WorkFile(const std::string& name) const { return workDir_ + "/" + name; }

  long long Objetos() { return Count("from pg_largeobject_metadata"); }

  // The texts of a row of a report window's table.
  static std::vector<std::string> TextosFila(ReportFrame& d, int r) {
    std::vector<std::string> out;
    for (int c = 0; c < d.grid->GetNumberCols(); ++c) out.push_back(d.grid->GetCellValue(r, c).utf8_string());
    return out;
  }
  // The refresh, "|" and PDF tools of a report window whose refresh the
  // server refuses, pressed in turn: the refresh leaves no rows and the
  // first message box on the way says `error`.
  void RefrescoRechazado(ReportFrame* ventana, const std::string& error) {
    hook.records.clear();
    Comando(ventana, 10007);
    EXPECT_EQ(ventana->grid->GetNumberRows(), 0);
    Comando(ventana, 10006);
    Comando(ventana, 10005);
    ASSERT_FALSE(hook.Boxes().empty());
    EXPECT_EQ(hook.Boxes()[0], error);
  }

  ModalRecorder hook;
  std::string workDir_;

 private:
  wxString oldDir_;
};
