#include "catalogues.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <utility>

#include "data/text.h"

int gTotalesCatalogo[kTotalesCatalogo];
std::vector<wxString> gCatalogosFallidos;

std::map<std::string, Usuario> gUsuarios;
std::map<std::string, Usuario> gUsuariosPorNombre;
std::map<int, Grupo> gGrupos;
std::map<std::string, Grupo> gGruposPorNombre;
std::map<int, Sucursal> gSucursales;
std::map<int, Item50> gRegiones;
std::map<int, Item50> gDepartamentos;
std::map<int, Estado> gEstados;
std::map<int, Item80> gClasificacionesCredito;
std::map<int, Item80> gClasificacionesProducto;
std::map<int, Item80> gCondicionesPago;
std::map<int, Item40> gEstadosCiviles;
std::map<int, Item40> gEstatusCliente;
std::map<int, Item40> gEstatusPrestamo;
std::map<int, Item80> gFinalidades;
std::map<int, Instrumento> gInstrumentos;
std::map<int, Item40> gMediosEntero;
std::map<int, Item80> gMotivosBaja;
std::map<int, Item40> gMotivosIngreso;
std::map<int, Item40> gNivelesEstudio;
std::map<int, Item40> gPersonas;
std::map<int, Item40> gRegimenesBienes;
std::map<int, Item80> gTiposAsentamiento;
std::map<int, Item50> gTiposCliente;
std::map<int, Item50> gTiposGarantia;
std::map<int, Item40> gTiposTablaAmortizacion;
std::map<int, Item40> gTiposVivienda;
std::map<int, Modulo> gModulos;
std::map<int, Ocupacion> gOcupaciones;
std::map<std::string, Ocupacion> gOcupacionesPorNombre;
std::map<int, Empresa> gEmpresas;
std::map<std::string, Empresa> gEmpresasPorNombre;
std::map<int, Chequera> gChequeras;
std::map<std::string, Productop> gProductosp;
std::map<std::string, Productoa> gProductosa;
std::map<int, Formula> gFormulas;
std::map<int, Item40> gCalificacionesBuro;
std::map<int, Item50> gTiposIntegrante;
std::map<int, Item40> gEstatusContrato;
std::map<int, Tablon> gTablon;
std::map<int, Inhabil> gInhabiles;
std::map<int, RangosCartasCobranza> gRangosCartasCobranza;
std::map<int, ParametroPld> gParametrosPLD;
std::map<int, Item30> gNivelesRiesgo;
std::map<int, TipoDocumento> gTiposDocumento;
std::map<int, Evento> gEventos;
std::map<int, Relacionado> gRelacionados;
std::map<std::string, Proveedor> gProveedores;
std::map<int, Item50> gCodigosAccion;
std::map<int, Fondeo> gFondeos;
std::map<int, Item50> gTiposTablon;
std::map<int, Item50> gPaises;
std::map<int, Item50> gNacionalidades;
std::map<int, Tasa> gTasas;

CatalogoMap gCatalogoLike;
std::map<int, Colonia> gColonias;
IndicePorNombre<Colonia> gColoniasPorNombre;
std::map<int, Municipio> gMunicipios;
std::map<int, Localidad> gLocalidades;
IndicePorNombre<Localidad> gLocalidadesPorNombre;
std::map<long, Cliente> gClientes;
std::map<int, Prestamo> gPrestamos;

