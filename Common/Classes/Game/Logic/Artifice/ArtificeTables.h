// What the artifices and the special-cell choices read of the tables and texts: the "artifice" rows, the
// fortress names and the texts of the current language. The default reads the tables DataManager loaded
// and the texts of TextManager; tests give their own rows.
//
// Lookups give null (or the empty text) when there is no row, so every id is checked before a row is
// used. GL thread only.
#pragma once

#include <string>

struct _ARTIFICE_DATA;

class IArtificeTables {
public:
    virtual ~IArtificeTables() = default;
    // The "artifice" row of an id: the row at that 1-based position; null for an id without a row.
    virtual const _ARTIFICE_DATA* GetArtifice(int id) const = 0;
    // The first row of that kind and invocation time, else the first row; null for an empty table.
    virtual const _ARTIFICE_DATA* GetArtificeFromInvocationTime(int kind, int time) const = 0;
    // Column 1 of the fortress's "fortress" row (the first row with that id, else the first row); ""
    // without a table.
    virtual std::string GetFortressName(int fortressId) const = 0;
    // The text of a key in the current language; the key itself when there is none.
    virtual std::string GetText(const std::string& key) const = 0;

    // The tables of DataManager and the texts of TextManager.
    static const IArtificeTables& Default();
};

class DataArtificeTables : public IArtificeTables {
public:
    const _ARTIFICE_DATA* GetArtifice(int id) const override;
    const _ARTIFICE_DATA* GetArtificeFromInvocationTime(int kind, int time) const override;
    std::string GetFortressName(int fortressId) const override;
    std::string GetText(const std::string& key) const override;
};
