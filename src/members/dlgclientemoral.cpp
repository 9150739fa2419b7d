/*
 * Builds and runs the window for a company's file on top of ExpedienteBase, which supplies the
 * header, address, profile and save. The constructor reads the record, then builds the controls,
 * then has them filled, and that order matters because the status list depends on what was read.
 * While the window is open, handlers write some choices straight into cliente. The typed fields
 * wait until the save, when LeeControles copies them in. The two drawing methods let the base ask
 * for the next request number and key.
 */
#include "dlgclientemoral.h"

#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/text.h"
#include "listas.h"
#include "shell/controles.h"
#include "shell/session.h"

namespace {

constexpr int kPersonaMoral = 2;

// The literals are UTF-8, while a plain char conversion would go through the current locale and
// could spoil the accents.
wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }
void Traza(const wxString& texto) { TraceLine(ToLatin1(texto)); }
// With an empty label the trace line is just the number, so a selection of 3 is traced as "3".
void Traza(const char* etiqueta, long long valor) { TraceLine(etiqueta + std::to_string(valor)); }

// The ids are matched by position to the fields of ExpedienteBase::Ids, so their order here must
// follow that struct. The constitution date is not among them; this class binds that control
// itself.
const ExpedienteBase::Ids kIds = {
    dlgClienteMoral::kIdColonia, dlgClienteMoral::kIdMunicipio, dlgClienteMoral::kIdEstado,
    dlgClienteMoral::kIdLocalidad, dlgClienteMoral::kIdTipoCliente, dlgClienteMoral::kIdMotivoIngreso,
    dlgClienteMoral::kIdMedioEntero, dlgClienteMoral::kIdOcupacion, dlgClienteMoral::kIdMotivoBaja,
    dlgClienteMoral::kIdGuardar, dlgClienteMoral::kIdFechaSolicitud, dlgClienteMoral::kIdAyuda,
    dlgClienteMoral::kIdNivelRiesgo,
};

}  // namespace

// ---------------------------------------------------------------- building

dlgClienteMoral::dlgClienteMoral(wxWindow* parent, long clienteid)
    : ExpedienteBase(parent, "Expediente persona moral", kIds, false) {
  // The member is read first: the "Estatus:" list depends on its status.
  bool existente = false;
  // Ids below 1 skip the read. Both a missing member and a failed read leave existente false, so
  // the window still opens, as a new file.
  if (clienteid > 0) {
    try {
      existente = LeeCliente(clienteid, true);
      if (!existente)
        wxMessageBox(wxString::Format("No se encontro el expediente del cliente %ld; se abre un expediente nuevo.",
                                      clienteid),
                     "Error", wxOK | wxICON_ERROR, parent);
    } catch (const AppError& e) {
      // The transaction is ended before the message box, so it does not stay open while the user
      // reads.
      RollbackTransaction();
      wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, parent);
    }
  }
  Construye(existente);
  Presenta(existente);
}

int dlgClienteMoral::SolicitudSiguiente() { return cliente.NextNoSolicitud(); }

const char* dlgClienteMoral::ClaveSiguiente() { return cliente.NextClave(); }