namespace {

constexpr int kSinTotal = -1;

// One run of a loader: the call (echoed bare), its rows, and at the end the
// result cleared and the trace text written. A failed call counts as no
// rows and is reported, except the permission gate's refusal: the lists of
// many members go only to the modules whose windows show them, and a user
// without one of those has no window that reads that cache.
class Carga {
 public:
  Carga(const SqlCall& call, const char* fin, int total, bool entraAqui = false) : fin_(fin) {
    if (entraAqui) TraceLine("entra aqui");
    try {
      rows_ = ExecRead(call, Echo::Bare);
    } catch (const AppError& e) {
      ClearResult();
      rows_ = 0;
      wxString fallo = FromLatin1(call.trace) + " " + e.Message();
      TraceLine("ERROR al leer catalogo: " + ToLatin1(fallo));
      if (!e.Message().StartsWith(wxString::FromUTF8("No tiene acceso a la opción")))
        gCatalogosFallidos.push_back(fallo);
    }
    if (total >= 0) gTotalesCatalogo[total] = rows_;
  }
  ~Carga() {
    ClearResult();
    TraceLine(fin_);
  }
  Carga(const Carga&) = delete;
  Carga& operator=(const Carga&) = delete;

  int rows() const { return rows_; }

 private:
  const char* fin_;
  int rows_ = 0;
};

// How a key is made, or set in a recycled entry, from what a loader gives:
// the id itself, or for text keys the ISO-8859-1 bytes of the text.
template <class K>
struct Clave;
template <>
struct Clave<int> {
  static int Make(int v) { return v; }
  static void Set(int& k, int v) { k = v; }
};
template <>
struct Clave<long> {
  static long Make(long v) { return v; }
  static void Set(long& k, long v) { k = v; }
};
template <>
struct Clave<std::string> {
  static std::string Make(const char* v) { return std::string(v); }
  static void Set(std::string& k, const char* v) { k.assign(v); }
};
// Empties a map at once, keeping the nodes of its entries for the next
// load: the new rows go into them instead of newly allocated entries (the
// dialogs reload the colonies of a municipality at every pick). Nodes left
// over are freed with the object.
template <class Map>
class Vaciado {
 public:
  using Key = typename Map::key_type;
  using Value = typename Map::mapped_type;

  explicit Vaciado(Map& map) : map_(map) {
    libres_.reserve(map.size());
    while (!map.empty()) libres_.push_back(map.extract(map.begin()));
  }
  Vaciado(const Vaciado&) = delete;
  Vaciado& operator=(const Vaciado&) = delete;

  // Appends the entry unless its key is there already (the first one
  // stays). The rows come in key order, so the end of the map is the place.
  // Returns the new entry's value, or nullptr when the key was there.
  template <class Src>
  const Value* Put(const Src& key, const Value& value) {
    if (libres_.empty()) {
      const size_t antes = map_.size();
      auto it = map_.try_emplace(map_.end(), Clave<Key>::Make(key), value);
      return map_.size() != antes ? &it->second : nullptr;
    }
    typename Map::node_type nodo = std::move(libres_.back());
    libres_.pop_back();
    Clave<Key>::Set(nodo.key(), key);
    nodo.mapped() = value;
    auto it = map_.insert(map_.end(), std::move(nodo));
    if (!nodo.empty()) {  // the key was there: the node stays free
      libres_.push_back(std::move(nodo));
      return nullptr;
    }
    return &it->second;
  }

 private:
  Map& map_;
  std::vector<typename Map::node_type> libres_;
};

// Runs a loader over one map: empties it, runs the call, puts every row in
// under `keyOf` of its value (the first row with a given key wins).
template <class Map, class KeyOf>
void Load(Map& map, const SqlCall& call, const char* fin, int total, KeyOf keyOf,
          bool entraAqui = false) {
  using Value = typename Map::mapped_type;
  Vaciado<Map> vaciado(map);
  Carga carga(call, fin, total, entraAqui);
  for (int r = 0; r < carga.rows(); ++r) {
    Value value;
    value.LoadFromRow(r);
    vaciado.Put(keyOf(value), value);
  }
}

// A row in the by-name order: the first 32 bytes of its name as four
// numbers (big-endian, zero-padded), so that most comparisons need not
// follow the pointer; then the rest of the name; then the row's order, so
// the first of equal names comes first.
struct PorNombre {
  static constexpr size_t kPalabras = 4;
  uint64_t prefijo[kPalabras] = {};
  bool largo = false;  // the name goes on past the prefix
  const char* nombre = "";
  size_t fila = 0;

