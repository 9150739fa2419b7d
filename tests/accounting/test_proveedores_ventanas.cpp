// The suppliers' list and the supplier editor: the filters show exactly
// the matching suppliers at every keystroke; Editar acts on the chosen
// row's supplier and a refill forgets the choice; a supplier made through
// the editor (state, municipality, credit terms, accounts) reopens with the
// values typed, and an edit of it is stored; an account the cached chart
// lacks survives a save; no box takes more than its column keeps; the
// refusals write nothing.
#include <gtest/gtest.h>

#include <functional>
#include <wx/grid.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include "../members_windows_fixture.h"
#include "accounting/dlgproveedor.h"
#include "accounting/dlgproveedorgrid.h"
#include "data/records/catalogo.h"

namespace {

using Cajas = std::vector<std::string>;
// Cell texts in UTF-8, so a failure prints them readably.
using Textos = std::vector<std::string>;

const std::string kRegistrado = W("Información: Registro Exitoso").utf8_string();

// The suppliers of the test's own (the demo's are taken out):
//   ABA01  ABARROTES DOÑA TOÑA      type 0 (purchases)
//   ABA02  ABARROTERA DEL NORTE     type 2 (both)
//   LIM01  LIMPIEZA TOTAL           type 1 (expenses)
//   PAP01  PAPELERÍA LA PEÑA        type 0
class ProveedoresVentanasTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    Exec("DELETE FROM proveedor");
    Alta("ABA01", "ABARROTES DOÑA TOÑA", 0);
    Alta("ABA02", "ABARROTERA DEL NORTE", 2);
    Alta("LIM01", "LIMPIEZA TOTAL", 1);
    Alta("PAP01", "PAPELERÍA LA PEÑA", 0);
  }

  // A supplier written straight into the table (UTF-8 texts).
  void Alta(const char* clave, const char* razonsocial, int tipo, const char* cuentaiva = "") {
    Exec("SET client_encoding = 'UTF8'");
    Exec(std::string("INSERT INTO proveedor(clave, razonsocial, tipo, cuentaiva) VALUES ('") + clave + "', '" +
         razonsocial + "', " + std::to_string(tipo) + ", '" + cuentaiva + "')");
    Exec("SET client_encoding = 'LATIN1'");
  }
  static std::string Literal(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
  }
  static std::string Padded(const std::string& numero) {
    std::string s = numero;
    s.resize(40, ' ');
    return s;
  }
  long Id(const char* clave) {
    return std::stol(Scalar("select proveedorid from proveedor where clave = " + Literal(clave)));
  }

  static void Clic(wxGrid* grid, int fila, wxEventType tipo = wxEVT_GRID_CELL_LEFT_CLICK) {
    wxGridEvent e(grid->GetId(), tipo, grid, fila, 1);
    grid->GetEventHandler()->ProcessEvent(e);
  }
  static Textos Claves(wxGrid* grid) {
    Textos out;
    for (int r = 0; r < grid->GetNumberRows(); ++r)
      out.push_back(grid->GetCellValue(r, dlgProveedorGrid::kColClave).utf8_string());
    return out;
  }
  static int Fila(wxGrid* grid, const char* clave) {
    for (int r = 0; r < grid->GetNumberRows(); ++r)
      if (grid->GetCellValue(r, dlgProveedorGrid::kColClave) == clave) return r;
    return -1;
  }
  // Typed one character at a time, as a person does.
  static void Teclea(wxTextCtrl* caja, const char* texto) {
    for (wxUniChar c : W(texto)) caja->AppendText(wxString(c));
  }
  // Picks the entry of an account list that begins with the number.
  static void EligeCuenta(wxOwnerDrawnComboBox* lista, const std::string& numero) {
    for (unsigned i = 0; i < lista->GetCount(); ++i)
      if (lista->GetString(i).StartsWith(numero + " ")) return EligeN(lista, static_cast<int>(i));
    ADD_FAILURE() << "no esta en la lista: " << numero;
  }

  // The next editor the list opens is handed to `llena`; then F10 when
  // `guarda`, otherwise it is closed as it is.
  void Captura(std::function<void(dlgProveedor&)> llena, bool guarda = true) {
    hook.Handle([llena, guarda](wxDialog* dialogo) {
      auto* d = dynamic_cast<dlgProveedor*>(dialogo);
      if (!d) {
        ADD_FAILURE() << "se esperaba el editor de proveedores";
        return wxID_CANCEL;
      }
      llena(*d);
      if (guarda) Comando(d, dlgProveedor::kIdGuardar);
      return wxID_OK;
    });
  }

  std::string Fila(const char* clave, const char* columnas) {
    return Scalar(std::string("select concat_ws('|', ") + columnas + ") from proveedor where clave = " +
                  Literal(clave));
  }
};

