// Amounts and the text conversions between window texts and the server.
#pragma once

#include <string>
#include <string_view>
#include <wx/string.h>

// An amount in currency units, at most two meaningful decimals.
struct Importe {
  double valor = 0.0;
  Importe() = default;
  explicit Importe(double v) : valor(v) {}
  // "1,234.50": two decimals, a comma every three integer digits.
  wxString FormatAmount() const;
};

// Text typed by a user or read from a row into an amount rounded to cents.
// Thousands commas are removed, an empty text is 0.00; a text without a
// number leaves `out` as it was (rounded). A number beyond what a double
// holds ("1e309"), or one that rounding to cents takes past it ("1e308"),
// becomes infinity, which the call builder refuses to send. Independent of
// the process locale.
void ParseAmount(double& out, const wxString& text);
double ParseAmountValue(const wxString& text);

// The one limit of an amount a person types: the largest the money columns
// hold (numeric(14,2): twelve integer digits and the cents), either way.
// Every amount box takes and shows it whole ("-999,999,999,999.99",
// kCaracteresImporte characters); beyond it a figure is refused before
// anything is queued or sent. Sums of several amounts that pass it are the
// server's to refuse, naming the figure ("El saldo del contrato … pasaría de …").
constexpr int kCifrasImporte = 12;
constexpr double kMaximoImporte = 999999999999.99;
// Sign, twelve digits, their three commas, the point and the cents.
constexpr int kCaracteresImporte = 1 + kCifrasImporte + (kCifrasImporte - 1) / 3 + 3;
// The largest amount as a window shows it, negative: "-999,999,999,999.99".
wxString ImporteMayor();
// The largest sum of several amounts a window or a report's total shows:
// one figure more, "-9,999,999,999,999.99".
wxString TotalMayor();

// An amount a person typed, read strictly: blanks around it are ignored and
// an empty text is 0.00; an optional sign, "." as the decimal point, commas
// only between groups of three integer digits ("12,345.67", the first group
// of one to three digits), at most two decimals, and no more than
// kMaximoImporte either way. Anything else ("12,5", "1e309", "0.001",
// "$5") throws AppError naming the text: a comma read as a decimal point,
// or dropped, would register another amount than the one meant.
double ParseAmountChecked(const wxString& text);
// The same reading without a box, for totals recomputed while a person
// types: false, leaving `out` alone, while the text does not read.
bool TryParseAmount(const wxString& text, double& out);
// A rate, a percentage or a factor typed: the same strict number, with
// every decimal it has (nothing rounded). Throws AppError naming the text.
double ParseRateChecked(const wxString& text);
// A whole number typed (a count, a term, days, an id): blanks around it
// ignored, an optional sign, digits only, within [minimo, maximo]. An
// empty text is 0 (the windows decide whether that is allowed); letters or
// a value out of range throw AppError naming the text.
long long ParseIntegerChecked(const wxString& text, long long minimo = -2147483647LL - 1,
                              long long maximo = 2147483647LL);
bool TryParseInteger(const wxString& text, long long& out, long long minimo = -2147483647LL - 1,
                     long long maximo = 2147483647LL);

Importe RoundToCents(double x);
double RoundCents(double x);
wxString FormatAmountText(const Importe& amount, wxString& out);
wxString FormatAmountText(double amount);
// FormatAmountText(ParseAmountValue(text)) of ISO-8859-1 bytes, appended to
// `out`.
void AppendAmountText(std::string& out, std::string_view latin1);

// Window text to ISO-8859-1 bytes, the connection's encoding: every text
// that goes to the server or into a record passes here. A character the
// set cannot hold (an emoji, a curly quote, a euro sign) throws AppError
// naming it and the text it is in: it is never sent as "?".
std::string ToLatin1(const wxString& text);
// The same for what the program writes in ISO-8859-1 outside the database
// (text files, receipts, the trace): such a character becomes "?".
std::string ToLatin1Lossy(const wxString& text);
// Empty when every character of `text` fits ISO-8859-1; otherwise the
// sentence that refuses the first one that does not.
wxString FueraDeLatin1(const wxString& text);
// ISO-8859-1 bytes (a row cell, a server message) to a window text.
wxString FromLatin1(const char* latin1);
wxString FromLatin1(const std::string& latin1);
// A message of the database client library: its own sentences come in the
// process locale's encoding (UTF-8), those it passes on from the server in
// the connection's (ISO-8859-1). Read as UTF-8 when the bytes are valid
// UTF-8, otherwise as ISO-8859-1.
wxString FromClientLibrary(const char* text);
// True when `text` is well-formed UTF-8.
bool IsUtf8(const std::string& text);
// ISO-8859-1 bytes as UTF-8 bytes.
std::string Latin1ToUtf8(const std::string& latin1);

// Copy without trailing white space; the first character is never removed.
std::string TrimRightCopy(const char* text);

// Locale-free number texts.
std::string FormatFixed(double value, int decimals);
// The shortest fixed-point text that reads back as the same double.
std::string FormatShortest(double value);
// Leading decimal number of a text (like atof, but always with '.'); 0 when none.
double ParseNumber(const char* text);
// Leading integer of a text (like atol); 0 when none.
long long ParseInteger(const char* text);
