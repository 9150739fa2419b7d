// "Movimiento de Poliza": one line of the journal entry being edited, new
// or taken from the working list gMoviPolizas by its position among the
// lines not flagged deleted. The save changes only the working list and
// the caller's entry's modified flag; the lines reach the database when
// the caller saves the entry. Attaching and deleting the line's XML and
// PDF files act on the database at once, for a line already stored.
#pragma once

#include <wx/dialog.h>

#include "data/records/poliza.h"

class wxOwnerDrawnComboBox;
class wxTextCtrl;
class wxToolBar;

class dlgMoviPoliza : public wxDialog {
 public:
  // row: -1 for a new line, otherwise its position among the lines of
  // gMoviPolizas not flagged deleted (the row of the callers' grids).
  dlgMoviPoliza(wxWindow* parent, Poliza* poliza, long row);

  enum {
    kIdEtiqueta = 10004, kIdCuentaLista = 10005, kIdProveedor = 10006, kIdGuardar = 10007,
    kIdCapturarXml = 10008, kIdCapturarPdf = 10009, kIdBorrarPdf = 10010, kIdBorrarXml = 10011,
    kIdConsultarPdf = 10012, kIdConsultarXml = 10013, kIdCargo = 10014, kIdAbono = 10015,
    kIdBuscar = 10016, kIdCuentaTexto = 10017, kIdNombre = 10018, kIdSucursal = 10019
  };

  Poliza* poliza;
  long renglon;
  int clave = -1;       // the line's key in gMoviPolizas; -1 for a new line
  bool existente = false;
  MoviPoliza linea;     // the working copy

  wxToolBar* barra = nullptr;
  wxOwnerDrawnComboBox* cbSucursal = nullptr;
  wxTextCtrl* txtCuenta = nullptr;
  wxOwnerDrawnComboBox* cbCuenta = nullptr;
  wxTextCtrl* txtNombre = nullptr;
  wxTextCtrl* txtCargo = nullptr;
  wxTextCtrl* txtAbono = nullptr;
  wxTextCtrl* txtReferencia = nullptr;
  wxTextCtrl* txtConcepto = nullptr;
  wxOwnerDrawnComboBox* cbProveedor = nullptr;
  wxTextCtrl* txtFolio = nullptr;
  wxOwnerDrawnComboBox* cbTipoPago = nullptr;
  wxOwnerDrawnComboBox* cbMetodoPago = nullptr;

  void OnGuardar(wxCommandEvent& event);
  void OnBuscarCuenta(wxCommandEvent& event);
  void OnCapturarPdf(wxCommandEvent& event);
  void OnCapturarXml(wxCommandEvent& event);
  void OnBorrarPdf(wxCommandEvent& event);
  void OnBorrarXml(wxCommandEvent& event);
  void OnConsultarPdf(wxCommandEvent& event);
  void OnConsultarXml(wxCommandEvent& event);
  void OnCargoChanged(wxCommandEvent& event);
  void OnAbonoChanged(wxCommandEvent& event);
  void OnCuentaText(wxCommandEvent& event);
  void OnCuentaSelected(wxCommandEvent& event);
  void OnProveedorSelected(wxCommandEvent& event);
  void OnSucursalSelected(wxCommandEvent& event);

  // The key of the line at `row` among the lines not flagged deleted, in
  // key order; -1 when there is none.
  static int ClaveDePosicion(long row);

 private:
  void Construye();
  void Muestra();
  void Guarda();
  void Captura(bool pdf);
  void Borra(bool pdf);
};