TEST_F(ProveedoresVentanasTest, TheFiltersShowExactlyTheMatchingSuppliersAtEveryKeystroke) {
  CallLog log;
  dlgProveedorGrid l(nullptr);
  EXPECT_EQ(l.GetTitle(), "Proveedores");
  // At first: every supplier of purchases (types 0 and 2), by key.
  EXPECT_TRUE(log.Sent("select * from sproveedorgrid('', '', 0);"));
  EXPECT_EQ(Claves(l.grid), (Textos{"ABA01", "ABA02", "PAP01"}));
  EXPECT_FALSE(l.grid->IsColShown(dlgProveedorGrid::kColId));
  EXPECT_EQ(l.grid->GetCellValue(0, dlgProveedorGrid::kColId), std::to_string(Id("ABA01")));
  EXPECT_EQ(l.grid->GetCellValue(0, dlgProveedorGrid::kColRazonSocial), W("ABARROTES DOÑA TOÑA"));

  // Each keystroke asks again, with the text as typed.
  log.Clear();
  Teclea(l.txtClave, "aba");
  EXPECT_EQ(log.sent, (std::vector<std::string>{"select * from sproveedorgrid('a', '', 0);",
                                                "select * from sproveedorgrid('ab', '', 0);",
                                                "select * from sproveedorgrid('aba', '', 0);"}));
  EXPECT_EQ(Claves(l.grid), (Textos{"ABA01", "ABA02"}));
  Teclea(l.txtRazonSocial, "toña");
  EXPECT_EQ(Claves(l.grid), (Textos{"ABA01"}));
  // Fewer rows, then more again: none of the earlier ones is left over.
  l.txtRazonSocial->SetValue("");
  l.txtClave->SetValue("");
  Elige(l.cbTipo, "1 = Prov de Gastos");
  EXPECT_TRUE(log.Sent("select * from sproveedorgrid('', '', 1);"));
  EXPECT_EQ(Claves(l.grid), (Textos{"ABA02", "LIM01"}));
  Elige(l.cbTipo, "2 = Prov de los 2");
  EXPECT_EQ(Claves(l.grid), (Textos{"ABA01", "ABA02", "LIM01", "PAP01"}));
  Teclea(l.txtRazonSocial, "PEÑA");
  EXPECT_EQ(Claves(l.grid), (Textos{"PAP01"}));
  l.txtClave->SetValue("X");
  EXPECT_EQ(l.grid->GetNumberRows(), 0);
  EXPECT_TRUE(hook.records.empty()) << hook.Boxes()[0];

  // A list that cannot be read says so: no rows that read as "no suppliers".
  l.txtClave->SetValue("");
  ASSERT_EQ(l.grid->GetNumberRows(), 1);
  Exec("alter function sproveedorgrid(text, text, integer) rename to sproveedorgrid_fuera");
  l.txtRazonSocial->SetValue("P");
  ASSERT_EQ(hook.records.size(), 1u);
  EXPECT_EQ(hook.records[0].title, "Error");
  EXPECT_TRUE(hook.records[0].style & wxICON_ERROR);
  EXPECT_TRUE(hook.records[0].message.StartsWith("No se pudo leer la lista de proveedores.")) << hook.records[0].message;
  EXPECT_EQ(l.grid->GetNumberRows(), 0);
  EXPECT_EQ(gNivelTransaccion, 0);
}

