#include "cashdesk/recibos.h"

#include <climits>
#include <wx/datectrl.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include "cashdesk/tras_registro.h"
#include "data/db.h"
#include "data/files.h"
#include "data/text.h"
#include "printer/raw_printer.h"
#include "shell/abrir_archivo.h"
#include "shell/captura.h"
#include "shell/report.h"

namespace {

void Error(wxWindow* parent, const wxString& texto) {
  wxMessageBox(texto, "Error", wxOK | wxICON_ERROR, parent);
}

}  // namespace

bool LeeFolio(wxWindow* parent, const wxDatePickerCtrl* fecha, const wxTextCtrl* folio,
              const wxTextCtrl* serie, FolioCaja& out) {
  wxDateTime d;
  long long numero = 0;
  try {
    d = FechaDelPicker(fecha);
    // The folio's number: digits only, never the leading digits of a
    // text with letters.
    numero = ParseIntegerChecked(folio->GetValue());
  } catch (const AppError& e) {
    Error(parent, e.Message());
    return false;
  }
  if (!d.IsValid()) {
    Error(parent, "Seleccione la fecha del folio");
    return false;
  }
  out.fecha = Fecha(d.GetYear(), static_cast<int>(d.GetMonth()) + 1, d.GetDay());
  if (numero < 1) {
    Error(parent, "Folio no encontrado");
    return false;
  }
  out.numero = static_cast<long>(numero);
  out.serie = serie->GetValue();
  return true;
}

ClaseFolio TipoDeFolio(const FolioCaja& folio) {
  ClaseFolio c;
  if (ExecRead(Sql("select * from ftipodefolio(%i,'%s', '%s');", static_cast<int>(folio.numero),
                   folio.serie, folio.fecha),
               Echo::Bare) > 0) {
    c.tipo = CellInt(0, 0);
    c.clave = CellIsNull(0, 1) ? -1 : static_cast<long>(CellLong(0, 1));
  }
  ClearResult();
  return c;
}

namespace {

// Who hears of a receipt that could not be made. A reprint shows the
// failure in an "Error" box; the receipts of a transaction just registered
// (a folio given) say that the transaction stands with its folio and name
// the receipt as the only thing that did not happen, and why.
class AvisoRecibo {
 public:
  AvisoRecibo(wxWindow* parent, const wxString& folioRegistrado, const wxString& que)
      : parent_(parent), folio_(folioRegistrado), que_(que) {}
  // `texto` for a reprint's box, `motivo` for the words after a commit.
  void Falla(const wxString& texto, const wxString& motivo) const {
    if (folio_.empty())
      Error(parent_, texto);
    else
      AvisoPendientes(parent_, folio_, std::vector<PasoPendiente>{PasoPendiente{que_, motivo}});
  }
  void Falla(const wxString& prefijo, const AppError& e) const {
    Falla(prefijo.empty() ? e.Message() : prefijo + "\n" + e.Message(), MotivoPaso(e));
  }
  // The box of a receipt the database did not give.
  void SinRecibo() const {
    Falla("No se pudo obtener el recibo", "El servidor no dio el texto del recibo");
  }
  void SinRecibo(const AppError& e) const { Falla("No se pudo obtener el recibo:", e); }

 private:
  wxWindow* parent_;
  wxString folio_;
  wxString que_;
};

bool BuscaFolio(const AvisoRecibo& aviso, const FolioCaja& folio, ClaseFolio& clase) {
  try {
    clase = TipoDeFolio(folio);
  } catch (const AppError& e) {
    ClearResult();
    aviso.Falla(wxString(), e);
    return false;
  }
  if (!clase.Existe()) {
    aviso.Falla("Folio no encontrado", wxString::FromUTF8("No se encontró el folio"));
    return false;
  }
  return true;
}

// What a receipt command of the window after a registration did not do,
// with what the teller can do instead.
wxString PasoRecibo(const char* comando, const char* como, const FolioCaja& folio) {
  return wxString::FromUTF8("imprimir el recibo") + como + wxString::FromUTF8(": pulse de nuevo \"") + comando +
         wxString::FromUTF8("\" o imprímalo con \"Reimprimir\" (folio ") + wxString::Format("%li", folio.numero) +
         ")";
}

}  // namespace

