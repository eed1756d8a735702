// The patch check and download: the patch server's list compared with the local one, files no
// longer listed removed, and the missing or changed files fetched one after another into the
// data folder. Both run from WebMng::Step, so nothing waits on the main thread. The list names
// files that are written and deleted, so a list with one unsafe name is refused whole, and a file
// counts only once its length and checksum match the list.
#include <algorithm>
#include <filesystem>
#include <map>
#include <unordered_map>

#include "user/util/patch_files.h"
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "engine/core/log.h"
#include "engine/crypto/bytes.h"
#include "user/util/utile_class_text.h"

namespace {

// A relative name as a URL path: every byte outside the unreserved set percent-encoded, "/" kept.
std::string UrlPath(const std::filesystem::path& relative) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Read as unsigned so that bytes above 127 shift to an index of 0 to 15. A space, 0x20, becomes
  // "%20", and a two-byte UTF-8 letter becomes two such groups.
  for (unsigned char c : relative.generic_string()) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~' || c == '/') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

// Copies the entries into the type ValidatePatchList takes. The braces fill by position, so the
// order path, file, crc, size has to follow PatchFileEntry.
std::vector<PatchFileEntry> AsEntries(const std::vector<Utile_Class_Files::file_data>& files) {
  std::vector<PatchFileEntry> out;
  out.reserve(files.size());
  for (const auto& f : files) out.push_back(PatchFileEntry{f.path, f.file, f.crc, f.size});
  return out;
}

// Gives -1 for an empty name, a missing file, anything but a regular file, or a failed query. Zero
// therefore means a file that exists and is empty.
int64_t LengthOf(const std::string& file) {
  std::error_code ec;
  if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return -1;
  const auto length = std::filesystem::file_size(file, ec);
  return ec ? -1 : static_cast<int64_t>(length);
}

// The error_code overload keeps a failed delete from throwing. The failure is not reported, and a
// file that is already gone counts as no error.
void RemoveFile(const std::string& file) {
  std::error_code ec;
  if (!file.empty()) std::filesystem::remove(file, ec);
}

}  // namespace

// Empty when the configuration has no such entry; CDN_Checker takes an empty address as nothing to
// patch.
std::string WebMng::GetCDNURL() const {
  const auto it = WEB_CONFIG.find("GOOGLE_CDN_URL");
  return it != WEB_CONFIG.end() ? it->second : std::string();
}

// Where a listed file lies on disk. The result is empty without a store or when PatchRelativePath
// refuses the name, and LengthOf and RemoveFile both take an empty name as no file.
std::string WebMng::CDN_FilePath(const file_data& data) const {
  if (patchStore_ == nullptr) return {};
  const std::optional<std::filesystem::path> relative = PatchRelativePath(data.path, data.file);
  if (!relative) return {};
  return (std::filesystem::path(patchStore_->GetPath()) / *relative).string();
}

// Starts a check and returns at once; the answer normally comes through action from a later
// StepPatch. The two early exits call action before this returns, so a caller must be ready for
// both.
void WebMng::CDN_Checker(std::string url, std::function<void(CDN_RESULT, std::vector<file_data>)> action) {
  auto check = std::make_unique<PatchCheck>();
  check->action = std::move(action);
  if (patchCheck_) {
    engine::Log::Warn("[Patch] a patch check is running already: this one is refused");
    if (check->action) check->action(CDN_RESULT::HTTP_ERROR, {});
    return;
  }
  // With no address or no store the check succeeds with an empty list, so the caller has nothing
  // to download.
  if (url.empty() || patchStore_ == nullptr) {
    if (check->action) check->action(CDN_RESULT::COMPLATE, {});
    return;
  }
  patchStore_->Load_CDNLocalData();
  engine::net::RequestOptions options;
  options.timeout_ms = kPatchListTimeoutMs;
  check->request = http_->Get(url + Utile_Class_Files::GetPatchFileName(), options);
  // Set last: a non-null patchCheck_ is what marks a check as running, and StepPatchCheck uses its
  // request without a null test.
  patchCheck_ = std::move(check);
}

// The second test comes after the first step on purpose to keep: if the check's action calls
// DownLoad, that download gets its first step in this same call.
void WebMng::StepPatch(double now) {
  if (patchCheck_) StepPatchCheck(now);
  if (patchDown_) StepPatchDown(now);
}

