// Every window fits the most common office screen, 1366 x 768: each window
// the program can open is shown under Xvfb at that size and fails when it is
// larger than the screen, when two of its visible controls lie over each
// other, when a label is cut, when a short field cannot show all the
// characters it takes, or when a notebook hides a tab behind its arrows.
// Every page of every notebook is looked at.
//
// The windows that show money are also opened with a member's loans and
// contracts loaded (tests/dinero_pantalla_fixture.h), and there every value
// must read whole: each box (read-only ones too) and static text shows its
// current value, whatever its length, and a box holding an amount shows
// 999,999,999,999.99 as well; each grid cell fits its column, measured with the
// grid's cell font. A teller saw "10,000" for 10,000.00 when only empty
// windows were looked at. In every window, a box must not refuse a value
// the program puts in it for being longer than the characters it takes (the
// box would stay empty), and each combo list shows its longest entry whole.
//
// Every grid shows all its columns at its window's opening size, the
// program's tables with their titles on as many lines as their header
// draws, unless it is one of kColumnasEnArreglo (tables a 1366-pixel
// screen cannot hold even at the least widths of their values and
// titles): those reach their last column, values and all, with their
// horizontal scroll, and an entry whose window shows every column fails.
//
// With VESKO_CAPTURAS=<folder> in the environment, a picture of every window
// and page is saved there (ImageMagick's import), to look at by eye.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combo.h>
#include <wx/datectrl.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/eventfilter.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/html/helpctrl.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/odcombo.h>
#include <wx/radiobut.h>
#include <wx/regex.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/sizer.h>

#include "accounting/dlgauxiliargrid.h"
#include "accounting/dlgcatalogo.h"
#include "accounting/dlgcopiarpoliza.h"
#include "accounting/dlgpoliza.h"
#include "accounting/dlgproveedor.h"
#include "data/catalogues.h"
#include "data/text.h"
#include "shell/controles.h"
#include "table/table_model.h"
#include "members/dlgclientegrid.h"
#include "members/dlgclientemoral.h"
#include "members/dlgconsultafoto.h"
#include "members/dlggrupo.h"
#include "members/expediente.h"
#include "admin/dlgempresa.h"
#include "admin/dlginhabil.h"
#include "admin/dlgocupacion.h"
#include "admin/dlgsucursal.h"
#include "admin/dlglogaccesogrid.h"
#include "admin/dlgusuario.h"
#include "admin/dlgcolonia.h"
#include "admin/dlglogtablon.h"
#include "admin/dlgtablon.h"
#include "cashdesk/dlgcaja.h"
#include "cashdesk/dlgchequerecibido.h"
#include "cashdesk/dlgdepositoi.h"
#include "cashdesk/dlgdispersion.h"
#include "cashdesk/dlgfolio.h"
#include "loans/buscadores.h"
#include "loans/dlgamortizacion.h"
#include "loans/dlgtablaabono.h"
#include "loans/dlgamortizaciones.h"
#include "loans/dlgautorizacion.h"
#include "loans/dlgcastiga.h"
#include "loans/dlgconsultasaldos.h"
#include "loans/dlgdocumentosp.h"
#include "loans/dlgestatusprestamo.h"
#include "loans/dlglogprestamo.h"
#include "loans/dlgaval.h"
#include "loans/dlgavalesconsulta.h"
#include "loans/dlggarantia.h"
#include "loans/dlgministraciones.h"
#include "loans/dlglineaprestamo.h"
#include "loans/dlgprestamo.h"
#include "loans/dlgprestamogi.h"
#include "loans/dlgprestamogrupal.h"
#include "loans/dlgproductoa.h"
#include "members/expediente_cons.h"
#include "members/documentos.h"
#include "members/historico.h"
#include "members/homonimos.h"
#include "members/logcliente.h"
#include "dinero_pantalla_fixture.h"
#include "members_windows_fixture.h"
#include "savings/dlgbeneficiario.h"
#include "savings/dlgconsultah.h"
#include "savings/dlgcontrato.h"
#include "savings/dlgdevengacapconsultasaldos.h"
#include "savings/dlgcuentascontratos.h"
#include "savings/dlgentradas.h"
#include "savings/dlgproductop.h"
#include "savings/dlgprocesainv.h"
#include "savings/reportes_inversiones.h"
#include "cashdesk/reportes_caja.h"
#include "table/table_control.h"
#include "prevention/cursos_pld.h"
#include "prevention/listas_pld.h"
#include "shell/busqueda.h"
#include "shell/busqueda_cuenta.h"
#include "shell/help.h"
#include "shell/login.h"
#include "shell/menu.h"
#include "shell/opciones.h"
#include "shell/preferencias.h"
#include "loans/consulta_prestamos.h"
#include "shell/topframe.h"
#include "shell_fixture.h"
#include "treasury/dlgchequera.h"
#include "accounting/dlgmovipoliza.h"
#include "accounting/hojas_supervision.h"
#include "treasury/dlgmovibanco.h"
#include "treasury/dlgcargadepositos.h"
#include "treasury/dlgopbancomer.h"
#include "prevention/monitoreo_pld.h"
#include "collection/dlgabonogrupal.h"
#include "prevention/conoce_cliente.h"
#include "prevention/preocupantes.h"
#include "collection/dlgabonoindividual.h"
#include "collection/dlgalerta.h"
#include "collection/dlggestion.h"

namespace {

constexpr int kAnchoPantalla = 1366;
constexpr int kAltoPantalla = 768;

// ---------------------------------------------------------------- the desktop's own widgets
//
// A few questions only GTK can answer (is a tab shown or scrolled away, how
// many characters an entry takes, what a native box's buttons say), asked
// through the library the toolkit already loaded.
template <class F>
F Gtk(const char* nombre) {
  return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, nombre));
}

// True when the tab of `pagina` is on screen (not behind the scroll arrows).
// The desktop lays tabs out after the window appears: a tab not shown yet
// is given up to two seconds (this waits for the layout, it times nothing).
bool PestanaVisible(wxNotebook* libro, wxWindow* pagina) {
  static auto etiqueta = Gtk<void* (*)(void*, void*)>("gtk_notebook_get_tab_label");
  static auto visible = Gtk<int (*)(void*)>("gtk_widget_get_child_visible");
  static auto mapeado = Gtk<int (*)(void*)>("gtk_widget_get_mapped");
  if (!etiqueta || !visible || !mapeado) return true;
  void* tab = etiqueta(libro->GetHandle(), pagina->GetHandle());
  if (!tab) return false;
  for (int i = 0; i < 200 && !(visible(tab) && mapeado(tab)); ++i) {
    wxTheApp->Yield(true);
    wxMilliSleep(10);
  }
  return visible(tab) && mapeado(tab);
}

// The most characters a single-line box takes (0: no limit).
int MaximoCaracteres(wxTextCtrl* t) {
  static auto maximo = Gtk<int (*)(void*)>("gtk_entry_get_max_length");
  static auto esEntrada = Gtk<int (*)(void*, unsigned long)>("g_type_check_instance_is_a");
  static auto tipoEntrada = Gtk<unsigned long (*)()>("gtk_entry_get_type");
  if (!maximo || !esEntrada || !tipoEntrada || !t->GetHandle()) return 0;
  if (!esEntrada(t->GetHandle(), tipoEntrada())) return 0;
  return maximo(t->GetHandle());
}

// True while the check puts a text of its own into a box to measure it.
bool gMidiendo = false;

// The width of `texto` in a single-line box and the width the box has for
// text inside its frame and padding, as the desktop lays them out (with
// `x`, where that room starts from the box's left edge); false when the box
// is not a GTK entry.
bool AnchosTexto(wxTextCtrl* t, const wxString& texto, int& necesita, int& tiene, int* x = nullptr) {
  struct Area {
    int x, y, width, height;
  };
  static auto area = Gtk<void (*)(void*, Area*)>("gtk_entry_get_text_area");
  static auto diseno = Gtk<void* (*)(void*)>("gtk_entry_get_layout");
  static auto medida = Gtk<void (*)(void*, int*, int*)>("pango_layout_get_pixel_size");
  if (!area || !diseno || !medida) return false;
  static auto esEntrada = Gtk<int (*)(void*, unsigned long)>("g_type_check_instance_is_a");
  static auto tipoEntrada = Gtk<unsigned long (*)()>("gtk_entry_get_type");
  if (!esEntrada || !tipoEntrada || !t->GetHandle() || !esEntrada(t->GetHandle(), tipoEntrada())) return false;
  const wxString antes = t->GetValue();
  gMidiendo = true;
  if (texto != antes) t->ChangeValue(texto);
  Area a{};
  area(t->GetHandle(), &a);
  int alto = 0;
  medida(diseno(t->GetHandle()), &necesita, &alto);
  tiene = a.width;
  if (x) *x = a.x;
  if (texto != antes) t->ChangeValue(antes);
  gMidiendo = false;
  return true;
}

// ---------------------------------------------------------------- looking at a window

void Espera(wxWindow* w) {
  for (int i = 0; i < 200 && !w->IsShownOnScreen(); ++i) {
    wxTheApp->Yield(true);
    wxMilliSleep(5);
  }
  for (int i = 0; i < 5; ++i) {
    wxTheApp->Yield(true);
    wxMilliSleep(10);
  }
}

std::string Nombre(wxWindow* w) {
  std::string clase = w->GetClassInfo() ? wxString(w->GetClassInfo()->GetClassName()).utf8_string() : "?";
  wxString texto = w->GetLabel();
  if (texto.empty()) texto = w->GetName();
  return clase + " \"" + texto.utf8_string() + "\"";
}

// Windows whose children are laid out by the program's sizers; other
// controls (date pickers, lists, grids) place their own parts.
bool EsContenedor(wxWindow* w) {
  return dynamic_cast<wxPanel*>(w) || dynamic_cast<wxStaticBox*>(w) || dynamic_cast<wxNotebook*>(w) ||
         dynamic_cast<wxTopLevelWindow*>(w);
}

void Recorre(wxWindow* w, const std::function<void(wxWindow*)>& f) {
  for (wxWindow* hijo : w->GetChildren()) {
    if (hijo->IsTopLevel() || !hijo->IsShown()) continue;
    f(hijo);
    Recorre(hijo, f);
  }
}

// The largest amount a window must show whole: the largest a person may
// type (positive, as the fixture's amounts are).
const wxString kImporteMayor = ImporteMayor().Mid(1);

// An amount as the windows show it: "1,893.98", "-250.00".
bool EsImporte(const wxString& texto) {
  static const wxRegEx importe("^-?[0-9]{1,3}(,[0-9]{3})*\\.[0-9]{2}$");
  return importe.Matches(texto);
}

// The text of the label just before `w` in the row that holds it, or
// among its siblings ("Saldo Capital:"), to name a box or a list in a
// failure; empty when none.
wxString EtiquetaDe(wxWindow* w) {
  std::vector<wxWindow*> antes;
  if (wxSizer* fila = w->GetContainingSizer()) {
    for (wxSizerItem* item : fila->GetChildren()) {
      if (item->GetWindow() == w) break;
      if (item->GetWindow()) antes.push_back(item->GetWindow());
    }
  } else {
    for (wxWindow* h : w->GetParent()->GetChildren()) {
      if (h == w) break;
      antes.push_back(h);
    }
  }
  for (auto i = antes.rbegin(); i != antes.rend(); ++i)
    if (auto* s = dynamic_cast<wxStaticText*>(*i))
      if (!s->GetLabelText().Strip(wxString::both).empty()) return s->GetLabelText().Strip(wxString::both);
  return wxString();
}

