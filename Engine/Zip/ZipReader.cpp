#include "Engine/Zip/ZipReader.h"

#include <sys/stat.h>
#include <zip.h>

#include "Engine/Base/Log.h"

namespace engine {
namespace {

std::string errorText(zip_error_t* error) {
    const char* text = zip_error_strerror(error);
    return text ? text : "unknown zip error";
}

std::string errorTextForCode(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = errorText(&error);
    zip_error_fini(&error);
    return text;
}

}  // namespace

ZipReader::~ZipReader() {
    close();
}

bool ZipReader::fail(const std::string& message) {
    error_ = message;
    logError("zip %s: %s", label_.c_str(), message.c_str());
    return false;
}

bool ZipReader::openFile(const std::string& path) {
    close();
    label_ = path;
    // libzip takes an empty file for an empty archive; a zip holds at least its end record.
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0) {
        return fail("not a zip archive (empty file)");
    }
    int code = 0;
    archive_ = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive_) return fail("cannot open the archive: " + errorTextForCode(code));
    count_ = static_cast<std::uint64_t>(zip_get_num_entries(archive_, 0));
    error_.clear();
    return true;
}

bool ZipReader::openMemory(const void* data, std::size_t size) {
    close();
    label_ = "<memory>";
    if (!data || size == 0) return fail("not a zip archive (no data)");
    memory_.assign(static_cast<const unsigned char*>(data), static_cast<const unsigned char*>(data) + size);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(memory_.data(), memory_.size(), 0, &error);
    if (!source) {
        std::string text = errorText(&error);
        zip_error_fini(&error);
        memory_.clear();
        return fail("cannot read the buffer: " + text);
    }
    zip_error_fini(&error);
    return openSource(source, label_);
}

bool ZipReader::openSource(zip_source* source, const std::string& label) {
    zip_error_t error;
    zip_error_init(&error);
    archive_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive_) {
        std::string text = errorText(&error);
        zip_error_fini(&error);
        zip_source_free(source);  // still ours when the open failed
        memory_.clear();
        return fail("cannot open the archive: " + text);
    }
    zip_error_fini(&error);
    label_ = label;
    count_ = static_cast<std::uint64_t>(zip_get_num_entries(archive_, 0));
    error_.clear();
    return true;
}

void ZipReader::close() {
    closeCurrentEntry();
    if (archive_) {
        zip_discard(archive_);  // read-only: nothing to write back
        archive_ = nullptr;
    }
    memory_.clear();
    count_ = 0;
    hasCurrent_ = false;
    current_ = ZipEntryInfo();
}

bool ZipReader::loadEntry(std::uint64_t index) {
    closeCurrentEntry();
    hasCurrent_ = false;
    current_ = ZipEntryInfo();
    if (!archive_) return fail("no archive is open");
    if (index >= count_) {
        error_.clear();
        return false;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive_, index, 0, &st) != 0) {
        return fail("cannot read entry " + std::to_string(index) + ": " + errorText(zip_get_error(archive_)));
    }
    if (!(st.valid & ZIP_STAT_NAME) || !st.name)
        return fail("entry " + std::to_string(index) + " has no name");
    current_.index = index;
    current_.name = st.name;
    current_.isDirectory = !current_.name.empty() && current_.name.back() == '/';
    if (st.valid & ZIP_STAT_SIZE) current_.uncompressedSize = st.size;
    if (st.valid & ZIP_STAT_COMP_SIZE) current_.compressedSize = st.comp_size;
    if (st.valid & ZIP_STAT_CRC) current_.crc = st.crc;
    hasCurrent_ = true;
    error_.clear();
    return true;
}

bool ZipReader::goToFirstEntry() {
    return loadEntry(0);
}

bool ZipReader::goToNextEntry() {
    if (!hasCurrent_) return fail("no current entry");
    return loadEntry(current_.index + 1);
}

bool ZipReader::openCurrentEntry() {
    closeCurrentEntry();
    if (!hasCurrent_) return fail("no current entry");
    file_ = zip_fopen_index(archive_, current_.index, 0);
    if (!file_) {
        return fail("cannot open entry \"" + current_.name + "\": " + errorText(zip_get_error(archive_)));
    }
    readSoFar_ = 0;
    error_.clear();
    return true;
}

long ZipReader::readCurrentEntry(void* buffer, std::size_t size) {
    if (!file_) {
        fail("no entry is open");
        return -1;
    }
    if (size == 0) return 0;
    if (!buffer) {
        fail("no buffer");
        return -1;
    }
    zip_int64_t n = zip_fread(file_, buffer, size);
    if (n < 0) {
        fail("cannot read entry \"" + current_.name + "\": " + errorText(zip_file_get_error(file_)));
        return -1;
    }
    readSoFar_ += static_cast<std::uint64_t>(n);
    if (readSoFar_ > current_.uncompressedSize) {
        fail("entry \"" + current_.name + "\" holds more data than its size says");
        return -1;
    }
    return static_cast<long>(n);
}

void ZipReader::closeCurrentEntry() {
    if (file_) {
        zip_fclose(file_);
        file_ = nullptr;
    }
    readSoFar_ = 0;
}

bool ZipReader::readEntry(const std::string& name, std::vector<unsigned char>& out) {
    out.clear();
    if (!archive_) return fail("no archive is open");
    zip_int64_t index = zip_name_locate(archive_, name.c_str(), 0);
    if (index < 0) return fail("no entry \"" + name + "\"");
    if (!loadEntry(static_cast<std::uint64_t>(index)) || !openCurrentEntry()) return false;
    unsigned char chunk[8192];
    long n = 0;
    while ((n = readCurrentEntry(chunk, sizeof chunk)) > 0)
        out.insert(out.end(), chunk, chunk + n);
    closeCurrentEntry();
    if (n < 0) {
        out.clear();
        return false;
    }
    return true;
}

}  // namespace engine