// Creates the controls from top to bottom: header, pages, then the bindings. It has to finish
// before Presenta, as MuestraCliente writes into these controls through their pointers.
void dlgClienteMoral::Construye(bool existente) {
  wxBoxSizer* raiz = IniciaVentana(" F10-Guardar");
  std::vector<wxString> personas;
  // Offers one entry, the company type. If the catalogue lacks it, the list is built empty instead
  // of failing.
  auto it = gPersonas.find(kPersonaMoral);
  if (it != gPersonas.end()) personas.push_back(it->second.descripcion.Wx());
  raiz->Add(ConstruyeEncabezado(2, personas, EstatusDeLista(!existente, existente)), 0,
            wxALL | wxALIGN_CENTER_HORIZONTAL, 5);

  // The notebook must exist before the first call of pagina, which reads libro at the moment it is
  // called.
  libro = new wxNotebook(this, wxID_ANY);
  // The pages scroll when the screen is lower than the file.
  auto pagina = [this](const wxString& titulo) { return PaginaDesplazable(libro, titulo); };
  ConstruyeGenerales(pagina("    Generales"));
  ConstruyeDomicilio(pagina("Domicilio"));
  ConstruyeEstadisticos(pagina(U("Estadísticos")));
  ConstruyeObservaciones(pagina("Observaciones"), 0);
  // Called just to add the page; nothing is put on it, and the returned window is not needed.
  pagina("Foto");
  ConstruyePLD(pagina("Perfil Transacc. (PLD)"));
  libro->SetSelection(0);
  raiz->Add(libro, 1, wxEXPAND);

  TerminaVentana(raiz, {});
  // The base got its ids through kIds; these four events are handled by this class's own methods.
  Bind(wxEVT_MENU, &dlgClienteMoral::OnGuardar, this, kIdGuardar);
  Bind(wxEVT_COMBOBOX, &dlgClienteMoral::OnPromotorChanged, this, kIdPromotor);
  Bind(wxEVT_COMBOBOX, &dlgClienteMoral::OnEstatusChanged, this, kIdEstatus);
  Bind(wxEVT_DATE_CHANGED, &dlgClienteMoral::OnFechaConstitucionChanged, this, kIdFechaConstitucion);
}

void dlgClienteMoral::ConstruyeGenerales(wxWindow* pagina) {
  Rejilla r(pagina, 2);
  wxWindow* m = r.marco();
  // Fields are created and placed in one step: Par returns the control it was given, which is kept
  // in the member. The order of the calls is the order on the page.
  r.FilaVacia();
  txtRazonSocial = r.Par(U("Razón Social:"), TextoCaptura(m, 100, 61));
  txtRFC = r.Par("RFC:", TextoCaptura(m, 20, 21));
  txtFIEL = r.Par("FIEL:", TextoCaptura(m, 101, 31));
  dtpFechaConstitucion = r.Par(U("Fecha de Constitución:"), Fecha14(m, kIdFechaConstitucion));
  r.FilaVacia();
  txtPaterno = r.Par("Parteno Rep. Legal:", TextoCaptura(m, 20, 21));
  txtMaterno = r.Par("Materno Rep. Legal:", CampoTexto(m, 20, 21));
  txtNombre = r.Par("Nombre Rep. Legal:", TextoCaptura(m, 80, 31));
  txtCURP = r.Par("CURP Rep. Legal:", TextoCaptura(m, 20, 21));
  txtNoIdentificacion = r.Par("No. de Ident. Rep. Legal:", TextoCaptura(m, 20, 21));
  txtTipoIdentificacion = r.Par("Tipo Identificacion:", CampoTexto(m, 100, 41));
  r.FilaVacia();
}

void dlgClienteMoral::ConstruyeDomicilio(wxWindow* pagina) {
  Rejilla r(pagina, 4);
  // The class name is needed here: this method hides the base one of the same name, and an
  // unqualified call would not find it.
  ExpedienteBase::ConstruyeDomicilio(r, 0);
  wxWindow* m = r.marco();
  txtTelefono = r.Par(U("Teléfono:"), CampoTexto(m, 20, 21));
  r.FinDeFila();
  txtCorreo = r.Par(U("Correo Electrónico:"), CampoTexto(m, 80, 41));
  r.FinDeFila();
}

void dlgClienteMoral::ConstruyeEstadisticos(wxWindow* pagina) {
  Rejilla r(pagina, 2);
  wxWindow* m = r.marco();
  r.FilaVacia();
  // A list is created first and then filled from its catalogue; the same two steps repeat for the
  // three lists.
  cmbTipoCliente = r.Par("Tipo Cliente:", CreaLista(m, kIdTipoCliente, 200));
  LlenaLista(cmbTipoCliente, Descripciones(gTiposCliente));
  r.FilaVacia();
  cmbMotivoIngreso = r.Par("Motivo de Ingreso:", CreaLista(m, kIdMotivoIngreso, 200));
  LlenaLista(cmbMotivoIngreso, Descripciones(gMotivosIngreso));
  r.FilaVacia();
  cmbMedioEntero = r.Par("Medio se Entero:", CreaLista(m, kIdMedioEntero, 200));
  LlenaLista(cmbMedioEntero, Descripciones(gMediosEntero));
  r.FilaVacia();
}

