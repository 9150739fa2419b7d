/*
 * Edits one guarantor of a loan in a four-page form, or shows one read-only. Both constructors
 * build the controls, load the working copy aval, show it and bind the events last. Choices in the
 * lists go into aval at once, with the address passing through domicilio_, while text fields and
 * check boxes are read only when saving. A save checks a separate copy and then puts it in the
 * in-memory list gAvales and marks the loan as modified; the guarantor is not written to the
 * database here. A member lookup can fill the form from an existing record.
 */
#include "dlgaval.h"

#include <cstdlib>
#include <wx/accel.h>
#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/odcombo.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "campos.h"
#include "data/catalogues.h"
#include "data/db.h"
#include "data/records/prestamo.h"
#include "data/text.h"
#include "dlgavalesconsulta.h"
#include "members/domicilio_persona.h"
#include "members/listas.h"
#include "shell/busqueda.h"
#include "shell/controles.h"
#include "shell/iconos.h"
#include "shell/imagenes.h"
#include "shell/session.h"

namespace {

void Traza(const char* etiqueta, long long valor) { TraceLine(etiqueta + std::to_string(valor)); }

wxString TextoImporte(double v) { return FormatAmountText(v); }

// The postal code typed: digits only, empty is 0.
int CodigoPostal(const wxTextCtrl* t) { return static_cast<int>(ParseIntegerChecked(t->GetValue(), 0, 99999)); }

}  // namespace

