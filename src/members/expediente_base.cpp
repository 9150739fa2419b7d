/*
 * Carries one member's record between the server, the window's controls and the save. LeeCliente
 * fills `cliente`, the building methods create the controls, TerminaVentana wires them up, and
 * Presenta then shows the record or opens a blank one, so the window has to be finished before
 * Presenta runs. From there the lists and the request date write into `cliente` as soon as the
 * user changes them, while typed text stays in its controls until Guarda calls LeeControles. A
 * list filled with a whole catalogue is resolved by the position picked; one that may hold a
 * subset is resolved by its text.
 */
#include "expediente_base.h"

#include <algorithm>
#include <wx/accel.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/text.h"
#include "listas.h"
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/iconos.h"
#include "shell/imagenes.h"
#include "shell/session.h"

namespace {

void Traza(const wxString& texto) { TraceLine(ToLatin1(texto)); }

void Traza(const char* etiqueta, long long valor) { TraceLine(etiqueta + std::to_string(valor)); }

wxString Numero(long long v) { return wxString::Format("%lld", v); }

// PorTexto reads an entry's text through a function such as this one, so one search serves
// catalogues whose items have different types.
const char* DescripcionItem40(const Item40& i) { return i.descripcion.c_str(); }

const char* DescripcionItem30(const Item30& i) { return i.descripcion.c_str(); }

}  // namespace

// Creates the bare dialog and keeps the ids and the mode. The controls come later, from the
// building methods, so nothing that touches a control may be called until those have run.
ExpedienteBase::ExpedienteBase(wxWindow* parent, const wxString& titulo, const Ids& ids, bool consulta)
    : wxDialog(parent, wxID_ANY, titulo, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      ids_(ids),
      consulta_(consulta) {}

// ---------------------------------------------------------------- opening

bool ExpedienteBase::LeeCliente(long clienteid, bool usaCache) {
  // A cached member is copied into the window's own record, with no trip to the server. Nothing is
  // caught in this method, so an error raised by the load goes to the caller.
  if (usaCache) {
    auto it = gClientes.find(clienteid);
    if (it != gClientes.end()) {
      cliente.CopyFrom(it->second);
      Traza(wxString("Cliente ") + cliente.nombre.Wx());
      return true;
    }
  }
  // LoadById takes no argument: it finds the member by the id already in the record, which is why
  // the id is set after Reset and before the call.
  cliente.Reset();
  cliente.clienteid = static_cast<int>(clienteid);
  cliente.LoadById();
  // isNew still set after the load means that no member has this id. The record is cleared again
  // so that the id just tried does not stay in it, and false tells the caller there is nothing to
  // show.
  if (cliente.isNew) {
    cliente.Reset();
    return false;
  }
  Traza(wxString("Cliente ") + cliente.nombre.Wx());
  return true;
}

void ExpedienteBase::Presenta(bool existente) {
  // An existing member's branch cannot be changed here, so its list is shut. If showing the record
  // fails halfway, the error is reported and the window stays open with the fields filled so far;
  // clienteId is set after the try block and so is right in that case too.
  if (existente) {
    cmbSucursal->Disable();
    try {
      MuestraCliente();
    } catch (const AppError& e) {
      MuestraError(e.Message());
    }
    clienteId = cliente.clienteid;
  } else {
    AbreNuevo();
  }

  // The table has two entries for the file and one for the consultation, where F10 is left out; n
  // counts the entries really filled. F10 sends the same id as the Guardar tool, so key and button
  // end in the same handler, and F1 reaches OnAyuda through the menu event bound in
  // TerminaVentana.
  wxAcceleratorEntry teclas[2];
  int n = 0;
  teclas[n++].Set(wxACCEL_NORMAL, WXK_F1, ids_.ayuda);
  if (!Consulta()) teclas[n++].Set(wxACCEL_NORMAL, WXK_F10, ids_.guardar);
  SetAcceleratorTable(wxAcceleratorTable(n, teclas));
  txtPaterno->SetFocus();
  // clienteId is 0 here for a new file, set by AbreNuevo, and the member's id otherwise.
  RevisaAvisos(clienteId);
}

void ExpedienteBase::AbreNuevo() {
  // Reset has to come first: it would wipe the request number, branch and promoter that the
  // following steps put into the record. If no request number can be had, the error is shown and
  // the file still opens, with branch and promoter filled in.
  cliente.Reset();
  cliente.isNew = true;
  try {
    const int numero = SolicitudSiguiente();
    cliente.Set(cliente.nosolicitud, numero);
    txtNoSolicitud->SetValue(Numero(numero));
  } catch (const AppError& e) {
    MuestraError(e.Message());
  }
  // Showing an entry from code does not raise the list's selection event, so OnSucursalChanged
  // does not run and the branch id has to be put into the record separately.
  MuestraEnLista(cmbSucursal, gNombreSucursal.Upper());
  cliente.Set(cliente.sucursalid, gSucursalId);
  Traza("SucursalID ", gSucursalId);
  clienteId = 0;
  SetPromotorUsuario();
}

void ExpedienteBase::SetPromotorUsuario() {
  // Proposes the user of the session as promoter. The name is turned into Latin-1 to compare it
  // with the keys of gUsuarios, and the match must be exact. When there is none, record and list
  // are left as they were.
  const std::string usuario = ToLatin1(gUsuario);
  for (const auto& e : gUsuarios) {
    if (e.first == usuario) {
      TraceLine("Promotor" + e.first);
      cliente.SetPromotor(e.first);
      MuestraEnLista(cmbPromotor, e.second.nombre.Wx());
      return;
    }
  }
}

// ---------------------------------------------------------------- building

wxBoxSizer* ExpedienteBase::IniciaVentana(const wxString& ayudaGuardar) {
  // The sizer returned is not yet attached to the dialog: the caller adds its pages to it and
  // hands it to TerminaVentana, which does that. Realize comes after AddTool because a toolbar
  // lays out the tools it has at that moment.
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  if (!Consulta()) barra->AddTool(ids_.guardar, " F10-Guardar", ImagenPrograma("tool_guardar"), ayudaGuardar);
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);
  return raiz;
}

