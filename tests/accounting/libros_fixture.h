// What the statement and ledger tests share over the books of
// accounting_fixture.h: the stored functions' rows as texts and their
// refusals, the exercise closing of branch 1, the windows' set-up (the
// chart and branch caches, the logo) and a check of words printed past a
// PDF's margin.
#pragma once

#include <libpq-fe.h>

#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>
#include <wx/dateevt.h>
#include <wx/datectrl.h>
#include <wx/filefn.h>
#include <wx/grid.h>
#include <wx/odcombo.h>
#include <wx/sstream.h>
#include <wx/textctrl.h>
#include <wx/xml/xml.h>
#include <wx/toolbar.h>

#include "../accounting_fixture.h"
#include "../test_report_helpers.h"
#include "data/catalogues.h"
#include "accounting/filtro_cuenta.h"
#include "shell/busqueda_cuenta.h"
#include "shell/reporte_frame.h"
#include "shell/session.h"
#include "table/table_control.h"

using Fila = std::vector<std::string>;
using Filas = std::vector<std::string>;
using Tabla = std::vector<Fila>;

// What makes a test's members, their loans and instalments, on the checker
// connection (pg_temp.socio, pg_temp.prestamo, pg_temp.cuota).
inline const char* SociosSql() {
  return R"SQL(
-- A member, a copy of demo member 1: its branch, status and admission day.
CREATE FUNCTION pg_temp.socio(p_id integer, p_sucursal integer, p_estatus integer, p_alta date)
RETURNS void LANGUAGE sql AS $f$
  INSERT INTO cliente
  SELECT (jsonb_populate_record(c, jsonb_build_object(
            'clienteid', p_id, 'clave', 'T' || p_id, 'nombre', 'SOCIO ' || p_id, 'sucursalid', p_sucursal,
            'estatusclienteid', p_estatus, 'fechasolicitud', p_alta, 'curp', '', 'conyugeid', NULL))).*
    FROM cliente c WHERE c.clienteid = 1
$f$;
-- A loan of a member: its status, the day it was paid out and the day it
-- was paid off; its id.
CREATE FUNCTION pg_temp.prestamo(p_cliente integer, p_sucursal integer, p_estatus integer, p_entrega date,
                                 p_liquidacion date DEFAULT NULL)
RETURNS integer LANGUAGE sql AS $f$
  INSERT INTO prestamo(sucursalid, producto, clienteid, estatus, finalidad, condicionpago, fechaentrega,
                       fechadispersion, fechaliquidacion, monto)
  VALUES (p_sucursal, 'IND', p_cliente, p_estatus, 1, 1, p_entrega,
          CASE WHEN p_estatus >= 3 THEN p_entrega END, p_liquidacion, 1000)
  RETURNING prestamoid
$f$;
-- An instalment due on p_fecha, paid up on p_pago (NULL: owed today).
CREATE FUNCTION pg_temp.cuota(p_prestamo integer, p_numero integer, p_fecha date, p_pago date DEFAULT NULL)
RETURNS void LANGUAGE sql AS $f$
  INSERT INTO amortizacion(prestamoid, numero, fecha, monto, total, capitalpagado, estatus, fechapago,
                           fechamoratorio)
  VALUES (p_prestamo, p_numero, p_fecha, 500, 500, CASE WHEN p_pago IS NULL THEN 0 ELSE 500 END,
          CASE WHEN p_pago IS NULL THEN 0 ELSE 1 END, p_pago, p_fecha)
$f$;
)SQL";
}

