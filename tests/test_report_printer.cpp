// Raw receipt printing: the printer dialog's answer, the bytes that reach the
// queue, the PDF that "Imprimir a un archivo" writes, and a failed print that
// the user is told about.
#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>

#include "data/files.h"
#include "data/text.h"
#include "pdf/pdf_recorder.h"
#include "printer/printer_recorder.h"
#include "printer/raw_printer.h"
#include "recorders.h"
#include "test_report_helpers.h"

namespace {

// A receipt as the database composes them: 40 columns, CR LF, Spanish
// letters, a figure right-aligned at column 40.
const wchar_t* const kRecibo =
    L"      CAJA POPULAR MONTAÑA SUR\r\n"
    L"FOLIO: ADM-23                 24/05/2024\r\n"
    L"SOCIO: SJ000001\r\n"
    L"NÚÑEZ PEÑA MARÍA JOSÉ\r\n"
    L"----------------------------------------\r\n"
    L"DEPÓSITO AA 000018              1,234.50\r\n"
    L"¿DUDAS? ¡LLÁMENOS! GÜERO € 5\r\n";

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
// receipt as a PDF into the chosen file (replacing an old one whole) and
// says where, while a queue still gets the raw bytes; a dialog accepted
// with neither a printer nor a file says that nothing was printed.
TEST(RawPrinting, PrintToFileWritesAPdfOfTheReceiptAndAnEmptyChoiceSaysSo) {
  RecordingPrinter printer;
  ModalRecorder boxes;
  WorkFolder folder;
  const wxString path = folder.File("recibo.pdf");
  ReplaceFile(path, "un recibo anterior, mucho mas largo que el nuevo");
  printer.answers = {"Caja 1", RawTarget::File(path)};
  EXPECT_TRUE(PrintRaw(kRecibo, ChoosePrinter(nullptr)));
  RawTarget chosen = ChoosePrinter(nullptr);
  EXPECT_EQ(chosen.file, path);
  EXPECT_TRUE(PrintRaw(kRecibo, chosen));
  ASSERT_EQ(printer.jobs.size(), 1u);
  EXPECT_EQ(printer.jobs[0].bytes, ToLatin1Lossy(kRecibo) + '\0');

  const std::string bytes = Leido(path);
  EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u) << bytes.substr(0, 60);
  ASSERT_GT(bytes.size(), 7u);
  EXPECT_NE(bytes.find("%%EOF", bytes.size() - 7), std::string::npos) << "no termina en %%EOF";
  EXPECT_NE(bytes.back(), '\0');
  EXPECT_EQ(LineasDeTexto(PdftotextOf(path)), LineasDeTexto(wxString(kRecibo).utf8_string()));
  // Courier keeps the printer's columns: 15 mm (42.52 pt) of margin and
  // 6 points a column at 10 points, so the centred name starts after six
  // blanks at 42.52 + 36 = 78.52 pt and the figure ends at column 40, at
  // 42.52 + 240 = 282.52 pt.
  std::map<std::string, PalabraPdf> words;
  for (const PalabraPdf& w : PalabrasPdf(path)) words.emplace(w.texto, w);
  ASSERT_TRUE(words.count("CAJA") && words.count("1,234.50") && words.count("FOLIO:"));
  EXPECT_NEAR(words["FOLIO:"].x0, 42.52, 0.2);
  EXPECT_NEAR(words["CAJA"].x0, 78.52, 0.2);
  EXPECT_NEAR(words["1,234.50"].x1, 282.52, 0.2);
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
  EXPECT_FALSE(PrintRaw("Recibo 21", RawTarget::File("/no-existe/vesko/recibo.pdf")));
  ASSERT_EQ(boxes.records.size(), 3u);
  EXPECT_EQ(boxes.records[2].title, "Error");
  EXPECT_EQ(printer.jobs.size(), 1u);
}

