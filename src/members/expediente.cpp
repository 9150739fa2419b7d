/*
 * Builds and runs the window for one person's member file, with a shared base and two forms:
 * dlgCliente edits, dlgClienteCons consults. Opening reads the record, builds the notebook pages
 * and only then shows the record in them. List choices go into the working record `cliente` at
 * once, while typed text is copied there by LeeControles. The lists are filled from catalogue
 * caches, and many handlers turn a list position back into a cache entry, so a list and its cache
 * must keep the same order. Query rows sit in a shared result, which is read before ClearResult.
 */
#include "expediente.h"
#include "expediente_cons.h"

#include <algorithm>
#include <iterator>
#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/odcombo.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/statbox.h>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/files.h"
#include "data/stored_files.h"
#include "data/text.h"
#include "formulario.h"
#include "homonimos.h"
#include "listas.h"
#include "shell/busqueda.h"
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/iconos.h"
#include "shell/imagenes.h"
#include "shell/opciones.h"
#include "shell/session.h"
#include "file_chooser.h"

namespace {

// Menu options whose windows the catalogue tools open.
constexpr int kOpcionColonias = 7;
constexpr int kOpcionEmpresas = 12;

void Traza(const wxString& texto) { TraceLine(ToLatin1(texto)); }

// `etiqueta` must not be null, as it is joined to a std::string. Handlers pass an empty label to
// trace the bare list position, so a choice of row 3 is traced as "3".
void Traza(const char* etiqueta, long long valor) { TraceLine(etiqueta + std::to_string(valor)); }

// The parameter type widens the int ids and amounts of the callers to what "%lld" reads; passing
// an int straight to that format would not match.
wxString Numero(long long v) { return wxString::Format("%lld", v); }

// The ids are matched by position, so their order here must follow the declaration of Ids. Both
// person windows use this one set.
const ExpedienteBase::Ids kIds = {
    dlgCliente::kIdColonia, dlgCliente::kIdMunicipio, dlgCliente::kIdEstado, dlgCliente::kIdLocalidad,
    dlgCliente::kIdTipoCliente, dlgCliente::kIdMotivoIngreso, dlgCliente::kIdMedioEntero,
    dlgCliente::kIdOcupacion, dlgCliente::kIdMotivoBaja, dlgCliente::kIdGuardar,
    dlgCliente::kIdFechaSolicitud, dlgCliente::kIdAyuda, dlgCliente::kIdNivelRiesgo,
};

}  // namespace

// ---------------------------------------------------------------- building

ExpedientePersona::ExpedientePersona(wxWindow* parent, long clienteid, Modo modo)
    : ExpedienteBase(parent, "Expediente persona fisica", kIds, modo == Modo::Consulta) {
  // The member is read first: the "Estatus:" list depends on the status.
  if (clienteid > 0) {
    // An AppError does not stop the opening. If existente_ is still false afterwards, the "No se
    // encontro" box follows the error box, and the window is built all the same.
    try {
      // The consultation always reads the server.
      existente_ = LeeCliente(clienteid, !Consulta());
    } catch (const AppError& e) {
      MuestraError(e.Message());
    }
    if (!existente_)
      wxMessageBox(Consulta() ? wxString::Format("No se encontro el expediente del cliente %ld.", clienteid)
                              : wxString::Format("No se encontro el expediente del cliente %ld; se abre un "
                                                 "expediente nuevo.",
                                                 clienteid),
                   "Error", wxOK | wxICON_ERROR, this);
    // The consultation of an unknown member shows the empty file.
    if (Consulta()) existente_ = true;
  }
  // Runs for a new file too, where an id below 1 skipped the read. It uses cliente.clienteid to
  // choose the statuses offered, so it has to come after the lookup.
  Construye();
}

// Kept out of the base constructor and called last by each derived one. While a base constructor
// runs, a virtual call does not reach an override in the derived class.
void ExpedientePersona::Abre() { Presenta(existente_); }

// Adds the commands that save, open a catalogue or change the photo, and the two lists that exist
// only when editing. The reactions shared with the consultation were already bound by Enlaza while
// the base was being built.
dlgCliente::dlgCliente(wxWindow* parent, long clienteid) : ExpedientePersona(parent, clienteid, Modo::Expediente) {
  auto lista = [this](int id, void (dlgCliente::*h)(wxCommandEvent&)) { Bind(wxEVT_COMBOBOX, h, this, id); };
  Bind(wxEVT_MENU, &dlgCliente::OnGuardar, this, kIdGuardar);
  Bind(wxEVT_MENU, &dlgCliente::OnCatalogoEmpresas, this, kIdCatalogoEmpresas);
  Bind(wxEVT_MENU, &dlgCliente::OnCatalogoColonias, this, kIdCatalogoColonias);
  Bind(wxEVT_MENU, &dlgCliente::OnCapturarFoto, this, kIdCapturarFoto);
  Bind(wxEVT_MENU, &dlgCliente::OnBorrarFoto, this, kIdBorrarFoto);
  lista(kIdPais, &dlgCliente::OnPaisChanged);
  lista(kIdNacionalidad, &dlgCliente::OnNacionalidadChanged);
  Abre();
}

// The two windows take their numbers by different calls: Next here, Peek in the consultation. Keep
// the pairs apart when changing either class.
int dlgCliente::SolicitudSiguiente() { return cliente.NextNoSolicitud(); }

const char* dlgCliente::ClaveSiguiente() { return cliente.NextClave(); }

// Binds nothing of its own. The handlers from Enlaza still change the in-memory `cliente` when a
// list is used, but this class binds neither the save nor the photo capture and deletion.
dlgClienteCons::dlgClienteCons(wxWindow* parent, long clienteid)
    : ExpedientePersona(parent, clienteid, Modo::Consulta) {
  Abre();
}

int dlgClienteCons::SolicitudSiguiente() { return cliente.PeekNoSolicitud(); }

const char* dlgClienteCons::ClaveSiguiente() { return cliente.PeekClave(); }

