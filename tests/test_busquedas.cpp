// The member search and the ledger-account search, driven through their
// fields, tools and grid.
#include <gtest/gtest.h>

#include <wx/grid.h>
#include <wx/textctrl.h>

#include "members_windows_fixture.h"
#include "shell/busqueda.h"
#include "shell/busqueda_cuenta.h"

namespace {

class BusquedaTest : public VentanasMiembrosTest {
 protected:
  // The rows the grid shows (key and paternal surname), empty rows left out.
  static std::vector<std::string> Filas(wxGrid* grid) {
    std::vector<std::string> out;
    for (int r = 0; r < grid->GetNumberRows(); ++r)
      if (!grid->GetCellValue(r, 0).IsEmpty() || !grid->GetCellValue(r, 2).IsEmpty())
        out.push_back((grid->GetCellValue(r, 0) + "|" + grid->GetCellValue(r, 2)).utf8_string());
    return out;
  }
  static void DobleClic(wxGrid* grid, int row) {
    wxGridEvent e(grid->GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, grid, row, 0);
    grid->GetEventHandler()->ProcessEvent(e);
  }
};

TEST_F(BusquedaTest, QuotesAccentsAndCaseFindTheMember) {
  gClaveCliente = "VIEJA";
  dlgBusqueda d(nullptr);
  // Opening empties the hand-back values and proposes the branch's prefix.
  EXPECT_TRUE(gClaveCliente.IsEmpty());
  EXPECT_EQ(d.clave->GetValue(), "SJ");
  EXPECT_EQ(d.grid->GetNumberRows(), 10);

  CallLog log;
  Comando(&d, 0);  // F2 with the prefix alone: only members with a key
  EXPECT_TRUE(log.Sent("select * from sbusquedacliente('SJ', '', '',' ', '');"));
  EXPECT_EQ(Filas(d.grid),
            std::vector<std::string>({W("SJ000101|MUÑOZ").utf8_string(), W("SJ000100|PÉREZ").utf8_string()}));
  EXPECT_EQ(d.grid->GetNumberRows(), 2);  // no stale rows of the empty grid

  // An apostrophe typed in lower case finds O'BRIEN; the key is left empty.
  d.clave->Clear();
  d.materno->SetValue("o'brien");
  Comando(&d, 0);
  EXPECT_EQ(Filas(d.grid), std::vector<std::string>({W("SJ000101|MUÑOZ").utf8_string()}));
  // Accents do not matter either way: "Perez" finds PÉREZ, "NUÑEZ" and
  // "nunez" find NÚÑEZ.
  d.materno->Clear();
  d.paterno->SetValue("Perez");
  Comando(&d, 0);
  EXPECT_EQ(Filas(d.grid), std::vector<std::string>({W("SJ000100|PÉREZ").utf8_string()}));
  for (const char* texto : {"NUÑEZ", "nunez"}) {
    d.paterno->SetValue(W(texto));
    Comando(&d, 0);
    EXPECT_EQ(Filas(d.grid), std::vector<std::string>({W("|NÚÑEZ").utf8_string()})) << texto;
  }
  // By given name, accent typed: "maría" finds MARÍA GUADALUPE.
  d.paterno->Clear();
  d.nombre->SetValue(W("maría"));
  Comando(&d, 0);
  ASSERT_EQ(Filas(d.grid).size(), 1u);

  // The double click hands the row back: the name is paternal, maternal and
  // given names joined by single blanks.
  DobleClic(d.grid, 0);
  EXPECT_EQ(gClaveCliente, "SJ000100");
  EXPECT_EQ(gNombreCliente, W("PÉREZ LÓPEZ MARÍA GUADALUPE"));
  EXPECT_EQ(gPaternoCliente, W("PÉREZ"));
  EXPECT_EQ(gMaternoCliente, W("LÓPEZ"));
  EXPECT_EQ(gNombresCliente, W("MARÍA GUADALUPE"));
  EXPECT_EQ(d.grid->GetCellValue(0, 5), "SOCIO ACTIVO");
}

TEST_F(BusquedaTest, GridGrowsShrinksAndAMissingMaternalSurnameKeepsItsBlank) {
  for (int i = 0; i < 12; ++i)
    Exec("INSERT INTO cliente(sucursalid, promotor, medioseenteroid, motivoingresoid, municipionacimientoid, "
         "estadonacimientoid, tipoclienteid, personaid, estatusclienteid, localidadid, coloniaid, municipioid, "
         "estadoid, ocupacionid, clave, nombre, paterno) VALUES (1, 'ADM', 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, "
         "'SJ9" + std::to_string(100 + i) + "', 'PEDRO', 'ZAPATA')");
  dlgBusqueda d(nullptr);
  d.paterno->SetValue("zapata");
  Comando(&d, 0);
  EXPECT_EQ(Filas(d.grid).size(), 12u);
  EXPECT_EQ(d.grid->GetNumberRows(), 12);
  d.clave->SetValue("SJ9105");
  Comando(&d, 0);
  EXPECT_EQ(Filas(d.grid), std::vector<std::string>({"SJ9105|ZAPATA"}));
  EXPECT_EQ(d.grid->GetNumberRows(), 1);
  DobleClic(d.grid, 0);
  EXPECT_EQ(gNombreCliente, "ZAPATA  PEDRO");  // two blanks where the maternal surname is missing
}

TEST_F(BusquedaTest, ClosingWithoutAChoiceLeavesTheValuesEmpty) {
  dlgBusqueda d(nullptr);
  Comando(&d, 0);
  d.Close();
  EXPECT_TRUE(gClaveCliente.IsEmpty());
  EXPECT_TRUE(gNombreCliente.IsEmpty());
  EXPECT_TRUE(gGrupoCliente.IsEmpty());
}

TEST_F(BusquedaTest, AccountSearchMarksPostingAccountsAndKeepsTheLastChoice) {
  gCuentaContable = "ANTERIOR";
  dlgBusquedaCuenta d(nullptr);
  EXPECT_EQ(gCuentaContable, "ANTERIOR");  // not emptied by opening
  EXPECT_EQ(d.grid->GetNumberRows(), gTotalesCatalogo[kTotalCatalogo]);
  EXPECT_EQ(Acepta(d.cuenta), 99u);

  // Enter before any row was clicked: no account.
  wxKeyEvent enter(wxEVT_KEY_DOWN);
  enter.m_keyCode = WXK_RETURN;
  d.ProcessWindowEvent(enter);
  EXPECT_TRUE(gCuentaContable.IsEmpty());

  // By the beginning of the account number.
  const std::string caja = Scalar("select btrim(cuenta) from catalogo where tipo = 1 order by cuenta limit 1");
  const std::string nombre = Scalar("select nombre from catalogo where btrim(cuenta) = '" + caja + "'");
  d.cuenta->SetValue(wxString::FromUTF8(caja));
  Comando(&d, 0);
  ASSERT_GE(d.grid->GetNumberRows(), 1);
  EXPECT_EQ(d.grid->GetCellValue(0, 0).Trim(), wxString::FromUTF8(caja));
  EXPECT_EQ(d.grid->GetCellValue(0, 1), "*");
  EXPECT_EQ(d.grid->GetCellValue(0, 2), FromLatin1(nombre));
  // A summary account shows a blank in "A".
  const std::string acumulable = Scalar("select btrim(cuenta) from catalogo where tipo = 0 order by cuenta limit 1");
  d.cuenta->SetValue(wxString::FromUTF8(acumulable));
  Comando(&d, 0);
  EXPECT_EQ(d.grid->GetCellValue(0, 1), " ");
  const int filas = d.grid->GetNumberRows();

  // A pattern nobody has leaves no stale row.
  d.cuenta->SetValue("no existe esta cuenta");
  Comando(&d, 0);
  EXPECT_EQ(d.grid->GetNumberRows(), 0);
  d.cuenta->SetValue(wxString::FromUTF8(acumulable));
  Comando(&d, 0);
  EXPECT_EQ(d.grid->GetNumberRows(), filas);

  // A click chooses the row, the double click hands it back.
  wxGridEvent clic(d.grid->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, d.grid, 0, 0);
  d.grid->GetEventHandler()->ProcessEvent(clic);
  wxGridEvent doble(d.grid->GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, d.grid, 0, 0);
  d.grid->GetEventHandler()->ProcessEvent(doble);
  EXPECT_EQ(gCuentaContable.Trim(), wxString::FromUTF8(acumulable));
}

}  // namespace
