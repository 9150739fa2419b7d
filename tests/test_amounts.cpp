#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "data/db.h"
#include "data/error.h"
#include "data/text.h"
#include "locale_guard.h"

namespace {

struct ParseCase { const char* text; double before; double expected; };
const ParseCase kParseCases[] = {
    {"1,234.567", 0, 1234.57}, {" 12.5 ", 0, 12.5}, {"", 7, 0},     {"   ", 7, 0},
    {"1,2,3", 0, 123},         {"12abc", 0, 12},    {"abc", 3.456, 3.46},
    {"-1.125", 0, -1.12},      {"1.125", 0, 1.13},  {"1e3", 0, 1000},
    {"+5.5", 0, 5.5},          {"inf", 2, 2},       {"1e-999", 4, 0},
};

struct FormatCase { double value; const char* expected; };
const FormatCase kFormatCases[] = {
    {0, "0.00"},           {999.5, "999.50"},          {1234.5, "1,234.50"},
    {123456.78, "123,456.78"}, {1234567.891, "1,234,567.89"}, {-1234567.89, "-1,234,567.89"},
    {-123.45, "-123.45"},  {100000, "100,000.00"},     {99999.99, "99,999.99"},
    {-100, "-100.00"},     {0.004, "0.00"},            {-0.001, "0.00"},
};

void CheckAll() {
  for (const auto& c : kParseCases) {
    double out = c.before;
    ParseAmount(out, wxString::FromUTF8(c.text));
    EXPECT_DOUBLE_EQ(out, c.expected) << "'" << c.text << "'";
  }
  // Beyond what a double holds, or what rounding to cents leaves finite: an
  // infinite amount, which no call sends (never the value it had before).
  for (const char* text : {"1e999", "1e309", "1e308", "123456789012345678901234567890e300"}) {
    double out = 4;
    ParseAmount(out, wxString::FromUTF8(text));
    EXPECT_TRUE(std::isinf(out) && out > 0) << text;
  }
  double negative = 4;
  ParseAmount(negative, "-1e309");
  EXPECT_TRUE(std::isinf(negative) && negative < 0);
  for (const auto& c : kFormatCases) {
    wxString s;
    FormatAmountText(Importe(c.value), s);
    EXPECT_EQ(s.utf8_string(), c.expected) << c.value;
  }
  EXPECT_DOUBLE_EQ(RoundToCents(2.5).valor, 2.5);
  EXPECT_DOUBLE_EQ(RoundToCents(0.125).valor, 0.13);
  EXPECT_DOUBLE_EQ(RoundToCents(-0.125).valor, -0.12);
  EXPECT_EQ(FormatFixed(1234.5, 6), "1234.500000");
  EXPECT_EQ(FormatShortest(0.1), "0.1");
  EXPECT_EQ(FormatShortest(0.0000001), "0.0000001");
  EXPECT_EQ(FormatShortest(-2.5), "-2.5");
  EXPECT_DOUBLE_EQ(ParseNumber("12.3456789"), 12.3456789);
}

TEST(Amounts, ParseAndFormat) { CheckAll(); }

TEST(Amounts, SameUnderCommaDecimalLocale) {
  SpanishLocale spanish;
  ASSERT_TRUE(spanish.active()) << "no hay un locale con coma decimal";
  char probe[16];
  snprintf(probe, sizeof probe, "%.1f", 1.5);
  ASSERT_STREQ(probe, "1,5");  // the locale really is in force
  CheckAll();
}

// What a person types into an amount box. nullptr: refused, and the box
// names the text and says why (`why`: words of its sentence).
struct TypedCase { const char* text; double expected; const char* why; };
const TypedCase kTypedCases[] = {
    {"1,234.50", 1234.50, nullptr},   {"12,345.67", 12345.67, nullptr}, {"1,234,567", 1234567, nullptr},
    {"-0", 0, nullptr},               {"", 0, nullptr},                 {" 12 ", 12, nullptr},
    {".5", 0.5, nullptr},             {"+7.05", 7.05, nullptr},         {"-1,000.10", -1000.10, nullptr},
    {"999,999,999,999.99", 999999999999.99, nullptr},                   {"000012.3", 12.3, nullptr},
    // A comma where a decimal point was meant, or groups not of three.
    {"12,5", 0, "coma"},              {"12,34,5", 0, "coma"},           {"1,2.3", 0, "coma"},
    {"1234,567", 0, "coma"},          {",123", 0, "coma"},              {"1,", 0, "coma"},
    {"1e309", 0, "coma"},             {"inf", 0, "coma"},               {"nan", 0, "coma"},
    {"0x10", 0, "coma"},              {"$5", 0, "coma"},                {"1.2.3", 0, "coma"},
    {"abc", 0, "coma"},               {"12abc", 0, "coma"},             {"-", 0, "coma"},
    {".", 0, "coma"},                 {"1 000", 0, "coma"},             {"--5", 0, "coma"},
    {"0.001", 0, "dos decimales"},    {"1.500", 0, "dos decimales"},
    {"1,000,000,000,000", 0, "máximo"}, {"-1000000000000.00", 0, "máximo"},
};

TEST(Amounts, TypedAmountsAreReadStrictly) {
  for (const auto& c : kTypedCases) {
    const wxString text = wxString::FromUTF8(c.text);
    double quiet = 4.25;
    if (!c.why) {
      EXPECT_DOUBLE_EQ(ParseAmountChecked(text), c.expected) << "'" << c.text << "'";
      EXPECT_TRUE(TryParseAmount(text, quiet) && quiet == c.expected) << "'" << c.text << "'";
      continue;
    }
    try {
      ParseAmountChecked(text);
      ADD_FAILURE() << "'" << c.text << "' was read";
    } catch (const AppError& e) {
      const std::string m = e.Message().utf8_string();
      EXPECT_NE(m.find("\"" + std::string(c.text) + "\""), std::string::npos) << m;
      EXPECT_NE(m.find(c.why), std::string::npos) << m;
    }
    EXPECT_FALSE(TryParseAmount(text, quiet)) << "'" << c.text << "'";
    EXPECT_EQ(quiet, 4.25) << "'" << c.text << "'";
  }
  // Never a negative zero that a receipt would print as "-0.00".
  EXPECT_FALSE(std::signbit(ParseAmountChecked("-0")));
  EXPECT_FALSE(std::signbit(ParseAmountChecked("-0.00")));
  // A 5,000-character paste is named by its start, not copied whole.
  try {
    ParseAmountChecked(wxString('9', 5000));
    ADD_FAILURE();
  } catch (const AppError& e) {
    EXPECT_LT(e.Message().length(), 200u);
  }
  // The program's own texts read back.
  EXPECT_DOUBLE_EQ(ParseAmountChecked(FormatAmountText(-1234567.5)), -1234567.5);
}

// Rates keep every decimal; whole numbers are digits that fit their field.
TEST(Amounts, TypedRatesAndWholeNumbers) {
  EXPECT_DOUBLE_EQ(ParseRateChecked("2.125"), 2.125);
  EXPECT_DOUBLE_EQ(ParseRateChecked(" 1,000.0625 "), 1000.0625);
  EXPECT_DOUBLE_EQ(ParseRateChecked(""), 0);
  for (const char* malo : {"1e309", "abc", "3%", "2,5", "inf"})
    EXPECT_THROW(ParseRateChecked(malo), AppError) << malo;

  struct IntCase { const char* text; bool ok; long long value; const char* why; };
  const IntCase cases[] = {
      {" 12 ", true, 12, nullptr},      {"", true, 0, nullptr},          {"-3", true, -3, nullptr},
      {"2147483647", true, 2147483647, nullptr},
      {"12a", false, 0, "sólo cifras"}, {"abc", false, 0, "sólo cifras"}, {"1.5", false, 0, "sólo cifras"},
      {"1,000", false, 0, "sólo cifras"}, {"-", false, 0, "sólo cifras"},
      {"2147483648", false, 0, "fuera"}, {"99999999999999999999999", false, 0, "fuera"},
  };
  for (const auto& c : cases) {
    if (c.ok) {
      EXPECT_EQ(ParseIntegerChecked(c.text), c.value) << c.text;
      continue;
    }
    try {
      ParseIntegerChecked(c.text);
      ADD_FAILURE() << "'" << c.text << "' was read";
    } catch (const AppError& e) {
      const std::string m = e.Message().utf8_string();
      EXPECT_NE(m.find("\"" + std::string(c.text) + "\""), std::string::npos) << m;
      EXPECT_NE(m.find(c.why), std::string::npos) << m;
    }
  }
  EXPECT_THROW(ParseIntegerChecked("-5", 0, 10), AppError);
}

TEST(TextConversion, Latin1) {
  std::string bytes = ToLatin1(wxString::FromUTF8("áéíóúñÑ¿¡"));
  EXPECT_EQ(bytes, "\xE1\xE9\xED\xF3\xFA\xF1\xD1\xBF\xA1");
  EXPECT_EQ(ToLatin1(wxString()), "");
  // Outside the set: refused for the server, "?" only in what the program
  // writes elsewhere.
  EXPECT_THROW(ToLatin1(wxString::FromUTF8("€")), AppError);
  EXPECT_EQ(ToLatin1Lossy(wxString::FromUTF8("€")), "?");
  EXPECT_EQ(FromLatin1(bytes), wxString::FromUTF8("áéíóúñÑ¿¡"));
}

// The client library's messages: its own words in the locale's UTF-8, the
// server's in the connection's ISO-8859-1.
TEST(TextConversion, ClientLibraryMessages) {
  const wxString espanol = wxString::FromUTF8("falló la conexión: «admin»");
  EXPECT_EQ(FromClientLibrary(espanol.utf8_string().c_str()), espanol);
  EXPECT_EQ(FromClientLibrary(ToLatin1(espanol).c_str()), espanol);
  EXPECT_EQ(FromClientLibrary("plain"), "plain");
  EXPECT_EQ(FromClientLibrary(nullptr), "");
  // Not UTF-8: a lone continuation byte, an overlong form, a cut sequence.
  for (const char* malo : {"\x80", "\xC0\xAF", "\xE2\x82"}) EXPECT_FALSE(IsUtf8(malo)) << malo;
  EXPECT_EQ(Latin1ToUtf8("\xD1" "and\xFA"), "Ñandú");
}

// The trace: the listener gets each line as it is, standard output in UTF-8.
TEST(TextConversion, TraceIsUtf8OnStandardOutputOnly) {
  std::vector<std::string> oido;
  SetTraceListener([&](const std::string& l) { oido.push_back(l); });
  char nombre[] = "/tmp/vesko-traza-XXXXXX";
  const int archivo = mkstemp(nombre);
  ASSERT_GE(archivo, 0);
  std::fflush(stdout);
  const int salida = dup(1);
  dup2(archivo, 1);
  TraceLine("select * from f('PE\xD1" "A');");  // a call: ISO-8859-1
  TraceLine("Cambio de contraseña 90");          // a step message written in UTF-8
  std::fflush(stdout);
  dup2(salida, 1);
  close(salida);
  SetTraceListener(nullptr);
  std::ifstream in(nombre, std::ios::binary);
  std::stringstream texto;
  texto << in.rdbuf();
  close(archivo);
  std::remove(nombre);
  EXPECT_EQ(texto.str(), "select * from f('PEÑA');\nCambio de contraseña 90\n");
  EXPECT_EQ(oido, std::vector<std::string>({"select * from f('PE\xD1" "A');", "Cambio de contraseña 90"}));
}

TEST(TextConversion, TrimRightCopy) {
  EXPECT_EQ(TrimRightCopy("abc  "), "abc");
  EXPECT_EQ(TrimRightCopy("   "), " ");
  EXPECT_EQ(TrimRightCopy(""), "");
  EXPECT_EQ(TrimRightCopy(" a\t\r\n"), " a");
}

}  // namespace
