// What the member-side tests share: catalogue rows for a member's file (ids
// 9001 and up, plain ASCII), a member that passes validation, and a column
// dump to compare two records field by field.
#pragma once

#include <string>
#include <vector>

#include "data/records/cliente.h"
#include "db_fixture.h"

// Every column of a record as text, in column order.
class ColumnDump {
 public:
  std::vector<std::string> values;
  void Int(int& f) { values.push_back(std::to_string(f)); }
  void Long(long long& f) { values.push_back(std::to_string(f)); }
  void Amount(double& f) { values.push_back(FormatFixed(f, 2)); }
  void Number(double& f) { values.push_back(FormatShortest(f)); }
  template <size_t N>
  void Text(Texto<N>& f) { values.push_back(f.c_str()); }
  void Date(Fecha& f) { values.push_back(f.iso); }
  void Flag(bool& f) { values.push_back(f ? "1" : "0"); }
  void NonZero(bool& f) { values.push_back(f ? "1" : "0"); }
  void Skip() {}
};

template <class R>
std::vector<std::string> Dump(R record) {
  ColumnDump d;
  record.Columns(d);
  return d.values;
}

// A Latin-1 text of exactly `width` bytes with a quote, accents and a mark
// of its own, never ending in a blank.
inline std::string FullWidth(size_t width, char mark) {
  static const char pattern[] = "\xD1'\xE1\xE9\xED\xF3\xFA\xFC\xBF\xA1";  // Ñ'áéíóúü¿¡
  std::string s(1, mark);
  for (size_t i = 0; s.size() < width; ++i) s += pattern[i % (sizeof pattern - 1)];
  s.resize(width);
  if (s.back() == ' ') s.back() = 'X';
  return s;
}

class MiembrosTest : public DbTest {
 protected:
  static constexpr int kId = 9001;

  void SetUp() override {
    DbTest::SetUp();
    Exec("INSERT INTO estado(estadoid, clave, nombre) VALUES (9001, 'AGS', 'AGUASCALIENTES'), "
         "(9002, 'JAL', 'JALISCO')");
    Exec("INSERT INTO municipio(municipioid, estadoid, nombre) VALUES (9001, 9001, 'AGUASCALIENTES'), "
         "(9002, 9002, 'GUADALAJARA')");
    Exec("INSERT INTO colonia(coloniaid, tipoasentamientoid, municipioid, nombre, cp) VALUES "
         "(9001, 9, 9001, 'ZONA CENTRO', 20000), (9002, 9, 9002, 'AMERICANA', 44160)");
    Exec("INSERT INTO localidad(localidadid, estadoid, municipioid, clave, nombre) VALUES "
         "(9001, 9001, 9001, '0001', 'AGUASCALIENTES')");
    for (const char* t : {"persona", "estatuscliente", "tipocliente", "estadocivil", "regimenbienes",
                          "nivelestudio", "tipovivienda", "motivoingreso", "medioseentero",
                          "motivobaja", "pais", "nacionalidad", "nivelriesgo"}) {
      std::string table = t;
      Exec("INSERT INTO " + table + "(" + table + "id, descripcion) VALUES (9001, 'UNO " + table +
           "'), (9002, 'DOS " + table + "')");
    }
    Exec("INSERT INTO ocupacion(ocupacionid, nombre) VALUES (9001, 'COMERCIANTE'), (9002, 'EMPLEADO')");
    Exec("INSERT INTO empresa(empresaid, estadoid, municipioid, coloniaid, nombre, calle, noext) "
         "VALUES (9001, 9001, 9001, 9001, 'ABARROTES LA ESPERANZA', 'MADERO', '10')");
  }

  // A member that passes validation (every required id and text set).
  static Cliente Completo(const char* paterno = "PEREZ") {
    Cliente c;
    c.sucursalid = 1;
    c.SetPromotor("ADM");
    c.SetUsuario("ADM");
    c.personaid = c.estatusclienteid = c.ocupacionid = kId;
    c.estadonacimientoid = c.municipionacimientoid = kId;
    c.estadoid = c.municipioid = c.coloniaid = c.localidadid = kId;
    c.tipoclienteid = c.motivoingresoid = c.medioseenteroid = kId;
    c.SetPaterno(paterno);
    c.SetNombre("JUAN");
    c.SetCURP("PEGJ800101HASRRN09");
    c.SetCalle("MADERO");
    c.SetNoExt("10");
    c.SetRFC("PEGJ800101AB1");
    c.SetNoIdentificacion("1234567890");
    c.SetFechaSolicitud(Fecha(2024, 3, 15));
    c.SetFechaNacimiento(Fecha(1980, 1, 1));
    return c;
  }

  // A saved member, active (only an active member opens contracts and
  // loans) with the key given, blank or not; its id.
  int NuevoCliente(const char* paterno = "PEREZ", const char* clave = "") {
    Cliente c = Completo(paterno);
    c.SetClave(clave);
    c.Insert();
    Exec("UPDATE cliente SET estatusclienteid = 2 WHERE clienteid = " + std::to_string(c.clienteid));
    return c.clienteid;
  }
};
