// What the member forms (the person's file dlgCliente and the company's
// file dlgClienteMoral) share: the look of their fields, the way a choice
// list is resolved to a catalogue entry, the texts they store, the status
// rule, the notices shown before a file opens, the home-address cascade
// and the end of the save.
#pragma once

#include <iterator>
#include <string>
#include <vector>
#include <wx/colour.h>
#include <wx/string.h>

#include "data/records/cliente.h"
#include "data/text.h"
#include "listas.h"

class wxDatePickerCtrl;
class wxFlexGridSizer;
class wxOwnerDrawnComboBox;
class wxSizer;
class wxStaticText;
class wxTextCtrl;
class wxWindow;

// Every label of the member forms has this id, every text box the next.
constexpr int kIdEtiquetaFormulario = 10004;
constexpr int kIdTextoFormulario = 10005;

// ---------------------------------------------------------------- catalogues

// The n-th entry of a map in its order; null past its end.
template <class M>
const typename M::mapped_type* Enesimo(const M& mapa, int n) {
  if (n < 0 || n >= static_cast<int>(mapa.size())) return nullptr;
  auto it = mapa.begin();
  std::advance(it, n);
  return &it->second;
}

// The first entry whose text (as the lists show it) equals `texto` byte for
// byte in ISO-8859-1; null when none.
template <class M, class F>
const typename M::mapped_type* PorTexto(const M& mapa, const wxString& texto, F textoDe) {
  const std::string buscado = ToLatin1(texto);
  for (const auto& e : mapa)
    if (buscado == textoDe(e.second)) return &e.second;
  return nullptr;
}

// The description of an id in an {id, description} map; empty when absent.
template <class M>
wxString Descripcion(const M& mapa, int id) {
  auto it = mapa.find(id);
  return it == mapa.end() ? wxString() : it->second.descripcion.Wx();
}

// The texts of a map's entries, in the map's order.
template <class M, class F>
std::vector<wxString> Textos(const M& mapa, F textoDe) {
  std::vector<wxString> out;
  out.reserve(mapa.size());
  for (const auto& e : mapa) out.push_back(FromLatin1(textoDe(e.second)));
  return out;
}

template <class M>
std::vector<wxString> Descripciones(const M& mapa) {
  return Textos(mapa, [](const auto& e) { return e.descripcion.c_str(); });
}

// ---------------------------------------------------------------- typed values

// Upper case letter by letter over ISO-8859-1, accented letters included
// (the process locale plays no part): "peña" -> "PEÑA".
wxString MayusculasLatin1(const wxString& texto);
// A text typed, as the files store it: upper case.
wxString Mayusculas(const wxTextCtrl* t);
// A whole number typed (ParseIntegerChecked): empty is 0; letters or a
// number beyond an int throw AppError naming the text.
int Entero(const wxTextCtrl* t);
// An amount typed (ParseAmountChecked): empty is 0.00; a text that is not
// a plain amount throws AppError naming it.
double ImporteDe(const wxTextCtrl* t);

// The JPEG and PNG readers, for the member's photo.
void AseguraLectoresDeImagen();

// ---------------------------------------------------------------- fields

// The colours of the fields and the choice lists: listas.h.
wxStaticText* Etiqueta(wxWindow* padre, const wxString& texto);
// A text box `ch` characters wide (fixed) accepting `maximo` characters
// (multi-line boxes are cut to it as well).
wxTextCtrl* CampoTexto(wxWindow* padre, int maximo, int ch, long estilo = 0, const wxColour* fondo = nullptr);
// The same with the yellow background of the fields the user fills.
wxTextCtrl* TextoCaptura(wxWindow* padre, int maximo, int ch, long estilo = 0);
// A read-only box the program fills: grey, blue text.
wxTextCtrl* TextoPrograma(wxWindow* padre, int maximo, int ch, long estilo = 0);
// A drop-down date picker 14 characters wide with a four-digit year,
// earliest date 01/01/1900, showing today.
wxDatePickerCtrl* Fecha14(wxWindow* padre, int id);
// Shows a record's date (an empty or impossible date leaves the picker).
void PonFecha(wxDatePickerCtrl* picker, const Fecha& fecha);
// The picker's day as a record date; a text typed in it that is not a
// real date throws AppError (FechaDelPicker).
Fecha FechaDe(const wxDatePickerCtrl* picker);

// A grid of labelled controls inside a group box without a title, filling
// a page of a notebook.
class Rejilla {
 public:
  Rejilla(wxWindow* pagina, int columnas);
  // The window the controls are created in.
  wxWindow* marco() const { return marco_; }
  wxFlexGridSizer* sizer() const { return sizer_; }

  void Etiqueta(const wxString& texto);
  template <class W>
  W* Control(W* w) {
    AgregaVentana(w);
    return w;
  }
  void Control(wxSizer* s);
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
  void AgregaVentana(wxWindow* w);
  int columnas_;
  wxWindow* marco_;
  wxFlexGridSizer* sizer_;
};

// ---------------------------------------------------------------- behaviour

// The statuses the "Estatus:" list offers: a new file 1 and 2; an existing
// one the statuses it may move to (from 1: 2 and 4; from 2: 3; from 3: 2;
// otherwise 4).
std::vector<int> EstatusPermitidos(bool nuevo, int estatus);

// The member's notices in force of type 1, one "AVISO" box each, oldest
// first; the first notice of another type ends the walk. A failed read
// shows none.
void RevisaAvisos(long clienteid);

// The home address of a member form: its state, municipality, colony and
// locality lists (the locality may be absent) and its postal-code box, over the process-wide caches of
// municipalities, colonies and localities (each pick reloads the cache of
// its own parent before resolving it, since other lists use them too).
struct ListasDomicilio {
  wxOwnerDrawnComboBox* estado = nullptr;
  wxOwnerDrawnComboBox* municipio = nullptr;
  wxOwnerDrawnComboBox* colonia = nullptr;
  wxOwnerDrawnComboBox* localidad = nullptr;
  wxTextCtrl* cp = nullptr;

  // A state picked (position in gEstados): its municipalities listed; the
  // municipality, colony, locality and postal code cleared.
  void EligeEstado(Cliente& cliente, int posicion) const;
  // A municipality picked (position among the record state's
  // municipalities): its colonies and localities listed; colony, locality
  // and postal code cleared.
  void EligeMunicipio(Cliente& cliente, int posicion) const;
  // A colony picked (by its name among the record municipality's
  // colonies): its id and its postal code.
  void EligeColonia(Cliente& cliente) const;
  // A locality picked (by its name among the municipality's localities).
  void EligeLocalidad(Cliente& cliente) const;
  // Shows the record's address, filling each list from its parent.
  void Muestra(const Cliente& cliente) const;
  // The colonies and the localities of the record's municipality, as the
  // caches hold them now.
  void ListaColonias() const;
  void ListaLocalidades() const;
};

// The end of a member form's save, once the form has put its controls into
// the record: nothing when the record is unmodified; otherwise validation,
// "Registrar ?", then the insert or update in one transaction, the member
// cache brought up to date, the key the member was saved with shown in
// `clave` (the server draws an active member's key when the file has none)
// and "Registro Exitoso". True when the member was written (the form then
// closes). A failure rolls back, gives the record back as it was before the
// write (so a retry writes exactly once) and shows the "Error" box over
// `ventana`.
bool RegistraCliente(wxWindow* ventana, Cliente& cliente, wxTextCtrl* clave);

// Whether a member key names one: not empty and not only spaces.
bool TieneClave(const char* clave);
