// The home address of a person tied to a contract or a loan (a
// beneficiary, a guarantor) as the person's editor shows it: the rows of
// its "Domicilio" page, and the ids of the address lists going to and from
// the record. The editor keeps the fields as public members with the names
// used below, and the ids kIdColonia, kIdMunicipio and kIdEstado.
#pragma once

#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/stattext.h>

#include "data/catalogues.h"
#include "data/records/cliente.h"
#include "members/formulario.h"
#include "members/listas.h"

// The address rows, from "Calle:" to "Teléfono Casa:", added to `r`.
template <class Editor>
void AgregaDomicilioPersona(Rejilla& r, Editor* v) {
  wxWindow* m = r.marco();
  v->txtCalle = r.Par("Calle:", TextoCaptura(m, 50, 41));
  v->txtNoExt = TextoCaptura(m, 10, 11);
  v->txtNoInt = CampoTexto(m, 10, 11);
  {
    auto* fila = new wxBoxSizer(wxHORIZONTAL);
    fila->Add(v->txtNoExt, 0, wxALIGN_CENTER_VERTICAL);
    fila->Add(Etiqueta(m, "No. Int.:"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 6);
    fila->Add(v->txtNoInt, 0, wxALIGN_CENTER_VERTICAL);
    r.Etiqueta("No. Ext.:");
    r.Control(static_cast<wxSizer*>(fila));
  }
  v->txtEntreCalles = r.Par("Entre Calles:", CampoTexto(m, 50, 51));
  v->cbColonia = r.Par("Colonia:", CreaLista(m, Editor::kIdColonia, 400, true));
  v->cbMunicipio = r.Par("Municipio:", CreaLista(m, Editor::kIdMunicipio, 400));
  v->cbEstado = r.Par("Estado:", CreaLista(m, Editor::kIdEstado, 300));
  LlenaLista(v->cbEstado, Textos(gEstados, [](const Estado& e) { return e.nombre.c_str(); }));
  v->txtCP = r.Par("C.P.:", CampoTexto(m, 10, 11));
  v->txtReferenciaDomicilio = r.Par("Referencia Domicilio:", CampoTexto(m, 50, 51));
  v->txtTelefonoCasa = r.Par(wxString::FromUTF8("Teléfono Casa:"), CampoTexto(m, 20, 21));
}

// Shows the address ids of `origen` (a member or the edited record) in the
// lists, through the working address `domicilio`.
template <class Origen>
void MuestraDomicilioDe(const ListasDomicilio& listas, Cliente& domicilio, const Origen& origen) {
  domicilio.estadoid = origen.estadoid;
  domicilio.municipioid = origen.municipioid;
  domicilio.coloniaid = origen.coloniaid;
  domicilio.cp = origen.cp;
  listas.Muestra(domicilio);
}

// The ids the address lists keep in `domicilio` into `registro`.
template <class Registro>
void PasaDomicilioA(const Cliente& domicilio, Registro& registro) {
  registro.Set(registro.estadoid, domicilio.estadoid);
  registro.Set(registro.municipioid, domicilio.municipioid);
  registro.Set(registro.coloniaid, domicilio.coloniaid);
  registro.Set(registro.cp, domicilio.cp);
}

// The member `c`'s names and address into the editor's fields and lists,
// and the member's state, municipality and colony into `registro`.
template <class Editor, class Registro>
void LlenaDeSocio(Editor* v, const ListasDomicilio& listas, Cliente& domicilio, const Cliente& c,
                  Registro& registro) {
  v->txtPaterno->ChangeValue(c.paterno.Wx());
  v->txtMaterno->ChangeValue(c.materno.Wx());
  v->txtNombre->ChangeValue(c.nombre.Wx());
  v->txtCalle->ChangeValue(c.calle.Wx());
  v->txtNoExt->ChangeValue(c.noext.Wx());
  v->txtNoInt->ChangeValue(c.noint.Wx());
  MuestraDomicilioDe(listas, domicilio, c);
  registro.Set(registro.estadoid, c.estadoid);
  registro.Set(registro.municipioid, c.municipioid);
  registro.Set(registro.coloniaid, c.coloniaid);
  v->txtEntreCalles->ChangeValue(c.entrecalles.Wx());
  v->txtReferenciaDomicilio->ChangeValue(c.referenciadomicilio.Wx());
  v->txtTelefonoCasa->ChangeValue(c.telefonocasa.Wx());
}
