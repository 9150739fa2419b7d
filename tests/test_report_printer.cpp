// Raw receipt printing: the printer dialog's answer, the bytes that reach the
// queue, and a failed print that the user is told about.
#include <gtest/gtest.h>

#include "printer/printer_recorder.h"
#include "printer/raw_printer.h"
#include "recorders.h"

namespace {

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
  wxString chosen = ChoosePrinter(nullptr);
  EXPECT_EQ(chosen, "Caja 1");
  EXPECT_TRUE(PrintRaw("Recibo 15", chosen));
  ASSERT_EQ(printer.jobs.size(), 1u);
  EXPECT_EQ(printer.jobs[0].printer, "Caja 1");

  chosen = ChoosePrinter(nullptr);  // no answer: Cancel
  EXPECT_EQ(chosen, "");
  EXPECT_FALSE(PrintRaw("Recibo 16", chosen));
  EXPECT_EQ(printer.dialogs, 2);
  EXPECT_EQ(printer.jobs.size(), 1u);
  EXPECT_TRUE(boxes.records.empty());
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