  PorNombre(const char* n, size_t f) : nombre(n), fila(f) {
    const size_t largoNombre = std::strlen(n);
    unsigned char bytes[8 * kPalabras] = {};
    std::memcpy(bytes, n, std::min(largoNombre, sizeof bytes));
    for (size_t k = 0; k < kPalabras; ++k)
      for (size_t j = 0; j < 8; ++j) prefijo[k] = prefijo[k] << 8 | bytes[8 * k + j];
    largo = largoNombre > sizeof bytes;
  }
  int Compara(const PorNombre& o) const {
    for (size_t k = 0; k < kPalabras; ++k)
      if (prefijo[k] != o.prefijo[k]) return prefijo[k] < o.prefijo[k] ? -1 : 1;
    if (!largo || !o.largo) return largo == o.largo ? 0 : (largo ? 1 : -1);
    return std::strcmp(nombre + 8 * kPalabras, o.nombre + 8 * kPalabras);
  }
  bool operator<(const PorNombre& o) const {
    const int c = Compara(o);
    return c != 0 ? c < 0 : fila < o.fila;
  }
};

// The same over a map by id and an ordered map by name (`nameOf` gives the
// name's bytes): the small catalogues whose windows list them by name. Of
// the rows that share a name the first stays in the by-name map. The id map
// is filled first; its rows are then sorted once by the bytes of their
// names and put into the by-name map in that order.
template <class MapId, class MapName, class IdOf, class NameOf>
void Load2(MapId& byId, MapName& byName, const SqlCall& call, const char* fin, int total, IdOf idOf,
           NameOf nameOf) {
  using Value = typename MapId::mapped_type;
  Vaciado<MapId> vaciadoId(byId);
  Vaciado<MapName> vaciadoNombre(byName);
  Carga carga(call, fin, total);
  std::vector<const Value*> filas;
  filas.reserve(static_cast<size_t>(carga.rows()));
  std::deque<Value> repetidas;  // rows whose id came earlier: only their names count
  for (int r = 0; r < carga.rows(); ++r) {
    Value value;
    value.LoadFromRow(r);
    const Value* puesto = vaciadoId.Put(idOf(value), value);
    if (!puesto) {
      repetidas.push_back(value);
      puesto = &repetidas.back();
    }
    filas.push_back(puesto);
  }
  std::vector<PorNombre> orden;
  orden.reserve(filas.size());
  for (size_t i = 0; i < filas.size(); ++i) orden.emplace_back(nameOf(*filas[i]), i);
  std::sort(orden.begin(), orden.end());
  for (size_t i = 0; i < orden.size(); ++i) {
    if (i > 0 && orden[i].Compara(orden[i - 1]) == 0) continue;
    vaciadoNombre.Put(orden[i].nombre, *filas[orden[i].fila]);
  }
}

// The same over a map by id and its index by name: each entry that comes
// into the map is put under its name (of the rows that share a name the
// first stays). Nothing is copied, sorted or emptied node by node for the
// names: the large on-demand catalogues pay for their rows and little more.
template <class MapId, class IdOf>
void Load2(MapId& byId, IndicePorNombre<typename MapId::mapped_type>& byName, const SqlCall& call,
           const char* fin, int total, IdOf idOf) {
  using Value = typename MapId::mapped_type;
  byName.Vacia();  // it points into the entries about to be recycled
  Vaciado<MapId> vaciado(byId);
  Carga carga(call, fin, total);
  byName.Vacia(static_cast<size_t>(carga.rows()));
  for (int r = 0; r < carga.rows(); ++r) {
    Value value;
    value.LoadFromRow(r);
    // A row whose id came earlier is not in the cache, nor is its name.
    if (const Value* puesto = vaciado.Put(idOf(value), value)) byName.Pon(*puesto);
  }
}

// A two-column catalogue.
template <size_t N>
void LoadItems(std::map<int, ItemCatalogo<N>>& map, const char* call, const char* fin, int total,
               bool entraAqui = false) {
  Load(
      map, Sql(call), fin, total, [](const ItemCatalogo<N>& v) { return v.id; }, entraAqui);
}

}  // namespace

