/*
 * Edits one guarantee in a working copy and puts it into the in-memory list gGarantias; the
 * database is only read here, for the borrower's contracts. The constructor builds the controls,
 * lists the contracts and, for a known key, shows a copy of the stored guarantee. The lists and
 * the appraisal date reach the working copy as the user changes them, the texts and amounts only
 * in OnGuardar. The loan is held by plain pointer and must outlive the window.
 */
#include "dlggarantia.h"

#include <wx/accel.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/msgdlg.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "buscadores.h"
#include "campos.h"
#include "data/catalogues.h"
#include "data/db.h"
#include "data/records/prestamo.h"
#include "data/text.h"
#include "members/formulario.h"
#include "members/listas.h"
#include "shell/controles.h"
#include "shell/imagenes.h"

namespace {

void Traza(const char* etiqueta, long long valor) { TraceLine(etiqueta + std::to_string(valor)); }

}  // namespace

// Builds the controls first and loads the data afterwards, because ListaContratos and Muestra
// write to the controls. Events are bound at the end, once the stored values are shown, so no
// handler of this class runs while the window is being filled.
dlgGarantia::dlgGarantia(wxWindow* parent, Prestamo* prestamoEditado, int cliente, int indiceEditado)
    : wxDialog(parent, wxID_ANY, "Garantia", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      prestamo(prestamoEditado),
      clienteId(cliente),
      indice(indiceEditado) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  barra = CreaBarra(this);
  barra->AddTool(kIdGuardar, " F10-Guardar", ImagenPrograma("tool_guardar"), " Guardar");
  barra->Realize();
  raiz->Add(barra, 0, wxEXPAND);

  auto* caja = new wxStaticBoxSizer(wxVERTICAL, this);
  wxWindow* m = caja->GetStaticBox();
  auto* rejilla = new wxFlexGridSizer(2, 0, 0);
  auto par = [&](const char* etiqueta, wxWindow* control) {
    rejilla->Add(new wxStaticText(m, 1000, wxString::FromUTF8(etiqueta)), 0,
                 wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 2);
    rejilla->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  };
  auto vacia = [&]() {
    rejilla->Add(new wxStaticText(m, 1000, wxEmptyString), 0, wxALL, 5);
    rejilla->Add(new wxStaticText(m, 1000, wxEmptyString), 0, wxALL, 5);
  };
  auto texto = [&](int maximo, int ch, long estilo = 0) {
    wxTextCtrl* t = CampoTexto(m, maximo, ch, estilo);
    t->SetId(kIdTexto);
    return t;
  };
  cbTipoGarantia = CreaLista(m, kIdTipoGarantia, 200);
  LlenaLista(cbTipoGarantia, Descripciones(gTiposGarantia));
  par("Tipo de Garantia:", cbTipoGarantia);
  txtNombrePropietario = texto(70, 71);
  par("Nombre Propietario:", txtNombrePropietario);
  txtUbicacion = texto(512, 71, wxTE_MULTILINE);
  txtUbicacion->SetMinSize(wxSize(AnchoCaracteres(71), 60));
  par("Ubicación del Inmueble:", txtUbicacion);
  txtNoTomo = texto(20, 21);
  par("No. Tomo:", txtNoTomo);
  txtNoRegistro = texto(20, 21);
  par("No. Registro:", txtNoRegistro);
  txtValorComercial = texto(20, 21, wxTE_RIGHT);
  par("Valor Comercial:", txtValorComercial);
  vacia();
  txtMarca = texto(20, 21);
  par("Marca:", txtMarca);
  txtTipo = texto(20, 21);
  par("Tipo:", txtTipo);
  txtModelo = texto(20, 21);
  par("Modelo:", txtModelo);
  txtValor = texto(kCaracteresImporte, kCaracteresImporte + 1, wxTE_RIGHT);
  par("Valor:", txtValor);
  txtNoSerie = texto(25, 26);
  par("No. Serie:", txtNoSerie);
  txtNoMotor = texto(25, 26);
  par("No. Motor:", txtNoMotor);
  txtNoPoliza = texto(25, 26);
  par("No. Póliza Seguro:", txtNoPoliza);
  vacia();
  dpFechaAvaluo = Fecha14(m, kIdFechaAvaluo);
  par("Fecha Avalúo:", dpFechaAvaluo);
  dpUltimoAvaluo = Fecha14(m, kIdUltimoAvaluo);
  par("Ultimo Avalúo:", dpUltimoAvaluo);
  vacia();
  cbContrato = CreaLista(m, kIdContrato, 200);
  par("Contrato:", cbContrato);
  caja->Add(rejilla, 0, wxALL, 2);
  raiz->Add(caja, 1, wxEXPAND | wxALL, 5);
  SetSizer(raiz);

  garantia.Reset();
  try {
    // The contracts come before Muestra, which looks up the guarantee's contract in the list this
    // call fills.
    ListaContratos();
    if (indice != -1) {
      Traza("buscando partida ", indice);
      auto it = gGarantias.find(indice);
      if (it != gGarantias.end()) {
        garantia.CopyFrom(it->second);
        edicion = true;
        Muestra();
      } else {
        // A key that is not in the list turns the edit into a new guarantee: edicion stays false
        // and OnGuardar takes a fresh key.
        indice = -1;
      }
    }
  } catch (const AppError& e) {
    RollbackTransaction();
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
  }

  wxAcceleratorEntry teclas[1];
  // F10 sends the same menu id as the toolbar button, so the one binding of OnGuardar below serves
  // both.
  teclas[0].Set(wxACCEL_NORMAL, WXK_F10, kIdGuardar);
  SetAcceleratorTable(wxAcceleratorTable(1, teclas));
  Bind(wxEVT_MENU, &dlgGarantia::OnGuardar, this, kIdGuardar);
  Bind(wxEVT_COMBOBOX, &dlgGarantia::OnTipoGarantia, this, kIdTipoGarantia);
  Bind(wxEVT_DATE_CHANGED, &dlgGarantia::OnFechaAvaluo, this, kIdFechaAvaluo);
  Bind(wxEVT_COMBOBOX, &dlgGarantia::OnContrato, this, kIdContrato);
  AjustaAPantalla(this);
}