// The page as the line printer prints it: one line under another at 10
// points (12 points, 4.233 mm, apart) from the 15 mm margins, tabs every
// eighth column, other control characters and blanks at a line's end
// printing nothing, a new page at a form feed (none for a form feed at the
// end) and when one is full: letter paper is 279.4 mm high, 249.4 mm within
// the margins, 58 lines of 4.233 mm.
TEST(RawPrinting, TheFileLaysOutLinesPagesAndColumnsAsThePrinter) {
  RecordingPdfWriter writer;
  struct Case {
    wxString text;
    std::vector<std::vector<wxString>> pages;
  };
  const Case cases[] = {
      {L"UNO\r\nDOS\nTRES\rA\tB\x07" L"C   \r\n", {{"UNO", "DOS", "TRES", "A       BC"}}},
      {L"1234567\tX\t\tY\x1b", {{"1234567 X               Y"}}},
      {L"A\fB\r\n\f", {{"A"}, {"B"}}},
      {L"\fA\f\fB", {{"A"}, {"B"}}},
      {wxString(), {{}}},
  };
  for (const Case& c : cases) {
    writer.saved.clear();
    WriteRawTextPdf(c.text, "recibo.pdf");
    ASSERT_EQ(writer.saved.size(), 1u);
    const RecordingPdfWriter::Saved& pdf = writer.saved[0];
    EXPECT_EQ(pdf.path, "recibo.pdf");
    EXPECT_EQ(pdf.texts, c.pages) << c.text.utf8_string();
  }

  // 117 lines: 58, 58 and 1.
  wxString many;
  for (int i = 1; i <= 117; ++i) many << "L" << i << "\r\n";
  writer.saved.clear();
  WriteRawTextPdf(many, "recibo.pdf");
  const RecordingPdfWriter::Saved& pdf = writer.saved.at(0);
  ASSERT_EQ(pdf.pages, 3);
  EXPECT_EQ(pdf.texts[0].size(), 58u);
  EXPECT_EQ(pdf.texts[0].back(), "L58");
  EXPECT_EQ(pdf.texts[1].front(), "L59");
  EXPECT_EQ(pdf.texts[2], std::vector<wxString>{"L117"});

  // Blank lines keep their place; every line starts at the margin in
  // Courier of 10 points.
  writer.saved.clear();
  WriteRawTextPdf("A\r\n\r\nB", "recibo.pdf");
  const std::vector<PdfText>& runs = writer.saved.at(0).runs.at(0);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_NEAR(runs[1].y - runs[0].y, 2 * 4.2333, 0.001);
  for (const PdfText& r : runs) {
    EXPECT_EQ(r.font, "Courier");
    EXPECT_EQ(r.size, 10);
    EXPECT_NEAR(r.x, 15, 1e-9);
  }
}