// ---------------------------------------------------------------- opening

void dlgClienteMoral::MuestraCliente() {
  MuestraEncabezado();
  txtRazonSocial->SetValue(cliente.razonsocial.Wx());
  // A company has no birth date, so its constitution date is kept in fechanacimiento. In the same
  // way, its telephone goes in telefonocasa.
  PonFecha(dtpFechaConstitucion, cliente.fechanacimiento);
  MuestraDomicilio();
  txtTelefono->SetValue(cliente.telefonocasa.Wx());
  MuestraPerfil();
}

// ---------------------------------------------------------------- save

void dlgClienteMoral::LeeControles() {
  Cliente& c = cliente;
  // A company's seat is its place of birth.
  c.Set(c.estadonacimientoid, c.estadoid);
  // State and municipality ids are taken from the record, not from the screen, since the choice
  // lists have already written them there.
  c.Set(c.municipionacimientoid, c.municipioid);
  LeeNombres();
  c.SetRazonSocial(Mayusculas(txtRazonSocial));
  LeeIdentificacion();
  LeeDomicilio();
  c.SetTelefonoCasa(Mayusculas(txtTelefono));
  c.SetCorreoElectronico(Mayusculas(txtCorreo));
  c.SetObservaciones(Mayusculas(txtObservaciones));
  c.SetUsuario(gUsuario);
  // Read again although the change handler also stores it: a date the user left untouched raises
  // no event.
  c.SetFechaNacimiento(FechaDe(dtpFechaConstitucion));
  c.SetFechaSolicitud(FechaDe(dtpFechaSolicitud));
  LeePerfil();
}

void dlgClienteMoral::OnGuardar(wxCommandEvent&) {
  Traza("", gTotalesCatalogo[kTotalClientes]);
  // A false result leaves the window open with the typed data still in it.
  if (!Guarda()) return;
  // EndModal is valid just for a window shown with ShowModal; otherwise the window is closed in
  // the normal way.
  if (IsModal())
    EndModal(wxID_OK);
  else
    Close(true);
}

// ---------------------------------------------------------------- choice lists

void dlgClienteMoral::OnPromotorChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  // The selection is used as a position in gUsuarios, so the list must show the users in that same
  // order. With no user at that position the record is left as it was.
  const Usuario* u = Enesimo(gUsuarios, event.GetSelection());
  if (!u) return;
  TraceLine(std::string("Promotor") + u->serie.c_str());
  cliente.SetPromotor(u->serie.c_str());
}

void dlgClienteMoral::OnEstatusChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  const int estatus = EligeEstatus();
  // Zero means there is no status to act on, so the key field is not touched.
  if (estatus == 0) return;
  Traza(wxString("Valor txtClaveCliente ") + txtClave->GetValue());
  // Statuses 1 and 4 show no key, and status 2 needs one. For example, going from 1 to 2 finds " "
  // in the field and draws a key; going from 2 to 1 blanks it again if the field is still
  // editable.
  switch (estatus) {
    case 1:
    case 4:
      // A key already given stays shown: the save keeps it.
      if (txtClave->IsEditable()) txtClave->SetValue(" ");
      break;
    case 2:
      // Both forms of "no key" are tested, because the case above leaves a single blank and not an
      // empty text. A key already shown is kept, so no further one is drawn.
      if (txtClave->GetValue().empty() || txtClave->GetValue() == " ") {
        try {
          AsignaClave();
        } catch (const AppError& error) {
          MuestraError(error.Message());
        }
      }
      break;
    default:
      break;
  }
}

void dlgClienteMoral::OnFechaConstitucionChanged(wxDateEvent&) {
  cliente.SetFechaNacimiento(FechaDe(dtpFechaConstitucion));
}
