// The prevention desk's report windows: the operations reported to the
// authority (relevant, unusual, worrying) with their layout file, the cash
// operations above the thresholds and the loan recoveries. The windows only
// pass the branch and the dates and show what comes back, so each test puts
// a stand-in of the stored function in front of them with the values it
// needs (the functions themselves are tested with their own fixtures).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/html/helpctrl.h>
#include <wx/odcombo.h>
#include <wx/toolbar.h>

#include "../bureaus/buro_ventanas_fixture.h"
#include "../enlaces_ventana.h"
#include "prevention/reportes_autoridad.h"
#include "prevention/reportes_efectivo.h"
#include "shell/help.h"

namespace {

class ReportesPrevencionTest : public BuroVentanaTest {
 protected:
  void SetUp() override {
    SetUpConPrestamo("P-PLD");
    // The prevention parameters: row 1, the supervisor's key and the
    // entity's.
    Exec("delete from parametropld");
    Exec("insert into parametropld(parametropldid, claveorganosupervisor, claveentidad) values (1, '00123', '29-001')");
    log.Clear();
  }
  // A stand-in for a report function over (branch, from, to): `columnas`
  // its result, `cuerpo` a SQL query over p_sucursalid, p_desde, p_hasta.
  void Sustituye(const std::string& nombre, const std::string& columnas, const std::string& cuerpo) {
    Exec("drop function if exists " + nombre + "(integer, date, date)");
    Exec(L(("create function " + nombre + "(p_sucursalid integer, p_desde date, p_hasta date) returns table(" +
            columnas + ") language sql as $$ " + cuerpo + " $$")
               .c_str()));
  }
  static std::vector<std::string> Lineas(const std::string& bytes) {
    std::vector<std::string> out;
    size_t inicio = 0;
    for (size_t fin; (fin = bytes.find("\r\n", inicio)) != std::string::npos; inicio = fin + 2)
      out.push_back(bytes.substr(inicio, fin - inicio));
    EXPECT_EQ(inicio, bytes.size()) << "every line ends in CR LF";
    return out;
  }
};

const char kEncabezadoAutoridad[] =
    "TIPO DE REPORTE|PERIODO DEL REPORTE|FOLIO|ORGANO SUPERVISOR|CLAVE DEL SUJETO OBLIGADO|LOCALIDAD|SUCURSAL|"
    "TIPO DE OPERACION|INSTRUMENTO MONETARIO|"
    "NUMERO DE CUENTA, CONTRATO, OPERACION, POLIZA O NUMERO DE SEGURIDAD SOCIAL|MONTO|MONEDA|"
    "FECHA DE LA OPERACION|FECHA DE DETECCION DE LA OPERACION|NACIONALIDAD|TIPO DE PERSONA|"
    "RAZON SOCIAL O DENOMINACION|NOMBRE|APELLIDO PATERNO|APELLIDO MATERNO|RFC|CURP|"
    "FECHA NACIMIENTO O CONSTITUCION|DOMICILIO|COLONIA|CIUDAD O POBLACION|TELEFONO OFICINA/PARTICULAR|"
    "ACTIVIDAD ECONOMICA|AGENTE O APODERADO DE SEGUROS Y/O FIANZAS NOMBRE|APELLIDO PATERNO|APELLIDO MATERNO|"
    "RFC|CURP|CONSECUTIVO DE CUENTASY/O PERSONAS RELACIONADAS|"
    "NUMERO DE CUENTA, CONTRATO, OPERACION, POLIZA O NUMERO DE SEGURIDAD SOCIAL|CLAVE DEL SUJETO OBLIGADO|"
    "NOMBRE DEL TITULAR DE LA CUENTA O DE LA PERSONA RELACIONADA|APELLIDO PATERNO|APELLIDO MATERNO|"
    "DESCRIPCION DE LA OPERACION|"
    "RAZONES POR LAS QUE EL ACTO U OPERACION SE CONSIDERA INUSUAL O INTERNA PREOCUPANTE";

// The seven windows as a table: how to open one, what it shows and what
// each of its ids and keys reaches.
struct Ventana {
  const char* nombre;
  std::function<ReportFrame*()> abre;
  const char* titulo;
  std::vector<const char*> etiquetas;  // the filter cells' labels, in order
  int sucursal, inicial, final_;       // the filters' ids
  std::vector<std::pair<int, const char*>> herramientas;
  int columnas, anchoGrid;
  const char* funcion;  // the report's stored function
  const char* archivo;  // its "|" export
  const char* encabezado;
  int ayuda;                  // F1's command; F2 sends the first tool's
  int layout;                 // 0: none
  const char* funcionLayout;  // its stored function
};

std::vector<Ventana> Ventanas() {
  const std::vector<std::pair<int, const char*>> autoridad = {
      {10007, " F2-Actualizar"}, {10005, " CSV"}, {10006, " LAYOUT"}};
  const std::vector<std::pair<int, const char*>> efectivo = {{10006, " F2-Actualizar"}, {10005, " CSV"}};
  const char* const cinco = "     Fecha Inicial:";
  const char* const fin = "     Fecha Final:";
  const char* const monto = "CLAVE|NOMBRE|FECHA|MONTO";
  return {
      {"ROPI", [] { return new dlgROPI(nullptr); }, "Reporte de operaciones inusuales",
       {"Sucursal:", "Fecha Inicial:", fin}, 10008, 10009, 10010, autoridad, 41, 1130, "ropi", "ropi.csv",
       kEncabezadoAutoridad, 10011, 10006, "ropilayout"},
      {"ROPP", [] { return new dlgROPP(nullptr); }, "Reporte de operaciones preocupantes",
       {"Sucursal:", cinco, fin}, 10008, 10009, 10010, autoridad, 41, 1130, "ropp", "ropp.csv",
       kEncabezadoAutoridad, 10011, 10006, "ropplayout"},
      {"ROPR", [] { return new dlgROPR(nullptr); }, "Reporte de operaciones relevantes",
       {"Sucursal:", cinco, fin}, 10008, 10009, 10010, autoridad, 41, 1130, "ropr", "ropr.csv",
       kEncabezadoAutoridad, 10011, 10006, "roprlayout"},
      {"Efectivo", [] { return new dlgREfectivoPFPLD(nullptr); },
       "Reporte de efectivo fisicas y morales 300,000.00 y 500,000.00", {"Sucursal:", cinco, fin}, 10007, 10008,
       10009, efectivo, 4, 780, "refectivopfpld", "refectivopfpld.csv", monto, 10010, 0, ""},
      {"Mayor", [] { return new dlgREfectivoPFPLDMayor(nullptr); },
       "Reporte de efectivo fisicas y morales mayor 1,000,000.00", {"Sucursal:", cinco, fin}, 10007, 10008, 10009,
       efectivo, 4, 780, "refectivopfpldmayor", "refectivopfpldmayor.csv", monto, 10010, 0, ""},
      {"Ext", [] { return new dlgREfectivoPFPLDExt(nullptr); }, "Reporte de efectivo fisicas y morales mayor 500.00 dls",
       {"Sucursal:", cinco, fin}, 10007, 10008, 10009, efectivo, 4, 780, "refectivopfpldext", "refectivopfpldext.csv",
       monto, 10010, 0, ""},
      {"Recuperacion", [] { return new dlgRRecuperacionPLD(nullptr); }, "Reporte de recuperacion PLD",
       {"Sucursal:", " ", " ", "Fecha Inicial:", "Fecha Final:"}, 10007, 10008, 10009, efectivo, 15, 1130,
       "rrecuperacionpld", "recuperacionpld.csv",
       "FECHA|NOMBRE|NUMERO DE CONTRATO|LINEA|MONTO DEL ABONO|TIPO DE OPERACION|MONEDA|CHEQUE (M.N.)|BANCO|"
       "TRANSFERENCIA|BANCO|EFECTIVO|CHEQUE (DLS)|TIPO DE CAMBIO|BANCO",
       10010, 0, ""},
  };
}

// Each window as its report gives it, and each id or key sent to it
// reaching its command: " CSV" writes the header alone before any refresh
// (and asks nothing of the server), F1 opens help section 261, F2 sends the
// report's call with the branch box's id and the two dates, " LAYOUT" the
// layout's call and saves its text. F1 and F2 are the only keys; Enter and
// a pick in the branch box write their trace lines and ask nothing; a click
// on a cell keeps its row.
TEST_F(ReportesPrevencionTest, CadaVentanaLlevaSusValoresYCadaComandoLlegaASuDestino) {
  ASSERT_TRUE(wxCopyFile(VESKO_AYUDA_ZIP, folder.File("ayuda.zip")));
  InitHelp();
  for (const Ventana& v : Ventanas()) {
    SCOPED_TRACE(v.nombre);
    std::unique_ptr<ReportFrame> d(v.abre());
    EXPECT_EQ(d->GetTitle(), v.titulo);
    EXPECT_EQ(EtiquetasFiltro(d.get()), std::vector<std::string>(v.etiquetas.begin(), v.etiquetas.end()));
    EXPECT_EQ(d->BranchBox()->GetId(), v.sucursal);
    EXPECT_EQ(d->BranchText(), "MATRIZ");
    EXPECT_EQ(d->Picker(0)->GetId(), v.inicial);
    EXPECT_EQ(d->Picker(1)->GetId(), v.final_);
    // A separator between each two tools, none after the last.
    ASSERT_EQ(d->toolbar->GetToolsCount(), 2 * v.herramientas.size() - 1);
    for (size_t i = 0; i < v.herramientas.size(); ++i) {
      EXPECT_EQ(d->toolbar->GetToolPos(v.herramientas[i].first), static_cast<int>(2 * i));
      EXPECT_EQ(d->toolbar->FindById(v.herramientas[i].first)->GetLabel(), v.herramientas[i].second);
    }
    EXPECT_EQ(d->toolbar->GetToolShortHelp(v.herramientas[0].first), "Actualizar");
    ASSERT_EQ(d->grid->GetNumberCols(), v.columnas);
    // The report's widths; a table that fits the screen only when its
    // columns give up what they hold beyond their titles shows them all.
    int suma = 0;
    for (int c = 0; c < v.columnas; ++c) suma += d->grid->GetColSize(c);
    for (int c = 0; c < v.columnas; ++c)
      EXPECT_TRUE(d->grid->GetColSize(c) >= 100 || suma < d->grid->GetSize().x) << c << " " << suma;
    EXPECT_FALSE(d->grid->IsEditable());
    EXPECT_LE(d->GetSize().x, 1366);
    EXPECT_LE(d->GetSize().y, 768);

    Comando(d.get(), v.herramientas[1].first);
    EXPECT_EQ(Leido(folder.File(v.archivo)), std::string(v.encabezado) + "\r\n");
    EXPECT_EQ(opener.opened.back(), folder.File(v.archivo));
    EXPECT_TRUE(log.sent.empty());

    EXPECT_EQ(Tecla(d.get(), WXK_F1), v.ayuda);
    EXPECT_EQ(Tecla(d.get(), WXK_F2), v.herramientas[0].first);
    for (int otra : {int(WXK_F3), int(WXK_F5), int(WXK_RETURN)}) EXPECT_EQ(Tecla(d.get(), otra), -1) << otra;
    log.Clear();
    EXPECT_TRUE(Enter(d->grid));
    wxCommandEvent eleccion(wxEVT_COMBOBOX, v.sucursal);
    eleccion.SetEventObject(d->BranchBox());
    d->BranchBox()->GetEventHandler()->ProcessEvent(eleccion);
    EXPECT_EQ(log.traced, (std::vector<std::string>{"return presionado", "Sucursal"}));
    EXPECT_TRUE(log.sent.empty());
    bool pasada = false;
    Clic(d->grid, wxEVT_GRID_CELL_LEFT_CLICK, 2, 1, &pasada);
    EXPECT_TRUE(pasada);
    EXPECT_EQ(d->filaSeleccionada, 2);

    Comando(d.get(), Tecla(d.get(), WXK_F1));
    ASSERT_NE(gAyuda->GetFrame(), nullptr);
    EXPECT_TRUE(gAyuda->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage().Contains("s261.html"));

    // F2 with <CONSOLIDADO> and a range.
    d->BranchBox()->SetSelection(0);
    Fecha(d->Picker(0), 2019, 1, 1);
    Fecha(d->Picker(1), 2019, 3, 20);
    Comando(d.get(), Tecla(d.get(), WXK_F2));
    EXPECT_TRUE(log.Sent(std::string("select * from ") + v.funcion + "(0,'2019-01-01', '2019-03-20');"));
    EXPECT_TRUE(log.Traced("Actualizando datos"));
    EXPECT_TRUE(modal.records.empty()) << modal.Boxes().front();
    if (v.layout) {
      Sustituye(v.funcionLayout, "texto text", "select 'R;1'");
      chooser.answers = {folder.File("layout.txt")};
      Comando(d.get(), v.layout);
      EXPECT_TRUE(log.Sent(std::string("select * from ") + v.funcionLayout + "(0,'2019-01-01', '2019-03-20');"));
      EXPECT_EQ(Leido(folder.File("layout.txt")), "R;1\r\n");
    }
    log.Clear();
    modal.records.clear();
  }
  CloseHelp();
}

// The layout file's default name and the save dialog's filter: the
// report's digit, the entity key, the end date (year less 2000, month and,
// but for the relevant operations, day) and characters 3 to 5 of the
// supervisor's key; the start date plays no part.
TEST_F(ReportesPrevencionTest, ElNombreDelLayoutSaleDeLosParametrosYLaFechaFinal) {
  struct Caso {
    std::function<ReportFrame*()> abre;
    const char* funcion;
    int anio, mes, dia;
    const char* entidad;
    const char* organo;
    const char* nombre;
    const char* filtro;
  };
  const std::vector<Caso> casos = {
      {[] { return new dlgROPI(nullptr); }, "ropilayout", 2019, 3, 20, "29-001", "00123", "229-001190320.123",
       "123 Archivos (*.123)|*.123"},
      {[] { return new dlgROPP(nullptr); }, "ropplayout", 2019, 3, 20, "29-001", "00123", "329-001190320.123",
       "123 Archivos (*.123)|*.123"},
      {[] { return new dlgROPR(nullptr); }, "roprlayout", 2019, 3, 20, "29-001", "00123", "129-0011903.123",
       "123 Archivos (*.123)|*.123"},
      {[] { return new dlgROPI(nullptr); }, "ropilayout", 2024, 12, 5, "ENT", "ABCD", "2ENT241205.CD",
       "CD Archivos (*.CD)|*.CD"},  // a 4-character key: a 2-character extension
      {[] { return new dlgROPR(nullptr); }, "roprlayout", 2019, 3, 31, "ENT", "AB", "1ENT1903.",
       " Archivos (*.)|*."},  // a 2-character key: none
      {[] { return new dlgROPP(nullptr); }, "ropplayout", 1999, 12, 31, "X", "001002", "3X-11231.100",
       "100 Archivos (*.100)|*.100"},  // before 2000 the year part is negative
  };
  for (const char* f : {"ropilayout", "ropplayout", "roprlayout"}) Sustituye(f, "texto text", "select 'R'");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Exec(std::string("update parametropld set claveentidad = '") + c.entidad + "', claveorganosupervisor = '" +
         c.organo + "'");
    std::unique_ptr<ReportFrame> d(c.abre());
    Fecha(d->Picker(0), 2018, 7, 9);
    Fecha(d->Picker(1), c.anio, c.mes, c.dia);
    chooser.answers = {wxString()};
    Comando(d.get(), ReportesAutoridadIds::kIdLayout);
    EXPECT_EQ(chooser.proposed.back(), wxString(c.nombre));
    EXPECT_EQ(chooser.filters.back(), wxString(c.filtro));
    EXPECT_EQ(chooser.asked.back(), "Seleccione el Archivo");
    EXPECT_TRUE(modal.records.empty());
  }
}

