/*
 * Turns a text file of savings movements into checked table rows and then into pending cash desk
 * lines. OnSeleccionarArchivo gets a path and LeeArchivo rebuilds the table, looking up member and
 * contract for its lines. A problem is written in the row's kObservaciones cell, and that cell
 * alone tells OnGuardar whether to queue the row. The table's text is the link between the two
 * steps, so the column order and the way amounts and dates are written must suit both.
 */
#include "dlgcargadepositos.h"

#include <wx/accel.h>
#include <wx/convauto.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>
#include <wx/toolbar.h>

#include <fstream>
#include <sstream>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/records/cliente.h"
#include "data/records/transaccion.h"
#include "data/text.h"
#include "file_chooser.h"
#include "members/formulario.h"
#include "shell/controles.h"
#include "shell/iconos.h"
#include "shell/imagenes.h"
#include "shell/session.h"
#include "table/table_control.h"

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// The fields of a line: split on "|"; a bar at the end adds no field.
wxArrayString Campos(wxString linea) {
  if (linea.EndsWith("|")) linea.RemoveLast();
  // The '\0' escape argument makes wxSplit treat a backslash as plain text.
  return wxSplit(linea, '|', '\0');
}

// An amount as the file may write it ("-1,500.50"), read as strictly as a
// typed one: a line whose amount does not read ("12,5", "1e3") is marked
// with why and is not loaded, rather than loaded with a guess. Empty when
// it reads; otherwise the observation of its line.
wxString RevisaImporte(const wxString& texto, double& importe) {
  importe = 0;
  if (texto.empty()) return U("El importe no es un número");
  try {
    importe = ParseAmountChecked(texto);
  } catch (const AppError& e) {
    return e.Message();
  }
  return wxString();
}

// dd/mm/yyyy by position (a year of two digits is 19yy above 24, else 20yy).
Fecha FechaDeArchivo(const wxString& texto) {
  const std::string t = ToLatin1(texto.Strip(wxString::both));
  auto parte = [&](size_t desde, size_t n) {
    // A position past the end reads as 0, which also keeps substr from throwing on a short text.
    return desde < t.size() ? static_cast<int>(ParseInteger(t.substr(desde, n).c_str())) : 0;
  };
  // The parts come from fixed positions, so "05/03/2024" gives Fecha(2024, 3, 5). The separators
  // are not looked at, and a day or month of one digit shifts what follows.
  return Fecha(parte(6, 4), parte(3, 2), parte(0, 2));
}

}  // namespace