TEST_F(ProveedoresVentanasTest, EditarActsOnTheChosenRowAndARefillForgetsIt) {
  dlgProveedorGrid l(nullptr);
  CallLog log;
  // No row chosen yet: only the box, no editor.
  Comando(&l, dlgProveedorGrid::kIdEditar);
  // A row chosen, then a refill: the choice is gone.
  Clic(l.grid, Fila(l.grid, "ABA02"));
  EXPECT_EQ(l.ProveedorElegido(), Id("ABA02"));
  Elige(l.cbTipo, "2 = Prov de los 2");
  EXPECT_EQ(l.ProveedorElegido(), 0);
  Comando(&l, dlgProveedorGrid::kIdEditar);
  Clic(l.grid, Fila(l.grid, "LIM01"));
  l.txtClave->SetValue("PAP");
  Comando(&l, dlgProveedorGrid::kIdEditar);
  EXPECT_EQ(hook.Boxes(), (Cajas{"Error: Seleccione el registro a Editar", "Error: Seleccione el registro a Editar",
                                 "Error: Seleccione el registro a Editar"}));
  for (const ModalRecord& r : hook.records) EXPECT_TRUE(r.style & wxICON_ERROR);
  for (const std::string& s : log.sent) EXPECT_EQ(s.find("sproveedor("), std::string::npos) << s;

  // Editar opens the chosen row's supplier; a double click the row clicked.
  l.txtClave->SetValue("");
  hook.records.clear();
  long abierto = 0;
  Captura([&](dlgProveedor& d) { abierto = d.proveedor.proveedorid; }, false);
  Clic(l.grid, Fila(l.grid, "LIM01"));
  Comando(&l, dlgProveedorGrid::kIdEditar);
  EXPECT_EQ(abierto, Id("LIM01"));
  // The refill after the editor forgets the row.
  EXPECT_EQ(l.ProveedorElegido(), 0);
  Captura([&](dlgProveedor& d) {
    abierto = d.proveedor.proveedorid;
    EXPECT_EQ(d.txtClave->GetValue(), "PAP01");
    EXPECT_FALSE(d.txtClave->IsEnabled());
  }, false);
  Clic(l.grid, Fila(l.grid, "PAP01"), wxEVT_GRID_CELL_LEFT_DCLICK);
  EXPECT_EQ(abierto, Id("PAP01"));
  EXPECT_EQ(l.ProveedorElegido(), 0);
  EXPECT_TRUE(hook.Boxes().empty());
}

