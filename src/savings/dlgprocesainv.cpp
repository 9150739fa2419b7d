#include "dlgprocesainv.h"

#include <wx/arrstr.h>
#include <wx/msgdlg.h>

#include <cstdlib>
#include <vector>

#include "data/db.h"
#include "data/fecha.h"
#include "data/text.h"
#include "shell/imagenes.h"
#include "shell/session.h"

namespace {

ReportDefinition Definicion() {
  ReportDefinition d;
  d.title = "Procesar vencimientos";
  d.tools = {{dlgProcesaInv::kIdGuardar, "  F10-Guardar", " F10-Guardar", ReportAction::Custom,
              [](ReportFrame& f) { static_cast<dlgProcesaInv&>(f).OnGuardar(); },
              ImagenPrograma("tool_guardar")}};
  d.tools[0].key = WXK_F10;
  d.refreshId = 10008;
  // The two ticks beside the contract they mark, where they show whatever
  // the width of the amounts (each as wide as the largest amount); a column
  // widens to its widest value when filled.
  std::vector<TableColumn> c = {
      {"ID", -1},
      {"Clave", 90},
      {"Contrato", 65},
      {"TP", 35},
      {"*P", 24, CellKind::Check},
      {"*R", 24, CellKind::Check},
      {"Inicio", 80, CellKind::Date},
      {"Vencimiento", 80, CellKind::Date},
      {"Ult. Pago Int. ", 80, CellKind::Date},
      {"Tasa", 70},
      {"Monto", 95, CellKind::Money},
      {"Saldo", 95, CellKind::Money},
      {"Dias T.", 50},
      {"Dias P.", 50},
      {"Int. Bruto", 80, CellKind::Money},
      {"ISR", 65, CellKind::Money},
      {"Int. Neto", 80, CellKind::Money},
      {"Promotor", 65}};
  using D = dlgProcesaInv;
  for (int i : {D::kInicio, D::kVencimiento, D::kUltPago}) c[static_cast<size_t>(i)].align = wxALIGN_LEFT;
  // The call gives the id, key, contract and product (0 to 3), the dates,
  // rate and amount (4 to 8), the days, interest and promoter (9 to 14),
  // and the held balance last (16).
  for (int i = D::kInicio; i <= D::kMonto; ++i) c[static_cast<size_t>(i)].source = i - 2;
  c[D::kSaldo].source = 16;
  for (int i = D::kDiasT; i <= D::kPromotor; ++i) c[static_cast<size_t>(i)].source = i - 3;
  c[D::kProcesa].source = -1;
  c[D::kReinvierte].source = -1;
  d.columns = c;
  d.gridSize = wxSize(1300, 400);
  return d;
}

// The server's sentences of a run, one a line; past a dozen, how many
// more there were, so that the box fits the screen.
wxString Avisos(const std::vector<wxString>& avisos) {
  constexpr size_t kMaximo = 12;
  std::vector<wxString> lineas;
  for (const wxString& a : avisos)
    for (const wxString& l : wxSplit(a, '\n', '\0'))
      if (!l.empty()) lineas.push_back(l);
  wxString texto;
  for (size_t i = 0; i < lineas.size() && i < kMaximo; ++i) texto += "\n" + lineas[i];
  if (lineas.size() > kMaximo)
    texto += wxString::Format(wxString::FromUTF8("\n… y %zu avisos más"), lineas.size() - kMaximo);
  return texto;
}

}  // namespace

dlgProcesaInv::dlgProcesaInv(wxWindow* parent) : ReportFrame(parent, Definicion()) {
  FillGrid();
}

SqlCall dlgProcesaInv::Call() { return Sql("select * from sprocesarvencimientos(0);"); }

void dlgProcesaInv::LoadRows(PGresult*& result) {
  TableModel& m = Rows();
  m.Load(result);
  for (int r = 0; r < m.RowCount(); ++r) {
    const int accion = std::atoi(PQgetvalue(result, r, 15));
    m.SetText(r, kProcesa, "0");
    m.SetText(r, kReinvierte, accion == 3 || accion == 4 ? "1" : "0");
  }
}

