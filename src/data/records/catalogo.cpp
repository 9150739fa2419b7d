/*
 * Maintains accounts of the chart and writes the XML files built by the server. Account numbers
 * are stored padded with blanks but compared without them, so padding alone never counts as a
 * change in the parent or the grouping code. An account is validated before it is saved, and an
 * XML text is complete in memory before its file is replaced.
 */
#include "catalogo.h"

#include <algorithm>

#include "data/files.h"

CatalogoMap gCatalogo;

void Catalogo::Reset() {
  ResetColumns(*this);
  acumula.Set("<NINGUNA>");
  // Validate accepts 0 in these three, so -1 has to mean not chosen. They are set after
  // ResetColumns, which would put them back to 0.
  rubro = naturaleza = tipo = -1;
  ctamayor = 1;
  modified = false;
  isNew = true;
}

// Cuts blanks and tabs at the end only; leading ones stay. A null pointer gives an empty text.
std::string NumeroCuenta(const char* numero) {
  std::string s = numero ? numero : "";
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

std::string ClaveCatalogo(const char* numero) {
  std::string s = NumeroCuenta(numero);
  // "1101" gets 36 blanks to reach 40. An empty number stays empty, so that the empty() guards in
  // Delete and LoadByCuenta still catch it; a longer one is not cut here.
  if (!s.empty() && s.size() < Texto<40>::kWidth) s.resize(Texto<40>::kWidth, ' ');
  return s;
}

namespace {

// No parent, written either way.
bool SinPadre(const std::string& numero) { return numero.empty() || numero == "<NINGUNA>"; }

}  // namespace

void Catalogo::SetCuenta(const TextIn& v) { SetText(cuenta, ClaveCatalogo(v.c_str())); }

void Catalogo::SetAcumula(const TextIn& v) {
  const std::string nuevo = NumeroCuenta(v.c_str());
  const std::string actual = NumeroCuenta(acumula.c_str());
  // The empty text and "<NINGUNA>" both mean no parent, so going from one to the other leaves the
  // record unmodified.
  if (nuevo == actual || (SinPadre(nuevo) && SinPadre(actual))) return;
  // An empty number still goes out as 40 blanks: the server reads it as no parent.
  std::string relleno = nuevo;
  // The max keeps resize from shortening a number longer than 40.
  relleno.resize(std::max<size_t>(relleno.size(), Texto<40>::kWidth), ' ');
  acumula.Set(relleno);
  modified = true;
}

void Catalogo::SetAgrupador(const TextIn& v) {
  const std::string nuevo = NumeroCuenta(v.c_str());
  if (nuevo == NumeroCuenta(agrupador.c_str())) return;
  std::string relleno = nuevo;
  // Pads to at least 10: a six-character code gets four blanks, and an empty one becomes ten
  // blanks.
  if (relleno.size() < 10) relleno.resize(10, ' ');
  agrupador.Set(relleno);
  modified = true;
}

bool Catalogo::Validate() const {
  // A number or name of blanks is no number or name at all.
  if (NumeroCuenta(cuenta.c_str()).empty()) throw AppError("No ha especificado la cuenta.");
  if (NumeroCuenta(nombre.c_str()).empty()) throw AppError("No ha especificado el nombre de la cuenta");
  if (rubro < 0) throw AppError("No ha especificado el rubro de la cuenta");
  if (naturaleza < 0) throw AppError("No ha especificado la naturaleza de la cuenta");
  if (tipo < 0) throw AppError("No ha especificado si es afectable, acumulable ..");
  return true;
}

void Catalogo::Insert() {
  if (!modified) return;
  Validate();
  // %-40.40s both pads and cuts, so the number always goes out 40 wide. No key comes back, because
  // the account is identified by its own number.
  ExecWriteOnly(Sql("select * from icatalogo('%-40.40s','%-40.40s','%-100.100s',%i,%i,%i,'%s',%i,"
                    "CURRENT_DATE,%i,%i);",
                    cuenta, acumula, nombre, rubro, naturaleza, tipo, agrupador, ctamayor, nivel,
                    inactiva),
                Echo::Bare);
  ClearFlags();
}

void Catalogo::Update() {
  if (!modified) return;
  Validate();
  // Only the current cuenta is sent, with no earlier number beside it.
  ExecWriteOnly(Sql("select * from ucatalogo('%-40.40s','%-40.40s','%-100.100s',%i,%i,%i,'%s',%i,"
                    "CURRENT_DATE,%i,%i);",
                    cuenta, acumula, nombre, rubro, naturaleza, tipo, agrupador, ctamayor, nivel,
                    inactiva),
                Echo::Bare);
  // isNew keeps its value here, whereas Insert clears both flags.
  modified = false;
}

void Catalogo::Delete() {
  // Tests the first byte only; SetCuenta helps by turning a number of blanks into an empty one.
  if (cuenta.empty()) return;
  ExecWriteOnly(Sql("select * from dcatalogo('%s');", cuenta), Echo::Bare);
}

void Catalogo::LoadByCuenta() {
  if (cuenta.empty()) return;
  LoadRecord(*this, Sql("SELECT * FROM scatalogo('%s');", cuenta), Echo::Bare);
}

namespace {

// Runs the XML call inside the begin step and gives the file's bytes: the
// server's text (ISO-8859-1) in UTF-8 followed by CR LF. Nothing is
// written here, so a failure leaves any earlier file alone.
std::string ComposeSatXml(const SqlCall& call) {
  int rows = ExecWrite(call, Echo::Bare);
  wxString text;
  // No row and a NULL cell both leave the text empty and end in the same error as an empty text.
  if (rows > 0 && !CellIsNull(0, 0)) text = CellString(0, 0);
  // Comes after the text is copied out and before the empty check, so the step is already finished
  // when that check throws.
  FinishWrite();
  if (text.empty()) throw AppError("La base de datos no devolvió el contenido del archivo XML");
  const wxScopedCharBuffer utf8 = text.utf8_str();
  // The length counts UTF-8 bytes, not characters: an ñ is one byte in ISO-8859-1 but two here.
  std::string bytes(utf8.data(), utf8.length());
  bytes += "\r\n";
  return bytes;
}

}  // namespace

void WriteCatalogoSatXml(int year, int month, const wxString& fileName) {
  ReplaceFile(fileName, ComposeSatXml(Sql("select * from fcatalogosatxml(%i,%i);", year, month)));
}

void WriteBalanzaSatXml(const wxString& tipo, int year, int month, const wxString& fileName) {
  // tipo is the first parameter here but the last value of the server function.
  ReplaceFile(fileName,
              ComposeSatXml(Sql("select * from fbalanzasatxml(%i,%i,'%s');", year, month, tipo)));
}
