// The table writers of the tabular reports. Each lays the rows a report
// keeps in memory out on its kind of report document: a title row with the
// column titles (top and bottom rule), one line of 3 mm cells per row, a thin
// rule above the last row (as a rule the report's total), and its own page
// breaks, repeating the title row at the top of every page.
//
// widths: millimetres per column; aligns: 0 left, 1 centred, 2 right;
// ncols: the columns printed from each row. A row with fewer texts prints
// blanks in the missing cells. Throws AppError, drawing nothing, when widths
// or aligns are shorter than the columns they must describe.
//
// The widths are where a table starts from: nothing printed in one column
// runs over the next. A right-aligned column holding amounts ("1,234.50")
// widens to the largest amount a person may type, -999,999,999,999.99, in
// its rows' letters, and to the largest total, -9,999,999,999,999.99, where
// it has total rows (the rows under the rule, "SUB-TOTAL" rows), or to a
// longer text it holds; every column to the longest word of its title, and
// to a longer word of its texts (up to a quarter of the page) that the blank
// cells beside it cannot hold.
// Titles wrap inside their columns at blanks and after the "." of an
// abbreviation ("CAP.XAMORT." over two lines), and the title row grows to
// hold them. When the columns so widened pass the page's width between its
// margins, the whole table (letters, cell margins, columns) is scaled down
// to it. Any other text wider than its column runs into the blank cells
// beside it (to the right when left-aligned, to the left when
// right-aligned) and is cut where that room ends, "…" in place of the rest
// (PdfDocument::CutToWidth); it never runs over a neighbour's text.
#pragma once

#include <vector>

#include "shell/report.h"

// The portrait writers break their pages every doc.RenglonesPorPagina()
// rows: 80, or 60 on a landscape pdfReporte.
//
// Portrait, Arial 5; a new page every 80 rows counted in doc.renglones,
// which survives from one writer call to the next. When doc.renglones is not
// 0 on entry the table continues on the same page under a title row.
void PrintPdfTable(const ReportRows& rows, const std::vector<int>& aligns,
                   const std::vector<double>& widths, pdfReporte& doc,
                   const wxArrayString& headers, int ncols);

// As PrintPdfTable, but the texts of the columns listed in `wrap` run on
// over as many lines as they need inside their width instead of being cut
// at its edge. Lines break at blanks only: a word wider than the column
// stands on a line of its own, cut at its edge ("…"), and is never carried
// on to the next line. The row's other cells stand on its first line; every
// line counts as a row towards the page's 80 (a long row may go on at the
// top of the next page, under the titles), and the rule stands above the
// last row, as in PrintPdfTable.
void PrintPdfTableWrapped(const ReportRows& rows, const std::vector<int>& aligns,
                          const std::vector<double>& widths, pdfReporte& doc,
                          const wxArrayString& headers, int ncols, const std::vector<int>& wrap);

// As PrintPdfTable in Arial `fontSize`; rows whose second text is exactly
// "SUB-TOTAL" print bold (fontSize + 1) under a rule, and so does the last row.
void PrintPdfTableSubtotales(const ReportRows& rows, const std::vector<double>& widths,
                             pdfReporte& doc, const wxArrayString& headers,
                             const std::vector<int>& aligns, int ncols, int fontSize);

// Six columns in Arial 6; "SUB-TOTAL" rows bold 7 under a rule; a rule above
// the last six rows, the first of which prints bold.
void PrintPdfTableSubtotales6pt(const ReportRows& rows, const std::vector<double>& widths,
                                pdfReporte& doc, const wxArrayString& headers,
                                const std::vector<int>& aligns);

// A table with its totals and a closing block, each printed as what it is:
// `rows` in Arial `fontSize`, then a rule and the `totals` rows in bold
// (fontSize + 1), then the `closing` rows (a signature block) in the
// ordinary font; 80 lines a page counted in doc.renglones, the titles at
// the top of every page.
void PrintPdfTableTotales(const ReportRows& rows, const ReportRows& totals, const ReportRows& closing,
                          const std::vector<double>& widths, pdfReporte& doc, const wxArrayString& headers,
                          const std::vector<int>& aligns, int ncols, int fontSize);

// A block of rows without titles in the current font, before a table: sets
// doc.renglones to the rows printed, so the next portrait table continues on
// the same page and counts them towards its page breaks.
void PrintPdfTableRows(pdfReporte& doc, const ReportRows& rows, const std::vector<double>& widths,
                       const std::vector<int>& aligns, int ncols);

// Landscape, Arial 6; a new page every 60 rows of this call (doc.renglones
// is neither read nor changed).
void PrintPdfTableL(const ReportRows& rows, const std::vector<int>& aligns,
                    const std::vector<double>& widths, pdfReporteL& doc,
                    const wxArrayString& headers, int ncols);

// As PrintPdfTableL, everything in bold Arial 4.5.
void PrintPdfTableL2(const ReportRows& rows, const std::vector<int>& aligns,
                     const std::vector<double>& widths, pdfReporteL2& doc,
                     const wxArrayString& headers, int ncols);
