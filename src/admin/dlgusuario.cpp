/*
 * Edits one user and the modules that user may open, with one page of permissions per menu. The
 * permissions live in the shared gPermisosUsuario, not in `usuario`: the pages are filled from it,
 * and OnGuardar reads the ticks back into it before writing. For a new user the pages stay empty
 * until a department is chosen, which sets the default ticks. A save also refreshes gUsuarios and
 * gUsuariosPorNombre, so the window has to restore the shared permissions when a save is refused
 * or fails.
 */
#include "dlgusuario.h"

#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "data/catalogues.h"
#include "data/db.h"
#include "data/records/catalogo.h"
#include "data/records/cliente.h"
#include "data/text.h"
#include "marco_editor.h"
#include "members/formulario.h"
#include "shell/busqueda.h"
#include "shell/controles.h"
#include "shell/help.h"
#include "shell/iconos.h"
#include "shell/session.h"
#include "table/table_control.h"

namespace {

// "Cambio de password", the one option every user holds.
constexpr int kModuloCambioPassword = 108;


wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

const wxColour kGris(180, 180, 180);
const wxColour kAzul(0, 0, 150);

// A number the window shows and never lets the user change.
wxTextCtrl* Numero(wxWindow* padre) {
  wxTextCtrl* t = CampoTexto(padre, 10, 11, wxTE_RIGHT | wxTE_READONLY, &kGris);
  t->SetForegroundColour(kAzul);
  return t;
}

// The same box open to typing, as the fields the user fills.
void Captura(wxTextCtrl* t) {
  // Undoes the look and the read-only state set by Numero; the null colour returns the text to the
  // default one.
  t->SetEditable(true);
  t->SetBackgroundColour(kColorCaptura);
  t->SetForegroundColour(wxNullColour);
}

// An account as the account list shows it: its number, one blank and the
// first 40 characters of its name.
wxString TextoCuenta(const std::string& numero, const Catalogo& c) {
  // OnCuenta takes the account back as the text before the first blank, so the number has to be
  // trimmed and the separator must stay a blank.
  return FromLatin1(TrimRightCopy(numero.c_str())) + " " + c.nombre.Wx().Left(40);
}

// FillPermisos writes and ReadPermisos reads these columns by position: 0 is the module number, 2
// the tick. Moving a column means changing both.
std::vector<TableColumn> ColumnasPermisos() {
  TableColumn clave("Clave", 100), nombre("Nombre", 570), marca("*", 100, CellKind::Check);
  return {clave, nombre, marca};
}

}  // namespace

// Paired by index with kTitulos: the page at index i shows menu kMenus[i] under kTitulos[i]. The
// numbers are not consecutive, so the last page, index 8, shows menu 11.
const int dlgUsuario::kMenus[kPaginas] = {1, 2, 3, 4, 5, 6, 7, 8, 11};
const char* const dlgUsuario::kTitulos[kPaginas] = {"     Inicio",  "Promoción", "Caja",
                                                     "Tesoreria",    "Prestamos", "Contabilidad",
                                                     "Inversiones", "Cobranza",  "Prevención"};

