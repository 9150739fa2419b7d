#include "shell/report.h"

#include "data/fecha.h"
#include "data/files.h"
#include "shell/session.h"

namespace {

const wchar_t kAuthor[] = L"Vesko";

}  // namespace

ReportDocument::ReportDocument(int orientation, const wxString& title, double nameSize)
    : PdfDocument(orientation, "mm", wxPAPER_LETTER), titulo(title), nameSize_(nameSize) {
  SetAuthor(kAuthor);
  SetFont("Arial", "", 7);
  SetMargins(8, 5, -1);
  SetAutoPageBreak(false, 0);
}

std::vector<double> AnchosAlPapel(std::vector<double> proporciones, double ancho) {
  double total = 0;
  for (double a : proporciones) total += a;
  if (total > 0)
    for (double& a : proporciones) a *= ancho / total;
  return proporciones;
}

void ReportDocument::Header() {
  // The logo's path and the date are asked of the system once for the
  // document, not on every page: a long report's pages all print them alike.
  if (logo_.empty()) logo_ = WorkPath("vesko.png");
  if (fecha_.empty()) fecha_ = wxString::Format("FECHA: %s", Fecha::Today().dmy);
  Image(logo_, 10, 6, 14, 0, wxEmptyString);
  SetFont("Arial", "N", 7);
  SetY(5);
  Cell(0, 10, wxString::Format(L"PÁGINA: %d/{nb}", PageNo()), PdfBorderNone, PdfLnRight,
       PdfAlignRight);
  SetY(10);
  Cell(0, 10, fecha_, PdfBorderNone, PdfLnRight, PdfAlignRight);
  SetFont("Arial", "B", nameSize_);
  SetY(5);
  Cell(80, 0, wxEmptyString, PdfBorderNone, PdfLnRight, PdfAlignLeft);
  Cell(30, 10, gRazonSocial, PdfBorderNone, PdfLnRight, PdfAlignCenter);
  SetFont("Arial", "B", 8);
  SetY(10);
  Cell(80, 0, wxEmptyString, PdfBorderNone, PdfLnRight, PdfAlignLeft);
  Cell(30, 10, titulo, PdfBorderNone, PdfLnRight, PdfAlignCenter);
  Ln(12);
}

pdfReporte::pdfReporte(const wxString& titulo, int orientation) : ReportDocument(orientation, titulo, 8) {}

pdfReporteL::pdfReporteL(const wxString& titulo) : ReportDocument(wxLANDSCAPE, titulo, 8) {}

pdfReporteL2::pdfReporteL2(const wxString& titulo) : ReportDocument(wxLANDSCAPE, titulo, 9) {}

MarkupReportDocument::MarkupReportDocument(int orientation, bool footerShowsText, double headerGap)
    : PdfDocument(orientation, "mm", wxPAPER_A4),
      footerShowsText_(footerShowsText),
      headerGap_(headerGap) {}

void MarkupReportDocument::SetPageTexts(const wxString& header, const wxString& footer) {
  SetHeaderText(header);
  SetFooterText(footer);
  pageNumbers = true;
  AliasNbPages("{nb}");
}

void MarkupReportDocument::Header() {
  SetFont("Arial", "", 8);
  Cell(80, 0, wxEmptyString, PdfBorderNone, PdfLnRight, PdfAlignLeft);
  Cell(30, 10, headerText, PdfBorderNone, PdfLnRight, PdfAlignCenter);
  Ln(headerGap_);
  SetLineHeight(3);
}

void MarkupReportDocument::Footer() {
  SetY(-15);
  SetFont("Arial", "", 8);
  if (footerShowsText_) Cell(0, 10, footerText, PdfBorderNone, PdfLnRight, PdfAlignLeft);
  if (pageNumbers) {
    // The number goes at the right end of the same line, whatever the
    // footer text's cell left the cursor.
    SetX(GetLeftMargin());
    Cell(0, 10, wxString::Format(L"Página %d/{nb}", PageNo()), PdfBorderNone, PdfLnRight,
         PdfAlignRight);
  }
  SetLineHeight(3);
}

pdfxml::pdfxml() : MarkupReportDocument(wxPORTRAIT, true, 11) {}

void pdfxmlEnmarcado::SiguientesTextos(const wxString& encabezado, const wxString& pie) {
  pendiente_ = true;
  encabezado_ = encabezado;
  pie_ = pie;
}

void pdfxmlEnmarcado::Header() {
  if (pendiente_) {
    SetPageTexts(encabezado_, pie_);
    pendiente_ = false;
  }
  pdfxml::Header();
}

pdfxmll::pdfxmll() : MarkupReportDocument(wxLANDSCAPE, false, 5) {
  SetAuthor(kAuthor);
  SetFont("Arial", "", 7);
  SetRightMargin(10);
  SetLeftMargin(10);
  SetTopMargin(5);
  // Cells never break pages by themselves; the markup writer breaks above
  // the footer's band, so no line is printed under the page numbers.
  SetAutoPageBreak(false, 15);
}

void AddMarkupPage(PdfDocument& doc, const wxString& markup, double fontSize,
                   const std::function<void(PdfDocument&)>& around) {
  // Read the markup before the page is added, so a text that cannot be
  // printed leaves the document as it was.
  PdfDocument::CheckXml(markup);
  doc.AddPage();
  doc.SetFont("Arial", "", fontSize);
  doc.SetRightMargin(10);
  if (around) around(doc);
  doc.WriteXml(markup);
  if (around) around(doc);
  doc.Ln(-1);
}
