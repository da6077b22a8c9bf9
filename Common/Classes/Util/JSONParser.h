// The shared JSON document through which the data tables, the texts and other JSON files are read.
//
// There is one parsed document at a time: every Load* replaces it. A parse failure (a document nested
// deeper than engine::kJsonMaxDepth included) logs why, prints the line "Need To Reinstall" on standard
// output and leaves the root null (readers see an empty array or object). An enciphered file that breaks the
// limits of its form (see DataCryptor) fails the same way, without reading outside its buffer.
//
// GL thread only; not re-entrant: finish walking the document before anything loads another file.
#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Common/Classes/Util/DataCryptor.h"

class JSONParser {
public:
    JSONParser();
    JSONParser(const JSONParser&) = delete;
    JSONParser& operator=(const JSONParser&) = delete;

    // folder + fileName (the folder ends in '/'), read in "rb", deciphered, parsed. True when parsed.
    bool LoadEncryptedFile(const char* fileName, const char* folder);
    // folder + fileName read in "r" as text up to the first NUL byte, parsed. True when parsed.
    bool LoadFile(const char* fileName, const char* folder);
    // Parses NUL-terminated text. True when parsed.
    bool LoadData(const char* text);
    // Parses length bytes of text (the first NUL byte ends it). True when parsed.
    bool LoadData(const char* text, std::size_t length);

    // The root value (null after a failure).
    const rapidjson::Value& GetRoot() const { return m_document; }
    rapidjson::Document& GetDocument() { return m_document; }
    // The member of the root object with that name; the shared null value when absent.
    const rapidjson::Value& GetElement(const char* name) const;

    // Member access on any value: the shared null value when v is not an object or has no such member.
    static const rapidjson::Value& Member(const rapidjson::Value& v, const char* name);
    static const rapidjson::Value& Null();

    const DataCryptor& Cryptor() const { return m_cryptor; }

    // The line printed on a parse failure.
    static constexpr const char* kParseFailureMessage = "Need To Reinstall";

private:
    // Parses m_buffer from offset in place (a NUL byte is added at its end when missing). The document
    // points into the buffer.
    // what names the text in a refusal (a file's path).
    bool ParseBuffer(std::size_t offset, const std::string& what);
    void Fail();
    // Why an enciphered file's bytes are not the enciphered form (DataCryptor::CheckForm refused them).
    static std::string DescribeBadForm(const std::vector<unsigned char>& file);

    rapidjson::Document m_document;
    // The text of the current document (parsed in place, so it lives as long as the document).
    std::vector<unsigned char> m_buffer;
    DataCryptor m_cryptor;
};

// The shared parser, created on first use.
JSONParser* GetParserManager();
// Deletes the shared parser (harmless when there is none); the next GetParserManager() makes a new one.
void ReleaseParserManager();