wxStaticBoxSizer* ExpedienteBase::ConstruyeEncabezado(int borde, const std::vector<wxString>& personas,
                                                      const std::vector<wxString>& estatus) {
  auto* caja = new wxStaticBoxSizer(wxVERTICAL, this);
  wxWindow* m = caja->GetStaticBox();
  // Four columns hold two label and control pairs per row, so the eight pairs below make four
  // rows. The order of the calls to par is the order on screen: Promotor and Sucursal share the
  // first row, Estatus and Motivo Baja the last.
  auto* rejilla = new wxFlexGridSizer(4, 2, 4);
  auto par = [&](const wxString& etiqueta, wxWindow* control) {
    rejilla->Add(Etiqueta(m, etiqueta), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, borde);
    rejilla->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, borde);
  };
  cmbPromotor = CreaLista(m, kIdPromotor, 300);
  LlenaLista(cmbPromotor, Textos(gUsuarios, [](const Usuario& u) { return u.nombre.c_str(); }));
  par("Promotor:", cmbPromotor);
  cmbSucursal = CreaLista(m, kIdSucursal, 200);
  LlenaLista(cmbSucursal, Textos(gSucursales, [](const Sucursal& s) { return s.nombre.c_str(); }));
  par("Sucursal:", cmbSucursal);
  cmbPersona = CreaLista(m, kIdPersona, 200);
  LlenaLista(cmbPersona, personas);
  par("Tipo de Persona:", cmbPersona);
  txtNoSolicitud = TextoPrograma(m, 10, 11, wxTE_RIGHT);
  par("No. de Solicitud:", txtNoSolicitud);
  dtpFechaSolicitud = Fecha14(m, ids_.fechaSolicitud);
  par("Fecha de Solicitud:", dtpFechaSolicitud);
  if (Consulta()) {
    txtClave = TextoPrograma(m, 20, 21);
    par("Clave:", txtClave);
  } else {
    // Made editable at first; MuestraEncabezado locks it when the member shown already has a key.
    txtClave = CampoTexto(m, 20, 21);
    txtClave->SetBackgroundColour(wxColour(255, 0, 0));
    txtClave->SetForegroundColour(wxColour(255, 255, 0));
    par("No. de Cliente:", txtClave);
  }
  cmbEstatus = CreaLista(m, kIdEstatus, 200);
  LlenaLista(cmbEstatus, estatus);
  par("Estatus:", cmbEstatus);
  cmbMotivoBaja = CreaLista(m, ids_.motivoBaja, 200, false, kColorPrograma);
  LlenaLista(cmbMotivoBaja, Descripciones(gMotivosBaja));
  // Stays shut until EligeEstatus takes status 3, which enables it and changes its background to
  // kColorCaptura.
  cmbMotivoBaja->Disable();
  par("Motivo Baja:", cmbMotivoBaja);
  caja->Add(rejilla, 0, wxALL, 4);
  return caja;
}