// Ends the check on success and failure alike. The state is moved out of patchCheck_ before action
// runs, so action may start a new check. It is destroyed on return, so StepPatchCheck must not
// touch its check reference after calling this.
void WebMng::FinishPatchCheck(CDN_RESULT result, std::vector<file_data> files) {
  std::unique_ptr<PatchCheck> check = std::move(patchCheck_);
  if (check->request && !check->request->IsDone()) check->request->Abort();
  if (check->action) check->action(result, std::move(files));
}

void WebMng::StepPatchCheck(double now) {
  PatchCheck& check = *patchCheck_;
  // A negative deadline means not set yet: the clock is first known here, not in CDN_Checker. It
  // is set once and covers the whole fetch; arriving bytes do not extend it, unlike in
  // StepPatchDown.
  if (check.deadline < 0) check.deadline = now + kPatchWait;
  if (!check.request->IsDone()) {
    // Tested while the answer is still arriving, so that an oversized list is aborted early
    // instead of being held in memory whole.
    if (check.request->DownloadedBytes() > kMaxPatchListBytes) {
      engine::Log::Warn("[Patch] the patch list passed {} bytes, over its cap: treated as damaged", kMaxPatchListBytes);
      FinishPatchCheck(CDN_RESULT::HTTP_ERROR, {});
      return;
    }
    if (now >= check.deadline) {
      engine::Log::Warn("[Patch] the patch list did not arrive within {} s", kPatchWait);
      FinishPatchCheck(CDN_RESULT::HTTP_ERROR, {});
    }
    return;
  }
  if (check.request->Result() != engine::net::HttpResult::Success) {
    engine::Log::Warn("[Patch] the patch list could not be fetched: {} {}", ToString(check.request->Result()),
                      check.request->Error());
    FinishPatchCheck(CDN_RESULT::HTTP_ERROR, {});
    return;
  }
  // The cap again, on the finished body: a request may complete between two steps and never meet
  // the test above.
  if (check.request->Body().size() > kMaxPatchListBytes) {
    engine::Log::Warn("[Patch] the patch list is {} bytes, over its cap of {}: treated as damaged",
                      check.request->Body().size(), kMaxPatchListBytes);
    FinishPatchCheck(CDN_RESULT::HTTP_ERROR, {});
    return;
  }
  // Decoding and parsing share one failure path: if decoding fails, down stays empty as it does
  // for bad JSON. The reason in why comes from the decoding step alone.
  std::string why;
  const std::optional<engine::crypto::Bytes> plain =
      patchStore_->GetFileDecodingProc(engine::crypto::AsBytes(check.request->Body()), &why);
  std::optional<Utile_Class_Files::patch_data> down;
  if (plain) down = Utile_Class_Files::PatchDataFromJson(engine::crypto::AsText(*plain));
  if (!down) {
    engine::Log::Warn("[Patch] the patch list is unreadable{}{}", why.empty() ? "" : ": ", why);
    FinishPatchCheck(CDN_RESULT::HTTP_ERROR, {});
    return;
  }
  // Must come before the removals below, so that a refused list leaves the local files and the
  // local list untouched.
  if (!ValidatePatchList(AsEntries(down->crcs))) {
    FinishPatchCheck(CDN_RESULT::HTTP_ERROR, {});
    return;
  }

  // A reference, so the removals below change the list the store itself holds.
  Utile_Class_Files::patch_data& local = patchStore_->GetLocalCDNData();
  // With no local list there is nothing to compare or remove, and the server's full list is
  // returned without looking at the disk.
  if (local.crcs.empty()) {
    FinishPatchCheck(CDN_RESULT::COMPLATE, down->crcs);
    return;
  }
  // Keyed by the file name alone, without the path. The pointers stay valid because down->crcs is
  // not changed while the map is in use.
  std::unordered_map<std::string, const file_data*> server;
  for (const file_data& f : down->crcs) server.emplace(f.file, &f);
  // Files the server no longer lists go, last first; a local entry with an unsafe name is only
  // dropped, never used as a path.
  bool removed = false;
  // Counting down keeps the index right across erases: with three entries it visits 2, 1, 0, and
  // erasing entry 1 shifts only entry 2, which is already done.
  for (std::size_t i = local.crcs.size(); i-- > 0;) {
    if (server.count(local.crcs[i].file) != 0) continue;
    // The asset loaded from the file is released first, so nothing reads a deleted file.
    if (assetUnload_) {
      if (const std::optional<std::filesystem::path> relative = PatchRelativePath(local.crcs[i].path, local.crcs[i].file)) {
        assetUnload_(relative->generic_string());
      }
    }
    RemoveFile(CDN_FilePath(local.crcs[i]));
    local.crcs.erase(local.crcs.begin() + static_cast<std::ptrdiff_t>(i));
    removed = true;
  }
  if (removed) {
    local.size = 0;
    for (const file_data& f : local.crcs) local.size += f.size;
    if (!patchStore_->SaveLocalCDNData().ok) engine::Log::Warn("[Patch] the local patch list could not be saved");
  }
  // Built after the removals, since erasing from local.crcs would invalidate pointers taken
  // earlier.
  std::unordered_map<std::string, const file_data*> held;
  for (const file_data& f : local.crcs) held.emplace(f.file, &f);
  std::vector<file_data> result;
  for (const file_data& f : down->crcs) {
    const auto it = held.find(f.file);
    // A file is current when it is recorded locally, its recorded checksum equals the listed one
    // and its length on disk matches. A file listed with 500 bytes but 300 long on disk is fetched
    // again, as is a deleted one, whose length reads -1. The checksum compared is the recorded
    // one; the file's content is not read here.
    const bool current = it != held.end() && it->second->crc == f.crc && LengthOf(CDN_FilePath(f)) == f.size;
    if (!current) result.push_back(f);
  }
  FinishPatchCheck(CDN_RESULT::COMPLATE, std::move(result));
}