wxString CatalogueFailureText() {
  if (gCatalogosFallidos.empty()) return wxString();
  wxString text =
      wxString::FromUTF8("No se pudieron leer algunos catálogos; sus listas quedan vacías:");
  for (const wxString& f : gCatalogosFallidos) text += "\n" + f;
  return text;
}

// ---------------------------------------------------------------- catalogues

void LoadCatalogo() {
  Load(gCatalogo, Sql("SELECT * from scatalogo(NULL);"), "termina de leer catalogo de Cuentas",
       kTotalCatalogo, [](const Catalogo& c) { return c.cuenta.c_str(); });
}

void LoadGrupos() {
  Load2(
      gGrupos, gGruposPorNombre, Sql("SELECT * from sgrupo(NULL);"),
      "termina de leer catalogo de Grupos", kTotalGrupos, [](const Grupo& g) { return g.grupoid; },
      [](const Grupo& g) { return g.nombre.c_str(); });
}

void LoadSucursales() {
  Load(gSucursales, Sql("SELECT * from ssucursal(NULL);"), "termina de leer catalogo de Sucursales",
       kTotalSucursales, [](const Sucursal& s) { return s.sucursalid; });
}

void LoadRegiones() {
  LoadItems(gRegiones, "select * from sregion(null);;", "termina de leer regiones", kTotalRegiones);
}

void LoadUsuarios() {
  Load2(
      gUsuarios, gUsuariosPorNombre, Sql("SELECT * from susuario(NULL);"),
      "termina de leer catalogo de Usuarios", kTotalUsuarios,
      [](const Usuario& u) { return u.serie.c_str(); },
      [](const Usuario& u) { return u.nombre.c_str(); });
}

void LoadDepartamentos() {
  LoadItems(gDepartamentos, "select * from sdepartamento(null);;", "termina de leer departamentos",
            kTotalDepartamentos);
}

void LoadEstados() {
  Load(gEstados, Sql("select * from sestado(null);"), "termina de leer estados", kTotalEstados,
       [](const Estado& e) { return e.estadoid; });
}

void LoadClasificacionesCredito() {
  LoadItems(gClasificacionesCredito, "select * from sclasificacioncredito(null);",
            "termina de leer clasificacioncredito", kTotalClasificacionesCredito);
}

void LoadClasificacionesProducto() {
  LoadItems(gClasificacionesProducto,
            "select * from sclasificacionproducto(null) order by clasificacionproductoid;",
            "termina de leer clasificacionproducto", kTotalClasificacionesProducto);
}

void LoadCondicionesPago() {
  LoadItems(gCondicionesPago, "select * from scondicionpago(null);",
            "termina de leer clasificacionpago", kTotalCondicionesPago);
}

void LoadEstadosCiviles() {
  LoadItems(gEstadosCiviles, "select * from sestadocivil(null);", "termina de leer estadosciviles",
            kTotalEstadosCiviles);
}

void LoadEstatusCliente() {
  LoadItems(gEstatusCliente, "select * from sestatuscliente(null);",
            "termina de leer estatusclientes", kTotalEstatusCliente);
}

void LoadEstatusPrestamo() {
  LoadItems(gEstatusPrestamo, "select * from sestatusprestamo(null);",
            "termina de leer estatusprestamos", kTotalEstatusPrestamo);
}

void LoadFinalidades() {
  LoadItems(gFinalidades, "select * from sfinalidad(null);", "termina de leer finalidad",
            kTotalFinalidades);
}

void LoadInstrumentos() {
  Load(gInstrumentos, Sql("select * from sinstrumento(null);"), "termina de leer instrumento",
       kTotalInstrumentos, [](const Instrumento& i) { return i.instrumentoid; });
}

