// The recorders that stand in for the person at the keyboard.
#include <gtest/gtest.h>
#include <wx/msgdlg.h>

#include "recorders.h"
#include "shell/abrir_archivo.h"

namespace {

TEST(ModalRecorder, RecordsAndAnswersMessageBoxes) {
  ModalRecorder hook;
  hook.Answer(wxID_NO);
  int first = wxMessageBox(wxString::FromUTF8("¿Registrar?"), "Pregunta", wxYES_NO | wxICON_QUESTION);
  int second = wxMessageBox("Registro Exitoso", wxString::FromUTF8("Información"), wxOK | wxICON_INFORMATION);
  EXPECT_EQ(first, wxNO);
  EXPECT_EQ(second, wxOK);
  ASSERT_EQ(hook.records.size(), 2u);
  EXPECT_EQ(hook.records[0].title, "Pregunta");
  EXPECT_TRUE(hook.records[0].style & wxYES_NO);
  EXPECT_EQ(hook.Boxes()[1], "Información: Registro Exitoso");
}

TEST(ModalRecorder, DrivesOtherDialogs) {
  ModalRecorder hook;
  wxDialog dialog(nullptr, wxID_ANY, "Busqueda");
  hook.Handle([](wxDialog* d) {
    EXPECT_EQ(d->GetTitle(), "Busqueda");
    return wxID_OK;
  });
  EXPECT_EQ(dialog.ShowModal(), wxID_OK);
  EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);  // nothing scripted: cancelled
}

// The recorder stands for the desktop: it records the name as given and
// shows no box, even for a file that is not there.
TEST(Recorders, OpenerAndChooser) {
  ModalRecorder hook;
  RecordingOpener opener;
  RecordingChooser chooser;
  chooser.answers.push_back("/tmp/a.txt");
  EXPECT_TRUE(OpenWithShell("cartera.pdf"));
  EXPECT_EQ(GetFileChooser().ChooseSave(nullptr, "Guardar", "x.txt", "*.txt"), "/tmp/a.txt");
  EXPECT_EQ(GetFileChooser().ChooseOpen(nullptr, "Abrir", "*.jpg"), "");
  ASSERT_EQ(opener.opened.size(), 1u);
  EXPECT_EQ(opener.opened[0], "cartera.pdf");
  EXPECT_TRUE(hook.records.empty());
}

}  // namespace
