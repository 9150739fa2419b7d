/*
 * Produces a contract's PDF by one of two routes and opens it. PrintContractForm removes earlier
 * output and picks the route; PorLlenado then fills a template from FDF data, or PorMarcado draws
 * markup on a new page. Each query's cells are copied out before ClearResult, and the document is
 * built from those copies.
 */
#include "formatos_contrato.h"

#include <wx/filefn.h>
#include <wx/msgdlg.h>

#include "data/db.h"
#include "data/error.h"
#include "data/files.h"
#include "forms/form_filler.h"
#include "pdf/pdf_document.h"
#include "shell/formatos.h"

const FormaContrato kFormaContratoInversion = {
    "contratoinversion",
    "SELECT * FROM fcontratoinversiontipoformato();",
    "SELECT * FROM fcontratoinversion(%li);",
    "SELECT * FROM fcontratoinversionxml(%li);",
    0,
    "contratoinversionf.pdf",
};

// The null type call makes the && in PrintContractForm stop before RutaDeLlenado, so the null fill
// call isn't reached. The markup is in column 3, counted from 0.
const FormaContrato kFormaTablaArrendamiento = {
    "tabla_arr", nullptr, nullptr, "SELECT * FROM ftabla_arrxml(%li);", 3, "tabla_arr.pdf",
};

namespace {

const char* const kErrorFormato = "Error al generar formato, Verifique !!!";

void Borra(const wxString& nombre) {
  if (wxFileExists(nombre)) wxRemoveFile(nombre);
}

void CajaError(const wxString& texto, long estilo, wxWindow* parent) {
  wxMessageBox(texto, "Error", estilo, parent);
}

// The route the database gives the form: true to fill the template. No
// answer takes the markup route.
bool RutaDeLlenado(const FormaContrato& forma) {
  const int filas = ExecRead(Sql(forma.llamadaTipo), Echo::Bare);
  // The order of the tests matters: the cell is read only when a row exists, and its text only
  // when it isn't null. No row, null and empty text all count as 0, the markup route; a 2 would
  // take the fill route.
  const bool vacia = filas == 0 || CellIsNull(0, 0) || *CellText(0, 0) == '\0';
  const long long tipo = vacia ? 0 : CellLong(0, 0);
  ClearResult();
  return tipo != 0;
}

wxString PorLlenado(const FormaContrato& forma, long contratoid, wxWindow* parent) {
  const wxString doc = forma.documento;
  const wxString plantilla = doc + ".pdf";
  const wxString datos = doc + ".fdf";
  const int filas = ExecRead(Sql(forma.llamadaLlenado, contratoid), Echo::Bare);
  const wxString fdf = filas > 0 ? CellString(0, 0) : wxString();
  ClearResult();
  // The data file is left for a look in every case: empty when the
  // database gave no row.
  if (filas > 0)
    WriteFormData(datos, fdf);
  else
    ReplaceFile(datos, std::string());
  // A row with empty text has written its data file by now but stops here too, just like no row or
  // no template.
  if (filas == 0 || fdf.empty() || !wxFileExists(plantilla)) {
    CajaError(kErrorFormato, wxOK | wxCANCEL | wxICON_ERROR, parent);
    return wxString();
  }
  const wxString salida = forma.salida;
  const bool abierto = MakeAndOpenForm([&] {
    GetFormFiller().FillForm(plantilla, datos, salida);
    return salida;
  });
  return abierto ? salida : wxString();
}

wxString PorMarcado(const FormaContrato& forma, long contratoid) {
  const int filas = ExecRead(Sql(forma.llamadaMarcado, contratoid), Echo::Bare);
  // No row gives empty markup, not an error; the page is added before the markup is written.
  const wxString marcado = filas > 0 ? CellString(0, forma.columnaMarcado) : wxString();
  ClearResult();
  const wxString salida = forma.salida;
  const bool abierto = MakeAndOpenForm([&] {
    PdfDocument pdf(wxPORTRAIT, "mm", wxPAPER_A4);
    pdf.AddPage();
    pdf.SetFont("Arial", "", 8);
    pdf.SetRightMargin(10);
    pdf.WriteXml(marcado);
    pdf.SaveAsFile(salida);
    return salida;
  });
  return abierto ? salida : wxString();
}

}  // namespace

wxString PrintContractForm(const FormaContrato& forma, long contratoid, wxWindow* parent) {
  try {
    const wxString doc = forma.documento;
    // The data file belongs to the fill route, so it is removed only for a document that has a
    // choice of route.
    if (forma.llamadaTipo) Borra(doc + ".fdf");
    Borra(forma.salida);
    const bool llenar = forma.llamadaTipo && RutaDeLlenado(forma);
    return llenar ? PorLlenado(forma, contratoid, parent) : PorMarcado(forma, contratoid);
  } catch (const AppError& e) {
    // The rollback comes before the box, so the transaction isn't left waiting while the user
    // reads the message.
    RollbackTransaction();
    CajaError(e.Message(), wxOK | wxICON_ERROR, parent);
    return wxString();
  }
}
