/*
 * Shows loans in a grid and runs commands on the chosen row. Construye creates the toolbars,
 * filter and grid and ties the tool ids to handlers. Most handlers take the chosen loan's id from
 * ElegidoComando, stop when there is none, then open a window or let a Prestamo do the work, and
 * pass an id to Refresca to fill the list again. Renewal, restructure and copy end in Registra,
 * which settles which loan is shown next. EsGrupal reads the grid's own text to pick the
 * individual or the group path, so it depends on the row still being chosen.
 */
#include "dlgprestamogrid.h"

#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "data/records/prestamo.h"
#include "data/records/usuario.h"
#include "data/text.h"
#include "dlgamortizaciones.h"
#include "dlgcastiga.h"
#include "dlgdocumentosp.h"
#include "dlgestatusprestamo.h"
#include "dlglogprestamo.h"
#include "dlgprestamo.h"
#include "members/formulario.h"
#include "members/iconos_expedientes.h"
#include "shell/controles.h"
#include "shell/iconos.h"
#include "shell/permiso.h"
#include "shell/opciones.h"
#include "shell/session.h"

namespace {

constexpr long kEstiloSeleccione = wxOK | wxCANCEL | wxICON_ERROR;
const char* const kSeleccioneEditar = "Seleccione el registro a Editar";

// Literals with accents go through here because a plain char string is converted to wxString with
// the current locale, which need not be UTF-8.
wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

}  // namespace

dlgPrestamoGrid::dlgPrestamoGrid(wxWindow* parent) : ListaPrestamosPeriodo(parent, "Prestamos") {
  // The controls must exist before Abre runs: the fills read txtEjercicio and txtPeriodo and set
  // an attribute on the grid.
  Construye();
  Abre(parent, kIdActualizar, kIdAyuda, kIdEditar);
}

