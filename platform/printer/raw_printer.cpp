#include "printer/raw_printer.h"

#include <cups/cups.h>
#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>

#include "data/db.h"
#include "data/error.h"
#include "data/files.h"
#include "data/text.h"

namespace {

// Printing through CUPS: the queue of the chosen printer receives the bytes
// as one raw job, which no filter touches.
class CupsPrinter : public RawPrinter {
 public:
  // GTK's own print dialog, which lists the CUPS queues and "Imprimir a un
  // archivo". It only chooses: nothing is laid out or printed by GTK, the
  // raw bytes go to the chosen queue or file afterwards.
  bool Choose(wxWindow* parent, RawTarget& target) override {
    wxWindow* top = parent ? wxGetTopLevelParent(parent) : nullptr;
    GtkWindow* owner = top && top->GetHandle() ? GTK_WINDOW(top->GetHandle()) : nullptr;
    GtkWidget* dialog = gtk_print_unix_dialog_new("Imprimir", owner);
    GtkPrintUnixDialog* print = GTK_PRINT_UNIX_DIALOG(dialog);
    // Raw text: no pages to lay out, no preview. "Imprimir a un archivo"
    // writes a PDF of its own (WriteRawTextPdf): saying that PDF is the one
    // format the program generates makes GTK's file printer offer PDF alone,
    // where it would otherwise also offer PostScript and SVG, which are not
    // written. It proposes the working folder's "recibo.pdf".
    gtk_print_unix_dialog_set_manual_capabilities(print, GTK_PRINT_CAPABILITY_GENERATE_PDF);
    GtkPrintSettings* initial = gtk_print_settings_new();
    gtk_print_settings_set(initial, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    if (gchar* uri = g_filename_to_uri(WorkPath("recibo.pdf").utf8_str(), nullptr, nullptr)) {
      gtk_print_settings_set(initial, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
      g_free(uri);
    }
    gtk_print_unix_dialog_set_settings(print, initial);
    g_object_unref(initial);
    const bool accepted = gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK;
    if (accepted) {
      GtkPrinter* chosen = gtk_print_unix_dialog_get_selected_printer(print);
      if (chosen && IsFilePrinter(chosen)) {
        GtkPrintSettings* settings = gtk_print_unix_dialog_get_settings(print);
        if (const gchar* uri = gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_URI)) {
          if (gchar* path = g_filename_from_uri(uri, nullptr, nullptr)) {
            target.file = wxString::FromUTF8(path);
            g_free(path);
          }
        }
        g_object_unref(settings);
      } else if (chosen && !gtk_printer_is_virtual(chosen)) {
        target.printer = wxString::FromUTF8(gtk_printer_get_name(chosen));
      }
    }
    gtk_widget_destroy(dialog);
    return accepted;
  }

  void Send(const wxString& printer, const wxString& document, const std::string& bytes) override {
    const std::string queue = printer.utf8_string();
    const std::string title = document.utf8_string();
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), nullptr);
    if (!dest) {
      TraceLine("no se pudo abrir impresora");
      throw AppError(wxString::Format(L"No se pudo abrir la impresora «%s»: %s", printer,
                                      wxString::FromUTF8(cupsLastErrorString())));
    }
    TraceLine("ok");
    cups_option_t* options = nullptr;
    int count = cupsAddOption("raw", "true", 0, &options);
    int job = cupsCreateJob(CUPS_HTTP_DEFAULT, dest->name, title.c_str(), count, options);
    cupsFreeOptions(count, options);
    cupsFreeDests(1, dest);
    if (job == 0) {
      TraceLine("error ");
      Fail(printer);
    }
    TraceLine("StartDocPrinter  OK");
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue.c_str(), job, title.c_str(), CUPS_FORMAT_RAW, 1) !=
        HTTP_STATUS_CONTINUE) {
      TraceLine("error");
      Cancel(queue, job, printer);
    }
    TraceLine("ok StartPagePrinter ");
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE) {
      TraceLine("error");
      cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.c_str());
      Cancel(queue, job, printer);
    }
    // Any "successful-ok..." status is a job the queue took (a server may
    // ignore or substitute an attribute and still print).
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.c_str()) > IPP_STATUS_OK_CONFLICTING) {
      TraceLine("error");
      Cancel(queue, job, printer);
    }
    TraceLine("se mando a la impresora correctamente");
  }

 private:
  // The printer that writes a file ("Imprimir a un archivo").
  static bool IsFilePrinter(GtkPrinter* printer) {
    GtkPrintBackend* backend = gtk_printer_get_backend(printer);
    return backend && g_strcmp0(G_OBJECT_TYPE_NAME(backend), "GtkPrintBackendFile") == 0;
  }

  [[noreturn]] static void Fail(const wxString& printer) {
    throw AppError(wxString::Format(L"La impresora «%s» no recibió el documento: %s", printer,
                                    wxString::FromUTF8(cupsLastErrorString())));
  }

  [[noreturn]] static void Cancel(const std::string& queue, int job, const wxString& printer) {
    wxString reason = wxString::FromUTF8(cupsLastErrorString());
    cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.c_str(), job, 0);
    throw AppError(wxString::Format(L"La impresora «%s» no recibió el documento: %s", printer, reason));
  }
};

CupsPrinter gCupsPrinter;
RawPrinter* gPrinter = &gCupsPrinter;

}  // namespace

RawPrinter& GetRawPrinter() { return *gPrinter; }

void SetRawPrinter(RawPrinter* printer) { gPrinter = printer ? printer : &gCupsPrinter; }

RawTarget ChoosePrinter(wxWindow* parent) {
  RawTarget target;
  if (!GetRawPrinter().Choose(parent, target)) return RawTarget();
  TraceLine("Impresora Seleccionada");
  if (target.empty()) {
    TraceLine("El nombre de la impresora esta vacio");
    wxMessageBox(L"No se eligió una impresora ni un archivo: el documento no se imprimió.", "Error",
                 wxOK | wxICON_ERROR, parent);
    return RawTarget();
  }
  TraceLine((target.file.empty() ? target.printer : target.file).utf8_string());
  return target;
}

std::string RawReceiptBytes(const wxString& text) {
  std::string bytes = ToLatin1Lossy(text);
  bytes.push_back('\0');
  return bytes;
}

bool PrintRaw(wxString text, const RawTarget& target) {
  if (target.empty()) {
    // The dialog was cancelled: there is no printer to send to.
    TraceLine("no se pudo abrir impresora");
    return false;
  }
  try {
    if (!target.file.empty()) {
      // "Imprimir a un archivo": a PDF of what the printer would have printed.
      WriteRawTextPdf(text, target.file);
      TraceLine("se guardo en archivo");
      wxMessageBox(wxString::Format(L"El documento se guardó en el archivo «%s».", target.file),
                   wxString::FromUTF8("Información"), wxOK | wxICON_INFORMATION);
      return true;
    }
    GetRawPrinter().Send(target.printer, "Recibo", RawReceiptBytes(text));
    return true;
  } catch (const AppError& e) {
    wxMessageBox(e.Message() + L"\nEl documento no se imprimió.", "Error", wxOK | wxICON_ERROR);
    return false;
  }
}