void LoadMediosEntero() {
  LoadItems(gMediosEntero, "select * from smedioseentero(null);", "termina de leer medioseentero",
            kTotalMediosEntero);
}

void LoadMotivosBaja() {
  LoadItems(gMotivosBaja, "select * from smotivobaja(null);", "termina de leer motivobaja",
            kTotalMotivosBaja);
}

void LoadMotivosIngreso() {
  LoadItems(gMotivosIngreso, "select * from smotivoingreso(null);", "termina de leer motivoingreso",
            kTotalMotivosIngreso);
}

void LoadNivelesEstudio() {
  LoadItems(gNivelesEstudio, "select * from snivelestudio(null);", "termina de leer nivelestudio",
            kTotalNivelesEstudio);
}

void LoadPersonas() {
  LoadItems(gPersonas, "select * from spersona(null);", "termina de leer persona", kTotalPersonas);
}

void LoadRegimenesBienes() {
  LoadItems(gRegimenesBienes, "select * from sregimenbienes(null);",
            "termina de leer regimenbienes", kTotalRegimenesBienes);
}

void LoadTiposAsentamiento() {
  LoadItems(gTiposAsentamiento, "select * from stipoasentamiento(null);",
            "termina de leer tiposasentamiento", kTotalTiposAsentamiento);
}

void LoadTiposCliente() {
  LoadItems(gTiposCliente, "select * from stipocliente(null);", "termina de leer tipocliente",
            kTotalTiposCliente);
}

void LoadTiposGarantia() {
  LoadItems(gTiposGarantia, "select * from stipogarantia(null);", "termina de leer tipogarantia",
            kTotalTiposGarantia);
}

void LoadTiposTablaAmortizacion() {
  LoadItems(gTiposTablaAmortizacion, "select * from stipotablaamortizacion(null);",
            "termina de leer tipotablaamortizacion", kTotalTiposTablaAmortizacion);
}

void LoadTiposVivienda() {
  LoadItems(gTiposVivienda, "select * from stipoVivienda(NULL);", "termina de leer tipovivienda",
            kTotalTiposVivienda);
}

void LoadModulos() {
  Load(gModulos, Sql("select * from smodulo(null);"), "termina de leer modulo", kTotalModulos,
       [](const Modulo& m) { return m.moduloid; });
}

void LoadOcupaciones() {
  Load2(
      gOcupaciones, gOcupacionesPorNombre, Sql("select * from socupacion(null);"),
      "termina de leer ocupacion", kTotalOcupaciones,
      [](const Ocupacion& o) { return o.ocupacionid; },
      [](const Ocupacion& o) { return o.nombre.c_str(); });
}

void LoadEmpresas() {
  Load2(
      gEmpresas, gEmpresasPorNombre, Sql("select * from sempresa(null);"),
      "termina de leer ocupacion", kTotalEmpresas, [](const Empresa& e) { return e.empresaid; },
      [](const Empresa& e) { return e.nombre.c_str(); });
}

void LoadChequeras() {
  Load(gChequeras, Sql("select * from schequera(null);"), "termina de leer chequera",
       kTotalChequeras, [](const Chequera& c) { return c.chequeraid; });
}

void LoadProductosP() {
  Load(gProductosp, Sql("SELECT * from sproductop(NULL);"), "termina de leer catalogo de Productops",
       kTotalProductosP, [](const Productop& p) { return p.clave.c_str(); });
}

void LoadProductosA() {
  Load(gProductosa, Sql("SELECT * from sproductoa(NULL);"),
       "termina de leer catalogo de Productosa", kTotalProductosA,
       [](const Productoa& p) { return p.clave.c_str(); });
}

void LoadFormulas() {
  Load(gFormulas, Sql("select * from sformula(null);"), "termina de leer Formulas", kTotalFormulas,
       [](const Formula& f) { return f.formulaid; });
}

