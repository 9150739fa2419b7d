#include "text.h"

#include "error.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The decimal exponent of the number written in [b, e) (digits, an
// optional point, an optional exponent): positive when it is at least 10.
long DecimalMagnitude(const char* b, const char* e) {
  long exponent = 0;
  const char* mark = b;
  while (mark < e && *mark != 'e' && *mark != 'E') ++mark;
  if (mark < e) {
    const char* x = mark + 1;
    if (x < e && *x == '+') ++x;
    long long parsed = 0;
    auto res = std::from_chars(x, e, parsed);
    if (res.ec == std::errc::result_out_of_range) parsed = (*x == '-') ? -1000000 : 1000000;
    exponent = static_cast<long>(std::max(-1000000LL, std::min(1000000LL, parsed)));
  }
  long integerDigits = 0, leadingZeros = 0;
  bool significant = false, point = false;
  for (const char* c = b; c < mark; ++c) {
    if (*c == '.') {
      point = true;
      continue;
    }
    if (!point) {
      if (*c != '0' || significant) {
        significant = true;
        ++integerDigits;
      }
    } else if (!significant) {
      if (*c != '0') break;
      ++leadingZeros;
    }
  }
  return (integerDigits > 0 ? integerDigits - 1 : -(leadingZeros + 1)) + exponent;
}

