// AndroidManager where there is no Java host: every operation is one log line and its
// default, and the callbacks passed in are dropped.
#include "platform/host/android_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/java/java.h"
#include "harness.h"
#include "platform/host/tuvo_game.h"

namespace {

using AndroidInvoke::AndroidManager;
using AndroidInvoke::TuvoGame;
using engine::LogLevel;

TEST(AndroidManagerWithoutHost, EveryOperationLogsThatThereIsNoActivityAndReturnsItsDefault) {
  // With a Java VM in the process the bridge could find a host, and the checks below would mean
  // nothing, so the test stops here.
  ASSERT_FALSE(engine::java::HasVm());
  quillo::test::Harness h;
  auto* m = h.Scene().CreateObject("Bridge")->AddComponent<AndroidManager>();
  // The component renames the object it is added to, from "Bridge" to the name the Java side uses.
  EXPECT_EQ(m->GetObject().GetName(), "AndroidManaager");
  EXPECT_EQ(TuvoGame::GetManager(), m);
  EXPECT_TRUE(m->AUM.IsNull());

  int callbacks = 0;
  // Takes arguments of whatever number and type, so one counter fits the video, success and
  // failure callbacks alike.
  auto count = [&](auto&&...) { ++callbacks; };
  const std::vector<std::function<void()>> voids = {
      [&] { m->OpenAd(count); }, [&] { m->InvokeAndroidCallBack(count); }, [&] { m->OpenAdBanner(); },
      [&] { m->OpenAdNativeBanner(100); }, [&] { m->CloseAdBanner(); }, [&] { m->OpenAdInters(); },
      [&] { m->OpenAdNativeInters(); }, [&] { m->OpenAdSplash(); }, [&] { m->OpenAdExpress(1, 2, 3, 4); },
      [&] { m->OpenAdExpressV2(1, 2, 3, 4); }, [&] { m->ClostExpressAd(); }, [&] { m->ShowToast("x"); },
      [&] { m->Shock(1, 10); }, [&] { m->DoLogin(count, count); }, [&] { m->DoGetTokenAndSsoid(count, count); },
      [&] { m->DoGetUserInfo(count, count); }, [&] { m->DoExit(count, count); }, [&] { m->JumpLeisureSubject(); },
      [&] { m->ShowPrivacyPolicy(); }, [&] { m->ShowUserAgreement(); },
      [&] { m->GameLevelEvent("k", 1, 2, "u"); }, [&] { m->OrdinaryEvent("e"); },
  };
  for (size_t i = 0; i < voids.size(); ++i) {
    SCOPED_TRACE(i);
    h.ClearLogs();
    voids[i]();
    // Exactly one line, so an operation that logs twice or stays silent fails. The trace gives the
    // index of the entry in the list above.
    ASSERT_EQ(h.Logs().size(), 1u);
    EXPECT_EQ(h.Logs()[0].message, "!!!AndroidManager AUM is null");
    EXPECT_EQ(h.Logs()[0].level, LogLevel::Log);
  }
  h.ClearLogs();
  EXPECT_FALSE(m->IsAdReady());
  EXPECT_FALSE(m->BannerStatus());
  EXPECT_EQ(m->GetPlatformName(), "");
  // One line for each of the three queries.
  EXPECT_EQ(h.Count(LogLevel::Log, "!!!AndroidManager AUM is null"), 3);
  h.ClearLogs();
  EXPECT_EQ(m->GetBangHeight(), 0);
  ASSERT_EQ(h.Logs().size(), 1u);
  // The notch height has its own wording, so it is checked apart from the others.
  EXPECT_EQ(h.Logs()[0].message, "!!!BangHeight AUM is null");
  // Half a second of frames gives a postponed callback time to show up before the count is read.
  h.Seconds(0.5f);
  EXPECT_EQ(callbacks, 0);
  // The registration is static and outlives the harness, whose scene owns the manager; left in
  // place, it would point to a destroyed object in the next test.
  TuvoGame().SetMono(nullptr);
}

}  // namespace