// Builds the window, then takes one of two paths: -1 prepares a new user, any other value loads
// the user at that position of gUsuarios. Both report failure through NoAbre and `abierto`, as the
// window cannot be used without a serie or without its permissions.
dlgUsuario::dlgUsuario(wxWindow* parent, int posicion)
    : wxDialog(parent, wxID_ANY, "Usuario", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  usuario.Reset();
  MarcoEditor m(this, 4, kIdGuardar, true);
  wxWindow* marco = m.marco();
  cbSucursal = m.Par("Sucursal:", CreaLista(marco, kIdSucursal, 300));
  txtClave = CampoTexto(marco, 20, 21);
  m.Etiqueta("   Clave:");
  m.Control(ConBarra(txtClave, BarraDeUno(marco, kIdBuscar, "", HerramientaBuscar(), "Buscar")));
  cbDepartamento = m.Par("Departamento:", CreaLista(marco, kIdDepartamento, 300));
  cbCuenta = m.Par("   Cuenta:", CreaLista(marco, kIdCuenta, 300));
  txtUsuario = m.Par("Usuario:", TextoCaptura(marco, 20, 21));
  txtPassword = m.Par("   Password:", TextoCaptura(marco, 35, 30, wxTE_PASSWORD));
  txtNombre = m.Par("Nombre:", TextoCaptura(marco, 80, 31));
  m.FinDeFila();
  txtFolio = m.Par("Folio:", Numero(marco));
  txtSerie = m.Par("  Serie:", Numero(marco));
  txtFactura = m.Par("Factura :", Numero(marco));
  dpFecha = m.Par("Ultimo Cambio Password:", Fecha14(marco, kIdFecha));
  // Shown but not open to change; OnGuardar still reads the date back from it.
  dpFecha->Disable();
  chkActivo = m.Par("Activo:", new wxCheckBox(marco, kIdEtiqueta, ""));

  libro = m.libro();
  for (int i = 0; i < kPaginas; ++i) {
    auto* pagina = new wxPanel(libro, wxID_ANY);
    auto* s = new wxBoxSizer(wxVERTICAL);
    tablas[i] = new TableControl(pagina, wxID_ANY, wxSize(800, 300), ColumnasPermisos());
    s->Add(tablas[i], 1, wxEXPAND);
    pagina->SetSizer(s);
    libro->AddPage(pagina, U(kTitulos[i]), i == 0);
    tablas[i]->Bind(wxEVT_GRID_CELL_LEFT_CLICK, [](wxGridEvent& e) {
      TraceLine("Renglon " + std::to_string(e.GetRow()));
      TraceLine("Columna " + std::to_string(e.GetCol()));
      // Lets the grid go on with its own handling of the click; without it the handler would
      // swallow the click after tracing it.
      e.Skip();
    });
  }

  LlenaLista(cbSucursal, Textos(gSucursales, [](const Sucursal& s) { return s.nombre.c_str(); }));
  LlenaLista(cbDepartamento, Descripciones(gDepartamentos));
  {
    std::vector<wxString> cuentas;
    cuentas.reserve(gCatalogo.size());
    for (const auto& c : gCatalogo) cuentas.push_back(TextoCuenta(c.first, c.second));
    LlenaLista(cbCuenta, cuentas);
    ListaAlContenido(cbCuenta);
  }

  m.Termina(kIdAyuda);
  {
    // Setting a table replaces any earlier one on the window, so F10 and F1 are listed again
    // beside F3.
    wxAcceleratorEntry teclas[3];
    teclas[0].Set(wxACCEL_NORMAL, WXK_F10, kIdGuardar);
    teclas[1].Set(wxACCEL_NORMAL, WXK_F1, kIdAyuda);
    teclas[2].Set(wxACCEL_NORMAL, WXK_F3, kIdBuscar);
    SetAcceleratorTable(wxAcceleratorTable(3, teclas));
  }
  Bind(wxEVT_MENU, &dlgUsuario::OnGuardar, this, kIdGuardar);
  Bind(wxEVT_MENU, &dlgUsuario::OnBuscar, this, kIdBuscar);
  Bind(wxEVT_MENU, [](wxCommandEvent&) { ShowHelpSection(13); }, kIdAyuda);
  Bind(wxEVT_COMBOBOX, &dlgUsuario::OnSucursal, this, kIdSucursal);
  Bind(wxEVT_COMBOBOX, &dlgUsuario::OnDepartamento, this, kIdDepartamento);
  Bind(wxEVT_COMBOBOX, &dlgUsuario::OnCuenta, this, kIdCuenta);
  Bind(wxEVT_DATE_CHANGED, &dlgUsuario::OnFechaCambioPassword, this, kIdFecha);
  txtNombre->SetFocus();

  if (posicion == -1) {
    usuario.Reset();
    usuario.isNew = true;
    // Only the modules this window shows are written for a new user.
    gPermisosUsuario.clear();
    try {
      // A missing serie is thrown as an error so that it shares the failure path of a failed
      // query.
      usuario.NextSerie();
      if (usuario.seriesiguiente.empty()) throw AppError("No hay una serie libre para el usuario nuevo");
    } catch (const AppError& e) {
      RollbackTransaction();
      abierto = false;
      NoAbre(parent, e.Message());
      return;
    }
    // Has to be set before a department is chosen, because FillPermisos stamps this serie on each
    // permission it creates.
    usuario.SetSerie(usuario.seriesiguiente.c_str());
    txtSerie->ChangeValue(usuario.serie.Wx());
    // A new user's receipt and invoice counters start at the numbers typed
    // here; an existing user's are drawn by the cash desk and the invoices
    // only, and saving the user never writes them.
    Captura(txtFolio);
    Captura(txtFactura);
    MuestraEnLista(cbSucursal, MayusculasLatin1(gNombreSucursal));
    usuario.Set(usuario.sucursalid, static_cast<int>(gSucursalId));
    TraceLine("SucursalID " + std::to_string(usuario.sucursalid));
    // The permission pages are still empty at this point; OnDepartamento fills them.
    return;
  }
  const Usuario* u = Enesimo(gUsuarios, posicion);
  if (!u) {
    abierto = false;
    NoAbre(parent, wxString::Format("No existe el registro %d", posicion));
    return;
  }
  usuario.CopyFrom(*u);
  // The editor works without the stored password, and the password box starts empty.
  usuario.password.Clear();
  usuario.ClearFlags();
  TraceLine(std::string("Usuario ") + usuario.nombre.c_str());
  TraceLine("SucursalID =" + std::to_string(usuario.sucursalid));
  try {
    // Must come before Muestra, which fills the pages from gPermisosUsuario.
    usuario.LoadPermisos();
    Muestra();
  } catch (const AppError& e) {
    abierto = false;
    NoAbre(parent, e.Message());
  }
}

