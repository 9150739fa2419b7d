#include "dlgcolonia.h"

#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/text.h"
#include "marco_editor.h"
#include "members/formulario.h"
#include "shell/help.h"

namespace {

// A postal code typed: its leading digits, after blanks and a sign ("123A"
// is 123); 0, which the record refuses, when it starts with none.
int CodigoPostal(const wxTextCtrl* t) {
  return static_cast<int>(ParseInteger(ToLatin1(t->GetValue()).c_str()));
}

// The rest of either editor's form, after its own fields: "Nombre:", the
// " Solo en BD local" box, the buttons and help.
void TerminaForma(wxDialog* ventana, MarcoEditor& m, int idTexto, int idAyuda, wxTextCtrl** txtNombre,
                  wxCheckBox** chkLocal) {
  *txtNombre = m.Par("Nombre:", TextoCaptura(m.marco(), 80, 41));
  (*txtNombre)->SetId(idTexto);
  m.FilaVacia();
  *chkLocal = new wxCheckBox(m.marco(), 10008, " Solo en BD local");
  m.Control(*chkLocal);
  m.FilaVacia();
  m.Termina(idAyuda);
  ventana->Bind(wxEVT_MENU, [](wxCommandEvent&) { ShowHelpSection(41); }, idAyuda);
}

// Reads the entry `id` of `cache` (filled by `carga`) into `registro`.
// Fallo, after the box that says why the editor does not open, when the
// cache cannot be read; Ausente when it does not hold the entry.
enum class Lectura { Leida, Ausente, Fallo };
template <class Registro, class Mapa, class Carga>
Lectura LeeDeCache(wxWindow* padre, Registro& registro, int id, const Mapa& cache, Carga carga) {
  TraceLine("Edicion ");
  try {
    carga();
  } catch (const AppError& e) {
    NoAbre(padre, e.Message());
    return Lectura::Fallo;
  }
  auto it = cache.find(id);
  if (it == cache.end()) return Lectura::Ausente;
  registro.CopyFrom(it->second);
  registro.ClearFlags();
  return Lectura::Leida;
}

// Writes `registro` in one transaction: a new entry or a change, to this
// database only (`local`) or through the catalogue functions.
template <class Registro>
void Escribe(Registro& registro, bool local) {
  BeginTransaction();
  if (registro.isNew)
    local ? registro.InsertLocal() : registro.Insert();
  else
    local ? registro.UpdateLocal() : registro.Update();
  CommitTransaction();
}

}  // namespace

// ---------------------------------------------------------------- colony

dlgColonia::dlgColonia(wxWindow* parent, int id, int municipioid)
    : wxDialog(parent, wxID_ANY, "Colonia", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  TraceLine("iRecord == " + std::to_string(id));
  MarcoEditor m(this, 2, kIdGuardar);
  m.FilaVacia();
  txtCP = m.Par("C.P.:", TextoCaptura(m.marco(), 5, 11));
  txtCP->SetId(kIdTexto);
  m.FilaVacia();
  TerminaForma(this, m, kIdTexto, kIdAyuda, &txtNombre, &chkLocal);
  Bind(wxEVT_MENU, &dlgColonia::OnGuardar, this, kIdGuardar);
  txtNombre->SetFocus();

  colonia.Reset();
  // A new colony (-1), or one its municipality no longer holds (deleted
  // from another workstation): the editor opens empty and a save adds it.
  const Lectura leida =
      id == -1 ? Lectura::Ausente : LeeDeCache(parent, colonia, id, gColonias, [&] { LoadColonias(municipioid); });
  if (leida == Lectura::Fallo) {
    abierto = false;
    return;
  }
  if (leida == Lectura::Ausente) {
    colonia.isNew = true;
    TraceLine("Nuevo");
  }
  colonia.Set(colonia.municipioid, municipioid);
  if (colonia.isNew) return;
  TraceLine(std::string("Colonia ") + colonia.nombre.c_str());
  txtNombre->ChangeValue(colonia.nombre.Wx());
  txtCP->ChangeValue(colonia.cp > 0 ? wxString::Format("%05i", colonia.cp) : wxString());
}

dlgColonia::~dlgColonia() = default;

int dlgColonia::ShowModal() { return abierto ? wxDialog::ShowModal() : wxID_CANCEL; }

void dlgColonia::OnGuardar(wxCommandEvent&) {
  const Colonia antes = colonia;
  try {
    colonia.Set(colonia.tipoasentamientoid, 9);
    colonia.SetNombre(TextoLimitado(txtNombre, 80));
    colonia.Set(colonia.cp, CodigoPostal(txtCP));
    colonia.Validate();
    if (!ConfirmaRegistro(this)) return;
    const bool nuevo = colonia.isNew;
    Escribe(colonia, chkLocal->GetValue());
    if (nuevo) ++gTotalesCatalogo[kTotalColonias];
    Colonia guardada = colonia;
    guardada.ClearFlags();
    PonColonia(guardada);
    RegistroExitoso();
    Close(true);
  } catch (const AppError& e) {
    colonia.isNew = antes.isNew;
    ErrorDeEditor(this, e.Message());
  }
}

// ---------------------------------------------------------------- municipality

dlgMunicipio::dlgMunicipio(wxWindow* parent, int id, int estadoid)
    : wxDialog(parent, wxID_ANY, "Municipio", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  TraceLine("iRecord == " + std::to_string(id));
  MarcoEditor m(this, 2, kIdGuardar);
  m.FilaVacia();
  TerminaForma(this, m, kIdTexto, kIdAyuda, &txtNombre, &chkLocal);
  Bind(wxEVT_MENU, &dlgMunicipio::OnGuardar, this, kIdGuardar);
  txtNombre->SetFocus();

  municipio.Reset();
  if (id == -1) {
    municipio.isNew = true;
    TraceLine("Nuevo");
    municipio.Set(municipio.estadoid, estadoid);
    return;
  }
  const Lectura leido = LeeDeCache(parent, municipio, id, gMunicipios, [&] { LoadMunicipios(estadoid); });
  if (leido == Lectura::Ausente) NoAbre(parent, wxString::Format("No existe el municipio %d", id));
  if (leido != Lectura::Leida) {
    abierto = false;
    return;
  }
  municipio.Set(municipio.estadoid, estadoid);
  TraceLine(std::string("Municipio ") + municipio.nombre.c_str());
  txtNombre->ChangeValue(municipio.nombre.Wx());
}

dlgMunicipio::~dlgMunicipio() = default;

int dlgMunicipio::ShowModal() { return abierto ? wxDialog::ShowModal() : wxID_CANCEL; }

void dlgMunicipio::OnGuardar(wxCommandEvent&) {
  const Municipio antes = municipio;
  try {
    municipio.SetNombre(TextoLimitado(txtNombre, 80));
    municipio.Validate();
    if (!ConfirmaRegistro(this)) return;
    const bool nuevo = municipio.isNew;
    Escribe(municipio, chkLocal->GetValue());
    if (nuevo) ++gTotalesCatalogo[kTotalMunicipios];
    Municipio guardado = municipio;
    guardado.ClearFlags();
    gMunicipios.erase(guardado.municipioid);
    gMunicipios.emplace(guardado.municipioid, guardado);
    RegistroExitoso();
    Close(true);
  } catch (const AppError& e) {
    municipio.isNew = antes.isNew;
    ErrorDeEditor(this, e.Message());
  }
}