std::vector<wxString> ExpedienteBase::EstatusDeLista(bool nuevo, bool traza) const {
  // Depends on the status held in `cliente`, so the member must have been read before this is
  // called. The texts come out in the order of gEstatusCliente, not in that of `permitidos`, and
  // entries not permitted are dropped. A position in this list is therefore no position in the
  // catalogue, which is why EligeEstatus searches by text.
  const std::vector<int> permitidos = EstatusPermitidos(nuevo, cliente.estatusclienteid);
  std::vector<wxString> estatus;
  for (const auto& e : gEstatusCliente) {
    if (traza) Traza("Estatus cliente ID ", cliente.estatusclienteid);
    if (std::find(permitidos.begin(), permitidos.end(), e.first) != permitidos.end())
      estatus.push_back(e.second.descripcion.Wx());
  }
  return estatus;
}

void ExpedienteBase::ConstruyeDomicilio(Rejilla& r, int idCatalogoColonias) {
  wxWindow* m = r.marco();
  r.FilaVacia();
  txtCalle = r.Par("Calle:", TextoCaptura(m, 50, 41));
  r.FinDeFila();
  txtNoExt = r.Par("No. Ext.:", TextoCaptura(m, 10, 11));
  txtNoInt = r.Par("No. Int.:", CampoTexto(m, 10, 11));
  cmbColonia = r.Par("Colonia:", CreaLista(m, ids_.colonia, 400, true));
  // An id of 0 means the window offers no catalogue tool beside the list.
  if (idCatalogoColonias != 0)
    r.Control(BarraDeUno(m, idCatalogoColonias, "Nuevo", HerramientaNuevo(), "Catalogo de colonias"));
  r.FinDeFila();
  cmbLocalidad = r.Par("Localidad:", CreaLista(m, ids_.localidad, 300, true));
  r.FinDeFila();
  cmbMunicipio = r.Par("Municipio:", CreaLista(m, ids_.municipio, 400));
  r.FinDeFila();
  cmbEstado = r.Par("Estado:", CreaLista(m, ids_.estado, 300));
  // Of the four address lists, the states alone are filled here. The others are left empty, and
  // `domicilio` gets hold of them in TerminaVentana.
  LlenaLista(cmbEstado, Textos(gEstados, [](const Estado& e) { return e.nombre.c_str(); }));
  txtCP = r.Par("C.P.:", TextoCaptura(m, 10, 11));
  // The postcode is not for typing: the control is handed to `domicilio`, and LeeDomicilio does
  // not read it back.
  txtCP->Disable();
  txtEntreCalles = r.Par("Entre Calles:", CampoTexto(m, 50, 51));
  r.FinDeFila();
  txtReferencia = r.Par("Referencia Domicilio:", CampoTexto(m, 50, 51));
  r.FinDeFila();
}

