// The names of the game tables, as BindGameTables binds them.
#pragma once

#include <string>
#include <vector>

// Every table name bound, once each, in the order of its first binding (63 names).
const std::vector<std::string>& GameTableNames();
// The number of bindings made (65: two tables are bound twice).
int GameTableBindingCount();
