#pragma once
// RankingsSingleton: the client of the game's rankings server. It logs the player in by a
// source id (a generated alias kept in the settings store until the host's login chain
// gives an account id), keeps the server's user id and name, asks for rank lists, and
// uploads scores and the player's name and avatar. Every request is a JSON POST through
// NetMono; every answer carries a numeric code, 0 for success.
//
// Callers learn of every outcome: a callback gets the record on success and nullopt when
// no good answer came (refused here, transport failure, unparsable text, another code).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "network/rankings_records.h"

namespace Network {

class NetMono;

class RankingsSingleton {
 public:
  using RankCallback = std::function<void(const std::optional<RankBackData>&)>;
  using DoneCallback = std::function<void(bool ok)>;
  using ToastFunction = std::function<void(const std::string&)>;

  static RankingsSingleton& Instance();

  void SetMono(NetMono* mono);
  void SetSourceID(std::optional<std::string> Uid) { source_id = std::move(Uid); }
  void SetUserID(int32_t userId) { user_Id = userId; }
  int32_t GetUserID() const { return user_Id; }
  void SetUserName(std::optional<std::string> nick) { user_name = std::move(nick); }
  const std::optional<std::string>& GetUserName() const { return user_name; }
  // The server's base URL, without a trailing "/" (one is dropped).
  void SetPath(std::string path);
  const std::string& GetPath() const { return m_Path; }
  // How the client shows a toast; the platform sets the native SDK's. Unset: logged only.
  void SetToast(ToastFunction toast) { toast_ = std::move(toast); }

  // Login by source_id; the answer sets user_Id, user_name and user_image. done (optional)
  // learns whether a login answer with code 0 came.
  void BeginNetwordLogin(DoneCallback done = {});
  // The first hundred places of a rank type, with the player's own place.
  void RankRequest(int32_t type, RankCallback callback);
  void SubmitScore(int32_t score, int32_t type, DoneCallback done = {});
  // The stored name with a new avatar index.
  void SubmitBase(int32_t index, DoneCallback done = {});
  // A new name with the stored avatar.
  void SubmitName(const std::string& name, DoneCallback done = {});
  // The stored alias "UnrealUid", made and stored on first use.
  std::string CreateUnreal();

  // Fields the login chain reads and writes.
  std::optional<std::string> source_id;  // sent at login: the alias or the host's account id
  std::optional<std::string> user_name;  // the server's name for the player

  const std::optional<RankBackData>& Data1() const { return m_Data1; }
  const std::optional<RankBackData>& Data2() const { return m_Data2; }
  const std::string& GetUserImage() const { return user_image; }
  bool HasMono() const { return static_cast<bool>(mono); }
  NetMono* GetMono() const { return mono.Get(); }

  // Back to a fresh process's state (tests; the alias stays in the settings store).
  void Reset();

 private:
  RankingsSingleton() = default;
  void NetWordLogin(const std::optional<UserInfo>& info);
  // Sends body to url; the answer text (logged as op's answer) goes to answer, a failure to
  // failed.
  void Post(const std::string& url, const std::string& body, const std::string& op,
            std::function<void(const std::string&)> answer, std::function<void()> failed);
  // For answers whose code is all the caller learns.
  template <class Answer>
  void PostForCode(const std::string& url, const std::string& body, const std::string& op, const char* tag,
                   DoneCallback done);
  void SendBaseInfo(const SubmitBaseInfo& info, const std::string& shownImage, DoneCallback done);
  void Toast(const std::string& text) const;

  engine::Ref<NetMono> mono;
  std::string m_Path;
  std::string source = "android";
  std::string game = "hnoet";
  int32_t user_Id = 0;
  std::string user_image;
  std::optional<RankBackData> m_Data1;  // last list of rank type 1
  std::optional<RankBackData> m_Data2;  // last list of rank type 0
  ToastFunction toast_;
};

}  // namespace Network