void ExpedienteBase::ConstruyeObservaciones(wxWindow* pagina, int alto) {
  Rejilla r(pagina, 2);
  r.FilaVacia();
  txtObservaciones = CampoTexto(r.marco(), 254, 71, wxTE_MULTILINE);
  // With alto 0 the control keeps its own size; any other value becomes its minimum height, with
  // the width held at 71 characters.
  if (alto != 0) txtObservaciones->SetMinSize(wxSize(AnchoCaracteres(71), alto));
  r.Par("Observaciones:", txtObservaciones);
}

void ExpedienteBase::ConstruyePLD(wxWindow* pagina) {
  Rejilla r(pagina, 2);
  wxWindow* m = r.marco();
  cmbOcupacion = r.Par(wxString::FromUTF8("Ocupación o Actividad:"), CreaLista(m, ids_.ocupacion, 400));
  // Filled from gOcupacionesPorNombre, and OnOcupacionChanged takes the position picked as a
  // position in that same container. Changing the source here without changing it there would
  // store the wrong occupation.
  LlenaLista(cmbOcupacion, Textos(gOcupacionesPorNombre, [](const Ocupacion& o) { return o.nombre.c_str(); }));
  r.FilaVacia();
  cmbNivelRiesgo = r.Par("NivelRiesgo:", CreaLista(m, ids_.nivelRiesgo, -1));
  LlenaLista(cmbNivelRiesgo, Descripciones(gNivelesRiesgo));
  r.FilaVacia();
  txtMontosEstimados = r.Par("Montos Estimados:", CampoTexto(m, 20, 21));
  r.FilaVacia();
  txtMontosOperaciones = r.Par("Montos Operaciones:", CampoTexto(m, 20, 21));
  r.FilaVacia();
  txtBaseAnual = r.Par("Base Anual:", CampoTexto(m, 20, 11));
  r.FilaVacia();
  txtTipoOperacion = r.Par("Tipo Operacion:", CampoTexto(m, 50, 31));
  r.FilaVacia();
  txtNaturaleza = r.Par("Naturaleza:", CampoTexto(m, 100, 51));
  r.FilaVacia();
  txtOrigenRecursos = r.Par("Origen Recursos:", CampoTexto(m, 100, 51));
  r.FilaVacia();
  txtDestinoRecursos = r.Par("Destino Recursos:", CampoTexto(m, 100, 51));
  r.FilaVacia();
}

