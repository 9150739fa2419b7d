// Which large tables a call reads whole. auto_explain writes the plan of
// every statement the call runs, those inside its functions included, as
// notices on the caller's connection; every sequential scan of a large
// table in them is reported.
#pragma once

#include <libpq-fe.h>

#include <string>
#include <vector>

// The tables that grow with the members and their years of movements.
const std::vector<std::string>& TablasGrandes();

// Runs `llamada` on `c` (a superuser connection: auto_explain is loaded
// into it) and returns "tabla" for every sequential scan of a large table
// its statements made, once per table, in the order met; "error: ..." when
// the call fails. With `sinSecuenciales` the planner is told to avoid
// sequential scans, so one that is still there means no index can serve
// the query: that holds whatever the size of the tables. Without it, the
// planner's own choice is checked, and only tables of 10,000 rows or more
// count as large.
std::vector<std::string> RecorridosSecuenciales(PGconn* c, const std::string& llamada, bool sinSecuenciales);