void dlgPrestamoGrid::Construye() {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  const wxBitmap prestamo = IconoCuentas();
  const wxBitmap mantenimiento = IconoDocumentos();
  const wxBitmap formato = IconoFormato(wxColour(21, 101, 192));
  barra1 = CreaBarra(this);
  Herramienta(barra1, kIdActualizar, " F2-Actualizar", IconoActualizar(), "Actualizar");
  Herramienta(barra1, kIdBuscar, "F3-Buscar", IconoBuscarCliente(), "Buscar");
  Herramienta(barra1, kIdIndividual, "Individual", prestamo, "Nuevo Prestamo Individual");
  Herramienta(barra1, kIdGrupal, "Grupal", prestamo, "Nuevo Prestamo Grupal");
  Herramienta(barra1, kIdEditar, "Editar", IconoEditar(), "Editar");
  Herramienta(barra1, kIdRenovacion, "Renovación", prestamo, "Realizar renovación de crédito");
  Herramienta(barra1, kIdReestructura, "Reestructura", prestamo, "Realizar reestructura de crédito");
  Herramienta(barra1, kIdIntegrantes, "Integrantes", prestamo, "Prestamos de los integrantes del grupo");
  // Realize comes after the last tool of a bar, since wxToolBar lays out the tools added up to
  // that call.
  barra1->Realize();
  raiz->Add(barra1, 0, wxEXPAND);

  // The tools of the loan's file, on a row of their own: one row of every
  // tool would not fit the screen.
  barraMantenimiento = CreaBarra(this);
  Herramienta(barraMantenimiento, kIdDocumentacion, "Documentación", mantenimiento, "Documentación");
  Herramienta(barraMantenimiento, kIdLogPrestamo, "Log prestamo", mantenimiento, "Log prestamo");
  Herramienta(barraMantenimiento, kIdDictamen, "Dictamen", mantenimiento, "Dictamen y Comite");
  Herramienta(barraMantenimiento, kIdAmortizaciones, "Amortizaciones", mantenimiento, "Amortizaciones");
  Herramienta(barraMantenimiento, kIdCopiar, "Copiar", mantenimiento, "Copiar");
  barraMantenimiento->Realize();
  raiz->Add(barraMantenimiento, 0, wxEXPAND);

  barra2 = CreaBarra(this);
  Herramienta(barra2, kIdSolicitudInd, "Solicitud Ind.", formato, "Solicitud Ind.");
  Herramienta(barra2, kIdTablaInd, "Tabla Ind.", formato, "Tablas de Amortización Individual");
  Herramienta(barra2, kIdPagareInd, "Pagaré Ind.", formato, "Pagaré Individual");
  Herramienta(barra2, kIdContratoInd, "Contrato Ind.", formato, "Contrato Individual");
  barra2->AddSeparator();
  Herramienta(barra2, kIdVerificacion, "Verificacion", formato, "Verificacion");
  Herramienta(barra2, kIdCheckList, "Check List", formato, "Check List");
  barra2->Realize();
  raiz->Add(barra2, 0, wxEXPAND);

  // The filter: branch, year and month.
  CreaFiltro(raiz, true);

  // The order here must match the kCol constants, which address cells by position: kColReferencia
  // is 2, the third entry, and kColClasificacion is 8, the ninth. Width 0 keeps the id in the row
  // without showing it.
  CreaGrid(this, wxSize(1230, 440),
           {{"ID", 0, wxALIGN_RIGHT, Celda::Texto},
            {"Solicitud", 100, wxALIGN_CENTRE, Celda::Texto},
            {"Referencia", 150, wxALIGN_LEFT, Celda::Texto},
            {"Fecha", 125, -1, Celda::Fecha},
            {"Estatus", 200, wxALIGN_CENTRE, Celda::Texto},
            {"Clave", 125, -1, Celda::Texto},
            {"Nombre", 250, -1, Celda::Texto},
            {"Monto", 125, wxALIGN_RIGHT, Celda::Importe},
            {"Clasificación", 125, wxALIGN_RIGHT, Celda::Texto}});
  raiz->Add(grid, 1, wxEXPAND);
  SetSizer(raiz);

  Bind(wxEVT_MENU, &dlgPrestamoGrid::OnBuscar, this, kIdBuscar);
  Bind(wxEVT_MENU, &dlgPrestamoGrid::OnNuevoIndividual, this, kIdIndividual);
  Bind(wxEVT_MENU, &dlgPrestamoGrid::OnNuevoGrupal, this, kIdGrupal);
  Bind(wxEVT_MENU, &dlgPrestamoGrid::OnRenovacion, this, kIdRenovacion);
  Bind(wxEVT_MENU, &dlgPrestamoGrid::OnReestructura, this, kIdReestructura);
  Bind(wxEVT_MENU, &dlgPrestamoGrid::OnCopiar, this, kIdCopiar);
  // These ids share one handler, which tells them apart by the event's id; a new one needs an
  // entry here and a case in OnMantenimiento.
  for (int id : {kIdDocumentacion, kIdLogPrestamo, kIdDictamen, kIdAmortizaciones})
    Bind(wxEVT_MENU, &dlgPrestamoGrid::OnMantenimiento, this, id);
  Bind(wxEVT_MENU, &dlgPrestamoGrid::OnCastigar, this, kIdCastigar);
  Bind(wxEVT_MENU, &dlgPrestamoGrid::OnPrestamoIntegrante, this, kIdIntegrantes);
  // A new form likewise needs its id here and a case in OnFormato, whose default returns without
  // printing.
  for (int id : {kIdSolicitudInd, kIdSolicitudGrupal, kIdTablaInd, kIdTablaGrupal, kIdPagareInd, kIdPagareGrupal,
                 kIdContratoInd, kIdContratoGrupal, kIdVerificacion, kIdCheckList})
    Bind(wxEVT_MENU, &dlgPrestamoGrid::OnFormato, this, id);
}

// ---------------------------------------------------------------- filling

void dlgPrestamoGrid::LlenaGrid() {
  Llena("Llena Grid de prestamos", Sql("select * from sprestamogrid(%i, %i, %i);", SucursalElegida(),
                                       Entero(txtEjercicio), Entero(txtPeriodo)));
  // The grid takes over the attribute's reference in SetColAttr, so it is not released here, and
  // each fill hands over a new one. It covers the whole column, whatever rows the query returned.
  auto* attr = new wxGridCellAttr;
  attr->SetAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
  grid->SetColAttr(kColClasificacion, attr);
}

void dlgPrestamoGrid::LlenaGridCliente() {
  Llena("Llena Grid de prestamos por cliente",
        Sql("select * from sprestamogridcliente(%i, '%s');", SucursalElegida(), claveCliente));
  // Set again after this fill because the column attribute outlives the rows: the classification
  // is centred for one member's loans and right-aligned for the month's.
  auto* attr = new wxGridCellAttr;
  attr->SetAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
  grid->SetColAttr(kColClasificacion, attr);
}

// An exact, case-sensitive match on the text the query returned. Changing that wording on the
// server would send group loans down the individual path. It reads the chosen row, so callers
// first make sure that there is one.
bool dlgPrestamoGrid::EsGrupal() const { return CeldaElegida(kColClasificacion) == "GRUPAL"; }

// ---------------------------------------------------------------- commands

long dlgPrestamoGrid::ElegidoComando() {
  const long id = ElegidoTrazado(kSeleccioneEditar);
  if (id > 0) TraceLine(ToLatin1(CeldaElegida(kColClasificacion)));
  return id;
}