void ExpedienteBase::TerminaVentana(wxBoxSizer* raiz, std::initializer_list<wxOwnerDrawnComboBox*> propias) {
  // `domicilio` works on these same controls and not on copies, so the address page must have been
  // built by now; otherwise it would receive null pointers.
  domicilio.estado = cmbEstado;
  domicilio.municipio = cmbMunicipio;
  domicilio.colonia = cmbColonia;
  domicilio.localidad = cmbLocalidad;
  domicilio.cp = txtCP;

  // A catalogue's entries are the institution's own: each list is as wide
  // as its longest entry, whichever the user chooses ("RECOMENDACIÓN DE UN
  // SOCIO" read "RECOMENDACIÓN DE UN S" in 200 pixels).
  for (wxOwnerDrawnComboBox* lista : {cmbPromotor, cmbSucursal, cmbPersona, cmbEstatus, cmbMotivoBaja, cmbEstado,
                                      cmbTipoCliente, cmbMotivoIngreso, cmbMedioEntero, cmbOcupacion, cmbNivelRiesgo})
    if (lista) ListaAlContenido(lista);
  // The lists the derived window adds are widened in the same way. Null entries are skipped, so a
  // window may name lists that it did not create. This comes before the window is fitted to the
  // screen, so that the fitting works with the final widths.
  for (wxOwnerDrawnComboBox* lista : propias)
    if (lista) ListaAlContenido(lista);

  SetSizer(raiz);
  AjustaAPantalla(this);

  // The handlers are bound on the dialog, by id: selection events are command events and climb
  // from the control through its page up to here. The promoter and status lists are not bound in
  // this method, so the derived window has to bind them itself.
  auto lista = [this](int id, void (ExpedienteBase::*h)(wxCommandEvent&)) { Bind(wxEVT_COMBOBOX, h, this, id); };
  Bind(wxEVT_MENU, &ExpedienteBase::OnAyuda, this, ids_.ayuda);
  lista(kIdSucursal, &ExpedienteBase::OnSucursalChanged);
  lista(kIdPersona, &ExpedienteBase::OnPersonaChanged);
  lista(ids_.colonia, &ExpedienteBase::OnColoniaChanged);
  lista(ids_.municipio, &ExpedienteBase::OnMunicipioChanged);
  lista(ids_.estado, &ExpedienteBase::OnEstadoChanged);
  lista(ids_.localidad, &ExpedienteBase::OnLocalidadChanged);
  lista(ids_.tipoCliente, &ExpedienteBase::OnTipoClienteChanged);
  lista(ids_.motivoIngreso, &ExpedienteBase::OnMotivoIngresoChanged);
  lista(ids_.medioEntero, &ExpedienteBase::OnMedioEnteroChanged);
  lista(ids_.ocupacion, &ExpedienteBase::OnOcupacionChanged);
  lista(ids_.motivoBaja, &ExpedienteBase::OnMotivoBajaChanged);
  // The consultation gets no reaction to the risk level, so a pick there cannot reach the record
  // through this handler.
  if (!Consulta()) lista(ids_.nivelRiesgo, &ExpedienteBase::OnNivelRiesgoChanged);
  Bind(wxEVT_DATE_CHANGED, &ExpedienteBase::OnFechaSolicitudChanged, this, ids_.fechaSolicitud);
}

// ---------------------------------------------------------------- showing the record

void ExpedienteBase::MuestraEncabezado() {
  // Ids are turned into catalogue texts for the lists. A promoter or branch no longer in its
  // catalogue is shown as an empty text, while the record keeps its value.
  const Cliente& c = cliente;
  {
    auto u = gUsuarios.find(c.promotor.c_str());
    MuestraEnLista(cmbPromotor, u == gUsuarios.end() ? wxString() : u->second.nombre.Wx());
  }
  {
    auto s = gSucursales.find(c.sucursalid);
    MuestraEnLista(cmbSucursal, s == gSucursales.end() ? wxString() : s->second.nombre.Wx());
  }
  MuestraEnLista(cmbPersona, Descripcion(gPersonas, c.personaid));
  txtNoSolicitud->SetValue(Numero(c.nosolicitud));
  PonFecha(dtpFechaSolicitud, c.fechasolicitud);
  {
    // The list offers the statuses the member may move to; the one it
    // holds is shown even when it is not among them (SOCIO ACTIVO).
    const wxString cargado = Descripcion(gEstatusCliente, c.estatusclienteid);
    MuestraCargado(cmbEstatus, cargado);
  }
  // In status 4 the list is shut, so the user cannot move the member to another status from it.
  if (c.estatusclienteid == 4) cmbEstatus->Disable();
  txtClave->SetValue(c.clave.Wx());
  // A member's key is given once and kept for good (the server keeps it on
  // every save): it is shown, not edited.
  if (!Consulta()) txtClave->SetEditable(!TieneClave(c.clave.c_str()));
  txtPaterno->SetValue(c.paterno.Wx());
  txtMaterno->SetValue(c.materno.Wx());
  txtNombre->SetValue(c.nombre.Wx());
  txtRFC->SetValue(c.rfc.Wx());
  txtCURP->SetValue(c.curp.Wx());
  txtNoIdentificacion->SetValue(c.noidentificacion.Wx());
  // The control is null in a window that does not create it, hence the test.
  if (txtTipoIdentificacion) txtTipoIdentificacion->SetValue(c.tipoidentificacion.Wx());
}

