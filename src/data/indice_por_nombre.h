// The entries of a map by id, reached by their names.
//
// The colonies and localities of a municipality run to tens of thousands
// of rows, reloaded at every pick of the member forms, and the forms only
// ever ask for the entry of the name their list shows. A second ordered map
// holding a copy of every row under a wide-character key cost more to fill
// than reading the rows (the sort of the names, a tree node, a key and a
// copy per row, and emptying it node by node before the next load); this
// index keeps, in one flat table, a pointer to each entry of the map by id,
// placed by a hash of its name.
//
// A name is found exactly as it is stored: its ISO-8859-1 bytes, each one
// its own character, so case and accents count ("SAN JOSÉ" is neither
// "SAN JOSE" nor "San José"). Of two entries put under one name the first
// stays, unless the second replaces it.
//
// The entries belong to the map by id: what removes an entry from the map
// takes its name out first (Quita), and what empties the map empties the
// index first (Vacia). T has a text field `nombre`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>
#include <wx/string.h>

template <class T>
class IndicePorNombre {
 public:
  // The entry named `nombre`, or nullptr.
  const T* Busca(const wxString& nombre) const {
    if (ranuras_.empty()) return nullptr;
    uint64_t hash = kBase;
    for (wxUniChar c : nombre) {
      // No stored name holds a character past ISO-8859-1.
      if (c.GetValue() > 0xFF) return nullptr;
      hash = Mezcla(hash, c.GetValue());
    }
    for (size_t i = Inicio(hash); ranuras_[i].entrada; i = Siguiente(i)) {
      if (ranuras_[i].hash != hash) continue;
      const unsigned char* guardado = Bytes(*ranuras_[i].entrada);
      size_t k = 0;
      for (wxUniChar c : nombre) {
        if (guardado[k] == 0 || guardado[k] != c.GetValue()) break;
        ++k;
      }
      if (k == nombre.length() && guardado[k] == 0) return ranuras_[i].entrada;
    }
    return nullptr;
  }
  // The same for a name in ISO-8859-1 bytes.
  const T* Busca(const char* latin1) const {
    if (ranuras_.empty()) return nullptr;
    const uint64_t hash = Hash(reinterpret_cast<const unsigned char*>(latin1));
    for (size_t i = Inicio(hash); ranuras_[i].entrada; i = Siguiente(i))
      if (ranuras_[i].hash == hash && std::strcmp(ranuras_[i].entrada->nombre.c_str(), latin1) == 0)
        return ranuras_[i].entrada;
    return nullptr;
  }

  size_t size() const { return cuenta_; }
  bool empty() const { return cuenta_ == 0; }

  // Empties it, with room for `nombres` names without growing. The table's
  // memory stays for the next load.
  void Vacia(size_t nombres = 0) {
    size_t capacidad = 16;
    while (capacidad * 2 < nombres * 3) capacidad *= 2;  // at most two thirds full
    ranuras_.assign(capacidad, Ranura());
    cuenta_ = 0;
  }

  // `entrada` (an entry of the map by id) under its name. When the name is
  // there already the first entry stays, or `entrada` takes its place when
  // `reemplaza`.
  void Pon(const T& entrada, bool reemplaza = false) {
    if (ranuras_.empty() || (cuenta_ + 1) * 3 > ranuras_.size() * 2) Crece();
    const uint64_t hash = Hash(Bytes(entrada));
    size_t i = Inicio(hash);
    for (; ranuras_[i].entrada; i = Siguiente(i)) {
      if (ranuras_[i].hash == hash && Iguales(*ranuras_[i].entrada, entrada)) {
        if (reemplaza) ranuras_[i].entrada = &entrada;
        return;
      }
    }
    ranuras_[i] = Ranura{&entrada, hash};
    ++cuenta_;
  }

  // Takes `entrada`'s name out when it leads to that very entry (another
  // entry of the same name that stayed in its place is left alone). Called
  // before the entry's name changes or the entry leaves its map.
  void Quita(const T& entrada) {
    if (ranuras_.empty()) return;
    const uint64_t hash = Hash(Bytes(entrada));
    size_t i = Inicio(hash);
    while (ranuras_[i].entrada && ranuras_[i].entrada != &entrada) i = Siguiente(i);
    if (!ranuras_[i].entrada) return;
    // The names placed after it in its run move back, so that no run of
    // occupied places is broken between a name's place and the name.
    for (size_t j = Siguiente(i); ranuras_[j].entrada; j = Siguiente(j)) {
      const size_t propia = Inicio(ranuras_[j].hash);
      // Does the place it belongs at lie cyclically in (i, j]? Then it stays.
      const bool seQueda = i < j ? (propia > i && propia <= j) : (propia > i || propia <= j);
      if (seQueda) continue;
      ranuras_[i] = ranuras_[j];
      i = j;
    }
    ranuras_[i] = Ranura();
    --cuenta_;
  }

 private:
  struct Ranura {
    const T* entrada = nullptr;
    uint64_t hash = 0;
  };

  // FNV-1a over the name's characters.
  static constexpr uint64_t kBase = 14695981039346656037ull;
  static uint64_t Mezcla(uint64_t hash, uint32_t caracter) { return (hash ^ caracter) * 1099511628211ull; }
  static uint64_t Hash(const unsigned char* bytes) {
    uint64_t hash = kBase;
    for (; *bytes; ++bytes) hash = Mezcla(hash, *bytes);
    return hash;
  }
  static const unsigned char* Bytes(const T& entrada) {
    return reinterpret_cast<const unsigned char*>(entrada.nombre.c_str());
  }
  static bool Iguales(const T& a, const T& b) { return std::strcmp(a.nombre.c_str(), b.nombre.c_str()) == 0; }

  // The table's size is a power of two: a place is the hash's low bits.
  size_t Inicio(uint64_t hash) const { return static_cast<size_t>(hash) & (ranuras_.size() - 1); }
  size_t Siguiente(size_t i) const { return (i + 1) & (ranuras_.size() - 1); }

  void Crece() {
    std::vector<Ranura> antes;
    antes.swap(ranuras_);
    ranuras_.assign(antes.empty() ? 16 : antes.size() * 2, Ranura());
    for (const Ranura& r : antes) {
      if (!r.entrada) continue;
      size_t i = Inicio(r.hash);
      while (ranuras_[i].entrada) i = Siguiente(i);
      ranuras_[i] = r;
    }
  }

  std::vector<Ranura> ranuras_;
  size_t cuenta_ = 0;
};
