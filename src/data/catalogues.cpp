#include "catalogues.h"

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
std::map<std::string, Productoa> gProductosa;
std::map<int, Formula> gFormulas;
std::map<int, Integrante> gIntegrantes;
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
std::map<wxString, Colonia> gColoniasPorNombre;
std::map<int, Municipio> gMunicipios;
std::map<int, Localidad> gLocalidades;
std::map<wxString, Localidad> gLocalidadesPorNombre;
std::map<long, Cliente> gClientes;
std::map<int, Prestamo> gPrestamos;

namespace {

constexpr int kSinTotal = -1;

// One run of a loader: the call (echoed bare), its rows, and at the end the
// result cleared and the trace text written. A failed call counts as no
// rows and is reported.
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

// Fills a map from the rows: the first row with a given key wins.
template <class K, class V, class KeyOf>
void Fill(std::map<K, V>& map, int rows, KeyOf keyOf) {
  for (int r = 0; r < rows; ++r) {
    V value;
    value.LoadFromRow(r);
    K key = keyOf(value);
    map.try_emplace(std::move(key), std::move(value));
  }
}

// The same into a map by id and a map by name.
template <class K1, class K2, class V, class KeyOf1, class KeyOf2>
void Fill2(std::map<K1, V>& byId, std::map<K2, V>& byName, int rows, KeyOf1 idOf, KeyOf2 nameOf) {
  for (int r = 0; r < rows; ++r) {
    V value;
    value.LoadFromRow(r);
    byName.try_emplace(nameOf(value), value);
    K1 key = idOf(value);
    byId.try_emplace(std::move(key), std::move(value));
  }
}

// A two-column catalogue.
template <size_t N>
void LoadItems(std::map<int, ItemCatalogo<N>>& map, const char* call, const char* fin, int total,
               bool entraAqui = false) {
  map.clear();
  Carga carga(Sql(call), fin, total, entraAqui);
  Fill(map, carga.rows(), [](const ItemCatalogo<N>& v) { return v.id; });
}

// A narrow text key, as the row gave it.
template <size_t N>
std::string Narrow(const Texto<N>& t) {
  return std::string(t.c_str());
}

}  // namespace

wxString CatalogueFailureText() {
  if (gCatalogosFallidos.empty()) return wxString();
  wxString text = wxString::FromUTF8("No se pudieron leer algunos catálogos; sus listas quedan vacías:");
  for (const wxString& f : gCatalogosFallidos) text += "\n" + f;
  return text;
}

// ---------------------------------------------------------------- catalogues

void LoadCatalogo() {
  gCatalogo.clear();
  Carga carga(Sql("SELECT * from scatalogo(NULL);"), "termina de leer catalogo de Cuentas",
              kTotalCatalogo);
  Fill(gCatalogo, carga.rows(), [](const Catalogo& c) { return Narrow(c.cuenta); });
}

void LoadGrupos() {
  gGrupos.clear();
  gGruposPorNombre.clear();
  Carga carga(Sql("SELECT * from sgrupo(NULL);"), "termina de leer catalogo de Grupos", kTotalGrupos);
  Fill2(gGrupos, gGruposPorNombre, carga.rows(), [](const Grupo& g) { return g.grupoid; },
        [](const Grupo& g) { return Narrow(g.nombre); });
}

void LoadSucursales() {
  gSucursales.clear();
  Carga carga(Sql("SELECT * from ssucursal(NULL);"), "termina de leer catalogo de Sucursales",
              kTotalSucursales);
  Fill(gSucursales, carga.rows(), [](const Sucursal& s) { return s.sucursalid; });
}

void LoadRegiones() {
  LoadItems(gRegiones, "select * from sregion(null);;", "termina de leer regiones", kTotalRegiones);
}

void LoadUsuarios() {
  gUsuarios.clear();
  gUsuariosPorNombre.clear();
  Carga carga(Sql("SELECT * from susuario(NULL);"), "termina de leer catalogo de Usuarios",
              kTotalUsuarios);
  Fill2(gUsuarios, gUsuariosPorNombre, carga.rows(), [](const Usuario& u) { return Narrow(u.serie); },
        [](const Usuario& u) { return Narrow(u.nombre); });
}

void LoadDepartamentos() {
  LoadItems(gDepartamentos, "select * from sdepartamento(null);;", "termina de leer departamentos",
            kTotalDepartamentos);
}

void LoadEstados() {
  gEstados.clear();
  Carga carga(Sql("select * from sestado(null);"), "termina de leer estados", kTotalEstados);
  Fill(gEstados, carga.rows(), [](const Estado& e) { return e.estadoid; });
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
  gInstrumentos.clear();
  Carga carga(Sql("select * from sinstrumento(null);"), "termina de leer instrumento",
              kTotalInstrumentos);
  Fill(gInstrumentos, carga.rows(), [](const Instrumento& i) { return i.instrumentoid; });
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
  LoadItems(gRegimenesBienes, "select * from sregimenbienes(null);", "termina de leer regimenbienes",
            kTotalRegimenesBienes);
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
  gModulos.clear();
  Carga carga(Sql("select * from smodulo(null);"), "termina de leer modulo", kTotalModulos);
  Fill(gModulos, carga.rows(), [](const Modulo& m) { return m.moduloid; });
}

