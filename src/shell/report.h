// The report documents: the three tabular ones with the institution's page
// header (pdfReporte portrait Letter, pdfReporteL and pdfReporteL2
// landscape Letter) and the two markup ones with a header title, a footer
// text and page numbers (pdfxml portrait A4, pdfxmll landscape A4).
#pragma once

#include <wx/arrstr.h>

#include <functional>
#include <vector>

#include "pdf/pdf_document.h"

// The rows a report keeps in memory: one formatted text per column.
using ReportRows = std::vector<wxArrayString>;

// What the three tabular documents share: the title, the row count of the
// portrait table writers and the page header.
class ReportDocument : public PdfDocument {
 public:
  // The report's title, printed under the institution's name on every page.
  wxString titulo;
  // Data rows printed so far by the portrait table writers; 0 means the
  // next row starts a page with the column titles.
  int renglones = 0;

 protected:
  // nameSize: the point size of the institution's name in the header.
  ReportDocument(int orientation, const wxString& title, double nameSize);
  // Logo "vesko.png" of the working folder, "PÁGINA: n/{nb}", "FECHA:
  // dd/mm/yyyy", the institution's name and the title; the first table row
  // starts at y = 22 mm.
  void Header() override;

 private:
  double nameSize_;
  wxString logo_, fecha_;  // of the first page, for every page
};

// Portrait Letter, for PrintPdfTable, PrintPdfTableSubtotales,
// PrintPdfTableSubtotales6pt and PrintPdfTableRows (80 rows a page). A table
// whose figures the portrait page holds only in too small letters may be
// laid on a landscape Letter page instead (60 rows a page).
class pdfReporte : public ReportDocument {
 public:
  explicit pdfReporte(const wxString& titulo, int orientation = wxPORTRAIT);
  // The data rows a page holds under the titles: 80, or 60 on landscape.
  int RenglonesPorPagina() const { return GetPageWidth() > GetPageHeight() ? 60 : 80; }
};

// pdfReporte's printable width in millimetres: Letter's 215.9 less the two
// margins of 8.
constexpr double kAnchoImprimibleCarta = 215.9 - 2 * 8;
// pdfReporteL's: the landscape Letter page's 279.4 less the same margins.
constexpr double kAnchoImprimibleCartaHorizontal = 279.4 - 2 * 8;
// Column widths given in proportion, brought to `ancho` millimetres, so the
// last column ends inside the right margin.
std::vector<double> AnchosAlPapel(std::vector<double> proporciones, double ancho = kAnchoImprimibleCarta);

// Landscape Letter, for PrintPdfTableL (60 rows a page).
class pdfReporteL : public ReportDocument {
 public:
  explicit pdfReporteL(const wxString& titulo);
};

// Landscape Letter with the institution's name in bold 9, for
// PrintPdfTableL2 (60 rows a page).
class pdfReporteL2 : public ReportDocument {
 public:
  explicit pdfReporteL2(const wxString& titulo);
};

// What the two markup documents share: the header title, the footer text and
// whether the footer numbers the pages.
class MarkupReportDocument : public PdfDocument {
 public:
  wxString headerText;
  wxString footerText;
  bool pageNumbers = false;

  void SetHeaderText(wxString text) { headerText = text; }
  void SetFooterText(wxString text) { footerText = text; }
  // The texts of a document's result row: header and footer set, page
  // numbers on and the "{nb}" alias registered.
  void SetPageTexts(const wxString& header, const wxString& footer);

 protected:
  MarkupReportDocument(int orientation, bool footerShowsText, double headerGap);
  void Header() override;
  void Footer() override;

 private:
  bool footerShowsText_;
  double headerGap_;
};

// Portrait A4 with the kit's default margins and automatic page break.
class pdfxml : public MarkupReportDocument {
 public:
  pdfxml();
};

// A pdfxml whose parts (the letters, or the members' copies of a loan
// document) each carry their own header and footer texts: the texts of the
// next part wait until its first page starts, so the last page of the
// previous part keeps its footer. Call SiguientesTextos before each part's
// AddMarkupPage.
class pdfxmlEnmarcado : public pdfxml {
 public:
  pdfxmlEnmarcado() { AliasNbPages("{nb}"); }
  void SiguientesTextos(const wxString& encabezado, const wxString& pie);

 protected:
  void Header() override;

 private:
  bool pendiente_ = false;
  wxString encabezado_, pie_;
};

// Landscape A4, font Arial 7, margins 10/5/10 mm, no automatic page break
// for cells (markup stops 15 mm above the bottom, over the footer); its
// footer shows only the page numbers.
class pdfxmll : public MarkupReportDocument {
 public:
  pdfxmll();
};

// One page of a markup document: a new page, "Arial" regular at `fontSize`,
// right margin 10 mm, the markup, and a line break of the last line's
// height. Throws AppError, adding nothing, when the markup cannot be read.
// `around`, when given, draws on the page where the markup starts (before
// it) and on the page where it ends (after it).
void AddMarkupPage(PdfDocument& doc, const wxString& markup, double fontSize = 8,
                   const std::function<void(PdfDocument&)>& around = nullptr);
