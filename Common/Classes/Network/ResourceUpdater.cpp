/*
 * Drives a resource update as a state machine fed by download notifications. Start requests the
 * list, its reply is turned into a flat list of archives, and startDownload fetches these one at a
 * time: response_download stages an archive, finish_current commits a version after its last one,
 * and next moves on. m_currentIndex and m_attempts say which archive is in flight and on which
 * try. The handlers ignore a reply that does not suit m_state, so the state is set before a
 * request goes out. init must run before Start, as it registers the observers and sets the URL and
 * versions.
 */
#include "Common/Classes/Network/ResourceUpdater.h"

#include <cmath>

#include "Common/Classes/Network/HttpDownloader.h"
#include "Common/Classes/Network/PatchInstaller.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Thread.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Platform/UserDefault.h"

namespace {

// Takes the text after the last dot, so "patch/v4a.ZIP" gives "zip". A name without a dot comes
// back whole, in lower case.
std::string LowerExtension(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    std::string extension = dot == std::string::npos ? name : name.substr(dot + 1);
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return extension;
}

const std::string& WritableRoot() {
    return engine::FileUtils::getInstance().getWritablePath();
}

// Handed to PatchInstaller as a callback. The result is that of flush, so a setting that could not
// be written out counts as a failure.
bool StoreInstalledVersion(int version) {
    auto& settings = engine::UserDefault::getInstance();
    settings.setIntegerForKey(ResourceUpdater::kVersionKey, version);
    return settings.flush();
}

}  // namespace

// For 1.5 megabytes: 1572864 bytes, times 1.25 is 1966080, plus 1048576 gives 3014656. A size of
// zero or below leaves just the one megabyte of margin.
std::size_t ResourceUpdater::DownloadLimit(float sizeMegabytes) {
    const double listed = sizeMegabytes > 0 ? static_cast<double>(sizeMegabytes) * kMegabyte : 0.0;
    // A quarter more than listed, and a megabyte more: a list rounds its sizes.
    const double limit = std::ceil(listed * 1.25) + kMegabyte;
    // A float can hold sizes far beyond an integer's range, so the cap is applied before the
    // conversion.
    return limit > 1e12 ? static_cast<std::size_t>(1e12) : static_cast<std::size_t>(limit);
}

// A version listed at 1.5 megabytes may unpack to 8 * 3014656 = 24117248 bytes, shared by all its
// archives.
std::uint64_t ResourceUpdater::ExpansionLimit(float sizeMegabytes) {
    return kMaxExpansion * static_cast<std::uint64_t>(DownloadLimit(sizeMegabytes));
}

void ResourceUpdater::RecoverInterruptedPatch() {
    const std::string& root = WritableRoot();
    if (root.empty()) return;
    PatchInstaller::Recover(root, &StoreInstalledVersion);
}

ResourceUpdater* ResourceUpdater::create() {
    auto* updater = new ResourceUpdater();
    updater->autorelease();
    return updater;
}

ResourceUpdater::~ResourceUpdater() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

void ResourceUpdater::init(const std::string& url, int targetVersion) {
    ENGINE_ASSERT_GL_THREAD();
    auto& center = engine::NotificationCenter::getInstance();
    center.addObserver(this, &ResourceUpdater::response_resourceVersion, kListNotification);
    center.addObserver(this, &ResourceUpdater::response_download, kFileNotification);
    m_url = url;
    m_targetVersion = targetVersion;
    // Must come before the stored version is read: recovery is given StoreInstalledVersion and may
    // change that setting. Read earlier, the value could be stale and a finished version would be
    // fetched again.
    RecoverInterruptedPatch();
    m_installedVersion = engine::UserDefault::getInstance().getIntegerForKey(kVersionKey, 0);
    m_state = STATE_IDLE;
}

void ResourceUpdater::Start() {
    m_state = STATE_REQUEST_VERSION;
    // Drops the previous transfer's counters, so GetProgressRate gives 0 while the list is being
    // fetched.
    m_progress.reset();
    RequestResourceVersion();
}

void ResourceUpdater::RequestResourceVersion() {
    HttpDownloader* downloader = HttpDownloader::SharedInstance();
    downloader->Initialize();
    downloader->SetURL(m_url);
    downloader->SetNotifyTag(kListNotification);
    downloader->SetMaxSize(kMaxListSize);
    downloader->StartDownload();
}

void ResourceUpdater::startDownload() {
    m_state = STATE_DOWNLOADING;
    m_currentIndex = 0;
    m_attempts = 0;
    if (m_patchList.empty()) {
        complete();
        return;
    }
    RequestDownloadFile();
}

