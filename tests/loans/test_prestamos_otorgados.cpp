// The loans granted window driven through its controls, over a function of
// the test's own in place of rprestamos (the rows are the test's: the
// window's work is to send its filters, show the rows and export them): the
// call the server receives, the table, the "|" file's bytes, the text
// pdftotext reads from the PDF, and the member key boxes' search tools.
#include <gtest/gtest.h>

#include <wx/odcombo.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <string>
#include <vector>

#include "../members_windows_fixture.h"
#include "../test_report_helpers.h"
#include "loans/prestamos_otorgados.h"
#include "shell/busqueda.h"
#include "shell/filtros_reporte.h"
#include "table/table_control.h"

namespace {

using Lineas = std::vector<std::string>;
using D = dlgPrestamosGrid;

class PrestamosOtorgadosVentanaTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    // The report gives the rows of otorgadosprueba in their order, and
    // refuses a period that starts before 2000.
    Exec("CREATE TABLE otorgadosprueba(orden serial, clave text, nombre text, noprestamo text, entrega date, "
         "vence date, monto numeric, promotor text, estatus text, producto text, garantia text, destino text)");
    Exec("DROP FUNCTION rprestamos(integer, date, date, text, text, text, integer, text)");
    Exec(L("CREATE FUNCTION rprestamos(p_sucursalid integer, p_fechainicial date, p_fechafinal date, "
           "p_clavede text, p_clavea text, p_producto text, p_estatus integer, p_promotor text) "
           "RETURNS TABLE(clave text, nombre text, noprestamo text, fechaentrega date, fechavencimiento date, "
           "monto numeric, promotor text, estatus text, producto text, garantia text, destino text, extra text) "
           "LANGUAGE plpgsql AS $$ BEGIN "
           "IF p_fechainicial < DATE '2000-01-01' THEN RAISE EXCEPTION 'No hay préstamos antes del año 2000'; "
           "END IF; RETURN QUERY SELECT o.clave, o.nombre, o.noprestamo, o.entrega, o.vence, o.monto, "
           "o.promotor, o.estatus, o.producto, o.garantia, o.destino, 'X'::text FROM otorgadosprueba o "
           "ORDER BY o.orden; END $$"));
    wxCopyFile(wxString(VESKO_SOURCE_DIR) + "/assets/vesko.png", wxString::FromUTF8(WorkFile("vesko.png")));
    log.Clear();
  }
  void DosPrestamos() {
    Exec(L("INSERT INTO otorgadosprueba(clave, nombre, noprestamo, entrega, vence, monto, promotor, estatus, "
           "producto, garantia, destino) VALUES "
           "('SJ000100', 'PEÑA | HIJOS', 'IND-0001', '2019-03-20', '2019-09-20', -1500, 'ADM', 'VIGENTE', "
           "'INDIVIDUAL', 'PRENDARIA', 'COMPRA DE GANADO'), "
           "('SJ000200', 'ÓSCAR RUIZ', 'IND-0002', NULL, NULL, 0, 'AB1', 'SOLICITUD', 'INDIVIDUAL', '', '')"));
  }
  static wxOwnerDrawnComboBox* Lista(ReportFrame& f, int id) {
    return dynamic_cast<wxOwnerDrawnComboBox*>(f.Control(id));
  }
  static CajaClave* Caja(ReportFrame& f, int id) { return dynamic_cast<CajaClave*>(f.Control(id)); }
  static void Busca(CajaClave* caja, int id) {
    wxCommandEvent e(wxEVT_TOOL, id);
    caja->barra->GetEventHandler()->ProcessEvent(e);
  }
  static std::string Hoy() { return Fecha::Today().iso; }

  RecordingOpener opener;
  CallLog log;
};