void ExpedienteBase::MuestraDomicilio() {
  const Cliente& c = cliente;
  txtCalle->SetValue(c.calle.Wx());
  txtNoExt->SetValue(c.noext.Wx());
  txtNoInt->SetValue(c.noint.Wx());
  // State, municipality, colonia, locality and postcode depend on one another, so `domicilio`
  // shows them together from the record. txtCorreo, set further down, is not made by
  // ConstruyeDomicilio, and the window must have created it elsewhere before this runs.
  domicilio.Muestra(c);
  txtEntreCalles->SetValue(c.entrecalles.Wx());
  txtReferencia->SetValue(c.referenciadomicilio.Wx());
  txtCorreo->SetValue(c.correoelectronico.Wx());
}

void ExpedienteBase::MuestraPerfil() {
  const Cliente& c = cliente;
  MuestraEnLista(cmbTipoCliente, Descripcion(gTiposCliente, c.tipoclienteid));
  MuestraEnLista(cmbMotivoIngreso, Descripcion(gMotivosIngreso, c.motivoingresoid));
  MuestraEnLista(cmbMedioEntero, Descripcion(gMediosEntero, c.medioseenteroid));
  txtObservaciones->SetValue(c.observaciones.Wx());
  {
    auto o = gOcupaciones.find(c.ocupacionid);
    MuestraEnLista(cmbOcupacion, o == gOcupaciones.end() ? wxString() : o->second.nombre.Wx());
  }
  // The reason for leaving is not taken from a field of the record like the values around it: the
  // record is asked to load the latest one.
  MuestraEnLista(cmbMotivoBaja, Descripcion(gMotivosBaja, cliente.LoadUltimoMotivoBaja()));
  // txtFIEL stands for the whole group below: when it is null, none of those controls is touched.
  // A window that creates it must therefore also call ConstruyePLD, or the next lines would use
  // null pointers.
  if (!txtFIEL) return;
  txtFIEL->SetValue(c.fiel.Wx());
  MuestraEnLista(cmbNivelRiesgo, Descripcion(gNivelesRiesgo, c.nivelriesgoid));
  txtMontosEstimados->SetValue(FormatAmountText(c.montosestimados));
  txtMontosOperaciones->SetValue(FormatAmountText(c.montosoperaciones));
  txtBaseAnual->SetValue(Numero(c.baseanual));
  txtTipoOperacion->SetValue(c.tipooperacion.Wx());
  txtNaturaleza->SetValue(c.naturaleza.Wx());
  txtOrigenRecursos->SetValue(c.origenrecursos.Wx());
  txtDestinoRecursos->SetValue(c.destinorecursos.Wx());
}

// ---------------------------------------------------------------- reading the controls

void ExpedienteBase::LeeNombres() {
  Cliente& c = cliente;
  // The key is read back from its control even when it is locked, which is also how a key that
  // OnSucursalChanged put there gets into the record.
  c.Set(c.nosolicitud, Entero(txtNoSolicitud));
  c.SetClave(Mayusculas(txtClave));
  c.SetPaterno(Mayusculas(txtPaterno));
  c.SetMaterno(Mayusculas(txtMaterno));
  c.SetNombre(Mayusculas(txtNombre));
}

void ExpedienteBase::LeeIdentificacion() {
  Cliente& c = cliente;
  c.SetRFC(Mayusculas(txtRFC));
  c.SetCURP(Mayusculas(txtCURP));
  c.SetNoIdentificacion(Mayusculas(txtNoIdentificacion));
  c.SetTipoIdentificacion(Mayusculas(txtTipoIdentificacion));
}

void ExpedienteBase::LeeDomicilio() {
  // Reads the typed part of the address alone. The values chosen from lists were already passed to
  // the record by `domicilio` when they were picked.
  Cliente& c = cliente;
  c.SetCalle(Mayusculas(txtCalle));
  c.SetNoExt(Mayusculas(txtNoExt));
  c.SetNoInt(Mayusculas(txtNoInt));
  c.SetEntreCalles(Mayusculas(txtEntreCalles));
  c.SetReferenciaDomicilio(Mayusculas(txtReferencia));
}