// The books, with the checker connection reading UTF-8.
class LibrosSqlTest : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    BuildBooks();
    Exec("SET client_encoding = 'UTF8'");
  }
  // Every row of a query as texts (NULL as "<NULL>").
  Tabla Rows(const std::string& sql) { return DbTest::Rows(sql, "<NULL>"); }
  // The composed text of a one-row markup call (its last column).
  std::string Markup(const std::string& llamada) {
    const Tabla t = Rows("select * from " + llamada);
    EXPECT_EQ(t.size(), 1u) << llamada;
    return t.empty() ? "" : t[0].back();
  }
  // The amount of each key of a statement's lines (columns importe, clave),
  // "<NULL>" for the headings.
  static std::map<std::string, std::string> PorClave(const Tabla& filas, size_t importe, size_t clave) {
    std::map<std::string, std::string> out;
    for (const Fila& f : filas) out[f.at(clave)] = f.at(importe);
    return out;
  }
  // Closes branch 1's 2024 into 3201: 4101 D 450.00, 5101 C 120.00,
  // 3201 C 330.00 (test_ejercicio_db works the entry out), the entry
  // waiting to be applied cancelled first; the entry's id.
  std::string CierraEjercicio() {
    CancelaPendiente();
    return Scalar("select pcierraejercicio('3201', 'ADM', 2024, 1)");
  }
  // A select list (`llamada`) that the demo's administrator, on `admin`
  // (a connection already under its authorization), reads, and is refused
  // once user ADM lacks `modulo`; the module is given back afterwards.
  void SoloConSuModulo(PGconn* admin, const std::string& llamada, int modulo) {
    SCOPED_TRACE(llamada);
    const std::string respuesta = Run(admin, "select " + llamada);
    EXPECT_NE(respuesta, "0");
    EXPECT_EQ(respuesta.find("ERROR"), std::string::npos) << respuesta;
    const std::string donde = " where serie = 'ADM' and moduloid = " + std::to_string(modulo);
    Exec("update permisomodulo set valor = 0" + donde);
    EXPECT_NE(Run(admin, "select " + llamada).find("No tiene acceso"), std::string::npos);
    Exec("update permisomodulo set valor = 1" + donde);
  }
};

// The books, the chart and branch caches as the windows read them, the
// head office logged in and the logo the report header prints.
class VentanasLibrosTest : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    BuildBooks();
    LoadChart();
    LoadSucursales();
    gNombreSucursal = "MATRIZ";
    wxCopyFile(wxString(VESKO_SOURCE_DIR) + "/assets/vesko.png", wxString::FromUTF8(WorkFile("vesko.png")));
  }
  void TearDown() override {
    gSucursales.clear();
    gNombreSucursal.clear();
    BooksTest::TearDown();
  }
};

// The text of an XML node and every node inside it.
inline std::string TextoDe(const wxXmlNode* n) {
  std::string out;
  for (const wxXmlNode* c = n->GetChildren(); c; c = c->GetNext())
    out += c->GetType() == wxXML_ELEMENT_NODE ? TextoDe(c) : c->GetContent().utf8_string();
  return out;
}
inline void RenglonesXml(const wxXmlNode* n, Tabla& out) {
  for (const wxXmlNode* c = n->GetChildren(); c; c = c->GetNext()) {
    if (c->GetType() != wxXML_ELEMENT_NODE) continue;
    if (c->GetName() == "tr") {
      out.emplace_back();
      for (const wxXmlNode* td = c->GetChildren(); td; td = td->GetNext())
        if (td->GetType() == wxXML_ELEMENT_NODE) out.back().push_back(TextoDe(td));
    } else {
      RenglonesXml(c, out);
    }
  }
}
// The rows of the tables of a markup text read as one XML document (as a
// spreadsheet reads the ".xls"), each row its cells' texts. A fragment is
// wrapped in one root, as the kit's writer does.
inline Tabla CeldasXml(const std::string& xml) {
  wxStringInputStream entrada(wxString::FromUTF8("<x>" + xml + "</x>"));
  wxXmlDocument documento;
  Tabla out;
  EXPECT_TRUE(documento.Load(entrada)) << xml;
  if (documento.IsOk()) RenglonesXml(documento.GetRoot(), out);
  return out;
}
// The row whose first cell is `etiqueta` (empty when none).
inline Fila RenglonDe(const Tabla& t, const std::string& etiqueta) {
  for (const Fila& f : t)
    if (!f.empty() && f[0] == etiqueta) return f;
  return {};
}