// Opens the form for editing. An indice of -1 means a new guarantor; any other value is a key of
// gAvales, whose entry is copied so that the list stays untouched until a save succeeds.
dlgAval::dlgAval(wxWindow* parent, Prestamo* prestamoEditado, int indiceEditado)
    : wxDialog(parent, wxID_ANY, "Aval", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      prestamo(prestamoEditado),
      indice(indiceEditado) {
  Construye();
  aval.Reset();
  if (indice == -1) {
    edicion = false;
    // A new guarantor starts with company id 1, which stays until OnEmpresa stores another.
    aval.Set(aval.empresaid, 1);
  } else {
    Traza("buscando partida ", indice);
    auto it = gAvales.find(indice);
    if (it != gAvales.end()) {
      aval.CopyFrom(it->second);
      edicion = true;
      try {
        // Showing the record queries the database for the member key, so it can fail; the message
        // is shown and the dialog still opens.
        Muestra();
      } catch (const AppError& e) {
        RollbackTransaction();
        wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
      }
    } else {
      // A key the list does not hold: a new guarantor under that key
      // would be invented; treat it as a new one.
      indice = -1;
      aval.Set(aval.empresaid, 1);
    }
  }
  // Bound after loading, so no list handler can write to aval before it holds its starting values.
  Enlaza();
  txtNombre->SetFocus();
}

// Opens a copy of a given record for viewing. Saving is blocked in three places: the tool is
// disabled, Enlaza leaves the save command unbound, and OnGuardar returns at once when soloLectura
// is set.
dlgAval::dlgAval(wxWindow* parent, const Aval& consultado)
    : wxDialog(parent, wxID_ANY, "Aval", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      soloLectura(true) {
  Construye();
  aval.CopyFrom(consultado);
  edicion = true;
  try {
    Muestra();
  } catch (const AppError& e) {
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
  }
  barra->EnableTool(kIdGuardar, false);
  // Text fields are made non-editable and not disabled, so their contents can still be selected
  // and copied.
  for (wxTextCtrl* t : {txtClave, txtPaterno, txtMaterno, txtNombre, txtRFC, txtParentesco, txtCalle, txtNoExt,
                        txtNoInt, txtEntreCalles, txtCP, txtReferenciaDomicilio, txtTelefonoCasa,
                        txtHorarioDomicilio, txtCelular, txtTelefonoRecados, txtTelefonoTrabajo, txtHorarioTrabajo,
                        txtIngresoMensual, txtIngresoExtra, txtGastoMensual, txtObservaciones})
    t->SetEditable(false);
  // The list type is written out because the controls have different classes, and a plain braced
  // list would give the loop no common pointer type.
  for (wxWindow* w : std::initializer_list<wxWindow*>{cbColonia, cbMunicipio, cbEstado, cbTipoVivienda, cbEmpresa,
                                                      chkTieneTrabajo, chkNegocioPropio})
    w->Disable();
  Enlaza();
}

// Creates the controls page by page and ties the address lists to their helper. Both constructors
// call it first, since Muestra and the read-only loops use the control pointers it sets.
void dlgAval::Construye() {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  barra->AddTool(kIdGuardar, " F10-Guardar", ImagenPrograma("tool_guardar"), " Guardar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);
  libro = new wxNotebook(this, wxID_ANY);

  {
    Rejilla r(PaginaDesplazable(libro, "Aval"), 2);
    wxWindow* m = r.marco();
    r.FilaVacia();
    txtClave = CampoTexto(m, 20, 21);
    r.Etiqueta("Clave:");
    r.Control(ConBarra(txtClave, BarraDeUno(m, kIdBuscarCliente, " F3 Buscar", HerramientaBuscar(), " F3 Buscar")));
    txtPaterno = r.Par("Paterno: ", TextoCaptura(m, 20, 21));
    txtMaterno = r.Par("Materno: ", CampoTexto(m, 20, 21));
    txtNombre = TextoCaptura(m, 40, 41);
    r.Etiqueta("Nombre: ");
    r.Control(ConBarra(txtNombre, BarraDeUno(m, kIdAvala, "Avala", HerramientaBuscar(), " Avala")));
    txtRFC = r.Par("RFC:", TextoCaptura(m, 20, 21));
    r.FilaVacia();
    txtParentesco = r.Par("Parentesco:", TextoCaptura(m, 20, 21));
  }
  {
    Rejilla r(PaginaDesplazable(libro, "Domicilio"), 2);
    wxWindow* m = r.marco();
    r.FilaVacia();
    // Receives the dialog itself, and the address controls must exist once it returns: listas_
    // takes the state, municipality, colony and postal code pointers below.
    AgregaDomicilioPersona(r, this);
    txtHorarioDomicilio = r.Par("Horario de Domicilio:", CampoTexto(m, 20, 21));
    txtCelular = r.Par("Celular:", CampoTexto(m, 20, 21));
    txtTelefonoRecados = r.Par(wxString::FromUTF8("Teléfono Recados:"), CampoTexto(m, 20, 21));
    cbTipoVivienda = r.Par("Tipo de Vivienda:", CreaLista(m, kIdTipoVivienda, 200));
    LlenaLista(cbTipoVivienda, Descripciones(gTiposVivienda));
  }
  {
    Rejilla r(PaginaDesplazable(libro, "Trabajo"), 2);
    wxWindow* m = r.marco();
    r.FilaVacia();
    chkTieneTrabajo = r.Par("Tiene Trabajo:", new wxCheckBox(m, wxID_ANY, wxEmptyString));
    chkNegocioPropio = r.Par("Negocio Propio:", new wxCheckBox(m, wxID_ANY, wxEmptyString));
    cbEmpresa = r.Par("Empresa:", CreaLista(m, kIdEmpresa, 400));
    LlenaLista(cbEmpresa, Textos(gEmpresas, [](const Empresa& e) { return e.nombre.c_str(); }));
    // Guarded because an empty list has no position 0. Selecting from code sends no combo event,
    // so OnEmpresa does not run and aval keeps its company id.
    if (cbEmpresa->GetCount() > 0) cbEmpresa->SetSelection(0);
    txtTelefonoTrabajo = r.Par("Telefono del Trabajo:", CampoTexto(m, 20, 21));
    txtHorarioTrabajo = r.Par("Horario de Trabajo:", CampoTexto(m, 20, 21));
    txtIngresoMensual = r.Par("Ingreso Mensual $:", CampoTexto(m, kCaracteresImporte, kCaracteresImporte + 1, wxTE_RIGHT));
    txtIngresoExtra = r.Par("Ingreso Extra $:", CampoTexto(m, kCaracteresImporte, kCaracteresImporte + 1, wxTE_RIGHT));
    txtGastoMensual = r.Par("Gasto Mensual $:", CampoTexto(m, kCaracteresImporte, kCaracteresImporte + 1, wxTE_RIGHT));
  }
  {
    wxScrolledWindow* pagina = PaginaDesplazable(libro, "Observaciones");
    Rejilla r(pagina, 1);
    wxWindow* m = r.marco();
    r.FilaVacia();
    r.Etiqueta("Observaciones:");
    txtObservaciones = CampoTexto(m, 254, 61, wxTE_MULTILINE);
    txtObservaciones->SetMinSize(wxSize(AnchoCaracteres(61), 90));
    r.Control(txtObservaciones);
  }
  raiz->Add(libro, 1, wxEXPAND);
  SetSizer(raiz);

  // The helper works on these same controls, so from here on choosing in one address list can
  // update the others.
  listas_.estado = cbEstado;
  listas_.municipio = cbMunicipio;
  listas_.colonia = cbColonia;
  listas_.cp = txtCP;
  domicilio_.Reset();

  wxAcceleratorEntry teclas[1];
  teclas[0].Set(wxACCEL_NORMAL, WXK_F10, kIdGuardar);
  SetAcceleratorTable(wxAcceleratorTable(1, teclas));
  libro->SetSelection(0);
  AjustaAPantalla(this);
}

// Connects the events. The save command, which F10 and the toolbar share, is bound only when the
// form can be edited.
void dlgAval::Enlaza() {
  if (!soloLectura) Bind(wxEVT_MENU, &dlgAval::OnGuardar, this, kIdGuardar);
  Bind(wxEVT_MENU, &dlgAval::OnBuscarCliente, this, kIdBuscarCliente);
  Bind(wxEVT_MENU, &dlgAval::OnAvala, this, kIdAvala);
  Bind(wxEVT_COMBOBOX, &dlgAval::OnTipoVivienda, this, kIdTipoVivienda);
  Bind(wxEVT_COMBOBOX, &dlgAval::OnEmpresa, this, kIdEmpresa);
  Bind(wxEVT_COMBOBOX, &dlgAval::OnColonia, this, kIdColonia);
  Bind(wxEVT_COMBOBOX, &dlgAval::OnMunicipio, this, kIdMunicipio);
  Bind(wxEVT_COMBOBOX, &dlgAval::OnEstado, this, kIdEstado);
}

// Copies aval into the controls without changing it. ChangeValue is used because, unlike SetValue,
// it sends no text event.
void dlgAval::Muestra() {
  const Aval& a = aval;
  Traza("lClienteAvalID -> ", a.clienteid);
  // Emptied first, so the field stays blank when the guarantor is not a member or the key lookup
  // returns no row.
  txtClave->ChangeValue(wxString());
  if (a.clienteid > 0) {
    Traza("ClienteID -> ", a.clienteid);
    if (ExecRead(Sql("select * from fbuscaclavecliente(%li)", a.clienteid), Echo::Bare) > 0)
      txtClave->ChangeValue(CellString(0, 0));
    // Released before the address is shown, because the cell has been copied and the result is
    // shared with later queries.
    ClearResult();
  }
  txtNombre->ChangeValue(a.nombre.Wx());
  txtPaterno->ChangeValue(a.paterno.Wx());
  txtMaterno->ChangeValue(a.materno.Wx());
  txtRFC->ChangeValue(a.rfc.Wx());
  txtCalle->ChangeValue(a.calle.Wx());
  txtNoExt->ChangeValue(a.noext.Wx());
  txtNoInt->ChangeValue(a.noint.Wx());
  txtEntreCalles->ChangeValue(a.entrecalles.Wx());
  txtReferenciaDomicilio->ChangeValue(a.referenciadomicilio.Wx());
  // Sets the lists and domicilio_ together. Later choices start from domicilio_, so it has to
  // match the record being shown.
  MuestraDomicilioDe(listas_, domicilio_, a);
  Traza("MuncipioIDAval ", a.municipioid);
  Traza("ColoniaIDAval ", a.coloniaid);
  txtTelefonoCasa->ChangeValue(a.telefonocasa.Wx());
  txtHorarioDomicilio->ChangeValue(a.horariodomicilio.Wx());
  txtCelular->ChangeValue(a.celular.Wx());
  txtTelefonoRecados->ChangeValue(a.telefonorecados.Wx());
  txtHorarioTrabajo->ChangeValue(a.horariotrabajo.Wx());
  txtTelefonoTrabajo->ChangeValue(a.telefonotrabajo.Wx());
  txtIngresoMensual->ChangeValue(TextoImporte(a.ingresomensual));
  txtIngresoExtra->ChangeValue(TextoImporte(a.ingresoextra));
  txtGastoMensual->ChangeValue(TextoImporte(a.gastomensual));
  txtObservaciones->ChangeValue(a.observaciones.Wx());
  txtParentesco->ChangeValue(a.parentesco.Wx());
  MuestraEnLista(cbTipoVivienda, Descripcion(gTiposVivienda, a.tipoviviendaid));
  {
    auto e = gEmpresas.find(a.empresaid);
    // A company id that is not in the catalogue shows as empty text; the id in aval is left as it
    // is.
    MuestraEnLista(cbEmpresa, e == gEmpresas.end() ? wxString() : e->second.nombre.Wx());
  }
  chkTieneTrabajo->SetValue(a.tienetrabajo != 0);
  chkNegocioPropio->SetValue(a.negociopropio != 0);
}

// Carries the address chosen in domicilio_ over to aval. Each address handler calls it after its
// choice, since saving starts from aval and does not read these three lists.
void dlgAval::PasaDomicilio() {
  PasaDomicilioA(domicilio_, aval);
}

// ---------------------------------------------------------------- lists

void dlgAval::OnTipoVivienda(wxCommandEvent& event) {
  Traza("", event.GetInt());
  // The list position is turned into the catalogue entry at that place, so the list has to keep
  // the catalogue's order. Position 2 means the third entry, whatever its id is. With nothing
  // valid selected there is no entry and aval is unchanged.
  const Item40* t = Enesimo(gTiposVivienda, cbTipoVivienda->GetSelection());
  if (!t) return;
  Traza("Tipo vivienda ", t->id);
  aval.Set(aval.tipoviviendaid, t->id);
}

void dlgAval::OnEmpresa(wxCommandEvent& event) {
  Traza("", event.GetInt());
  // Works by position like the housing type: the list must keep the order of gEmpresas, and
  // without an entry the company id stays.
  const Empresa* e = Enesimo(gEmpresas, cbEmpresa->GetSelection());
  if (!e) return;
  Traza("Empresa ", e->empresaid);
  aval.Set(aval.empresaid, e->empresaid);
}

// A change of state or municipality clears what depended on it, as in the
// member form.
void dlgAval::OnEstado(wxCommandEvent& event) {
  Traza("", event.GetInt());
  try {
    // The choice updates domicilio_ first and is then copied to aval. An error in either step
    // skips the modified mark, rolls back and shows the message.
    listas_.EligeEstado(domicilio_, cbEstado->GetSelection());
    PasaDomicilio();
    aval.modified = true;
  } catch (const AppError& e) {
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
  }
}

void dlgAval::OnMunicipio(wxCommandEvent& event) {
  Traza("", event.GetInt());
  try {
    listas_.EligeMunicipio(domicilio_, cbMunicipio->GetSelection());
    PasaDomicilio();
    // This mark is what makes OnGuardar flag the loan as changed when an existing guarantor is
    // edited.
    aval.modified = true;
  } catch (const AppError& e) {
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
  }
}

void dlgAval::OnColonia(wxCommandEvent& event) {
  Traza("", event.GetInt());
  try {
    // No position is passed here: the helper already holds the colony control and reads the choice
    // from it.
    listas_.EligeColonia(domicilio_);
    PasaDomicilio();
    aval.modified = true;
  } catch (const AppError& e) {
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
  }
}

// ---------------------------------------------------------------- member lookup

void dlgAval::LlenaDeCliente(const Cliente& c) {
  LlenaDeSocio(this, listas_, domicilio_, c, aval);
  txtCelular->ChangeValue(c.celular.Wx());
  txtTelefonoRecados->ChangeValue(c.telefonorecados.Wx());
  txtHorarioDomicilio->ChangeValue(c.horariodomicilio.Wx());
  MuestraEnLista(cbTipoVivienda, Descripcion(gTiposVivienda, c.tipoviviendaid));
  // The housing type must also be stored in aval: selecting it from code does not run
  // OnTipoVivienda, and OnGuardar does not read that list.
  aval.Set(aval.tipoviviendaid, c.tipoviviendaid);
  chkNegocioPropio->SetValue(c.negociopropio != 0);
  txtTelefonoTrabajo->ChangeValue(c.telefonotrabajo.Wx());
  txtHorarioTrabajo->ChangeValue(c.horariotrabajo.Wx());
  txtIngresoMensual->ChangeValue(TextoImporte(c.ingresomensual));
  txtIngresoExtra->ChangeValue(TextoImporte(c.ingresoextra));
  txtGastoMensual->ChangeValue(TextoImporte(c.gastomensual));
}

// Finds a member in one of two ways. A typed key that exists fills the form directly; an empty or
// unknown key opens the search dialog, which leaves its choice in gClaveCliente.
void dlgAval::OnBuscarCliente(wxCommandEvent&) {
  TraceLine("Busca cliente");
  const wxString clave = MayusculasLatin1(txtClave->GetValue());
  TraceLine(ToLatin1(clave));
  try {
    if (!clave.IsEmpty()) {
      TraceLine("Buscar cliente en base a la captura ");
      const int filas = ExecRead(Sql("SELECT * from fclientexclave('%s');", clave), Echo::Bare);
      // Only the row count matters here, so the result is released before LoadByClave runs its own
      // query.
      ClearResult();
      if (filas > 0) {
        Cliente c;
        c.LoadByClave(clave);
        if (!c.isNew) LlenaDeCliente(c);
        return;
      }
    }
    TraceLine("Presentar dialogo y seleccionar ");
    // The search answers through globals. Clearing them first means that a cancelled search leaves
    // an empty key and not the member found last time.
    gClaveCliente.clear();
    gNombreCliente.clear();
    {
      dlgBusqueda busqueda(this);
      busqueda.ShowModal();
    }
    txtClave->ChangeValue(gClaveCliente);
    // Nothing was chosen: the key field is left blank and the other fields keep their contents.
    if (MayusculasLatin1(gClaveCliente).IsEmpty()) {
      txtClave->ChangeValue(wxString());
      return;
    }
    Cliente c;
    c.LoadByClave(TrimRightCopy(ToLatin1(gClaveCliente).c_str()));
    // isNew after a load means that no member was found, and then the form is not overwritten.
    if (!c.isNew) LlenaDeCliente(c);
  } catch (const AppError& e) {
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
  }
}

void dlgAval::OnAvala(wxCommandEvent&) {
  TraceLine("Desplegando creditos a los que avala");
  // Searches with the names as they stand in the form, saved or not.
  dlgAvala d(this, txtPaterno->GetValue(), txtMaterno->GetValue(), txtNombre->GetValue());
  d.ShowModal();
}

// ---------------------------------------------------------------- save

void dlgAval::Cierra() {
  if (IsModal())
    EndModal(wxID_OK);
  else
    Hide();
}

// Asks, copies the controls into a separate record, validates it and only then replaces the entry
// in gAvales. If any conversion or check raises an AppError, the list, the loan and aval stay as
// they were and the dialog remains open.
void dlgAval::OnGuardar(wxCommandEvent&) {
  if (soloLectura || !prestamo) return;
  if (wxMessageBox("Registrar ?", "Pregunta", wxYES_NO | wxYES_DEFAULT | wxICON_QUESTION, this) != wxYES) return;
  TraceLine("Guardando ");
  // The copy is kept apart until it passes: a refused save leaves the
  // working copy as the lists made it.
  Aval a = aval;
  try {
    a.SetNombre(Mayusculas(txtNombre));
    a.SetPaterno(Mayusculas(txtPaterno));
    a.SetMaterno(Mayusculas(txtMaterno));
    a.SetRFC(Mayusculas(txtRFC));
    a.SetParentesco(Mayusculas(txtParentesco));
    const wxString clave = Mayusculas(txtClave);
    // Stays 0 when no key is typed or the key matches no member, so the guarantor is then saved
    // without a link to a member.
    int clienteid = 0;
    if (!clave.IsEmpty()) {
      Cliente c;
      c.LoadByClave(clave);
      clienteid = c.isNew ? 0 : c.clienteid;
    }
    a.Set(a.clienteid, clienteid);
    a.SetCalle(Mayusculas(txtCalle));
    a.SetNoExt(Mayusculas(txtNoExt));
    a.SetNoInt(Mayusculas(txtNoInt));
    a.SetEntreCalles(Mayusculas(txtEntreCalles));
    a.SetReferenciaDomicilio(Mayusculas(txtReferenciaDomicilio));
    a.Set(a.cp, CodigoPostal(txtCP));
    a.SetTelefonoCasa(Mayusculas(txtTelefonoCasa));
    a.SetHorarioDomicilio(Mayusculas(txtHorarioDomicilio));
    a.SetCelular(Mayusculas(txtCelular));
    a.SetTelefonoRecados(Mayusculas(txtTelefonoRecados));
    a.Set(a.tienetrabajo, chkTieneTrabajo->GetValue() ? 1 : 0);
    a.Set(a.negociopropio, chkNegocioPropio->GetValue() ? 1 : 0);
    a.SetHorarioTrabajo(Mayusculas(txtHorarioTrabajo));
    a.SetTelefonoTrabajo(Mayusculas(txtTelefonoTrabajo));
    a.Set(a.ingresomensual, ImporteDe(txtIngresoMensual));
    a.Set(a.ingresoextra, ImporteDe(txtIngresoExtra));
    a.Set(a.gastomensual, ImporteDe(txtGastoMensual));
    a.SetObservaciones(Mayusculas(txtObservaciones));
    a.Validate();
  } catch (const AppError& e) {
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
    return;
  }
  // From here on nothing is checked any more: the accepted copy becomes the working one and goes
  // into the list.
  aval = a;
  int clave;
  if (edicion) {
    Traza("Edicion actualizando partida ", indice);
    // An edit marks the loan only if the guarantor changed, so confirming an untouched form does
    // not by itself flag the loan. A new guarantor marks it in every case.
    if (aval.modified) {
      prestamo->modified = true;
      TraceLine("si hubo cambios");
    }
    // The old entry is removed and created again under the same key, so the copy below lands in a
    // fresh record and the guarantor keeps its key.
    gAvales.erase(indice);
    clave = indice;
  } else {
    Traza("insertando aval a prestamo ", static_cast<long long>(gAvales.size()));
    prestamo->modified = true;
    clave = static_cast<int>(gAvales.size());
  }
  gAvales[clave].CopyFrom(aval);
  Cierra();
}