// Used for the first try and for repeats alike; it counts the attempt, while startDownload and
// next set the count back to 0 for a new file.
void ResourceUpdater::RequestDownloadFile() {
    if (m_currentIndex >= m_patchList.size()) return;
    const PATCHFILE& file = m_patchList[m_currentIndex];
    ++m_attempts;
    HttpDownloader* downloader = HttpDownloader::SharedInstance();
    downloader->Initialize();
    downloader->SetTargetFilePath(WritableRoot() + file.relativePath);
    // response_download compares this path with the current file's to recognise its own reply.
    downloader->SetRelativePath(file.relativePath);
    downloader->SetNotifyTag(kFileNotification);
    downloader->SetURL(file.url);
    downloader->SetMd5(file.md5);
    downloader->SetMaxSize(DownloadLimit(VersionSize(file.version)));
    downloader->StartDownload();
    // The counters belong to this request, so they are taken anew for each attempt. Without a
    // request the pointer is null and the rate reads 0.
    engine::HttpRequest* request = downloader->GetRequest();
    m_progress = request != nullptr ? request->getProgress() : nullptr;
}

void ResourceUpdater::next() {
    ++m_currentIndex;
    m_attempts = 0;
    if (m_currentIndex < m_patchList.size()) {
        RequestDownloadFile();
    } else {
        complete();
    }
}