// A new window: today in both pickers, the login branch, the three lists
// empty and nothing asked. Untouched lists send '' and -1; "<TODOS>" sends
// '<TODOS>' and 0; the last status entry its position after the statuses;
// the keys go as typed.
TEST_F(PrestamosOtorgadosVentanaTest, TheFiltersReachTheCallAsChosen) {
  D d(nullptr);
  EXPECT_EQ(d.GetTitle(), wxString::FromUTF8("Reporte de préstamos"));
  EXPECT_EQ(d.BranchText(), "MATRIZ");
  EXPECT_EQ(d.ReadPickerDate(0).iso, Hoy());
  EXPECT_EQ(d.ReadPickerDate(1).iso, Hoy());
  ASSERT_EQ(d.grid->GetNumberCols(), 11);
  EXPECT_EQ(d.grid->GetColLabelValue(0), "Promotor");
  EXPECT_EQ(d.grid->GetColLabelValue(3), wxString::FromUTF8("Préstamo"));
  EXPECT_EQ(d.grid->GetColLabelValue(10), "Destino");
  EXPECT_EQ(d.grid->GetNumberRows(), 0);
  wxOwnerDrawnComboBox* estatus = Lista(d, D::kIdEstatus);
  for (int id : {D::kIdPromotor, D::kIdProducto, D::kIdEstatus}) EXPECT_EQ(Lista(d, id)->GetValue(), "") << id;
  ASSERT_EQ(estatus->GetCount(), 11u);  // "<TODOS>", the nine statuses, "<VIGENTES Y PAGADOS>"
  EXPECT_EQ(estatus->GetString(0), "<TODOS>");
  EXPECT_EQ(estatus->GetString(3), "VIGENTE");
  EXPECT_EQ(estatus->GetString(10), "<VIGENTES Y PAGADOS>");
  EXPECT_EQ(Lista(d, D::kIdPromotor)->GetString(0), "<TODOS>");
  EXPECT_TRUE(log.sent.empty()) << "nothing is asked before F2";

  Comando(&d, D::kIdActualizar);
  EXPECT_EQ(log.sent, Lineas{"select * from rprestamos(1, '" + Hoy() + "', '" + Hoy() + "', '', '', '', -1, '' );"});

  for (int id : {D::kIdPromotor, D::kIdProducto, D::kIdEstatus}) Elige(Lista(d, id), "<TODOS>");
  log.Clear();
  Comando(&d, D::kIdActualizar);
  EXPECT_EQ(log.sent, Lineas{"select * from rprestamos(1, '" + Hoy() + "', '" + Hoy() +
                             "', '', '', '<TODOS>', 0, '<TODOS>' );"});

  Elige(d.BranchBox(), "<CONSOLIDADO>");
  CambiaFecha(d.Picker(0), 2019, 3, 1);
  CambiaFecha(d.Picker(1), 2019, 3, 31);
  Caja(d, D::kIdDeLaClave)->texto->ChangeValue("sj000100");
  Caja(d, D::kIdALaClave)->texto->ChangeValue("200");
  EligeN(Lista(d, D::kIdProducto), 1);
  EligeN(Lista(d, D::kIdPromotor), 1);
  Elige(estatus, "<VIGENTES Y PAGADOS>");
  const std::string producto = Lista(d, D::kIdProducto)->GetValue().BeforeFirst(' ').utf8_string();
  const std::string promotor = Lista(d, D::kIdPromotor)->GetValue().BeforeFirst(' ').utf8_string();
  ASSERT_FALSE(producto.empty());
  log.Clear();
  Comando(&d, D::kIdActualizar);
  EXPECT_EQ(log.sent, Lineas{"select * from rprestamos(0, '2019-03-01', '2019-03-31', 'sj000100', '200', '" +
                             producto + "', 10, '" + promotor + "' );"});
}

