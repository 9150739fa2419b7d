/*
 * Runs a table-driven print job: each FormaImpresa constant supplies the SQL calls and file names,
 * and PrintForm turns one of them into an opened document. It deletes the old outputs, asks
 * RutaDeLlenado for the route and hands over to PorLlenado or PorMarcado. The steps pass data
 * through fixed file names in the working folder, so their order matters: the photo is exported
 * before the form that uses it is made. Query cells are copied into locals before ClearResult. An
 * AppError from any step ends in PrintForm's catch.
 */
#include "formatos_expediente.h"

#include <wx/filefn.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "data/db.h"
#include "data/error.h"
#include "data/files.h"
#include "data/records/cliente.h"
#include "forms/form_filler.h"
#include "forms/photo_page.h"
#include "pdf/pdf_document.h"
#include "shell/formatos.h"

const FormaImpresa kFormaSolicitud = {
    "solicitud",
    "SELECT * FROM fsolicitudtipoformato();",
    "SELECT * FROM fsolicitud('%s',%i);",
    "SELECT * FROM fsolicitudxml('%s');",
    true,
    false,
    "solicitudf.pdf",
};

// Its fill call has no "%i", so LlamadaLlenado passes the key alone.
const FormaImpresa kFormaCheckList = {
    "checklist",
    "SELECT * FROM fchecklisttipoformato();",
    "SELECT * FROM fchecklist('%s');",
    "SELECT * FROM fchecklistxml('%s');",
    false,
    false,
    "checklistf.pdf",
};

const FormaImpresa kFormaAvisoPrivacidad = {
    "avisoprivacidad",
    "SELECT * FROM favisoprivacidadtipoformato();",
    "SELECT * FROM favisoprivacidad('%s',%i);",
    "SELECT * FROM favisoprivacidadxml('%s');",
    false,
    false,
    "avisoprivacidadf.pdf",
};

// With a null kind call PrintForm skips RutaDeLlenado and goes straight to the markup route, so
// the null fill call is not reached by LlamadaLlenado, whose strstr needs a real string.
const FormaImpresa kFormaConocimientoPLD = {
    "conocimientopld", nullptr, nullptr, "SELECT * FROM fconocimientopldxml('%s');", false, true,
    "conocimientopld.pdf",
};

const char* const kErrorFormato = "Error al generar formato, Verifique !!!";

