// A call that another session's use of the same rows ended.
#pragma once

#include "error.h"

// The server broke a deadlock, gave up waiting for a lock or could not
// serialize the transaction (SQLSTATE 40P01, 55P03, 40001). The whole call,
// and the transaction it was in, was undone (see Send in db.cpp); the person
// may simply try again.
class DatosEnUso : public AppError {
 public:
  using AppError::AppError;
};