bool BuscaFolio(wxWindow* parent, const FolioCaja& folio, ClaseFolio& clase) {
  return BuscaFolio(AvisoRecibo(parent, wxString(), wxString()), folio, clase);
}

std::vector<long> RecibosDeFolio(const ClaseFolio& clase, const wxString& serie) {
  std::vector<long> recibos;
  const int n = ExecReadAux(Sql("select * from smovimiento(%li, '%s' );", clase.clave, serie), Echo::Bare);
  long anterior = 0;
  for (int r = 0; r < n; ++r) {
    const long clave = static_cast<long>(CellLong(r, 4, gResultadoAux));
    if (clave != anterior && clave != 0) recibos.push_back(clave);
    anterior = clave;
  }
  ClearResultAux();
  return recibos;
}

wxString TextoRecibo(const ClaseFolio& clase, const wxString& serie, long recibo) {
  const char* formato = nullptr;
  switch (clase.tipo) {
    case 1: formato = "select * from rfichadisperciont(%li, '%s', %li);"; break;
    case 2: formato = "select * from rfoliot(%li,'%s', %li);"; break;
    case 3: formato = "select * from rfichaprestamot(%li, '%s', %li);"; break;
    default: return wxString();
  }
  wxString texto;
  if (ExecRead(Sql(formato, clase.clave, serie, recibo), Echo::Bare) > 0) texto = CellString(0, 0);
  ClearResult();
  if (texto.empty()) TraceLine("Recibo sin texto " + std::to_string(recibo));
  return texto;
}

int PrintFolioText(wxWindow* parent, const FolioCaja& folio, const wxString& folioRegistrado) {
  TraceLine("Reimprimiendo folio");
  const AvisoRecibo aviso(parent, folioRegistrado, PasoRecibo("Texto", "", folio));
  ClaseFolio clase;
  if (!BuscaFolio(aviso, folio, clase)) return 0;
  // Every text is read first, so that no printer is asked for while a
  // receipt could still be missing.
  std::vector<wxString> textos;
  try {
    for (long recibo : RecibosDeFolio(clase, folio.serie)) {
      const wxString texto = TextoRecibo(clase, folio.serie, recibo);
      if (texto.empty()) {
        aviso.SinRecibo();
        return 0;
      }
      textos.push_back(texto);
    }
  } catch (const AppError& e) {
    ClearResult();
    ClearResultAux();
    aviso.SinRecibo(e);
    return 0;
  }
  if (textos.empty()) {
    aviso.SinRecibo();
    return 0;
  }
  int enviados = 0;
  for (const wxString& texto : textos) {
    const RawTarget impresora = ChoosePrinter(parent);
    if (impresora.empty()) break;  // the teller cancelled: no further receipt
    if (PrintRaw(texto, impresora)) ++enviados;
  }
  return enviados;
}

bool PrintFolioPdf(wxWindow* parent, const FolioCaja& folio, const wxString& folioRegistrado) {
  TraceLine("Reimprimiendo folio");
  const AvisoRecibo aviso(parent, folioRegistrado, PasoRecibo("PDF", " en PDF", folio));
  ClaseFolio clase;
  if (!BuscaFolio(aviso, folio, clase)) return false;
  const wxString path = WorkPath("recibo.pdf");
  try {
    pdfxml doc;
    if (ExecRead(Sql("SELECT * FROM rfolioxml(%li, '%s' );", clase.clave, folio.serie), Echo::Bare) < 1) {
      ClearResult();
      aviso.SinRecibo();
      return false;
    }
    doc.SetPageTexts(CellString(0, 0), CellString(0, 1));
    const wxString cuerpo = CellString(0, 3);
    ClearResult();
    AddMarkupPage(doc, cuerpo, 8);
    doc.SaveAsFile(path);
  } catch (const AppError& e) {
    ClearResult();
    aviso.SinRecibo(e);
    return false;
  }
  return OpenWithShell(path, parent);
}