void dlgProcesaInv::Recarga(const std::vector<Marca>& marcas) {
  // The marks of the rows still listed survive the reload.
  FillGrid();
  for (const Marca& m : marcas)
    for (int r = 0; r < Rows().RowCount(); ++r)
      if (Rows().Text(r, kId) == m.id) {
        Rows().SetChecked(r, kProcesa, true);
        Rows().SetChecked(r, kReinvierte, m.reinvierte);
      }
  grid->ForceRefresh();
}

void dlgProcesaInv::OnGuardar() {
  TraceLine("Procesando inversiones");
  // The rows marked now, by contract id: the list is read again after each
  // committed row, so the rows are found again by their id.
  std::vector<Marca> marcas;
  bool soloReinvierte = false;
  for (int r = 0; r < Rows().RowCount(); ++r) {
    if (Rows().Checked(r, kProcesa))
      marcas.push_back({Rows().Text(r, kId), Rows().Checked(r, kReinvierte)});
    else
      soloReinvierte = soloReinvierte || Rows().Checked(r, kReinvierte);
  }
  // Nothing to process: said before asking anything. "*R" alone only says
  // how a row would be processed.
  if (marcas.empty()) {
    wxMessageBox(soloReinvierte ? wxString::FromUTF8("Seleccione con *P las inversiones a procesar: *R solo indica "
                                                     "que se reinvierten al procesarlas")
                                : wxString("Seleccione con *P las inversiones a procesar"),
                 wxString::FromUTF8("Información"), wxOK | wxICON_INFORMATION, this);
    return;
  }
  if (wxMessageBox("Procesar vencimientos ?", "Pregunta", wxYES_NO | wxICON_QUESTION, this) != wxYES) return;
  size_t hechos = 0;
  // What the server told of the committed rows, a sentence each.
  std::vector<wxString> avisos;
  for (const Marca& marca : marcas) {
    int fila = -1;
    for (int r = 0; r < Rows().RowCount() && fila < 0; ++r)
      if (Rows().Text(r, kId) == marca.id) fila = r;
    if (fila < 0) continue;  // no longer due
    TableModel& m = Rows();
    try {
      BeginTransaction();
      TraceLine("Procesando " + ToLatin1(marca.id));
      const int filas =
          ExecRead(Sql("select * from fretiroinversion('%s',%li,'%s','%s','%s',%f,%f,%f,%i,%i);",
                       ToLatin1(m.Text(fila, kClave)), std::atol(ToLatin1(marca.id).c_str()), ToLatin1(gUsuario),
                       std::string(Fecha::Today().iso), ToLatin1(m.Text(fila, kTP)), m.Amount(fila, kMonto),
                       m.Amount(fila, kNeto), m.Amount(fila, kISR), static_cast<int>(m.Integer(fila, kDiasP)),
                       marca.reinvierte ? 1 : 0),
                   Echo::Bare);
      const wxString aviso = filas > 0 && PQnfields(gResultado) > 5 ? CellString(0, 5) : wxString();
      ClearResult();
      CommitTransaction();
      if (!aviso.empty()) avisos.push_back(aviso);
      ++hechos;
    } catch (const AppError& e) {
      ClearResult();
      RollbackTransaction();
      if (hechos > 0) Recarga(marcas);
      wxMessageBox(e.Message() + (avisos.empty() ? wxString() : "\n\nProcesados antes:" + Avisos(avisos)),
                   "Error", wxOK | wxICON_ERROR);
      return;
    }
    Recarga(marcas);
  }
  wxMessageBox("Registro Exitoso" + (avisos.empty() ? wxString() : "\n" + Avisos(avisos)),
               wxString::FromUTF8("Información"), wxOK);
  Close(true);
}