// Builds from top to bottom: header, pages, closing step, bindings. Some controls are created in
// only one of the two modes, for example cmbPais and txtFIEL when editing, so code that runs in
// both must test the pointer first, as MuestraCliente does with cmbPais.
void ExpedientePersona::Construye() {
  wxBoxSizer* raiz = IniciaVentana(" Guardar");
  std::vector<wxString> personas;
  // Kind 2 is not offered, so a position in this list is not a position in gPersonas: with keys 1,
  // 2 and 3, the second row is key 3.
  for (const auto& e : gPersonas)
    if (e.first != 2) personas.push_back(e.second.descripcion.Wx());
  raiz->Add(ConstruyeEncabezado(3, personas, EstatusDeLista(cliente.clienteid < 1, false)), 0,
            wxEXPAND | wxLEFT | wxRIGHT, 5);

  libro = new wxNotebook(this, wxID_ANY);
  // The pages scroll when the screen is lower than the file.
  auto pagina = [this](const wxString& titulo) { return PaginaDesplazable(libro, titulo); };
  ConstruyeGenerales(pagina("    Generales"));
  ConstruyeDomicilio(pagina("Domicilio"));
  ConstruyeEstadisticos(pagina(wxString::FromUTF8("Estadísticos")));
  ConstruyeTrabajo(pagina("Trabajo"));
  ConstruyeConyuge(pagina("Conyuge"));
  ConstruyeObservaciones(pagina("Observaciones"), 120);
  ConstruyeFoto(pagina("Foto"));
  // The consultation does not build this page, so its controls cannot be counted on there.
  if (!Consulta()) ConstruyePLD(pagina("Perfil Transacc. (PLD)"));
  libro->SetSelection(0);
  raiz->Add(libro, 1, wxEXPAND | wxALL, 5);

  // In the consultation cmbPais and cmbNacionalidad are handed over without having been created,
  // so this set of lists can hold null entries.
  TerminaVentana(raiz, {cmbEstadoNacimiento, cmbPais, cmbNacionalidad, cmbSexo, cmbEstadoCivil, cmbRegimen,
                        cmbNivelEstudio, cmbTipoVivienda, cmbEmpresa, cmbConyugeOcupacion, cmbConyugeEmpresa});
  Enlaza();
}

// The consultation gets fewer fields and a few other labels. The lists of states, countries and
// nationalities are filled whole and in cache order, because their handlers look the chosen row up
// by number.
void ExpedientePersona::ConstruyeGenerales(wxWindow* pagina) {
  Rejilla r(pagina, 2);
  wxWindow* m = r.marco();
  txtPaterno = r.Par("Paterno:", TextoCaptura(m, 20, 21));
  txtMaterno = r.Par("Materno:", CampoTexto(m, 20, 21));
  // Created apart from r.Par because the field shares its cell with a tool button. The label is
  // added first and the combined control second, which keeps the label and field columns in step.
  txtNombre = TextoCaptura(m, 80, 31);
  r.Etiqueta("Nombre:");
  r.Control(ConBarra(txtNombre, BarraDeUno(m, kIdHomonimos, "Homonimos", HerramientaPersonas(), " Homonimos")));
  dtpFechaNacimiento = r.Par("Fecha de Nacimiento:", Fecha14(m, kIdFechaNacimiento));
  // The program fills this field from the birth date, yet LeeControles reads the age back from its
  // text, so whatever stands here is what goes into the record.
  txtEdad = r.Par("Edad:", TextoPrograma(m, 3, 4, wxTE_RIGHT));
  // Left empty here, since the municipalities depend on the birth state. MuestraCliente fills it
  // for a stored record and OnEstadoNacimientoChanged after a choice.
  cmbMunicipioNacimiento = r.Par("Municipio de Nacimiento:", CreaLista(m, kIdMunicipioNacimiento, 400));
  cmbEstadoNacimiento = r.Par("Estado de Nacimiento:", CreaLista(m, kIdEstadoNacimiento, 300));
  LlenaLista(cmbEstadoNacimiento, Textos(gEstados, [](const Estado& e) { return e.nombre.c_str(); }));
  if (!Consulta()) {
    cmbPais = r.Par("Pais de Nacimiento:", CreaLista(m, kIdPais, 300));
    LlenaLista(cmbPais, Descripciones(gPaises));
    cmbNacionalidad = r.Par("Nacionalidad:", CreaLista(m, kIdNacionalidad, 300));
    LlenaLista(cmbNacionalidad, Descripciones(gNacionalidades));
  }
  cmbSexo = r.Par(Consulta() ? "Sexo:" : "Genero:", CreaLista(m, kIdSexo, 200));
  // The row number is the stored value: OnSexoChanged saves the position itself and MuestraCliente
  // selects by it. Adding a row above these or swapping them would change the meaning of records
  // already stored.
  LlenaLista(cmbSexo, {"0.- MASCULINO", "1.- FEMENINO"});
  txtRFC = TextoCaptura(m, 20, 21);
  r.Etiqueta("RFC:");
  r.Control(ConBarra(txtRFC, BarraDeUno(m, kIdRFC, "RFC", HerramientaClave(), " RFC")));
  txtCURP = TextoCaptura(m, 20, 21);
  r.Etiqueta("CURP:");
  r.Control(ConBarra(txtCURP, BarraDeUno(m, kIdCURP, "CURP", HerramientaClave(), " CURP")));
  if (Consulta()) {
    txtNoIdentificacion = r.Par("No. de IFE:", TextoCaptura(m, 20, 21));
  } else {
    txtNoIdentificacion = r.Par("No. de Identificacion:", TextoCaptura(m, 20, 21));
    txtTipoIdentificacion = r.Par("Tipo Identificacion:", CampoTexto(m, 100, 41));
    txtFIEL = r.Par("FIEL:", TextoCaptura(m, 101, 31));
  }
}

void ExpedientePersona::ConstruyeDomicilio(wxWindow* pagina) {
  Rejilla r(pagina, 4);
  // The method of the same name in this class hides the base one, hence the qualified call. The
  // consultation passes 0 instead of the colony tool's id, as only dlgCliente binds a handler for
  // that tool.
  ExpedienteBase::ConstruyeDomicilio(r, Consulta() ? 0 : kIdCatalogoColonias);
  wxWindow* m = r.marco();
  txtTelefonoCasa = r.Par(wxString::FromUTF8("Teléfono Casa:"), CampoTexto(m, 20, 21));
  // A label and its field take two of the four columns, so the row is closed here to start the
  // next pair on a new line.
  r.FinDeFila();
  txtCelular = r.Par("Celular:", CampoTexto(m, 20, 21));
  r.FinDeFila();
  txtTelefonoRecados = r.Par(wxString::FromUTF8("Teléfono Recados:"), CampoTexto(m, 20, 21));
  r.FinDeFila();
  txtCorreo = r.Par("Correo Electronico:", CampoTexto(m, 80, 41));
  r.FinDeFila();
}

