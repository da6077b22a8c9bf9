// The application data path, as the host program runs it headless: installs the deployment settings,
// loads the shipped texts and tables through TextManager and DataManager and reports what was loaded.
#pragma once

#include <ostream>
#include <string>

// resourceRoot: the shipped asset folder (holds "common/data/..." and "deployment.json").
// languageCode: 0..4, or -1 for the "Language" setting (English when none is chosen).
// Writes the language and one line per bound table with its row count; returns 0 on success, 1 when the
// configuration, the texts or the table list could not be loaded.
int RunDataReport(const std::string& resourceRoot, std::ostream& out, int languageCode = -1);

// The check of the loaded data the main command makes: every game table is bound and has rows and every
// text a table cell refers to exists (CheckSampleData), and every text the code names exists in the
// current language (NamedTexts: the tutorial's screens and script, the rules' speeches), each missing one
// reported with who names it. Prints "sample data complete" when nothing is missing; returns the number
// of faults.
int CheckShippedData(std::ostream& out);
