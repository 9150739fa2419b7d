// "Simulador de productos": what a loan ("     Colocación") or a term deposit
// ("Captación") would look like for a prospective member. The database
// computes both schedules (fsimuladorprestamo, fsimuladorcaptacion) and
// their describing texts; the window sends the inputs, shows the rows and
// prints them: a PDF and a "|" file of each schedule, and the loan
// simulation composed by the database ("PDF AHORRO").
//
// The loan calls send the payment condition's id (0 when none is chosen)
// and the rate with every digit typed. A refresh the server refuses shows
// its sentence in an "Error" box and empties that page; a PDF whose header
// query returns nothing says so and writes no file.
#pragma once

#include <vector>
#include <wx/arrstr.h>
#include <wx/dialog.h>

#include "data/db.h"
#include "data/fecha.h"

class TableControl;
class wxDatePickerCtrl;
class wxDateEvent;
class wxNotebook;
class wxOwnerDrawnComboBox;
class wxTextCtrl;
class wxToolBar;

class dlgSimuladorProductosGrid : public wxDialog {
 public:
  explicit dlgSimuladorProductosGrid(wxWindow* parent);

  enum {
    kIdTexto = 10004, kIdPdfColocacion = 10005, kIdCsvColocacion = 10006,
    kIdActualizarColocacion = 10007, kIdPdfCaptacion = 10008, kIdCsvCaptacion = 10009,
    kIdActualizarCaptacion = 10010, kIdTipoPrestamo = 10011, kIdTipoMovimiento = 10012,
    kIdFechaEntrega = 10013, kIdFechaPrimerPago = 10014, kIdFechaDeposito = 10015,
    kIdSucursal = 10016, kIdPromotor = 10017, kIdAyuda = 10018, kIdCondicionPago = 10019,
    kIdAmortizaciones = 10020, kIdPeriodoDias = 10021, kIdTasa = 10022, kIdPdfAhorro = 10023,
    kIdTeclaF2 = 10024  // the F2 key: the refresh of the page in view
  };

  wxOwnerDrawnComboBox* cbSucursal = nullptr;
  wxOwnerDrawnComboBox* cbPromotor = nullptr;
  wxTextCtrl* txtNombre = nullptr;
  wxTextCtrl* txtMonto = nullptr;
  wxNotebook* libro = nullptr;

  wxOwnerDrawnComboBox* cbTipoPrestamo = nullptr;
  wxOwnerDrawnComboBox* cbCondicionPago = nullptr;
  wxTextCtrl* txtAmortizaciones = nullptr;
  wxTextCtrl* txtPeriodoDias = nullptr;
  wxDatePickerCtrl* dpFechaEntrega = nullptr;
  wxDatePickerCtrl* dpFechaPrimerPago = nullptr;
  wxTextCtrl* txtTasa = nullptr;
  wxToolBar* barraColocacion = nullptr;
  TableControl* gridColocacion = nullptr;

  wxOwnerDrawnComboBox* cbTipoMovimiento = nullptr;
  wxTextCtrl* txtPlazo = nullptr;
  wxDatePickerCtrl* dpFechaDeposito = nullptr;
  wxToolBar* barraCaptacion = nullptr;
  TableControl* gridCaptacion = nullptr;

  // The branch the last refresh of either page found (0: none).
  int sucursalId = 0;
  // The ids of the payment conditions, in the order of their list.
  std::vector<int> condiciones;
  // The header blocks of the two PDFs, built when each is printed.
  std::vector<wxArrayString> encabezadoColocacion;
  std::vector<wxArrayString> encabezadoCaptacion;

  // The schedules of the last refresh, as shown (the PDFs and files print them).
  std::vector<wxArrayString> FilasColocacion() const;
  std::vector<wxArrayString> FilasCaptacion() const;

  void SeleccionaPromotor();
  void LlenaGridColocacion();
  void LlenaGridCaptacion();
  // Throw AppError when the query fails or returns no row.
  void EncabezadoColocacion();
  void EncabezadoCaptacion();

  // The nine arguments of the loan calls.
  SqlCall LlamadaPrestamo(const char* funcion, int sucursal) const;

  void OnActualizarColocacion(wxCommandEvent& event);
  void OnActualizarCaptacion(wxCommandEvent& event);
  // F2: "F2-Actualizar" of the page in view (each page's tool says F2).
  void OnTeclaF2(wxCommandEvent& event);
  void OnPdfColocacion(wxCommandEvent& event);
  void OnPdfCaptacion(wxCommandEvent& event);
  void OnPdfAhorro(wxCommandEvent& event);
  void OnCsvColocacion(wxCommandEvent& event);
  void OnCsvCaptacion(wxCommandEvent& event);
  void OnTipoPrestamoChanged(wxCommandEvent& event);
  void OnAmortizacionesChanged(wxCommandEvent& event);
  void OnPeriodoDiasChanged(wxCommandEvent& event);
  void OnFechaEntregaChanged(wxDateEvent& event);
  void OnAyuda(wxCommandEvent& event);

 private:
  int BuscaSucursal() const;
  void AplicaPrimerPago();
  void Error(const wxString& texto);
};
