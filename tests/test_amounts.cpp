#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "data/db.h"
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

TEST(TextConversion, Latin1) {
  std::string bytes = ToLatin1(wxString::FromUTF8("áéíóúñÑ¿¡"));
  EXPECT_EQ(bytes, "\xE1\xE9\xED\xF3\xFA\xF1\xD1\xBF\xA1");
  EXPECT_EQ(ToLatin1(wxString()), "");
  EXPECT_EQ(ToLatin1(wxString::FromUTF8("€")), "?");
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
