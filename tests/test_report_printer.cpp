// Raw receipt printing: the printer dialog's answer, the bytes that reach the
// queue, and a failed print that the user is told about.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "data/files.h"
#include "printer/printer_recorder.h"
#include "printer/raw_printer.h"
#include "recorders.h"

namespace {

bool ReadWholeFile(const wxString& path, std::string& bytes) {
  std::ifstream in(path.utf8_string(), std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

TEST(RawPrinting, TextReachesThePrinterAsLatin1WithOneFinalZero) {
  struct Case {
    wxString text;
    std::string bytes;
  };
  const Case cases[] = {
      {wxString('a', 100), std::string(100, 'a') + '\0'},
      {wxString(), std::string(1, '\0')},
      {L"Señor Peña ¿Año? ¡Sí!\r\n\x1b" L"d\x03", "Se\xF1or Pe\xF1" "a \xBF" "A\xF1o? \xA1S\xED!\r\n\x1b" "d\x03" + std::string(1, '\0')},
      {L"Total € 5", std::string("Total ? 5") + '\0'},
  };
  RecordingPrinter printer;
  ModalRecorder boxes;
  for (const Case& c : cases) EXPECT_TRUE(PrintRaw(c.text, "Caja 1"));
  ASSERT_EQ(printer.jobs.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(printer.jobs[i].bytes, cases[i].bytes) << i;
    EXPECT_EQ(printer.jobs[i].document, "Recibo");
    EXPECT_EQ(printer.jobs[i].printer, "Caja 1");
  }
  EXPECT_TRUE(boxes.records.empty());
}

TEST(RawPrinting, ChosenPrinterIsUsedAndACancelledDialogPrintsNothing) {
  RecordingPrinter printer;
  ModalRecorder boxes;
  printer.answers.push_back("Caja 1");
  RawTarget chosen = ChoosePrinter(nullptr);
  EXPECT_EQ(chosen.printer, "Caja 1");
  EXPECT_TRUE(PrintRaw("Recibo 15", chosen));
  ASSERT_EQ(printer.jobs.size(), 1u);
  EXPECT_EQ(printer.jobs[0].printer, "Caja 1");

  chosen = ChoosePrinter(nullptr);  // no answer: Cancel
  EXPECT_TRUE(chosen.empty());
  EXPECT_FALSE(PrintRaw("Recibo 16", chosen));
  EXPECT_EQ(printer.dialogs, 2);
  EXPECT_EQ(printer.jobs.size(), 1u);
  EXPECT_TRUE(boxes.records.empty());
}

// "Imprimir" never ends in silence: "Imprimir a un archivo" writes the
// bytes the printer would have received to the chosen file (replacing an
// old one whole) and says where; a dialog accepted with neither a printer
// nor a file says that nothing was printed.
TEST(RawPrinting, PrintToFileWritesTheFileAndAnEmptyChoiceSaysSo) {
  RecordingPrinter printer;
  ModalRecorder boxes;
  const wxString path = wxString::FromUTF8(testing::TempDir()) + "recibo-impreso.txt";
  ReplaceFile(path, "un recibo anterior, mucho mas largo que el nuevo");
  printer.answers.push_back(RawTarget::File(path));
  RawTarget chosen = ChoosePrinter(nullptr);
  EXPECT_EQ(chosen.file, path);
  EXPECT_TRUE(PrintRaw(L"Recibo 19 Peña", chosen));
  EXPECT_TRUE(printer.jobs.empty());
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(path, bytes));
  EXPECT_EQ(bytes, std::string("Recibo 19 Pe\xF1" "a") + '\0');
  ASSERT_EQ(boxes.records.size(), 1u);
  EXPECT_EQ(boxes.records[0].title, wxString::FromUTF8("Información"));
  EXPECT_NE(boxes.records[0].message.Find(path), wxNOT_FOUND) << boxes.records[0].message.utf8_string();

  printer.answers.push_back(RawTarget());  // "Imprimir" with no printer and no file
  chosen = ChoosePrinter(nullptr);
  EXPECT_TRUE(chosen.empty());
  EXPECT_FALSE(PrintRaw("Recibo 20", chosen));
  ASSERT_EQ(boxes.records.size(), 2u);
  EXPECT_EQ(boxes.records[1].title, "Error");
  EXPECT_EQ(boxes.records[1].message, wxString::FromUTF8(
                                          "No se eligió una impresora ni un archivo: el documento no se imprimió."));

  // A file that cannot be written is an error, not a silence.
  EXPECT_FALSE(PrintRaw("Recibo 21", RawTarget::File("/no-existe/vesko/recibo.txt")));
  ASSERT_EQ(boxes.records.size(), 3u);
  EXPECT_EQ(boxes.records[2].title, "Error");
  EXPECT_TRUE(printer.jobs.empty());
}

TEST(RawPrinting, AFailedPrintIsShownToTheUser) {
  RecordingPrinter printer;
  ModalRecorder boxes;
  printer.failWith = L"La impresora «Caja 1» no recibió el documento: detenida";
  EXPECT_FALSE(PrintRaw("Recibo 17", "Caja 1"));
  ASSERT_EQ(boxes.records.size(), 1u);
  EXPECT_EQ(boxes.records[0].title, "Error");
  EXPECT_EQ(boxes.records[0].style & (wxOK | wxICON_ERROR), wxOK | wxICON_ERROR);
  EXPECT_TRUE(boxes.records[0].message.StartsWith(printer.failWith)) << boxes.records[0].message.utf8_string();
}

TEST(RawPrinting, CupsQueueThatDoesNotExistIsAnError) {
  SetRawPrinter(nullptr);  // the real one
  ModalRecorder boxes;
  EXPECT_FALSE(PrintRaw("Recibo 18", "vesko-sin-impresora"));
  ASSERT_EQ(boxes.records.size(), 1u);
  EXPECT_EQ(boxes.records[0].title, "Error");
  EXPECT_NE(boxes.records[0].message.Find(L"vesko-sin-impresora"), wxNOT_FOUND);
}

}  // namespace