std::string Control(const char* tipo, wxWindow* w) {
  const wxString etiqueta = EtiquetaDe(w);
  return Nombre(w->GetParent()) + " > " + tipo +
         (etiqueta.empty() ? "" : " tras \"" + etiqueta.utf8_string() + "\"");
}

// The part of `w`'s width that is on screen, from its left edge: what the
// windows holding it (a page, a group box, the window itself) leave
// visible. A control that runs past the edge of its window is cut there.
struct Tramo {
  int desde, hasta;
};
Tramo Visible(wxWindow* w) {
  const int origen = w->GetScreenPosition().x;
  int desde = origen, hasta = origen + w->GetSize().x;
  for (wxWindow* p = w->GetParent(); p; p = p->GetParent()) {
    const int x = p->ClientToScreen(wxPoint(0, 0)).x;
    desde = std::max(desde, x);
    hasta = std::min(hasta, x + p->GetClientSize().x);
    if (p->IsTopLevel()) break;
  }
  return {desde - origen, hasta - origen};
}

// How many pixels of a text `necesita` wide can be seen when it is placed
// with `alineacion` (wxALIGN_LEFT, wxALIGN_CENTRE_HORIZONTAL, wxALIGN_RIGHT)
// in the room from `x` to `x + tiene` of a control whose visible part is
// `visible`.
int SeVe(int necesita, int x, int tiene, int alineacion, Tramo visible) {
  if (necesita > tiene) return tiene;
  int desde = x;
  if (alineacion & wxALIGN_RIGHT) desde = x + tiene - necesita;
  else if (alineacion & wxALIGN_CENTRE_HORIZONTAL) desde = x + (tiene - necesita) / 2;
  return std::max(0, std::min(desde + necesita, visible.hasta) - std::max(desde, visible.desde));
}

// The grids that need the horizontal scroll at their window's opening
// size, by the window as the check names it and the first column past the
// edge: reports and logs whose columns a screen of 1366 pixels cannot hold
// even at the least widths of their values and titles (each amount column
// as wide as the largest amount, titles on two lines), so that the program
// could not fit them. Each of them scrolls to its last column, values and
// all. An entry whose window shows every column fails: remove it.
struct ColumnaEnArreglo {
  const char* ventana;
  const char* columna;
};
const std::vector<ColumnaEnArreglo> kColumnasEnArreglo = {
    {"Abono grupal con datos", "Mov2"},
    {"Analitico de movimientos", "Total"},
    {"Analítico de captación", "Iintereses del mes(6)"},
    {"Analítico de crédito", "Tipo de credito (6)"},
    {"Avales", "Tel. Casa"},
    {"Balance gral. x ejercicio", "SEPTIEMBRE"},
    {"Bonificaciones", "IVA"},
    {"Buro de Credito morales", "Banxico 1"},
    {"Buro de Credito personas", "RFC"},
    {"Buro de Credito personas V13", "F. Defuncion"},
    {"Buro de Credito personas parcial", "Fecha apertura"},
    {"Buro de crédito físicas V14", "RFC"},
    {"Buro de crédito morales V5", "Banxico 1"},
    {"Captacion social CNBV", "Parte Social Incompleta"},
    {"Cartas para cobranza", "Monto"},
    {"Cartera CNBV", "Periodo dias"},
    {"Cartera comite 2", "Fecha de vencimiento"},
    {"Cartera comite de supervisión", "Frecuencia de pago"},
    {"Cartera en mora", "Amort.Venc."},
    {"Circulo de Credito morales", "Nombre 1"},
    {"Circulo de Credito personas", "FechaNacimiento"},
    {"Cobranza esperada", "Bonificado"},
    {"Edo. resultados x ejercicio", "SEPTIEMBRE"},
    {"Log expediente", "Materno"},
    {"Log prestamo", "Ciclo"},
    {"Operaciones inusuales", "Numero de cuenta, contrato, operacion, poliza o numero de seguridad social"},
    {"Operaciones preocupantes", "Numero de cuenta, contrato, operacion, poliza o numero de seguridad social"},
    {"Operaciones relevantes", "Numero de cuenta, contrato, operacion, poliza o numero de seguridad social"},
    {"Ordenes de pago bancomer", "Clave de identificacion del beneficiario"},
    {"Patmir", "Cve_mun"},
    {"Préstamos para financiera", "Tipo de Producto"},
    {"Recuperación por fechas", "Moratorio"},
    {"Saldos de préstamos", "Integrantes"},
};

// What a grid's text cell needs besides its text: the cell's own border of
// one pixel each side, the text margin and the grid line.
constexpr int kMargenCelda = 4;

class Revisor {
 public:
  // `valores`: every value shown is looked at, whatever its length (the
  // windows that show money, opened with data).
  explicit Revisor(std::string ventana, bool valores = false,
                   const std::vector<ColumnaEnArreglo>& enArreglo = kColumnasEnArreglo)
      : ventana_(std::move(ventana)), valores_(valores), enArreglo_(enArreglo) {}
  std::vector<std::string> fallas;

  void Revisa(wxTopLevelWindow* w) {
    w->Show();
    w->Raise();
    Espera(w);
    const wxSize tam = w->GetSize();
    const wxRect area = wxDisplay(0u).GetClientArea();
    if (tam.x > area.width || tam.y > area.height)
      Falla("mide " + std::to_string(tam.x) + " x " + std::to_string(tam.y) + ", mas que la pantalla (" +
            std::to_string(area.width) + " x " + std::to_string(area.height) + ")");
    const wxRect r = w->GetScreenRect();
    if (r.x < area.x || r.y < area.y || r.GetRight() > area.GetRight() || r.GetBottom() > area.GetBottom())
      Falla("queda fuera de la pantalla");

    // Every notebook page in turn (nested notebooks take their first pages).
    std::vector<wxNotebook*> libros;
    Recorre(w, [&](wxWindow* x) {
      if (auto* l = dynamic_cast<wxNotebook*>(x)) libros.push_back(l);
    });
    RevisaVista(w, "");
    for (wxNotebook* libro : libros) {
      const int antes = libro->GetSelection();
      for (size_t i = 0; i < libro->GetPageCount(); ++i) {
        const std::string pagina = libro->GetPageText(i).Strip(wxString::both).utf8_string();
        if (!PestanaVisible(libro, libro->GetPage(i)))
          Falla("la pestana \"" + pagina + "\" no se ve (queda tras las flechas)");
        libro->ChangeSelection(i);
        Espera(w);
        if (static_cast<int>(i) != antes) RevisaVista(w, pagina);
      }
      libro->ChangeSelection(static_cast<size_t>(std::max(antes, 0)));
    }
    for (const ColumnaEnArreglo& e : enArreglo_)
      if (ventana_ == e.ventana && !desplazada_)
        Falla(std::string("muestra todas sus columnas y sigue en kColumnasEnArreglo (\"") + e.columna +
              "\"): quitela de la lista");
    w->Hide();
  }

 private:
  std::string ventana_;
  bool valores_;
  const std::vector<ColumnaEnArreglo>& enArreglo_;
  // A grid of the window needed its horizontal scroll, as its entry of
  // enArreglo_ says.
  bool desplazada_ = false;
  std::string pagina_;
  std::set<std::string> vistas_;

  void Falla(const std::string& texto) {
    const std::string f = ventana_ + (pagina_.empty() ? "" : " [" + pagina_ + "]") + ": " + texto;
    if (std::find(fallas.begin(), fallas.end(), f) == fallas.end()) fallas.push_back(f);
  }

  void RevisaVista(wxTopLevelWindow* w, const std::string& pagina) {
    pagina_ = pagina;
    Captura(w, pagina);
    Encimados(w);
    Recorre(w, [&](wxWindow* x) {
      if (!x->IsShownOnScreen()) return;
      if (dynamic_cast<wxStaticText*>(x) || dynamic_cast<wxCheckBox*>(x) || dynamic_cast<wxRadioButton*>(x) ||
          dynamic_cast<wxButton*>(x)) {
        if (x->GetLabel().Strip(wxString::both).empty()) return;
        const wxSize mejor = x->GetBestSize();
        const wxSize real = x->GetSize();
        if (real.x + 1 < mejor.x || real.y + 1 < mejor.y)
          Falla(Nombre(x) + " se ve cortado (" + std::to_string(real.x) + " x " + std::to_string(real.y) +
                " de " + std::to_string(mejor.x) + " x " + std::to_string(mejor.y) + ")");
      }
      if (auto* t = dynamic_cast<wxTextCtrl*>(x)) Muestra(t);
      if (auto* l = dynamic_cast<wxOwnerDrawnComboBox*>(x)) MuestraLista(l);
      if (auto* g = dynamic_cast<wxGrid*>(x)) {
        ColumnasALaVista(g);
        MuestraCeldas(g);
      }
      if (!valores_) return;
      if (auto* e = dynamic_cast<wxStaticText*>(x)) MuestraEtiqueta(e);
    });
  }

  void Cortado(const std::string& control, const wxString& texto, int tiene, int necesita) {
    Falla(control + " con \"" + texto.utf8_string() + "\": caben " + std::to_string(tiene) +
          " pixeles y necesita " + std::to_string(necesita));
  }

  // A single-line box shows its whole value when it is short (a date, an
  // amount, a key: 20 characters or fewer; longer names and addresses may
  // scroll inside a box of fixed width); a box that takes six characters or
  // fewer shows as many as it takes. Looking at every value, the box shows
  // it whatever its length, and a box holding an amount takes and shows
  // the largest amount too.
  void Muestra(wxTextCtrl* t) {
    if (t->IsMultiLine()) return;
    const wxString valor = t->GetValue();
    const int maximo = MaximoCaracteres(t);
    std::vector<wxString> pruebas;
    if (valores_ || valor.length() <= 20) pruebas.push_back(valor);
    if (valores_ && EsImporte(valor)) {
      pruebas.push_back(kImporteMayor);
      if (maximo > 0 && maximo < static_cast<int>(kImporteMayor.length()))
        Falla(Control("caja de texto", t) + " con \"" + valor.utf8_string() + "\" toma " + std::to_string(maximo) +
              " caracteres: " + kImporteMayor.utf8_string() + " no cabe");
    }
    if (maximo > 0 && maximo <= 6 && static_cast<int>(pruebas.empty() ? 0 : pruebas[0].length()) < maximo)
      pruebas = {wxString('0', maximo)};
    const int alineacion = t->HasFlag(wxTE_RIGHT) ? wxALIGN_RIGHT
                           : t->HasFlag(wxTE_CENTRE) ? wxALIGN_CENTRE_HORIZONTAL
                                                     : wxALIGN_LEFT;
    for (const wxString& prueba : pruebas) {
      if (prueba.empty()) continue;
      int necesita = 0, tiene = 0, x = 0;
      if (!AnchosTexto(t, prueba, necesita, tiene, &x)) return;
      // A box that runs past the edge of its window hides part of its text
      // (the right end, when the text is aligned right).
      const int ve = valores_ ? std::min(tiene, SeVe(necesita, x, tiene, alineacion, Visible(t))) : tiene;
      if (necesita > ve) Cortado(Control("caja de texto", t), prueba, ve, necesita);
    }
  }