// Fills contratos and the visible texts in the same loop, so position n of the list stands for the
// contract id contratos[n]; OnContrato and Muestra rely on that. No rows leave both empty.
void dlgGarantia::ListaContratos() {
  contratos.clear();
  std::vector<wxString> textos;
  const int filas = ExecRead(Sql("SELECT * from scontratoxclientegar(%li);", clienteId), Echo::Bare);
  for (int r = 0; r < filas; ++r) {
    contratos.push_back(CellInt(r, 0));
    textos.push_back(CellString(r, 3) + " " + wxString::Format("%06li", static_cast<long>(CellInt(r, 8))));
  }
  ClearResult();
  LlenaLista(cbContrato, textos);
}

void dlgGarantia::Muestra() {
  const Garantia& g = garantia;
  {
    auto tipo = BuscaTipoGarantia(g.tipogarantiaid);
    MuestraEnLista(cbTipoGarantia, tipo == gTiposGarantia.end() ? wxString() : tipo->second.descripcion.Wx());
  }
  txtNombrePropietario->ChangeValue(g.nombrepropietario.Wx());
  txtUbicacion->ChangeValue(g.ubicacion.Wx());
  txtNoTomo->ChangeValue(g.notomo.Wx());
  txtNoRegistro->ChangeValue(g.noregistro.Wx());
  txtValorComercial->ChangeValue(FormatAmountText(g.valorcomercial));
  txtMarca->ChangeValue(g.marca.Wx());
  txtTipo->ChangeValue(g.tipo.Wx());
  txtModelo->ChangeValue(wxString::Format("%i", g.modelo));
  txtValor->ChangeValue(FormatAmountText(g.valor));
  txtNoSerie->ChangeValue(g.noserie.Wx());
  txtNoMotor->ChangeValue(g.nomotor.Wx());
  txtNoPoliza->ChangeValue(g.nopoliza.Wx());
  PonFechaPicker(dpFechaAvaluo, g.fechaavaluo);
  PonFechaPicker(dpUltimoAvaluo, g.ultimoavaluo);
  // Contract id 0 means no contract, so nothing is selected for it. An id that is not among the
  // borrower's listed contracts selects nothing either, yet it stays in the working copy until
  // OnContrato replaces it.
  for (size_t i = 0; i < contratos.size(); ++i)
    if (g.contratoid != 0 && contratos[i] == g.contratoid) cbContrato->SetSelection(static_cast<int>(i));
}

