#include "core/managers/web_start_link.h"

#include "core/managers/ad_mng.h"
#include "core/managers/analytics_mng.h"
#include "core/managers/firebase_mng.h"
#include "core/managers/main_mng.h"
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "engine/core/log.h"
#include "engine/data/settings.h"
#include "user/user_info.h"
#include "user/util/utile_class.h"

namespace {
// Stored setting: 1 once the player has accepted the terms and signed in.
constexpr std::string_view kAgreeKey = "Agree";
}  // namespace

void WebStartLink::FetchConfiguration(std::function<void(int)> done) {
  WebMng* web = ManagerLocator::WEB();
  if (web == nullptr) {
    done(EResultCode::ERROR_DATAPARSE);
    return;
  }
  web->Init();
  web->SEND_REQ_CONFIG([done](int32_t) {
    WebMng* link = ManagerLocator::WEB();
    if (link == nullptr || link->CheckServer()) {
      done(0);
      return;
    }
    engine::Log::Info("[Title] this build is newer than the live one: configuration from the sandbox");
    // The second answer releases the start-up whatever it says.
    link->SEND_REQ_CONFIG([done](int32_t) { done(0); });
  });
}

void WebStartLink::StartService(std::string_view name, std::function<void(bool)> done) {
  MainMng* main = ManagerLocator::MAIN();
  if (main == nullptr) {
    done(false);
    return;
  }
  // Each service answers once it reports itself ready; the title bounds every wait, so a kit
  // that never reports cannot hold the start.
  if (name == "adverts") {
    main->WhenReady([] {
      const ADMng* ad = ManagerLocator::AD();
      return ad == nullptr || ad->IsInitialized();
    }, std::move(done));
  } else if (name == "configuration") {
    main->WhenReady([] {
      const MainMng* m = ManagerLocator::MAIN();
      return m == nullptr || m->GetFirebaseMng() == nullptr || m->GetFirebaseMng()->IsFetched();
    }, std::move(done));
  } else if (name == "analytics") {
    if (AnalyticsMng* analytics = main->GetAnalyticsMng()) analytics->Init();
    main->WhenReady([] {
      const MainMng* m = ManagerLocator::MAIN();
      return m == nullptr || m->GetAnalyticsMng() == nullptr || m->GetAnalyticsMng()->IsInitialize(ANALYTICS_TYPE::NONE);
    }, std::move(done));
  } else {
    done(true);
  }
}

void WebStartLink::Authorize(const StartAuth& auth, std::function<void(int)> done) {
  WebMng* web = ManagerLocator::WEB();
  Utile_Class* utile = ManagerLocator::UTILE();
  if (web == nullptr || utile == nullptr) {
    done(EResultCode::ERROR_DATAPARSE);
    return;
  }
  WebMng::AuthInfo info;
  info.accountId = auth.accountId;
  info.idToken = auth.idToken;
  info.accState = auth.kind;
  info.udid = utile->GetUDID();
  info.nation = utile->CountryCode();
  info.market = static_cast<int32_t>(utile->Market);
  info.language = utile->m_LanguageCode();
  info.pushToken = utile->PushToken();
  info.agree = utile->AGREE_CHECK ? 1 : 0;
  web->SEND_REQ_AUTH(info, [done](int32_t code, const WebMng::AuthResult& result) {
    if (code == EResultCode::SUCCESS) {
      MainMng* main = ManagerLocator::MAIN();
      if (main != nullptr && main->GetSettings() != nullptr) {
        main->GetSettings()->SetInt(kAgreeKey, 1);
        main->GetSettings()->Flush();
      }
      if (Utile_Class* u = ManagerLocator::UTILE()) u->AGREE_CHECK = false;
      engine::Log::Info("[Title] signed in as player {}", result.UserNo);
    }
    done(code);
  });
}

void WebStartLink::RunLoadStep(int step, std::function<void(int)> done) {
  WebMng* web = ManagerLocator::WEB();
  UserInfo* user = ManagerLocator::USER();
  if (step < 1 || step > 10) {
    done(0);
    return;
  }
  if (web == nullptr || user == nullptr) {
    done(EResultCode::ERROR_DATAPARSE);
    return;
  }
  // The tutorial progress, before anything asks whether a tutorial plays.
  if (step == 2) {
    web->SEND_REQ_TUTO([done](int32_t code) { done(code); }, false);
    return;
  }
  // The likes the player has given today.
  if (step == 3) {
    web->SEND_REQ_RANK_LIKE_COUNT([done](int32_t code) { done(code); }, false);
    return;
  }
  // The patrol's clock and carried chip hours.
  if (step == 4) {
    web->SEND_REQ_PATROL_INFO([done](int32_t code) { done(code); }, true);
    return;
  }
  // The missions, counted by the server (the day's Login among them).
  if (step == 6) {
    web->SEND_REQ_MISSIONLIST([done](int32_t code) { done(code); }, false);
    return;
  }
  // The events and the player's progress in them.
  if (step == 7) {
    web->SEND_REQ_EVENTINFO([done](int32_t code) { done(code); }, false);
    return;
  }
  // The mailbox: its answer never fails the loading.
  if (step == 9) {
    web->SEND_REQ_POST_INFO([done](int32_t) { done(0); }, false);
    return;
  }
  // The horde dungeon's state, after the level of a run cut off last time has gone to the server
  // (the stored level is deleted whatever the answer; it never fails the loading).
  if (step == 10) {
    const int64_t userNo = user->UserNo;
    auto dungeonInfo = [done] {
      if (WebMng* link = ManagerLocator::WEB()) link->SEND_REQ_DUNGEON_INFO([done](int32_t code) { done(code); }, false);
      else done(EResultCode::ERROR_DATAPARSE);
    };
    const std::optional<WebMng::StoredDungeonLevel> stored = WebMng::StoredDungeonLevelOf(userNo);
    if (!stored) {
      WebMng::ForgetDungeonLevel(userNo);
      dungeonInfo();
      return;
    }
    web->SEND_REQ_DUNGEON_LEVEL(stored->stageIdx, stored->stageKey, stored->lv, [userNo, dungeonInfo](int32_t) {
      WebMng::ForgetDungeonLevel(userNo);
      dungeonInfo();
    });
    return;
  }
  // The product ids of the store rows.
  if (step == 8) {
    web->SEND_REQ_SHOP_PIDINFO([done](int32_t code) { done(code); });
    return;
  }
  // The energy shop's supplies.
  if (step == 5) {
    web->SEND_REQ_ENERGYSHOP_INFO([done](int32_t code) { done(code); });
    return;
  }
  // The whole player state, read into the bound player; no busy indicator while loading.
  web->SEND_REQ_USER_INFO(user->UserNo, {}, [done](int32_t code) { done(code); }, false);
}