// Returns true when the files fit. Otherwise it opens a message and returns false at once; the
// exit comes later, from the message's callback.
bool WebMng::Check_DiskSpace(const std::vector<file_data>& files) {
  if (patchStore_ == nullptr) return true;
  int64_t need = 0;
  for (const file_data& f : files) {
    need += f.size;
    // An old copy is deleted before its replacement is fetched, so its length counts as free. Two
    // files of 500 and 300 bytes, the first with an old copy of 200, need 600 plus the margin.
    const int64_t length = LengthOf(CDN_FilePath(f));
    if (length > 0) need -= length;
  }
  const int64_t missing = patchStore_->GetNeedDiskSpace(need + kDiskSpaceMargin);
  if (missing <= 0) return true;
  engine::Log::Warn("[Patch] {} bytes of storage are missing for the patch files", missing);
  view_.OpenMessage(WebMngMessage{WebMngPopup::Msg_OK, 96, Utile_Class_Text::Get_FileSize(missing),
                                  Utile_Class_Text::Get_FileSize(need + kDiskSpaceMargin)},
                    [this] { view_.Exit(); });
  return false;
}

// Only sets the run up; the first request starts in StepPatchDown. A failure calls ErrorCB and
// then finished, a refused call included, while success calls finished alone, so finished by
// itself does not tell success.
void WebMng::DownLoad(std::string URL, std::vector<file_data> files, std::function<void(const file_data&)> startCB,
                      std::function<void(float)> actionProgress, std::function<void(uint16_t)> ErrorCB,
                      std::function<void()> EndCB, std::function<void()> finished) {
  if (patchDown_) {
    engine::Log::Warn("[Patch] a download is running already: this one is refused");
    if (ErrorCB) ErrorCB(EStateError::ERROR_DATA_PROCESS);
    if (finished) finished();
    return;
  }
  auto down = std::make_unique<PatchDown>();
  down->url = std::move(URL);
  down->files = std::move(files);
  down->startCB = std::move(startCB);
  down->actionProgress = std::move(actionProgress);
  down->ErrorCB = std::move(ErrorCB);
  down->EndCB = std::move(EndCB);
  down->finished = std::move(finished);
  // The hook and the asset bundle switch stay in this state for the whole run; EndDownLoad turns
  // both back, so each way out of StepPatchDown has to go through it.
  if (patchHook_) patchHook_(true);
  if (patchStore_ != nullptr) patchStore_->SetUseAssetBundle(false);
  patchDown_ = std::move(down);
}

// The local list is loaded again before asset bundles are switched back on, so their use resumes
// with the list as saved.
void WebMng::EndDownLoad() {
  if (patchStore_ != nullptr) {
    patchStore_->Load_CDNLocalData();
    patchStore_->SetUseAssetBundle(true);
  }
  if (patchHook_) patchHook_(false);
}

