// The date value of every record: numbers plus the two texts the program
// needs (dd/mm/yyyy for windows, yyyy-mm-dd for the server).
#pragma once

#include <string>

class Fecha {
 public:
  char dmy[11];
  int anio;
  int mes;
  int dia;
  char iso[20];

  // The empty date of the records, 01/01/1900.
  Fecha();
  // A year below 100 is taken as two digits: 25..99 -> 1925..1999, 24 or
  // less -> 2000 + year. Month and day are stored as given.
  Fecha(int year, int month, int day);
  Fecha(const Fecha& other);
  Fecha& operator=(const Fecha& other);

  // yyyy-mm-dd or dd/mm/yyyy (the fifth character decides); empty -> 00/00/0000.
  static Fecha FromText(const char* text);
  static Fecha FromText(const std::string& text) { return FromText(text.c_str()); }
  static Fecha Today();
  static Fecha Empty() { return Fecha(); }

  bool IsValid() const;
  // True for the empty date 01/01/1900 and for 00/00/0000.
  bool IsBlank() const;
  bool SameDay(const Fecha& other) const {
    return anio == other.anio && mes == other.mes && dia == other.dia;
  }

  // " " for "00/00/0000", otherwise the text itself.
  static const char* DisplayText(const char* dmyText);

  static Fecha NextDay(const Fecha& date);
  static Fecha PreviousDay(const Fecha& date);
  static Fecha AddDays(const Fecha& date, int n);
  static Fecha SubtractDays(const Fecha& date, int n);

  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);

 private:
  void SetRaw(int year, int month, int day);
};
