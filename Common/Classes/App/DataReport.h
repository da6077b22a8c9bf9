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