TEST_F(ProveedoresVentanasTest, ASupplierMadeThroughTheEditorReopensWithItsValuesAndAnEditIsStored) {
  dlgProveedorGrid l(nullptr);
  Captura([](dlgProveedor& d) {
    EXPECT_EQ(d.GetTitle(), "Proveedor");
    EXPECT_TRUE(d.txtClave->IsEnabled());
    EXPECT_EQ(d.cbTipo->GetValue(), "");
    EXPECT_EQ(d.cbMunicipio->GetCount(), 0u);
    d.txtClave->SetValue("ser'01");
    Elige(d.cbTipo, "2 = Prov de los 2");
    d.txtRazonSocial->SetValue(W("servicios o'brien y peña, s.a."));
    d.txtRFC->SetValue("sob010101ab1");
    d.txtNombre->SetValue("servicios obrien");
    d.txtContacto1->SetValue(W("maría lópez"));
    d.txtContacto2->SetValue("juan perez");
    // The cascade: a state lists its municipalities; picking the same
    // state again asks for the municipality anew.
    Elige(d.cbEstado, "AGUASCALIENTES");
    Elige(d.cbMunicipio, "CALVILLO");
    EXPECT_NE(d.proveedor.municipioid, 0);
    Elige(d.cbEstado, "AGUASCALIENTES");
    EXPECT_EQ(d.proveedor.municipioid, 0);
    EXPECT_EQ(d.cbMunicipio->GetValue(), "");
    EXPECT_NE(d.cbMunicipio->FindString("CALVILLO"), wxNOT_FOUND);
    Elige(d.cbMunicipio, "CALVILLO");
    d.txtCalle->SetValue("madero");
    d.txtNoExt->SetValue("12-b");
    d.txtNoInt->SetValue("3");
    d.txtColonia->SetValue("centro");
    d.txtCP->SetValue("20800");
    d.txtTelefono->SetValue("4491234567");
    d.txtFax->SetValue("4497654321");
    d.txtEmail->SetValue("ventas@obrien.mx");
    d.txtHorario->SetValue("9 a 18");
    d.txtLimiteCredito->SetValue("1,500");
    d.txtSaldoCredito->SetValue("250.5");
    d.txtDiasCredito->SetValue("30");
    EligeCuenta(d.cbCuentas[dlgProveedor::kProveedor0], "2105-01-001");
    EligeCuenta(d.cbCuentas[dlgProveedor::kCompras16], "5201-01-001");
    EligeCuenta(d.cbCuentas[dlgProveedor::kIva], "1102-01-001");
    d.txtObservaciones->SetValue("entrega los lunes");
  });
  CallLog log;
  Comando(&l, dlgProveedorGrid::kIdNuevo);
  EXPECT_EQ(hook.Boxes(), (Cajas{"Pregunta: Registrar ?", kRegistrado}));
  // Amounts travel with "." and no thousands commas.
  bool enviado = false;
  for (const std::string& s : log.sent)
    if (s.find("iproveedor(") != std::string::npos) {
      enviado = true;
      EXPECT_NE(s.find(",1500,250.5,30,'"), std::string::npos) << s;
    }
  EXPECT_TRUE(enviado);
  const std::string municipio = Scalar("select municipioid from municipio where nombre = 'CALVILLO'");
  EXPECT_EQ(Fila("SER'01", "tipo, razonsocial, rfc, nombre, contacto1, contacto2, estadoid, municipioid, calle, "
                           "noext, noint, colonia, cp, telefono, fax, email, horario, limitecredito, saldocredito, "
                           "diascredito, cuentaproveedor0, cuentaproveedorsubtotal, cuentacompras16, cuentaiva, "
                           "observaciones"),
            L("2|SERVICIOS O'BRIEN Y PEÑA, S.A.|SOB010101AB1|SERVICIOS OBRIEN|MARÍA LÓPEZ|JUAN PEREZ|1|") + municipio +
                "|MADERO|12-B|3|CENTRO|20800|4491234567|4497654321|VENTAS@OBRIEN.MX|9 A 18|1500.00|250.50|30|"
                "2105-01-001||5201-01-001|1102-01-001|ENTREGA LOS LUNES");
  // The cache the journal lines offer has it; the list shows it, unchosen.
  EXPECT_EQ(gProveedores.count("SER'01"), 1u);
  EXPECT_EQ(Claves(l.grid), (Textos{"ABA01", "ABA02", "PAP01", "SER'01"}));
  EXPECT_EQ(l.ProveedorElegido(), 0);
  EXPECT_EQ(gNivelTransaccion, 0);

  // Reopened: every value as typed (upper case), the figures formatted.
  const long id = Id("SER'01");
  {
    dlgProveedor d(nullptr, id);
    EXPECT_FALSE(d.txtClave->IsEnabled());
    EXPECT_EQ(d.txtClave->GetValue(), "SER'01");
    EXPECT_EQ(d.cbTipo->GetValue(), "2 = Prov de los 2");
    EXPECT_EQ(d.txtRazonSocial->GetValue(), W("SERVICIOS O'BRIEN Y PEÑA, S.A."));
    EXPECT_EQ(d.txtContacto1->GetValue(), W("MARÍA LÓPEZ"));
    EXPECT_EQ(d.cbEstado->GetValue(), "AGUASCALIENTES");
    EXPECT_EQ(d.cbMunicipio->GetValue(), "CALVILLO");
    EXPECT_EQ(d.txtCP->GetValue(), "20800");
    EXPECT_EQ(d.txtLimiteCredito->GetValue(), "1,500.00");
    EXPECT_EQ(d.txtSaldoCredito->GetValue(), "250.50");
    EXPECT_EQ(d.txtDiasCredito->GetValue(), "30");
    EXPECT_EQ(d.CuentaElegida(dlgProveedor::kProveedor0), "2105-01-001");
    EXPECT_EQ(d.cbCuentas[dlgProveedor::kProveedor0]->GetValue(), "2105-01-001 PROVEEDORES");
    EXPECT_EQ(d.CuentaElegida(dlgProveedor::kProveedorSubtotal), "");
    EXPECT_EQ(d.cbCuentas[dlgProveedor::kProveedorSubtotal]->GetValue(), "");
    EXPECT_EQ(d.CuentaElegida(dlgProveedor::kCompras16), "5201-01-001");
    EXPECT_EQ(d.CuentaElegida(dlgProveedor::kIva), "1102-01-001");
    EXPECT_EQ(d.txtObservaciones->GetValue(), "ENTREGA LOS LUNES");

    // F10 with nothing changed: no call, no box, the window stays.
    hook.records.clear();
    log.Clear();
    Comando(&d, dlgProveedor::kIdGuardar);
    EXPECT_TRUE(hook.records.empty());
    EXPECT_TRUE(log.sent.empty());
  }

  // An edit through the list: another state and municipality, type,
  // account and figures.
  l.txtClave->SetValue("SER");
  Clic(l.grid, 0);
  Captura([](dlgProveedor& d) {
    Elige(d.cbTipo, "1 = Prov de Gastos");
    d.txtRazonSocial->SetValue("SERVICIOS OBRIEN");
    Elige(d.cbEstado, "BAJA CALIFORNIA");
    EXPECT_EQ(d.cbMunicipio->FindString("CALVILLO"), wxNOT_FOUND);
    Elige(d.cbMunicipio, "TIJUANA");
    EligeCuenta(d.cbCuentas[dlgProveedor::kProveedorSubtotal], "2105-01-001");
    EligeCuenta(d.cbCuentas[dlgProveedor::kIva], "1101-01-001");
    d.txtLimiteCredito->SetValue("2500.75");
    d.txtSaldoCredito->SetValue("");
    d.txtDiasCredito->SetValue("");
  });
  hook.records.clear();
  log.Clear();
  Comando(&l, dlgProveedorGrid::kIdEditar);
  EXPECT_EQ(hook.Boxes(), (Cajas{"Pregunta: Registrar ?", kRegistrado}));
  EXPECT_EQ(Fila("SER'01", "tipo, razonsocial, estadoid, limitecredito, saldocredito, diascredito, "
                           "cuentaproveedorsubtotal, cuentaiva"),
            "1|SERVICIOS OBRIEN|2|2500.75|0.00|0|2105-01-001|1101-01-001");
  EXPECT_EQ(Count("from proveedor"), 5);
  EXPECT_STREQ(gProveedores.at("SER'01").razonsocial, "SERVICIOS OBRIEN");
}

