// A check of the loaded game data, for the run command and the tests.
#pragma once

#include <ostream>

// After the texts and the tables are loaded: reports every game table that is not bound or holds no
// row, and every text key that a table cell references ("T:<key>") without a text in the current
// language. The table files are read again (from the table list) to see the cells before their texts
// were filled in. Prints "sample data complete" when nothing is missing; returns the number of faults.
int CheckSampleData(std::ostream& out);
