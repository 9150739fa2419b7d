#include "text.h"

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
  std::string s = ToLatin1(text);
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

std::string ToLatin1(const wxString& text) {
  std::string out;
  out.reserve(text.length());
  for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
    wxUint32 c = static_cast<wxUint32>((*it).GetValue());
    out.push_back(c < 256 ? static_cast<char>(c) : '?');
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