  // A static text as wide as its current text.
  void MuestraEtiqueta(wxStaticText* e) {
    const wxString texto = e->GetLabelText();
    if (texto.Strip(wxString::both).empty()) return;
    wxClientDC dc(e);
    dc.SetFont(e->GetFont());
    const int necesita = dc.GetMultiLineTextExtent(texto).x;
    const int ve = SeVe(necesita, 0, e->GetClientSize().x,
                        e->GetWindowStyle() & (wxALIGN_RIGHT | wxALIGN_CENTRE_HORIZONTAL), Visible(e));
    if (necesita > ve) Cortado(Nombre(e->GetParent()) + " > texto", texto, ve, necesita);
  }

  // A combo list shows in its text area whichever entry the user chooses,
  // so its longest entry must fit, not only the one chosen now (a list of
  // 200 pixels showed "RECOMENDACIÓN DE UN S" of a longer entry chosen
  // later); a text typed into an editable list too. In every window: the
  // entries of an empty window are those of a full one.
  void MuestraLista(wxOwnerDrawnComboBox* l) {
    wxClientDC dc(l);
    dc.SetFont(l->GetFont());
    wxString texto = l->GetValue();
    int ancho = texto.empty() ? 0 : dc.GetTextExtent(texto).x;
    for (unsigned i = 0; i < l->GetCount(); ++i) {
      const wxString entrada = l->GetString(i);
      const int a = dc.GetTextExtent(entrada).x;
      if (a > ancho) {
        ancho = a;
        texto = entrada;
      }
    }
    if (texto.empty()) return;
    const int necesita = ancho + std::max(0, l->GetMargins().x);
    const wxRect area = l->GetTextRect();
    const int ve = SeVe(necesita, area.x, area.width, wxALIGN_LEFT, Visible(l));
    if (necesita > ve) Cortado(Control("lista", l), texto, ve, necesita);
  }

  // Every text cell of a grid (the program's tables too) fits its column,
  // and so does the column's title, in every window. A column of amounts
  // (a money column of the program's tables, or one with a cell written as
  // an amount, but for a note's face value) fits the largest amount too,
  // whatever it holds today. One failure a column: its widest text.
  void MuestraCeldas(wxGrid* g) {
    wxClientDC dc(g->GetGridWindow());
    for (int c = 0; c < g->GetNumberCols(); ++c) {
      const int tiene = g->GetColSize(c);
      if (!g->IsColShown(c) || tiene <= 0) continue;
      wxString peor;
      int necesita = 0;
      if (g->GetColLabelSize() > 0) {
        dc.SetFont(g->GetLabelFont());
        peor = g->GetColLabelValue(c);
        // The program's tables break a title at its blanks: each of its
        // lines fits the column, and the header is tall enough for all.
        if (auto* tabla = dynamic_cast<TableControl*>(g)) peor = tabla->TitleLines(c);
        const wxSize titulo = dc.GetMultiLineTextExtent(peor);
        necesita = titulo.x + kMargenCelda;
        if (titulo.y + kMargenCelda > g->GetColLabelSize())
          Falla(Nombre(g->GetParent()) + " > rejilla, titulo \"" + peor.utf8_string() + "\" de " +
                std::to_string(titulo.y) + " pixeles de alto en un encabezado de " +
                std::to_string(g->GetColLabelSize()));
      }
      auto* modelo = dynamic_cast<TableModel*>(g->GetTable());
      // A column sized to the amounts it holds (the cash cut's) fits those.
      const bool suyos = modelo && modelo->Column(c).fitsValues;
      bool importe = modelo && modelo->Column(c).kind == CellKind::Money && !suyos;
      if (importe) {
        dc.SetFont(g->GetDefaultCellFont());
        const int ancho = dc.GetTextExtent(kImporteMayor).x + kMargenCelda;
        if (ancho > necesita) {
          necesita = ancho;
          peor = kImporteMayor;
        }
      }
      auto* tabla = dynamic_cast<TableControl*>(g);
      std::string alto;
      for (int r = 0; r < g->GetNumberRows(); ++r) {
        wxString texto = g->GetCellValue(r, c);
        if (texto.empty()) continue;
        wxGridCellRendererPtr pintor(g->GetCellRenderer(r, c));
        if (!dynamic_cast<wxGridCellStringRenderer*>(pintor.get())) continue;  // tick boxes
        dc.SetFont(g->GetCellFont(r, c));
        // A text broken into lines: each line fits the column, and all of
        // them the row (a line below the row's edge is a cut value). The
        // program's tables give the lines they draw; the grid's own
        // wrapping cells break at blanks and cut only a word wider than
        // the column, whose rows their windows size.
        int lineas = 0;
        if (tabla && tabla->Wraps(c)) {
          texto = tabla->CellLines(r, c);
          lineas = dc.GetMultiLineTextExtent(texto).y;
        } else if (dynamic_cast<wxGridCellAutoWrapStringRenderer*>(pintor.get())) {
          wxGridCellAttrPtr letra(new wxGridCellAttr);
          letra->SetFont(g->GetCellFont(r, c));
          letra->SetAlignment(wxALIGN_LEFT, wxALIGN_TOP);
          lineas = pintor->GetBestHeight(*g, *letra, dc, r, c, tiene) - kMargenCelda;
          texto.Replace(" ", "\n");
        } else if (texto.Contains("\n")) {
          lineas = dc.GetMultiLineTextExtent(texto).y;
        }
        if (lineas + kMargenCelda > g->GetRowSize(r) && alto.empty())
          alto = "\"" + texto.utf8_string() + "\": " + std::to_string(lineas) + " pixeles de lineas en un renglon de " +
                 std::to_string(g->GetRowSize(r));
        if (!importe && !suyos && EsImporte(texto) && !CifrasFijas(pintor.get())) {
          importe = true;
          texto = kImporteMayor;
        }
        const int ancho = dc.GetMultiLineTextExtent(texto).x + kMargenCelda;
        if (ancho > necesita) {
          necesita = ancho;
          peor = texto;
        }
      }
      const std::string columna = Nombre(g->GetParent()) + " > rejilla, columna \"" + g->GetColLabelValue(c).utf8_string() + "\"";
      if (necesita > tiene) Cortado(columna, peor, tiene, necesita);
      if (!alto.empty()) Falla(columna + " con " + alto);
    }
  }

  // Every column a person ticks or reads lies within what the grid shows
  // at the window's opening size: none waits behind the horizontal scroll
  // ("Procesar vencimientos" hid its "*R" past the right edge). Hidden
  // columns (an id of width 0) are left out. One failure a grid: its first
  // column past the edge, and how many follow it; a grid of
  // kColumnasEnArreglo whose first such column is the one listed is let be.
  void ColumnasALaVista(wxGrid* g) {
    wxWindow* celdas = g->GetGridWindow();
    if (!celdas) return;
    const int ve = std::min(celdas->GetClientSize().x, Visible(celdas).hasta);
    int derecha = 0, fuera = 0;
    std::string primera;
    int terminaEn = 0;
    for (int pos = 0; pos < g->GetNumberCols(); ++pos) {
      const int c = g->GetColAt(pos);
      if (!g->IsColShown(c) || g->GetColSize(c) <= 0) continue;
      derecha += g->GetColSize(c);
      if (derecha <= ve) continue;
      if (fuera++ == 0) {
        primera = g->GetColLabelValue(c).Strip(wxString::both).utf8_string();
        terminaEn = derecha;
      }
    }
    if (fuera == 0) return;
    for (const ColumnaEnArreglo& e : enArreglo_)
      if (ventana_ == e.ventana && primera == e.columna) {
        desplazada_ = true;
        return AlcanzaLaUltima(g, ve);
      }
    Falla(Nombre(g->GetParent()) + " > rejilla, columna \"" + primera + "\"" +
          (fuera > 1 ? " y " + std::to_string(fuera - 1) + " mas" : std::string()) +
          " tras el desplazamiento horizontal: termina en " + std::to_string(terminaEn) + " pixeles y se ven " +
          std::to_string(ve));
  }

  // A grid that needs its horizontal scroll reaches every column with it:
  // scrolled as far right as it goes, as a person drags its bar, its last
  // column lies whole within what the grid shows (not past the edge of a
  // window that cuts the grid off), beside its first row of values. The
  // cash cut's detail showed "IDE" at the edge without its values and no
  // bar reached them.
  void AlcanzaLaUltima(wxGrid* g, int ve) {
    int ultima = -1, izquierda = 0;
    for (int pos = 0; pos < g->GetNumberCols(); ++pos) {
      const int c = g->GetColAt(pos);
      if (!g->IsColShown(c) || g->GetColSize(c) <= 0) continue;
      if (ultima >= 0) izquierda += g->GetColSize(ultima);
      ultima = c;
    }
    if (ultima < 0) return;
    int x0 = 0, y0 = 0;
    g->GetViewStart(&x0, &y0);
    g->Scroll(1 << 20, y0);
    wxTheApp->Yield(true);
    int desde = 0, arriba = 0;
    g->CalcScrolledPosition(izquierda, 0, &desde, &arriba);
    const int hasta = desde + g->GetColSize(ultima);
    const int alto = g->GetGridWindow()->GetClientSize().y;
    const bool fila = g->GetNumberRows() == 0 || (arriba >= 0 && arriba + g->GetRowSize(0) <= alto);
    if (desde < 0 || hasta > ve || !fila)
      Falla(Nombre(g->GetParent()) + " > rejilla, columna \"" +
            g->GetColLabelValue(ultima).Strip(wxString::both).utf8_string() +
            "\" fuera del alcance del desplazamiento horizontal: al final queda de " + std::to_string(desde) +
            " a " + std::to_string(hasta) + " pixeles y se ven " + std::to_string(ve));
    g->Scroll(x0, y0);
    wxTheApp->Yield(true);
  }

  // No two visible controls of one container lie over each other. Group
  // boxes are left out: the controls they frame may be their siblings.
  void Encimados(wxWindow* contenedor) {
    std::vector<wxWindow*> hijos;
    for (wxWindow* h : contenedor->GetChildren())
      if (!h->IsTopLevel() && h->IsShownOnScreen() && !dynamic_cast<wxStaticBox*>(h) && h->GetSize().x > 0 &&
          h->GetSize().y > 0)
        hijos.push_back(h);
    for (size_t i = 0; i < hijos.size(); ++i)
      for (size_t j = i + 1; j < hijos.size(); ++j)
        if (hijos[i]->GetRect().Intersects(hijos[j]->GetRect()))
          Falla(Nombre(hijos[i]) + " y " + Nombre(hijos[j]) + " se enciman");
    for (wxWindow* h : contenedor->GetChildren())
      if (!h->IsTopLevel() && h->IsShownOnScreen() && EsContenedor(h)) Encimados(h);
  }

