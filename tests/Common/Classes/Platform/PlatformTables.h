// Game tables for the platform managers' tests: written as enciphered data files (under a fresh random
// key) below a resource root, read by DataManager and bound under their names.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Util/DataCryptor.h"
#include "Engine/Platform/FileUtils.h"

namespace platform_test {

struct TableFile {
    std::string name;                            // the table's name ("shop")
    std::vector<std::vector<std::string>> rows;  // cells in column order
    std::shared_ptr<IDataConstructor> table;     // the typed table to bind
};

inline std::string Json(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

inline std::string RowsJson(const std::vector<std::vector<std::string>>& rows) {
    std::string json = "[";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        json += r ? ",{" : "{";
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            json += (c ? ",\"c" : "\"c") + std::to_string(c) + "\":" + Json(rows[r][c]);
        json += "}";
    }
    return json + "]";
}

// Writes and binds the tables; root is a folder of the test's own, made the resource root.
inline void BindTables(const std::string& root, const std::vector<TableFile>& tables) {
    DataCryptor::Key key{};
    std::random_device device;
    for (auto& b : key)
        b = static_cast<std::uint8_t>(device());
    DataCryptor::SetUserKey(key);
    DataCryptor cryptor;
    cryptor.Initialize(key);
    auto write = [&](const std::string& file, const std::string& text) {
        const std::filesystem::path path = std::filesystem::path(root) / DataManager::kDataFolder / file;
        std::filesystem::create_directories(path.parent_path());
        const std::vector<unsigned char> bytes =
            cryptor.Encrypt(reinterpret_cast<const unsigned char*>(text.data()), text.size());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    std::string list = "[";
    for (std::size_t i = 0; i < tables.size(); ++i) {
        list += (i ? ",{\"table\":" : "{\"table\":") + Json(tables[i].name + ".kxd") + "}";
        write(tables[i].name + ".kxd", RowsJson(tables[i].rows));
    }
    write(DataManager::kTableListFile, list + "]");
    engine::FileUtils::getInstance().setResourceRoot(root);
    DataManager* data = DataManager::Instance();
    data->Destroy();
    data->Initialize();
    ASSERT_TRUE(data->InitializeFromJSON());
    for (const TableFile& t : tables)
        ASSERT_TRUE(data->BindData(t.name, t.table)) << t.name;
}

// A "shop" row: id, shop kind word, item number, price text, product key (other columns empty).
inline std::vector<std::string> ShopRow(const std::string& id, const std::string& kind,
                                        const std::string& price, const std::string& productKey) {
    std::vector<std::string> row(35);
    row[0] = id;
    row[1] = kind;
    row[2] = id;
    row[8] = price;
    row[14] = productKey;
    return row;
}

}  // namespace platform_test
