// Makes the zip target's seeds at build time: archives of shipped assets made with libzip, the way the
// resource patches and the patch tests make them, so that the zip reader accepts them and the fuzzer
// starts from archives whose entries it reads.
//
//   make_zip_seeds OUT_DIR ASSET_ROOT FILE... -- FOLDER...
//
// OUT_DIR/files.zip     the FILEs (paths under ASSET_ROOT), deflated, without folder entries
// OUT_DIR/folders.zip   every file under each FOLDER, with an entry for each folder
// OUT_DIR/stored.zip    the first FILE stored uncompressed under a folder entry, and an empty file
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool AddFile(zip_t* archive, const fs::path& source, const std::string& name, bool stored) {
    zip_source_t* data = zip_source_file(archive, source.c_str(), 0, -1);
    if (data == nullptr) return false;
    const zip_int64_t index = zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        zip_source_free(data);
        return false;
    }
    const auto i = static_cast<zip_uint64_t>(index);
    zip_file_set_mtime(archive, i, 0, 0);  // the same seeds from every build
    return zip_set_file_compression(archive, i, stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9) == 0;
}

bool AddFolder(zip_t* archive, const std::string& name) {
    const zip_int64_t index = zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_UTF_8);
    if (index < 0) return false;
    zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), 0, 0);
    return true;
}

zip_t* Create(const fs::path& path) {
    int error = 0;
    return zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
}

bool Close(zip_t* archive, const fs::path& path) {
    if (zip_close(archive) == 0) return true;
    std::fprintf(stderr, "make_zip_seeds: cannot write %s: %s\n", path.c_str(), zip_strerror(archive));
    zip_discard(archive);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: make_zip_seeds OUT_DIR ASSET_ROOT FILE... -- FOLDER...\n");
        return 2;
    }
    const fs::path out = argv[1];
    const fs::path assets = argv[2];
    std::vector<std::string> files, folders;
    bool inFolders = false;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") {
            inFolders = true;
            continue;
        }
        (inFolders ? folders : files).push_back(arg);
    }
    if (files.empty()) return 2;
    fs::create_directories(out);

    const fs::path filesZip = out / "files.zip";
    zip_t* archive = Create(filesZip);
    if (archive == nullptr) return 1;
    for (const std::string& file : files) {
        if (!AddFile(archive, assets / file, file, false)) return 1;
    }
    if (!Close(archive, filesZip)) return 1;

    const fs::path foldersZip = out / "folders.zip";
    archive = Create(foldersZip);
    if (archive == nullptr) return 1;
    for (const std::string& folder : folders) {
        std::vector<fs::path> entries;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(assets / folder))
            entries.push_back(entry.path());
        std::sort(entries.begin(), entries.end());
        if (!AddFolder(archive, folder + "/")) return 1;
        for (const fs::path& entry : entries) {
            const std::string name = fs::relative(entry, assets).generic_string();
            if (fs::is_directory(entry) ? !AddFolder(archive, name + "/")
                                        : !AddFile(archive, entry, name, false))
                return 1;
        }
    }
    if (!Close(archive, foldersZip)) return 1;

    const fs::path storedZip = out / "stored.zip";
    archive = Create(storedZip);
    if (archive == nullptr) return 1;
    const fs::path empty = out / "empty.tmp";
    std::fclose(std::fopen(empty.c_str(), "wb"));
    if (!AddFolder(archive, "stored/") ||
        !AddFile(archive, assets / files.front(), "stored/" + fs::path(files.front()).filename().string(),
                 true) ||
        !AddFile(archive, empty, "stored/empty.txt", true))
        return 1;
    if (!Close(archive, storedZip)) return 1;
    fs::remove(empty);
    return 0;
}