void LoadOcupaciones() {
  gOcupaciones.clear();
  gOcupacionesPorNombre.clear();
  Carga carga(Sql("select * from socupacion(null);"), "termina de leer ocupacion", kTotalOcupaciones);
  Fill2(gOcupaciones, gOcupacionesPorNombre, carga.rows(),
        [](const Ocupacion& o) { return o.ocupacionid; },
        [](const Ocupacion& o) { return Narrow(o.nombre); });
}

void LoadEmpresas() {
  gEmpresas.clear();
  gEmpresasPorNombre.clear();
  Carga carga(Sql("select * from sempresa(null);"), "termina de leer ocupacion", kTotalEmpresas);
  Fill2(gEmpresas, gEmpresasPorNombre, carga.rows(), [](const Empresa& e) { return e.empresaid; },
        [](const Empresa& e) { return Narrow(e.nombre); });
}

void LoadChequeras() {
  gChequeras.clear();
  Carga carga(Sql("select * from schequera(null);"), "termina de leer chequera", kTotalChequeras);
  Fill(gChequeras, carga.rows(), [](const Chequera& c) { return c.chequeraid; });
}

void LoadProductosA() {
  gProductosa.clear();
  Carga carga(Sql("SELECT * from sproductoa(NULL);"), "termina de leer catalogo de Productosa",
              kTotalProductosA);
  Fill(gProductosa, carga.rows(), [](const Productoa& p) { return Narrow(p.clave); });
}

void LoadFormulas() {
  gFormulas.clear();
  Carga carga(Sql("select * from sformula(null);"), "termina de leer Formulas", kTotalFormulas);
  Fill(gFormulas, carga.rows(), [](const Formula& f) { return f.formulaid; });
}

void LoadIntegrantes() {
  gIntegrantes.clear();
  Carga carga(Sql("select * from sintegrante(null);"), "termina de leer Integrantes",
              kTotalIntegrantes);
  Fill(gIntegrantes, carga.rows(), [](const Integrante& i) { return i.integranteid; });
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
  gTablon.clear();
  Carga carga(Sql("select * from stablon(null);"), "termina de leer tablon", kTotalTablon);
  Fill(gTablon, carga.rows(), [](const Tablon& t) { return t.tablonid; });
}

void LoadInhabiles() {
  gInhabiles.clear();
  Carga carga(Sql("select * from sinhabil(null);"), "termina de leer inhabil", kTotalInhabiles, true);
  Fill(gInhabiles, carga.rows(), [](const Inhabil& i) { return i.inhabilid; });
}

void LoadRangosCartasCobranza() {
  gRangosCartasCobranza.clear();
  Carga carga(Sql("select * from srangoscartascobranza(null);"),
              "termina de leer rangos cartas cobranza", kTotalRangosCartasCobranza, true);
  Fill(gRangosCartasCobranza, carga.rows(), [](const RangosCartasCobranza& r) { return r.id; });
}

void LoadParametrosPLD() {
  gParametrosPLD.clear();
  Carga carga(Sql("select * from sparametropld(null);"), "termina de leer parametros de pld",
              kTotalParametrosPLD, true);
  Fill(gParametrosPLD, carga.rows(), [](const ParametroPld& p) { return p.parametropldid; });
}

void LoadNivelesRiesgo() {
  LoadItems(gNivelesRiesgo, "select * from snivelriesgo(null);", "termina de leer niveles de riesgo",
            kTotalNivelesRiesgo);
}

void LoadTiposDocumento() {
  gTiposDocumento.clear();
  Carga carga(Sql("select * from stipodocumento(null);"), "termina de leer ciclos",
              kTotalTiposDocumento);
  Fill(gTiposDocumento, carga.rows(), [](const TipoDocumento& t) { return t.tipodocumentoid; });
}

void LoadEventos() {
  gEventos.clear();
  Carga carga(Sql("select * from sevento(null);"), "termina de leer eventos", kTotalEventos);
  Fill(gEventos, carga.rows(), [](const Evento& e) { return e.eventoid; });
}

void LoadRelacionados() {
  gRelacionados.clear();
  Carga carga(Sql("select * from srelacionado(null);"), "termina de leer eventos",
              kTotalRelacionados);
  Fill(gRelacionados, carga.rows(), [](const Relacionado& r) { return r.id; });
}