// Without the prevention parameters the layout has no name: the user is
// told to capture them, and nothing is asked of the server or written. An
// empty answer says no file was written, without a save dialog. The call
// goes with the branch the box shows when the command runs, not the one of
// the last refresh.
TEST_F(ReportesPrevencionTest, ElLayoutPideLosParametrosRechazaUnaRespuestaVaciaYUsaLaSucursalElegida) {
  Sustituye("ropi", "a text", "select 'x' where false");
  // A text for all branches; for the head office an empty answer.
  Sustituye("ropilayout", "texto text", "select 'R;' || p_sucursalid where p_sucursalid = 0");
  const auto llamoLayout = [&] {
    for (const std::string& s : log.sent)
      if (s.find("ropilayout") != std::string::npos) return true;
    return false;
  };
  dlgROPI d(nullptr);
  Fecha(d.Picker(0), 2024, 3, 1);
  Fecha(d.Picker(1), 2024, 3, 31);

  Exec("delete from parametropld");
  Comando(&d, dlgROPI::kIdLayout);
  EXPECT_EQ(modal.Boxes(), std::vector<std::string>{"Error: Capture los parámetros de prevención"});
  EXPECT_FALSE(llamoLayout());
  EXPECT_TRUE(chooser.asked.empty());
  Exec("insert into parametropld(parametropldid, claveorganosupervisor, claveentidad) values (1, '00123', 'E')");

  // Refreshed with the head office, whose answer is empty: said, and no
  // file asked for.
  Comando(&d, dlgROPI::kIdActualizar);
  EXPECT_TRUE(log.Sent("select * from ropi(1,'2024-03-01', '2024-03-31');"));
  modal.records.clear();
  Comando(&d, dlgROPI::kIdLayout);
  EXPECT_TRUE(log.Sent("select * from ropilayout(1,'2024-03-01', '2024-03-31');"));
  EXPECT_EQ(modal.Boxes(),
            std::vector<std::string>{"Error: La consulta no devolvió datos: no se generó el archivo 2E240331.123."});
  EXPECT_TRUE(chooser.asked.empty());

  // All branches picked after the refresh: the layout asks for them.
  d.BranchBox()->SetSelection(0);
  modal.records.clear();
  chooser.answers = {folder.File("2E240331.123")};
  Comando(&d, dlgROPI::kIdLayout);
  EXPECT_TRUE(log.Sent("select * from ropilayout(0,'2024-03-01', '2024-03-31');"));
  EXPECT_EQ(Leido(folder.File("2E240331.123")), "R;0\r\n");
  EXPECT_TRUE(modal.records.empty());
}

