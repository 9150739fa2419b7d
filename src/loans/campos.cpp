/*
 * Converts between what the loan windows hold and what their controls show: rates, dates and
 * members. The two date helpers form a chain, the day count ending in PonFechaPicker, which alone
 * writes to the picker. The member helpers fill the text fields with ChangeValue, which sends no
 * text event, so a lookup does not set off the fields' own handlers.
 */
#include "campos.h"

#include <algorithm>
#include <wx/datectrl.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "data/db.h"
#include "data/records/cliente.h"
#include "data/text.h"
#include "members/formulario.h"
#include "shell/busqueda.h"
#include "shell/controles.h"
#include "shell/session.h"

namespace {

// The room a window may take: never more than a 1366 x 768 screen leaves
// below a title bar.

}  // namespace

wxString TextoTasa(double v) {
  const std::string corta = FormatShortest(v);
  const size_t punto = corta.find('.');
  // Counts the digits after the point: 2.125 has three and is kept as it is, while 2.5 has one and
  // goes through the amount format to gain its second decimal.
  if (punto == std::string::npos || corta.size() - punto - 1 <= 2) return FormatAmountText(v);
  return wxString::FromAscii(corta.c_str());
}

double TasaDe(const wxTextCtrl* t) { return ParseRateChecked(t->GetValue()); }

bool SinCapturar(const wxTextCtrl* t) {
  const wxString v = MayusculasLatin1(t->GetValue());
  return v.IsEmpty() || v == "0";
}

bool PonFechaPicker(wxDatePickerCtrl* picker, const Fecha& fecha) {
  if (!fecha.IsValid() || fecha.anio < 1900 || fecha.anio > 9999) return false;
  // wxDateTime counts months from 0, so March, mes 3, is passed as 2.
  const wxDateTime d(static_cast<wxDateTime::wxDateTime_t>(fecha.dia), static_cast<wxDateTime::Month>(fecha.mes - 1),
                     fecha.anio);
  if (!d.IsValid()) return false;
  wxDateTime desde, hasta;
  if (picker->GetRange(&desde, &hasta)) {
    // The lower bound is cut to its day, so the first day allowed is accepted even when the range
    // carries a time.
    if (desde.IsValid() && d < desde.GetDateOnly()) return false;
    if (hasta.IsValid() && d > hasta) return false;
  }
  picker->SetValue(d);
  return true;
}

bool PonFechaMasDias(wxDatePickerCtrl* picker, const Fecha& desde, long long dias) {
  if (!desde.IsValid() || desde.anio < 1900) return false;
  // Beyond these no picker takes the day; the bounds also keep the count
  // far from the years below 100, which Fecha walks day by day.
  const long long atras = static_cast<long long>(desde.anio - 1800) * 366;
  // For a start in 2000 the lowest count is -(200 * 366) = -73200. Both limits also keep the cast
  // to int below from overflowing.
  if (dias < -atras || dias > 3000000) return false;
  return PonFechaPicker(picker, Fecha::AddDays(desde, static_cast<int>(dias)));
}

wxString NombreSocio(const Cliente& c) {
  if (c.personaid == 2) return c.razonsocial.Wx();
  wxString out;
  for (const char* parte : {c.paterno.c_str(), c.materno.c_str(), c.nombre.c_str()}) {
    // A part made only of blanks is skipped with its separator: "A ", "" and " B" give "A B".
    const wxString p = FromLatin1(parte).Trim().Trim(false);
    if (p.IsEmpty()) continue;
    if (!out.IsEmpty()) out += " ";
    out += p;
  }
  return out;
}

bool ClienteDeClave(const wxString& clave, wxTextCtrl* nombre, long& id, Echo eco) {
  if (ExecRead(Sql("SELECT * from fclientexclave('%s');", clave), eco) > 0) {
    id = CellInt(0, 0);
    // The name is copied out before ClearResult drops the result it is read from.
    const wxString encontrado = CellString(0, 1);
    ClearResult();
    nombre->ChangeValue(encontrado);
    return true;
  }
  ClearResult();
  nombre->ChangeValue("NO ENCONTRADO");
  // A key that names nobody leaves no member behind.
  id = 0;
  return false;
}

Cliente ClienteDeBusqueda(wxWindow* padre, wxTextCtrl* clave, wxTextCtrl* nombre) {
  {
    dlgBusqueda busqueda(padre);
    busqueda.ShowModal();
  }
  clave->ChangeValue(gClaveCliente);
  nombre->ChangeValue(gNombreCliente);
  Cliente elegido;
  elegido.LoadByClave(TrimRightCopy(ToLatin1(gClaveCliente).c_str()));
  return elegido;
}
