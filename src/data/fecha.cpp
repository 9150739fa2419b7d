/*
 * Holds a calendar date as three numbers plus two texts, and moves it by days. The constructors,
 * the assignment, FromText and Today all end in SetRaw, which rebuilds the texts from the numbers
 * so that they agree. AddDays and SubtractDays try a direct computation on day counts first and
 * otherwise step through NextDay or PreviousDay. The day-moving methods answer an invalid date
 * with the empty date 01/01/1900.
 */
#include "fecha.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// Reading stops at the first character that is not a digit, so "3-" gives 3, and a piece wholly
// past the end gives 0.
int Digits(const char* text, size_t len, size_t from, size_t count) {
  // atoi of exactly these characters; characters past the end count as the terminator
  char part[8] = {0};
  // `count` must stay below 8, so that a zero remains in `part` to end the loops below.
  for (size_t i = 0; i < count && from + i < len; ++i) part[i] = text[from + i];
  int sign = 1;
  const char* p = part;
  while (*p == ' ') ++p;
  if (*p == '-' || *p == '+') sign = (*p++ == '-') ? -1 : 1;
  int v = 0;
  while (*p >= '0' && *p <= '9') v = v * 10 + (*p++ - '0');
  return sign * v;
}

// Days from 01/01/1970 to a day of the proleptic Gregorian calendar, and
// back (the leap-year rule of IsLeapYear).
long long DiasDesdeCivil(long long y, int m, int d) {
  // The year is counted from March, which puts the leap day last: 01/01/1970 belongs to year 1969,
  // day 306, and comes out as 0.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted first to round down.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilDesdeDias(long long z, long long& y, int& m, int& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  // Leap days are taken out before dividing by 365. The last day of an era, 146096, gives 145999 /
  // 365 = 399; undivided by this correction it would give 400, a year outside the era.
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February go back to the following civil year.
  y = yoe + era * 400 + (m <= 2);
}

// The day `n` days away. Counting day by day (NextDay, PreviousDay) and
// computing it give the same day as long as no year below 100 is crossed
// (a year below 100 takes Fecha's two-digit pivot); there the days are
// counted, elsewhere computed, so a long term costs nothing.
bool Desplaza(const Fecha& date, long long n, Fecha& out) {
  // On false `out` is untouched, so the caller's day-by-day loop still starts from the original
  // date.
  if (date.anio < 100) return false;
  long long y;
  int m, d;
  CivilDesdeDias(DiasDesdeCivil(date.anio, date.mes, date.dia) + n, y, m, d);
  // The constructor below would pivot a year under 100, and the upper limit keeps the cast to int
  // in range.
  if (y < 100 || y > 100000000) return false;
  out = Fecha(static_cast<int>(y), m, d);
  return true;
}

}  // namespace

Fecha::Fecha() { SetRaw(1900, 1, 1); }

Fecha::Fecha(int year, int month, int day) {
  // 24 becomes 2024, 25 becomes 1925, and a negative year becomes 2000. SetRaw has no such pivot,
  // so copies keep a small year as it is.
  if (year < 100) year = (year > 24) ? 1900 + year : 2000 + (year < 0 ? 0 : year);
  SetRaw(year, month, day);
}

Fecha::Fecha(const Fecha& other) { SetRaw(other.anio, other.mes, other.dia); }

Fecha& Fecha::operator=(const Fecha& other) {
  SetRaw(other.anio, other.mes, other.dia);
  return *this;
}

void Fecha::SetRaw(int year, int month, int day) {
  anio = year;
  mes = month;
  dia = day;
  // Out-of-range numbers are cut to the widths of the texts, never written past them.
  std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", anio % 100000, mes % 100, dia % 100);
  char buf[32];
  // Negative numbers can make this longer than `dmy`, hence the larger buffer and the cut to ten
  // characters.
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", dia % 100, mes % 100, anio % 10000);
  std::memcpy(dmy, buf, sizeof dmy - 1);
  dmy[sizeof dmy - 1] = '\0';
}