// The rows in the table (dates as dd/mm/yyyy, none empty; the amount
// formatted, right-aligned, red below zero), the "|" file with its eleven
// fields, the PDF with the first nine under the period and branch of the
// last refresh. A refresh the server refuses says its sentence and leaves
// nothing to export.
TEST_F(PrestamosOtorgadosVentanaTest, TheRowsGoToTheTableTheFileAndThePdf) {
  DosPrestamos();
  D d(nullptr);
  Elige(d.BranchBox(), "<CONSOLIDADO>");
  CambiaFecha(d.Picker(0), 2019, 3, 1);
  CambiaFecha(d.Picker(1), 2019, 3, 31);
  for (int vez = 0; vez < 2; ++vez) Comando(&d, D::kIdActualizar);
  ASSERT_EQ(d.grid->GetNumberRows(), 2);
  EXPECT_EQ(TextosFila(d, 0), (std::vector<std::string>{"ADM", "SJ000100", "PEÑA | HIJOS", "IND-0001", "20/03/2019",
                                                        "20/09/2019", "-1,500.00", "VIGENTE", "INDIVIDUAL", "PRENDARIA",
                                                        "COMPRA DE GANADO"}));
  EXPECT_EQ(TextosFila(d, 1), (std::vector<std::string>{"AB1", "SJ000200", "ÓSCAR RUIZ", "IND-0002", "", "", "0.00",
                                                        "SOLICITUD", "INDIVIDUAL", "", ""}));
  int h = 0, v = 0;
  d.grid->GetCellAlignment(0, 6, &h, &v);
  EXPECT_EQ(h, wxALIGN_RIGHT);
  d.grid->GetCellAlignment(0, 4, &h, &v);
  EXPECT_EQ(h, wxALIGN_LEFT);
  EXPECT_EQ(d.grid->GetCellTextColour(0, 6), wxColour(255, 0, 0));
  EXPECT_NE(d.grid->GetCellTextColour(1, 6), wxColour(255, 0, 0));

  Comando(&d, D::kIdCSV);
  EXPECT_EQ(ReadFile(WorkFile("prestamos.csv")),
            L("PROMOTOR|CLAVE|NOMBRE|PRESTAMO|ENTREGA|VENCIMIENTO|MONTO|ESTATUS|PRODUCTO|GARANTIA|DESTINO\r\n"
              "ADM|SJ000100|PEÑA   HIJOS|IND-0001|20/03/2019|20/09/2019|-1,500.00|VIGENTE|INDIVIDUAL|PRENDARIA|"
              "COMPRA DE GANADO\r\n"
              "AB1|SJ000200|ÓSCAR RUIZ|IND-0002|||0.00|SOLICITUD|INDIVIDUAL||\r\n"));

  // The PDF names the refresh's period and branch, not what the controls say since.
  Elige(d.BranchBox(), "MATRIZ");
  CambiaFecha(d.Picker(1), 2019, 4, 30);
  Comando(&d, D::kIdPDF);
  const std::string pdf = PdftotextOf(wxString::FromUTF8(WorkFile("prestamos.pdf")));
  // (pdftotext reads the title's two blanks after "DEL" as one.)
  for (const char* t : {"PRESTAMOS DEL 01/03/2019 AL 31/03/2019 - <CONSOLIDADO>", "PROMOTOR", "VENCIMIENTO",
                        "PRODUCTO", "PEÑA | HIJOS", "-1,500.00", "20/09/2019", "SOLICITUD"})
    EXPECT_NE(pdf.find(t), std::string::npos) << t << "\n" << pdf;
  for (const char* t : {"GARANTIA", "PRENDARIA", "DESTINO", "GANADO", "30/04/2019"})
    EXPECT_EQ(pdf.find(t), std::string::npos) << t << "\n" << pdf;
  ASSERT_EQ(opener.opened.size(), 2u);
  EXPECT_EQ(opener.opened[1], wxString::FromUTF8(WorkFile("prestamos.pdf")));
  EXPECT_TRUE(hook.records.empty());

  CambiaFecha(d.Picker(0), 1999, 12, 31);
  Comando(&d, D::kIdActualizar);
  EXPECT_EQ(hook.Boxes(), std::vector<std::string>{"Error: No hay préstamos antes del año 2000"});
  EXPECT_EQ(d.grid->GetNumberRows(), 0);
}

// The search tool of a key box: with a key typed it looks the member up
// (in capitals) and leaves the box as typed; with the box empty it opens the
// member search and puts the chosen member's key in the box, which the next
// refresh sends; closed without a choice it leaves the box empty.
TEST_F(PrestamosOtorgadosVentanaTest, TheKeySearchToolsFindTheMember) {
  const long socio = std::stol(Scalar("select clienteid from cliente where clave = 'SJ000100'"));
  D d(nullptr);
  CajaClave* de = Caja(d, D::kIdDeLaClave);
  de->texto->ChangeValue("sj000100");
  Busca(de, D::kIdDeLaClave);
  EXPECT_EQ(log.sent, Lineas{"SELECT * from fclientexclave('SJ000100');"});
  EXPECT_EQ(de->texto->GetValue(), "sj000100");
  EXPECT_EQ(de->clienteId, socio);

  CajaClave* a = Caja(d, D::kIdALaClave);
  hook.Handle([](wxDialog*) { return wxID_CANCEL; });
  Busca(a, D::kIdALaClave);
  EXPECT_EQ(a->texto->GetValue(), "");
  hook.Handle([](wxDialog* w) {
    auto* busqueda = dynamic_cast<dlgBusqueda*>(w);
    busqueda->clave->SetValue("SJ000100");
    busqueda->LlenaGrid();
    busqueda->EligeRenglon(0);
    return wxID_OK;
  });
  Busca(a, D::kIdALaClave);
  EXPECT_EQ(a->texto->GetValue(), "SJ000100");
  EXPECT_EQ(a->clienteId, socio);
  log.Clear();
  Comando(&d, D::kIdActualizar);
  EXPECT_EQ(log.sent, Lineas{"select * from rprestamos(1, '" + Hoy() + "', '" + Hoy() +
                             "', 'sj000100', 'SJ000100', '', -1, '' );"});
}

}  // namespace
