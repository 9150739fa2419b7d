#include "printer/raw_printer.h"

#include <cups/cups.h>
#include <wx/cmndata.h>
#include <wx/msgdlg.h>
#include <wx/printdlg.h>

#include "data/db.h"
#include "data/error.h"
#include "data/text.h"

namespace {

// Printing through CUPS: the queue of the chosen printer receives the bytes
// as one raw job, which no filter touches.
class CupsPrinter : public RawPrinter {
 public:
  bool Choose(wxWindow* parent, wxString& name) override {
    wxPrintData data;
    wxPrintDialogData dialogData(data);
    wxPrintDialog dialog(parent, &dialogData);
    if (dialog.ShowModal() != wxID_OK) return false;
    const wxPrintData& chosen = dialog.GetPrintDialogData().GetPrintData();
    if (!chosen.IsOk()) return false;
    name = chosen.GetPrinterName();
    return true;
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

wxString ChoosePrinter(wxWindow* parent) {
  wxString name;
  if (!GetRawPrinter().Choose(parent, name)) return wxString();
  TraceLine("Impresora Seleccionada");
  if (name.empty()) TraceLine("El nombre de la impresora esta vacio");
  TraceLine(name.utf8_string());
  return name;
}

std::string RawReceiptBytes(const wxString& text) {
  std::string bytes = ToLatin1Lossy(text);
  bytes.push_back('\0');
  return bytes;
}

bool PrintRaw(wxString text, wxString printer) {
  if (printer.empty()) {
    // The dialog was cancelled: there is no printer to send to.
    TraceLine("no se pudo abrir impresora");
    return false;
  }
  try {
    GetRawPrinter().Send(printer, "Recibo", RawReceiptBytes(text));
    return true;
  } catch (const AppError& e) {
    wxMessageBox(e.Message() + L"\nEl documento no se imprimió.", "Error", wxOK | wxICON_ERROR);
    return false;
  }
}