void dlgGarantia::OnTipoGarantia(wxCommandEvent& event) {
  Traza("", event.GetInt());
  // The list was filled from gTiposGarantia, so the selected position finds the entry there;
  // without one there is nothing to store.
  const Item50* t = Enesimo(gTiposGarantia, cbTipoGarantia->GetSelection());
  if (!t) return;
  Traza("Tipo garantia ", t->id);
  garantia.Set(garantia.tipogarantiaid, t->id);
}

void dlgGarantia::OnFechaAvaluo(wxDateEvent&) { garantia.SetFechaAvaluo(FechaDe(dpFechaAvaluo)); }

void dlgGarantia::OnContrato(wxCommandEvent& event) {
  Traza("", event.GetInt());
  const int n = cbContrato->GetSelection();
  // GetSelection gives -1 when nothing is selected, which must not reach the vector as an index.
  if (n < 0 || n >= static_cast<int>(contratos.size())) return;
  Traza("Contrato ", contratos[n]);
  garantia.Set(garantia.contratoid, contratos[n]);
}

// EndModal may be called only on a dialog shown with ShowModal; shown any other way, the window is
// just hidden.
void dlgGarantia::Cierra() {
  if (IsModal())
    EndModal(wxID_OK);
  else
    Hide();
}

void dlgGarantia::OnGuardar(wxCommandEvent&) {
  if (wxMessageBox("Registrar ?", "Pregunta", wxYES_NO | wxYES_DEFAULT | wxICON_QUESTION, this) != wxYES) return;
  TraceLine("Guardando ");
  // g is the working copy itself: fields set before a failed reading below keep their new values
  // there, while gGarantias and the loan stay untouched.
  Garantia& g = garantia;
  g.SetNombrePropietario(Mayusculas(txtNombrePropietario));
  g.SetUbicacion(Mayusculas(txtUbicacion));
  g.SetNoTomo(Mayusculas(txtNoTomo));
  g.SetNoRegistro(Mayusculas(txtNoRegistro));
  g.SetMarca(Mayusculas(txtMarca));
  g.SetTipo(Mayusculas(txtTipo));
  g.SetNoSerie(Mayusculas(txtNoSerie));
  g.SetNoMotor(Mayusculas(txtNoMotor));
  g.SetNoPoliza(Mayusculas(txtNoPoliza));
  try {
    g.Set(g.valorcomercial, ImporteDe(txtValorComercial));
    g.Set(g.modelo, Entero(txtModelo));
    g.Set(g.valor, ImporteDe(txtValor));
    g.SetFechaAvaluo(FechaDe(dpFechaAvaluo));
    g.SetUltimoAvaluo(FechaDe(dpUltimoAvaluo));
  } catch (const AppError& e) {
    // Nothing goes to the loan's guarantees; the window keeps what was typed.
    wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, this);
    return;
  }
  int clave;
  if (edicion) {
    Traza("Edicion actualizando partida ", indice);
    // An edit that changed nothing does not mark the loan for saving, although the entry is still
    // rewritten.
    if (g.modified) {
      prestamo->modified = true;
      TraceLine("si hubo cambios");
    }
    gGarantias.erase(indice);
    clave = indice;
  } else {
    Traza("insertando garantia al prestamo ", static_cast<long long>(gGarantias.size()));
    prestamo->modified = true;
    // The count serves as the next key: with entries 0, 1 and 2 the new one gets 3. This holds
    // while the keys run from 0 without gaps.
    clave = static_cast<int>(gGarantias.size());
  }
  gGarantias[clave].CopyFrom(g);
  Cierra();
}
