/*
 * Exercises a calendar date that holds day, month and year as numbers beside two texts, dd/mm/yyyy
 * and yyyy-mm-dd. Two values stand apart: the all-zero date, which empty text reads as and which
 * is not valid, and 01/01/1900, which a default-constructed date holds and stepping from an
 * impossible date returns. Long steps are checked against repeated single-day ones.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/fecha.h"

namespace {

// A std::string makes EXPECT_EQ compare the characters; two raw char pointers would be compared by
// address.
std::string Dmy(const Fecha& f) { return f.dmy; }

TEST(Fecha, TwoDigitYears) {
  struct Case { int year; const char* dmy; const char* iso; };
  // Years 0 to 24 land in 2000 to 2024 and 25 to 99 in 1925 to 1999; from 100 on the year is taken
  // literally, so 100 stays 0100.
  const Case cases[] = {
      {19, "20/03/2019", "2019-03-20"}, {24, "20/03/2024", "2024-03-20"},
      {25, "20/03/1925", "1925-03-20"}, {99, "20/03/1999", "1999-03-20"},
      {0, "20/03/2000", "2000-03-20"},  {100, "20/03/0100", "0100-03-20"},
      {2019, "20/03/2019", "2019-03-20"},
  };
  for (const auto& c : cases) {
    Fecha f(c.year, 3, 20);
    EXPECT_STREQ(f.dmy, c.dmy) << c.year;
    EXPECT_STREQ(f.iso, c.iso) << c.year;
  }
}

TEST(Fecha, ReadsBothTextForms) {
  Fecha a = Fecha::FromText("2019-03-20");
  Fecha b = Fecha::FromText("20/03/2019");
  EXPECT_TRUE(a.SameDay(b));
  EXPECT_STREQ(a.dmy, "20/03/2019");
  EXPECT_STREQ(b.iso, "2019-03-20");

  Fecha empty = Fecha::FromText("");
  EXPECT_STREQ(empty.dmy, "00/00/0000");
  EXPECT_STREQ(empty.iso, "0000-00-00");
  EXPECT_FALSE(empty.IsValid());

  // The result fits reading by fixed columns: the one-digit month shifts the rest left, leaving
  // only the final 0 where the day belongs.
  Fecha odd = Fecha::FromText("2019-3-20");
  EXPECT_EQ(odd.mes, 3);
  EXPECT_EQ(odd.dia, 0);
  EXPECT_FALSE(odd.IsValid());
}

TEST(Fecha, Validity) {
  EXPECT_TRUE(Fecha(2000, 2, 29).IsValid());
  EXPECT_TRUE(Fecha(2024, 2, 29).IsValid());
  // Divisible by 100 but not by 400, so 1900 has no 29 February, while 2000 does.
  EXPECT_FALSE(Fecha(1900, 2, 29).IsValid());
  EXPECT_FALSE(Fecha(2019, 2, 29).IsValid());
  EXPECT_FALSE(Fecha(2019, 4, 31).IsValid());
  EXPECT_FALSE(Fecha(2019, 13, 1).IsValid());
  EXPECT_FALSE(Fecha::FromText("00/00/0000").IsValid());
}

TEST(Fecha, EmptyDateAndDisplay) {
  Fecha f;
  EXPECT_STREQ(f.dmy, "01/01/1900");
  EXPECT_STREQ(f.iso, "1900-01-01");
  EXPECT_STREQ(Fecha::DisplayText("00/00/0000"), " ");
  EXPECT_STREQ(Fecha::DisplayText("01/01/1900"), "01/01/1900");
}

TEST(Fecha, DayStepping) {
  struct Case { Fecha from; int n; const char* expected; };
  // From 15 January, 16 of the 30 days reach the 31st and the other 14 give 14 February.
  const Case cases[] = {
      {Fecha(2019, 12, 31), 1, "01/01/2020"}, {Fecha(2020, 2, 28), 1, "29/02/2020"},
      {Fecha(2019, 3, 1), -1, "28/02/2019"},  {Fecha(2020, 1, 1), -1, "31/12/2019"},
      {Fecha(2019, 1, 15), 30, "14/02/2019"}, {Fecha(2019, 5, 7), 0, "07/05/2019"},
      {Fecha(2019, 2, 31), 5, "01/01/1900"},  {Fecha(2020, 3, 1), -1, "29/02/2020"},
  };
  for (const auto& c : cases) EXPECT_EQ(Dmy(Fecha::AddDays(c.from, c.n)), c.expected) << c.from.dmy << " " << c.n;
  EXPECT_EQ(Dmy(Fecha::SubtractDays(Fecha(2019, 3, 1), 1)), "28/02/2019");
  // A negative count reverses the direction, so subtracting -1 moves forward.
  EXPECT_EQ(Dmy(Fecha::SubtractDays(Fecha(2019, 3, 1), -1)), "02/03/2019");
}

// Long steps are computed, not counted: they land on the day that counting
// one day at a time reaches, across leap days and century years.
TEST(Fecha, LongStepsLandWhereDayByDayCountingDoes) {
  // 1500 days is just over four years, so the first three starts cross February of 1900, 2000 and
  // 2100, of which only 2000 has a 29th.
  for (const Fecha& inicio : {Fecha(1899, 12, 25), Fecha(1999, 2, 27), Fecha(2099, 12, 31), Fecha(2024, 2, 29)}) {
    Fecha adelante = inicio, atras = inicio;
    for (int n = 1; n <= 1500; ++n) {
      adelante = Fecha::NextDay(adelante);
      atras = Fecha::PreviousDay(atras);
      ASSERT_EQ(Dmy(Fecha::AddDays(inicio, n)), Dmy(adelante)) << inicio.dmy << " + " << n;
      ASSERT_EQ(Dmy(Fecha::AddDays(inicio, -n)), Dmy(atras)) << inicio.dmy << " - " << n;
      ASSERT_EQ(Dmy(Fecha::SubtractDays(inicio, n)), Dmy(atras)) << inicio.dmy << " - " << n;
    }
  }
  // 9,999 periods of 9,999 days: a date some 273,700 years ahead, at once.
  const Fecha lejos = Fecha::AddDays(Fecha(2019, 1, 15), 9999 * 9999);
  EXPECT_TRUE(lejos.IsValid());
  // The six-digit year overflows the dd/mm/yyyy layout, so the numbers are compared.
  EXPECT_EQ(std::vector<int>({lejos.anio, lejos.mes, lejos.dia}), std::vector<int>({275754, 12, 26}));
  EXPECT_EQ(Dmy(Fecha::SubtractDays(lejos, 9999 * 9999)), "15/01/2019");
}

TEST(Fecha, TodayHasBothTexts) {
  Fecha t = Fecha::Today();
  EXPECT_TRUE(t.IsValid());
  // Ten characters plus the terminating null.
  char expect[11];
  snprintf(expect, sizeof expect, "%02d/%02d/%04d", t.dia, t.mes, t.anio);
  EXPECT_STREQ(t.dmy, expect);
  EXPECT_EQ(Fecha::FromText(t.iso).SameDay(t), true);
}

}  // namespace
