// Session values: how to reach the server, who is logged in, at which branch,
// and the slots through which the search dialogs hand back their choice.
#pragma once

#include <wx/string.h>

// Connection values, remembered in the "/Login" configuration group.
extern wxString gUsuarioLogin;
extern wxString gSucursalLogin;
extern wxString gBD;
extern wxString gServidor;
extern wxString gPuerto;
extern int gIntentos;

// The logged-in user and branch.
extern wxString gUsuario;  // user code, at most three characters
extern int gSucursalId;
extern wxString gNombreSucursal;
extern wxString gRazonSocial;
extern wxString gRFC;
extern wxString gHomoclave;
extern int gNivelOperacion;
extern double gTasaIVA;

extern wxString gVersion;
extern bool gConectado;
extern bool gAlertaAbierta;
extern int gAutorizacionID;
extern wxString gFiltroProveedor;
extern int gAnchoCaracter;

// Hand-back values of the member search and the ledger-account search.
extern wxString gClaveCliente;
extern wxString gNombreCliente;
extern wxString gPaternoCliente;
extern wxString gMaternoCliente;
extern wxString gNombresCliente;
extern wxString gGrupoCliente;
extern wxString gCuentaContable;

// Back to the values of a process that has just started (tests).
void ResetSessionValues();