// Moves the run on by one stage per call: start the next file's request, poll it, or check and
// record the finished file. A null request means that the file at down.next has yet to start.
void WebMng::StepPatchDown(double now) {
  PatchDown& down = *patchDown_;
  // Ends the whole run at the first failure; files already recorded stay. The run leaves
  // patchDown_ before the callbacks, so they may start a new download. It is destroyed on return,
  // so down is dangling afterwards and each caller must return at once.
  auto stop = [this](uint16_t code) {
    std::unique_ptr<PatchDown> run = std::move(patchDown_);
    if (run->request && !run->request->IsDone()) run->request->Abort();
    EndDownLoad();
    if (run->ErrorCB) run->ErrorCB(code);
    if (run->finished) run->finished();
  };

  if (down.waitFrame) {
    // One frame after a file arrived, its request goes and the next one starts.
    down.waitFrame = false;
    down.request.reset();
    ++down.next;
  }
  if (!down.request) {
    // Also the way out for an empty file list, which finishes on its first step without a request.
    if (down.next >= down.files.size()) {
      std::unique_ptr<PatchDown> run = std::move(patchDown_);
      EndDownLoad();
      if (run->finished) run->finished();
      return;
    }
    const file_data& entry = down.files[down.next];
    if (down.startCB) down.startCB(entry);
    const std::optional<std::filesystem::path> relative = PatchRelativePath(entry.path, entry.file);
    if (!relative || patchStore_ == nullptr || entry.size < 0) {
      engine::Log::Warn("[Patch] \"{}\" / \"{}\" is no file of the data folder", entry.path, entry.file);
      stop(EStateError::ERROR_DATA_PROCESS);
      return;
    }
    down.local = CDN_FilePath(entry);
    // The old copy goes first, which frees the space Check_DiskSpace has counted on.
    RemoveFile(down.local);
    down.request = http_->GetToFile(down.url + UrlPath(*relative), down.local);
    down.lastProgress = 0;
    down.deadline = now + kPatchWait;
    return;
  }

  engine::net::HttpRequest& request = *down.request;
  if (!request.IsDone()) {
    const float progress = request.DownloadProgress();
    if (down.actionProgress) down.actionProgress(progress);
    // The deadline limits silence, not the total time: each change in progress sets it anew, so a
    // large file may take long as long as it keeps moving.
    if (progress != down.lastProgress) {
      down.lastProgress = progress;
      down.deadline = now + kPatchWait;
    } else if (now >= down.deadline) {
      engine::Log::Warn("[Patch] {} made no progress for {} s", down.local, kPatchWait);
      stop(EStateError::ERROR_TIMEOUT);
    }
    return;
  }
  if (down.actionProgress) down.actionProgress(1.0f);
  switch (request.Result()) {
    case engine::net::HttpResult::Success:
      break;
    case engine::net::HttpResult::ProtocolError:
      engine::Log::Warn("[Patch] {} answered HTTP {}", request.Url(), request.Status());
      stop(EStateError::ERROR_SERVER_EXCEPTION);
      return;
    case engine::net::HttpResult::DataProcessingError:
      engine::Log::Warn("[Patch] {} could not be kept: {}", request.Url(), request.Error());
      stop(EStateError::ERROR_DATA_PROCESS);
      return;
    default:
      engine::Log::Warn("[Patch] {} failed: {}", request.Url(), request.Error());
      stop(EStateError::ERROR_NETERROR);
      return;
  }
  const file_data entry = down.files[down.next];
  if (!CheckDownloadedFile(down.local, entry.size, entry.crc)) {
    // A file that is not the listed one is never kept or recorded: the next check asks again.
    engine::Log::Warn("[Patch] {} does not match its listed size {} and checksum {}", down.local, entry.size,
                      entry.crc);
    // Has to precede stop, which destroys the run that holds down.local.
    RemoveFile(down.local);
    stop(EStateError::ERROR_DATA_PROCESS);
    return;
  }
  Utile_Class_Files::patch_data& local = patchStore_->GetLocalCDNData();
  // Matched by file name alone, as in the check. A known file is updated in place, so a new
  // version does not add a second entry.
  auto it = std::find_if(local.crcs.begin(), local.crcs.end(), [&](const file_data& f) { return f.file == entry.file; });
  if (it != local.crcs.end()) {
    it->path = entry.path;
    it->crc = entry.crc;
    it->size = entry.size;
  } else {
    local.crcs.push_back(entry);
  }
  local.size = 0;
  for (const file_data& f : local.crcs) local.size += f.size;
  // Saved after each file, so that when a later one fails, the next check finds the finished ones
  // current and skips them.
  if (!patchStore_->SaveLocalCDNData().ok) {
    engine::Log::Warn("[Patch] the local patch list could not be saved after {}", entry.file);
    stop(EStateError::ERROR_DATA_PROCESS);
    return;
  }
  // Runs once per file, after it is verified and recorded; the end of the whole run is told by
  // finished.
  if (down.EndCB) down.EndCB();
  down.waitFrame = true;
}