void LoadProveedores() {
  gProveedores.clear();
  Carga carga(Sql("select * from sproveedor(null);"), "termina de leer proveedor", kTotalProveedores);
  Fill(gProveedores, carga.rows(), [](const Proveedor& p) { return Narrow(p.clave); });
}

void LoadCodigosAccion() {
  LoadItems(gCodigosAccion, "select * from scodigoaccion(null);",
            "termina de leer codigo de acciones", kTotalCodigosAccion);
}

void LoadFondeos() {
  gFondeos.clear();
  Carga carga(Sql("select * from sfondeo(null);"), "termina de leer fondeador", kTotalFondeos, true);
  Fill(gFondeos, carga.rows(), [](const Fondeo& f) { return f.fondeoid; });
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
  gTasas.clear();
  Carga carga(Sql("select * from stasa(null);"), "termina de leer estratos", kTotalTasas);
  Fill(gTasas, carga.rows(), [](const Tasa& t) { return t.id; });
}

// ---------------------------------------------------------------- on demand

// Its count serves only its own loop.
void LoadCatalogoLike(const std::string& patron) {
  gCatalogoLike.clear();
  Carga carga(Sql("SELECT * from scatalogolike('%s');", patron),
              "termina de leer catalogo like de Cuentas", kSinTotal);
  Fill(gCatalogoLike, carga.rows(), [](const Catalogo& c) { return Narrow(c.cuenta); });
}

void LoadColonias(int municipioid) {
  gColonias.clear();
  gColoniasPorNombre.clear();
  Carga carga(Sql("select * from scolonia(%li) order by coloniaid;", municipioid),
              "termina de leer colonias", kTotalColonias);
  Fill2(gColonias, gColoniasPorNombre, carga.rows(), [](const Colonia& c) { return c.coloniaid; },
        [](const Colonia& c) { return c.nombre.Wx(); });
}

void LoadMunicipios(int estadoid) {
  gMunicipios.clear();
  Carga carga(Sql("select * from smunicipio(%i) order by municipioid;", estadoid),
              "termina de leer municipios", kTotalMunicipios);
  Fill(gMunicipios, carga.rows(), [](const Municipio& m) { return m.municipioid; });
}

void LoadLocalidades(int municipioid) {
  gLocalidades.clear();
  gLocalidadesPorNombre.clear();
  Carga carga(Sql("select * from slocalidad(%li) order by localidadid;", municipioid),
              "termina de leer localidades", kTotalLocalidades);
  Fill2(gLocalidades, gLocalidadesPorNombre, carga.rows(),
        [](const Localidad& l) { return l.localidadid; }, [](const Localidad& l) { return l.nombre.Wx(); });
}

void LoadClientes(int anio, int mes) {
  gClientes.clear();
  Carga carga(Sql("select * from scliente(%i,%i);", anio, mes), "termina de leer Clientes",
              kTotalClientes);
  Fill(gClientes, carga.rows(), [](const Cliente& c) { return static_cast<long>(c.clienteid); });
}

void LoadPrestamos(int anio, int mes) {
  gPrestamos.clear();
  Carga carga(Sql("select * from sprestamo(%i,%i);", anio, mes), "termina de leer Prestamos",
              kTotalPrestamos);
  Fill(gPrestamos, carga.rows(), [](const Prestamo& p) { return p.prestamoid; });
}

// ---------------------------------------------------------------- after login

void LoadCatalogues() {
  for (int& total : gTotalesCatalogo) total = 0;
  gCatalogosFallidos.clear();
  // In this order; each one runs to completion whatever the others did.
  static void (*const kLoaders[])() = {
      LoadCatalogo, LoadGrupos, LoadSucursales, LoadRegiones, LoadUsuarios, LoadDepartamentos,
      LoadEstados, LoadClasificacionesCredito, LoadClasificacionesProducto, LoadCondicionesPago,
      LoadEstadosCiviles, LoadEstatusCliente, LoadEstatusPrestamo, LoadFinalidades,
      LoadInstrumentos, LoadMediosEntero, LoadMotivosBaja, LoadMotivosIngreso, LoadNivelesEstudio,
      LoadPersonas, LoadRegimenesBienes, LoadTiposAsentamiento, LoadTiposCliente, LoadTiposGarantia,
      LoadTiposTablaAmortizacion, LoadTiposVivienda, LoadModulos, LoadOcupaciones, LoadEmpresas,
      LoadChequeras, LoadProductosA, LoadFormulas, LoadIntegrantes, LoadCalificacionesBuro,
      LoadTiposIntegrante, LoadEstatusContrato, LoadTablon, LoadInhabiles, LoadRangosCartasCobranza,
      LoadParametrosPLD, LoadNivelesRiesgo, LoadTiposDocumento, LoadEventos, LoadRelacionados,
      LoadProveedores, LoadCodigosAccion, LoadFondeos, LoadTiposTablon, LoadPaises,
      LoadNacionalidades, LoadTasas,
  };
  for (auto load : kLoaders) load();
}