void ExpedientePersona::ConstruyeEstadisticos(wxWindow* pagina) {
  Rejilla r(pagina, 2);
  wxWindow* m = r.marco();
  r.FilaVacia();
  cmbTipoCliente = r.Par("Tipo:", CreaLista(m, kIdTipoCliente, 200));
  LlenaLista(cmbTipoCliente, Descripciones(gTiposCliente));
  r.FilaVacia();
  cmbEstadoCivil = r.Par("Estado Civil:", CreaLista(m, kIdEstadoCivil, 200));
  LlenaLista(cmbEstadoCivil, Descripciones(gEstadosCiviles));
  cmbRegimen = r.Par(wxString::FromUTF8("Régimen de Bienes:"), CreaLista(m, kIdRegimen, 200));
  // Starts with the whole catalogue. ListaRegimenes narrows it as soon as a marital status is
  // known, either from the record or from a choice.
  LlenaLista(cmbRegimen, Descripciones(gRegimenesBienes));
  r.FilaVacia();
  cmbNivelEstudio = r.Par("Nivel de Estudios:", CreaLista(m, kIdNivelEstudio, 200));
  // OnNivelEstudioChanged finds the id by counting rows, so this list must show the catalogue
  // complete and in its own order. The same holds for the housing types below.
  LlenaLista(cmbNivelEstudio, Descripciones(gNivelesEstudio));
  r.FilaVacia();
  cmbTipoVivienda = r.Par("Tipo de Vivienda:", CreaLista(m, kIdTipoVivienda, 200));
  LlenaLista(cmbTipoVivienda, Descripciones(gTiposVivienda));
  txtTiempoVivienda = r.Par("Tiempo en Vivienda:", CampoTexto(m, 15, 16));
  r.FilaVacia();
  cmbMotivoIngreso = r.Par("Motivo de Ingreso:", CreaLista(m, kIdMotivoIngreso, 200));
  LlenaLista(cmbMotivoIngreso, Descripciones(gMotivosIngreso));
  cmbMedioEntero = r.Par("Medio se Entero:", CreaLista(m, kIdMedioEntero, 200));
  LlenaLista(cmbMedioEntero, Descripciones(gMediosEntero));
  r.FilaVacia();
}

void ExpedientePersona::ConstruyeTrabajo(wxWindow* pagina) {
  Rejilla r(pagina, 4);
  wxWindow* m = r.marco();
  r.FilaVacia();
  if (Consulta()) {
    cmbOcupacion = r.Par(wxString::FromUTF8("Ocupación:"), CreaLista(m, kIdOcupacion, 400));
    LlenaLista(cmbOcupacion, Textos(gOcupacionesPorNombre, [](const Ocupacion& o) { return o.nombre.c_str(); }));
    r.FinDeFila();
  }
  chkNegocioPropio = r.Par("Negocio Propio:", new wxCheckBox(m, kIdEtiqueta, wxEmptyString));
  r.FinDeFila();
  cmbEmpresa = CreaLista(m, kIdEmpresa, 400, false, wxNullColour);
  r.Par("Empresa:", cmbEmpresa);
  // Sorted by name when editing and by id when consulting. OnEmpresaChanged makes the same test to
  // pick the map it counts in, so the two must change together.
  ListaEmpresas(cmbEmpresa, !Consulta());
  if (!Consulta())
    r.Control(BarraDeUno(m, kIdCatalogoEmpresas, "Nuevo", HerramientaNuevo(), "Catalogo de empresas"));
  r.FinDeFila();
  txtPuesto = r.Par("Puesto:", CampoTexto(m, 40, 41));
  r.FinDeFila();
  txtTelefonoTrabajo = r.Par("Telefono del Trabajo:", CampoTexto(m, 20, 21));
  r.FinDeFila();
  txtHorarioTrabajo = r.Par("Horario de Trabajo:", CampoTexto(m, 20, 21));
  r.FinDeFila();
  txtHorarioDomicilio = r.Par("Horario de Domicilio:", CampoTexto(m, 20, 21));
  r.FinDeFila();
  // Two label and field pairs fill the four columns, so no FinDeFila is needed after "Ingreso
  // Extra". "Gasto Mensual" fills only half of its row and needs one.
  txtIngresoMensual = r.Par("Ingreso Mensual $:", CampoTexto(m, kCaracteresImporte, kCaracteresImporte + 1, wxTE_RIGHT));
  txtIngresoExtra = r.Par("Ingreso Extra $:", CampoTexto(m, kCaracteresImporte, kCaracteresImporte + 1, wxTE_RIGHT));
  txtGastoMensual = r.Par("Gasto Mensual $:", CampoTexto(m, kCaracteresImporte, kCaracteresImporte + 1, wxTE_RIGHT));
  r.FinDeFila();
  txtDependientes = r.Par("Dependientes Economicos:", CampoTexto(m, 3, 4, wxTE_CENTER));
  r.FinDeFila();
  txtEdadesDependientes = r.Par("Edades Dependientes:", CampoTexto(m, 20, 21));
  r.FinDeFila();
  txtCompromisoAhorro = r.Par("Compromiso de Ahorro $:", CampoTexto(m, kCaracteresImporte, kCaracteresImporte + 1, wxTE_RIGHT));
  txtPeriodoAhorro = r.Par("Periodo Ahorro:", CampoTexto(m, 3, 4, wxTE_CENTER));
}

void ExpedientePersona::ConstruyeConyuge(wxWindow* pagina) {
  Rejilla r(pagina, 2);
  wxWindow* m = r.marco();
  r.FilaVacia();
  txtConyugeClave = CampoTexto(m, 20, 21);
  r.Etiqueta("Clave:");
  r.Control(ConBarra(txtConyugeClave,
                     BarraDeUno(m, kIdBuscarConyuge, " F3 Buscar", HerramientaBuscar(), " F3 Buscar")));
  r.FilaVacia();
  txtConyugePaterno = r.Par("Paterno:", CampoTexto(m, 20, 21));
  txtConyugeMaterno = r.Par("Materno:", CampoTexto(m, 20, 21));
  txtConyugeNombre = r.Par("Nombre:", CampoTexto(m, 80, 31));
  r.FilaVacia();
  cmbConyugeOcupacion = r.Par(wxString::FromUTF8("Ocupación:"), CreaLista(m, kIdOcupacionConyuge, 400, false, wxNullColour));
  LlenaLista(cmbConyugeOcupacion,
             Textos(gOcupacionesPorNombre, [](const Ocupacion& o) { return o.nombre.c_str(); }));
  cmbConyugeEmpresa = r.Par("Empresa:", CreaLista(m, kIdEmpresaConyuge, 400, false, wxNullColour));
  // Both windows list the spouse's companies in gEmpresas order, unlike cmbEmpresa, and
  // OnEmpresaConyugeChanged counts in that same map.
  ListaEmpresas(cmbConyugeEmpresa, false);
  txtConyugePuesto = r.Par("Puesto:", CampoTexto(m, 40, 41));
}