// The state is tested before it is reset, as it tells whether anything may be staged. Afterwards
// the observers are gone and the URL is empty, so init is needed before another Start.
void ResourceUpdater::End() {
    // A version left half staged would only be dropped at the next start: drop it now.
    if (m_state == STATE_DOWNLOADING && !WritableRoot().empty()) PatchInstaller::Discard(WritableRoot());
    m_installedVersion = 0;
    m_targetVersion = 0;
    m_url.clear();
    m_versionList.clear();
    m_progress.reset();
    m_state = STATE_IDLE;
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

std::string ResourceUpdater::GetCurrentPatchFilename() const {
    if (m_state != STATE_DOWNLOADING || m_currentIndex >= m_patchList.size()) return std::string();
    return m_patchList[m_currentIndex].relativePath;
}

int ResourceUpdater::GetProgressRate() const {
    if (!m_progress) return 0;
    const double expected = static_cast<double>(m_progress->expected.load());
    // An expected size of 0 means no percentage can be formed yet, and the test also avoids a
    // division by zero.
    if (!(expected > 0)) return 0;
    const double received = static_cast<double>(m_progress->received.load());
    // Rounded down, so 100 is not shown early: 1199 of 1200 bytes gives 99. More bytes than
    // expected are clamped to 100.
    const double percent = std::floor(received / expected * 100.0);
    return percent < 0 ? 0 : percent > 100 ? 100 : static_cast<int>(percent);
}

void ResourceUpdater::response_resourceVersion(engine::Ref* object) {
    if (m_state != STATE_REQUEST_VERSION) return;  // not asked for (or asked by another updater)
    auto* downloader = dynamic_cast<HttpDownloader*>(object);
    if (downloader == nullptr) return;
    const _RESPONSE_DATA& response = downloader->GetResponseData();
    if (!response.succeeded) {
        Fail("the version list could not be fetched: " + response.errorText);
        return;
    }
    doParseResourceVersion(response.data, response.length);
}

bool ResourceUpdater::doParseResourceVersion(const char* data, std::size_t length) {
    std::string error;
    if (!DecodeResourcePatchList(data, length, m_versionList, &error)) {
        Fail("the version list is unreadable: " + error);
        return false;
    }
    makePatchList();
    // With nothing to fetch the update completes here, without passing through the ready state or
    // the caller's agreement step.
    if (m_patchList.empty()) {
        complete();
    } else {
        m_state = STATE_READY;
    }
    return true;
}

// With version 3 installed and 5 as the target, a list of 3, 4, 5, 6 yields the archives of 4 and
// 5. The break at the first version above the target relies on the list's ascending order.
void ResourceUpdater::makePatchList() {
    m_patchList.clear();
    m_totalSize = 0.0f;
    for (const _RESOURCE_PATCH_VERSION& entry : m_versionList) {
        if (entry.version <= m_installedVersion) continue;
        if (entry.version > m_targetVersion) break;
        // Counts the entry's whole listed size, even if some of its files are skipped below for
        // not being zip archives.
        m_totalSize += entry.size;
        for (const _FILE_INFO& info : entry.files) {
            if (LowerExtension(info.name) != "zip") continue;
            // The URL prefix and the name are joined without a separator, so the prefix has to end
            // with its own slash.
            m_patchList.push_back(PATCHFILE{info.md5, info.name, entry.url + info.name, entry.version});
        }
    }
}

void ResourceUpdater::response_download(engine::Ref* object) {
    if (m_state != STATE_DOWNLOADING || m_currentIndex >= m_patchList.size()) return;
    auto* downloader = dynamic_cast<HttpDownloader*>(object);
    if (downloader == nullptr) return;
    const _RESPONSE_DATA& response = downloader->GetResponseData();
    const PATCHFILE& file = m_patchList[m_currentIndex];
    if (response.relativePath != file.relativePath) return;  // a stale download of another file

    if (!response.succeeded) {
        Retry("the transfer failed: " + response.errorText);
        return;
    }
    std::string error;
    if (!doExtract(response.data, response.length, &error)) {
        Retry(error);
        return;
    }
    // On false, Fail has already set the failed state; calling next would overwrite it with
    // complete or start another download.
    if (!finish_current()) return;
    next();
}

// An unlisted version gives 0, which DownloadLimit turns into its one megabyte minimum.
float ResourceUpdater::VersionSize(int version) const {
    for (const _RESOURCE_PATCH_VERSION& entry : m_versionList) {
        if (entry.version == version) return entry.size;
    }
    return 0.0f;
}

// Looks only at the preceding file, so it relies on a version's files standing next to each other,
// as makePatchList leaves them.
bool ResourceUpdater::FirstOfItsVersion() const {
    return m_currentIndex == 0 ||
           m_patchList[m_currentIndex - 1].version != m_patchList[m_currentIndex].version;
}

bool ResourceUpdater::doExtract(const char* data, std::size_t length, std::string* error) {
    if (m_currentIndex >= m_patchList.size()) return false;
    const PATCHFILE& file = m_patchList[m_currentIndex];
    const std::string& root = WritableRoot();
    // A version is staged from its first archive on: whatever an earlier attempt staged goes.
    if (FirstOfItsVersion()) {
        PatchInstaller::Discard(root);
        m_versionExpanded = 0;
    }
    const std::uint64_t limit = ExpansionLimit(VersionSize(file.version));
    // The budget is what earlier archives of this version left over: with a limit of 24117248 and
    // 20000000 already unpacked, 4117248 remain. The comparison keeps the unsigned subtraction
    // from wrapping.
    std::uint64_t budget = limit > m_versionExpanded ? limit - m_versionExpanded : 0;
    const std::uint64_t before = budget;
    if (!PatchInstaller::StageArchive(root, file.relativePath, data, length, file.md5, &budget, error))
        return false;
    // StageArchive lowers the budget through the pointer, and the difference is what this archive
    // used. It is added only on success, so a failed attempt does not shrink the next one's
    // budget.
    m_versionExpanded += before - budget;
    return true;
}

bool ResourceUpdater::finish_current() {
    if (m_currentIndex >= m_patchList.size()) return false;
    const int version = m_patchList[m_currentIndex].version;
    // A later file of the same version means that the version is not fully staged: true is
    // returned without a commit, and the download goes on.
    for (std::size_t i = m_currentIndex + 1; i < m_patchList.size(); ++i) {
        if (m_patchList[i].version == version) return true;
    }
    std::string error;
    if (!PatchInstaller::CommitVersion(WritableRoot(), version, &StoreInstalledVersion, &error)) {
        Fail("version " + std::to_string(version) + " could not be put in place: " + error);
        return false;
    }
    // Raised only after the commit, so that CheckVersion does not count a version that is merely
    // staged.
    m_installedVersion = version;
    return true;
}

// Discards before the state changes, because the state shows whether this run was staging. A
// failure while the list is requested leaves the staging folder alone.
void ResourceUpdater::Fail(const std::string& reason) {
    engine::logWarning("ResourceUpdater: %s", reason.c_str());
    // What the failed version staged goes; the live files keep the last complete version.
    if (m_state == STATE_DOWNLOADING && !WritableRoot().empty()) PatchInstaller::Discard(WritableRoot());
    m_failure = reason;
    m_state = STATE_FAILED;
}

void ResourceUpdater::Retry(const std::string& reason) {
    // m_attempts already includes the try that failed: with a maximum of 3, failures at 1 and 2
    // fetch again and the one at 3 ends the update.
    if (m_attempts >= kMaxAttempts) {
        Fail(m_patchList[m_currentIndex].relativePath + ": " + reason + " (after " +
             std::to_string(m_attempts) + " attempts)");
        return;
    }
    engine::logWarning("ResourceUpdater: %s: %s; fetching it again",
                       m_patchList[m_currentIndex].relativePath.c_str(), reason.c_str());
    RequestDownloadFile();
}
