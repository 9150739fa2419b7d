// The catalogue cache, filled after every login.
#pragma once

// Loads every catalogue map. Placeholder: the cache is not built yet, so it
// loads nothing; the frame already calls it after each login.
void LoadCatalogues();
