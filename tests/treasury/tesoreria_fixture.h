// Bank movements of the demo account (number 0123456789, ledger account
// 1102-01-001, checkbook 1) made the way the movement windows save them:
// each with its journal entry in its month's period (opened when missing).
// A deposit debits the bank and credits savings on demand; any withdrawal
// (cheque, commission, transfer) debits administration expenses and
// credits the bank. The treasury tests mix this into their fixture.
#pragma once

#include <cstdlib>
#include <string>
#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

// With VESKO_CAPTURAS=<folder>, a picture of the window as the test left
// it (shown for the picture, hidden again), to look at by eye.
inline void CapturaVentana(wxTopLevelWindow* w, const std::string& nombre) {
  const char* carpeta = std::getenv("VESKO_CAPTURAS");
  if (!carpeta || !*carpeta) return;
  w->Show();
  w->Raise();
  for (int i = 0; i < 200 && !w->IsShownOnScreen(); ++i) {
    wxTheApp->Yield(true);
    wxMilliSleep(5);
  }
  for (int i = 0; i < 20; ++i) {
    w->Update();
    wxTheApp->Yield(true);
    wxMilliSleep(10);
  }
  const wxRect r = w->GetScreenRect();
  const std::string orden = "import -window root -crop " + std::to_string(r.width) + "x" + std::to_string(r.height) +
                            "+" + std::to_string(r.x) + "+" + std::to_string(r.y) + " '" + carpeta + "/" + nombre +
                            ".png' 2>/dev/null";
  std::system(orden.c_str());
  w->Hide();
}
// The first page of a PDF as a picture there too.
inline void CapturaPdf(const std::string& pdf, const std::string& nombre) {
  const char* carpeta = std::getenv("VESKO_CAPTURAS");
  if (!carpeta || !*carpeta) return;
  std::system(("pdftoppm -r 70 -png -singlefile '" + pdf + "' '" + carpeta + "/" + nombre + "' 2>/dev/null").c_str());
}

template <class Base>
class ConMovimientos : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    this->Exec(R"(
CREATE FUNCTION pg_temp.movimiento(p_tipo text, p_fecha date, p_importe numeric, p_beneficiario text,
    p_numero text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  y integer := extract(year FROM p_fecha);
  m integer := extract(month FROM p_fecha);
  v_per integer := pabreperiodo(1, y, m, 'ADM');
  v_deposito boolean := p_tipo IN ('DE', '01');
  v_tipo text := CASE WHEN v_deposito THEN 'I' ELSE 'E' END;
  v_pol integer := ipoliza(1, 'ADM', v_per, p_fecha, v_tipo, fnopolizasiguiente(1, v_tipo, y, m), 0, '',
                           'MOVIMIENTO ' || p_beneficiario, NULL);
  v_linea integer;
BEGIN
  IF v_deposito THEN
    v_linea := imovipoliza(1, v_per, v_pol, '1102-01-001', p_importe, 0, p_numero, 'BANCO', 0, '', '', 0, '', '');
    PERFORM imovipoliza(1, v_per, v_pol, '2101-01-001', 0, p_importe, '', 'AHORRO', 0, '', '', 0, '', '');
    RETURN imovibanco(0, 0, 0, 'ADM', 0, p_fecha, v_per, v_pol, 1, v_linea, 0, '', p_numero, p_beneficiario,
                      p_tipo, p_importe);
  END IF;
  PERFORM imovipoliza(1, v_per, v_pol, '5201-01-001', p_importe, 0, '', 'GASTO', 0, '', '', 0, '', '');
  v_linea := imovipoliza(1, v_per, v_pol, '1102-01-001', 0, p_importe, p_numero, 'BANCO', 0, '', '', 0, '', '');
  RETURN imovibancor(0, 0, 0, 'ADM', 0, p_fecha, v_per, v_pol, 1, 0, v_linea, '', p_numero, p_beneficiario,
                     p_tipo, p_importe);
END
$$)");
  }

  // A movement ("DE", "CH", "CO", "TR") of `importe` (SQL number text) on
  // `fecha` (yyyy-mm-dd); the beneficiary in ISO-8859-1 bytes. Its id.
  std::string Movimiento(const std::string& tipo, const std::string& fecha, const std::string& importe,
                         const std::string& beneficiario, const std::string& numero = "") {
    return this->Scalar("select pg_temp.movimiento('" + tipo + "', date '" + fecha + "', " + importe + ", '" +
                        Comillas(beneficiario) + "', '" + Comillas(numero) + "')");
  }
  void Concilia(const std::string& id) { this->Scalar("select uconciliado(" + id + ", 1)"); }
  void Cancela(const std::string& id) { this->Scalar("select pcancelamovibanco(" + id + ")"); }
  void SaldoInicial(const std::string& importe) {
    this->Exec("update chequera set saldoinicial = " + importe + " where chequeraid = 1");
  }

  static std::string Comillas(std::string s) {
    for (size_t p = s.find('\''); p != std::string::npos; p = s.find('\'', p + 2)) s.insert(p, 1, '\'');
    return s;
  }
};
