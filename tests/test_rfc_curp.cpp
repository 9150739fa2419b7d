// The identifiers the server derives for a person's file: the age, the RFC
// (letters, homonym key, check digit) and the CURP (letters, state,
// consonants, differentiator, check digit). Every expected value below was
// worked out by hand from the published rules written beside the functions
// (db/members/funciones/261_cliente_rfc_curp.sql); the comments show the steps.
#include <gtest/gtest.h>

#include "data/db.h"
#include "data/text.h"
#include "db_fixture.h"

namespace {

class DerivadosTest : public DbTest {
 protected:
  // One value through the client's connection (names travel as ISO-8859-1).
  static std::string Valor(const SqlCall& call) {
    EXPECT_EQ(ExecRead(call, Echo::None), 1);
    std::string v = CellText(0, 0);
    ClearResult();
    return v;
  }
  static std::string Rfc(const char* paterno, const char* materno, const char* nombre, const char* fecha) {
    return Valor(Sql("select * from frfc('%s', '%s', '%s', '%s')", wxString::FromUTF8(paterno),
                     wxString::FromUTF8(materno), wxString::FromUTF8(nombre), fecha));
  }
  std::string Curp(const char* paterno, const char* materno, const char* nombre, const char* fecha, int sexo,
                   const char* estado) {
    const std::string id = estado[0] ? Scalar(std::string("select estadoid from estado where clave = '") + estado + "'")
                                     : "0";
    return Valor(Sql("select * from fcurp('%s', '%s', '%s', '%s', %i, %i)", wxString::FromUTF8(paterno),
                     wxString::FromUTF8(materno), wxString::FromUTF8(nombre), fecha, sexo, std::stoi(id)));
  }
};

struct Caso {
  const char* paterno;
  const char* materno;
  const char* nombre;
  const char* fecha;
  int sexo;
  const char* estado;  // the state's registry key; "" born abroad
  const char* rfc;
  const char* curp;
};

// RFC letters / homonym key (the digits' sum mod 1000 = q x 34 + r) / check
// sum mod 11; CURP letters and consonants / check sum mod 10.
const Caso kCasos[] = {
    // The tax authority's example. GOMEZ: G, inner vowel O; DIAZ: D; EMMA: E.
    // "GOMEZ DIAZ EMMA" -> 0 17 26 24 15 39 00 14 19 11 39 00 15 24 24 11,
    // sum 2535, 535 = 15 x 34 + 25 -> G R; check sum 1026 = 93 x 11 + 3 -> 8.
    // CURP: GODE 561231 M DF, consonants M Z M, 0; sum 2029 -> 10 - 9 = 1.
    {"Gómez", "Díaz", "Emma", "1956-12-31", 1, "DF", "GODE561231GR8", "GODE561231MDFMZM01"},
    // The registry's example: HERNANDEZ GARCIA GLORIA, woman, Veracruz.
    // CURP: HEGG 560427 M VZ, consonants R R L, 0; sum 2246 -> 4.
    // RFC: homonym sum 4142 -> 142 = 4 x 34 + 6 -> 5 7; check sum 909 -> 4.
    {"Hernández", "García", "Gloria", "1956-04-27", 1, "VZ", "HEGG560427574", "HEGG560427MVZRRL04"},
    // MARIA gives way to the second name: GUADALUPE. PEREZ: P E; LOPEZ: L.
    // Homonym key from the whole name "PEREZ LOPEZ MARIA GUADALUPE": sum 4836,
    // 836 = 24 x 34 + 20 -> Q L; check sum 1210 = 110 x 11 -> 0.
    // CURP consonants: PEREZ R, LOPEZ P, GUADALUPE D; sum 2281 -> 9.
    {"Pérez", "López", "María Guadalupe", "1985-07-09", 1, "JC", "PELG850709QL0", "PELG850709MJCRPD09"},
    // DE LA is left out of the surname (FUENTE: F U), JOSE gives way to LUIS.
    // Born in 2003: differentiator A. Homonym sum 4656 -> 656 = 19 x 34 + 10
    // -> K B; check sum 1214 = 110 x 11 + 4 -> 7. CURP: N M S; sum 2332 -> 8.
    {"de la Fuente", "Ramírez", "José Luis", "2003-11-20", 0, "AS", "FURL031120KB7", "FURL031120HASNMSA8"},
    // PUENTE TORRES OSCAR spells PUTO: the RFC's fourth letter becomes X, the
    // CURP's second. Homonym sum 3604 -> 604 = 17 x 34 + 26 -> I S; check
    // sum 1665 = 151 x 11 + 4 -> 7. CURP: N R S, sum 2931 -> 9.
    {"Puente", "Torres", "Oscar", "1979-03-05", 0, "NL", "PUTX790305IS7", "PXTO790305HNLNRS09"},
    // One surname: the RFC takes its first two letters and the name's first
    // two (MAJU); the CURP puts X for the missing surname (MAXJ, consonant X).
    // Homonym sum 2363 -> 363 = 10 x 34 + 23 -> B P; check sum 1122 -> 0.
    // CURP: R X N, sum 2294 -> 6.
    {"Martínez", "", "Juan", "1990-01-15", 0, "MC", "MAJU900115BP0", "MAXJ900115HMCRXN06"},
    // A paternal surname of one letter (DE LA O): O, L, then AL of ALVARO.
    // Homonym key over "DE LA O LOZANO ALVARO": sum 2858 -> 858 = 25 x 34 + 8
    // -> R 9; check sum 1125 = 102 x 11 + 3 -> 8. CURP (born abroad, NE):
    // O, no inner vowel X, L, A; consonants X Z L; sum 2493 -> 7.
    {"de la O", "Lozano", "Álvaro", "1980-05-06", 0, "", "OLAL800506R98", "OXLA800506HNEXZL07"},
    // Ñ and an apostrophe: O'BRIEN reads OBRIEN; Ñ counts 40 in the homonym
    // key ("MUÑOZ OBRIEN IÑAKI": sum 3268 -> 268 = 7 x 34 + 30 -> 8 W; check
    // sum 1394 = 126 x 11 + 8 -> 3) and becomes X in the CURP's consonants
    // (MUÑOZ -> X, OBRIEN -> B, IÑAKI -> X); sum 2606 -> 4.
    {"Muñoz", "O'Brien", "Iñaki", "1999-12-31", 0, "", "MUOI9912318W3", "MUOI991231HNEXBX04"},
};

TEST_F(DerivadosTest, RfcAndCurpOfHandWorkedNames) {
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(std::string(c.paterno) + " " + c.materno + " " + c.nombre);
    EXPECT_EQ(Rfc(c.paterno, c.materno, c.nombre, c.fecha), c.rfc);
    EXPECT_EQ(Curp(c.paterno, c.materno, c.nombre, c.fecha, c.sexo, c.estado), c.curp);
  }
  // Letter case, accents and blanks at the ends do not change anything.
  EXPECT_EQ(Rfc("  GOMEZ ", "diaz", "EMMA", "1956-12-31"), "GODE561231GR8");
  // Empty names still give a key of the right shape: X for every letter.
  EXPECT_EQ(Rfc("", "", "", "2000-01-01").substr(0, 10), "XXXX000101");
}

TEST_F(DerivadosTest, AgeInWholeYearsOnTheServersDate) {
  auto edad = [](const std::string& fecha) { return std::stoi(Valor(Sql("select * from fedad('%s')", fecha))); };
  const std::string hace30 = Scalar("select (current_date - interval '30 years')::date");
  const std::string manana30 = Scalar("select (current_date - interval '30 years' + interval '1 day')::date");
  const std::string manana = Scalar("select (current_date + 1)");
  EXPECT_EQ(edad(hace30), 30);    // the birthday is today
  EXPECT_EQ(edad(manana30), 29);  // the birthday is tomorrow
  EXPECT_EQ(edad(manana), 0);     // not born yet
  // A text that is not a date is the server's error, not an age.
  EXPECT_THROW(Valor(Sql("select * from fedad('%s')", "31/02/2000")), AppError);
}

}  // namespace