dlgUsuario::~dlgUsuario() = default;

int dlgUsuario::ShowModal() { return abierto ? wxDialog::ShowModal() : wxID_CANCEL; }

// Shows a stored user. The login and the department are closed to change here: OnGuardar takes the
// login only for a new user, and choosing a department is what gives a new user its default
// permissions.
void dlgUsuario::Muestra() {
  txtUsuario->Disable();
  auto s = gSucursales.find(usuario.sucursalid);
  MuestraEnLista(cbSucursal, s == gSucursales.end() ? wxString() : s->second.nombre.Wx());
  MuestraEnLista(cbDepartamento, Descripcion(gDepartamentos, usuario.departamentoid));
  const std::string numero = TrimRightCopy(usuario.cuenta.c_str());
  // Blanked first, so an account missing from gCatalogo shows as empty. The record keeps its
  // account, which changes only when one is picked.
  cbCuenta->SetValue(wxString());
  for (const auto& c : gCatalogo)
    if (TrimRightCopy(c.first.c_str()) == numero) {
      MuestraEnLista(cbCuenta, TextoCuenta(c.first, c.second));
      break;
    }
  txtClave->ChangeValue(wxString());
  // An id below 1 means no linked client, and the key box stays blank. Otherwise the key is looked
  // up, as the user record holds just the id.
  if (usuario.clienteid >= 1) {
    if (ExecRead(Sql("select * from fbuscaclavecliente(%li)", static_cast<long>(usuario.clienteid)),
                 Echo::Bare) > 0)
      txtClave->ChangeValue(FromLatin1(CellText(0, 0)));
    ClearResult();
  }
  txtUsuario->ChangeValue(usuario.usuarioid.Wx());
  txtNombre->ChangeValue(usuario.nombre.Wx());
  txtFolio->ChangeValue(wxString::Format("%i", usuario.folio));
  txtSerie->ChangeValue(usuario.serie.Wx());
  txtFactura->ChangeValue(wxString::Format("%i", usuario.factura));
  PonFecha(dpFecha, usuario.fechacambiopassword);
  chkActivo->SetValue(usuario.activo);
  txtPassword->ChangeValue(wxString());
  // false: the ticks come from the user's own permissions and not from the department's defaults.
  LlenaPaginas(false, usuario.departamentoid);
  cbDepartamento->Disable();
}

void dlgUsuario::LlenaPaginas(bool nuevo, int departamento) {
  for (int i = 0; i < kPaginas; ++i) FillPermisos(tablas[i], nuevo, kMenus[i], departamento);
}