  void Captura(wxTopLevelWindow* w, const std::string& pagina) {
    const char* carpeta = std::getenv("VESKO_CAPTURAS");
    if (!carpeta || !*carpeta) return;
    std::string nombre = ventana_ + (pagina.empty() ? "" : "-" + pagina);
    for (char& c : nombre)
      if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    if (!vistas_.insert(nombre).second) return;
    w->Update();
    Espera(w);
    const wxRect r = w->GetScreenRect();
    const std::string orden = "import -window root -crop " + std::to_string(r.width) + "x" +
                              std::to_string(r.height) + "+" + std::to_string(r.x) + "+" + std::to_string(r.y) +
                              " '" + carpeta + "/" + nombre + ".png' 2>/dev/null";
    if (std::system(orden.c_str()) != 0) ADD_FAILURE() << "no se pudo capturar " << nombre;
  }
};

// Answers every box (OK, or Yes to a question) and looks at every other
// dialog when it is about to run modally, then cancels it.
class Ventanas : public wxModalDialogHook {
 public:
  Ventanas() { Register(); }
  ~Ventanas() override { Unregister(); }

  std::string nombre;
  bool valores = false;
  std::vector<std::string> fallas;
  int revisadas = 0;

 protected:
  int Enter(wxDialog* d) override {
    if (auto* caja = dynamic_cast<wxMessageDialogBase*>(d))
      return (caja->GetMessageDialogStyle() & wxYES_NO) ? wxID_YES : wxID_OK;
    Revisor r(nombre + (revisadas ? " > " + d->GetTitle().utf8_string() : std::string()), valores);
    ++revisadas;
    r.Revisa(d);
    fallas.insert(fallas.end(), r.fallas.begin(), r.fallas.end());
    return wxID_CANCEL;
  }
  void Exit(wxDialog*) override {}
};

// The values a box refused while its window was made, filled and shown:
// the desktop takes nothing of a text longer than the characters a box
// takes, so a name or an amount longer than its box's limit leaves the box
// empty, where no measure can see it.
class Rechazos : public wxEventFilter {
 public:
  explicit Rechazos(std::string ventana) : ventana_(std::move(ventana)) { wxEvtHandler::AddFilter(this); }
  ~Rechazos() override { wxEvtHandler::RemoveFilter(this); }
  std::vector<std::string> fallas;

  int FilterEvent(wxEvent& e) override {
    if (e.GetEventType() != wxEVT_TEXT_MAXLEN || gMidiendo) return Event_Skip;
    if (auto* t = dynamic_cast<wxTextCtrl*>(e.GetEventObject())) {
      const std::string f = ventana_ + ": " + Control("caja de texto", t) + " rechaza un valor de mas de " +
                            std::to_string(MaximoCaracteres(t)) + " caracteres y queda con \"" +
                            t->GetValue().utf8_string() + "\"";
      if (std::find(fallas.begin(), fallas.end(), f) == fallas.end()) fallas.push_back(f);
    }
    return Event_Skip;
  }

 private:
  std::string ventana_;
};

