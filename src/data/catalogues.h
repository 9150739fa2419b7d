// The catalogue cache: process-wide ordered maps that the windows fill
// their choices from and look ids and names up in without asking the
// server. LoadCatalogues fills the catalogues after login; a few maps are
// loaded on demand for one parent (the colonies of a municipality, the
// municipalities of a state, ...).
//
// Every loader empties its maps, writes its call bare to standard output,
// runs it, stores the row count in its slot of gTotalesCatalogo, inserts
// every row (the first row with a given key wins), clears the result and
// writes its "termina de leer ..." line. A map keyed by name is emptied
// with its id map, so a renamed or deleted entry never resolves by its old
// name.
//
// A loader never throws. A failed call leaves its maps empty and its count
// 0, writes "ERROR al leer catalogo: <call> <server's sentence>" to standard
// output and is listed in gCatalogosFallidos; the loading goes on.
#pragma once

#include <map>
#include <string>
#include <vector>
#include <wx/string.h>

#include "data/catalogue_rows.h"
#include "data/indice_por_nombre.h"
#include "data/records/catalogo.h"
#include "data/records/chequera.h"
#include "data/records/cliente.h"
#include "data/records/domicilio.h"
#include "data/records/empresa.h"
#include "data/records/grupo.h"
#include "data/records/inhabil.h"
#include "data/records/ocupacion.h"
#include "data/records/pld.h"
#include "data/records/prestamo.h"
#include "data/records/productoa.h"
#include "data/records/productop.h"
#include "data/records/proveedor.h"
#include "data/records/sucursal.h"
#include "data/records/tablon.h"
#include "data/records/usuario.h"

// ---------------------------------------------------------------- row counts

// Slot of each cache in gTotalesCatalogo. Slots 45, 48 and 50 belong to no
// loader and stay 0.
enum TotalCatalogo {
  kTotalCatalogo = 0,
  kTotalGrupos = 1,
  kTotalSucursales = 2,
  kTotalRegiones = 3,
  kTotalUsuarios = 4,
  kTotalDepartamentos = 5,
  kTotalColonias = 6,
  kTotalMunicipios = 7,
  kTotalEstados = 8,
  kTotalClasificacionesCredito = 9,
  kTotalClasificacionesProducto = 10,
  kTotalCondicionesPago = 11,
  kTotalEstadosCiviles = 12,
  kTotalEstatusCliente = 13,
  kTotalEstatusPrestamo = 14,
  kTotalFinalidades = 15,
  kTotalInstrumentos = 16,
  kTotalMediosEntero = 17,
  kTotalMotivosBaja = 18,
  kTotalMotivosIngreso = 19,
  kTotalNivelesEstudio = 20,
  kTotalPersonas = 21,
  kTotalRegimenesBienes = 22,
  kTotalTiposAsentamiento = 23,
  kTotalTiposCliente = 24,
  kTotalTiposGarantia = 25,
  kTotalTiposTablaAmortizacion = 26,
  kTotalTiposVivienda = 27,
  kTotalModulos = 28,
  kTotalOcupaciones = 29,
  kTotalEmpresas = 30,
  kTotalChequeras = 31,
  kTotalProductosP = 32,
  kTotalClientes = 33,
  kTotalLocalidades = 34,
  kTotalProductosA = 35,
  kTotalFormulas = 36,
  kTotalPrestamos = 37,
  // Every group's members are not loaded at login: no window reads them
  // whole (a group's window reads its own), and the server gives them to
  // nobody. The count stays 0.
  kTotalIntegrantes = 38,
  kTotalCalificacionesBuro = 39,
  kTotalTiposIntegrante = 40,
  kTotalEstatusContrato = 41,
  kTotalTablon = 42,
  kTotalInhabiles = 43,
  kTotalRangosCartasCobranza = 44,
  kTotalParametrosPLD = 46,
  kTotalNivelesRiesgo = 47,
  kTotalTiposDocumento = 49,
  kTotalEventos = 51,
  kTotalRelacionados = 52,
  kTotalProveedores = 53,
  kTotalCodigosAccion = 54,
  kTotalFondeos = 55,
  kTotalTiposTablon = 56,
  kTotalPaises = 57,
  kTotalNacionalidades = 58,
  kTotalTasas = 59,
};
constexpr int kTotalesCatalogo = 60;

// The row count of the latest load of each cache.
extern int gTotalesCatalogo[kTotalesCatalogo];

// Catalogue calls that failed since LoadCatalogues last started, each as
// "<call> <server's sentence>". On-demand loaders add theirs as well.
extern std::vector<wxString> gCatalogosFallidos;
// The failures as one text for a warning box ("" when none).
wxString CatalogueFailureText();

// ---------------------------------------------------------------- caches

// gCatalogo (the chart of accounts by account number, as the server gives
// it: padded with blanks to 40 characters) is declared with Catalogo.

