/*
 * Keeps a combo of chart accounts in step with a vector of account numbers: the entry at position
 * k stands for `numeros[k]`, so a choice is read by position and never parsed out of the entry's
 * text. Filling clears and rebuilds both sides; showing an account the vector lacks appends to
 * both. The account search touches neither and gets its result through the global gCuentaContable.
 */
#include "cuentas_lista.h"

#include <wx/odcombo.h>

#include "busqueda_cuenta.h"
#include "data/records/catalogo.h"
#include "data/text.h"
#include "session.h"

std::string SinBlancosFinales(const char* texto) { return TrimRightCopy(texto ? texto : ""); }

void LlenaListaCuentas(wxOwnerDrawnComboBox* lista, std::vector<std::string>& numeros) {
  wxArrayString textos;
  numeros.clear();
  for (const auto& e : gCatalogo) {
    const std::string numero = SinBlancosFinales(e.first.c_str());
    // Skipped before either side grows, so that positions still match.
    if (numero.empty()) continue;
    numeros.push_back(numero);
    textos.Add(FromLatin1(numero) + " " + e.second.nombre.Wx().Left(40));
  }
  lista->Clear();
  lista->Append(textos);
}

void SeleccionaEnLista(wxOwnerDrawnComboBox* lista, int posicion) {
  if (posicion >= 0 && posicion < static_cast<int>(lista->GetCount())) {
    lista->SetSelection(posicion);
  } else {
    lista->SetSelection(wxNOT_FOUND);
    lista->SetValue(wxEmptyString);
  }
}

std::string CuentaDeLista(const wxOwnerDrawnComboBox* lista, const std::vector<std::string>& numeros) {
  const int n = lista->GetSelection();
  if (n < 0 || n >= static_cast<int>(numeros.size())) return std::string();
  return numeros[static_cast<size_t>(n)];
}

void MuestraCuentaEnLista(wxOwnerDrawnComboBox* lista, std::vector<std::string>& numeros,
                          const std::string& cuenta) {
  const std::string numero = SinBlancosFinales(cuenta.c_str());
  if (numero.empty()) {
    SeleccionaEnLista(lista, -1);
    return;
  }
  for (size_t k = 0; k < numeros.size(); ++k)
    if (numeros[k] == numero) {
      lista->SetSelection(static_cast<int>(k));
      return;
    }
  // Added to both sides, so showing the same account again finds it in the loop above and adds no
  // second entry.
  numeros.push_back(numero);
  lista->Append(FromLatin1(numero) + wxString::FromUTF8(" (no está en el catálogo)"));
  lista->SetSelection(static_cast<int>(numeros.size() - 1));
}

std::string BuscaCuentaContable(wxWindow* padre) {
  const wxString anterior = gCuentaContable;
  // Emptied first so that a search closed without a choice can be told from one that took the same
  // account again.
  gCuentaContable.clear();
  {
    dlgBusquedaCuenta busqueda(padre);
    busqueda.ShowModal();
  }
  const std::string numero = SinBlancosFinales(ToLatin1(gCuentaContable).c_str());
  if (numero.empty()) gCuentaContable = anterior;
  return numero;
}
