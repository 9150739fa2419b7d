#include "dlgclientemoral.h"

#include <algorithm>
#include <wx/accel.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/odcombo.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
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
#include "shell/imagenes.h"
#include "shell/session.h"

namespace {

constexpr int kPersonaMoral = 2;

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }
void Traza(const wxString& texto) { TraceLine(ToLatin1(texto)); }
void Traza(const char* etiqueta, long long valor) { TraceLine(etiqueta + std::to_string(valor)); }

const char* DescripcionItem(const Item40& i) { return i.descripcion.c_str(); }
const char* DescripcionItem30(const Item30& i) { return i.descripcion.c_str(); }

}  // namespace

// ---------------------------------------------------------------- building

dlgClienteMoral::dlgClienteMoral(wxWindow* parent, long clienteid)
    : wxDialog(parent, wxID_ANY, "Expediente persona moral", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  // The member is read first: the "Estatus:" list depends on its status.
  bool existente = false;
  if (clienteid > 0) {
    try {
      existente = LeeCliente(clienteid);
      if (!existente)
        wxMessageBox(wxString::Format("No se encontro el expediente del cliente %ld; se abre un expediente nuevo.",
                                      clienteid),
                     "Error", wxOK | wxICON_ERROR, parent);
    } catch (const AppError& e) {
      RollbackTransaction();
      wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, parent);
    }
  }
  Construye(existente);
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

  wxAcceleratorEntry teclas[2];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
  teclas[1].Set(wxACCEL_NORMAL, WXK_F10, kIdGuardar);
  SetAcceleratorTable(wxAcceleratorTable(2, teclas));
  txtPaterno->SetFocus();
  RevisaAvisos(clienteId);
}

bool dlgClienteMoral::LeeCliente(long clienteid) {
  auto it = gClientes.find(clienteid);
  if (it != gClientes.end()) {
    cliente.CopyFrom(it->second);
  } else {
    cliente.Reset();
    cliente.clienteid = static_cast<int>(clienteid);
    cliente.LoadById();
    if (cliente.isNew) {
      cliente.Reset();
      return false;
    }
  }
  Traza(wxString("Cliente ") + cliente.nombre.Wx());
  return true;
}

void dlgClienteMoral::Construye(bool existente) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  SetSizer(raiz);
  barra = CreaBarra(this);
  barra->AddTool(kIdGuardar, " F10-Guardar", ImagenPrograma("tool_guardar"), " F10-Guardar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  ConstruyeEncabezado(existente);

  libro = new wxNotebook(this, wxID_ANY);
  // The pages scroll when the screen is lower than the file.
  auto pagina = [this](const wxString& titulo) { return PaginaDesplazable(libro, titulo); };
  ConstruyeGenerales(pagina("    Generales"));
  ConstruyeDomicilio(pagina("Domicilio"));
  ConstruyeEstadisticos(pagina(U("Estadísticos")));
  ConstruyeObservaciones(pagina("Observaciones"));
  pagina("Foto");
  ConstruyePLD(pagina("Perfil Transacc. (PLD)"));
  libro->SetSelection(0);
  raiz->Add(libro, 1, wxEXPAND);

  domicilio.estado = cmbEstado;
  domicilio.municipio = cmbMunicipio;
  domicilio.colonia = cmbColonia;
  domicilio.localidad = cmbLocalidad;
  domicilio.cp = txtCP;
  Enlaza();

  // A catalogue's entries are the institution's own: each list is as wide
  // as its longest entry, whichever the user chooses ("RECOMENDACIÓN DE UN
  // SOCIO" read "RECOMENDACIÓN DE UN S" in 200 pixels).
  for (wxOwnerDrawnComboBox* lista : {cmbPromotor, cmbSucursal, cmbPersona, cmbEstatus, cmbMotivoBaja, cmbEstado,
                                      cmbTipoCliente, cmbMotivoIngreso, cmbMedioEntero, cmbOcupacion, cmbNivelRiesgo})
    if (lista) ListaAlContenido(lista);

  AjustaAPantalla(this);
}