dlgCargaDepositos::dlgCargaDepositos(wxWindow* parent, long clienteId_, Transaccion* transaccion_, const char* clave_)
    : wxDialog(parent, wxID_ANY, "Carga", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      clienteId(clienteId_),
      clave(clave_ ? clave_ : ""),
      transaccion(transaccion_) {
  TraceLine(clave);
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  barra->AddTool(kIdGuardar, " F10-Guardar", ImagenPrograma("tool_guardar"), " Guardar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* caja = new wxStaticBoxSizer(wxHORIZONTAL, this);
  wxWindow* panel = caja->GetStaticBox();
  caja->Add(new wxStaticText(panel, wxID_ANY, "Archivo: ", wxDefaultPosition, wxSize(100, -1), wxALIGN_RIGHT), 0,
            wxALL | wxALIGN_CENTER_VERTICAL, 2);
  txtArchivo = TextoPrograma(panel, 0, 40);
  caja->Add(txtArchivo, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  caja->Add(BarraDeUno(panel, kIdSeleccionar, " F5-Seleccionar", HerramientaArchivo(), " Seleccionar Archivo"), 0,
            wxALL | wxALIGN_CENTER_VERTICAL, 2);
  raiz->Add(caja, 0, wxALL, 2);

  // The columns must stand in the order of the Col enum, since cells are reached by those indexes.
  std::vector<TableColumn> columnas = {{"ClienteID", -1},          {"ContratoID", -1},
                                       {"#", 40, CellKind::Number}, {"Clave", 100},
                                       {"Nombre", 240},            {"Producto", 80},
                                       {"Importe", 100, CellKind::Money}, {"Fecha", 90},
                                       {"Concepto", 220},          {"Observaciones", 260}};
  columnas[kImporte].redNegatives = true;
  columnas[kNumero].align = wxALIGN_CENTRE;
  grid = new TableControl(this, wxID_ANY, wxSize(1140, 500), columnas);
  // With editing off, the rows that OnGuardar queues are the ones LeeArchivo checked.
  grid->EnableEditing(false);
  raiz->Add(grid, 1, wxEXPAND | wxALL, 2);
  SetSizer(raiz);
  AjustaAPantalla(this);

  wxAcceleratorEntry teclas[2];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F10, kIdGuardar);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F5, kIdSeleccionar);
  SetAcceleratorTable(wxAcceleratorTable(2, teclas));
  Bind(wxEVT_MENU, &dlgCargaDepositos::OnGuardar, this, kIdGuardar);
  Bind(wxEVT_MENU, &dlgCargaDepositos::OnSeleccionarArchivo, this, kIdSeleccionar);
  grid->SetFocus();
}

void dlgCargaDepositos::OnSeleccionarArchivo(wxCommandEvent&) {
  const wxString path = GetFileChooser().ChooseOpen(this, "Seleccione el Archivo", "CSV Archivos (*.csv)|*.csv");
  if (path.empty()) return;
  LeeArchivo(path);
}

void dlgCargaDepositos::LeeArchivo(const wxString& path) {
  TraceLine(path.utf8_string());
  TableModel& m = grid->Model();
  // The old rows go before the file is opened, so a file that cannot be read leaves nothing to
  // save.
  m.Empty();
  txtArchivo->ChangeValue(wxFileName(path).GetFullName());
  std::ifstream in(path.fn_str(), std::ios::binary);
  if (!in) {
    grid->ForceRefresh();
    wxMessageBox(wxString::Format(U("No se pudo leer el archivo %s."), path), "Error", wxOK | wxICON_ERROR);
    return;
  }
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string contenido = bytes.str();
  // wxConvAuto looks for a byte-order mark, then tries UTF-8, and falls back to ISO-8859-1 if the
  // bytes are not valid UTF-8.
  const wxString texto(contenido.data(), wxConvAuto(wxFONTENCODING_ISO8859_1), contenido.size());
  wxBusyCursor ocupado;
  int numero = 0;
  try {
    for (wxString linea : wxSplit(texto, '\n', '\0')) {
      if (linea.EndsWith("\r")) linea.RemoveLast();
      if (linea.Strip(wxString::both).empty()) continue;
      // Blank lines are not counted: if the file's second line is blank, its third line gets
      // number 2.
      ++numero;
      const wxArrayString campos = Campos(linea);
      // A missing field reads as empty, so a short line still goes through the checks below and
      // gets its row.
      auto campo = [&](size_t i) { return i < campos.size() ? campos[i].Strip(wxString::both) : wxString(); };
      wxString observacion;
      auto marca = [&](const wxString& texto) {
        // Only the first problem is kept, so the order of the checks decides which message the
        // user sees.
        if (observacion.empty()) observacion = texto;
      };
      if (campos.size() != 5)
        marca(wxString::Format(U("La línea tiene %zu campos; se esperan 5"), campos.size()));

      const wxString claveArchivo = campo(0).Upper();
      const wxString producto = campo(1).Upper();
      double importe = 0;
      const wxString importeMalo = RevisaImporte(campo(2), importe);
      const Fecha fecha = FechaDeArchivo(campo(3));
      const wxString concepto = campo(4);

      Cliente socio;
      bool haySocio = false;
      // The length is tested first, so an overlong key never reaches LoadByClave. The "No existe
      // el socio" mark that follows does not replace this message.
      if (ToLatin1(claveArchivo).size() > 20) {
        marca("La clave del socio es demasiado larga");
      } else if (!claveArchivo.empty()) {
        socio.LoadByClave(claveArchivo);
        haySocio = !socio.isNew && socio.clienteid > 0;
      }
      if (!haySocio) marca("No existe el socio de esa clave");
      if (ToLatin1(producto).size() > 7) marca("La clave del producto es demasiado larga");
      if (ToLatin1(concepto).size() > 255) marca("El concepto es demasiado largo (255 caracteres)");
      // An unreadable amount leaves importe at 0, so it is tested first; otherwise it would be
      // reported as a zero amount.
      if (!importeMalo.empty())
        marca(importeMalo);
      else if (importe == 0)
        marca("Importe en cero: no se carga");
      if (!fecha.IsValid()) marca(U("La fecha no es válida (dd/mm/aaaa)"));
      const auto p = gProductosp.find(ToLatin1(producto));
      // A product missing from gProductosp gets no mark here; the contract query below must still
      // find a contract for it.
      if (p != gProductosp.end()) {
        if (importe > 0 && !p->second.aceptadepositos) marca(U("El producto no acepta depósitos"));
        if (importe < 0 && !p->second.aceptaretiros) marca("El producto no acepta retiros");
        if (importe < 0 && p->second.autorizacionretiro) marca(U("El retiro requiere autorización: hágalo en caja"));
      }
      // Stays 0 when there is no member, the product key is too long or the query gives no row.
      // Each of those cases is marked, so an unmarked row has a contract id other than 0.
      long contrato = 0;
      if (haySocio && ToLatin1(producto).size() <= 7) {
        const SqlCall llamada =
            Sql("select * from fcontratocargadep(%i, '%s')", socio.clienteid, ToLatin1(producto));
        if (ExecRead(llamada, Echo::None) > 0) contrato = static_cast<long>(CellLong(0, 0));
        ClearResult();
        TraceLine(llamada.trace);
        TraceLine("ContratoID " + std::to_string(contrato));
        if (contrato == 0) marca("El socio no tiene contrato activo de ese producto");
      }
      // Trim removes the space left at the end when materno is empty.
      const wxString nombre =
          haySocio ? wxString(socio.nombre.Wx() + " " + socio.paterno.Wx() + " " + socio.materno.Wx()).Trim()
                   : wxString();
      // The cells follow the Col order. An amount or date that did not read is shown as the file
      // wrote it, beside its observation.
      m.AddRow({haySocio ? wxString::Format("%i", socio.clienteid) : wxString("0"),
                wxString::Format("%li", contrato), wxString::Format("%i", numero),
                haySocio ? socio.clave.Wx() : claveArchivo, nombre, producto,
                importeMalo.empty() ? FormatAmountText(importe) : campo(2),
                fecha.IsValid() ? wxString(fecha.dmy) : campo(3), concepto, observacion});
    }
  } catch (const AppError& e) {
    // An error midway abandons the whole file: the rows already read are dropped too, so a partial
    // load cannot be saved.
    ClearResult();
    RollbackTransaction();
    m.Empty();
    grid->ForceRefresh();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR);
    return;
  }
  grid->ForceRefresh();
}