// ROPI shows its 41 columns as the server gives them (amounts and dates
// untouched, a null as an empty cell), and "ropi.csv" holds the header of
// 959 characters and one line per row.
TEST_F(ReportesPrevencionTest, RopiLlenaSus41ColumnasYSuArchivo) {
  std::string columnas, fila1, fila2;
  for (int c = 0; c < 41; ++c) {
    const std::string n = std::to_string(c);
    columnas += (c ? ", c" : "c") + n + " text";
    fila1 += (c ? ", '" : "'") + std::string(c == 10 ? "150000.00" : c == 12 ? "20240305" : "a" + n) + "'";
    fila2 += c == 40 ? ", null" : (c ? ", 'b" : "'b") + n + "'";
  }
  Sustituye("ropi", columnas, "values (" + fila1 + "), (" + fila2 + ")");
  dlgROPI d(nullptr);
  Comando(&d, dlgROPI::kIdActualizar);
  ASSERT_TRUE(modal.records.empty()) << modal.Boxes().front();
  ASSERT_EQ(d.grid->GetNumberRows(), 2);
  EXPECT_EQ(d.grid->GetCellValue(0, 10), "150000.00");
  EXPECT_EQ(d.grid->GetCellValue(0, 12), "20240305");
  EXPECT_EQ(d.grid->GetCellValue(0, 40), "a40");
  EXPECT_EQ(d.grid->GetCellValue(1, 40), "");
  EXPECT_EQ(d.grid->GetColLabelValue(9),
            "Numero de cuenta, contrato, operacion, poliza o numero de seguridad social");
  EXPECT_EQ(d.grid->GetColLabelValue(28), "Agente apoderado de seguros y/o fianzas nombr");

  Comando(&d, dlgROPI::kIdCsv);
  const std::vector<std::string> lineas = Lineas(Leido(folder.File("ropi.csv")));
  ASSERT_EQ(lineas.size(), 3u);
  EXPECT_EQ(lineas[0].size(), 959u);
  EXPECT_EQ(lineas[0], kEncabezadoAutoridad);
  std::string esperada;
  for (int c = 0; c < 41; ++c) esperada += (c ? "|" : "") + std::string(c == 40 ? "" : "b" + std::to_string(c));
  EXPECT_EQ(lineas[2], esperada);
}

