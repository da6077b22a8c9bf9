// The resource version list: which patch archives bring the resources from one version to another.
//
// The web server answers the list's URL with a JSON array, in ascending version order:
//
//     [{"version": 4, "url": "https://cdn/patch4/", "size": "1.5",
//       "list": [{"name": "patch/v4a.zip", "md5": "<32 hex digits>"}, ...]}, ...]
//
//   "version"  integer   the resource version the entry brings
//   "url"      string    the prefix of its files' URLs (a file's URL is url + name)
//   "size"     string    the entry's download size, a decimal number
//   "list"     array     its files: "name" the path relative to the writable directory, "md5" the digest
//
// DecodeResourcePatchList reads such a text. It is strict: anything that is not an array of such
// objects, a size that is not a number, a digest that is not 32 hexadecimal digits, or a name that is
// not a safe relative path (PatchFiles::IsSafeRelativePath) makes the whole list unreadable, since a
// half-read list would install half a version. Any bytes may be given (a fuzz target calls it).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct _FILE_INFO {
    std::string name;  // relative to the writable directory
    std::string md5;   // as the list gives it
};

struct _RESOURCE_PATCH_VERSION {
    int version = 0;
    float size = 0.0f;
    std::string url;
    std::vector<_FILE_INFO> files;
};

// False (out emptied, *error set) when the text is not a readable list.
bool DecodeResourcePatchList(const char* data, std::size_t length, std::vector<_RESOURCE_PATCH_VERSION>& out,
                             std::string* error = nullptr);

// Reads a decimal number ("12", "1.5", "-0.25", "3e2") that fills the whole text; false otherwise.
bool ParseDecimalSize(const std::string& text, float& out);

// True when the two digests are 32 hexadecimal digits each and equal regardless of case.
bool SameMd5(const std::string& a, const std::string& b);