// The words of a PDF that end past `limite` points from the page's left
// edge (pdftotext -bbox), with where they end.
inline std::vector<std::string> PasanDe(const wxString& pdf, double limite) {
  const std::string html = CommandOutput("pdftotext -bbox '" + pdf.utf8_string() + "' -");
  static const std::regex palabra(
      R"re(<word xMin="[0-9.]+" yMin="[0-9.]+" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)</word>)re");
  std::vector<std::string> out;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), palabra); it != std::sregex_iterator(); ++it)
    if (std::stod((*it)[1]) > limite) out.push_back((*it)[2].str() + " @" + (*it)[1].str());
  if (html.find("<word") == std::string::npos) out.push_back("sin texto: " + html);
  return out;
}

// ---------------------------------------------------------------- driving the windows

// A tool, key or other command of a window.
inline void Orden(wxWindow* ventana, int id, wxEventType tipo = wxEVT_MENU) {
  wxCommandEvent e(tipo, id);
  e.SetEventObject(ventana);
  ventana->GetEventHandler()->ProcessEvent(e);
}

inline void DobleClic(wxGrid* grid, int fila, int columna = 0) {
  wxGridEvent e(grid->GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, grid, fila, columna);
  grid->GetEventHandler()->ProcessEvent(e);
}

// Types into a report's text filter.
inline void Escribe(ReportFrame& d, int id, const char* texto) {
  static_cast<wxTextCtrl*>(d.Control(id))->ChangeValue(texto);
}

// Picks the list entry whose text begins with `inicio`, as a person does.
inline void Elige(wxOwnerDrawnComboBox* lista, const wxString& inicio) {
  for (unsigned i = 0; i < lista->GetCount(); ++i)
    if (lista->GetString(i).StartsWith(inicio)) {
      lista->SetSelection(static_cast<int>(i));
      wxCommandEvent e(wxEVT_COMBOBOX, lista->GetId());
      e.SetEventObject(lista);
      e.SetInt(static_cast<int>(i));
      lista->GetEventHandler()->ProcessEvent(e);
      return;
    }
  ADD_FAILURE() << "no esta en la lista: " << inicio.utf8_string();
}

inline void CambiaFecha(wxDatePickerCtrl* picker, int anio, int mes, int dia) {
  const wxDateTime d(static_cast<wxDateTime::wxDateTime_t>(dia), static_cast<wxDateTime::Month>(mes - 1), anio);
  picker->SetValue(d);
  wxDateEvent e(picker, d, wxEVT_DATE_CHANGED);
  picker->GetEventHandler()->ProcessEvent(e);
}

// The search tool beside an account list.
inline void Busca(CajaCuenta* caja, int idBuscar) {
  wxCommandEvent e(wxEVT_TOOL, idBuscar);
  e.SetEventObject(caja->barra);
  caja->barra->GetEventHandler()->ProcessEvent(e);
}

// The account search answered by taking the first account the pattern
// finds on the server, or closed without taking any (empty pattern).
inline std::function<int(wxDialog*)> TomaCuenta(const std::string& patron) {
  return [patron](wxDialog* dialogo) {
    auto* busqueda = dynamic_cast<dlgBusquedaCuenta*>(dialogo);
    if (!busqueda || patron.empty()) return wxID_CANCEL;
    busqueda->LlenaGrid(patron);
    wxGridEvent e(busqueda->grid->GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, busqueda->grid, 0, 0);
    busqueda->OnGridCellLeftDClick(e);
    return wxID_OK;
  };
}

// The rows a report keeps, cells joined by "|".
inline Filas Renglones(ReportFrame& d) {
  Filas out;
  const TableModel& m = d.Rows();
  for (int r = 0; r < m.RowCount(); ++r) {
    std::string fila;
    for (int c = 0; c < m.ColumnCount(); ++c) fila += (c ? "|" : "") + m.Text(r, c).utf8_string();
    out.push_back(fila);
  }
  return out;
}

// Lines ended with CR LF, as the exports write them.
inline std::string Crlf(const Filas& lineas) {
  std::string out;
  for (const std::string& l : lineas) out += l + "\r\n";
  return out;
}
