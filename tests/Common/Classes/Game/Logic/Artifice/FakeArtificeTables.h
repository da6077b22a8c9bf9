// The "artifice" table the card tests and the seats' card decisions read: every id 1-17 with the kind
// and invocation time its card is built for.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/Logic/Artifice/ArtificeTables.h"

namespace arttest {

// The rows of the "artifice" table with the kinds and times the cards are built for; names "name<id>",
// formats "msg<id>" followed by three conversions.
class FakeArtificeTables : public IArtificeTables {
public:
    FakeArtificeTables() {
        const int kinds[17][2] = {{0, 1}, {0, 2}, {0, 3}, {2, 4}, {2, 0}, {2, 0}, {1, 4}, {1, 4}, {1, 4},
                                  {1, 4}, {2, 4}, {1, 4}, {0, 5}, {1, 4}, {0, 6}, {0, 7}, {2, 0}};
        for (int id = 1; id <= 17; ++id) {
            _ARTIFICE_DATA row;
            row.id = id;
            row.kind = kinds[id - 1][0];
            row.invocationTime = kinds[id - 1][1];
            row.name = "name" + std::to_string(id);
            row.message = "msg" + std::to_string(id) + "[%s|%s|%s]";
            rows.push_back(row);
        }
    }
    const _ARTIFICE_DATA* GetArtifice(int id) const override {
        return id >= 1 && id <= static_cast<int>(rows.size()) ? &rows[static_cast<std::size_t>(id - 1)]
                                                              : nullptr;
    }
    const _ARTIFICE_DATA* GetArtificeFromInvocationTime(int kind, int time) const override {
        for (const auto& row : rows) {
            if (row.kind == kind && row.invocationTime == time) return &row;
        }
        return rows.empty() ? nullptr : &rows.front();
    }
    std::string GetFortressName(int id) const override { return "fort" + std::to_string(id); }
    std::string GetText(const std::string& key) const override {
        const auto it = texts.find(key);
        return it != texts.end() ? it->second : key;
    }

    std::vector<_ARTIFICE_DATA> rows;
    std::map<std::string, std::string> texts;
};

}  // namespace arttest