// A line wider than the 87 columns of 10 points (6 points each) that fit
// the 185.9 mm (526.96 pt) between the margins makes the font smaller, so
// that it fits whole: 88 columns take 526.96 / (0.6 x 88) = 9.98 points, 120
// columns 7.32. Below 6 points (past 146 columns) the font stays at 6 and
// the line is cut at the margin.
TEST(RawPrinting, AWideLineMakesTheFontSmallerDownToSixPoints) {
  RecordingPdfWriter writer;
  struct Case {
    int columns;
    double size;
    bool cut;
  };
  for (const Case& c : {Case{78, 10, false}, Case{87, 10, false}, Case{88, 9.98, false}, Case{120, 7.32, false},
                        Case{146, 6.02, false}, Case{300, 6, true}}) {
    writer.saved.clear();
    const wxString wide = wxString('X', c.columns - 1) + "Y";
    WriteRawTextPdf("TITULO\r\n" + wide, "cheque.pdf");
    const std::vector<PdfText>& runs = writer.saved.at(0).runs.at(0);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_NEAR(runs[1].size, c.size, 0.01) << c.columns;
    EXPECT_EQ(runs[0].size, runs[1].size);
    EXPECT_LE(runs[1].x + runs[1].width, 215.9 - 15 + 1e-3) << c.columns;
    EXPECT_EQ(CortadoDe(runs[1].text, wide), c.cut) << c.columns;
    if (!c.cut) {
      EXPECT_EQ(runs[1].text, wide);
    }
  }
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

// Answers GTK's print dialog as a person would, from the dialog's own main
// loop: once the dialog is up, chooses the row of "Imprimir a un archivo",
// keeps the texts the dialog then shows (labels and buttons) and presses
// "Imprimir". A dialog that never shows that printer is cancelled after a
// minute, so that a fault fails the test instead of hanging it.
class FileDialogAnswer {
 public:
  FileDialogAnswer() : source_(g_timeout_add(50, &FileDialogAnswer::Poll, this)) {}
  ~FileDialogAnswer() {
    if (source_) g_source_remove(source_);
  }
  bool answered = false;
  std::vector<std::string> texts;

 private:
  static constexpr int kPolls = 1200;

  static bool IsFilePrinter(GtkPrinter* printer) {
    GtkPrintBackend* backend = printer ? gtk_printer_get_backend(printer) : nullptr;
    return backend && g_strcmp0(G_OBJECT_TYPE_NAME(backend), "GtkPrintBackendFile") == 0;
  }

  static void Walk(GtkWidget* widget, const std::function<void(GtkWidget*)>& visit) {
    visit(widget);
    if (!GTK_IS_CONTAINER(widget)) return;
    std::vector<GtkWidget*> children;
    gtk_container_forall(
        GTK_CONTAINER(widget),
        [](GtkWidget* child, gpointer list) { static_cast<std::vector<GtkWidget*>*>(list)->push_back(child); },
        &children);
    for (GtkWidget* child : children) Walk(child, visit);
  }

  // Selects the file printer's row in the dialog's list of printers.
  static void ChooseFilePrinter(GtkWidget* dialog) {
    Walk(dialog, [](GtkWidget* w) {
      if (!GTK_IS_TREE_VIEW(w)) return;
      GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(w));
      GtkTreeIter row;
      for (bool more = model && gtk_tree_model_get_iter_first(model, &row); more;
           more = gtk_tree_model_iter_next(model, &row)) {
        for (int col = 0; col < gtk_tree_model_get_n_columns(model); ++col) {
          if (!g_type_is_a(gtk_tree_model_get_column_type(model, col), G_TYPE_OBJECT)) continue;
          GObject* object = nullptr;
          gtk_tree_model_get(model, &row, col, &object, -1);
          const bool file = object && GTK_IS_PRINTER(object) && IsFilePrinter(GTK_PRINTER(object));
          if (object) g_object_unref(object);
          if (file) gtk_tree_selection_select_iter(gtk_tree_view_get_selection(GTK_TREE_VIEW(w)), &row);
        }
      }
    });
  }

  static gboolean Poll(gpointer data) {
    auto* self = static_cast<FileDialogAnswer*>(data);
    GtkPrintUnixDialog* dialog = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next)
      if (GTK_IS_PRINT_UNIX_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data)))
        dialog = GTK_PRINT_UNIX_DIALOG(w->data);
    g_list_free(windows);
    const bool late = ++self->polls_ >= kPolls;
    if (!dialog) {
      if (!late) return TRUE;
      self->source_ = 0;
      return FALSE;
    }
    if (!IsFilePrinter(gtk_print_unix_dialog_get_selected_printer(dialog))) {
      if (!late) {
        ChooseFilePrinter(GTK_WIDGET(dialog));
        return TRUE;
      }
      gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
      self->source_ = 0;
      return FALSE;
    }
    Walk(GTK_WIDGET(dialog), [self](GtkWidget* w) {
      const gchar* text = GTK_IS_LABEL(w) ? gtk_label_get_text(GTK_LABEL(w))
                          : GTK_IS_BUTTON(w) ? gtk_button_get_label(GTK_BUTTON(w))
                                             : nullptr;
      if (text && *text) self->texts.emplace_back(text);
    });
    self->answered = true;
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    self->source_ = 0;
    return FALSE;
  }

  guint source_ = 0;
  int polls_ = 0;
};

// GTK's own dialog: its "Imprimir a un archivo" offers PDF alone (not the
// PostScript and SVG that GTK's file printer otherwise offers, which the
// program does not write), proposes the working folder's "recibo.pdf", and
// what is printed there is that PDF.
TEST(RawPrinting, TheDialogsFileIsAPdfProposedInTheWorkingFolder) {
  SetRawPrinter(nullptr);  // the real dialog
  WorkFolder folder;
  ModalRecorder boxes;
  RawTarget chosen;
  std::vector<std::string> texts;
  {
    FileDialogAnswer answer;
    chosen = ChoosePrinter(nullptr);
    ASSERT_TRUE(answer.answered) << "el diálogo no mostró «Imprimir a un archivo»";
    texts = answer.texts;
  }
  EXPECT_EQ(chosen.file, folder.File("recibo.pdf"));
  EXPECT_TRUE(chosen.printer.empty());
  // GTK names the formats it would offer with these texts (translated).
  for (const char* format : {"PDF", "Postscript", "SVG"})
    EXPECT_EQ(std::count(texts.begin(), texts.end(), g_dgettext("gtk30", format)), 0) << format;
  ASSERT_TRUE(PrintRaw(kRecibo, chosen));
  EXPECT_EQ(LineasDeTexto(PdftotextOf(chosen.file)), LineasDeTexto(wxString(kRecibo).utf8_string()));
  EXPECT_EQ(boxes.Boxes().size(), 1u);
}

}  // namespace