void dlgClienteMoral::ConstruyeEncabezado(bool existente) {
  auto* caja = new wxStaticBoxSizer(wxVERTICAL, this);
  wxWindow* m = caja->GetStaticBox();
  auto* rejilla = new wxFlexGridSizer(4, 2, 4);
  auto par = [&](const wxString& etiqueta, wxWindow* control) {
    rejilla->Add(Etiqueta(m, etiqueta), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 2);
    rejilla->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  };

  cmbPromotor = CreaLista(m, kIdPromotor, 300);
  LlenaLista(cmbPromotor, Textos(gUsuarios, [](const Usuario& u) { return u.nombre.c_str(); }));
  par("Promotor:", cmbPromotor);
  cmbSucursal = CreaLista(m, kIdSucursal, 200);
  LlenaLista(cmbSucursal, Textos(gSucursales, [](const Sucursal& s) { return s.nombre.c_str(); }));
  par("Sucursal:", cmbSucursal);

  cmbPersona = CreaLista(m, kIdPersona, 200);
  {
    auto it = gPersonas.find(kPersonaMoral);
    LlenaLista(cmbPersona, it == gPersonas.end() ? std::vector<wxString>{}
                                                 : std::vector<wxString>{it->second.descripcion.Wx()});
  }
  par("Tipo de Persona:", cmbPersona);
  txtNoSolicitud = TextoPrograma(m, 10, 11, wxTE_RIGHT);
  par("No. de Solicitud:", txtNoSolicitud);

  dtpFechaSolicitud = Fecha14(m, kIdFechaSolicitud);
  par("Fecha de Solicitud:", dtpFechaSolicitud);
  txtClave = CampoTexto(m, 20, 21);
  txtClave->SetBackgroundColour(wxColour(255, 0, 0));
  txtClave->SetForegroundColour(wxColour(255, 255, 0));
  par("No. de Cliente:", txtClave);

  cmbEstatus = CreaLista(m, kIdEstatus, 200);
  {
    const std::vector<int> permitidos = EstatusPermitidos(!existente, cliente.estatusclienteid);
    std::vector<wxString> estatus;
    for (const auto& e : gEstatusCliente) {
      if (existente) Traza("Estatus cliente ID ", cliente.estatusclienteid);
      if (std::find(permitidos.begin(), permitidos.end(), e.first) != permitidos.end())
        estatus.push_back(e.second.descripcion.Wx());
    }
    LlenaLista(cmbEstatus, estatus);
  }
  par("Estatus:", cmbEstatus);
  cmbMotivoBaja = CreaLista(m, kIdMotivoBaja, 200, false, kColorPrograma);
  LlenaLista(cmbMotivoBaja, Descripciones(gMotivosBaja));
  cmbMotivoBaja->Disable();
  par("Motivo Baja:", cmbMotivoBaja);

  caja->Add(rejilla, 0, wxALL, 4);
  GetSizer()->Add(caja, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
}

void dlgClienteMoral::ConstruyeGenerales(wxWindow* pagina) {
  Rejilla r(pagina, 2);
  wxWindow* m = r.marco();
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
  wxWindow* m = r.marco();
  r.FilaVacia();
  txtCalle = r.Par("Calle:", TextoCaptura(m, 50, 41));
  r.FinDeFila();
  txtNoExt = r.Par("No. Ext.:", TextoCaptura(m, 10, 11));
  txtNoInt = r.Par("No. Int.:", CampoTexto(m, 10, 11));
  cmbColonia = r.Par("Colonia:", CreaLista(m, kIdColonia, 400, true));
  r.FinDeFila();
  cmbLocalidad = r.Par("Localidad:", CreaLista(m, kIdLocalidad, 300, true));
  r.FinDeFila();
  cmbMunicipio = r.Par("Municipio:", CreaLista(m, kIdMunicipio, 400));
  r.FinDeFila();
  cmbEstado = r.Par("Estado:", CreaLista(m, kIdEstado, 300));
  LlenaLista(cmbEstado, Textos(gEstados, [](const Estado& e) { return e.nombre.c_str(); }));
  txtCP = r.Par("C.P.:", TextoCaptura(m, 10, 11));
  txtCP->Disable();
  txtEntreCalles = r.Par("Entre Calles:", CampoTexto(m, 50, 51));
  r.FinDeFila();
  txtReferencia = r.Par("Referencia Domicilio:", CampoTexto(m, 50, 51));
  r.FinDeFila();
  txtTelefono = r.Par(U("Teléfono:"), CampoTexto(m, 20, 21));
  r.FinDeFila();
  txtCorreo = r.Par(U("Correo Electrónico:"), CampoTexto(m, 80, 41));
  r.FinDeFila();
}

void dlgClienteMoral::ConstruyeEstadisticos(wxWindow* pagina) {
  Rejilla r(pagina, 2);
  wxWindow* m = r.marco();
  r.FilaVacia();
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

void dlgClienteMoral::ConstruyeObservaciones(wxWindow* pagina) {
  Rejilla r(pagina, 2);
  r.FilaVacia();
  txtObservaciones = r.Par("Observaciones:", CampoTexto(r.marco(), 254, 71, wxTE_MULTILINE));
}

void dlgClienteMoral::ConstruyePLD(wxWindow* pagina) {
  Rejilla r(pagina, 2);
  wxWindow* m = r.marco();
  cmbOcupacion = r.Par(U("Ocupación o Actividad:"), CreaLista(m, kIdOcupacion, 400));
  LlenaLista(cmbOcupacion, Textos(gOcupacionesPorNombre, [](const Ocupacion& o) { return o.nombre.c_str(); }));
  r.FilaVacia();
  cmbNivelRiesgo = r.Par("NivelRiesgo:", CreaLista(m, kIdNivelRiesgo, -1));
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

void dlgClienteMoral::Enlaza() {
  auto lista = [this](int id, void (dlgClienteMoral::*h)(wxCommandEvent&)) {
    Bind(wxEVT_COMBOBOX, h, this, id);
  };
  // The tool and the F10 key give the same command.
  Bind(wxEVT_MENU, &dlgClienteMoral::OnGuardar, this, kIdGuardar);
  Bind(wxEVT_MENU, &dlgClienteMoral::OnAyuda, this, kIdAyuda);
  lista(kIdPromotor, &dlgClienteMoral::OnPromotorChanged);
  lista(kIdSucursal, &dlgClienteMoral::OnSucursalChanged);
  lista(kIdPersona, &dlgClienteMoral::OnPersonaChanged);
  lista(kIdEstatus, &dlgClienteMoral::OnEstatusChanged);
  lista(kIdColonia, &dlgClienteMoral::OnColoniaChanged);
  lista(kIdMunicipio, &dlgClienteMoral::OnMunicipioChanged);
  lista(kIdEstado, &dlgClienteMoral::OnEstadoChanged);
  lista(kIdLocalidad, &dlgClienteMoral::OnLocalidadChanged);
  lista(kIdTipoCliente, &dlgClienteMoral::OnTipoClienteChanged);
  lista(kIdMotivoIngreso, &dlgClienteMoral::OnMotivoIngresoChanged);
  lista(kIdMedioEntero, &dlgClienteMoral::OnMedioEnteroChanged);
  lista(kIdOcupacion, &dlgClienteMoral::OnOcupacionChanged);
  lista(kIdMotivoBaja, &dlgClienteMoral::OnMotivoBajaChanged);
  lista(kIdNivelRiesgo, &dlgClienteMoral::OnNivelRiesgoChanged);
  Bind(wxEVT_DATE_CHANGED, &dlgClienteMoral::OnFechaSolicitudChanged, this, kIdFechaSolicitud);
  Bind(wxEVT_DATE_CHANGED, &dlgClienteMoral::OnFechaConstitucionChanged, this, kIdFechaConstitucion);
}

// ---------------------------------------------------------------- opening

void dlgClienteMoral::AbreNuevo() {
  cliente.Reset();
  cliente.isNew = true;
  try {
    const int numero = cliente.NextNoSolicitud();
    cliente.Set(cliente.nosolicitud, numero);
    txtNoSolicitud->SetValue(wxString::Format("%i", numero));
  } catch (const AppError& e) {
    MuestraError(e.Message());
  }
  MuestraEnLista(cmbSucursal, gNombreSucursal.Upper());
  cliente.Set(cliente.sucursalid, gSucursalId);
  Traza("SucursalID ", gSucursalId);
  clienteId = 0;
  const std::string usuario = ToLatin1(gUsuario);
  for (const auto& e : gUsuarios) {
    if (e.first == usuario) {
      TraceLine("Promotor" + e.first);
      cliente.SetPromotor(e.first);
      MuestraEnLista(cmbPromotor, e.second.nombre.Wx());
      break;
    }
  }
}

void dlgClienteMoral::MuestraCliente() {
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
  txtNoSolicitud->SetValue(wxString::Format("%i", c.nosolicitud));
  PonFecha(dtpFechaSolicitud, c.fechasolicitud);
  MuestraEnLista(cmbEstatus, Descripcion(gEstatusCliente, c.estatusclienteid));
  if (c.estatusclienteid == 4) cmbEstatus->Disable();
  txtClave->SetValue(c.clave.Wx());
  // A member's key is given once and kept for good (the server keeps it on
  // every save): it is shown, not edited.
  txtClave->SetEditable(!TieneClave(c.clave.c_str()));
  txtPaterno->SetValue(c.paterno.Wx());
  txtMaterno->SetValue(c.materno.Wx());
  txtNombre->SetValue(c.nombre.Wx());
  txtRazonSocial->SetValue(c.razonsocial.Wx());
  txtRFC->SetValue(c.rfc.Wx());
  txtCURP->SetValue(c.curp.Wx());
  txtNoIdentificacion->SetValue(c.noidentificacion.Wx());
  txtTipoIdentificacion->SetValue(c.tipoidentificacion.Wx());
  PonFecha(dtpFechaConstitucion, c.fechanacimiento);
  txtCalle->SetValue(c.calle.Wx());
  txtNoExt->SetValue(c.noext.Wx());
  txtNoInt->SetValue(c.noint.Wx());
  domicilio.Muestra(c);
  txtEntreCalles->SetValue(c.entrecalles.Wx());
  txtReferencia->SetValue(c.referenciadomicilio.Wx());
  txtTelefono->SetValue(c.telefonocasa.Wx());
  txtCorreo->SetValue(c.correoelectronico.Wx());
  MuestraEnLista(cmbTipoCliente, Descripcion(gTiposCliente, c.tipoclienteid));
  MuestraEnLista(cmbMotivoIngreso, Descripcion(gMotivosIngreso, c.motivoingresoid));
  MuestraEnLista(cmbMedioEntero, Descripcion(gMediosEntero, c.medioseenteroid));
  txtObservaciones->SetValue(c.observaciones.Wx());
  {
    auto o = gOcupaciones.find(c.ocupacionid);
    MuestraEnLista(cmbOcupacion, o == gOcupaciones.end() ? wxString() : o->second.nombre.Wx());
  }
  MuestraEnLista(cmbMotivoBaja, Descripcion(gMotivosBaja, cliente.LoadUltimoMotivoBaja()));
  txtFIEL->SetValue(c.fiel.Wx());
  MuestraEnLista(cmbNivelRiesgo, Descripcion(gNivelesRiesgo, c.nivelriesgoid));
  txtMontosEstimados->SetValue(FormatAmountText(RoundCents(c.montosestimados)));
  txtMontosOperaciones->SetValue(FormatAmountText(RoundCents(c.montosoperaciones)));
  txtBaseAnual->SetValue(wxString::Format("%i", c.baseanual));
  txtTipoOperacion->SetValue(c.tipooperacion.Wx());
  txtNaturaleza->SetValue(c.naturaleza.Wx());
  txtOrigenRecursos->SetValue(c.origenrecursos.Wx());
  txtDestinoRecursos->SetValue(c.destinorecursos.Wx());
}

// ---------------------------------------------------------------- save

void dlgClienteMoral::CopiaCampos() {
  Cliente& c = cliente;
  // A company's seat is its place of birth.
  c.Set(c.estadonacimientoid, c.estadoid);
  c.Set(c.municipionacimientoid, c.municipioid);
  c.Set(c.nosolicitud, Entero(txtNoSolicitud));
  c.SetClave(Mayusculas(txtClave));
  c.SetPaterno(Mayusculas(txtPaterno));
  c.SetMaterno(Mayusculas(txtMaterno));
  c.SetNombre(Mayusculas(txtNombre));
  c.SetRazonSocial(Mayusculas(txtRazonSocial));
  c.SetRFC(Mayusculas(txtRFC));
  c.SetCURP(Mayusculas(txtCURP));
  c.SetNoIdentificacion(Mayusculas(txtNoIdentificacion));
  c.SetTipoIdentificacion(Mayusculas(txtTipoIdentificacion));
  c.SetCalle(Mayusculas(txtCalle));
  c.SetNoExt(Mayusculas(txtNoExt));
  c.SetNoInt(Mayusculas(txtNoInt));
  c.SetEntreCalles(Mayusculas(txtEntreCalles));
  c.SetReferenciaDomicilio(Mayusculas(txtReferencia));
  c.SetTelefonoCasa(Mayusculas(txtTelefono));
  c.SetCorreoElectronico(Mayusculas(txtCorreo));
  c.SetObservaciones(Mayusculas(txtObservaciones));
  c.SetUsuario(gUsuario);
  c.SetFechaNacimiento(FechaDe(dtpFechaConstitucion));
  c.SetFechaSolicitud(FechaDe(dtpFechaSolicitud));
  c.SetFIEL(Mayusculas(txtFIEL));
  c.Set(c.montosestimados, ImporteDe(txtMontosEstimados));
  c.Set(c.montosoperaciones, ImporteDe(txtMontosOperaciones));
  c.Set(c.baseanual, Entero(txtBaseAnual));
  c.SetTipoOperacion(Mayusculas(txtTipoOperacion));
  c.SetNaturaleza(Mayusculas(txtNaturaleza));
  c.SetOrigenRecursos(Mayusculas(txtOrigenRecursos));
  c.SetDestinoRecursos(Mayusculas(txtDestinoRecursos));
}

void dlgClienteMoral::OnGuardar(wxCommandEvent&) {
  Traza("", gTotalesCatalogo[kTotalClientes]);
  try {
    CopiaCampos();
  } catch (const AppError& e) {
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
    return;
  }
  if (!RegistraCliente(this, cliente, txtClave)) return;
  guardado = true;
  clienteId = cliente.clienteid;
  if (IsModal())
    EndModal(wxID_OK);
  else
    Close(true);
}

void dlgClienteMoral::MuestraError(const wxString& texto) {
  RollbackTransaction();
  wxMessageBox(texto, "Error", wxOK | wxICON_ERROR, this);
}

void dlgClienteMoral::OnAyuda(wxCommandEvent&) { ShowHelpSection(21); }

// ---------------------------------------------------------------- choice lists

void dlgClienteMoral::OnPromotorChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  const Usuario* u = Enesimo(gUsuarios, event.GetSelection());
  if (!u) return;
  TraceLine(std::string("Promotor") + u->serie.c_str());
  cliente.SetPromotor(u->serie.c_str());
}

void dlgClienteMoral::OnSucursalChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  const Sucursal* s = Enesimo(gSucursales, event.GetSelection());
  if (!s) return;
  Traza("Sucursal ", s->sucursalid);
  cliente.Set(cliente.sucursalid, s->sucursalid);
  if (cliente.estatusclienteid != 2) return;
  try {
    txtClave->SetValue(FromLatin1(cliente.NextClave()));
  } catch (const AppError& e) {
    MuestraError(e.Message());
  }
}

void dlgClienteMoral::OnPersonaChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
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

void dlgClienteMoral::AsignaClave() {
  cliente.SetClave(cliente.NextClave());
  txtClave->SetValue(cliente.clave.Wx());
}

void dlgClienteMoral::OnEstatusChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  const Item40* e = PorTexto(gEstatusCliente, cmbEstatus->GetValue(), DescripcionItem);
  if (!e) return;
  Traza("Estatus Cliente ", e->id);
  cliente.Set(cliente.estatusclienteid, e->id);
  Traza(wxString("Valor txtClaveCliente ") + txtClave->GetValue());
  switch (e->id) {
    case 3:
      cmbMotivoBaja->Enable();
      cmbMotivoBaja->SetBackgroundColour(kColorCaptura);
      break;
    case 1:
    case 4:
      // A key already given stays shown: the save keeps it.
      if (txtClave->IsEditable()) txtClave->SetValue(" ");
      break;
    case 2:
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

void dlgClienteMoral::OnColoniaChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  domicilio.EligeColonia(cliente);
}

void dlgClienteMoral::OnMunicipioChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  domicilio.EligeMunicipio(cliente, event.GetSelection());
}