void ExpedientePersona::ConstruyeFoto(wxWindow* pagina) {
  auto* caja = new wxStaticBoxSizer(wxVERTICAL, pagina);
  // Controls placed in a static box sizer are made children of the box itself, which is how
  // wxWidgets wants them nested.
  wxWindow* m = caja->GetStaticBox();
  wxToolBar* herramientas = new wxToolBar(m, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                          wxTB_HORIZONTAL | wxTB_TEXT | wxTB_FLAT | wxTB_NODIVIDER);
  herramientas->SetToolBitmapSize(wxSize(27, 27));
  herramientas->AddTool(kIdVerFoto, " F2-Ver Foto", HerramientaVerFoto(), "Ver Foto");
  herramientas->AddSeparator();
  // The photo is written by the member file alone: the consultation shows it.
  if (!Consulta()) {
    herramientas->AddTool(kIdCapturarFoto, "F3-Capturar", HerramientaCamara(), "Capturar Fotografia");
    herramientas->AddSeparator();
    herramientas->AddTool(kIdBorrarFoto, "F4-Borrar", HerramientaBorrar(), "Borrar Foto Capturada");
    herramientas->AddSeparator();
  }
  // A wxToolBar shows its tools only after Realize, so it must follow the last AddTool.
  herramientas->Realize();
  caja->Add(herramientas, 0, wxEXPAND | wxALL, 3);
  // The frame has the size MuestraFoto scales pictures to. The minimum size keeps that space on
  // the page while there is no bitmap.
  foto = new wxStaticBitmap(m, wxID_ANY, wxNullBitmap, wxDefaultPosition, wxSize(320, 240));
  foto->SetMinSize(wxSize(320, 240));
  caja->Add(foto, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  raiz->Add(caja, 1, wxEXPAND | wxALL, 5);
  pagina->SetSizer(raiz);
}

// The order matters as much as the names, because a chosen row is later counted in the same map.
// With company 5 called ZETA and 9 called ALFA, the first row is ALFA by name and ZETA by id.
void ExpedientePersona::ListaEmpresas(wxOwnerDrawnComboBox* lista, bool porNombre) {
  if (porNombre)
    LlenaLista(lista, Textos(gEmpresasPorNombre, [](const Empresa& e) { return e.nombre.c_str(); }));
  else
    LlenaLista(lista, Textos(gEmpresas, [](const Empresa& e) { return e.nombre.c_str(); }));
}

// Lists whatever gMunicipios holds at this moment, so LoadMunicipios must have run for the wanted
// state just before.
void ExpedientePersona::ListaMunicipios(wxOwnerDrawnComboBox* lista) {
  LlenaLista(lista, Textos(gMunicipios, [](const Municipio& m) { return m.nombre.c_str(); }));
}

// Married (2): every regime but "does not apply" (1); otherwise only 1.
void ExpedientePersona::ListaRegimenes() {
  std::vector<wxString> regimenes;
  // A regime is listed when both tests agree. For a married member regime 1 gives true == false
  // and is skipped, while regime 3 gives true == true and stays. For status 1, regime 1 gives
  // false == false and is the one listed. Rows therefore do not line up with the map, and
  // OnRegimenChanged searches by text.
  for (const auto& e : gRegimenesBienes)
    if ((cliente.estadocivilid == 2) == (e.first != 1)) regimenes.push_back(e.second.descripcion.Wx());
  LlenaLista(cmbRegimen, regimenes);
}

// The reactions both person windows have (ExpedienteBase's are bound by
// TerminaVentana, the member file's own by dlgCliente).
void ExpedientePersona::Enlaza() {
  auto lista = [this](int id, void (ExpedientePersona::*h)(wxCommandEvent&)) { Bind(wxEVT_COMBOBOX, h, this, id); };
  lista(kIdPromotor, &ExpedientePersona::OnPromotorChanged);
  lista(kIdEstatus, &ExpedientePersona::OnEstatusChanged);
  lista(kIdMunicipioNacimiento, &ExpedientePersona::OnMunicipioNacimientoChanged);
  lista(kIdEstadoNacimiento, &ExpedientePersona::OnEstadoNacimientoChanged);
  lista(kIdSexo, &ExpedientePersona::OnSexoChanged);
  lista(kIdEstadoCivil, &ExpedientePersona::OnEstadoCivilChanged);
  lista(kIdRegimen, &ExpedientePersona::OnRegimenChanged);
  lista(kIdNivelEstudio, &ExpedientePersona::OnNivelEstudioChanged);
  lista(kIdTipoVivienda, &ExpedientePersona::OnTipoViviendaChanged);
  lista(kIdEmpresa, &ExpedientePersona::OnEmpresaChanged);
  lista(kIdOcupacionConyuge, &ExpedientePersona::OnOcupacionConyugeChanged);
  lista(kIdEmpresaConyuge, &ExpedientePersona::OnEmpresaConyugeChanged);
  Bind(wxEVT_DATE_CHANGED, &ExpedientePersona::OnFechaNacimientoChanged, this, kIdFechaNacimiento);
  Bind(wxEVT_MENU, &ExpedientePersona::OnBuscarConyuge, this, kIdBuscarConyuge);
  Bind(wxEVT_MENU, &ExpedientePersona::OnRFC, this, kIdRFC);
  Bind(wxEVT_MENU, &ExpedientePersona::OnCURP, this, kIdCURP);
  Bind(wxEVT_MENU, &ExpedientePersona::OnHomonimos, this, kIdHomonimos);
  Bind(wxEVT_MENU, &ExpedientePersona::OnVerFoto, this, kIdVerFoto);
}

// ---------------------------------------------------------------- opening

void ExpedientePersona::AbreNuevo() {
  ExpedienteBase::AbreNuevo();
  // No marital status has been chosen yet, so there is no valid set of regimes to offer.
  // OnEstadoCivilChanged gives the list its entry colour back, enables it and fills it.
  cmbRegimen->SetBackgroundColour(kColorPrograma);
  cmbRegimen->Disable();
  // Stands until a birth date is picked and OnFechaNacimientoChanged asks the database for the
  // age.
  txtEdad->SetValue("0");
}

// Leaves the key in claveConyuge instead of returning it, empty when the query gives no row.
// LeeControles compares the typed key with it later to tell whether the spouse was changed. An
// AppError is not caught here and goes on to the caller.
void ExpedientePersona::BuscaClaveCliente(long id) {
  Traza("ClienteID -> ", id);
  claveConyuge.clear();
  const SqlCall llamada = Sql("select * from fbuscaclavecliente(%li)", id);
  // The cell has to be read before ClearResult drops the rows.
  if (ExecRead(llamada, Echo::Bare) > 0) claveConyuge = CellString(0, 0);
  ClearResult();
}

// Copies the record into the controls. The order counts twice: the birth state's municipalities
// are loaded before their list is filled and searched, and ListaRegimenes runs before the stored
// regime is selected. An id missing from its catalogue is shown through an empty text, not treated
// as an error.
void ExpedientePersona::MuestraCliente() {
  const Cliente& c = cliente;
  MuestraEncabezado();
  txtEdad->SetValue(Numero(c.edad));
  PonFecha(dtpFechaNacimiento, c.fechanacimiento);
  // Uses find because operator[] on a map would add an empty entry for an unknown id, and that
  // entry would shift the rows counted by the list handlers. The lookups below do the same.
  auto nombreEstado = [](int id) {
    auto e = gEstados.find(id);
    return e == gEstados.end() ? wxString() : e->second.nombre.Wx();
  };
  auto nombreMunicipio = [](int id) {
    auto m = gMunicipios.find(id);
    return m == gMunicipios.end() ? wxString() : m->second.nombre.Wx();
  };
  MuestraEnLista(cmbEstadoNacimiento, nombreEstado(c.estadonacimientoid));
  // Both the list and nombreMunicipio read gMunicipios, so without this load they would work on
  // whichever state was loaded last.
  LoadMunicipios(c.estadonacimientoid);
  ListaMunicipios(cmbMunicipioNacimiento);
  MuestraEnLista(cmbMunicipioNacimiento, nombreMunicipio(c.municipionacimientoid));
  if (cmbPais) {
    Traza("Pais ", c.paisnacimientoid);
    MuestraEnLista(cmbPais, Descripcion(gPaises, c.paisnacimientoid));
    MuestraEnLista(cmbNacionalidad, Descripcion(gNacionalidades, c.nacionalidadid));
  }
  MuestraDomicilio();
  txtTelefonoCasa->SetValue(c.telefonocasa.Wx());
  txtCelular->SetValue(c.celular.Wx());
  txtTelefonoRecados->SetValue(c.telefonorecados.Wx());
  // SetSelection needs an existing row. With the two rows of this list, 0 and 1 are selected,
  // while a stored -1 or 2 leaves the list untouched.
  if (c.sexo >= 0 && c.sexo < static_cast<int>(cmbSexo->GetCount())) cmbSexo->SetSelection(c.sexo);
  MuestraEnLista(cmbEstadoCivil, Descripcion(gEstadosCiviles, c.estadocivilid));
  ListaRegimenes();
  MuestraEnLista(cmbRegimen, Descripcion(gRegimenesBienes, c.regimenbienesid));
  MuestraEnLista(cmbNivelEstudio, Descripcion(gNivelesEstudio, c.nivelestudioid));
  MuestraEnLista(cmbTipoVivienda, Descripcion(gTiposVivienda, c.tipoviviendaid));
  txtTiempoVivienda->SetValue(c.tiempovivienda.Wx());
  chkNegocioPropio->SetValue(c.negociopropio != 0);
  auto nombreEmpresa = [](int id) {
    auto e = gEmpresas.find(id);
    return e == gEmpresas.end() ? wxString() : e->second.nombre.Wx();
  };
  MuestraEnLista(cmbEmpresa, nombreEmpresa(c.empresaid));
  txtPuesto->SetValue(c.puesto.Wx());
  txtTelefonoTrabajo->SetValue(c.telefonotrabajo.Wx());
  txtHorarioTrabajo->SetValue(c.horariotrabajo.Wx());
  txtHorarioDomicilio->SetValue(c.horariodomicilio.Wx());
  txtIngresoMensual->SetValue(FormatAmountText(c.ingresomensual));
  txtIngresoExtra->SetValue(FormatAmountText(c.ingresoextra));
  txtGastoMensual->SetValue(FormatAmountText(c.gastomensual));
  txtDependientes->SetValue(Numero(c.dependientes));
  txtEdadesDependientes->SetValue(c.edadesdependientes.Wx());
  txtCompromisoAhorro->SetValue(FormatAmountText(c.compromisoahorro));
  txtPeriodoAhorro->SetValue(Numero(c.periodoahorro));
  Traza("lClienteConyugeID -> ", c.conyugeid);
  // An id below 1 means the spouse is not linked to a member: no key is looked up and only the
  // names kept in this record are shown.
  if (c.conyugeid < 1) {
    claveConyuge.clear();
  } else {
    BuscaClaveCliente(c.conyugeid);
  }
  txtConyugeClave->SetValue(claveConyuge);
  txtConyugePaterno->SetValue(c.conyugepaterno.Wx());
  txtConyugeMaterno->SetValue(c.conyugematerno.Wx());
  txtConyugeNombre->SetValue(c.conyugenombre.Wx());
  {
    auto o = gOcupaciones.find(c.conyugeocupacionid);
    MuestraEnLista(cmbConyugeOcupacion, o == gOcupaciones.end() ? wxString() : o->second.nombre.Wx());
  }
  Traza("EmpresaID Conyuge", c.conyugeempresaid);
  MuestraEnLista(cmbConyugeEmpresa, nombreEmpresa(c.conyugeempresaid));
  txtConyugePuesto->SetValue(c.conyugepuesto.Wx());
  MuestraPerfil();
}

// ---------------------------------------------------------------- choice lists

void ExpedientePersona::OnPromotorChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  // The shown name is compared in Latin-1 with the names in gUsuarios, and the map key of the
  // first match becomes the promoter. A text that matches no user leaves the record as it was.
  const std::string buscado = ToLatin1(cmbPromotor->GetValue());
  for (const auto& e : gUsuarios) {
    if (buscado == e.second.nombre.c_str()) {
      TraceLine("Promotor" + e.first);
      cliente.SetPromotor(e.first);
      return;
    }
  }
}

