// The workbook a spreadsheet opens in place of an export the program wrote.
//
// A spreadsheet cannot be told how to read a text file when it is started:
// gnumeric splits a ".csv" at its commas, so a "|" export cut its amounts in
// two ("1|13/01/2027|1,545.98|..." gave "1|13/01/2027|1" and
// "545.98|..."), and it reads "1,545.98" as a number only in a locale whose
// thousands separator is the comma (es_MX's is a narrow blank), so the
// statements saved as HTML tables (".xls") showed their amounts as text.
// The opener therefore hands the spreadsheet a workbook of ours instead, in
// the XML format of Excel 2003 (which gnumeric, LibreOffice and Excel read
// in any locale), where every cell already has its type: each "|" field in
// a column of its own, amounts as numbers shown with their thousands commas
// and decimals, dd/mm/yyyy dates as dates, and keys as the text they are
// ("000018" keeps its zeros). The export itself is never touched: other
// programs read it as it was written.
#pragma once

#include <wx/string.h>

// The hidden folder, beside the file, that holds the workbooks.
extern const char* const kSpreadsheetViews;

// The file the spreadsheet is to open for `path` (an absolute path):
//  - a "|" export (a ".csv" whose first line holds a "|"), in ISO-8859-1 or
//    UTF-8: its workbook, the first line as bold column titles;
//  - a statement saved as an HTML table (an ".xls" holding "<table"): its
//    workbook, the lines above the table as rows of their own, joined
//    cells joined again, header and bold cells in bold;
// written as <folder>/.hojas/<name>.xls, replacing the previous one. Any
// other file, or one whose workbook cannot be written, is `path` itself.
wxString SpreadsheetView(const wxString& path);

// Deletes the workbooks in `folder`'s hidden folder (they are made again
// on every opening).
void RemoveSpreadsheetViews(const wxString& folder);
