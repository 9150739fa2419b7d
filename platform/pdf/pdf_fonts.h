// The standard PDF text fonts the kit uses (no font is embedded) and the
// WinAnsi single-byte encoding their texts are written in.
#pragma once

#include <wx/string.h>

#include <string>
#include <string_view>

// Font index: family * 4 + style, style bit 1 bold, bit 2 italic.
enum : int { PdfFamilyHelvetica = 0, PdfFamilyTimes = 1, PdfFamilyCourier = 2 };
enum : int { PdfStyleBold = 1, PdfStyleItalic = 2 };
constexpr int kPdfFontCount = 12;

// "Helvetica-BoldOblique", ...
const char* PdfFontName(int font);
// "Arial" and "Helvetica" (and any unknown family) are Helvetica.
int PdfFamilyIndex(const wxString& family);

// Width of a WinAnsi text in thousandths of the font size.
double PdfTextWidth(int font, std::string_view bytes);
double PdfTextWidth(int font, const std::string& bytes);
// The same for a window text as ToWinAnsi writes it, without writing it:
// the table writers measure every cell that may not fit.
double PdfTextWidth(int font, const wxString& text);
double PdfCharWidth(int font, unsigned char c);

// The kit's rule for a text wider than its room: it is cut where it reaches
// the edge, and an ellipsis ("…", WinAnsi 0x85) stands for what is left out,
// so that a cut word or figure never reads as a whole one. `width` is in the
// units of `scale` (document units per thousandth of the font size). The
// text unchanged when it fits; "" when not even the ellipsis does.
constexpr unsigned char kPdfEllipsis = 0x85;
std::string PdfCutToWidth(int font, const std::string& bytes, double width, double scale);

// Window text to WinAnsi bytes: ISO-8859-1 letters as they are, the few
// Windows-1252 signs (euro, dashes, curly quotes) to their codes, control
// characters to blanks, anything else to '?'.
std::string ToWinAnsi(const wxString& text);
// The same written at the end of `out`.
void AppendWinAnsi(std::string& out, const wxString& text);
wxString FromWinAnsi(const std::string& bytes);