TEST_F(ProveedoresVentanasTest, AStoredAccountTheCachedChartLacksSurvivesASave) {
  // 9999-99-999 was taken out of the chart after the supplier was saved;
  // 2105-01-001 is in the chart but not in this session's cache.
  Alta("HON01", "HONORARIOS SC", 1, "9999-99-999");
  Exec("UPDATE proveedor SET cuentaproveedor0 = '2105-01-001' WHERE clave = 'HON01'");
  ASSERT_EQ(gCatalogo.erase(Padded("2105-01-001")), 1u);
  dlgProveedor d(nullptr, Id("HON01"));
  EXPECT_EQ(d.cbCuentas[dlgProveedor::kIva]->GetValue(), W("9999-99-999 (no está en el catálogo)"));
  EXPECT_EQ(d.CuentaElegida(dlgProveedor::kIva), "9999-99-999");
  EXPECT_EQ(d.CuentaElegida(dlgProveedor::kProveedor0), "2105-01-001");
  EXPECT_EQ(d.CuentaElegida(dlgProveedor::kCompras0), "");
  d.txtRazonSocial->SetValue("HONORARIOS PROFESIONALES SC");
  EligeCuenta(d.cbCuentas[dlgProveedor::kCompras0], "5201-01-001");
  // The account that left the chart takes no postings: the save is refused
  // in words and the window keeps what was typed; with an account of the
  // chart in its place it goes through.
  Comando(&d, dlgProveedor::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), (Cajas{"Pregunta: Registrar ?",
                                 "Error: La cuenta 9999-99-999 (la cuenta \"Cuenta Iva\" del proveedor HON01) no "
                                 "existe en el catálogo de cuentas"}));
  EXPECT_EQ(Fila("HON01", "razonsocial, cuentaiva, cuentaproveedor0, cuentacompras0, cuentaproveedoriva"),
            "HONORARIOS SC|9999-99-999|2105-01-001||");
  hook.records.clear();
  EligeCuenta(d.cbCuentas[dlgProveedor::kIva], "1101-01-001");
  Comando(&d, dlgProveedor::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), (Cajas{"Pregunta: Registrar ?", kRegistrado}));
  EXPECT_EQ(Fila("HON01", "razonsocial, cuentaiva, cuentaproveedor0, cuentacompras0, cuentaproveedoriva"),
            "HONORARIOS PROFESIONALES SC|1101-01-001|2105-01-001|5201-01-001|");
}