// The cash reports: the amount with cents and thousands commas, red below
// zero, an empty one as 0.00; the date (yyyy-mm-dd from the server) day
// first, left-aligned, in the table and the file.
TEST_F(ReportesPrevencionTest, ElEfectivoMuestraImportesConComasYNegativosEnRojo) {
  Sustituye("refectivopfpld", "clave text, nombre text, fecha text, monto numeric",
            "values ('SJ000100', 'PEÑA', '2024-03-05', 1234567.5), ('SJ000101', 'B', '2024-03-06', -1500),"
            " ('SJ000102', 'C', '2024-03-07', null)");
  dlgREfectivoPFPLD d(nullptr);
  Comando(&d, dlgREfectivoPFPLD::kIdActualizar);
  ASSERT_EQ(d.grid->GetNumberRows(), 3);
  EXPECT_EQ(d.grid->GetCellValue(0, 2), "05/03/2024");
  EXPECT_EQ(d.grid->GetCellValue(0, 3), "1,234,567.50");
  EXPECT_EQ(d.grid->GetCellValue(1, 3), "-1,500.00");
  EXPECT_EQ(d.grid->GetCellValue(2, 3), "0.00");
  EXPECT_EQ(d.grid->GetCellTextColour(1, 3), wxColour(255, 0, 0));
  EXPECT_NE(d.grid->GetCellTextColour(0, 3), wxColour(255, 0, 0));
  int h = 0, v = 0;
  d.grid->GetCellAlignment(0, 3, &h, &v);
  EXPECT_EQ(h, wxALIGN_RIGHT);
  d.grid->GetCellAlignment(0, 2, &h, &v);
  EXPECT_EQ(h, wxALIGN_LEFT);
  Comando(&d, dlgREfectivoPFPLD::kIdCsv);
  EXPECT_EQ(Leido(folder.File("refectivopfpld.csv")),
            L("CLAVE|NOMBRE|FECHA|MONTO\r\nSJ000100|PEÑA|05/03/2024|1,234,567.50\r\n"
              "SJ000101|B|06/03/2024|-1,500.00\r\nSJ000102|C|07/03/2024|0.00\r\n"));

  // The foreign-currency report shows its dates the same way.
  Sustituye("refectivopfpldext", "clave text, nombre text, fecha text, monto numeric",
            "values ('SJ000100', 'PEÑA', '2026-12-14', 612.5)");
  dlgREfectivoPFPLDExt ext(nullptr);
  Comando(&ext, dlgREfectivoPFPLDExt::kIdActualizar);
  ASSERT_EQ(ext.grid->GetNumberRows(), 1);
  EXPECT_EQ(ext.grid->GetCellValue(0, 2), "14/12/2026");
  Comando(&ext, dlgREfectivoPFPLDExt::kIdCsv);
  EXPECT_EQ(Leido(folder.File("refectivopfpldext.csv")),
            L("CLAVE|NOMBRE|FECHA|MONTO\r\nSJ000100|PEÑA|14/12/2026|612.50\r\n"));
}