// Fills one page with the modules of one menu. For a new user it walks gModulos, sets default
// ticks and creates the matching permissions; for a stored one it shows what gPermisosUsuario
// holds, so a module without a permission gets no row.
void dlgUsuario::FillPermisos(TableControl* tabla, bool nuevo, int menu, int departamento) {
  TraceLine("Llega aqui");
  TableModel& modelo = tabla->Model();
  modelo.Empty();
  if (nuevo) {
    for (const auto& [numero, modulo] : gModulos) {
      if (modulo.menu != menu) continue;
      // Every user may change its own password, whatever its department.
      const int valor = modulo.departamentoid == departamento || numero == kModuloCambioPassword ? 1 : 0;
      modelo.AddRow({wxString::Format("%i", numero), modulo.nombre.Wx(), valor ? "1" : "0"});
      // A permission already in the list is not replaced. This is why the constructor empties the
      // list for a new user: entries left from another user would be kept.
      if (gPermisosUsuario.count(numero)) continue;
      PermisoModulo p;
      // Id 0 together with both flags marks a permission that is not stored yet and has to be
      // written.
      p.permisomoduloid = 0;
      p.SetSerie(usuario.serie.c_str());
      p.moduloid = numero;
      p.valor = valor;
      p.isNew = true;
      p.modified = true;
      gPermisosUsuario.emplace(numero, p);
    }
  } else {
    for (const auto& [numero, permiso] : gPermisosUsuario) {
      auto m = gModulos.find(permiso.moduloid);
      // Skips a permission whose module is no longer in gModulos, as well as those of other menus.
      if (m == gModulos.end() || m->second.menu != menu) continue;
      modelo.AddRow({wxString::Format("%i", permiso.moduloid), m->second.nombre.Wx(), permiso.valor > 0 ? "1" : "0"});
    }
  }
  tabla->ForceRefresh();
}

// Carries the ticks of one page into gPermisosUsuario. Rows are matched by the module number in
// column 0, so the list has to be keyed by that number; a row without an entry is passed over.
void dlgUsuario::ReadPermisos(TableControl* tabla) {
  const TableModel& modelo = tabla->Model();
  for (int r = 0; r < modelo.RowCount(); ++r) {
    auto it = gPermisosUsuario.find(static_cast<int>(modelo.Integer(r, 0)));
    if (it == gPermisosUsuario.end()) continue;
    it->second.SetValor(modelo.Checked(r, 2) ? 1 : 0);
  }
}

void dlgUsuario::OnSucursal(wxCommandEvent&) {
  const Sucursal* s = Enesimo(gSucursales, cbSucursal->GetSelection());
  if (!s) return;
  usuario.Set(usuario.sucursalid, s->sucursalid);
  TraceLine("Sucursal " + std::to_string(usuario.sucursalid));
}

// Stores the department and fills the pages with its defaults. The list is then locked, because
// FillPermisos keeps the permissions already created and a second choice would not rebuild them.
void dlgUsuario::OnDepartamento(wxCommandEvent&) {
  const Item50* d = Enesimo(gDepartamentos, cbDepartamento->GetSelection());
  if (!d) return;
  usuario.Set(usuario.departamentoid, d->id);
  TraceLine("Departamento " + std::to_string(usuario.departamentoid));
  LlenaPaginas(usuario.isNew, usuario.departamentoid);
  cbDepartamento->Disable();
}

void dlgUsuario::OnCuenta(wxCommandEvent&) {
  const wxString texto = cbCuenta->GetValue();
  // Takes the number back out of the text built by TextoCuenta: "1101 Caja" gives "1101".
  usuario.SetCuenta(texto.BeforeFirst(' '));
  TraceLine(std::string("Cuenta ") + usuario.cuenta.c_str());
}

void dlgUsuario::OnFechaCambioPassword(wxDateEvent&) { usuario.SetFechaCambioPassword(FechaDe(dpFecha)); }