void dlgClienteMoral::OnEstadoChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  domicilio.EligeEstado(cliente, event.GetSelection());
}

void dlgClienteMoral::OnLocalidadChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  domicilio.EligeLocalidad(cliente);
}

void dlgClienteMoral::OnTipoClienteChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  const Item50* e = Enesimo(gTiposCliente, event.GetSelection());
  if (!e) return;
  Traza("Tipo Cliente ", e->id);
  cliente.Set(cliente.tipoclienteid, e->id);
}

void dlgClienteMoral::OnMotivoIngresoChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  const Item40* e = Enesimo(gMotivosIngreso, event.GetSelection());
  if (!e) return;
  Traza("Motivo Ingreso ", e->id);
  cliente.Set(cliente.motivoingresoid, e->id);
}

void dlgClienteMoral::OnMedioEnteroChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  const Item40* e = Enesimo(gMediosEntero, event.GetSelection());
  if (!e) return;
  Traza("Medio se Entero ", e->id);
  cliente.Set(cliente.medioseenteroid, e->id);
}

void dlgClienteMoral::OnOcupacionChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  const Ocupacion* o = Enesimo(gOcupacionesPorNombre, event.GetSelection());
  if (!o) return;
  Traza("Ocupacion ", o->ocupacionid);
  cliente.Set(cliente.ocupacionid, o->ocupacionid);
}

void dlgClienteMoral::OnMotivoBajaChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  const Item80* e = Enesimo(gMotivosBaja, event.GetSelection());
  if (!e) return;
  Traza("MotivoBaja", e->id);
  // Not a column: Update sends it last.
  cliente.Set(cliente.motivobajaid, e->id);
}

void dlgClienteMoral::OnNivelRiesgoChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  const Item30* e = PorTexto(gNivelesRiesgo, cmbNivelRiesgo->GetValue(), DescripcionItem30);
  if (!e) return;
  Traza("Nivel Riesgo ", e->id);
  cliente.Set(cliente.nivelriesgoid, e->id);
  cliente.modified = true;
}

void dlgClienteMoral::OnFechaSolicitudChanged(wxDateEvent&) {
  cliente.SetFechaSolicitud(FechaDe(dtpFechaSolicitud));
}

void dlgClienteMoral::OnFechaConstitucionChanged(wxDateEvent&) {
  cliente.SetFechaNacimiento(FechaDe(dtpFechaConstitucion));
}