void ExpedientePersona::OnEstatusChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  const int estatus = EligeEstatus();
  // Everything below is for the consultation only; when editing, EligeEstatus is all that happens
  // here. A result of 0 ends the handler in both windows.
  if (estatus == 0 || !Consulta()) return;
  // The consultation draws an active member's key at once, and shows none
  // for an application or a rejected one.
  if (estatus == 2) {
    // A key already shown is kept. A single space counts as no key because the other branch writes
    // one: going from status 2 to 1 and back to 2 blanks the key and then draws one again.
    const wxString clave = txtClave->GetValue();
    if (!clave.IsEmpty() && clave != " ") return;
    try {
      AsignaClave();
    } catch (const AppError& error) {
      MuestraError(error.Message());
    }
  } else if (estatus == 1 || estatus == 4) {
    txtClave->SetValue(" ");
  }
}

void ExpedientePersona::OnMunicipioNacimientoChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  // gMunicipios is reloaded for different states, so it may no longer hold the rows this list was
  // filled with. Loading the birth state again makes the row number point at the right entry.
  LoadMunicipios(cliente.estadonacimientoid);
  const Municipio* m = Enesimo(gMunicipios, event.GetSelection());
  if (!m) return;
  Traza("Municipio ", m->municipioid);
  cliente.Set(cliente.municipionacimientoid, m->municipioid);
  cliente.modified = true;
}