// Starts from the old loan's id and replaces it only once the operation has returned a positive
// one, so the caller gets an id it can select either way.
template <class F>
long dlgPrestamoGrid::Registra(long id, F&& hecho) {
  long elegido = id;
  Ejecuta([&] {
    const int nuevo = hecho();
    // Thrown before elegido is assigned: if hecho returns 0 for loan 57, no success box appears
    // and 57 is returned.
    if (nuevo <= 0) throw AppError(U("El servidor no devolvió el préstamo nuevo"));
    elegido = nuevo;
    TraceLine("PrestamoID " + std::to_string(elegido));
    wxMessageBox("Registro Exitoso", U("Información"), wxOK | wxICON_INFORMATION, this);
  });
  return elegido;
}

void dlgPrestamoGrid::OnNuevoIndividual(wxCommandEvent&) {
  {
    // The inner block destroys the dialog before the list is filled again.
    dlgPrestamo d(this, -1, 1);
    d.ShowModal();
  }
  // There is no earlier row to return to, so 0 is passed; the dialog's result is not consulted,
  // and the list refills after a cancel too.
  Refresca(0);
}

void dlgPrestamoGrid::OnEditar(wxCommandEvent&) {
  const long id = ElegidoComando();
  if (id <= 0) return;
  if (EsGrupal()) {
    AbreVentanaGrupal(this, VentanaGrupal::PrestamoGrupal, static_cast<int>(id));
  } else {
    dlgPrestamo d(this, static_cast<int>(id), 1);
    d.ShowModal();
  }
  Refresca(id);
}

// Works in two stages: p only reads the balance for the question, and after a Yes `hace` makes the
// new loan with a Prestamo of its own. A No returns the chosen id, so the caller still refills the
// list on that loan.
long dlgPrestamoGrid::Transforma(bool renovacion, const std::function<int(long)>& hace) {
  const long id = ElegidoComando();
  if (id <= 0) return 0;
  wxString referencia = CeldaElegida(kColReferencia);
  // Trim drops trailing blanks in place, so a reference of spaces counts as empty and loan 57 is
  // named "ID 57" in the question.
  if (referencia.Trim().empty()) referencia = wxString::Format("ID %ld", id);

  Prestamo p;
  p.prestamoid = static_cast<int>(id);
  try {
    // The record is loaded for a renewal because its monto is traced beside the total further
    // down; a restructure uses just the calculated balance.
    if (renovacion) p.LoadById();
    p.CalculateAbono(id, Fecha::Today());
  } catch (const AppError& e) {
    // The transaction is closed before the box opens, so it does not stay open while the user
    // reads the message.
    RollbackTransaction();
    MuestraErrorLista(this, e.Message());
    return 0;
  }
  const Prestamo::CalculoAbono& c = p.calculo;
  // Each part is rounded before adding so the total equals the sum of the lines shown: 10.004 and
  // 5.004 appear as 10.00 and 5.00 and give 15.00, while the raw sum 15.008 would show 15.01.
  const double total = RoundCents(c.saldocapital) + RoundCents(c.interesnormal) +
                       RoundCents(c.interesmoratorio) + RoundCents(c.iva);
  // Padding to 15 characters on the left lines up amounts of different lengths.
  auto importe = [](double v) { return wxString::Format("%15s", FormatAmountText(RoundCents(v))); };
  const wxString pregunta = wxString::Format(
      (renovacion ? "Renovar" : "Reestructurar") +
          wxString(" Prestamo %s\n\nSaldo Insoluto: %s\nInteres Normal: %s\nInteres Morat.:    %s\n"
                   "Iva:                     %s\n                          ---------------\nTotal:              %s"),
      referencia, importe(c.saldocapital), importe(c.interesnormal), importe(c.interesmoratorio), importe(c.iva),
      importe(total));
  TraceLine("PrestamoID " + std::to_string(id));
  long elegido = id;
  // No is the default button, so pressing Enter by reflex does not create a loan.
  if (wxMessageBox(pregunta, renovacion ? U("Renovación") : U("Reestructura"),
                   wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) == wxYES) {
    if (renovacion) TraceLine(FormatFixed(total, 2) + " " + FormatFixed(p.monto, 2));
    elegido = Registra(id, [&] { return hace(id); });
  }
  return elegido;
}

// Each command asks its own module (renewal 511, restructure 512) before
// the loan is chosen; only what the question guards is behind it, and the
// list refills afterwards as after any command.
void dlgPrestamoGrid::OnRenovacion(wxCommandEvent&) {
  long elegido = 0;
  if (PermisoConcedido(511, this))
    elegido = Transforma(true, [](long id) {
      Prestamo nuevo;
      return nuevo.Renew(gUsuario, id);
    });
  // Zero means permission refused, no loan chosen or a failed balance, and the list is left as it
  // was.
  if (elegido > 0) Refresca(elegido);
}

