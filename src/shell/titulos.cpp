#include "titulos.h"

#include <dlfcn.h>
#include <glib-object.h>
#include <wx/dcscreen.h>
#include <wx/settings.h>
#include <wx/toplevel.h>

namespace {

// The desktop's toolkit is loaded with the program; its few calls used here
// are looked up by name, as the entry's limit is (captura.cpp).
template <class F>
F Llamada(const char* nombre) {
  return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, nombre));
}

using Tipo = GType (*)();
using Titulo = const char* (*)(gpointer);
using Indicacion = int (*)(gpointer);
using LeeTamano = void (*)(gpointer, int*, int*);
using PonTamano = void (*)(gpointer, int, int);

constexpr int kIndicacionDialogo = 1;  // the toolkit's "dialog" window type hint

struct Toolkit {
  Tipo tipoVentana = Llamada<Tipo>("gtk_window_get_type");
  Tipo tipoWidget = Llamada<Tipo>("gtk_widget_get_type");
  Titulo titulo = Llamada<Titulo>("gtk_window_get_title");
  Indicacion indicacion = Llamada<Indicacion>("gtk_window_get_type_hint");
  LeeTamano leeMinimo = Llamada<LeeTamano>("gtk_widget_get_size_request");
  PonTamano ponMinimo = Llamada<PonTamano>("gtk_widget_set_size_request");
  bool Completo() const {
    return tipoVentana && tipoWidget && titulo && indicacion && leeMinimo && ponMinimo;
  }
};

const Toolkit& Gtk() {
  static const Toolkit gtk;
  return gtk;
}

// Runs each time a widget is shown: a dialog narrower than its title is
// given the title's width as its least width (its height is left as is).
gboolean AlMostrar(GSignalInvocationHint*, guint n, const GValue* valores, gpointer) {
  const Toolkit& gtk = Gtk();
  if (n < 1 || !G_VALUE_HOLDS_OBJECT(&valores[0])) return TRUE;
  gpointer w = g_value_get_object(&valores[0]);
  if (!w || !G_TYPE_CHECK_INSTANCE_TYPE(w, gtk.tipoVentana())) return TRUE;
  if (gtk.indicacion(w) != kIndicacionDialogo) return TRUE;
  const char* titulo = gtk.titulo(w);
  if (!titulo || !*titulo) return TRUE;
  const int ancho = AnchoParaTitulo(wxString::FromUTF8(titulo));
  // A dialog of the program's own: its size is the program's to keep.
  for (wxWindow* v : wxTopLevelWindows) {
    if (v->GetHandle() != w) continue;
    const wxSize tamano = v->GetSize();
    if (tamano.x < ancho) {
      v->SetMinSize(wxSize(ancho, v->GetMinSize().y));
      v->SetSize(ancho, tamano.y);
    }
    return TRUE;
  }
  // The desktop's message boxes.
  int actual = -1, alto = -1;
  gtk.leeMinimo(w, &actual, &alto);
  if (actual < ancho) gtk.ponMinimo(w, ancho, alto);
  return TRUE;  // stays for every later show
}

}  // namespace

int AnchoParaTitulo(const wxString& titulo) {
  wxScreenDC dc;
  dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold());
  // The bar's icon, its three buttons and the margins take about seven
  // lines' heights besides the title's text.
  return dc.GetTextExtent(titulo).x + 7 * dc.GetCharHeight();
}

void InstalaAnchoDeTitulos() {
  static bool instalado = false;
  if (instalado || !Gtk().Completo()) return;
  const guint mostrar = g_signal_lookup("show", Gtk().tipoWidget());
  if (mostrar == 0) return;
  g_signal_add_emission_hook(mostrar, 0, AlMostrar, nullptr, nullptr);
  instalado = true;
}