TEST_F(ProveedoresVentanasTest, NoBoxTakesMoreThanItsColumnKeepsAndWhatItTakesIsStoredWhole) {
  dlgProveedor d(nullptr, -1);
  struct Caja {
    const char* que;
    wxTextCtrl* caja;
    size_t maximo;
  };
  // Where the window offers fewer characters than the record keeps (the
  // name: 100 of 103, the second contact: 100 of 101, the hours: 20 of 24)
  // the smaller wins.
  const Caja cajas[] = {
      {"clave", d.txtClave, 20},          {"razonsocial", d.txtRazonSocial, 255}, {"rfc", d.txtRFC, 20},
      {"nombre", d.txtNombre, 100},       {"contacto1", d.txtContacto1, 100},     {"contacto2", d.txtContacto2, 100},
      {"calle", d.txtCalle, 100},         {"noext", d.txtNoExt, 25},              {"noint", d.txtNoInt, 10},
      {"colonia", d.txtColonia, 100},     {"cp", d.txtCP, 5},                     {"telefono", d.txtTelefono, 25},
      {"fax", d.txtFax, 40},              {"email", d.txtEmail, 100},             {"horario", d.txtHorario, 20},
      {"observaciones", d.txtObservaciones, 512},
  };
  for (const Caja& c : cajas) {
    SCOPED_TRACE(c.que);
    EXPECT_EQ(Acepta(c.caja, c.maximo + 40), c.maximo);
  }
  EXPECT_EQ(Acepta(d.txtLimiteCredito, 30), static_cast<size_t>(kCaracteresImporte));
  EXPECT_EQ(Acepta(d.txtSaldoCredito, 30), static_cast<size_t>(kCaracteresImporte));
  EXPECT_EQ(Acepta(d.txtDiasCredito, 30), 4u);

  // Every box full: the row keeps every character.
  for (const Caja& c : cajas) c.caja->SetValue(wxString(c.maximo, 'X'));
  Comando(&d, dlgProveedor::kIdGuardar);
  ASSERT_EQ(hook.Boxes(), (Cajas{"Pregunta: Registrar ?", kRegistrado}));
  for (const Caja& c : cajas) {
    SCOPED_TRACE(c.que);
    EXPECT_EQ(Scalar(std::string("select length(") + c.que + ") from proveedor where clave = '" +
                     std::string(20, 'X') + "'"),
              std::to_string(c.maximo));
  }

  // A name longer than the box offers, stored by other means, shows whole
  // and is saved back whole.
  Exec("UPDATE proveedor SET nombre = repeat('N', 103) WHERE clave = 'ABA01'");
  hook.records.clear();
  dlgProveedor e(nullptr, Id("ABA01"));
  EXPECT_EQ(e.txtNombre->GetValue(), wxString(103, 'N'));
  e.txtRazonSocial->SetValue("ABARROTES LA ESQUINA");
  Comando(&e, dlgProveedor::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), (Cajas{"Pregunta: Registrar ?", kRegistrado}));
  EXPECT_EQ(Fila("ABA01", "razonsocial, length(nombre)"), "ABARROTES LA ESQUINA|103");
}

