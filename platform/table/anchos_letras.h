#pragma once

#include <array>
#include <map>
#include <string_view>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/string.h>
#include <wx/window.h>

// The widths of single characters in one font, measured as they are met: a
// text's width is first estimated as their sum. Each is rounded to a pixel,
// so a text may be up to half a pixel a character wider than the estimate:
// a long table is measured text by text only where the estimate leaves a
// doubt.
class AnchosLetras {
 public:
  // Measured in a device context, or in a window (a renderer's letters,
  // kept between one painting and the next).
  explicit AnchosLetras(wxDC& dc) : dc_(&dc) { bajos_.fill(-1); }
  explicit AnchosLetras(const wxWindow* ventana) : ventana_(ventana) { bajos_.fill(-1); }
  const wxFont& Fuente() const { return fuente_; }
  void Usa(const wxFont& fuente) {
    if (fuente_.IsOk() && fuente == fuente_) return;
    fuente_ = fuente;
    bajos_.fill(-1);
    altos_.clear();
  }
  // Sums the letters straight from the table (a long table's columns are
  // estimated cell by cell: no call per letter); a letter met for the
  // first time is measured.
  int Estima(std::string_view latin1) {
    int suma = 0;
    for (unsigned char ch : latin1) {
      const int ancho = bajos_[ch];
      suma += ancho >= 0 ? ancho : De(ch);
    }
    return suma;
  }
  int Estima(const wxString& texto) {
    int suma = 0;
    for (wxUniChar ch : texto) suma += De(ch.GetValue());
    return suma;
  }
  // Room for the estimate's rounding, for a text of n characters.
  static int Holgura(size_t n) { return static_cast<int>(n) / 2 + 2; }

 private:
  int De(wxUint32 ch) {
    if (ch < bajos_.size() && bajos_[ch] >= 0) return bajos_[ch];
    if (ch >= bajos_.size()) {
      auto a = altos_.find(ch);
      if (a != altos_.end()) return a->second;
    }
    int ancho = 0, alto = 0;
    if (dc_) {
      dc_->SetFont(fuente_);
      ancho = dc_->GetTextExtent(wxString(wxUniChar(ch))).GetWidth();
    } else {
      ventana_->GetTextExtent(wxString(wxUniChar(ch)), &ancho, &alto, nullptr, nullptr, &fuente_);
    }
    if (ch < bajos_.size())
      bajos_[ch] = ancho;
    else
      altos_.emplace(ch, ancho);
    return ancho;
  }
  wxDC* dc_ = nullptr;
  const wxWindow* ventana_ = nullptr;
  wxFont fuente_;
  std::array<int, 256> bajos_;
  std::map<wxUint32, int> altos_;
};