void LoadCalificacionesBuro() {
  LoadItems(gCalificacionesBuro, "select * from scalificacionburo(null);",
            "termina de leer Calificaciones Buro", kTotalCalificacionesBuro);
}

void LoadTiposIntegrante() {
  LoadItems(gTiposIntegrante, "select * from stipointegrante(null);",
            "termina de leer Tipos de Integrante", kTotalTiposIntegrante);
}

void LoadEstatusContrato() {
  LoadItems(gEstatusContrato, "select * from sestatuscontrato(null);",
            "termina de leer Estatus de Contratos", kTotalEstatusContrato);
}

void LoadTablon() {
  Load(gTablon, Sql("select * from stablon(null);"), "termina de leer tablon", kTotalTablon,
       [](const Tablon& t) { return t.tablonid; });
}

void LoadInhabiles() {
  Load(
      gInhabiles, Sql("select * from sinhabil(null);"), "termina de leer inhabil", kTotalInhabiles,
      [](const Inhabil& i) { return i.inhabilid; }, true);
}

void LoadRangosCartasCobranza() {
  Load(
      gRangosCartasCobranza, Sql("select * from srangoscartascobranza(null);"),
      "termina de leer rangos cartas cobranza", kTotalRangosCartasCobranza,
      [](const RangosCartasCobranza& r) { return r.id; }, true);
}

void LoadParametrosPLD() {
  Load(
      gParametrosPLD, Sql("select * from sparametropld(null);"),
      "termina de leer parametros de pld", kTotalParametrosPLD,
      [](const ParametroPld& p) { return p.parametropldid; }, true);
}

void LoadNivelesRiesgo() {
  LoadItems(gNivelesRiesgo, "select * from snivelriesgo(null);",
            "termina de leer niveles de riesgo", kTotalNivelesRiesgo);
}

void LoadTiposDocumento() {
  Load(gTiposDocumento, Sql("select * from stipodocumento(null);"), "termina de leer ciclos",
       kTotalTiposDocumento, [](const TipoDocumento& t) { return t.tipodocumentoid; });
}

void LoadEventos() {
  Load(gEventos, Sql("select * from sevento(null);"), "termina de leer eventos", kTotalEventos,
       [](const Evento& e) { return e.eventoid; });
}

void LoadRelacionados() {
  Load(gRelacionados, Sql("select * from srelacionado(null);"), "termina de leer eventos",
       kTotalRelacionados, [](const Relacionado& r) { return r.id; });
}

void LoadProveedores() {
  Load(gProveedores, Sql("select * from sproveedor(null);"), "termina de leer proveedor",
       kTotalProveedores, [](const Proveedor& p) { return p.clave.c_str(); });
}

void LoadCodigosAccion() {
  LoadItems(gCodigosAccion, "select * from scodigoaccion(null);",
            "termina de leer codigo de acciones", kTotalCodigosAccion);
}

void LoadFondeos() {
  Load(
      gFondeos, Sql("select * from sfondeo(null);"), "termina de leer fondeador", kTotalFondeos,
      [](const Fondeo& f) { return f.fondeoid; }, true);
}

void LoadTiposTablon() {
  LoadItems(gTiposTablon, "select * from stipotablon(null);", "termina de leer tipotablon",
            kTotalTiposTablon, true);
}

void LoadPaises() {
  LoadItems(gPaises, "select * from spais(null);", "termina de leer paises", kTotalPaises);
}

void LoadNacionalidades() {
  LoadItems(gNacionalidades, "select * from snacionalidad(null);", "termina de leer paises",
            kTotalNacionalidades);
}

void LoadTasas() {
  Load(gTasas, Sql("select * from stasa(null);"), "termina de leer estratos", kTotalTasas,
       [](const Tasa& t) { return t.id; });
}

// ---------------------------------------------------------------- on demand