void ExpedientePersona::OnEstadoNacimientoChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  const Estado* e = Enesimo(gEstados, event.GetSelection());
  if (!e) return;
  Traza("Estado ", e->estadoid);
  cliente.Set(cliente.estadonacimientoid, e->estadoid);
  cliente.modified = true;
  LoadMunicipios(e->estadoid);
  // The former municipality belongs to the former state, so its id is dropped and stays 0 until a
  // new one is chosen from the refilled list.
  cliente.Set(cliente.municipionacimientoid, 0);
  ListaMunicipios(cmbMunicipioNacimiento);
}

void ExpedientePersona::OnSexoChanged(wxCommandEvent& event) {
  const int sexo = event.GetSelection();
  Traza("Sexo ", sexo);
  // wxWidgets reports "nothing selected" as -1, which must not reach the record, since the row
  // number is stored as it is.
  if (sexo < 0) return;
  cliente.Set(cliente.sexo, sexo);
}

void ExpedientePersona::OnEstadoCivilChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  const Item40* e =
      PorTexto(gEstadosCiviles, cmbEstadoCivil->GetValue(), [](const Item40& i) { return i.descripcion.c_str(); });
  if (!e) return;
  Traza("Estado Civil ", e->id);
  cliente.Set(cliente.estadocivilid, e->id);
  cmbRegimen->SetBackgroundColour(kColorCaptura);
  cmbRegimen->Enable();
  // ListaRegimenes reads cliente.estadocivilid, so it has to come after the new status is set.
  ListaRegimenes();
}

void ExpedientePersona::OnRegimenChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  // Searched by text because the list is filtered. With regimes 1, 2 and 3 and a married member,
  // the first row is regime 2, whereas counting in the full map would give regime 1.
  const Item40* r =
      PorTexto(gRegimenesBienes, cmbRegimen->GetValue(), [](const Item40& i) { return i.descripcion.c_str(); });
  if (!r) return;
  Traza("Regimen ", r->id);
  cliente.Set(cliente.regimenbienesid, r->id);
}

void ExpedientePersona::OnNivelEstudioChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  // Counting rows is enough here because the list shows the catalogue unfiltered. A null result,
  // for a row without an entry, leaves the record unchanged.
  const Item40* n = Enesimo(gNivelesEstudio, event.GetSelection());
  if (!n) return;
  Traza("Nivel Estudio ", n->id);
  cliente.Set(cliente.nivelestudioid, n->id);
}

void ExpedientePersona::OnTipoViviendaChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  const Item40* t = Enesimo(gTiposVivienda, event.GetSelection());
  if (!t) return;
  Traza("Tipo vivienda ", t->id);
  cliente.Set(cliente.tipoviviendaid, t->id);
}

void ExpedientePersona::OnEmpresaChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  // The consultation lists the companies by id, the file by name.
  const Empresa* e = Consulta() ? Enesimo(gEmpresas, event.GetSelection())
                                : Enesimo(gEmpresasPorNombre, event.GetSelection());
  if (!e) return;
  Traza("Empresa ", e->empresaid);
  cliente.Set(cliente.empresaid, e->empresaid);
}

void ExpedientePersona::OnOcupacionConyugeChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  // The list was filled from the map sorted by name, so the row must be counted there and not in
  // gOcupaciones.
  const Ocupacion* o = Enesimo(gOcupacionesPorNombre, event.GetSelection());
  if (!o) return;
  Traza("Ocupacion Conyuge", o->ocupacionid);
  cliente.Set(cliente.conyugeocupacionid, o->ocupacionid);
}

void ExpedientePersona::OnEmpresaConyugeChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  const Empresa* e = Enesimo(gEmpresas, event.GetSelection());
  if (!e) return;
  Traza("Empresa Conyuge", e->empresaid);
  cliente.Set(cliente.conyugeempresaid, e->empresaid);
}

void dlgCliente::OnPaisChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  const Item50* p = Enesimo(gPaises, event.GetSelection());
  if (!p) return;
  Traza("Pais ", p->id);
  cliente.Set(cliente.paisnacimientoid, p->id);
  cliente.modified = true;
}

void dlgCliente::OnNacionalidadChanged(wxCommandEvent& event) {
  Traza("", event.GetSelection());
  const Item50* n = Enesimo(gNacionalidades, event.GetSelection());
  if (!n) return;
  Traza("Nacionalidad ", n->id);
  cliente.Set(cliente.nacionalidadid, n->id);
  cliente.modified = true;
}

void dlgCliente::OnCatalogoEmpresas(wxCommandEvent&) {
  TraceLine("Desplegando Empresas");
  // The window is reached through the option registered under this number. A null pointer means
  // none is registered, and the user gets a notice instead.
  const AbreOpcion* abre = OpcionRegistrada(kOpcionEmpresas);
  if (!abre) return AvisoNoDisponible("Empresas");
  try {
    (*abre)(this);
  } catch (const AppError& e) {
    return MuestraError(e.Message());
  }
  // A company added or renamed in the catalogue can move the rows of a list. Cache and lists are
  // therefore renewed together, or a later choice would be counted against the wrong entry. The
  // ids in `cliente` are not touched, and the selections are restored from them.
  LoadEmpresas();
  // Both company lists follow the refilled caches; the choices stay.
  auto nombre = [](int id) {
    auto e = gEmpresas.find(id);
    return e == gEmpresas.end() ? wxString() : e->second.nombre.Wx();
  };
  ListaEmpresas(cmbEmpresa, !Consulta());
  MuestraEnLista(cmbEmpresa, nombre(cliente.empresaid));
  ListaEmpresas(cmbConyugeEmpresa, false);
  MuestraEnLista(cmbConyugeEmpresa, nombre(cliente.conyugeempresaid));
}