// The recovery report's date column: a date as dd/mm/yyyy, a longer value
// by its first ten characters when they are a date, anything else as it
// came, none as one blank; the name right-aligned; the file writes what the
// grid shows (the blank date a blank field).
TEST_F(ReportesPrevencionTest, LaRecuperacionMuestraLaFechaComoDiaMesAnio) {
  std::string resto;
  for (int c = 1; c < 15; ++c) resto += ", 'v" + std::to_string(c) + "'";
  std::string columnas = "fecha text";
  for (int c = 1; c < 15; ++c) columnas += ", c" + std::to_string(c) + " text";
  Sustituye("rrecuperacionpld", columnas,
            "values ('2024-03-05'" + resto + "), ('2024-03-06 10:30:00'" + resto + "), ('2024-1X-05 sin fecha'" +
                resto + "), (''" + resto + ")");
  dlgRRecuperacionPLD d(nullptr);
  Comando(&d, dlgRRecuperacionPLD::kIdActualizar);
  ASSERT_EQ(d.grid->GetNumberRows(), 4);
  EXPECT_EQ(d.grid->GetCellValue(0, 0), "05/03/2024");
  EXPECT_EQ(d.grid->GetCellValue(1, 0), "06/03/2024");
  EXPECT_EQ(d.grid->GetCellValue(2, 0), "2024-1X-05 sin fecha");
  EXPECT_EQ(d.grid->GetCellValue(3, 0), " ");
  int h = 0, v = 0;
  d.grid->GetCellAlignment(0, 1, &h, &v);
  EXPECT_EQ(h, wxALIGN_RIGHT);
  Comando(&d, dlgRRecuperacionPLD::kIdCsv);
  const std::vector<std::string> lineas = Lineas(Leido(folder.File("recuperacionpld.csv")));
  ASSERT_EQ(lineas.size(), 5u);
  EXPECT_EQ(lineas[1], "05/03/2024|v1|v2|v3|v4|v5|v6|v7|v8|v9|v10|v11|v12|v13|v14");
  EXPECT_EQ(lineas[2].substr(0, 11), "06/03/2024|");
  EXPECT_EQ(lineas[4], " |v1|v2|v3|v4|v5|v6|v7|v8|v9|v10|v11|v12|v13|v14");
}

}  // namespace
