/*
 * Brings the data folder's archives up to date at start-up, then loads the main scene. The steps
 * form a chain of callbacks on the main thread: compare the data folder's version with the
 * packaged one and copy the packaged release if it is newer, then compare with the server and list
 * the changed archives. A separate DownloadRes call fetches them. Both the copy and the download
 * collect their files in one staged release (release_), opened, filled and committed by jobs on
 * worker_; a failure drops the release as a whole. Init and then SetCom2ABHandle must come before
 * the chain is started.
 */
#include "hotfix/hot_fix_manager.h"

#include <algorithm>
#include <filesystem>
#include <unordered_set>

#include "engine/core/app_paths.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/web/local_file.h"
#include "hotfix/ab_handle.h"
#include "hotfix/hot_fix_mono.h"
#include "hotfix/staged_download.h"

namespace Hotfix {

namespace {
using engine::Log;

// A function-local static, built at first use, so the URL can be set before any manager exists. It
// is shared by all of them.
std::string& ServerUrlSetting() {
  static std::string url;
  return url;
}

// An empty URL becomes "/"; one that ends in "/" is left alone, so file names can be appended
// directly.
std::string WithSlash(std::string url) {
  if (url.empty() || url.back() != '/') url += '/';
  return url;
}

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

std::string Archive(const std::string& name) { return name + std::string(kArchiveSuffix); }

// A version manifest's text as fetched: "Error" and the empty text are failed reads.
std::optional<int32_t> VersionOf(const std::string& text) {
  if (text.empty() || text == "Error") return std::nullopt;
  std::optional<HotfixProInfo> info = ReadVersionManifest(text);
  if (!info) return std::nullopt;
  return info->Version;
}
}  // namespace

HotFixManager::HotFixManager() = default;
HotFixManager::~HotFixManager() = default;

void HotFixManager::SetDefaultServerUrl(std::string url) { ServerUrlSetting() = WithSlash(std::move(url)); }
const std::string& HotFixManager::DefaultServerUrl() { return ServerUrlSetting(); }

// Copies the default server URL, so SetDefaultServerUrl has to run first; a later change does not
// reach this manager until Init runs again. It also creates ABH, which ABLoadObjAsync and
// SetCom2ABHandle use without a check.
void HotFixManager::Init() {
  strUrlPath = DefaultServerUrl();
  strVersionTxt = std::string(kVersionTxt);
  strResInfoTxt = std::string(kResInfoTxt);
  ABH = std::make_unique<ABHandle>();
  ABH->Init();
}

// A file-system path, for the jobs that write on the worker. The read paths below are URLs, for
// fetches through the host component.
std::optional<std::string> HotFixManager::GetWritePersistentABPath() const {
  return engine::AppPaths::Get().DataPlatformPath();
}
std::optional<std::string> HotFixManager::GetReadPersistentABPath() const {
  return engine::AppPaths::Get().DataPlatformUrl();
}
std::optional<std::string> HotFixManager::GetReadStreamingABPath() const {
  return engine::AppPaths::Get().PackagedPlatformUrl();
}
std::optional<std::string> HotFixManager::GetReadStreamingBasePath() const {
  return engine::AppPaths::Get().PackagedBaseUrl();
}
std::optional<std::string> HotFixManager::FromPlatformGetPath() const { return engine::AppPaths::Get().PlatformFolder(); }

void HotFixManager::ABLoadObjAsync(const std::string& str, engine::Vec3 pos, engine::Quat rota,
                                   engine::Transform* parent, std::function<void(engine::SceneObject*)> callback) {
  ABH->ABLoadObjAsync(str, pos, rota, parent, std::move(callback));
}

// Before Init there is no handle and the answer is false.
bool HotFixManager::CheckIsLoad(const std::string& str) const { return ABH && ABH->CheckIsLoad(str); }

void HotFixManager::SetCom2ABHandle(HotFixMono* com) {
  Com = engine::Ref<HotFixMono>(com);
  ABH->SetCom(com);
}

HotFixMono* HotFixManager::CreateMono(engine::SceneObject* obj) {
  return obj ? obj->AddComponent<HotFixMono>() : nullptr;
}

// Same chain as StartGame; the flag is read in step 4 alone. StartGame therefore still copies a
// newer packaged release and stops short of the server's download.
void HotFixManager::HotFixStart() {
  needHotFix = true;
  Begin();
}

void HotFixManager::StartGame() {
  needHotFix = false;
  Begin();
}

void HotFixManager::Begin() {
  Log::Info(std::string("当前平台是:") + engine::PlatformName(engine::AppPaths::Get().GetPlatform()));
  if (!Com) {
    Log::Error("HotFixManager: no host component; the update cannot run");
    return;
  }
  std::optional<std::string> folder = GetWritePersistentABPath();
  if (!folder) {
    Log::Error("HotFixManager: the platform has no content folder");
    return;
  }
  // A staging folder left by a killed run goes first (on the worker, before any new one).
  if (!downloading_) {
    // RunAlone holds back work given later, so the clearing is over before a new release is begun.
    // It is skipped during a download, whose staging folder is in use. Step 1 does not wait for
    // it.
    worker_.RunAlone<bool>(
        [stale = StagedRelease(*folder)] {
          stale.ClearStale();
          return true;
        },
        [](bool) {});
  }
  Step1();
}

// Hands then the version, or nullopt when the text could not be fetched or parsed. The two
// messages are kept as bare pointers until the reply comes, so pass string literals; a null
// unparsable means no log line for text that does not parse.
void HotFixManager::FetchVersion(const std::string& url, const char* unreadable, const char* unparsable,
                                 std::function<void(std::optional<int32_t>)> then) {
  Com->GetText(url, [unreadable, unparsable, then](std::string text) {
    if (text.empty() || text == "Error") {
      Log::Info(unreadable);
      return then(std::nullopt);
    }
    std::optional<int32_t> version = VersionOf(text);
    if (!version && unparsable) Log::Info(unparsable);
    then(version);
  });
}

// Step 1: the data folder's version; a failed read keeps the last one (0 at first).
void HotFixManager::Step1() {
  const std::string url = GetReadPersistentABPath().value_or("") + strVersionTxt;
  Log::Info("取本地Persistent版本表信息" + url);
  FetchVersion(url, "Persistent 版本表 解析错误", "一、A2", [this](std::optional<int32_t> v) {  // (logged)
    // On a failed read the member keeps its value, so a fresh data folder stays at 0 and any
    // packaged version above 0 is copied.
    if (v) intPersistentVersion = *v;
    Log::Info(std::string("第一步,结果为") + TrueFalse(v.has_value()) + "  本地persistent版本号:" +
              std::to_string(intPersistentVersion));
    Step2();
  });
}

// Step 2: the packaged version decides whether the packaged archives are copied.
void HotFixManager::Step2() {
  const std::string url = GetReadStreamingBasePath().value_or("") + strVersionTxt;
  Log::Info("第二步实际读取地址:" + url);
  FetchVersion(url, "解析 Streaming 版本表 出错", nullptr, [this](std::optional<int32_t> v) {  // (logged)
    if (v) intStreamingVersion = *v;
    Log::Info(std::string("第二步,结果为") + TrueFalse(v.has_value()) + "  本地Streaming版本号:" +
              std::to_string(intStreamingVersion));
    if (!v) return Log::Error("二、本地Streaming读取“版本表”错误");
    // Strictly less: data folder 2 and packaged 3 copies, 3 and 3 goes straight to the server
    // check.
    if (intPersistentVersion < intStreamingVersion) {
      Log::Info("****************************拷贝****************************");
      Step3();
    } else {
      Log::Info("****************************不拷贝****************************");
      Step4();
    }
  });
}

// Step 3: the packaged release (archives, then both manifests) staged and swapped in.
void HotFixManager::Step3() {
  const std::string url = GetReadStreamingBasePath().value_or("") + strResInfoTxt;
  Log::Info("第三步、实际读取地址:" + url);
  Com->GetText(url, [this](std::string text) {
    std::optional<std::vector<HotfixResData>> list;
    if (text.empty() || text == "Error")
      Log::Info("解析Streaming 资源表 错误");
    else
      list = ReadResManifest(text);
    if (!list || list->empty()) {
      // An empty list opens no release: the call logs the two paths and returns. The step ends
      // here, as it does for an unreadable list.
      if (list) CopyPackagedArchives({});
      return Log::Error("三、本地Streaming读取“资源表”错误");
    }
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    for (const HotfixResData& entry : *list) {
      // Each name becomes one staged file, and the copies run side by side, so a name listed twice
      // would have two jobs writing the same file. The first duplicate ends the step.
      if (!seen.insert(entry.Name).second) return Log::Info("已有资料列表,出现重名资料:" + entry.Name);
      names.push_back(entry.Name);
    }
    CopyPackagedArchives(std::move(names));
  });
}

// Stages every named archive and calls FinishPackagedCopy once, after the last one has reported. A
// source that is a local file is copied by a worker job without passing through memory here; any
// other is fetched by the host and written by StageBytes.
void HotFixManager::CopyPackagedArchives(std::vector<std::string> names) {
  const std::string destination = GetWritePersistentABPath().value_or("");
  const std::string source = GetReadStreamingABPath().value_or("");
  Log::Info("第三步、从连名全地址:" + source);
  Log::Info("第三步、拷贝到:" + destination);
  if (names.empty()) return;
  // The files this release will replace: the archives and both manifests, by file name with
  // suffix.
  std::set<std::string> replaced;
  for (const std::string& name : names) replaced.insert(Archive(name));
  replaced.insert(strVersionTxt);
  replaced.insert(strResInfoTxt);
  // Must come before the copies are given: Begin then runs ahead of them on the worker, and
  // release_ is set for the StagingFolder call below.
  OpenRelease(std::move(replaced));
  struct Batch {
    size_t started = 0, completed = 0;
    int errors = 0;
  };
  auto batch = std::make_shared<Batch>();
  // Set to the full count before the loop, because a refused name calls done at once. With three
  // names and the first refused, completed is 1 of 3 and the finish still waits for the other two.
  batch->started = names.size();
  for (const std::string& name : names) {
    const std::string file = Archive(name);
    auto done = [this, batch, file](bool ok) {
      if (!ok) {
        ++batch->errors;
        Log::Info("__CopyStreamming2PersistentDates 资源:" + file + "加载错误");
      }
      if (++batch->completed == batch->started) FinishPackagedCopy(batch->errors);
    };
    // The name becomes part of a path in the staging folder, so a refused one starts no copy and
    // counts as an error, which drops the whole release.
    if (!IsSafeArchiveName(name)) {
      Log::Error("三、资源名不安全:" + name);
      done(false);
      continue;
    }
    const std::string url = source + file;
    if (std::optional<std::string> local = engine::web_detail::LocalPath(url)) {
      // Taken by value, as release_ may be reset on the main thread while the job is still queued.
      const std::string staging = release_->StagingFolder();
      worker_.Run<bool>(
          [local = *local, staging, file] {
            std::string why;
            return StagedRelease::CopyFileAtomically(local, staging, file, why);
          },
          done);
    } else {
      Com->GetPathByte(url, file, [this, done](std::optional<std::string> bytes, std::string fileName) {
        StageBytes(fileName, std::move(bytes), done);
      });
    }
  }
}

// A single failed archive drops the release, and step 4 then goes on with the data folder's old
// version. Otherwise the manifests are staged one after the other, each begun in the callback of
// the one before, and the commit follows the second.
void HotFixManager::FinishPackagedCopy(int errors) {
  if (errors > 0) {
    Log::Info("三、****拷贝资源错误:" + std::to_string(errors));
    DropRelease("packaged archives missing");
    return Step4();
  }
  // Both manifests go into the staged release, the version manifest last.
  CopyPackagedFile(strResInfoTxt, [this](bool resOk) {
    if (!resOk) {
      DropRelease("packaged resource manifest");
      return Log::Error("三、本地Persistent写入“资源表”错误");
    }
    CopyPackagedFile(strVersionTxt, [this](bool versionOk) {
      if (!versionOk) {
        Log::Error("三、本地Persistent写入“版本表”错误");
        DropRelease("packaged version manifest");
        return Step4();
      }
      CommitRelease([this](bool ok) {
        // Raised only after a successful commit, so step 4 compares what is really in the folder.
        // With data folder 2, packaged 5 and server 5, a commit makes the update unnecessary,
        // while a failed one leaves 2 < 5 and the server is asked for the files.
        if (ok) intPersistentVersion = intStreamingVersion;
        Step4();
      });
    });
  });
}

// Step 4: is the server newer?
void HotFixManager::Step4() {
  FetchVersion(strUrlPath + strVersionTxt, "获取网络 版本表 有问题", nullptr, [this](std::optional<int32_t> v) {  // (logged)
    if (v) intServerVersion = *v;
    Log::Info(std::string("第四步,结果为") + TrueFalse(v.has_value()) + "  服务器版本号:" +
              std::to_string(intServerVersion) + "  persistent版本:" + std::to_string(intPersistentVersion));
    // Without the server's version the game starts on the content it has.
    if (!v) {
      Log::Info("四、读取服务器“版本表”错误");
      return Completion();
    }
    if (intPersistentVersion >= intServerVersion) {
      Log::Info("*************已是最新资源*************");
      return Completion();
    }
    if (!needHotFix) {
      Log::Info("*************主动跳过更新*************");
      return Completion();
    }
    Log::Info("*************服务器为最新版本,开始检查资源列表*************");
    Step5();
  });
}

// Hands then the parsed list, or nullopt when the fetch failed or the text did not parse. As in
// FetchVersion, the messages must outlive the request.
void HotFixManager::FetchResManifest(const std::string& url, const char* unreadable, const char* readLine,
                                     std::function<void(std::optional<std::vector<HotfixResData>>)> then) {
  Com->GetText(url, [unreadable, readLine, then](std::string text) {
    if (text.empty() || text == "Error") {
      Log::Info(unreadable);
      return then(std::nullopt);
    }
    Log::Info(readLine + text);
    then(ReadResManifest(text));
  });
}

// Step 5: the server's resource manifest against the data folder's: the download list.
void HotFixManager::Step5() {
  FetchResManifest(strUrlPath + strResInfoTxt, "获取网络 资源表 错误", "读到服务器 资源表:", [this](auto list) {  // (logged)
    if (!list) {
      Log::Info("五、服务器读取“资源表”错误");
      // The first two failures schedule another try; the third gives up and ends the chain. The
      // count runs on over all calls of Step5, including the one made after a repair.
      if (++intGetServerResInfoError > 2) return Log::Error("五、无法读取服务器资源表");
      return Com->WaitCall([this] { Step5(); }, 1);
    }
    listServerResInfo = std::move(*list);
    Log::Info("服务器资源长度:" + std::to_string(listServerResInfo.size()));
    Step5Persistent();
  });
}

void HotFixManager::Step5Persistent() {
  const std::string url = GetReadPersistentABPath().value_or("") + strResInfoTxt;
  FetchResManifest(url, "获取Persistent 资源表 错误", "读到Persistent资源表:", [this](auto list) {  // (logged)
    if (!list) {
      Log::Info("五、Persistent读取“资源表”错误");
      // An unreadable list in the data folder is replaced by the packaged one, and step 5 starts
      // over from the server's list. If the repair fails the chain ends.
      return RepairPersistentFile(strResInfoTxt, [this](bool ok) {
        if (ok) return Step5();
        Log::Error("五、本地Persistent写入“资源表”错误");
      });
    }
    listPersistentResInfo = std::move(*list);
    Log::Info("Persistent资源长度:" + std::to_string(listPersistentResInfo.size()));
    ComparisonResDifferent();
    Log::Info("计算完毕：需要下载的总大小为:" + std::to_string(intHotFixSize) + "字节");
    // The chain pauses here. Nothing in it calls DownloadRes; the download needs a call of its
    // own, which uses the list just computed.
    Com->ShowPanelHotFix(intHotFixSize);
  });
}

void HotFixManager::ComparisonResDifferent() {
  listHotFixResInfo = ChangedEntries(listServerResInfo, listPersistentResInfo);
  // Reset first, as step 5 can run again and the sizes would otherwise add up.
  intHotFixSize = 0;
  for (const HotfixResData& entry : listHotFixResInfo) intHotFixSize += entry.Size;
  Log::Info("需要更新的长度:" + std::to_string(listHotFixResInfo.size()) +
            "   删除列表:" + WriteResManifest(listHotFixResInfo, false));
}

// Step 6: every changed archive into a staged release; a download that fails or does not
// match its digest leaves the platform folder as it was.
void HotFixManager::DownloadRes() {
  // downloading_ stays set until Completion, so a second call cannot replace release_ or the
  // counters under a running download.
  if (downloading_) return Log::Info("热更下载进行中");
  if (!Com) return Log::Error("HotFixManager: no host component; the update cannot run");
  std::set<std::string> replaced{strVersionTxt, strResInfoTxt};
  for (const HotfixResData& entry : listHotFixResInfo) replaced.insert(Archive(entry.Name));
  // Given to the worker before any download, so the staging folder is begun before the first piece
  // is written.
  OpenRelease(std::move(replaced));
  downloading_ = true;
  downloadErrors_ = 0;
  progress_ = HotFixProgress{.total = static_cast<int>(listHotFixResInfo.size())};
  for (const HotfixResData& entry : listHotFixResInfo) progress_.bytesTotal += entry.Size;
  ReportProgress();
  // Has to come before the empty-list return below: Step7 uses manifests_, which this call
  // creates.
  FetchServerManifests();
  if (listHotFixResInfo.empty()) {
    Log::Info("热更列表为空，没有需要更新的内容");
    return Step7();
  }
  const std::string base = strUrlPath + FromPlatformGetPath().value_or("");
  auto blocks = std::make_shared<DownloadBlocks>();
  // Enough blocks for the downloads in flight, made ready before their bytes come.
  const size_t ready = std::min<size_t>(32, static_cast<size_t>(progress_.bytesTotal) / DownloadBlocks::kBlockBytes);
  // Prepared on the worker to keep the allocation off the main thread. The downloads do not wait
  // for it; the shared pointer keeps the blocks alive for both.
  worker_.Run<bool>(
      [blocks, ready] {
        blocks->Prepare(ready);
        return true;
      },
      [](bool) {});
  const int count = static_cast<int>(listHotFixResInfo.size());
  // intHotFixComplete is not reset between downloads, so the end is measured from its value now.
  // Starting at 5 with two archives, the last one brings it to 7, and 7 - 5 == 2.
  const int firstComplete = intHotFixComplete;
  for (const HotfixResData& entry : listHotFixResInfo) {
    // Runs once for each archive, on success or failure; the last one decides for all. A single
    // error drops the release and starts the game on the old content, otherwise step 7 follows.
    auto done = [this, entry, count, firstComplete](bool ok) {
      if (!ok) {
        ++downloadErrors_;
        ++progress_.failed;
        Log::Info("六、下载服务资源 资源:" + entry.Name + "加载错误");
      } else {
        // Counts the size given in the manifest, and for good archives alone, so after a failure
        // bytesDone ends below bytesTotal while done still reaches total.
        progress_.bytesDone += entry.Size;
      }
      ++progress_.done;
      ReportProgress();
      if (++intHotFixComplete - firstComplete == count) {
        if (downloadErrors_ > 0) {
          Log::Info("六、服务器下载完成，错误：" + std::to_string(downloadErrors_));
          DropRelease("download errors");
          return Completion();
        }
        Step7();
      }
    };
    // Calls done inside the loop; count was fixed before it, so an early refusal cannot end the
    // download while archives are still to be started.
    if (!IsSafeArchiveName(entry.Name)) {
      Log::Error("六、资源名不安全:" + entry.Name);
      done(false);
      continue;
    }
    const std::string url = base + Archive(entry.Name);
    Log::Info("热更下载:" + url);
    // Written into the staged release as it arrives, its digest taken on the way.
    auto download =
        std::make_shared<StagedDownload>(worker_, blocks, release_->StagingFolder(), Archive(entry.Name), entry.Md5);
    // Both callbacks share the download object, which keeps it alive until the fetch has ended and
    // its last file work has reported.
    Com->GetPathStream(
        url, entry.Name, [download](std::string_view piece) { return download->Append(piece); },
        [download, done](bool ok, std::string name) {
          // done waits for Discard or Finish to call back, so an archive is counted once its file
          // work is settled and not when its last byte arrives.
          if (!ok) return download->Discard([done] { done(false); });
          download->Finish([name, done](std::string error) {
            if (!error.empty()) Log::Error(name + ": " + error);
            done(error.empty());
          });
        });
  }
}

// The server's two manifests, fetched while the archives download (they are small), kept
// in memory: they are written only in step 7, once every archive is in the staged release.
void HotFixManager::FetchServerManifests() {
  // The callbacks hold this run's record and not the member, so a late reply cannot land in the
  // record of a later run.
  auto manifests = manifests_ = std::make_shared<ServerManifests>();
  for (const std::string& fileName : {strResInfoTxt, strVersionTxt}) {
    const std::string url = strUrlPath + fileName;
    Log::Info("下载地址:" + url);
    Com->GetPathByte(url, fileName, [this, manifests](std::optional<std::string> bytes, std::string name) {
      // An empty reply is treated like a missing one; the reset leaves no value, which fails the
      // staging in step 7.
      if (!bytes || bytes->empty()) {
        Log::Info("__CopyServer2PersistentDate 资源:" + name + "加载错误");
        bytes.reset();
      }
      (name == strResInfoTxt ? manifests->res : manifests->version) = std::move(bytes);
      if (--manifests->pending == 0 && manifests->ready) manifests->ready();
    });
  }
}

// Step 7: the server's two manifests complete the staged release, which is then swapped in.
void HotFixManager::Step7() {
  Log::Info("**************下载服务器双表**************");
  std::shared_ptr<ServerManifests> manifests = manifests_;
  // Archives and manifests finish in either order. If the replies are already in, pending is 0 and
  // ready is called here; if not, the last reply finds ready set and calls it. Either way it runs
  // once.
  manifests->ready = [this, manifests] { StageServerManifests(*manifests); };
  if (manifests->pending == 0) manifests->ready();
}

void HotFixManager::StageServerManifests(ServerManifests& manifests) {
  // Both at once; the release is swapped in once both are staged.
  struct Pair {
    int completed = 0;
    bool ok = true;
  };
  auto pair = std::make_shared<Pair>();
  // Called once for each manifest, and acts on the second call. It waits even when the first has
  // failed, so the release is not dropped while the other is still being handed over.
  auto finish = [this, pair](bool ok) {
    pair->ok = pair->ok && ok;
    if (++pair->completed < 2) return;
    if (!pair->ok) {
      DropRelease("server manifests");
      return Completion();
    }
    CommitRelease([this](bool committed) {
      // Follows the commit, so after a failure the old number stays and the next check finds the
      // server newer again.
      if (committed) intPersistentVersion = intServerVersion;
      Completion();
    });
  };
  auto stage = [&](const std::string& fileName, std::optional<std::string>& bytes, const char* failLine) {
    // Looked at before the move below, which takes the text out of the record.
    if (bytes) Log::Info("写入地址:" + GetWritePersistentABPath().value_or("") + fileName);
    StageBytes(fileName, std::move(bytes), [finish, failLine](bool ok) {
      if (!ok) Log::Info(failLine);
      finish(ok);
    });
  };
  stage(strResInfoTxt, manifests.res, "七.下载服务器资源表错误");  // (logged)
  stage(strVersionTxt, manifests.version, "七.下载服务器版本表错误");  // (logged)
}

// The common end of the update, also after a failed download and when there was nothing to fetch.
// Clearing downloading_ lets DownloadRes run again.
void HotFixManager::Completion() {
  downloading_ = false;
  Log::Info("热更新完成:跳转场景...");
  engine::Engine* eng = engine::Engine::Current();
  if (eng) eng->LoadScene("MainScene");
}

// release_ is set at once, while the folder is begun later on the worker; each job works on a copy
// of release_. An error in Begin comes back through releaseBroken_, which CommitRelease checks.
// RunAlone makes Begin finish, and post its result, before any later write starts.
void HotFixManager::OpenRelease(std::set<std::string> replaced) {
  release_.emplace(GetWritePersistentABPath().value_or(""));
  releaseBroken_ = false;
  worker_.RunAlone<std::string>(
      [release = *release_, replaced = std::move(replaced)]() mutable {
        std::string error;
        release.Begin(replaced, error);
        return error;
      },
      [this](std::string error) {
        if (error.empty()) return;
        Log::Error("HotFixManager: " + error);
        releaseBroken_ = true;
      });
}

// Swaps in the staged files after all writes given before it, then calls then on the main thread.
// With no release, or a broken one, then(false) is called before this returns.
void HotFixManager::CommitRelease(std::function<void(bool)> then) {
  if (!release_ || releaseBroken_) {
    DropRelease("staging failed");
    return then(false);
  }
  worker_.RunAlone<std::string>(
      [release = *release_]() mutable {
        std::string error;
        release.Commit(error);
        return error;
      },
      [this, then](std::string error) {
        if (!error.empty()) Log::Error("HotFixManager: " + error);
        // Runs in a later frame, so release_ is still set when the job below copies it. That job
        // is also given with RunAlone and so starts after the commit has ended.
        release_.reset();
        then(error.empty());
      });
  // The old release goes after the new one is in place, while the game starts.
  worker_.RunAlone<bool>(
      [release = *release_] {
        release.RemoveOld();
        return true;
      },
      [](bool) {});
}

// Does nothing when no release is open, so it may be called twice. Abandon is given with RunAlone
// and waits for the writes still under way.
void HotFixManager::DropRelease(const std::string& why) {
  if (!release_) return;
  Log::Info("本次更新未写入 (" + why + ")，下次启动重试");
  worker_.RunAlone<bool>(
      [release = *release_]() mutable {
        release.Abandon();
        return true;
      },
      [](bool) {});
  // Reset after the job took its copy. From here on StageBytes fails at once instead of writing
  // into the dropped release.
  release_.reset();
}

// Writes one file into the open release. Missing or empty bytes, or no open release, call
// done(false) before this returns; otherwise done runs in a later frame, so callers have to cope
// with both.
void HotFixManager::StageBytes(std::string name, std::optional<std::string> bytes, std::function<void(bool)> done) {
  if (!bytes || bytes->empty() || !release_) return done(false);
  // The text is held through a shared pointer, so copying the job does not copy the whole file.
  worker_.Run<std::string>(
      [release = *release_, name, bytes = std::make_shared<const std::string>(std::move(*bytes))] {
        std::string error;
        release.WriteStaged(name, *bytes, error);
        return error;
      },
      [name, done](std::string error) {
        if (!error.empty()) Log::Error(name + ": " + error);
        done(error.empty());
      });
}

// Fetches from the packaged base folder, where the manifests are, and not from the platform folder
// that holds the archives. A release must be open, or the staging fails.
void HotFixManager::CopyPackagedFile(const std::string& fileName, std::function<void(bool)> done) {
  Com->GetPathByte(GetReadStreamingBasePath().value_or("") + fileName, fileName,
                   [this, done](std::optional<std::string> bytes, std::string name) {
                     if (!bytes || bytes->empty()) {
                       Log::Info("__CopyStreamming2PersistentDate 资源:" + name + "加载错误");
                       return done(false);
                     }
                     StageBytes(name, std::move(bytes), done);
                   });
}

// Writes straight into the data folder and not into a staged release: step 5 has none open, and a
// single file is replaced.
void HotFixManager::RepairPersistentFile(const std::string& fileName, std::function<void(bool)> done) {
  Com->GetPathByte(GetReadStreamingBasePath().value_or("") + fileName, fileName,
                   [this, done](std::optional<std::string> bytes, std::string name) {
                     if (!bytes || bytes->empty()) {
                       Log::Info("__CopyStreamming2PersistentDate 资源:" + name + "加载错误");
                       return done(false);
                     }
                     worker_.Run<std::string>(
                         [folder = GetWritePersistentABPath().value_or(""), name, bytes = std::move(*bytes)] {
                           std::string error;
                           std::error_code ec;
                           // The data folder may not exist yet, for example when no release was
                           // ever put in place.
                           std::filesystem::create_directories(folder, ec);
                           StagedRelease::WriteFileAtomically(folder, name, bytes, error);
                           return error;
                         },
                         [name, done](std::string error) {
                           if (!error.empty()) Log::Error(name + ": " + error);
                           done(error.empty());
                         });
                   });
}

// Without a host the counters still advance; they are just not shown.
void HotFixManager::ReportProgress() {
  if (Com) Com->ShowProgress(progress_);
}

}  // namespace Hotfix