// First tries the key typed. If a client has it, the key goes back to the box in upper case and no
// window opens; with an empty or unknown key the search window is shown.
void dlgUsuario::OnBuscar(wxCommandEvent&) {
  TraceLine("Busca cliente");
  const wxString clave = MayusculasLatin1(txtClave->GetValue());
  TraceLine(ToLatin1(clave));
  try {
    if (!clave.IsEmpty()) {
      TraceLine("Buscar cliente en base a la captura ");
      const int filas = ExecRead(Sql("SELECT * from fclientexclave('%s');", clave), Echo::Bare);
      // Only the row count is needed, so the result is released before the search window can run
      // queries of its own.
      ClearResult();
      if (filas > 0) {
        txtClave->ChangeValue(clave);
        return;
      }
    }
    TraceLine("Presentar dialogo y seleccionar ");
    // Emptied first, so a client picked in an earlier search cannot be taken for the choice of
    // this one.
    gClaveCliente.clear();
    {
      dlgBusqueda busqueda(this);
      busqueda.ShowModal();
    }
    txtClave->ChangeValue(gClaveCliente);
  } catch (const AppError& e) {
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
  }
}

// Collects the controls and the ticks, validates, asks and writes, then brings the shared lists up
// to date. Since reading the ticks already changes gPermisosUsuario, both ways out without a save
// put it back.
void dlgUsuario::OnGuardar(wxCommandEvent&) {
  TraceLine(std::to_string(gTotalesCatalogo[kTotalUsuarios]));
  // What a failed save gives back: the record and its permissions as they
  // were, so that a retry writes everything again.
  const Usuario antes = usuario;
  const WorkingList<PermisoModulo> permisosAntes = gPermisosUsuario;
  try {
    // The login is saved in lower case, as the login window looks for it.
    if (usuario.isNew) usuario.SetUsuarioId(TextoLimitado(txtUsuario, 20).Lower());
    usuario.SetNombre(TextoLimitado(txtNombre, 80));
    if (usuario.isNew) {
      usuario.Set(usuario.folio, Entero(txtFolio));
      usuario.Set(usuario.factura, Entero(txtFactura));
    }
    usuario.SetSerie(ToLatin1(MayusculasLatin1(txtSerie->GetValue())));
    usuario.SetPassword(txtPassword->GetValue());
    usuario.SetFechaCambioPassword(FechaDe(dpFecha));
    usuario.Set(usuario.activo, chkActivo->GetValue());
    // Upper case and without blanks at either end, so " ab12 " is looked up as "AB12".
    const wxString clave = MayusculasLatin1(txtClave->GetValue()).Trim().Trim(false);
    int clienteid = 0;
    if (!clave.IsEmpty()) {
      Cliente c;
      c.Reset();
      c.LoadByClave(clave);
      // An empty key, or one that finds no client, leaves 0, which Muestra treats as no linked
      // client.
      if (!c.isNew) clienteid = c.clienteid;
    }
    usuario.Set(usuario.clienteid, clienteid);
    // Has to run before the write, as the ticks exist only in the tables until now.
    for (TableControl* t : tablas) ReadPermisos(t);
    // Set by hand because a change of ticks alone touches no field of the user and would not mark
    // the record as changed.
    usuario.modified = true;
    usuario.Validate();
    if (!ConfirmaRegistro(this)) {
      // Undoes ReadPermisos. The ticks themselves stay in the tables and are read again at the
      // next save.
      gPermisosUsuario = permisosAntes;
      return;
    }
    const bool nuevo = usuario.isNew;
    if (nuevo)
      usuario.Insert();
    else
      usuario.Update();
    // The shared lists receive a copy without password and flags; the editor's own record is left
    // alone.
    Usuario guardado = usuario;
    guardado.password.Clear();
    guardado.ClearFlags();
    if (nuevo) {
      ++gTotalesCatalogo[kTotalUsuarios];
    } else {
      auto it = gUsuarios.find(guardado.serie.c_str());
      if (it != gUsuarios.end()) {
        TraceLine("Encontrado");
        // Removed under the old name, since the user may have been renamed and the former entry
        // would otherwise remain. It must precede the next erase, after which `it` is no longer
        // valid.
        gUsuariosPorNombre.erase(it->second.nombre.c_str());
        gUsuarios.erase(it);
      }
    }
    // The same user is kept in two lists, by serie and by name, and both have to be written
    // together.
    gUsuarios[guardado.serie.c_str()] = guardado;
    gUsuariosPorNombre[guardado.nombre.c_str()] = guardado;
    Close(true);
  } catch (const AppError& e) {
    // The values typed stay in the record; only what the save changed goes back.
    usuario.isNew = antes.isNew;
    gPermisosUsuario = permisosAntes;
    ErrorDeEditor(this, e.Message());
  }
}
