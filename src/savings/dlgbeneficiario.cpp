/*
 * Edits one entry of gBeneficiarios through a private working copy. The constructor builds the
 * controls, ties the address lists to them and, for a known key, copies the entry in and shows it.
 * The address handlers change domicilio_ first and then carry its ids into the copy, while the
 * text boxes are read at the save. The save fills a second copy, checks it, and only then replaces
 * or adds the entry and flags the contract. The lookup and address handlers run inside Ejecuta;
 * the save catches its own errors.
 */
#include "dlgbeneficiario.h"

#include <wx/accel.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/odcombo.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/text.h"
#include "members/domicilio_persona.h"
#include "members/listas.h"
#include "shell/busqueda.h"
#include "shell/controles.h"
#include "shell/iconos.h"
#include "shell/imagenes.h"
#include "shell/session.h"

namespace {

void Traza(const std::string& etiqueta, long long valor) { TraceLine(etiqueta + std::to_string(valor)); }

}  // namespace

dlgBeneficiario::dlgBeneficiario(wxWindow* parent, Contrato& c, int k)
    : wxDialog(parent, wxID_ANY, "Beneficiario", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      contrato(c),
      clave(k) {
  // Comes first: the address controls are null pointers until the pages are built, and listas_
  // takes each pointer as it stands at that moment.
  Construye();
  listas_.estado = cbEstado;
  listas_.municipio = cbMunicipio;
  listas_.colonia = cbColonia;
  listas_.cp = txtCP;
  domicilio_.Reset();
  beneficiario.Reset();
  auto it = gBeneficiarios.find(clave);
  // A negative key and a key that is not in the list both end as a new person: edicion stays false
  // and the save adds an entry instead of replacing one.
  if (clave >= 0 && it != gBeneficiarios.end()) {
    Traza("buscando partida ", clave);
    beneficiario.CopyFrom(it->second);
    Traza("lClienteBeneficiarioID -> ", beneficiario.clienteid);
    Muestra();
    edicion = true;
  } else {
    clave = -1;
  }

  Bind(wxEVT_MENU, &dlgBeneficiario::OnGuardar, this, kIdGuardar);
  Bind(wxEVT_MENU, &dlgBeneficiario::OnBuscar, this, kIdBuscar);
  Bind(wxEVT_COMBOBOX, &dlgBeneficiario::OnColonia, this, kIdColonia);
  Bind(wxEVT_COMBOBOX, &dlgBeneficiario::OnMunicipio, this, kIdMunicipio);
  Bind(wxEVT_COMBOBOX, &dlgBeneficiario::OnEstado, this, kIdEstado);
  wxAcceleratorEntry teclas[1];
  // F10 sends the id of the toolbar button, so both ways end in OnGuardar.
  teclas[0].Set(wxACCEL_NORMAL, WXK_F10, kIdGuardar);
  SetAcceleratorTable(wxAcceleratorTable(1, teclas));
  txtNombre->SetFocus();
}

void dlgBeneficiario::Construye() {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  barra->AddTool(kIdGuardar, " F10-Guardar", ImagenPrograma("tool_guardar"), " Guardar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);
  libro = new wxNotebook(this, wxID_ANY);
  {
    Rejilla r(PaginaDesplazable(libro, "Beneficiario"), 2);
    wxWindow* m = r.marco();
    txtClave = CampoTexto(m, 20, 21);
    r.Etiqueta("Clave:");
    r.Control(ConBarra(txtClave, BarraDeUno(m, kIdBuscar, " F3 Buscar", HerramientaBuscar(), " F3 Buscar")));
    txtPaterno = r.Par("Paterno:", TextoCaptura(m, 20, 21));
    txtMaterno = r.Par("Materno:", CampoTexto(m, 20, 21));
    txtNombre = r.Par("Nombre:", TextoCaptura(m, 40, 41));
    txtRFC = r.Par("RFC:", TextoCaptura(m, 20, 21));
    txtRelacion = r.Par("Relacion:", TextoCaptura(m, 20, 21));
    txtPorcentaje = r.Par("Porcentaje:", CampoTexto(m, 20, 21, wxTE_RIGHT));
  }
  {
    Rejilla r(PaginaDesplazable(libro, "Domicilio"), 2);
    AgregaDomicilioPersona(r, this);
  }
  libro->SetSelection(0);
  raiz->Add(libro, 1, wxEXPAND);
  SetSizer(raiz);
  AjustaAPantalla(this);
}

void dlgBeneficiario::Muestra() {
  const Beneficiario& b = beneficiario;
  // Emptied before the lookup, so a lookup that fails or finds nothing shows no key.
  txtClave->ChangeValue(wxString());
  // The save stores 1 for a person who is not a member, so only ids from 2 up have a key to look
  // up.
  if (b.clienteid >= 2) {
    Traza("ClienteID -> ", b.clienteid);
    const SqlCall llamada = Sql("select * from fbuscaclavecliente(%li)", b.clienteid);
    try {
      if (ExecRead(llamada, Echo::Bare) > 0) txtClave->ChangeValue(CellString(0, 0));
    } catch (const AppError&) {
      // The key is only shown: the link stays as stored.
    }
    ClearResult();
  }
  txtNombre->ChangeValue(b.nombre.Wx());
  txtPaterno->ChangeValue(b.paterno.Wx());
  txtMaterno->ChangeValue(b.materno.Wx());
  txtRFC->ChangeValue(b.rfc.Wx());
  txtRelacion->ChangeValue(b.parentesco.Wx());
  txtPorcentaje->ChangeValue(FormatAmountText(b.porcentaje));
  txtCalle->ChangeValue(b.calle.Wx());
  txtNoExt->ChangeValue(b.noext.Wx());
  txtNoInt->ChangeValue(b.noint.Wx());
  txtEntreCalles->ChangeValue(b.entrecalles.Wx());
  txtReferenciaDomicilio->ChangeValue(b.referenciadomicilio.Wx());
  MuestraDomicilioDe(listas_, domicilio_, b);
  Traza("MuncipioID Beneficiario ", b.municipioid);
  Traza("ColoniaID Beneificario ", b.coloniaid);
  txtTelefonoCasa->ChangeValue(b.telefonocasa.Wx());
}

void dlgBeneficiario::PasaDomicilio() {
  PasaDomicilioA(domicilio_, beneficiario);
}

// The only callers are in this file, so the template can be defined here. Other exception types
// pass through. The rollback comes before the box, so that no transaction stays open while the
// message waits for an answer.
template <class F>
void dlgBeneficiario::Ejecuta(F&& f) {
  try {
    f();
  } catch (const AppError& e) {
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
  }
}

// ---------------------------------------------------------------- address

void dlgBeneficiario::OnEstado(wxCommandEvent& event) {
  Traza("", event.GetInt());
  Ejecuta([this] {
    // If the list step throws, the two lines after it are skipped and the working copy keeps its
    // former ids and its flag. The flag is set without comparing the old state with the new one,
    // and the save relies on it to mark the contract.
    listas_.EligeEstado(domicilio_, cbEstado->GetSelection());
    PasaDomicilio();
    beneficiario.modified = true;
  });
}

void dlgBeneficiario::OnMunicipio(wxCommandEvent& event) {
  Traza("", event.GetInt());
  Ejecuta([this] {
    listas_.EligeMunicipio(domicilio_, cbMunicipio->GetSelection());
    PasaDomicilio();
    beneficiario.modified = true;
  });
}

void dlgBeneficiario::OnColonia(wxCommandEvent& event) {
  Traza("", event.GetInt());
  Ejecuta([this] {
    listas_.EligeColonia(domicilio_);
    PasaDomicilio();
    beneficiario.modified = true;
  });
}

// ---------------------------------------------------------------- member lookup

void dlgBeneficiario::LlenaDeCliente(const Cliente& c) {
  LlenaDeSocio(this, listas_, domicilio_, c, beneficiario);
}

void dlgBeneficiario::OnBuscar(wxCommandEvent&) {
  TraceLine("Busca cliente");
  // This local hides the member `clave`: here it is the typed member key, not the key in
  // gBeneficiarios.
  const wxString clave = Mayusculas(txtClave);
  TraceLine(ToLatin1(clave));
  Ejecuta([&] {
    if (!clave.IsEmpty()) {
      TraceLine("Buscar cliente en base a la captura ");
      // This read only tells whether the key exists; its result is dropped before the record loads
      // itself. A key that matches ends the handler, while an empty key or one without rows goes
      // on to the search dialog.
      const int filas = ExecRead(Sql("SELECT * from fclientexclave('%s');", clave), Echo::Bare);
      ClearResult();
      if (filas > 0) {
        Cliente c;
        c.LoadByClave(clave);
        if (!c.isNew) LlenaDeCliente(c);
        // Leaves the lambda, and with it the whole search, also when the record came back new; the
        // form then stays untouched.
        return;
      }
    }
    TraceLine("Presentar dialogo y seleccionar ");
    {
      dlgBusqueda busqueda(this);
      busqueda.ShowModal();
    }
    // The dialog hands its choice back through the global gClaveCliente, read once the dialog is
    // gone.
    const std::string elegida = TrimRightCopy(ToLatin1(gClaveCliente).c_str());
    // No member chosen: the form stays as it was.
    if (elegida.empty()) return;
    Cliente c;
    c.LoadByClave(elegida);
    if (c.isNew) return;
    // The key is shown only after its record has loaded, so the box never names a member whose
    // data could not be read.
    txtClave->ChangeValue(FromLatin1(elegida));
    LlenaDeCliente(c);
  });
}

// ---------------------------------------------------------------- save

void dlgBeneficiario::VerificaPorcentaje(double porcentaje) const {
  // Both limits are allowed: 0 and 100 pass.
  if (porcentaje < 0 || porcentaje > 100)
    throw AppError(wxString::Format("El porcentaje de un beneficiario va de 0 a 100, no %s",
                                    FormatAmountText(porcentaje)));
  // The sum starts from the new percentage and leaves out the stored value of the person being
  // edited. With entries of 60 and 40, changing the 40 to 35 gives 35 + 60 = 95 and passes;
  // changing it to 45 gives 105 and is refused.
  double total = porcentaje;
  for (const auto& e : gBeneficiarios)
    if (!e.second.deleted && e.first != clave) total += e.second.porcentaje;
  // Rounded before the comparison: a binary sum of decimal fractions can land a hair above 100
  // when the amounts add up to exactly 100.
  if (RoundCents(total) > 100)
    throw AppError(wxString::Format("Los porcentajes de los beneficiarios del contrato suman %s: no pueden pasar de 100",
                                    FormatAmountText(RoundCents(total))));
}

void dlgBeneficiario::OnGuardar(wxCommandEvent&) {
  if (wxMessageBox("Registrar ?", "Pregunta", wxYES_NO | wxICON_QUESTION, this) != wxYES) return;
  TraceLine("Guardando ");
  // The copy is kept apart until it passes: a refused save leaves the
  // working copy and gBeneficiarios as they were.
  Beneficiario b = beneficiario;
  try {
    // Cuts trailing blanks only; leading blanks and the case of the letters stay as typed.
    auto recortado = [](const wxTextCtrl* t) {
      wxString v = t->GetValue();
      return v.Trim(true);
    };
    b.SetNombre(recortado(txtNombre));
    b.SetPaterno(recortado(txtPaterno));
    b.SetMaterno(recortado(txtMaterno));
    b.SetRFC(Mayusculas(txtRFC));
    b.SetParentesco(recortado(txtRelacion));
    b.Set(b.porcentaje, ImporteDe(txtPorcentaje));
    // Trimmed on both sides, so a box holding nothing but blanks counts as empty and the person is
    // saved as no member.
    const wxString claveSocio = Mayusculas(txtClave).Trim(true).Trim(false);
    int socio = 1;  // not a member
    if (!claveSocio.IsEmpty()) {
      Cliente c;
      c.LoadByClave(claveSocio);
      // Caught below like a failed validation: the message is shown and the dialog stays open with
      // everything typed.
      if (c.isNew) throw AppError("Cliente no encontrado");
      socio = c.clienteid;
    }
    b.Set(b.clienteid, socio);
    b.SetCalle(Mayusculas(txtCalle));
    b.SetNoExt(Mayusculas(txtNoExt));
    b.SetNoInt(Mayusculas(txtNoInt));
    b.SetEntreCalles(Mayusculas(txtEntreCalles));
    b.SetReferenciaDomicilio(Mayusculas(txtReferenciaDomicilio));
    b.Set(b.cp, Entero(txtCP));
    b.SetTelefonoCasa(Mayusculas(txtTelefonoCasa));
    b.Validate();
    // Needs the other entries of the contract, so it runs after the person's own checks have
    // passed.
    VerificaPorcentaje(b.porcentaje);
  } catch (const AppError& e) {
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
    return;
  }
  // No check comes after this point; the copy takes its modified flag along, which the next lines
  // read.
  beneficiario = b;
  if (edicion) {
    Traza("Edicion actualizando partida ", clave);
    // The contract editor writes nothing while contrato.modified is false, so a changed person has
    // to set it. An unchanged one leaves the contract as it was.
    if (beneficiario.modified) {
      contrato.modified = true;
      TraceLine("si hubo cambios");
    }
    ReplaceWorkingLine(gBeneficiarios, clave, beneficiario);
  } else {
    Traza("insertando beneficiario a contrato ", static_cast<long long>(gBeneficiarios.size()));
    // A new person is a change to the contract in itself, whatever its own flag says.
    contrato.modified = true;
    AddWorkingLine(gBeneficiarios, beneficiario);
  }
  // EndModal is valid only while the dialog runs modally; one opened with Show is hidden instead.
  if (IsModal())
    EndModal(wxID_OK);
  else
    Hide();
}