namespace {

const wxString kFoto = "foto.jpg";
const wxString kHojaFoto = "foto.pdf";

void Borra(const wxString& nombre) {
  if (wxFileExists(nombre)) wxRemoveFile(nombre);
}

// What the form writes, each removed before it runs. The template is never
// touched.
std::vector<wxString> Salidas(const FormaImpresa& forma) {
  // For "solicitud" the list is solicitud.fdf, solicitudf.pdf, solicitudt.pdf and foto.pdf; the
  // markup output is also solicitudf.pdf, so the search keeps it from being listed twice.
  // "conocimientopld", without a kind call or photo, gives conocimientopld.pdf alone. The exported
  // foto.jpg is left to ExportaFoto.
  const wxString doc = forma.documento;
  std::vector<wxString> salidas;
  if (forma.llamadaTipo) {
    salidas.push_back(doc + ".fdf");
    salidas.push_back(doc + "f.pdf");
  }
  if (forma.salidaMarcado && std::find(salidas.begin(), salidas.end(), forma.salidaMarcado) == salidas.end())
    salidas.push_back(forma.salidaMarcado);
  if (forma.foto) {
    salidas.push_back(doc + "t.pdf");
    salidas.push_back(kHojaFoto);
  }
  return salidas;
}

// The route the database gives the form: true to fill the template. A call
// without an answer is the form the database cannot compose.
bool RutaDeLlenado(const FormaImpresa& forma, bool& sinRespuesta) {
  sinRespuesta = false;
  const int filas = ExecRead(Sql(forma.llamadaTipo), Echo::Bare);
  // The row count is tested first, so no cell is read from an empty result. A cell holding "0" is
  // a real answer and selects markup; a null or empty cell also yields 0 but sets sinRespuesta,
  // which PrintForm reports as an error.
  const bool vacia = filas == 0 || CellIsNull(0, 0) || *CellText(0, 0) == '\0';
  const long long tipo = vacia ? 0 : CellLong(0, 0);
  ClearResult();
  sinRespuesta = vacia;
  return tipo != 0;
}

// The member's photo into "foto.jpg": the member id whose photo is used
// (0: none). No photo leaves no "foto.jpg" behind, whoever wrote it.
long ExportaFoto(const std::string& clave) {
  long id = 0;
  if (ExecRead(Sql("SELECT * FROM fclienteidfoto('%s');", clave), Echo::Bare) > 0 && !CellIsNull(0, 0))
    id = static_cast<long>(CellLong(0, 0));
  ClearResult();
  // The old picture goes before the id is tested, so a member without a photo can't be printed
  // with the one exported for somebody else.
  Borra(kFoto);
  if (id > 0) {
    const unsigned oid = Cliente::ExportFoto(id);
    TraceLine("ID " + std::to_string(oid));
  }
  return id;
}

// The fill call with the key and, when it has a "%i", the constant 1.
SqlCall LlamadaLlenado(const FormaImpresa& forma, const std::string& clave) {
  // The argument list has to match the placeholders in the call: key and 1 for
  // "fsolicitud('%s',%i)", key alone for "fchecklist('%s')".
  if (std::strstr(forma.llamadaLlenado, "%i")) return Sql(forma.llamadaLlenado, clave, 1);
  return Sql(forma.llamadaLlenado, clave);
}

void CajaError(const wxString& texto, long estilo, wxWindow* parent) {
  wxMessageBox(texto, "Error", estilo, parent);
}

wxString PorLlenado(const FormaImpresa& forma, const std::string& clave, wxWindow* parent) {
  const wxString doc = forma.documento;
  const wxString plantilla = doc + ".pdf";
  const wxString datos = doc + ".fdf";
  const long idFoto = forma.foto ? ExportaFoto(clave) : 0;

  const int filas = ExecRead(LlamadaLlenado(forma, clave), Echo::Bare);
  const wxString fdf = filas > 0 ? CellString(0, 0) : wxString();
  ClearResult();
  // The data file is left for a look in every case: empty when the
  // database gave no row.
  if (filas > 0)
    WriteFormData(datos, fdf);
  else
    ReplaceFile(datos, std::string());
  // Checked after the data file is written, so the .fdf can still be inspected when the template
  // is missing or the text is empty.
  if (filas == 0 || fdf.empty() || !wxFileExists(plantilla)) {
    CajaError(kErrorFormato, wxOK | wxCANCEL | wxICON_ERROR, parent);
    return wxString();
  }

  const wxString terminado = doc + "f.pdf";
  wxString documento;
  const bool abierto = MakeAndOpenForm([&] {
    // A form with a photo is first filled into the "t" file, because stamping reads that file and
    // writes the "f" one. For the application, solicitudt.pdf becomes solicitudf.pdf; when the
    // member has no photo or the database gives no place for it, solicitudt.pdf itself is the
    // finished document.
    documento = forma.foto ? doc + "t.pdf" : terminado;
    GetFormFiller().FillForm(plantilla, datos, documento);
    if (!forma.foto || idFoto <= 0) return documento;
    PhotoPlace lugar;
    const bool hay = ExecRead(Sql("SELECT * FROM sparametrosfotosolicitud();"), Echo::Bare) > 0;
    if (hay)
      lugar = PhotoPlace{CellInt(0, 0), CellInt(0, 1), CellInt(0, 2), CellInt(0, 3), CellInt(0, 4), CellInt(0, 5)};
    ClearResult();
    if (!hay) return documento;
    TraceLine("PLasmando foto en formato PDF");
    WritePhotoPage(kFoto, lugar, kHojaFoto);
    GetFormFiller().Stamp(documento, kHojaFoto, terminado);
    documento = terminado;
    return documento;
  });
  // The lambda captures documento by reference, so this returns whichever file it settled on.
  return abierto ? documento : wxString();
}

wxString PorMarcado(const FormaImpresa& forma, const std::string& clave) {
  // The returned id is not needed here: the export leaves foto.jpg in the folder for the markup to
  // refer to.
  if (forma.foto) ExportaFoto(clave);
  const int filas = ExecRead(Sql(forma.llamadaMarcado, clave), Echo::Bare);
  const wxString marcado = filas > 0 ? CellString(0, 0) : wxString();
  ClearResult();
  const wxString salida = forma.salidaMarcado;
  const bool abierto = MakeAndOpenForm([&] {
    PdfDocument pdf(wxPORTRAIT, "mm", wxPAPER_A4);
    pdf.AddPage();
    pdf.SetFont("Arial", "", 8);
    // Registers the placeholder that the PDF kit replaces with the page total when the document is
    // closed, since the total isn't known while pages are being written.
    if (forma.totalPaginas) pdf.AliasNbPages("{nb}");
    pdf.SetRightMargin(10);
    pdf.WriteXml(marcado);
    pdf.SaveAsFile(salida);
    return salida;
  });
  return abierto ? salida : wxString();
}

}  // namespace

wxString PrintForm(const FormaImpresa& forma, const std::string& clave, wxWindow* parent) {
  try {
    for (const wxString& salida : Salidas(forma)) Borra(salida);
    bool llenar = false;
    if (forma.llamadaTipo) {
      bool sinRespuesta = false;
      llenar = RutaDeLlenado(forma, sinRespuesta);
      if (sinRespuesta) {
        CajaError(kErrorFormato, wxOK | wxCANCEL | wxICON_ERROR, parent);
        return wxString();
      }
    }
    return llenar ? PorLlenado(forma, clave, parent) : PorMarcado(forma, clave);
  } catch (const AppError& e) {
    // The transaction is rolled back before the modal box opens, so it isn't left open while the
    // person reads the message.
    RollbackTransaction();
    CajaError(e.Message(), wxOK | wxICON_ERROR, parent);
    return wxString();
  }
}