// Reads a decimal number at the start of s (after white space), like strtod
// in the C locale. Returns false when there is none. A number too large for
// a double reads as infinity (which no call sends), one too small as 0.
bool ReadLeadingNumber(std::string_view s, double& value) {
  size_t i = 0;
  while (i < s.size() && IsSpace(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  if (i >= s.size()) return false;
  // Only plain decimal numbers: no inf, nan or hexadecimal.
  if (!(std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.')) return false;
  double v = 0;
  auto res = std::from_chars(s.data() + i, s.data() + s.size(), v, std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range)
    v = DecimalMagnitude(s.data() + i, res.ptr) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  else if (res.ec != std::errc())
    return false;
  value = negative ? -v : v;
  return true;
}

}  // namespace

double RoundCents(double x) { return std::floor(x * 100.0 + 0.5) / 100.0; }

Importe RoundToCents(double x) { return Importe(RoundCents(x)); }

void ParseAmount(double& out, const wxString& text) {
  std::string s = ToLatin1Lossy(text);
  std::string copy;
  copy.reserve(s.size());
  for (char c : s)
    if (c != ',') copy.push_back(c);
  while (!copy.empty() && IsSpace(copy.back())) copy.pop_back();
  if (copy.empty()) copy = "0.00";
  double v;
  if (ReadLeadingNumber(copy, v)) out = v;
  out = RoundCents(out);
}

double ParseAmountValue(const wxString& text) {
  double v = 0;
  ParseAmount(v, text);
  return v;
}

namespace {

enum class Reading { kOk, kBad, kDecimals, kLarge };

// A typed number's text without the blanks around it. A character outside
// ISO-8859-1 becomes "?", so that the number is refused as one, naming it.
std::string Trimmed(const wxString& text) {
  std::string s = ToLatin1Lossy(text);
  size_t b = 0, e = s.size();
  while (b < e && IsSpace(s[b])) ++b;
  while (e > b && IsSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a typed number strictly (see ParseAmountChecked), with at most
// `maxDecimals` decimals (-1: any). The value is not rounded.
Reading ReadStrict(const wxString& text, int maxDecimals, double& value) {
  const std::string s = Trimmed(text);
  if (s.empty()) {
    value = 0.0;
    return Reading::kOk;
  }
  size_t i = 0;
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
  // The digits alone, with the point, for from_chars.
  std::string plain;
  size_t groupDigits = 0;  // digits since the last comma (or the start)
  bool grouped = false;
  size_t integerDigits = 0;
  for (; i < s.size() && (IsDigit(s[i]) || s[i] == ','); ++i) {
    if (s[i] == ',') {
      // A comma follows one to three digits, or a full group of three.
      if (groupDigits == 0 || groupDigits > 3 || (grouped && groupDigits != 3)) return Reading::kBad;
      grouped = true;
      groupDigits = 0;
      continue;
    }
    plain.push_back(s[i]);
    ++groupDigits;
    ++integerDigits;
  }
  if (grouped && groupDigits != 3) return Reading::kBad;
  size_t decimals = 0;
  if (i < s.size() && s[i] == '.') {
    plain.push_back('.');
    for (++i; i < s.size() && IsDigit(s[i]); ++i) {
      plain.push_back(s[i]);
      ++decimals;
    }
  }
  if (i != s.size() || integerDigits + decimals == 0) return Reading::kBad;
  if (maxDecimals >= 0 && decimals > static_cast<size_t>(maxDecimals)) return Reading::kDecimals;
  // Leading zeros do not make a figure larger.
  size_t first = 0;
  while (first < integerDigits && plain[first] == '0') ++first;
  if (integerDigits - first > static_cast<size_t>(kCifrasImporte)) return Reading::kLarge;
  double v = 0.0;
  auto res = std::from_chars(plain.data(), plain.data() + plain.size(), v, std::chars_format::fixed);
  if (res.ec != std::errc() || res.ptr != plain.data() + plain.size()) return Reading::kBad;
  if (v > kMaximoImporte + 0.001) return Reading::kLarge;
  // "-0" is zero, never a negative zero that prints as "-0.00".
  value = (negative && v != 0.0) ? -v : v;
  return Reading::kOk;
}

// The text as the box names it: whole unless it is a long paste.
wxString Citado(const wxString& text) {
  wxString t = text;
  t.Trim().Trim(false);
  if (t.length() > 40) t = t.Left(40) + wxString::FromUTF8("…");
  return "\"" + t + "\"";
}

}  // namespace

wxString ImporteMayor() { return FormatAmountText(-kMaximoImporte); }

wxString TotalMayor() { return "-9," + ImporteMayor().Mid(1); }

bool TryParseAmount(const wxString& text, double& out) {
  double v = 0.0;
  if (ReadStrict(text, 2, v) != Reading::kOk) return false;
  out = RoundCents(v) + 0.0;
  return true;
}

double ParseAmountChecked(const wxString& text) {
  double v = 0.0;
  switch (ReadStrict(text, 2, v)) {
    case Reading::kOk:
      return RoundCents(v) + 0.0;
    case Reading::kDecimals:
      throw AppError(wxString::FromUTF8("El importe ") + Citado(text) +
                     wxString::FromUTF8(" tiene más de dos decimales: los centavos se escriben con dos cifras "
                                        "como máximo (12,345.67)."));
    case Reading::kLarge:
      throw AppError(wxString::FromUTF8("El importe ") + Citado(text) +
                     wxString::FromUTF8(" es demasiado grande: el máximo es ") + FormatAmountText(kMaximoImporte) +
                     ".");
    case Reading::kBad:
      break;
  }
  throw AppError(wxString::FromUTF8("El importe ") + Citado(text) +
                 wxString::FromUTF8(" no es válido: use el punto para los decimales y la coma sólo para separar "
                                    "miles (12,345.67)."));
}

double ParseRateChecked(const wxString& text) {
  double v = 0.0;
  switch (ReadStrict(text, -1, v)) {
    case Reading::kOk:
      return v + 0.0;
    case Reading::kLarge:
      throw AppError(wxString::FromUTF8("El valor ") + Citado(text) + wxString::FromUTF8(" es demasiado grande."));
    default:
      throw AppError(wxString::FromUTF8("El valor ") + Citado(text) +
                     wxString::FromUTF8(" no es un número válido: use el punto para los decimales (2.125)."));
  }
}

bool TryParseInteger(const wxString& text, long long& out, long long minimo, long long maximo) {
  const std::string s = Trimmed(text);
  if (s.empty()) {
    out = 0;
    return true;
  }
  size_t i = 0;
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
  if (i == s.size()) return false;
  // Counted as a negative number, so that the smallest value still fits.
  long long v = 0;
  for (; i < s.size(); ++i) {
    if (!IsDigit(s[i])) return false;
    const int digit = s[i] - '0';
    if (v < (std::numeric_limits<long long>::min() + digit) / 10) return false;
    v = v * 10 - digit;
  }
  if (!negative) {
    if (v == std::numeric_limits<long long>::min()) return false;
    v = -v;
  }
  if (v < minimo || v > maximo) return false;
  out = v;
  return true;
}

long long ParseIntegerChecked(const wxString& text, long long minimo, long long maximo) {
  long long v = 0;
  if (TryParseInteger(text, v, minimo, maximo)) return v;
  // Letters, or a number that does not fit: which one, the box says.
  std::string cifras = Trimmed(text);
  if (!cifras.empty() && (cifras[0] == '+' || cifras[0] == '-')) cifras.erase(0, 1);
  if (!cifras.empty() && cifras.find_first_not_of("0123456789") == std::string::npos)
    throw AppError(wxString::FromUTF8("El número ") + Citado(text) +
                   wxString::Format(wxString::FromUTF8(" está fuera de lo que admite el campo (de %lld a %lld)."),
                                    minimo, maximo));
  throw AppError(wxString::FromUTF8("El número ") + Citado(text) +
                 wxString::FromUTF8(" no es válido: escriba sólo cifras, sin letras, puntos ni comas."));
}

std::string FormatFixed(double value, int decimals) {
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  if (res.ec != std::errc()) return "0";
  return std::string(buf, res.ptr);
}

std::string FormatShortest(double value) {
  if (!std::isfinite(value)) return "0";
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (res.ec != std::errc()) return "0";
  return std::string(buf, res.ptr);
}

wxString Importe::FormatAmount() const {
  std::string t = FormatFixed(valor, 2);
  if (t == "-0.00") t = "0.00";
  const bool negative = !t.empty() && t[0] == '-';
  const long p = static_cast<long>(t.size()) - 3;  // position of the decimal point
  long digits = p - (negative ? 1 : 0);
  long commas = digits / 3;
  if (digits % 3 == 0) --commas;
  for (long k = 1; k <= commas; ++k) t.insert(static_cast<size_t>(p - 3 * k), 1, ',');
  return wxString::FromAscii(t.c_str());
}

wxString FormatAmountText(const Importe& amount, wxString& out) {
  out = amount.FormatAmount();
  return out;
}

wxString FormatAmountText(double amount) { return RoundToCents(amount).FormatAmount(); }

// ParseAmount and FormatAmountText on bytes, without a window text between
// them: the grids format every money cell of a result this way.
namespace {

// The amount of a plain decimal text of at most two decimals and thirteen
// integer digits, as the server writes money ("-1234.50"): for these the
// rounding to cents changes nothing, so the text is copied digit by digit.
// False, writing nothing, for any other text.
bool AppendPlainAmount(std::string& out, std::string_view t) {
  size_t i = 0;
  const bool negative = !t.empty() && t[0] == '-';
  if (negative) ++i;
  const size_t intStart = i;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
  const size_t intEnd = i;
  char cents[2] = {'0', '0'};
  int decimals = 0;
  if (i < t.size()) {
    if (t[i] != '.') return false;
    ++i;
    for (; decimals < 2 && i < t.size(); ++decimals, ++i) {
      if (t[i] < '0' || t[i] > '9') return false;
      cents[decimals] = t[i];
    }
    if (i != t.size()) return false;
  }
  // Without any digit ("-", ".") only the empty text is an amount here.
  if (intEnd == intStart && decimals == 0 && !t.empty()) return false;
  size_t first = intStart;
  while (first + 1 < intEnd && t[first] == '0') ++first;
  const size_t digits = intEnd - first;
  if (digits > 13) return false;
  const bool zero = (digits == 0 || (digits == 1 && t[first] == '0')) && cents[0] == '0' && cents[1] == '0';
  char text[32];  // sign, 13 digits, 4 commas, point, cents
  char* p = text;
  if (negative && !zero) *p++ = '-';
  if (digits == 0) {
    *p++ = '0';
  } else {
    size_t lead = digits % 3;
    if (lead == 0) lead = 3;
    for (size_t k = 0; k < digits; ++k) {
      if (k >= lead && (k - lead) % 3 == 0) *p++ = ',';
      *p++ = t[first + k];
    }
  }
  *p++ = '.';
  *p++ = cents[0];
  *p++ = cents[1];
  out.append(text, static_cast<size_t>(p - text));
  return true;
}

}  // namespace

void AppendAmountText(std::string& out, std::string_view latin1) {
  if (AppendPlainAmount(out, latin1)) return;
  char local[64];
  std::string heap;
  char* copy = local;
  if (latin1.size() > sizeof local) {
    heap.resize(latin1.size());
    copy = heap.data();
  }
  size_t n = 0;
  for (char c : latin1)
    if (c != ',') copy[n++] = c;
  while (n > 0 && IsSpace(copy[n - 1])) --n;
  double v = 0;
  if (n == 0 || !ReadLeadingNumber(std::string_view(copy, n), v)) v = 0;
  v = RoundCents(RoundCents(v));
  char text[400];
  auto res = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 2);
  if (res.ec != std::errc()) {
    out += "0";
    return;
  }
  const char* begin = text;
  size_t length = static_cast<size_t>(res.ptr - text);
  if (length == 5 && std::memcmp(text, "-0.00", 5) == 0) {
    ++begin;
    --length;
  }
  if (*begin == '-') {
    out += '-';
    ++begin;
    --length;
  }
  if (length < 4) {  // not a finite number: as FormatAmount leaves it
    out.append(begin, length);
    return;
  }
  const size_t digits = length - 3;  // before the decimal point
  size_t first = digits % 3;
  if (first == 0) first = 3;
  out.append(begin, first);
  for (size_t i = first; i < digits; i += 3) {
    out += ',';
    out.append(begin + i, 3);
  }
  out.append(begin + digits, 3);
}

namespace {

// The text around position `en` of `text`, for a box that names a
// character in it: whole when short, otherwise the forty characters about
// it, with "..." where it was cut.
wxString Alrededor(const wxString& text, size_t en) {
  constexpr size_t kAntes = 20, kLargo = 40;
  if (text.length() <= kLargo) return text;
  const size_t desde = en > kAntes ? en - kAntes : 0;
  wxString t = text.Mid(desde, kLargo);
  if (desde > 0) t = "..." + t;
  if (desde + kLargo < text.length()) t += "...";
  return t;
}

// Tabs, line ends and other control characters are left as they are: the
// set holds them.
bool EnLatin1(wxUint32 c) { return c < 256; }

}  // namespace

wxString FueraDeLatin1(const wxString& text) {
  size_t en = 0;
  for (wxString::const_iterator it = text.begin(); it != text.end(); ++it, ++en) {
    const wxUint32 c = static_cast<wxUint32>((*it).GetValue());
    if (EnLatin1(c)) continue;
    return wxString::Format(wxString::FromUTF8("El carácter \"%s\" (U+%04X) de \"%s\" no se puede guardar: la "
                                               "base de datos sólo admite las letras, cifras y signos del "
                                               "español. Quítelo o cámbielo por otro."),
                            wxString(*it), static_cast<unsigned>(c), Alrededor(text, en));
  }
  return wxString();
}

std::string ToLatin1(const wxString& text) {
  std::string out;
  out.reserve(text.length());
  for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
    const wxUint32 c = static_cast<wxUint32>((*it).GetValue());
    if (!EnLatin1(c)) throw AppError(FueraDeLatin1(text));
    out.push_back(static_cast<char>(c));
  }
  return out;
}

std::string ToLatin1Lossy(const wxString& text) {
  std::string out;
  out.reserve(text.length());
  for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
    const wxUint32 c = static_cast<wxUint32>((*it).GetValue());
    out.push_back(EnLatin1(c) ? static_cast<char>(c) : '?');
  }
  return out;
}

// Every byte is its own code point: one pass, one allocation (the caches
// convert thousands of names at a time).
wxString FromLatin1(const char* latin1) {
  if (!latin1) return wxString();
  const size_t n = std::strlen(latin1);
  wchar_t local[128];
  std::unique_ptr<wchar_t[]> heap;
  wchar_t* w = local;
  if (n > sizeof local / sizeof local[0]) {
    heap.reset(new wchar_t[n]);
    w = heap.get();
  }
  const unsigned char* p = reinterpret_cast<const unsigned char*>(latin1);
  for (size_t i = 0; i < n; ++i) w[i] = static_cast<wchar_t>(p[i]);
  return wxString(w, n);
}

wxString FromLatin1(const std::string& latin1) { return FromLatin1(latin1.c_str()); }

bool IsUtf8(const std::string& text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* end = p + text.size();
  while (p < end) {
    const unsigned char c = *p++;
    if (c < 0x80) continue;
    int more;
    unsigned long cp;
    if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (end - p < more) return false;
    for (int i = 0; i < more; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    p += more;
    // No overlong forms, surrogates or code points past U+10FFFF.
    if ((more == 2 && cp < 0x800) || (more == 3 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
  }
  return true;
}

wxString FromClientLibrary(const char* text) {
  if (!text) return wxString();
  const std::string s = text;
  return IsUtf8(s) ? wxString::FromUTF8(s.data(), s.size()) : FromLatin1(s);
}

std::string Latin1ToUtf8(const std::string& latin1) {
  std::string out;
  out.reserve(latin1.size() + latin1.size() / 8);
  for (char ch : latin1) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out.push_back(ch);
    } else {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::string TrimRightCopy(const char* text) {
  std::string s = text ? text : "";
  while (s.size() > 1 && IsSpace(s.back())) s.pop_back();
  return s;
}

double ParseNumber(const char* text) {
  if (!text) return 0;
  double v = 0;
  return ReadLeadingNumber(text, v) ? v : 0;
}

// Digit by digit (the caches read hundreds of thousands of cells); a number
// too large for the type gives 0.
long long ParseInteger(const char* text) {
  if (!text) return 0;
  const char* p = text;
  while (IsSpace(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  long long v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    const int digit = *p - '0';
    if (v > (std::numeric_limits<long long>::max() - digit) / 10) return 0;
    v = v * 10 + digit;
  }
  return negative ? -v : v;
}
