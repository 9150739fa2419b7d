#include "pdf/pdf_fonts.h"

#include <hpdf.h>

#include <array>

namespace {

const char* const kFontNames[kPdfFontCount] = {
    "Helvetica",   "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
    "Times-Roman", "Times-Bold",     "Times-Italic",      "Times-BoldItalic",
    "Courier",     "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique"};

// Unicode of the Windows-1252 codes 0x80 to 0x9F (0 where the code is unused).
const wchar_t kHighCodes[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

using WidthTable = std::array<std::array<float, 256>, kPdfFontCount>;

// Glyph widths of the standard fonts, read once from libharu's metrics.
const WidthTable& Widths() {
  static const WidthTable table = [] {
    WidthTable t{};
    HPDF_Doc pdf = HPDF_New(nullptr, nullptr);
    for (int f = 0; f < kPdfFontCount; ++f) {
      HPDF_Font font = pdf ? HPDF_GetFont(pdf, kFontNames[f], "WinAnsiEncoding") : nullptr;
      for (int c = 1; c < 256; ++c) {
        HPDF_BYTE b = static_cast<HPDF_BYTE>(c);
        t[f][c] = font ? static_cast<float>(HPDF_Font_TextWidth(font, &b, 1).width) : 500.0f;
      }
    }
    if (pdf) HPDF_Free(pdf);
    return t;
  }();
  return table;
}

}  // namespace

const char* PdfFontName(int font) {
  return kFontNames[font >= 0 && font < kPdfFontCount ? font : 0];
}

namespace {

// Whether `family` is `name` (lower case) in any letter case. The table
// writers set their font on every row they draw: a lower-case copy of the
// family and narrow literals converted through the locale for every
// comparison cost more than the row's own cells.
bool IsFamily(const wxString& family, const wchar_t* name) {
  for (wxString::const_iterator i = family.begin(); i != family.end(); ++i, ++name) {
    wxUniChar c = *i;
    if (c >= 'A' && c <= 'Z') c = wxUniChar(c.GetValue() + ('a' - 'A'));
    if (*name == 0 || c != *name) return false;
  }
  return *name == 0;
}

}  // namespace

int PdfFamilyIndex(const wxString& family) {
  if (IsFamily(family, L"times") || IsFamily(family, L"times new roman") || IsFamily(family, L"times-roman"))
    return PdfFamilyTimes;
  if (IsFamily(family, L"courier") || IsFamily(family, L"courier new")) return PdfFamilyCourier;
  return PdfFamilyHelvetica;
}

double PdfCharWidth(int font, unsigned char c) { return Widths()[font][c]; }

double PdfTextWidth(int font, std::string_view bytes) {
  const auto& w = Widths()[font];
  double sum = 0;
  for (unsigned char c : bytes) sum += w[c];
  return sum;
}

double PdfTextWidth(int font, const std::string& bytes) { return PdfTextWidth(font, std::string_view(bytes)); }

std::string PdfCutToWidth(int font, const std::string& bytes, double width, double scale) {
  if (PdfTextWidth(font, bytes) * scale <= width + 1e-9) return bytes;
  const double room = width - PdfCharWidth(font, kPdfEllipsis) * scale;
  if (room < -1e-9) return std::string();
  size_t n = 0;
  double used = 0;
  while (n < bytes.size()) {
    const double w = PdfCharWidth(font, static_cast<unsigned char>(bytes[n])) * scale;
    if (used + w > room + 1e-9) break;
    used += w;
    ++n;
  }
  return bytes.substr(0, n) + static_cast<char>(kPdfEllipsis);
}

namespace {

// The WinAnsi code of a character that is not plain ASCII.
unsigned char WinAnsiCodeOther(wxUint32 c) {
  if (c < 0x20) return ' ';
  if (c >= 0xA0 && c < 0x100) return static_cast<unsigned char>(c);
  for (int i = 0; i < 32; ++i)
    if (kHighCodes[i] && static_cast<wxUint32>(kHighCodes[i]) == c) return static_cast<unsigned char>(0x80 + i);
  return '?';
}

// The WinAnsi code of one character of a window text; nearly every one is
// plain ASCII, which stays as it is.
inline unsigned char WinAnsiCode(wxUint32 c) {
  return c >= 0x20 && c < 0x80 ? static_cast<unsigned char>(c) : WinAnsiCodeOther(c);
}

}  // namespace

double PdfTextWidth(int font, const wxString& text) {
  const auto& w = Widths()[font];
  const wchar_t* wide = text.wc_str();
  const size_t length = text.length();
  double sum = 0;
  for (size_t i = 0; i < length; ++i) sum += w[WinAnsiCode(static_cast<wxUint32>(wide[i]))];
  return sum;
}

void AppendWinAnsi(std::string& out, const wxString& text) {
  const wchar_t* wide = text.wc_str();
  const size_t length = text.length();
  const size_t at = out.size();
  out.resize(at + length);
  char* bytes = &out[at];
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(WinAnsiCode(static_cast<wxUint32>(wide[i])));
}

std::string ToWinAnsi(const wxString& text) {
  std::string out;
  AppendWinAnsi(out, text);
  return out;
}

wxString FromWinAnsi(const std::string& bytes) {
  std::wstring w;
  w.reserve(bytes.size());
  for (unsigned char c : bytes) {
    if (c >= 0x80 && c < 0xA0 && kHighCodes[c - 0x80]) w.push_back(kHighCodes[c - 0x80]);
    else w.push_back(static_cast<wchar_t>(c));
  }
  return wxString(w);
}