void dlgCargaDepositos::OnGuardar(wxCommandEvent&) {
  TraceLine("deposito");
  const TableModel& m = grid->Model();
  int depositos = 0, retiros = 0, marcados = 0;
  for (int r = 0; r < m.RowCount(); ++r) marcados += m.Text(r, kObservaciones).empty() ? 0 : 1;
  // One test covers both refusals: an empty table gives 0 == 0, and a fully marked one gives equal
  // counts. With 10 rows and 3 marked, the save goes on with 7.
  if (m.RowCount() == marcados) {
    wxMessageBox(m.RowCount() == 0 ? wxString("Seleccione el Archivo")
                                   : U("Ningún renglón se puede cargar: revise las observaciones."),
                 "Error", wxOK | wxICON_ERROR);
    return;
  }
  for (int r = 0; r < m.RowCount(); ++r) {
    if (!m.Text(r, kObservaciones).empty()) continue;
    const double importe = m.Amount(r, kImporte);
    // What a deposit and a withdrawal line share.
    auto llena = [&](auto& linea) {
      linea.clienteid = static_cast<int>(m.Integer(r, kCliente));
      linea.contratoid = static_cast<int>(m.Integer(r, kContrato));
      linea.usuario.Set(ToLatin1(gUsuario));
      linea.fecha = Fecha::FromText(ToLatin1(m.Text(r, kFecha)));
      linea.producto.Set(ToLatin1(m.Text(r, kProducto)));
      linea.efectivo = 0;
      linea.clave.Set(ToLatin1(m.Text(r, kClave)));
      linea.concepto.Set(ToLatin1(m.Text(r, kConcepto)));
    };
    if (importe > 0) {
      Deposito d;
      llena(d);
      d.monto = importe;
      AddPendingLine(gCajaDepositos, d);
      ++depositos;
    } else {
      Retiro w;
      llena(w);
      // A withdrawal is stored as a positive quantity: -250.00 in the table becomes 250.
      w.cantidad = -importe;
      // Withdrawals from products flagged as needing an authorisation were marked while reading,
      // so no authorisation id is carried here.
      w.autorizacionid = 0;
      AddPendingLine(gCajaRetiros, w);
      ++retiros;
    }
  }
  if (marcados > 0)
    wxMessageBox(wxString::Format(U("Se cargaron %i depósitos y %i retiros; %i renglones marcados no se cargaron."),
                                  depositos, retiros, marcados),
                 U("Información"), wxOK | wxICON_INFORMATION);
  if (IsModal())
    EndModal(wxID_OK);
  else
    Hide();
}