void dlgPrestamoGrid::OnReestructura(wxCommandEvent&) {
  long elegido = 0;
  if (PermisoConcedido(512, this))
    elegido = Transforma(false, [](long id) {
      Prestamo nuevo;
      return nuevo.Restructure(gUsuario, id);
    });
  if (elegido > 0) Refresca(elegido);
}

void dlgPrestamoGrid::OnCopiar(wxCommandEvent&) {
  const long id = ElegidoComando();
  if (id <= 0) return;
  // Copying asks no question. After a failure Registra returns the source loan's id, so the list
  // refills on that row.
  Refresca(Registra(id, [&] {
    Prestamo copia;
    return copia.Copiar(gUsuario, id);
  }));
}

void dlgPrestamoGrid::OnMantenimiento(wxCommandEvent& event) {
  const int id = event.GetId();
  // Traced before the loan is chosen, so the log shows the command even when no row was selected.
  if (id == kIdDocumentacion) TraceLine("Documentos");
  if (id == kIdLogPrestamo) TraceLine("Log Prestamo");
  if (id == kIdDictamen) TraceLine("Cambio de estatus");
  const long prestamoId = ElegidoComando();
  if (prestamoId <= 0) return;
  switch (id) {
    case kIdDocumentacion: {
      dlgDocumentosP d(this, prestamoId);
      d.ShowModal();
      break;
    }
    case kIdLogPrestamo: {
      dlgLogPrestamo d(this, prestamoId);
      d.ShowModal();
      break;
    }
    case kIdAmortizaciones: {
      dlgAmortizaciones d(this, prestamoId);
      d.ShowModal();
      break;
    }
    case kIdDictamen: {
      {
        dlgEstatusPrestamo d(this, prestamoId);
        d.ShowModal();
      }
      // The ruling can change the status shown in the grid, so this case refills the list; the
      // other windows leave it alone.
      Refresca(prestamoId);
      break;
    }
    default: break;
  }
}

void dlgPrestamoGrid::OnCastigar(wxCommandEvent&) {
  long id = 0;
  // Permission is settled before a loan is asked for; a refusal leaves id at 0 and skips the
  // refill.
  if (PermisoConcedido(518, this)) id = Castiga();
  if (id > 0) Refresca(id);
}

long dlgPrestamoGrid::Castiga() {
  const long id = ElegidoComando();
  if (id <= 0) return 0;
  dlgCastiga d(this, static_cast<int>(id));
  d.ShowModal();
  // The id is returned however the window was closed, so the list refills after a cancel as well.
  return id;
}

void dlgPrestamoGrid::OnPrestamoIntegrante(wxCommandEvent&) {
  const long id = ElegidoComando();
  if (id <= 0) return;
  if (EsGrupal())
    AbreVentanaGrupal(this, VentanaGrupal::Integrantes, static_cast<int>(id));
  else
    wxMessageBox("Seleccione un registro de prestamo grupal", "Error", kEstiloSeleccione, this);
  // Runs after the error box too, which keeps the same loan selected.
  Refresca(id);
}

void dlgPrestamoGrid::OnFormato(wxCommandEvent& event) {
  const int id = event.GetId();
  if (id == kIdCheckList) TraceLine(std::to_string(renglon));
  // Past the switch doc is never null, because an id without a form has already returned.
  const DocumentoPrestamo* doc = nullptr;
  bool deGrupo = false;
  switch (id) {
    case kIdSolicitudInd: doc = &kSolicitudPrestamo; break;
    case kIdTablaInd: doc = &kTablaIndividual; break;
    case kIdPagareInd: doc = &kPagareIndividual; break;
    case kIdContratoInd: doc = &kContratoIndividual; break;
    case kIdVerificacion: doc = &kVerificacion; break;
    case kIdCheckList: doc = &kCheckListPrestamo; break;
    case kIdSolicitudGrupal: doc = &kSolicitudPrestamoGrupal; deGrupo = true; break;
    case kIdTablaGrupal: doc = &kTablaGrupal; deGrupo = true; break;
    case kIdPagareGrupal: doc = &kPagareGrupal; deGrupo = true; break;
    case kIdContratoGrupal: doc = &kContratoGrupal; deGrupo = true; break;
    default: return;
  }
  // Stops a group form on an individual loan. With no loan chosen the test does not apply, and the
  // call goes on to Imprime.
  if (deGrupo && PrestamoElegidoId() > 0 && !EsGrupal()) {
    wxMessageBox("Seleccione un registro de prestamo grupal", "Error", kEstiloSeleccione, this);
    return;
  }
  Imprime(*doc, SucursalElegida(), kColClave, kColNombre, EsGrupal());
}