// Its count serves only its own loop.
void LoadCatalogoLike(const std::string& patron) {
  Load(gCatalogoLike, Sql("SELECT * from scatalogolike('%s');", patron),
       "termina de leer catalogo like de Cuentas", kSinTotal,
       [](const Catalogo& c) { return c.cuenta.c_str(); });
}

void LoadColonias(int municipioid) {
  Load2(gColonias, gColoniasPorNombre, Sql("select * from scolonia(%li) order by coloniaid;", municipioid),
        "termina de leer colonias", kTotalColonias, [](const Colonia& c) { return c.coloniaid; });
}

void PonColonia(const Colonia& guardada) {
  auto vieja = gColonias.find(guardada.coloniaid);
  if (vieja != gColonias.end()) {
    gColoniasPorNombre.Quita(vieja->second);
    gColonias.erase(vieja);
  }
  const Colonia& puesta = gColonias.emplace(guardada.coloniaid, guardada).first->second;
  gColoniasPorNombre.Pon(puesta, true);
}

void LoadMunicipios(int estadoid) {
  Load(gMunicipios, Sql("select * from smunicipio(%i) order by municipioid;", estadoid),
       "termina de leer municipios", kTotalMunicipios,
       [](const Municipio& m) { return m.municipioid; });
}

void LoadLocalidades(int municipioid) {
  Load2(gLocalidades, gLocalidadesPorNombre,
        Sql("select * from slocalidad(%li) order by localidadid;", municipioid), "termina de leer localidades",
        kTotalLocalidades, [](const Localidad& l) { return l.localidadid; });
}

void LoadClientes(int anio, int mes) {
  Load(gClientes, Sql("select * from scliente(%i,%i);", anio, mes), "termina de leer Clientes",
       kTotalClientes, [](const Cliente& c) { return static_cast<long>(c.clienteid); });
}

void LoadPrestamos(int anio, int mes) {
  Load(gPrestamos, Sql("select * from sprestamo(%i,%i);", anio, mes), "termina de leer Prestamos",
       kTotalPrestamos, [](const Prestamo& p) { return p.prestamoid; });
}

// ---------------------------------------------------------------- after login

void LoadCatalogues() {
  for (int& total : gTotalesCatalogo) total = 0;
  gCatalogosFallidos.clear();
  // In this order; each one runs to completion whatever the others did.
  static void (*const kLoaders[])() = {
      LoadCatalogo,
      LoadGrupos,
      LoadSucursales,
      LoadRegiones,
      LoadUsuarios,
      LoadDepartamentos,
      LoadEstados,
      LoadClasificacionesCredito,
      LoadClasificacionesProducto,
      LoadCondicionesPago,
      LoadEstadosCiviles,
      LoadEstatusCliente,
      LoadEstatusPrestamo,
      LoadFinalidades,
      LoadInstrumentos,
      LoadMediosEntero,
      LoadMotivosBaja,
      LoadMotivosIngreso,
      LoadNivelesEstudio,
      LoadPersonas,
      LoadRegimenesBienes,
      LoadTiposAsentamiento,
      LoadTiposCliente,
      LoadTiposGarantia,
      LoadTiposTablaAmortizacion,
      LoadTiposVivienda,
      LoadModulos,
      LoadOcupaciones,
      LoadEmpresas,
      LoadChequeras,
      LoadProductosP,
      LoadProductosA,
      LoadFormulas,
      LoadCalificacionesBuro,
      LoadTiposIntegrante,
      LoadEstatusContrato,
      LoadTablon,
      LoadInhabiles,
      LoadRangosCartasCobranza,
      LoadParametrosPLD,
      LoadNivelesRiesgo,
      LoadTiposDocumento,
      LoadEventos,
      LoadRelacionados,
      LoadProveedores,
      LoadCodigosAccion,
      LoadFondeos,
      LoadTiposTablon,
      LoadPaises,
      LoadNacionalidades,
      LoadTasas,
  };
  for (auto load : kLoaders) load();
}
