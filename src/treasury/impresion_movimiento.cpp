/*
 * Each print command follows one path: refuse a missing id, ask the database for the composed
 * document, stop with a message if it is empty, then open a PDF or send raw text to a printer.
 * Texts are copied out of the current database result before it is cleared, so no result stays
 * held while a dialog or document is open. Server errors end in Falla, which cleans up, shows the
 * message and gives the false that the command returns.
 */
#include "impresion_movimiento.h"

#include <wx/filefn.h>
#include <wx/msgdlg.h>

#include <string>

#include "data/db.h"
#include "data/error.h"
#include "data/files.h"
#include "data/text.h"
#include "forms/form_filler.h"
#include "printer/raw_printer.h"
#include "shell/formatos.h"

namespace {

const char* const kErrorFormato = "Error al generar formato, Verifique !!!";

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

void Error(const wxString& texto, long estilo = wxOK | wxICON_ERROR) { wxMessageBox(texto, "Error", estilo); }

// No movement chosen: the command's own prompt.
bool Elegido(long id, const char* aviso) {
  // Ids start at 1 here: 0 and negative values count as no choice.
  if (id > 0) return true;
  Error(aviso, wxOK | wxCANCEL | wxICON_ERROR);
  return false;
}

// Column 0 of the first row of a document's call, as the ISO-8859-1 bytes
// the server sent; empty when no row came back.
std::string Documento(const SqlCall& llamada) {
  const int filas = ExecRead(llamada, Echo::Bare);
  // The text is copied into a string before ClearResult discards the row it came from. An empty
  // cell and a missing row both come back as an empty string, and callers treat them alike.
  std::string texto = filas > 0 ? CellText(0, 0) : "";
  ClearResult();
  return texto;
}

// A server error: rolled back and shown.
bool Falla(const AppError& e) {
  // The result is released and the transaction rolled back before the box opens, so neither waits
  // for the user to close it.
  ClearResult();
  RollbackTransaction();
  Error(e.Message());
  return false;
}

// One page of markup into `archivo`, replaced only once the new one is whole.
bool MarcadoAPdf(const wxString& archivo, const std::string& marcado) {
  return MarkupPagesToPdf(archivo, {FromLatin1(marcado)});
}

void Borra(const wxString& archivo) {
  // Tests first because wxRemoveFile reports an error for a file that does not exist.
  if (wxFileExists(archivo)) wxRemoveFile(archivo);
}

}  // namespace

bool ImprimePolizaBanco(long id) {
  TraceLine("Imprime Poliza " + std::to_string(id));
  if (!Elegido(id, "Seleccione el registro")) return false;
  try {
    const std::string marcado = Documento(Sql("SELECT * FROM rpolizabancoxml(%li);", id));
    if (marcado.empty()) {
      Error(U("No se encontró el movimiento elegido: no se imprimió su póliza."));
      return false;
    }
    return MarcadoAPdf("poliza.pdf", marcado);
  } catch (const AppError& e) {
    return Falla(e);
  }
}

bool ImprimeChequeBanco(long id, wxWindow* parent) {
  TraceLine("Imprimiendo cheque");
  if (!Elegido(id, "Seleccione el registro")) return false;
  // Declared outside the try because the question and the printing need them after the result is
  // cleared. With no row, texto stays empty and the command stops below.
  std::string texto;
  wxString beneficiario;
  double importe = 0;
  try {
    if (ExecRead(Sql("select * from rformatochequetxt(%li);", id), Echo::Bare) > 0) {
      texto = CellText(0, 0);
      beneficiario = CellString(0, 1);
      importe = CellAmount(0, 2);
    }
    ClearResult();
  } catch (const AppError& e) {
    return Falla(e);
  }
  if (texto.empty()) {
    Error(U("El movimiento elegido no es un cheque: no hay cheque que imprimir."));
    return false;
  }
  const wxString pregunta =
      wxString::Format("Imprimir el Movimiento ?\n\n%s   $ %s", beneficiario, FormatAmountText(importe));
  if (wxMessageBox(pregunta, "Pregunta", wxYES_NO | wxICON_QUESTION) != wxYES) return false;
  // An empty target means no printer was picked: nothing is sent and the command returns false.
  const RawTarget impresora = ChoosePrinter(parent);
  if (impresora.empty()) return false;
  return PrintRaw(FromLatin1(texto), impresora);
}

bool ImprimePolizaCheque(long id) {
  TraceLine("Imprime Poliza - Cheque");
  if (!Elegido(id, "Seleccione el registro a Editar")) return false;
  const wxString plantilla = "polizacheque.pdf";
  const wxString datos = "polizacheque.fdf";
  const wxString salida = "polizachequef.pdf";
  try {
    // The data and output files of an earlier run go first, so a failure further on leaves no old
    // form under these names.
    Borra(datos);
    Borra(salida);
    // The route: 0 (or no answer) the markup, any other number the template.
    const int filas = ExecRead(Sql("SELECT * FROM rpolizachequetipoformato();"), Echo::Bare);
    // No row and a null cell both give 0, the markup route.
    const long long tipo = filas > 0 && !CellIsNull(0, 0) ? CellLong(0, 0) : 0;
    ClearResult();
    if (tipo == 0) {
      const std::string marcado = Documento(Sql("SELECT * FROM rpolizachequexml(%li);", id));
      if (marcado.empty()) {
        Error(U("El movimiento elegido no es un cheque: no tiene póliza-cheque que imprimir."));
        return false;
      }
      return MarcadoAPdf(salida, marcado);
    }
    const std::string fdf = Documento(Sql("SELECT * FROM rpolizacheque(%li);", id));
    if (fdf.empty()) {
      Error(wxString(kErrorFormato) + U("\n\nEl movimiento elegido no es un cheque."), wxOK | wxCANCEL | wxICON_ERROR);
      return false;
    }
    // The database's bytes, unchanged, and the line end.
    ReplaceFile(WorkPath(datos), fdf + "\r\n");
    // The template is looked for only on this route; the markup route above needs none.
    if (!wxFileExists(plantilla)) {
      Error(wxString(kErrorFormato) + U("\n\nNo está la plantilla polizacheque.pdf en la carpeta de trabajo."),
            wxOK | wxCANCEL | wxICON_ERROR);
      return false;
    }
    // The filler reads the data file written above, so that write must come first. The lambda
    // returns the path of the filled form for MakeAndOpenForm.
    return MakeAndOpenForm([&] {
      GetFormFiller().FillForm(plantilla, datos, salida);
      return WorkPath(salida);
    });
  } catch (const AppError& e) {
    return Falla(e);
  }
}