void ExpedienteBase::LeePerfil() {
  // Occupation and risk level are not read here because their handlers have already stored the
  // ids. The fields of ConstruyePLD and txtFIEL must exist when this is called.
  Cliente& c = cliente;
  c.SetFIEL(Mayusculas(txtFIEL));
  c.Set(c.montosestimados, ImporteDe(txtMontosEstimados));
  c.Set(c.montosoperaciones, ImporteDe(txtMontosOperaciones));
  c.Set(c.baseanual, Entero(txtBaseAnual));
  c.SetTipoOperacion(Mayusculas(txtTipoOperacion));
  c.SetNaturaleza(Mayusculas(txtNaturaleza));
  c.SetOrigenRecursos(Mayusculas(txtOrigenRecursos));
  c.SetDestinoRecursos(Mayusculas(txtDestinoRecursos));
}

// ---------------------------------------------------------------- commands

bool ExpedienteBase::Guarda() {
  // LeeControles belongs to the derived window, which decides what is read. If it fails, the
  // message is shown and nothing is sent, though values read before the failure remain in the
  // record; the user can correct the field and save again, and every control is read anew.
  try {
    LeeControles();
  } catch (const AppError& e) {
    MuestraError(e.Message());
    return false;
  }
  if (!RegistraCliente(this, cliente, txtClave)) return false;
  // A new file had clienteId 0 until now. Both values change only after RegistraCliente succeeds,
  // so a refused or failed save leaves `guardado` as it was.
  clienteId = cliente.clienteid;
  guardado = true;
  return true;
}

void ExpedienteBase::MuestraError(const wxString& texto) {
  // The rollback comes before the message because the box waits for the user, and an open
  // transaction would hold its locks for all that time. Since any error shown through here ends
  // the transaction, do not call this in the middle of work that is meant to go on.
  RollbackTransaction();
  wxMessageBox(texto, "Error", wxOK | wxICON_ERROR, this);
}

void ExpedienteBase::OnAyuda(wxCommandEvent&) { ShowHelpSection(21); }

int ExpedienteBase::EligeEstatus() {
  // Searched by text because the list may offer only some of the statuses. If the catalogue held
  // ids 1 to 4 and the list offered 2 and 3, position 0 in the list would be id 2, but id 1 in the
  // catalogue. A text not found returns 0 and leaves the record alone; otherwise the id is
  // returned so that the caller can act on it.
  const Item40* e = PorTexto(gEstatusCliente, cmbEstatus->GetValue(), DescripcionItem40);
  if (!e) return 0;
  Traza("Estatus Cliente ", e->id);
  cliente.Set(cliente.estatusclienteid, e->id);
  if (e->id == 3) {
    cmbMotivoBaja->Enable();
    cmbMotivoBaja->SetBackgroundColour(kColorCaptura);
  }
  return e->id;
}

void ExpedienteBase::AsignaClave() {
  // Puts the new key in the record and in the control alike, so that the two agree. An error from
  // ClaveSiguiente is not caught here: the caller has to handle it.
  cliente.SetClave(ClaveSiguiente());
  txtClave->SetValue(cliente.clave.Wx());
}

// ---------------------------------------------------------------- choice lists

void ExpedienteBase::OnSucursalChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  // The list was filled from the whole of gSucursales in its own order, so the position picked
  // leads straight to the branch.
  const Sucursal* s = Enesimo(gSucursales, event.GetSelection());
  if (!s) return;
  Traza("Sucursal ", s->sucursalid);
  cliente.Set(cliente.sucursalid, s->sucursalid);
  // In status 2 a change of branch draws another key; in the others the key stays. The record
  // already has the new branch when ClaveSiguiente is called. The key goes to the control alone
  // and reaches the record through LeeNombres at the save.
  if (cliente.estatusclienteid != 2) return;
  try {
    txtClave->SetValue(FromLatin1(ClaveSiguiente()));
  } catch (const AppError& e) {
    MuestraError(e.Message());
  }
}

