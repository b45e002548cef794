#pragma once
// HotFixManager: the update stage before the main scene. It reads the version manifest of
// the data folder, the packaged folder and the content server; copies the packaged
// archives into the data folder when they are newer; when the server is newer it builds
// the list of changed archives and, once the player agrees, downloads them; then it opens
// "MainScene". Every fetch and wait runs as a routine on its host component (HotFixMono).
//
// A new release is built in a staging folder beside the platform folder and swapped in
// whole (StagedRelease): after a kill the platform folder holds the old release or the new
// one, never a mix. Downloads are written into the staging folder as their bytes arrive
// and checked against their manifest digests on the way; a failed download changes nothing
// on disk, so the next start tries again. Digests and writes run on worker threads that hand
// results back through the main-thread dispatcher.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/archive.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "hotfix/file_worker.h"
#include "hotfix/hotfix_singleton.h"
#include "hotfix/manifest.h"
#include "hotfix/staged_release.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace Hotfix {

class HotFixMono;
class ABHandle;

// Where the download stands, for the offer panel.
struct HotFixProgress {
  int done = 0;            // archives finished (written or failed)
  int total = 0;           // archives in the download list
  int failed = 0;          // of done
  int64_t bytesDone = 0;   // bytes of the archives written
  int64_t bytesTotal = 0;  // bytes of the download list
};

class HotFixManager : public HotfixSingleton<HotFixManager> {
 public:
  HotFixManager();
  ~HotFixManager() override;

  engine::Ref<HotFixMono> Com;                    // host of every fetch and wait
  std::unique_ptr<ABHandle> ABH;                  // archive loader of the module
  std::string strUrlPath;                         // content server base URL, ending with "/"
  std::string strVersionTxt;                      // "Version.txt"
  std::string strResInfoTxt;                      // "ResInfoJson.txt"
  int32_t intStreamingVersion = 0;                // packaged version
  int32_t intPersistentVersion = 0;               // data-folder version; 0 until read
  int32_t intServerVersion = 0;                   // server version
  std::vector<HotfixResData> listServerResInfo;   // server resource manifest
  std::vector<HotfixResData> listPersistentResInfo;  // data-folder resource manifest
  std::vector<HotfixResData> listHotFixResInfo;   // download list, in server order
  int32_t intHotFixSize = 0;                      // bytes of the download list
  int32_t intHotFixComplete = 0;                  // finished downloads; never reset
  int32_t intGetServerResInfoError = 0;           // failed server manifest reads; never reset
  bool needHotFix = false;                        // a newer server leads to the offer

  // The content server base URL used by Init; a "/" is added when it lacks one.
  static void SetDefaultServerUrl(std::string url);
  static const std::string& DefaultServerUrl();

  void Init() override;
  void UnInit() override {}

  // The flow from step 1, offering a newer server's download (true) or skipping it.
  void HotFixStart();
  void StartGame();
  // Step 6: download the list, then the server manifests, then the main scene.
  void DownloadRes();

  // Path forms of the running platform (nullopt on a platform without a folder).
  std::optional<std::string> GetWritePersistentABPath() const;
  std::optional<std::string> GetABReadPersistentPath() const { return GetWritePersistentABPath(); }
  std::optional<std::string> GetReadPersistentABPath() const;
  std::optional<std::string> GetReadStreamingABPath() const;
  std::optional<std::string> GetReadStreamingBasePath() const;
  std::optional<std::string> FromPlatformGetPath() const;

  void ABLoadObjAsync(const std::string& str, engine::Vec3 pos, engine::Quat rota, engine::Transform* parent,
                      std::function<void(engine::SceneObject*)> callback);
  bool CheckIsLoad(const std::string& str) const;
  void SetCom2ABHandle(HotFixMono* com);
  HotFixMono* CreateMono(engine::SceneObject* obj);

  const HotFixProgress& Progress() const { return progress_; }
  bool IsDownloading() const { return downloading_; }
  // Work given to the file worker and not yet handed back.
  size_t FileWorkPending() const { return worker_.Pending(); }

 private:
  void Begin();
  // A version manifest's text fetched and read; nullopt (with the line that says why) when
  // it did not come or does not read. unparsable may be null: no line for that case.
  void FetchVersion(const std::string& url, const char* unreadable, const char* unparsable,
                    std::function<void(std::optional<int32_t>)> then);
  // A resource manifest's text fetched (logged after readLine) and read.
  void FetchResManifest(const std::string& url, const char* unreadable, const char* readLine,
                        std::function<void(std::optional<std::vector<HotfixResData>>)> then);
  void Step1();
  void Step2();
  void Step3();
  void CopyPackagedArchives(std::vector<std::string> names);
  void FinishPackagedCopy(int errors);
  void Step4();
  void Step5();
  void Step5Persistent();
  void ComparisonResDifferent();
  // The server's two manifests, fetched while the archives download; written in step 7.
  struct ServerManifests {
    int pending = 2;  // fetches not yet answered
    std::optional<std::string> res, version;  // bytes; none when the fetch failed
    std::function<void()> ready;  // step 7, once both are answered
  };
  void FetchServerManifests();
  void Step7();
  void StageServerManifests(ServerManifests& manifests);
  void Completion();
  // Starts a staged release on the worker: the platform folder's files hard-linked except
  // the replaced ones. Work given to the worker later runs after it.
  void OpenRelease(std::set<std::string> replaced);
  // Swaps the staged release in on the worker; then(true) once it is the platform folder.
  void CommitRelease(std::function<void(bool)> then);
  void DropRelease(const std::string& why);
  // A staged file (a manifest, a packaged archive) from a fetch, written on the worker;
  // done(true) on the main thread once it is in the staging folder.
  void StageBytes(std::string name, std::optional<std::string> bytes, std::function<void(bool)> done);
  // Fetches a packaged root file into the staging folder.
  void CopyPackagedFile(const std::string& fileName, std::function<void(bool)> done);
  // Replaces one file of the platform folder with a packaged root file (step 5's repair).
  void RepairPersistentFile(const std::string& fileName, std::function<void(bool)> done);
  void ReportProgress();

  FileWorker worker_;
  std::optional<StagedRelease> release_;  // the release being built, while one is
  bool releaseBroken_ = false;            // its start failed: it must not be swapped in
  HotFixProgress progress_;
  std::shared_ptr<ServerManifests> manifests_;  // of the running download
  bool downloading_ = false;
  int downloadErrors_ = 0;
};

}  // namespace Hotfix
