/*
 * Saves colonias and municipalities through one shared insert and one shared update per class. The
 * public methods only choose the server function by its format string. The shared methods skip an
 * unmodified row, validate, send the call and clear the flags last. A failed check throws before
 * anything is sent, so the row stays modified.
 */
#include "domicilio.h"

bool Colonia::Validate() const {
  if (municipioid <= 0) throw AppError("No ha especificado el Municipio");
  if (cp <= 0) throw AppError("No ha especificado el C.P.");
  if (nombre.empty()) throw AppError("No ha especificado el Nombre de la Colonia");
  return true;
}

// Any format passed here must take type, municipality, name and postal code in that order.
void Colonia::InsertWith(const char* format) {
  if (!modified) return;
  Validate();
  long long id = coloniaid;
  // The id travels through a long long local and is narrowed back into the int field afterwards.
  ExecWriteValue(Sql(format, tipoasentamientoid, municipioid, nombre, cp), id, Echo::Bare);
  coloniaid = static_cast<int>(id);
  ClearFlags();
}

void Colonia::UpdateWith(const char* format) {
  if (!modified) return;
  Validate();
  ExecWriteOnly(Sql(format, coloniaid, tipoasentamientoid, municipioid, nombre, cp), Echo::Bare);
  ClearFlags();
}

void Colonia::Insert() { InsertWith("select icoloniac(%i, %i, '%s', %i);"); }
void Colonia::InsertLocal() { InsertWith("select icolonia(%i, %i, '%s', %i);"); }
void Colonia::Update() { UpdateWith("select ucoloniac(%i,%i, %i, '%s', %i);"); }
void Colonia::UpdateLocal() { UpdateWith("select ucolonia(%i,%i, %i, '%s', %i);"); }

bool Municipio::Validate() const {
  if (estadoid < 1) throw AppError("No ha especificado el Estado");
  if (nombre.empty()) throw AppError("No ha especificado el Nombre del Municipio");
  return true;
}

void Municipio::InsertWith(const char* format) {
  if (!modified) return;
  Validate();
  long long id = municipioid;
  ExecWriteValue(Sql(format, estadoid, nombre), id, Echo::Bare);
  municipioid = static_cast<int>(id);
  ClearFlags();
}

// Unlike the insert's formats, these take the row's id first.
void Municipio::UpdateWith(const char* format) {
  if (!modified) return;
  Validate();
  ExecWriteOnly(Sql(format, municipioid, estadoid, nombre), Echo::Bare);
  ClearFlags();
}

void Municipio::Insert() { InsertWith("select imunicipioc(%i, '%s');"); }
void Municipio::InsertLocal() { InsertWith("select imunicipio(%i, '%s');"); }
void Municipio::Update() { UpdateWith("select umunicipioc(%i,%i,'%s');"); }
void Municipio::UpdateLocal() { UpdateWith("select umunicipio(%i,%i,'%s');"); }