void ExpedienteBase::OnPersonaChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  // The caller of ConstruyeEncabezado supplies the texts of this list, so positions need not agree
  // with gPersonas and the entry is found by its text, compared in Latin-1. Without a match
  // personaid keeps its value.
  const std::string texto = ToLatin1(cmbPersona->GetValue());
  for (const auto& e : gPersonas) {
    Traza(wxString("Valor Combo ") + cmbPersona->GetValue());
    if (texto == e.second.descripcion.c_str()) {
      Traza("Persona ", e.first);
      cliente.Set(cliente.personaid, e.first);
      return;
    }
  }
}

void ExpedienteBase::OnColoniaChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  // No position is passed, here or for the locality: `domicilio` works out the choice from the
  // control it holds. The municipality and the state do pass the position picked.
  domicilio.EligeColonia(cliente);
}

void ExpedienteBase::OnMunicipioChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  domicilio.EligeMunicipio(cliente, event.GetSelection());
}

void ExpedienteBase::OnEstadoChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  domicilio.EligeEstado(cliente, event.GetSelection());
}

void ExpedienteBase::OnLocalidadChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  domicilio.EligeLocalidad(cliente);
}

void ExpedienteBase::OnTipoClienteChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  // Position 2 takes the third entry of gTiposCliente, so whoever fills this list must put in the
  // whole catalogue in the same order; leaving one entry out would shift every later choice by
  // one. The same holds for the reasons for joining and the media below.
  const Item50* t = Enesimo(gTiposCliente, event.GetSelection());
  if (!t) return;
  Traza("Tipo Cliente ", t->id);
  cliente.Set(cliente.tipoclienteid, t->id);
}

void ExpedienteBase::OnMotivoIngresoChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  const Item40* m = Enesimo(gMotivosIngreso, event.GetSelection());
  if (!m) return;
  Traza("Motivo Ingreso ", m->id);
  cliente.Set(cliente.motivoingresoid, m->id);
}

void ExpedienteBase::OnMedioEnteroChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  const Item40* m = Enesimo(gMediosEntero, event.GetSelection());
  if (!m) return;
  Traza("Medio se Entero ", m->id);
  cliente.Set(cliente.medioseenteroid, m->id);
}

void ExpedienteBase::OnOcupacionChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  // The position counts in gOcupacionesPorNombre, while MuestraPerfil looks the id up in
  // gOcupaciones. The two containers are not interchangeable here.
  const Ocupacion* o = Enesimo(gOcupacionesPorNombre, event.GetSelection());
  if (!o) return;
  Traza("Ocupacion ", o->ocupacionid);
  cliente.Set(cliente.ocupacionid, o->ocupacionid);
}

void ExpedienteBase::OnMotivoBajaChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  const Item80* m = Enesimo(gMotivosBaja, event.GetSelection());
  if (!m) return;
  Traza("MotivoBaja", m->id);
  // Not a column: Update sends it last.
  cliente.Set(cliente.motivobajaid, m->id);
}

void ExpedienteBase::OnNivelRiesgoChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  const Item30* n = PorTexto(gNivelesRiesgo, cmbNivelRiesgo->GetValue(), DescripcionItem30);
  if (!n) return;
  Traza("Nivel Riesgo ", n->id);
  cliente.Set(cliente.nivelriesgoid, n->id);
  // Set outright, so picking the level the member already had also marks the record as modified.
  cliente.modified = true;
}

void ExpedienteBase::OnFechaSolicitudChanged(wxDateEvent&) {
  // The date goes into the record as soon as it changes, which is why none of the reading methods
  // here takes it at the save. A date the user never touches stays as it was in the record.
  cliente.SetFechaSolicitud(FechaDe(dtpFechaSolicitud));
}
