// What the member forms (the person's and the company's file) share: the
// look of their fields, the way a choice list is resolved to a catalogue
// entry, the texts they store, the status rule, the notices shown before a
// file opens, the home-address cascade and the end of the save.
#pragma once

#include <iterator>
#include <string>
#include <vector>
#include <wx/string.h>

#include "data/records/cliente.h"
#include "data/text.h"

class wxDatePickerCtrl;
class wxFlexGridSizer;
class wxOwnerDrawnComboBox;
class wxStaticBoxSizer;
class wxTextCtrl;
class wxWindow;

// ---------------------------------------------------------------- catalogues

// The n-th entry of a map in its order; null past its end.
template <class M>
const typename M::mapped_type* EntradaEnPosicion(const M& mapa, int n) {
  if (n < 0 || n >= static_cast<int>(mapa.size())) return nullptr;
  auto it = mapa.begin();
  std::advance(it, n);
  return &it->second;
}

// The first entry whose text equals `texto` byte for byte in ISO-8859-1.
template <class M, class F>
const typename M::mapped_type* EntradaConTexto(const M& mapa, const wxString& texto, F textoDe) {
  const std::string buscado = ToLatin1(texto);
  for (const auto& e : mapa)
    if (buscado == textoDe(e.second)) return &e.second;
  return nullptr;
}

// The description of an id in an {id, description} map; empty when absent.
template <class M>
wxString DescripcionDe(const M& mapa, int id) {
  auto it = mapa.find(id);
  return it == mapa.end() ? wxString() : it->second.descripcion.Wx();
}

// The texts of a map's entries, in the map's order.
template <class M, class F>
std::vector<wxString> TextosDe(const M& mapa, F textoDe) {
  std::vector<wxString> out;
  out.reserve(mapa.size());
  for (const auto& e : mapa) out.push_back(FromLatin1(textoDe(e.second)));
  return out;
}

template <class M>
std::vector<wxString> DescripcionesDe(const M& mapa) {
  return TextosDe(mapa, [](const auto& e) { return e.descripcion.c_str(); });
}

// ---------------------------------------------------------------- texts

// Upper case letter by letter over ISO-8859-1, accented letters included
// (the process locale plays no part): "peña" -> "PEÑA".
wxString Mayusculas(const wxString& texto);
// A field's text as the forms store it: upper case, ISO-8859-1.
std::string TextoDeCampo(const wxTextCtrl* campo);
// The leading whole number of a field (atoi: 0 when there is none).
int EnteroDeCampo(const wxTextCtrl* campo);

// ---------------------------------------------------------------- fields

// A text box `ch` characters wide (fixed) accepting `maximo` characters
// (multi-line boxes are cut to it as well), with the given id.
wxTextCtrl* CreaTexto(wxWindow* padre, int id, int maximo, int ch, long estilo = 0);
// The same with the yellow background of the fields the user fills.
wxTextCtrl* CreaTextoCaptura(wxWindow* padre, int id, int maximo, int ch, long estilo = 0);
// A read-only box the program fills: grey, blue text.
wxTextCtrl* CreaTextoPrograma(wxWindow* padre, int id, int maximo, int ch, long estilo = 0);
// A drop-down date picker 14 characters wide with a four-digit year,
// earliest date 01/01/1900, showing today.
wxDatePickerCtrl* CreaFecha(wxWindow* padre, int id);
// Shows a record's date (an empty or impossible date leaves the picker).
void PonFecha(wxDatePickerCtrl* picker, const Fecha& fecha);
// The picker's day as a record date.
Fecha FechaDe(const wxDatePickerCtrl* picker);

// A grid of labels and controls inside a group box without a title, on a
// page of a notebook (or in any window).
class RejillaFormulario {
 public:
  // `etiquetas`: the id of the labels and blank cells.
  RejillaFormulario(wxWindow* pagina, int columnas, int etiquetas);
  // The window the controls are created in.
  wxWindow* marco() const { return marco_; }

  void Etiqueta(const wxString& texto);
  template <class W>
  W* Control(W* w) {
    AgregaControl(w);
    return w;
  }
  template <class W>
  W* Par(const wxString& etiqueta, W* w) {
    Etiqueta(etiqueta);
    return Control(w);
  }
  // An empty cell.
  void Vacio();
  // Empty cells up to the end of the row.
  void FinDeFila();
  // A whole empty row (after finishing the current one).
  void FilaVacia();

 private:
  void AgregaControl(wxWindow* w);
  int columnas_;
  int etiquetas_;
  wxWindow* marco_;
  wxFlexGridSizer* sizer_;
};

// ---------------------------------------------------------------- behaviour

// The statuses the "Estatus:" list offers: a new file 1 and 2; an existing
// one the statuses it may move to (1: 2 and 4; 2: 3; 3: 2; other: 4).
std::vector<int> EstatusPermitidos(bool nuevo, int estatus);

// The member's notices in force of type 1, one "AVISO" box each, in the
// order the server gives them; the first notice of another type ends the
// walk. A failed read shows none.
void RevisaAvisos(long clienteid);

// The home address of a member form: state, municipality, colony and
// locality lists and the postal-code box, over the shared caches of
// municipalities, colonies and localities (each pick reloads the cache of
// its own parent before resolving, since other lists use them too).
struct ListasDomicilio {
  wxOwnerDrawnComboBox* estado = nullptr;
  wxOwnerDrawnComboBox* municipio = nullptr;
  wxOwnerDrawnComboBox* colonia = nullptr;
  wxOwnerDrawnComboBox* localidad = nullptr;
  wxTextCtrl* cp = nullptr;

  // A state picked (position in gEstados): its municipalities listed; the
  // municipality, colony, locality and postal code cleared.
  void EligeEstado(Cliente& cliente, int posicion) const;
  // A municipality picked (position in the record state's municipalities):
  // its colonies and localities listed; colony, locality and postal code
  // cleared.
  void EligeMunicipio(Cliente& cliente, int posicion) const;
  // A colony picked (by its name among the record municipality's
  // colonies): its id and postal code.
  void EligeColonia(Cliente& cliente) const;
  // A locality picked (by name among the municipality's localities).
  void EligeLocalidad(Cliente& cliente) const;
  // Shows the record's address, filling each list from its parent.
  void Muestra(const Cliente& cliente) const;
};

// The end of a member form's save, once the controls are in the record:
// nothing when the record is unmodified; otherwise validation, "Registrar ?"
// and the insert or update, then "Registro Exitoso" and the member cache
// brought up to date. True when the member was written (the form then
// closes). A failure rolls back and shows the "Error" box over `ventana`;
// the record keeps what the form put in it.
bool RegistraCliente(wxWindow* ventana, Cliente& cliente);
