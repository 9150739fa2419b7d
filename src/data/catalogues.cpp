#include "catalogues.h"

void LoadCatalogues() {}
