/*
 * Defines the process-wide session variables, plain globals that the frame, its timer checks and
 * its status line use directly.
 */
#include "session.h"

wxString gUsuarioLogin;
wxString gSucursalLogin;
wxString gBD;
wxString gServidor;
wxString gPuerto;
int gIntentos = 0;

wxString gUsuario;
int gSucursalId = 0;
wxString gNombreSucursal;
wxString gRazonSocial;
wxString gRFC;
wxString gHomoclave;
int gNivelOperacion = 0;
double gTasaIVA = 0.0;

wxString gVersion;
// The TopFrame constructor ends the process if this is still false after the login dialog.
bool gConectado = false;
// True while the modal alert window is open; UpdateStatus passes it to DecideReloj on each tick.
bool gAlertaAbierta = false;
int gAutorizacionID = 0;
wxString gFiltroProveedor;
// Pixel width of "0" in wxSWISS_FONT; zero until the TopFrame constructor measures it.
int gAnchoCaracter = 0;

wxString gClaveCliente;
wxString gNombreCliente;
wxString gPaternoCliente;
wxString gMaternoCliente;
wxString gNombresCliente;
wxString gGrupoCliente;
wxString gCuentaContable;

// Leaves gVersion and gAnchoCaracter as they are; a global added above needs its own line here to
// be reset.
void ResetSessionValues() {
  gUsuarioLogin.clear();
  gSucursalLogin.clear();
  gBD.clear();
  gServidor.clear();
  gPuerto.clear();
  gIntentos = 0;
  gUsuario.clear();
  gSucursalId = 0;
  gNombreSucursal.clear();
  gRazonSocial.clear();
  gRFC.clear();
  gHomoclave.clear();
  gNivelOperacion = 0;
  gTasaIVA = 0.0;
  gConectado = false;
  gAlertaAbierta = false;
  gAutorizacionID = 0;
  gFiltroProveedor.clear();
  gClaveCliente.clear();
  gNombreCliente.clear();
  gPaternoCliente.clear();
  gMaternoCliente.clear();
  gNombresCliente.clear();
  gGrupoCliente.clear();
  gCuentaContable.clear();
}
