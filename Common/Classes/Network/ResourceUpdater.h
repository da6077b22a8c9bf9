// The resource patcher: brings the resources up to the version that the web server names.
//
// It fetches the version list (ResourcePatchList.h) with the shared HttpDownloader, picks the zip
// archives of the versions above the installed one and up to the target, downloads them one after
// another, checks each against its MD5 digest and unpacks it into the staging folder; once the last
// archive of a version is staged, the version is put in place whole and only then recorded in the
// stored setting "res_ver" (PatchInstaller.h), so the live files are always one version's, and an
// interrupted update resumes with the first version not yet complete. init() first finishes or drops
// what an interrupted run left staged (RecoverInterruptedPatch).
//
// Limits: the list may bring at most kMaxListSize bytes; an archive may bring at most its version's
// listed size (megabytes) with a margin (DownloadLimit), and a version's archives may unpack to at most
// kMaxExpansion times that (ExpansionLimit); past either the file fails.
//
// States (GetState):
//   0 idle            after construction, init() and End()
//   1 list requested  Start()
//   3 ready           the patch list is made; GetTotalSize() is known
//   4 agreeing        set by the caller while it asks the player to agree to the download
//   5 downloading     startDownload(), one file after another
//   6 complete        nothing to patch, or every archive installed
//   7 failed          the list could not be fetched or read, or a file still failed after
//                     kMaxAttempts attempts; "res_ver" stays at the last complete version
//
//     1 -> 3 (files to fetch) | 6 (none) | 7;  3 -> 4 (caller) -> 5 -> 6 | 7;  End() -> 0 at any time
//
// A file counts as failed when its transfer failed, its digest differs (compared regardless of case),
// or it cannot be written or unpacked; it is then fetched again at once, kMaxAttempts times in all. A
// version that cannot be put in place fails the update at once.
//
// GL thread only: the downloads complete through the notification centre on the GL thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Common/Classes/Network/ResourcePatchList.h"
#include "Engine/Base/Ref.h"
#include "Engine/Network/HttpRequest.h"

class ResourceUpdater : public engine::Ref {
public:
    struct PATCHFILE {
        std::string md5;
        std::string relativePath;
        std::string url;  // the version's url followed by the file's name
        int version = 0;
    };

    enum State {
        STATE_IDLE = 0,
        STATE_REQUEST_VERSION = 1,
        STATE_READY = 3,
        STATE_AGREEING = 4,
        STATE_DOWNLOADING = 5,
        STATE_COMPLETE = 6,
        STATE_FAILED = 7,
    };

    static constexpr const char* kVersionKey = "res_ver";
    static constexpr const char* kListNotification = "request_res_ver";
    static constexpr const char* kFileNotification = "request_download";
    static constexpr int kMaxAttempts = 3;
    static constexpr std::size_t kMaxListSize = 1u << 20;
    static constexpr double kMegabyte = 1024.0 * 1024.0;
    static constexpr std::uint64_t kMaxExpansion = 8;

    // The most bytes an archive of a version listed at sizeMegabytes may bring, and the most its
    // archives may unpack to.
    static std::size_t DownloadLimit(float sizeMegabytes);
    static std::uint64_t ExpansionLimit(float sizeMegabytes);
    // Finishes a version that a kill interrupted while it was being put in place, or drops one that was
    // only staged (PatchInstaller::Recover); the start-up calls it before anything reads a patched file.
    static void RecoverInterruptedPatch();

    // Autoreleased, idle.
    static ResourceUpdater* create();
    ~ResourceUpdater() override;

    // Observes the downloader's two notifications, keeps the list URL and the target version, and
    // reads the installed version from "res_ver" (default 0). State 0.
    void init(const std::string& url, int targetVersion);
    // True when the installed version is at least the given one (the caller then skips patching).
    bool CheckVersion(int version) const { return m_installedVersion >= version; }
    // State 1 and the version list requested.
    void Start();
    void RequestResourceVersion();
    // State 5 and the first patch file requested (state 6 at once when there is none).
    void startDownload();
    void RequestDownloadFile();
    void next();
    void complete() { m_state = STATE_COMPLETE; }
    // Versions 0, URL and lists emptied, state 0, every observer removed.
    void End();

    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }
    int GetInstalledVersion() const { return m_installedVersion; }
    int GetTargetVersion() const { return m_targetVersion; }
    float GetTotalSize() const { return m_totalSize; }
    unsigned GetCurrentIndex() const { return m_currentIndex; }
    std::size_t GetPatchCount() const { return m_patchList.size(); }
    const std::vector<PATCHFILE>& GetPatchList() const { return m_patchList; }
    const std::vector<_RESOURCE_PATCH_VERSION>& GetVersionList() const { return m_versionList; }
    // The relative path of the file being fetched while downloading, else "".
    std::string GetCurrentPatchFilename() const;
    // The progress in percent of the current file's transfer (of the last file's once the files are all
    // in; 0 before the first file's transfer and while its size is unknown). Other transfers running at
    // the same time do not count.
    int GetProgressRate() const;
    // Attempts made for the current file so far.
    int GetAttempts() const { return m_attempts; }
    // Why the updater failed ("" unless state 7).
    const std::string& GetFailureReason() const { return m_failure; }

    // Handlers of the downloader's notifications (the object is the downloader).
    void response_resourceVersion(engine::Ref* object);
    void response_download(engine::Ref* object);

    // Reads the list; makes the patch list and moves to 3 or 6; false (state 7) when unreadable.
    bool doParseResourceVersion(const char* data, std::size_t length);
    // The patch list from the version list: versions above the installed one, up to the target,
    // zip archives only (extension in any case); the total is the chosen versions' sizes.
    void makePatchList();
    // When no later file carries the current file's version, puts the staged version in place and
    // stores it in "res_ver"; false when it could not be put in place.
    bool finish_current();
    // Stages the current file's archive (its bytes, digest, unpacking; see PatchInstaller::StageArchive).
    bool doExtract(const char* data, std::size_t length, std::string* error);

private:
    ResourceUpdater() = default;
    void Fail(const std::string& reason);
    // The current file failed: fetch it again, or fail the update after the last attempt.
    void Retry(const std::string& reason);
    float VersionSize(int version) const;
    bool FirstOfItsVersion() const;

    int m_installedVersion = 0;
    int m_targetVersion = 0;
    std::string m_url;
    unsigned m_currentIndex = 0;
    std::vector<_RESOURCE_PATCH_VERSION> m_versionList;
    int m_state = STATE_IDLE;
    std::vector<PATCHFILE> m_patchList;
    float m_totalSize = 0.0f;
    int m_attempts = 0;
    std::uint64_t m_versionExpanded = 0;  // bytes the current version's staged archives unpacked to
    std::string m_failure;
    std::shared_ptr<const engine::HttpTransferProgress> m_progress;  // of the current file's transfer
};