void dlgCliente::OnCatalogoColonias(wxCommandEvent&) {
  TraceLine("Desplegando Colonias");
  const AbreOpcion* abre = OpcionRegistrada(kOpcionColonias);
  if (!abre) return AvisoNoDisponible("Colonias");
  try {
    (*abre)(this);
  } catch (const AppError& e) {
    return MuestraError(e.Message());
  }
  // Only the colonies of the member's municipality are loaded, and the list is rebuilt from that
  // cache before the colony is selected again by name. If the colony is no longer there, an empty
  // text is passed.
  LoadColonias(cliente.municipioid);
  domicilio.ListaColonias();
  auto c = gColonias.find(cliente.coloniaid);
  MuestraEnLista(cmbColonia, c == gColonias.end() ? wxString() : c->second.nombre.Wx());
}

// ---------------------------------------------------------------- derived values

void ExpedientePersona::OnFechaNacimientoChanged(wxDateEvent&) {
  // Stored before the query, so the new date is in the record even if the age cannot be obtained,
  // in which case the age shows "0".
  cliente.SetFechaNacimiento(FechaDe(dtpFechaNacimiento));
  try {
    const SqlCall llamada = Sql("select * from fedad('%s')", FechaDe(dtpFechaNacimiento));
    const int filas = ExecRead(llamada, Echo::None);
    TraceLine(llamada.trace);
    txtEdad->SetValue(filas > 0 ? Numero(CellInt(0, 0)) : wxString("0"));
    ClearResult();
  } catch (const AppError& e) {
    txtEdad->SetValue("0");
    MuestraError(e.Message());
  }
}

void ExpedientePersona::OnRFC(wxCommandEvent&) {
  try {
    // The database function works on the names and date now on screen, so the RFC can be obtained
    // before the file is saved. If no row comes back, the text in the field stays.
    const SqlCall llamada = Sql("select * from frfc('%s', '%s', '%s', '%s')", txtPaterno->GetValue(),
                                txtMaterno->GetValue(), txtNombre->GetValue(), FechaDe(dtpFechaNacimiento));
    const int filas = ExecRead(llamada, Echo::None);
    TraceLine(llamada.trace);
    if (filas > 0) txtRFC->SetValue(CellString(0, 0));
    ClearResult();
  } catch (const AppError& e) {
    MuestraError(e.Message());
  }
}

void ExpedientePersona::OnCURP(wxCommandEvent&) {
  try {
    // Names and date come from the controls, but sex and birth state come from `cliente`, where
    // their list handlers have already put them.
    const SqlCall llamada =
        Sql("select * from fcurp('%s', '%s', '%s', '%s', %i, %i)", txtPaterno->GetValue(), txtMaterno->GetValue(),
            txtNombre->GetValue(), FechaDe(dtpFechaNacimiento), cliente.sexo, cliente.estadonacimientoid);
    const int filas = ExecRead(llamada, Echo::None);
    TraceLine(llamada.trace);
    if (filas > 0) txtCURP->SetValue(CellString(0, 0));
    ClearResult();
  } catch (const AppError& e) {
    MuestraError(e.Message());
  }
}

// A typed key that exists fills in the names directly. An empty or unknown one opens the search
// window, which hands its answer back through the global gClaveCliente.
void ExpedientePersona::OnBuscarConyuge(wxCommandEvent&) {
  TraceLine("Busca cliente");
  const wxString clave = MayusculasLatin1(txtConyugeClave->GetValue());
  Traza(clave);
  try {
    if (clave.IsEmpty()) {
      TraceLine("Presentar dialogo y seleccionar ");
    } else {
      TraceLine("Buscar cliente en base a la captura ");
      // Only tests whether the key exists, so that an unknown one falls through to the search. The
      // result is cleared on both outcomes before anything else is looked up.
      const bool existe = ExecRead(Sql("SELECT * from fclientexclave('%s');", clave), Echo::Bare) > 0;
      ClearResult();
      if (existe) {
        conyuge.LoadByClave(clave);
        txtConyugePaterno->SetValue(conyuge.paterno.Wx());
        txtConyugeMaterno->SetValue(conyuge.materno.Wx());
        txtConyugeNombre->SetValue(conyuge.nombre.Wx());
        return;
      }
    }
    {
      // The inner block destroys the search window before the key it left is used.
      dlgBusqueda busqueda(this);
      busqueda.ShowModal();
    }
    // Only the key and the names on screen change here. The link to the spouse, cliente.conyugeid,
    // is worked out from this field by LeeControles.
    txtConyugeClave->SetValue(gClaveCliente);
    // A key that names no member (a cancelled search) leaves an empty record:
    // nothing of an earlier look-up stays in the names.
    conyuge.Reset();
    conyuge.LoadByClave(gClaveCliente);
    txtConyugePaterno->SetValue(conyuge.paterno.Wx());
    txtConyugeMaterno->SetValue(conyuge.materno.Wx());
    txtConyugeNombre->SetValue(conyuge.nombre.Wx());
  } catch (const AppError& e) {
    MuestraError(e.Message());
  }
}

void ExpedientePersona::OnHomonimos(wxCommandEvent&) {
  TraceLine("Desplegando homonimos");
  // Takes the names from the screen, so a person can be checked for namesakes before being saved.
  dlgHomonimos homonimos(this, txtPaterno->GetValue(), txtMaterno->GetValue(), txtNombre->GetValue());
  homonimos.ShowModal();
}

// ---------------------------------------------------------------- save