// Opens one window as the program does and looks at what appeared: modal
// dialogs as they run, and any window left open (frames, the help viewer).
std::vector<std::string> Abre(const std::string& nombre, const std::function<void()>& abre, bool valores = false) {
  Ventanas ventanas;
  ventanas.nombre = nombre;
  ventanas.valores = valores;
  Rechazos rechazos(nombre);
  std::set<wxWindow*> antes(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
  try {
    abre();
  } catch (const AppError& e) {
    ventanas.fallas.push_back(nombre + ": " + e.Message().utf8_string());
  }
  wxTheApp->ProcessIdle();
  for (wxWindow* w : std::vector<wxWindow*>(wxTopLevelWindows.begin(), wxTopLevelWindows.end())) {
    if (antes.count(w) || wxTheApp->IsScheduledForDestruction(w) || !w->IsShown()) continue;
    auto* tlw = dynamic_cast<wxTopLevelWindow*>(w);
    if (!tlw) continue;
    Revisor r(nombre + (ventanas.revisadas ? " > " + tlw->GetTitle().utf8_string() : std::string()), valores);
    ++ventanas.revisadas;
    r.Revisa(tlw);
    ventanas.fallas.insert(ventanas.fallas.end(), r.fallas.begin(), r.fallas.end());
    tlw->Close(true);
  }
  wxTheApp->ProcessIdle();
  if (ventanas.revisadas == 0) ventanas.fallas.push_back(nombre + ": no abrio ninguna ventana");
  ventanas.fallas.insert(ventanas.fallas.end(), rechazos.fallas.begin(), rechazos.fallas.end());
  return ventanas.fallas;
}

std::string Lista(const std::vector<std::string>& fallas) {
  std::string out;
  for (const auto& f : fallas) out += "\n  " + f;
  return out;
}

// The first demo member (a person).
long UnaPersona() {
  const int filas = ExecRead(Sql("select min(clienteid) from cliente where personaid <> 2"), Echo::None);
  const long id = filas > 0 ? CellInt(0, 0) : 0;
  ClearResult();
  return id;
}

// The demo contract of a savings product ("AH", "AR" ...).
long UnContrato(const char* producto) {
  const int filas = ExecRead(Sql("select min(contratoid) from contrato where producto = '%s'", producto), Echo::None);
  const long id = filas > 0 ? CellInt(0, 0) : 0;
  ClearResult();
  return id;
}

// The demo individual loan.
int UnPrestamo() {
  const int filas = ExecRead(Sql("select min(prestamoid) from prestamo"), Echo::None);
  const int id = filas > 0 ? CellInt(0, 0) : 0;
  ClearResult();
  return id;
}

// A group with one demo member.
int UnGrupo() {
  ExecRead(Sql("select igrupo(1, 'GRUPO DE PRUEBA', 1, '10:00');"), Echo::None);
  const int id = CellInt(0, 0);
  ClearResult();
  ExecRead(Sql("select iintegrante((select min(clienteid) from cliente), %i, 1, 1);", id), Echo::None);
  ClearResult();
  return id;
}

// The demo loan made the loan of a group's member.
int UnPrestamoGrupal() {
  const int grupo = UnGrupo();
  LoadGrupos();
  const int id = UnPrestamo();
  ExecRead(Sql("update prestamo set grupoid = %i, integranteid = (select max(integranteid) from integrante), "
               "tipointegranteid = 1 where prestamoid = %i returning prestamoid;", grupo, id), Echo::None);
  ClearResult();
  return id;
}

// That loan read, with its guarantors and guarantees in the working lists.
Prestamo* PrestamoLeido() {
  static Prestamo prestamo;
  prestamo.Reset();
  prestamo.prestamoid = UnPrestamo();
  prestamo.LoadById();
  return &prestamo;
}

// The demo individual loan, its member holding a credit line in force
// whose contract number is long (as a member key, product and branch make
// it): the loan window lists it beside the loan's own.
int UnPrestamoConLinea() {
  const int id = UnPrestamo();
  ExecRead(Sql("insert into lineaprestamo(sucursalid, producto, clienteid, estatus, nocontrato, fechavencimiento, "
               "monto) select 1, producto, clienteid, 2, 'SJ009200-PER-01', current_date + 365, 20000 "
               "from prestamo where prestamoid = %i returning lineaprestamoid;", id),
           Echo::None);
  ClearResult();
  return id;
}

// The first demo credit line.
int UnaLinea() {
  const int filas = ExecRead(Sql("select min(lineaprestamoid) from lineaprestamo"), Echo::None);
  const int id = filas > 0 ? CellInt(0, 0) : 0;
  ClearResult();
  return id;
}

// The demo's supplier, with a state and a municipality of its own, so that
// every list of the editor shows a value.
long UnProveedor() {
  ExecRead(Sql("update proveedor set estadoid = m.estadoid, municipioid = m.municipioid, limitecredito = "
               "999999999.99 from (select estadoid, municipioid from municipio order by length(nombre) desc, "
               "municipioid limit 1) m where clave = 'PAP001' returning proveedorid;"),
           Echo::None);
  const long id = RowCount() > 0 ? CellInt(0, 0) : 0;
  ClearResult();
  return id;
}

// An entry of this month at the head office with two lines and a long
// concept, loaded (with its lines) as the journal-entry list opens it.
Poliza UnaPoliza() {
  const Fecha hoy = Fecha::Today();
  ExecRead(Sql("select pabreperiodo(1, %i, %i, 'ADM');", hoy.anio, hoy.mes), Echo::None);
  const int periodo = CellInt(0, 0);
  ClearResult();
  ExecRead(Sql("select ipoliza(1, 'ADM', %i, current_date, 'D', fnopolizasiguiente(1, 'D', %i, %i), 0, 'P', "
               "'PAGO DE SERVICIOS DE LUZ, AGUA Y TELEFONO DE LA SUCURSAL MATRIZ DEL MES', NULL);",
               periodo, hoy.anio, hoy.mes),
           Echo::None);
  Poliza poliza;
  poliza.polizaid = CellInt(0, 0);
  ClearResult();
  for (const char* linea : {"'5201-01-001', 999999999.99, 0", "'1101-01-001', 0, 999999999.99"}) {
    ExecRead(Sql((std::string("select imovipoliza(1, %i, %i, ") + linea +
                  ", 'REFERENCIA-0001', 'CONCEPTO DE LA PARTIDA', 0, '', '', 0, '', '');").c_str(),
                 periodo, poliza.polizaid),
             Echo::None);
    ClearResult();
  }
  poliza.LoadById();
  return poliza;
}

// A company member made from the first demo member, with a long name.
long UnaEmpresa() {
  Cliente c;
  c.clienteid = static_cast<int>(UnaPersona());
  c.LoadById();
  c.clienteid = 0;
  c.isNew = true;
  c.clave.Clear();
  c.nosolicitud = 0;  // an application number is one member's
  c.conyugeid = 0;
  c.personaid = 2;
  c.razonsocial.Set("COMERCIALIZADORA DE PRODUCTOS AGRICOLAS DEL CENTRO DE AGUASCALIENTES S.A. DE C.V.");
  c.paterno.Set("REPRESENTANTE");
  c.modified = true;
  c.Insert();
  return c.clienteid;
}

// ---------------------------------------------------------------- the windows

// The windows that other windows open (not a menu option of their own), one
// line each. The menu options need no line: every window plugged into
// RegisterMenuOptions() is opened from the menu table by itself. A new
// window that only another window opens (a loan's guarantor, a report's
// detail ...) adds its line here.
struct Ventana {
  const char* nombre;
  std::function<void(wxWindow* padre)> abre;
};

const Ventana kVentanas[] = {
    {"Deposito", [](wxWindow* p) { dlgDepositoNormal d(p, UnaPersona(), nullptr, "CLAVE"); d.ShowModal(); }},
    {"Retiro", [](wxWindow* p) { dlgRetiroi d(p, UnaPersona(), nullptr, "CLAVE"); d.ShowModal(); }},
    {"Inversion", [](wxWindow* p) { dlgInversion d(p, UnaPersona(), nullptr, "CLAVE"); d.ShowModal(); }},
    {"Expediente persona fisica (nuevo)", [](wxWindow* p) { dlgCliente d(p, -1); d.ShowModal(); }},
    {"Expediente persona fisica", [](wxWindow* p) { dlgCliente d(p, UnaPersona()); d.ShowModal(); }},
    {"Consulta de expediente", [](wxWindow* p) { dlgClienteCons d(p, UnaPersona()); d.ShowModal(); }},
    {"Expediente persona moral (nuevo)", [](wxWindow* p) { dlgClienteMoral d(p, -1); d.ShowModal(); }},
    {"Expediente persona moral", [](wxWindow* p) { dlgClienteMoral d(p, UnaEmpresa()); d.ShowModal(); }},
    {"Consulta de foto", [](wxWindow* p) { dlgConsultaFoto d(p, UnaPersona()); d.ShowModal(); }},
    {"Homonimos", [](wxWindow* p) { dlgHomonimos d(p, "PEREZ", "LOPEZ", "JUAN"); d.ShowModal(); }},
    {"Check-List Documentacion", [](wxWindow* p) { dlgDocumentos d(p, UnaPersona()); d.ShowModal(); }},
    {"Log expediente", [](wxWindow* p) { dlgLogCliente d(p, UnaPersona()); d.ShowModal(); }},
    {"Historico de movimientos", [](wxWindow* p) { dlgHistoricoCliente d(p, UnaPersona()); d.ShowModal(); }},
    {"Busqueda de clientes", [](wxWindow* p) { dlgBusqueda d(p); d.ShowModal(); }},
    {"Busqueda de cuentas", [](wxWindow* p) { dlgBusquedaCuenta d(p); d.ShowModal(); }},
    {"Inicio de sesion", [](wxWindow* p) { MyLoginDialog d(p); d.ShowModal(); }},
    {"Preferencias", [](wxWindow* p) { dlgPreferencias d(p); d.ShowModal(); }},
    {"Prestamo individual (nuevo)", [](wxWindow* p) { dlgPrestamo d(p, -1, 1); d.ShowModal(); }},
    {"Prestamo individual con ministraciones", [](wxWindow* p) { dlgPrestamo d(p, -1, 2); d.ShowModal(); }},
    {"Prestamo individual", [](wxWindow* p) { dlgPrestamo d(p, UnPrestamoConLinea(), 1); d.ShowModal(); }},
    {"Prestamo grupal (nuevo)", [](wxWindow* p) { dlgPrestamoGrupal d(p, -1); d.ShowModal(); }},
    {"Prestamo grupal", [](wxWindow* p) { dlgPrestamoGrupal d(p, UnPrestamoGrupal()); d.ShowModal(); }},
    {"Prestamo de integrante", [](wxWindow* p) { dlgPrestamoGI d(p, UnPrestamoGrupal()); d.ShowModal(); }},
    {"Producto de prestamo (nuevo)", [](wxWindow* p) { dlgProductoa d(p, -1); d.ShowModal(); }},
    {"Producto de prestamo", [](wxWindow* p) { dlgProductoa d(p, 0); d.ShowModal(); }},
    {"Linea de credito (nueva)", [](wxWindow* p) { dlgLineaPrestamo d(p, -1); d.ShowModal(); }},
    {"Linea de credito", [](wxWindow* p) { dlgLineaPrestamo d(p, UnaLinea()); d.ShowModal(); }},
    {"Grupo (nuevo)", [](wxWindow* p) { dlgGrupo d(p, -1); d.ShowModal(); }},
    {"Grupo", [](wxWindow* p) { dlgGrupo d(p, UnGrupo()); d.ShowModal(); }},
    {"Amortizacion (nueva)", [](wxWindow* p) { dlgAmortizacion d(p, -1, UnPrestamo()); d.ShowModal(); }},
    {"Aval (nuevo)", [](wxWindow* p) { dlgAval d(p, PrestamoLeido(), -1); d.ShowModal(); }},
    {"Aval", [](wxWindow* p) { dlgAval d(p, PrestamoLeido(), 0); d.ShowModal(); }},
    {"Avala", [](wxWindow* p) { dlgAvala d(p, "PEREZ", "LOPEZ", "JUAN"); d.ShowModal(); }},
    {"Garantia", [](wxWindow* p) { dlgGarantia d(p, PrestamoLeido(), 1, 0); d.ShowModal(); }},
    {"Ministraciones", [](wxWindow* p) { dlgMinistraciones d(p, PrestamoLeido()); d.ShowModal(); }},
    {"Ministracion (nueva)", [](wxWindow* p) { dlgMinistracion d(p, PrestamoLeido(), -1); d.ShowModal(); }},
    {"Avalados de prestamos", [](wxWindow* p) { dlgAvaladosConsultaSaldos d(p, 2); d.ShowModal(); }},
    {"Avales de prestamo", [](wxWindow* p) { dlgAvalesConsultaSaldos d(p, UnPrestamo()); d.ShowModal(); }},
    {"Chequera (nueva)", [](wxWindow* p) { dlgChequera d(p, -1); d.ShowModal(); }},
    {"Chequera", [](wxWindow* p) { dlgChequera d(p, 0); d.ShowModal(); }},
    {"Deposito de banco", [](wxWindow* p) { dlgMoviBanco d(p, "0123456789", 0); d.ShowModal(); }},
    {"Retiro de banco", [](wxWindow* p) { dlgMoviBancoR d(p, "0123456789", 0); d.ShowModal(); }},
    {"Movimiento de poliza", [](wxWindow* p) { Poliza e; dlgMoviPoliza d(p, &e, -1); d.ShowModal(); }},
    {"Poliza (nueva)", [](wxWindow* p) { gMoviPolizas.clear(); Poliza e; dlgPoliza d(p, e); d.ShowModal(); }},
    {"Poliza", [](wxWindow* p) { dlgPoliza d(p, UnaPoliza()); d.ShowModal(); }},
    {"Copiar poliza", [](wxWindow* p) { dlgCopiarPoliza d(p, UnaPoliza().polizaid); d.ShowModal(); }},
    {"Auxiliar de cuenta", [](wxWindow* p) { dlgAuxiliarGrid d(p, "1101-01-001", 2024, 1, 1); d.ShowModal(); }},
    {"Cuenta contable (nueva)", [](wxWindow* p) { dlgCatalogo d(p, "", -1); d.ShowModal(); }},
    {"Cuenta contable", [](wxWindow* p) { dlgCatalogo d(p, "1302-01-001", 0); d.ShowModal(); }},
    {"Proveedor (nuevo)", [](wxWindow* p) { dlgProveedor d(p, -1); d.ShowModal(); }},
    {"Proveedor", [](wxWindow* p) { dlgProveedor d(p, UnProveedor()); d.ShowModal(); }},
    {"Ocupacion", [](wxWindow* p) { dlgOcupacion d(p, 1); d.ShowModal(); }},
    {"Dia inhabil (nuevo)", [](wxWindow* p) { dlgInhabil d(p, -1); d.ShowModal(); }},
    {"Empresa", [](wxWindow* p) { dlgEmpresa d(p, 0); d.ShowModal(); }},
    {"Sucursal", [](wxWindow* p) { dlgSucursal d(p, 0); d.ShowModal(); }},
    {"Contrato (nuevo)", [](wxWindow* p) { dlgContrato d(p, UnaPersona(), 0, Contrato()); d.ShowModal(); }},
    {"Beneficiario (nuevo)", [](wxWindow* p) { Contrato c; dlgBeneficiario d(p, c, -1); d.ShowModal(); }},
    {"Cuentas y contratos", [](wxWindow* p) { dlgCuentasContratos d(p, UnaPersona()); d.ShowModal(); }},
    {"Producto de captacion (nuevo)", [](wxWindow* p) { dlgProductop d(p, -1); d.ShowModal(); }},
    {"Producto de captacion", [](wxWindow* p) { dlgProductop d(p, 0); d.ShowModal(); }},
    {"Usuario (nuevo)", [](wxWindow* p) { dlgUsuario d(p, -1); d.ShowModal(); }},
    {"Usuario", [](wxWindow* p) { dlgUsuario d(p, 0); d.ShowModal(); }},
    {"Log de accesos", [](wxWindow* p) { dlgLogAccesoGrid d(p, "ADM"); d.ShowModal(); }},
    {"Lista PLD Persona (nueva)", [](wxWindow* p) { dlgListaPLD d(p, -1); d.ShowModal(); }},
    {"Curso y/o capacitacion (nuevo)", [](wxWindow* p) { dlgCursoPLD d(p, -1); d.ShowModal(); }},
    {"Colonia (nueva)", [](wxWindow* p) { dlgColonia d(p, -1, 1); d.ShowModal(); }},
    {"Municipio (nuevo)", [](wxWindow* p) { dlgMunicipio d(p, -1, 1); d.ShowModal(); }},
    {"Tablon de avisos (nuevo)", [](wxWindow* p) { dlgTablon d(p, Tablon(), UnaPersona(), 0); d.ShowModal(); }},
    {"Tablon de avisos de promociones", [](wxWindow* p) { dlgTablonProm d(p, UnaPersona(), 0); d.ShowModal(); }},
    {"Log tablon", [](wxWindow* p) { dlgLogTablon d(p, 1); d.ShowModal(); }},
    {"Alerta PLD", [](wxWindow* p) { dlgAlertaPLD d(p, 0); d.ShowModal(); }},
    {"Interna preocupante", [](wxWindow* p) { dlgIPreocupante d(p); d.ShowModal(); }},
    {"Dispersion individual", [](wxWindow* p) { dlgDispercionIndividual d(p, 1, nullptr, "SJ000100"); d.ShowModal(); }},
    {"Dispersion grupal", [](wxWindow* p) { dlgDispercionGrupal d(p, 1, nullptr, "SJ000100"); d.ShowModal(); }},
    {"Tabla de amortizaciones", [](wxWindow* p) { dlgTablaAbono d(p, UnPrestamo()); d.ShowModal(); }},
    {"Analitico de Prestamo", [](wxWindow* p) { dlgConsultaPRD d(p, UnPrestamo()); d.ShowModal(); }},
    {"Analitico de prestamo grupal", [](wxWindow* p) { dlgConsultaPRDGrupal d(p, UnPrestamo()); d.ShowModal(); }},
    {"Consulta de Saldos de Prestamos", [](wxWindow* p) { dlgConsultaPR d(p, 1); d.ShowModal(); }},
    {"Consulta de Haberes", [](wxWindow* p) { dlgConsultaH d(p, UnaPersona()); d.ShowModal(); }},
    {"Analitico de Haberes",
     [](wxWindow* p) { dlgConsultaHD d(p, UnaPersona(), "AH", UnContrato("AH")); d.ShowModal(); }},
    {"Consulta de contratos de arrendamiento", [](wxWindow* p) { dlgConsultaARR d(p, UnaPersona()); d.ShowModal(); }},
    {"Analitico de arrendamiento",
     [](wxWindow* p) { dlgConsultaARRD d(p, UnaPersona(), "AR", UnContrato("AR")); d.ShowModal(); }},
    {"Devengamiento de captacion",
     [](wxWindow* p) { dlgDevengaCapConsultaSaldos d(p, UnContrato("AH")); d.ShowModal(); }},
    {"Detalle Calculo", [](wxWindow* p) { dlgDetalleCalculo d(p, UnPrestamo(), Fecha::Today()); d.ShowModal(); }},
    {"Devengamiento de Prestamo", [](wxWindow* p) { dlgConsultaDev d(p, UnPrestamo()); d.ShowModal(); }},
    {"Estatus de prestamo", [](wxWindow* p) { dlgEstatusPrestamo d(p, UnPrestamo()); d.ShowModal(); }},
    {"Amortizaciones", [](wxWindow* p) { dlgAmortizaciones d(p, UnPrestamo()); d.ShowModal(); }},
    {"Check-List Documentacion de prestamo", [](wxWindow* p) { dlgDocumentosP d(p, UnPrestamo()); d.ShowModal(); }},
    {"Log prestamo", [](wxWindow* p) { dlgLogPrestamo d(p, UnPrestamo()); d.ShowModal(); }},
    {"Castigar prestamo", [](wxWindow* p) { dlgCastiga d(p, UnPrestamo()); d.ShowModal(); }},
    {"Autorizacion (nueva)", [](wxWindow* p) { dlgAutorizacion d(p); d.ShowModal(); }},
    {"Autorizacion (clave)", [](wxWindow* p) { dlgPideAutorizacion d(p, 1, 0); d.ShowModal(); }},
    {"Abono individual", [](wxWindow* p) { dlgAbonoIndividual d(p, UnaPersona(), "SJ000100", Fecha::Today()); d.ShowModal(); }},
    {"Saldo de credito", [](wxWindow* p) { dlgAbonoIndividualCons d(p, UnaPersona(), "SJ000100", Fecha::Today()); d.ShowModal(); }},
    {"Abono grupal", [](wxWindow* p) { dlgAbonoGrupal d(p, UnaPersona(), "SJ000100", Fecha::Today()); d.ShowModal(); }},
    {"Ordenes de pago bancomer", [](wxWindow* p) { dlgOPBancomer d(p, "0123456789"); d.ShowModal(); }},
    {"Carga de depositos", [](wxWindow* p) { dlgCargaDepositos d(p, UnaPersona(), nullptr, "SJ000100"); d.ShowModal(); }},
    {"Gestion de cobranza (nueva)", [](wxWindow* p) { dlgGestion d(p, Gestion(), UnaPersona(), 0); d.ShowModal(); }},
    {"Alerta de cobranza", [](wxWindow* p) { dlgAlerta d(p, "ADM"); d.ShowModal(); }},
    {"Deposito (caja)", [](wxWindow* p) { dlgDepositoi d(p, UnaPersona(), nullptr, "SJ000100", Fecha::Today()); d.ShowModal(); }},
    {"Datos del Deposito", [](wxWindow* p) { Tabulacion t; dlgChequeRecibido d(p, &t); d.ShowModal(); }},
    {"Contraseña de la sesión", [](wxWindow*) {
       wxString clave;
       PideClaveReconexion("cajero1", wxString::FromUTF8("FATAL:  la autentificación password falló para el usuario "
                                                         "«cajero1»"), clave);
     }},
    {"Cancelar Folio", [](wxWindow* p) { dlgCancelarFolio d(p); d.ShowModal(); }},
    {"Impresion de folio", [](wxWindow* p) { dlgImprimirF d(p, 1, Fecha::Today(), "SJ-1"); d.ShowModal(); }},
    {"Reimpresion de folios", [](wxWindow* p) { dlgReimprimir d(p); d.ShowModal(); }},
    {"Conoce a tu cliente (nivel)", [](wxWindow* p) { dlgClientePLD d(p, UnaPersona()); d.ShowModal(); }},
    {"Matriz de riesgo", [](wxWindow* p) { dlgMatrizCliente d(p, UnaPersona()); d.ShowModal(); }},
    {"Captacion comite 2", [](wxWindow* p) { dlgRCaptacionComite2 d(p); d.ShowModal(); }},
    {"Captacion plazos por vencer", [](wxWindow* p) { dlgRCaptacionPlazosxVencer d(p); d.ShowModal(); }},
    {"Captacion total", [](wxWindow* p) { dlgRCaptacionTotal d(p); d.ShowModal(); }},
    {"Cartera comite 2", [](wxWindow* p) { dlgRCarteraComite2 d(p); d.ShowModal(); }},
    {"Datos estadisticos", [](wxWindow* p) { dlgRDatosEstadisticos d(p); d.ShowModal(); }},
    {"EPRC comercio", [](wxWindow* p) { dlgREPRCComercio d(p); d.ShowModal(); }},
    {"EPRC consumo", [](wxWindow* p) { dlgREPRCConsumo d(p); d.ShowModal(); }},
    {"EPRC total", [](wxWindow* p) { dlgREPRCTotal d(p); d.ShowModal(); }},
    {"EPRC vivienda", [](wxWindow* p) { dlgREPRCVivienda d(p); d.ShowModal(); }},
    {"Estado de la cartera", [](wxWindow* p) { dlgREstadoCartera d(p); d.ShowModal(); }},
    {"Indicadores financieros", [](wxWindow* p) { dlgRIndicadoresFinancieros d(p); d.ShowModal(); }},
};

class PantallaTest : public VentanasMiembrosTest {
 protected:
  void SetUp() override {
    VentanasMiembrosTest::SetUp();
    const wxSize pantalla = wxGetDisplaySize();
    if (pantalla != wxSize(kAnchoPantalla, kAltoPantalla))
      GTEST_SKIP() << "la pantalla mide " << pantalla.x << " x " << pantalla.y << " (scripts/test usa 1366 x 768)";
    LoadClientes(0, 0);
    padre_ = new wxFrame(nullptr, wxID_ANY, "padre");
  }
  void TearDown() override {
    if (padre_) padre_->Destroy();
    wxTheApp->ProcessIdle();
    VentanasMiembrosTest::TearDown();
  }
  wxFrame* padre_ = nullptr;
};

TEST_F(PantallaTest, EveryMenuOptionsWindowFitsTheScreen) {
  RegisterMenuOptions();
  std::vector<std::string> fallas;
  int abiertas = 0;
  for (size_t i = 0; i < kNumOpcionesMenu; ++i) {
    const OpcionMenu& o = kOpcionesMenu[i];
    const AbreOpcion* abre = o.id ? OpcionRegistrada(o.id) : nullptr;
    if (!abre) continue;
    ++abiertas;
    const std::string nombre = wxString::FromUTF8(o.texto).utf8_string();
    auto f = Abre(nombre, [&] { (*abre)(padre_); });
    fallas.insert(fallas.end(), f.begin(), f.end());
  }
  // The regulatory items share one window, opened with each report's title.
  if (const AbreRegulatorio& regulatorio = RegulatorioRegistrado()) {
    for (size_t i = 0; i < kNumReportesRegulatorios; ++i) {
      const ReporteRegulatorio& r = kReportesRegulatorios[i];
      ++abiertas;
      auto f = Abre(r.titulo, [&] {
        regulatorio(padre_, wxString::FromUTF8(r.titulo), r.horizontal, r.funcionPdf, r.funcionSiti);
      });
      fallas.insert(fallas.end(), f.begin(), f.end());
    }
  } else {
    ADD_FAILURE() << "the regulatory window is not registered";
  }
  EXPECT_GT(abiertas, 0);
  EXPECT_TRUE(fallas.empty()) << Lista(fallas);
}

TEST_F(PantallaTest, EveryWindowOpenedFromAnotherFitsTheScreen) {
  std::vector<std::string> fallas;
  for (const Ventana& v : kVentanas) {
    auto f = Abre(v.nombre, [&] { v.abre(padre_); });
    fallas.insert(fallas.end(), f.begin(), f.end());
  }
  EXPECT_TRUE(fallas.empty()) << Lista(fallas);
}

TEST_F(PantallaTest, TheHelpViewerFitsTheScreenAndSpeaksSpanish) {
  ASSERT_TRUE(wxCopyFile(VESKO_AYUDA_ZIP, "ayuda.zip"));
  InitHelp();
  std::vector<std::string> fallas = Abre("Ayuda", [] { ShowHelpContents(); });
  EXPECT_TRUE(fallas.empty()) << Lista(fallas);
  // The viewer's own tabs in Spanish.
  ShowHelpContents();
  ASSERT_NE(gAyuda->GetFrame(), nullptr);
  std::vector<wxString> pestanas;
  Recorre(gAyuda->GetFrame(), [&](wxWindow* w) {
    if (auto* l = dynamic_cast<wxNotebook*>(w))
      for (size_t i = 0; i < l->GetPageCount(); ++i) pestanas.push_back(l->GetPageText(i));
  });
  EXPECT_EQ(pestanas, std::vector<wxString>({"Contenidos", W("Índice"), "Buscar"}));
  CloseHelp();
}

// The group loan window opens on a desktop whose title bar and panel take
// about 40 pixels of the 768: a window 743 pixels tall, placed at y 40,
// lost its bottom 15. It leaves that room, new or loaded (its members' grid
// gives up rows, which scroll), and shows every column still.
TEST_F(PantallaTest, TheGroupLoanWindowLeavesRoomForTheTitleBar) {
  constexpr int kBarraYPanel = 40;
  for (int id : {-1, UnPrestamoGrupal()}) {
    SCOPED_TRACE(id);
    dlgPrestamoGrupal d(padre_, id);
    d.Show();
    wxTheApp->ProcessIdle();
    EXPECT_LE(d.GetSize().y, kAltoPantalla - kBarraYPanel);
    EXPECT_LE(d.GetSize().x, kAnchoPantalla);
    EXPECT_GE(d.grid->GetSize().y, 150);
    int columnas = 0;
    for (int c = 0; c < d.grid->GetNumberCols(); ++c) columnas += d.grid->GetColSize(c);
    EXPECT_LE(columnas, d.grid->GetSize().x);
    d.Hide();
  }
}

// A loan's windows show the status it holds, though a request or an
// authorised loan is not among the statuses it may move to (the list
// offers only those): an officer opened a request and read "Estatus:"
// blank.
TEST_F(PantallaTest, TheLoanWindowsShowTheStatusTheLoanHolds) {
  auto descripcion = [](int estatus) { return BuscaEstatusPrestamo(estatus)->second.descripcion.Wx(); };
  auto estatus = [](int id, int valor) {
    ExecRead(Sql("update prestamo set estatus = %i where prestamoid = %i returning prestamoid;", valor, id),
             Echo::None);
    ClearResult();
  };
  const int individual = UnPrestamo();
  for (int e : {1, 2}) {
    SCOPED_TRACE(e);
    estatus(individual, e);
    dlgPrestamo d(padre_, individual, 1);
    EXPECT_EQ(d.cbEstatus->GetValue(), descripcion(e));
  }
  estatus(individual, 1);
  const int grupal = UnPrestamoGrupal();
  for (int e : {1, 2}) {
    SCOPED_TRACE(e);
    estatus(grupal, e);
    dlgPrestamoGrupal g(padre_, grupal);
    EXPECT_EQ(g.cbEstatus->GetValue(), descripcion(e));
    dlgPrestamoGI i(padre_, grupal);
    EXPECT_EQ(i.cbEstatus->GetValue(), descripcion(e));
  }
}

// The check catches what a teller saw in the payment window before it was
// mended: a window 679 pixels wide whose right column of boxes (181
// pixels, at x 521, in 14-point letters) ran past its edge, so that
// "10,000.00" read "10,000", "1,893.98" read "1,893" and the days read
// "Hace 0 d"; a box that takes 12 characters (the cash desk's totals), a
// loan list of 200 pixels, and a name box of 30 characters left empty by a
// longer group name (the balance inquiry's); and the balance inquiry's
// "Referencia" column of 100 pixels, where two loans both read
// "COM-01-00000". A box of the left column, whole on screen, is not
// reported.
TEST_F(PantallaTest, TheCheckReportsValuesAndCellsThatAreCut) {
  Rechazos rechazos("Caso");
  wxDialog d(padre_, wxID_ANY, "Caso");
  auto* hoja = new wxPanel(&d);
  const wxFont letra(14, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
  auto caja = [&](int x, int y, const char* valor, int maximo) {
    auto* t = new wxTextCtrl(hoja, wxID_ANY, wxString::FromUTF8(valor), wxPoint(x, y), wxSize(221, -1),
                             wxTE_RIGHT | wxTE_READONLY);
    t->SetFont(letra);
    t->SetMaxLength(maximo);
    t->ChangeValue(wxString::FromUTF8(valor));
  };
  caja(171, 10, "750,000.00", kCaracteresImporte);
  caja(521, 10, "10,000.00", kCaracteresImporte);
  caja(521, 50, "Hace 0 días", kCaracteresImporte);
  caja(521, 90, "1,893.98", kCaracteresImporte);
  caja(171, 90, "2,972,222.21", 12);
  auto* grupo = new wxTextCtrl(hoja, wxID_ANY, "", wxPoint(171, 250), wxSize(300, -1), wxTE_READONLY);
  grupo->SetMaxLength(30);
  grupo->ChangeValue("GRUPO SOLIDARIO LAS MARGARITAS DEL CENTRO");
  auto* lista = new wxOwnerDrawnComboBox(hoja, wxID_ANY, wxEmptyString, wxPoint(171, 50), wxSize(200, -1), 0,
                                         nullptr, wxCB_READONLY);
  lista->SetFont(letra);
  lista->Append("COM-01-000123 1,500,000.00");
  lista->SetSelection(0);
  // A list whose chosen entry fits but whose longest does not (the member
  // file's "Medio se Entero" of 200 pixels).
  auto* medio = new wxOwnerDrawnComboBox(hoja, wxID_ANY, wxEmptyString, wxPoint(10, 250), wxSize(150, -1), 0,
                                         nullptr, wxCB_READONLY);
  for (const char* e : {"FOLLETO", "RECOMENDACIÓN DE UN SOCIO"}) medio->Append(wxString::FromUTF8(e));
  medio->SetSelection(0);
  auto* tabla = new TableControl(hoja, wxID_ANY, wxSize(300, 100),
                                 {TableColumn("ID", -1), TableColumn("Referencia", 100), TableColumn("TP", 50)});
  tabla->SetPosition(wxPoint(10, 140));
  tabla->Model().AddRow({"1", "COM-01-000001", "COM"});
  tabla->Model().AddRow({"2", "COM-01-000002", "COM"});
  // A tick column past the grid's edge ("Procesar vencimientos" hid its
  // "*R" so): reported with the opening size, data or none.
  auto* marcas = new TableControl(hoja, wxID_ANY, wxSize(300, 100),
                                  {TableColumn("Clave", 120), TableColumn("Monto", 120, CellKind::Money),
                                   TableColumn("*R", 100, CellKind::Check)});
  marcas->SetPosition(wxPoint(360, 140));
  marcas->SetSize(300, 100);  // squeezed by its window
  d.SetSize(679, 320);

  Revisor r("Caso", true);
  r.Revisa(&d);
  r.fallas.insert(r.fallas.end(), rechazos.fallas.begin(), rechazos.fallas.end());
  auto reporta = [&](const std::string& texto) {
    return std::any_of(r.fallas.begin(), r.fallas.end(),
                       [&](const std::string& f) { return f.find(texto) != std::string::npos; });
  };
  for (const char* cortado : {"con \"10,000.00\"", "con \"1,893.98\"", "con \"Hace 0 días\"",
                              "con \"2,972,222.21\" toma 12 caracteres",
                              "lista con \"COM-01-000123 1,500,000.00\"",
                              "columna \"Referencia\" con \"COM-01-00000",
                              "rechaza un valor de mas de 30 caracteres",
                              "rejilla, columna \"*R\" tras el desplazamiento horizontal"})
    EXPECT_TRUE(reporta(cortado)) << cortado << Lista(r.fallas);
  EXPECT_FALSE(reporta("750,000.00")) << Lista(r.fallas);
  // The longest entry of a list is looked at in every window, empty ones too.
  Revisor vacia("Caso");
  vacia.Revisa(&d);
  EXPECT_TRUE(std::any_of(vacia.fallas.begin(), vacia.fallas.end(), [](const std::string& f) {
    return f.find("lista con \"RECOMENDACIÓN DE UN SOCIO\": caben ") != std::string::npos;
  })) << Lista(vacia.fallas);
  // So is a column past the edge, and only the first of a grid.
  EXPECT_EQ(std::count_if(vacia.fallas.begin(), vacia.fallas.end(),
                          [](const std::string& f) { return f.find("tras el desplazamiento") != std::string::npos; }),
            1)
      << Lista(vacia.fallas);
}

// A table's name broken into lines is looked at line by line: it passes
// when its row holds every line, and a row left at the usual height (its
// second line drawn below the row's edge, where the next row covers it) is
// reported as a cut value.
TEST_F(PantallaTest, TheCheckHoldsALineBrokenNameToItsRow) {
  wxDialog d(padre_, wxID_ANY, "Envuelta");
  auto* tabla = new TableControl(new wxPanel(&d), wxID_ANY, wxSize(300, 120), {{"Nombre", 60}, {"Clave", 80}});
  tabla->Model().AddRow({W("MARÍA GUADALUPE PÉREZ LÓPEZ"), "SJ000100"});
  tabla->Model().AddRow({"ANA", "SJ000101"});
  wxClientDC dc(tabla->GetGridWindow());
  dc.SetFont(tabla->GetDefaultCellFont());
  tabla->SetColSize(0, dc.GetTextExtent(W("MARÍA GUADALUPE")).x + TableControl::kCellMargin);
  tabla->WrapColumns({0});
  d.SetSize(400, 250);
  auto revisa = [&] {
    Revisor r("Envuelta", true);
    r.Revisa(&d);
    return r.fallas;
  };
  ASSERT_EQ(tabla->CellLines(0, 0), W("MARÍA GUADALUPE\nPÉREZ LÓPEZ"));
  const auto bien = revisa();
  EXPECT_TRUE(bien.empty()) << Lista(bien);

  tabla->SetRowSize(0, tabla->GetDefaultRowSize());
  const auto cortada = revisa();
  EXPECT_TRUE(std::any_of(cortada.begin(), cortada.end(), [](const std::string& f) {
    return f.find(W("columna \"Nombre\" con \"MARÍA GUADALUPE\nPÉREZ LÓPEZ\"").utf8_string()) != std::string::npos &&
           f.find("en un renglon de") != std::string::npos;
  })) << Lista(cortada);
}

// A grid of kColumnasEnArreglo reaches its last column by its horizontal
// scroll, and only a grid that needs the scroll stays on the list: the
// check reports the cash cut's detail as it was after a refresh (the grid
// wider than its window, cut off past "IDE" with no scroll bar to reach
// it) and an entry whose window shows every column; a grid that scrolls
// to its last column passes.
TEST_F(PantallaTest, TheCheckHoldsTheListedGridsToTheirLastColumn) {
  const std::vector<ColumnaEnArreglo> lista = {{"Recortada", "C"}, {"Desplazable", "C"}, {"Holgada", "A"}};
  const std::vector<TableColumn> columnas = {{"A", 300}, {"B", 300}, {"C", 300}, {"IDE", 300, CellKind::Money}};
  auto revisa = [&](const char* nombre, wxDialog& d) {
    Revisor r(nombre, false, lista);
    r.Revisa(&d);
    return r.fallas;
  };
  auto tiene = [](const std::vector<std::string>& fallas, const std::string& texto) {
    return std::any_of(fallas.begin(), fallas.end(),
                       [&](const std::string& f) { return f.find(texto) != std::string::npos; });
  };

  // The grid as wide as its columns, on a page of its window narrower
  // than that.
  wxDialog recortada(padre_, wxID_ANY, "Recortada");
  auto* ancha = new TableControl(new wxPanel(&recortada), wxID_ANY, wxSize(1200, 120), columnas);
  ancha->Model().AddRow({"1", "2", "3", "4.00"});
  recortada.SetSize(700, 300);
  const auto f1 = revisa("Recortada", recortada);
  EXPECT_TRUE(tiene(f1, "columna \"IDE\" fuera del alcance del desplazamiento horizontal")) << Lista(f1);

  // The grid as wide as the page, its columns scrolling.
  wxDialog desplazable(padre_, wxID_ANY, "Desplazable");
  auto* angosta = new TableControl(new wxPanel(&desplazable), wxID_ANY, wxSize(600, 120), columnas);
  angosta->Model().AddRow({"1", "2", "3", "4.00"});
  angosta->SetSize(600, 120);
  desplazable.SetSize(700, 300);
  const auto f2 = revisa("Desplazable", desplazable);
  EXPECT_TRUE(f2.empty()) << Lista(f2);

  wxDialog holgada(padre_, wxID_ANY, "Holgada");
  new TableControl(new wxPanel(&holgada), wxID_ANY, wxSize(400, 120), {{"A", 150}, {"B", 150}});
  holgada.SetSize(500, 300);
  const auto f3 = revisa("Holgada", holgada);
  EXPECT_TRUE(tiene(f3, "muestra todas sus columnas y sigue en kColumnasEnArreglo")) << Lista(f3);
}

// ---------------------------------------------------------------- the windows that show money

// The windows that show money, each opened with the fixture's loans and
// contracts chosen as a teller chooses them, every value looked at.
class PantallaDineroTest : public DineroPantallaTest {
 protected:
  void SetUp() override {
    DineroPantallaTest::SetUp();
    if (wxGetDisplaySize() != wxSize(kAnchoPantalla, kAltoPantalla)) GTEST_SKIP() << "otra pantalla";
    padre_ = new wxFrame(nullptr, wxID_ANY, "padre");
  }
  void TearDown() override {
    Transaccion().Clear();
    if (padre_) padre_->Destroy();
    wxTheApp->ProcessIdle();
    DineroPantallaTest::TearDown();
  }
  // The entry of a list that starts with `inicio`, chosen as a person does.
  static void EligeInicio(wxOwnerDrawnComboBox* lista, const wxString& inicio) {
    for (unsigned i = 0; i < lista->GetCount(); ++i)
      if (lista->GetString(i).StartsWith(inicio)) return EligeN(lista, static_cast<int>(i));
    ADD_FAILURE() << "ninguna entrada empieza con " << inicio.utf8_string();
  }
  // The row of a table whose id (hidden first column) is `id`.
  static int Fila(TableControl* tabla, long id) {
    for (int r = 0; r < tabla->Model().RowCount(); ++r)
      if (tabla->Model().Integer(r, 0) == id) return r;
    ADD_FAILURE() << "no hay renglon con id " << id;
    return 0;
  }
  // A count typed into a tabulation grid's row of an instrument.
  static void Cuenta(wxGrid* g, int instrumento, const wxString& cantidad) {
    for (int r = 0; r < g->GetNumberRows(); ++r) {
      if (g->GetCellValue(r, dlgCaja::kColInstrumento) != wxString::Format("%i", instrumento)) continue;
      g->SetCellValue(r, dlgCaja::kColCantidad, cantidad);
      wxGridEvent e(g->GetId(), wxEVT_GRID_CELL_CHANGED, g, r, dlgCaja::kColCantidad);
      g->GetEventHandler()->ProcessEvent(e);
      return;
    }
    ADD_FAILURE() << "no hay renglon del instrumento " << instrumento;
  }
  // The pending lines of a busy member at the cash desk.
  void Pendientes() {
    Transaccion().Clear();
    Deposito d;
    d.clienteid = kSocio;
    d.contratoid = ahorro;
    d.producto.Set("AH");
    // The largest amount a line takes: the day's deposits add up to a
    // total of thirteen figures.
    d.monto = 999999999999.99;
    d.clave.Set("SJ000100");
    AddPendingLine(gCajaDepositos, d);
    Retiro r;
    r.clienteid = kSocio;
    r.contratoid = ahorro;
    r.producto.Set("AH");
    r.cantidad = 250000;
    r.clave.Set("SJ000100");
    AddPendingLine(gCajaRetiros, r);
    Dispersion x;
    x.clienteid = kSocio;
    x.prestamoid = porDispersar;
    x.contratoid = aa;
    x.producto.Set("00");
    x.montodispersar = 350000;
    x.clave.Set("SJ000100");
    AddPendingLine(gCajaDispersiones, x);
    Abono a;
    a.clienteid = kSocio;
    a.prestamoid = prestamo;
    a.total = 987654.32;
    a.clave.Set("SJ000100");
    AddPendingLine(gCajaAbonos, a);
    Inversion i;
    i.clienteid = kSocio;
    i.contratoid = inversion;
    i.producto.Set("IN");
    i.monto = 750000;
    i.clave.Set("SJ000100");
    AddPendingLine(gCajaInversiones, i);
  }
  // A deposit of 1,500,000.00 in 1,000 notes into the savings contract
  // today, registered at the till as the cash desk does: the cash cut's
  // folio, subtotal and total.
  void DepositoEnCaja(int veces = 1) {
    for (int i = 0; i < veces; ++i)
      Exec("DO $$ DECLARE v_tr integer := utransaccionid(1); BEGIN "
           "PERFORM fdeposito(v_tr, 1, 0, " + std::to_string(ahorro) + ", 'ADM', current_date, 'AH', 1500000, "
           "1500000, 'DEPOSITO EN VENTANILLA'); "
           "PERFORM itabulacion(1, 1, 1500, 1000, 1500000, '', '', '', v_tr); END $$");
  }
  // An investment of 999,999,999,999.99 in force today, paid in a month
  // ago for three months at 8.5 %.
  void InversionVigente() {
    const std::string id = Scalar(
        "select icontrato(1, 'ADM', 'IN', 0, 1, 'ADM', 0, 0, current_date - 30, current_date + 60, "
        "999999999999.99, 8.5, 1, current_date - 30, 0, 0, " + std::to_string(ahorro) + ", 4)");
    Exec("select fdeposito(utransaccionid(1), 1, 0, " + id + ", 'ADM', current_date - 30, 'IN', 999999999999.99, "
         "999999999999.99, '')");
  }
  // A report refreshed by its F2 command while on screen, then hidden for
  // the check to show it again.
  template <class Reporte>
  static void ActualizadoALaVista(wxWindow* padre) {
    Reporte d(padre);
    d.Show();
    Espera(&d);
    Comando(&d, Reporte::kIdActualizar);
    Espera(&d);
    d.Hide();
    d.ShowModal();
  }
  wxFrame* padre_ = nullptr;
};

TEST_F(PantallaDineroTest, TheMoneyWindowsShowEveryValueWhole) {
  const char* clave = "SJ000100";
  const Ventana ventanas[] = {
      {"Abono individual",
       [&](wxWindow* p) {
         dlgAbonoIndividual d(p, kSocio, clave, FechaAbono());
         EligeInicio(d.cbPrestamo, "COM-01-000123");
         d.ShowModal();
       }},
      {"Saldo de credito",
       [&](wxWindow* p) {
         dlgAbonoIndividualCons d(p, kSocio, clave, Fecha::Today());
         EligeInicio(d.cbPrestamo, "COM-01-000123");
         d.ShowModal();
       }},
      {"Abono grupal",
       [&](wxWindow* p) {
         dlgAbonoGrupal d(p, kSocio, clave, FechaAbono());
         EligeInicio(d.cbPrestamo, "GRP-01-000045-1");
         d.txtAbono->ChangeValue("1,000,000.00");
         Comando(&d, dlgAbonoGrupal::kIdDistribuir);
         d.ShowModal();
       }},
      {"Abono grupal sin prestamo elegido",
       [&](wxWindow* p) { dlgAbonoGrupal d(p, kSocio, clave, FechaAbono()); d.ShowModal(); }},
      {"Prestamo grupal",
       [&](wxWindow* p) {
         // Rates of three decimals, which no check takes for amounts.
         Exec("update prestamo set tasanormal = 2.125, tasamoratorio = 4.125 where grupoid = " +
              std::to_string(grupo));
         dlgPrestamoGrupal d(p, prestamoGrupal);
         d.ShowModal();
       }},
      {"Consulta de Saldos",
       [&](wxWindow* p) {
         dlgConsultaSaldos d(p);
         d.txtClave->ChangeValue(clave);
         Comando(&d, dlgConsultaSaldos::kIdBuscarCliente);
         d.SeleccionaPrestamo(Fila(d.gridPrestamos, prestamo));
         d.ShowModal();
       }},
      {"Consulta de Saldos de un grupo",
       [&](wxWindow* p) {
         dlgConsultaSaldos d(p);
         d.txtGrupo->ChangeValue(wxString::Format("%i", grupo));
         Comando(&d, dlgConsultaSaldos::kIdBuscarGrupo);
         d.SeleccionaPrestamo(0);
         d.ShowModal();
       }},
      {"Registro de movimientos",
       [&](wxWindow* p) {
         dlgCaja d(p);
         d.txtClave->SetValue(clave);
         Comando(&d, dlgCaja::kIdBuscar);
         Pendientes();
         d.FillGrid();
         Cuenta(d.gridRecibido, 1, "1500");
         Cuenta(d.gridPagado, 2, "725");
         d.ShowModal();
       }},
      {"Dispersion individual",
       [&](wxWindow* p) {
         dlgDispercionIndividual d(p, kSocio, nullptr, clave);
         EligeInicio(d.cbPrestamo, "COM-01-000124");
         EligeInicio(d.cbContrato, "AA");
         d.ShowModal();
       }},
      {"Dispersion grupal",
       [&](wxWindow* p) {
         dlgDispercionGrupal d(p, kSocio, nullptr, clave);
         EligeInicio(d.cbPrestamo, "GRP-01-000046-1");
         d.ShowModal();
       }},
      {"Deposito",
       [&](wxWindow* p) {
         dlgDepositoNormal d(p, kSocio, nullptr, clave);
         EligeInicio(d.cbContrato, "AH");
         d.txtCantidad->ChangeValue("1,234,567.89");
         d.ShowModal();
       }},
      {"Retiro",
       [&](wxWindow* p) {
         dlgRetiroi d(p, kSocio, nullptr, clave);
         EligeInicio(d.cbContrato, "AA");
         d.txtCantidad->ChangeValue("250,000.00");
         d.ShowModal();
       }},
      {"Inversion",
       [&](wxWindow* p) {
         dlgInversion d(p, kSocio, nullptr, clave);
         EligeInicio(d.cbContrato, "IN");
         d.ShowModal();
       }},
      {"Consulta de Haberes", [&](wxWindow* p) { dlgConsultaH d(p, kSocio); d.ShowModal(); }},
      {"Analitico de Haberes", [&](wxWindow* p) { dlgConsultaHD d(p, kSocio, "AH", ahorro); d.ShowModal(); }},
      {"Consulta de Saldos de Prestamos", [&](wxWindow* p) { dlgConsultaPR d(p, kSocio); d.ShowModal(); }},
      {"Tabla de amortizaciones", [&](wxWindow* p) { dlgTablaAbono d(p, prestamo); d.ShowModal(); }},
      {"Detalle Calculo",
       [&](wxWindow* p) { dlgDetalleCalculo d(p, prestamo, FechaAbono()); d.ShowModal(); }},
      {"Analitico de Prestamo", [&](wxWindow* p) { dlgConsultaPRD d(p, prestamo); d.ShowModal(); }},
      {"Analitico de prestamo grupal",
       [&](wxWindow* p) { dlgConsultaPRDGrupal d(p, prestamoGrupal); d.ShowModal(); }},
      // The investment, due since the end of its term.
      {"Procesar vencimientos", [&](wxWindow* p) { dlgProcesaInv d(p); d.ShowModal(); }},
      // The reports refreshed with F2 once on screen, where the desktop
      // keeps a window within the screen whatever size it asks for.
      {"Saldos de inversiones",
       [&](wxWindow* p) {
         InversionVigente();
         ActualizadoALaVista<dlgRSaldosInversiones>(p);
       }},
      // More folios than the detail shows at once: its vertical scroll bar
      // takes room, and still every column, "Total" too, shows with its
      // values at the window's opening size (its amount columns are as
      // wide as the day's amounts).
      {"Corte de caja",
       [&](wxWindow* p) {
         DepositoEnCaja(15);
         ActualizadoALaVista<dlgCorteCaja>(p);
       }},
      // As its menu item opens it: filled before it is first shown, with
      // those fifteen folios already in the day.
      {"Corte de caja al abrirse",
       [&](wxWindow* p) {
         dlgCorteCaja d(p);
         d.ShowModal();
       }},
  };
  std::vector<std::string> fallas;
  for (const Ventana& v : ventanas) {
    // Named apart from the same windows opened empty (and their pictures).
    auto f = Abre(std::string(v.nombre) + " con datos", [&] { v.abre(padre_); }, true);
    fallas.insert(fallas.end(), f.begin(), f.end());
  }
  EXPECT_TRUE(fallas.empty()) << Lista(fallas);
}

// The main window, once logged in.
class PantallaPrincipalTest : public ShellTest {};

TEST_F(PantallaPrincipalTest, TheMainWindowFitsTheScreen) {
  if (wxGetDisplaySize() != wxSize(kAnchoPantalla, kAltoPantalla)) GTEST_SKIP() << "otra pantalla";
  ModalRecorder hook;
  TopFrame* frame = AbreFrame(hook);
  ASSERT_TRUE(gConectado);
  Revisor r("Ventana principal");
  r.Revisa(frame);
  EXPECT_TRUE(r.fallas.empty()) << Lista(r.fallas);
  // The frame's own windows: the about box.
  std::vector<std::string> fallas = Abre("Acerca de", [frame] {
    wxCommandEvent e(wxEVT_MENU, kIdAcerca);
    frame->ProcessWindowEvent(e);
  });
  EXPECT_TRUE(fallas.empty()) << Lista(fallas);
  CierraFrame(frame);
}

}  // namespace