extern std::map<std::string, Usuario> gUsuarios;           // by serie
extern std::map<std::string, Usuario> gUsuariosPorNombre;  // by name
extern std::map<int, Grupo> gGrupos;
extern std::map<std::string, Grupo> gGruposPorNombre;
extern std::map<int, Sucursal> gSucursales;
extern std::map<int, Item50> gRegiones;
extern std::map<int, Item50> gDepartamentos;
extern std::map<int, Estado> gEstados;
extern std::map<int, Item80> gClasificacionesCredito;
extern std::map<int, Item80> gClasificacionesProducto;
extern std::map<int, Item80> gCondicionesPago;
extern std::map<int, Item40> gEstadosCiviles;
extern std::map<int, Item40> gEstatusCliente;
extern std::map<int, Item40> gEstatusPrestamo;
extern std::map<int, Item80> gFinalidades;
extern std::map<int, Instrumento> gInstrumentos;
extern std::map<int, Item40> gMediosEntero;
extern std::map<int, Item80> gMotivosBaja;
extern std::map<int, Item40> gMotivosIngreso;
extern std::map<int, Item40> gNivelesEstudio;
extern std::map<int, Item40> gPersonas;
extern std::map<int, Item40> gRegimenesBienes;
extern std::map<int, Item80> gTiposAsentamiento;
extern std::map<int, Item50> gTiposCliente;
extern std::map<int, Item50> gTiposGarantia;
extern std::map<int, Item40> gTiposTablaAmortizacion;
extern std::map<int, Item40> gTiposVivienda;
extern std::map<int, Modulo> gModulos;
extern std::map<int, Ocupacion> gOcupaciones;
extern std::map<std::string, Ocupacion> gOcupacionesPorNombre;
extern std::map<int, Empresa> gEmpresas;
extern std::map<std::string, Empresa> gEmpresasPorNombre;
extern std::map<int, Chequera> gChequeras;
extern std::map<std::string, Productop> gProductosp;  // by product key
extern std::map<std::string, Productoa> gProductosa;  // by product key
extern std::map<int, Formula> gFormulas;
extern std::map<int, Item40> gCalificacionesBuro;
extern std::map<int, Item50> gTiposIntegrante;
extern std::map<int, Item40> gEstatusContrato;
extern std::map<int, Tablon> gTablon;
extern std::map<int, Inhabil> gInhabiles;
extern std::map<int, RangosCartasCobranza> gRangosCartasCobranza;
extern std::map<int, ParametroPld> gParametrosPLD;
extern std::map<int, Item30> gNivelesRiesgo;
extern std::map<int, TipoDocumento> gTiposDocumento;
extern std::map<int, Evento> gEventos;
extern std::map<int, Relacionado> gRelacionados;
extern std::map<std::string, Proveedor> gProveedores;  // by supplier key
extern std::map<int, Item50> gCodigosAccion;
extern std::map<int, Fondeo> gFondeos;
extern std::map<int, Item50> gTiposTablon;
extern std::map<int, Item50> gPaises;
extern std::map<int, Item50> gNacionalidades;
extern std::map<int, Tasa> gTasas;

// On demand: the children of the last parent asked for, the accounts of
// the last search, the members and loans of the last period. The colonies
// and localities are also reached by name: the index points into their map
// by id, so an entry leaves or changes through the cache's own functions
// (LoadColonias, PonColonia, LoadLocalidades).
extern CatalogoMap gCatalogoLike;
extern std::map<int, Colonia> gColonias;
extern IndicePorNombre<Colonia> gColoniasPorNombre;
extern std::map<int, Municipio> gMunicipios;
extern std::map<int, Localidad> gLocalidades;
extern IndicePorNombre<Localidad> gLocalidadesPorNombre;
extern std::map<long, Cliente> gClientes;
extern std::map<int, Prestamo> gPrestamos;

// ---------------------------------------------------------------- loaders

// Sets every row count to 0 and runs the catalogue loaders below in this
// order. Called once after a successful login.
void LoadCatalogues();

void LoadCatalogo();
void LoadGrupos();
void LoadSucursales();
void LoadRegiones();
void LoadUsuarios();
void LoadDepartamentos();
void LoadEstados();
void LoadClasificacionesCredito();
void LoadClasificacionesProducto();
void LoadCondicionesPago();
void LoadEstadosCiviles();
void LoadEstatusCliente();
void LoadEstatusPrestamo();
void LoadFinalidades();
void LoadInstrumentos();
void LoadMediosEntero();
void LoadMotivosBaja();
void LoadMotivosIngreso();
void LoadNivelesEstudio();
void LoadPersonas();
void LoadRegimenesBienes();
void LoadTiposAsentamiento();
void LoadTiposCliente();
void LoadTiposGarantia();
void LoadTiposTablaAmortizacion();
void LoadTiposVivienda();
void LoadModulos();
void LoadOcupaciones();
void LoadEmpresas();
void LoadChequeras();
void LoadProductosP();
void LoadProductosA();
void LoadFormulas();
void LoadCalificacionesBuro();
void LoadTiposIntegrante();
void LoadEstatusContrato();
void LoadTablon();
void LoadInhabiles();
void LoadRangosCartasCobranza();
void LoadParametrosPLD();
void LoadNivelesRiesgo();
void LoadTiposDocumento();
void LoadEventos();
void LoadRelacionados();
void LoadProveedores();
void LoadCodigosAccion();
void LoadFondeos();
void LoadTiposTablon();
void LoadPaises();
void LoadNacionalidades();
void LoadTasas();

// The accounts that match a pattern (the account search).
void LoadCatalogoLike(const std::string& patron);
// The colonies of a municipality, by id and by name (of two colonies with
// one name the lower id stays).
void LoadColonias(int municipioid);
// A colony its window saved, in both indexes: its old entry and old name
// go; the saved colony is found by its id and by its name (where another
// colony of the list has that name, the saved one takes it).
void PonColonia(const Colonia& guardada);
// The municipalities of a state.
void LoadMunicipios(int estadoid);
// The localities of a municipality, by id and by name.
void LoadLocalidades(int municipioid);
// The members whose application falls in the year and month (month 0: the
// whole year).
void LoadClientes(int anio, int mes);
// The loans dated in the year and month (month 0: the whole year).
void LoadPrestamos(int anio, int mes);