void ExpedientePersona::LeeControles() {
  // Moves the typed fields into `cliente`. Sex, marital status, regime, company and the other
  // choices handled in this class are not read here, as their handlers stored them when they were
  // made.
  Cliente& c = cliente;
  LeeNombres();
  LeeIdentificacion();
  c.Set(c.edad, Entero(txtEdad));
  LeeDomicilio();
  c.SetTelefonoCasa(Mayusculas(txtTelefonoCasa));
  c.SetCelular(Mayusculas(txtCelular));
  c.SetTelefonoRecados(Mayusculas(txtTelefonoRecados));
  c.SetCorreoElectronico(Mayusculas(txtCorreo));
  c.SetTiempoVivienda(Mayusculas(txtTiempoVivienda));
  c.SetPuesto(Mayusculas(txtPuesto));
  c.SetTelefonoTrabajo(Mayusculas(txtTelefonoTrabajo));
  c.SetHorarioTrabajo(Mayusculas(txtHorarioTrabajo));
  c.SetHorarioDomicilio(Mayusculas(txtHorarioDomicilio));
  c.Set(c.ingresomensual, ImporteDe(txtIngresoMensual));
  c.Set(c.ingresoextra, ImporteDe(txtIngresoExtra));
  c.Set(c.gastomensual, ImporteDe(txtGastoMensual));
  c.Set(c.dependientes, Entero(txtDependientes));
  c.SetEdadesDependientes(Mayusculas(txtEdadesDependientes));
  c.Set(c.compromisoahorro, ImporteDe(txtCompromisoAhorro));
  c.Set(c.periodoahorro, Entero(txtPeriodoAhorro));
  // The spouse is a member when the key names one; otherwise only names.
  // The key shown when the file opened keeps the spouse it showed (a spouse
  // still without a key is not dropped by an unrelated change).
  const wxString claveConyugeTecleada = Mayusculas(txtConyugeClave);
  // Say the file opened with spouse 40 and key "A1". If the key still reads "A1", the block is
  // skipped and 40 stays. An emptied field differs and gives 0, and another key is looked up. With
  // no spouse linked, any typed key is looked up. The stored key is upper-cased because the typed
  // one is, or a lower-case key would look changed.
  if (c.conyugeid < 1 || claveConyugeTecleada != claveConyuge.Upper()) {
    int conyugeid = 0;
    if (!claveConyugeTecleada.IsEmpty()) {
      Cliente otro;
      otro.LoadByClave(claveConyugeTecleada);
      // When no member has the typed key the id stays 0, so a mistyped key keeps the spouse by
      // name only.
      if (!otro.isNew) conyugeid = otro.clienteid;
    }
    c.Set(c.conyugeid, conyugeid);
  }
  c.SetConyugePaterno(Mayusculas(txtConyugePaterno));
  c.SetConyugeMaterno(Mayusculas(txtConyugeMaterno));
  c.SetConyugeNombre(Mayusculas(txtConyugeNombre));
  c.SetConyugePuesto(Mayusculas(txtConyugePuesto));
  c.SetObservaciones(Mayusculas(txtObservaciones));
  c.SetUsuario(gUsuario);
  c.Set(c.negociopropio, chkNegocioPropio->GetValue() ? 1 : 0);
  c.SetFechaSolicitud(FechaDe(dtpFechaSolicitud));
  c.SetFechaNacimiento(FechaDe(dtpFechaNacimiento));
  LeePerfil();
}

void dlgCliente::OnGuardar(wxCommandEvent&) {
  Traza("Clientes en memoria ", gTotalesCatalogo[kTotalClientes]);
  // The window closes only when Guarda reports success, so after a failed save the typed data is
  // still there to correct. The argument true means the close cannot be vetoed.
  if (Guarda()) Close(true);
}

// ---------------------------------------------------------------- photo

bool ExpedientePersona::MuestraFoto(const wxString& archivo) {
  // wxImage can only read formats whose handlers are registered, so this must come before
  // LoadFile.
  AseguraLectoresDeImagen();
  wxImage imagen;
  {
    wxLogNull silencio;  // an unreadable file is reported below, once
    if (!imagen.LoadFile(archivo, wxBITMAP_TYPE_ANY)) return false;
  }
  // The picture is made to fill the frame exactly, whatever its proportions: one of 600 by 800
  // also becomes 320 by 240.
  imagen.Rescale(320, 240, wxIMAGE_QUALITY_NORMAL);
  foto->SetBitmap(wxBitmap(imagen));
  foto->Refresh();
  return true;
}

void ExpedientePersona::OnVerFoto(wxCommandEvent&) {
  // The local copy has one fixed name for all members. It is removed first, so that a picture left
  // by an earlier view is not taken for this member's.
  const wxString local = WorkPath(kFotoLocal);
  if (wxFileExists(local)) wxRemoveFile(local);
  if (cliente.clienteid < 1) return;
  try {
    // An id of 0 means there is no photo to show, and the page is left as it is.
    const unsigned oid = Cliente::ExportFoto(cliente.clienteid);
    Traza("ID ", oid);
    if (oid == 0) return;
  } catch (const AppError& e) {
    return MuestraError(e.Message());
  }
  if (!MuestraFoto(local))
    wxMessageBox("La fotografia guardada no es una imagen JPG o PNG legible.", "Error", wxOK | wxICON_ERROR,
                 this);
}

void ExpedientePersona::OnCapturarFoto(wxCommandEvent& event) {
  const wxString archivo =
      GetFileChooser().ChooseOpen(this, "Seleccione el Archivo",
                                  "Imagenes JPG o PNG (*.jpg;*.jpeg;*.png)|*.jpg;*.jpeg;*.png;*.JPG;*.JPEG;*.PNG|"
                                  "JPG Archivos (*.jpg)|*.jpg");
  if (archivo.IsEmpty()) return;
  Traza("", cliente.clienteid);
  if (cliente.clienteid > 0) {
    AseguraLectoresDeImagen();
    // The file is decoded here only as a test and the image is thrown away; what ImportFoto gets
    // is the chosen file itself.
    bool legible;
    {
      wxLogNull silencio;
      wxImage prueba;
      legible = prueba.LoadFile(archivo, wxBITMAP_TYPE_ANY);
    }
    if (!legible) {
      // Only a picture is stored as the member's photo.
      wxMessageBox(wxString::Format("El archivo %s no es una imagen JPG o PNG.", archivo), "Error",
                   wxOK | wxICON_ERROR, this);
    } else {
      try {
        Cliente::ImportFoto(archivo, cliente.clienteid);
      } catch (const AppError& e) {
        MuestraError(e.Message());
      }
    }
  } else {
    // The photo is stored under the member's id, which a file not yet saved does not have.
    wxMessageBox(wxString::FromUTF8("Guarde el expediente antes de capturar su fotografía."),
                 wxString::FromUTF8("Información"), wxOK | wxICON_INFORMATION, this);
  }
  // Runs after any chosen file, even a refused one. It fetches the photo from the database again,
  // so the page shows what is really stored and not the file just picked.
  OnVerFoto(event);
}

void ExpedientePersona::OnBorrarFoto(wxCommandEvent&) {
  if (wxMessageBox("Borrar Foto ?", "Pregunta", wxYES_NO | wxICON_QUESTION, this) != wxYES) return;
  // A file without an id has no stored photo, so there is nothing to delete.
  if (cliente.clienteid <= 0) return;
  try {
    Cliente::DeleteFoto(cliente.clienteid);
  } catch (const AppError& e) {
    // Returning here leaves the picture on the page, which is right because the deletion did not
    // go through.
    return MuestraError(e.Message());
  }
  // The deleted photo is not left on the page as if it were still kept.
  foto->SetBitmap(wxNullBitmap);
  foto->Refresh();
}

// ---------------------------------------------------------------- openers

void AbreExpedienteCliente(wxWindow* parent, long clienteid) {
  // The window lives on the stack and ShowModal returns only once it is closed, so the caller can
  // refresh its own data right after this call. An id below 1 skips the read.
  dlgCliente expediente(parent, clienteid);
  expediente.ShowModal();
}