TEST_F(ProveedoresVentanasTest, TheRefusalsWriteNothing) {
  // A new supplier's form with one thing left out or wrong in each case.
  // The window refuses the first kind before it asks anything; the server
  // the second, after "Registrar ?".
  struct Caso {
    const char* que;
    const char* clave;
    const char* razonsocial;
    const char* limite;
    const char* saldo;
    const char* dias;
    bool servidor;
    const char* texto;  // the "Error" box, from its start
  };
  const Caso casos[] = {
      {"sin clave", "", "ACME", "", "", "", false, "No ha especificado la clave del proveedor"},
      {"sin razon social", "ACM01", "", "", "", "", false, "No ha especificado la razón social"},
      {"limite con coma decimal", "ACM01", "ACME", "12,5", "", "", false, "Limite Credito: El importe \"12,5\""},
      {"saldo con letras", "ACM01", "ACME", "", "abc", "", false, "Saldo Credito: El importe \"abc\""},
      {"limite con tres decimales", "ACM01", "ACME", "1.005", "", "", false, "Limite Credito: El importe \"1.005\""},
      {"dias con letras", "ACM01", "ACME", "", "", "12a", false, "Dias Credito: El número \"12a\""},
      {"dias negativos", "ACM01", "ACME", "", "", "-1", false, "Dias Credito: El número \"-1\""},
      {"clave en blanco", "   ", "ACME", "", "", "", true, "No ha especificado la clave del proveedor"},
      {"clave repetida", "aba01", "ACME", "", "", "", true, "Ya existe un proveedor con la clave ABA01"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.que);
    hook.records.clear();
    dlgProveedor d(nullptr, -1);
    d.txtClave->SetValue(caso.clave);
    d.txtRazonSocial->SetValue(caso.razonsocial);
    d.txtLimiteCredito->SetValue(caso.limite);
    d.txtSaldoCredito->SetValue(caso.saldo);
    d.txtDiasCredito->SetValue(caso.dias);
    CallLog log;
    Comando(&d, dlgProveedor::kIdGuardar);
    const Cajas boxes = hook.Boxes();
    ASSERT_EQ(boxes.size(), caso.servidor ? 2u : 1u);
    if (caso.servidor) {
      EXPECT_EQ(boxes[0], "Pregunta: Registrar ?");
    }
    const ModalRecord& error = hook.records.back();
    EXPECT_EQ(error.title, "Error");
    EXPECT_TRUE(error.style & wxICON_ERROR);
    EXPECT_TRUE(error.message.StartsWith(W(caso.texto))) << error.message;
    if (!caso.servidor) {
      EXPECT_TRUE(log.sent.empty());
    }
    EXPECT_EQ(Count("from proveedor"), 4);
    EXPECT_EQ(gNivelTransaccion, 0);
    // The form keeps what was typed.
    EXPECT_EQ(d.txtLimiteCredito->GetValue(), caso.limite);
    EXPECT_EQ(d.txtDiasCredito->GetValue(), caso.dias);
  }

  // "No" to "Registrar ?": nothing written; the same form is tried again
  // after the server's refusal, and saves once the key is free.
  hook.records.clear();
  dlgProveedor d(nullptr, -1);
  d.txtClave->SetValue("aba01");
  d.txtRazonSocial->SetValue("ACME");
  hook.Answer(wxID_NO);
  Comando(&d, dlgProveedor::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), (Cajas{"Pregunta: Registrar ?"}));
  Comando(&d, dlgProveedor::kIdGuardar);  // the key is taken
  d.txtClave->SetValue("ACM01");
  Comando(&d, dlgProveedor::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), (Cajas{"Pregunta: Registrar ?", "Pregunta: Registrar ?",
                                 "Error: Ya existe un proveedor con la clave ABA01", "Pregunta: Registrar ?",
                                 kRegistrado}));
  EXPECT_EQ(Count("from proveedor where clave = 'ACM01'"), 1);
  EXPECT_EQ(Count("from proveedor"), 5);

  // An id that no longer has a row opens an empty form that cannot be saved.
  hook.records.clear();
  dlgProveedor perdido(nullptr, 999999);
  EXPECT_FALSE(perdido.txtClave->IsEnabled());
  EXPECT_EQ(perdido.txtClave->GetValue(), "");
  perdido.txtRazonSocial->SetValue("OTRA");
  Comando(&perdido, dlgProveedor::kIdGuardar);
  EXPECT_EQ(hook.Boxes(), (Cajas{"Error: No ha especificado la clave del proveedor"}));
  EXPECT_EQ(Count("from proveedor"), 5);
}

}  // namespace