Fecha Fecha::FromText(const char* text) {
  Fecha f;
  if (!text || !*text) {
    f.SetRaw(0, 0, 0);
    return f;
  }
  size_t len = std::strlen(text);
  // In "15/03/2024" the fifth character is the digit 3; in "2024-03-15" it is a dash. Nothing is
  // validated here: "2024" alone gives month 0 and day 0, which IsValid refuses.
  if (len > 4 && text[4] >= '0' && text[4] <= '9')
    f.SetRaw(Digits(text, len, 6, 4), Digits(text, len, 3, 2), Digits(text, len, 0, 2));
  else
    f.SetRaw(Digits(text, len, 0, 4), Digits(text, len, 5, 2), Digits(text, len, 8, 2));
  return f;
}

Fecha Fecha::Today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  Fecha f;
  f.SetRaw(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  return f;
}

bool Fecha::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int Fecha::DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Also guards the table index; with 0 days no day of such a month is valid.
  if (month < 1 || month > 12) return 0;
  return (month == 2 && IsLeapYear(year)) ? 29 : kDays[month - 1];
}

// The empty date 01/01/1900 passes this test, so callers that need a real date must ask IsBlank
// too.
bool Fecha::IsValid() const {
  if (anio < 0 || mes < 1 || mes > 12) return false;
  return dia >= 1 && dia <= DaysInMonth(anio, mes);
}

bool Fecha::IsBlank() const {
  return (anio == 1900 && mes == 1 && dia == 1) || (anio == 0 && mes == 0 && dia == 0);
}

const char* Fecha::DisplayText(const char* dmyText) {
  if (dmyText && std::strcmp(dmyText, "00/00/0000") == 0) return " ";
  return dmyText;
}

Fecha Fecha::NextDay(const Fecha& date) {
  if (!date.IsValid()) return Fecha();
  Fecha c(date.anio, date.mes, date.dia + 1);
  if (c.IsValid()) return c;
  // From 31/12/2024, day 32 and then month 13 fail, which leaves 01/01/2025.
  c = Fecha(date.anio, date.mes + 1, 1);
  if (c.IsValid()) return c;
  return Fecha(date.anio + 1, 1, 1);
}

Fecha Fecha::PreviousDay(const Fecha& date) {
  if (!date.IsValid()) return Fecha();
  Fecha c(date.anio, date.mes, date.dia - 1);
  if (c.IsValid()) return c;
  // The first valid day from 31 down is the month's last: 01/03/2024 gives 29/02/2024. In January,
  // month 0 fails all four tries.
  for (int day = 31; day >= 28; --day) {
    c = Fecha(date.anio, date.mes - 1, day);
    if (c.IsValid()) return c;
  }
  return Fecha(date.anio - 1, 12, 31);
}

Fecha Fecha::AddDays(const Fecha& date, int n) {
  if (!date.IsValid()) return Fecha();
  Fecha f = date;
  if (Desplaza(date, n, f)) return f;
  if (n < 0) {
    // Widened before the sign change, since the lowest int has no positive counterpart.
    for (long long i = 0; i < -static_cast<long long>(n); ++i) f = PreviousDay(f);
    return f;
  }
  for (int i = 0; i < n; ++i) f = NextDay(f);
  return f;
}

Fecha Fecha::SubtractDays(const Fecha& date, int n) {
  if (!date.IsValid()) return Fecha();
  Fecha f = date;
  // A negative `n` moves forward, mirroring AddDays.
  if (Desplaza(date, -static_cast<long long>(n), f)) return f;
  if (n < 0) {
    for (long long i = 0; i < -static_cast<long long>(n); ++i) f = NextDay(f);
    return f;
  }
  for (int i = 0; i < n; ++i) f = PreviousDay(f);
  return f;
}
