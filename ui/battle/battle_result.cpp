/*
 * Fills the end-of-battle screen and then uncovers it step by step. Open() packs the outcome into
 * popup arguments; SetData() unpacks them, fills the reward and damage lists but keeps their
 * entries hidden, and SetUI() sets texts, colours and the advert button from the stored members.
 * Awake() and Update() hold the opening animation back for a few frames, and the Reveal() routine
 * waits for that before it turns on icons, damage rows and buttons in turn. An advert repeat adds
 * to the same reward list and runs SetUI() and FillRewards() again, so both must work from the
 * members alone.
 */
#include "ui/battle/battle_result.h"

#include "tables/stage_tables.h"
#include "tables/tool_data.h"
#include "battle/values/battle_info.h"
#include "battle/values/reward_values.h"
#include "core/managers/main_mng.h"
#include "core/managers/sound_mng.h"
#include "engine/anim/animator_component.h"
#include "engine/core/log.h"
#include "engine/data/templates.h"
#include "engine/ui/scroll_rect.h"
#include "ui/battle/battle_pause.h"
#include "ui/boxes/msg_box_base.h"
#include "user/user_info.h"
#include "user/util/utile_class_engine.h"
#include "user/util/utile_class_text.h"

namespace {
// The stored type must be exactly T, because any_cast does not convert: an int passed where a bool
// is read gives the fallback, just as a missing argument does. Callers therefore have to pass the
// precise types.
template <typename T>
T ArgAs(const PopupArgs& args, std::size_t i, T fallback) {
  if (i >= args.size()) return fallback;
  if (const auto* v = std::any_cast<T>(&args[i])) return *v;
  return fallback;
}
}  // namespace

// Returns null without a popup manager, and then the callback that leads to the lobby is not
// registered either. The callback holds its own shared host, so the host lives at least as long as
// the callback does.
Battle_Result* Battle_Result::Open(std::shared_ptr<BattleScreenHost> mng, bool won, std::vector<RewardInfo> rewards,
                                   std::vector<RewardInfo> sendRewards, int round, int stars, bool tuto) {
  UIMng* ui = ManagerLocator::POPUP();
  if (ui == nullptr) return nullptr;
  // The order and types of this list are what SetData() reads by index; a change here needs the
  // same change there.
  PopupBase* popup = ui->Set_Popup(
      PopupName::Battle_Result,
      [mng](int, PopupBase*) {
        if (SoundMng* snd = ManagerLocator::SND()) snd->StopBGSound();
        if (mng != nullptr) mng->GoLobby();
      },
      {mng, won, std::move(rewards), std::move(sendRewards), round, stars, tuto});
  return dynamic_cast<Battle_Result*>(popup);
}

void Battle_Result::Awake() {
  PopupBase::Awake();
  if (BaseAnim() != nullptr) {
    // The opening waits three frames, until the screen has been filled.
    _animWait = 3;
    BaseAnim()->animator.speed = 0.0f;
  }
}

// Counts frames, not seconds, so a time scale of 0 does not stop it. With _animWait at 3, the
// third call brings it to 0 and restores the speed; later calls return at once.
void Battle_Result::Update() {
  if (_animWait <= 0) return;
  if (--_animWait == 0 && BaseAnim() != nullptr) BaseAnim()->animator.speed = 1.0f;
}

// Reads the global battle info, not the popup arguments; without battle info the battle counts as
// an ordinary stage.
bool Battle_Result::IsDungeon() const {
  const BattleInfo* info = BATTLEINFO();
  return info != nullptr && info->Content == EContentType::Stage_Dungeon_Horde;
}

// Everything needed from the arguments is copied into members first, since the last line moves
// them on to the base class.
void Battle_Result::SetData(PopupPos pos, PopupName popup, PopupEndCB cb, PopupArgs aobjValue) {
  Mng = aobjValue.size() > 0 ? BattleScreenHostFrom(aobjValue[0]) : nullptr;
  m_IsWin = ArgAs<bool>(aobjValue, 1, false);
  m_Rewards = RewardRules::Sum(ArgAs<std::vector<RewardInfo>>(aobjValue, 2, {}));
  SendRewards = ArgAs<std::vector<RewardInfo>>(aobjValue, 3, {});
  Round = ArgAs<int>(aobjValue, 4, 0);
  StarCnt = ArgAs<int>(aobjValue, 5, 0);
  _isTuto = ArgAs<bool>(aobjValue, 6, false);
  if (SoundMng* snd = SND()) snd->PlayEffSound(m_IsWin ? BattleSnd::ui_victory : BattleSnd::ui_defeat);

  const BattleInfo* info = BATTLEINFO();
  // Total damage of the first player's unit. Without battle data every unit reads 0, which leaves
  // DamageOrder() with nothing but its rule for ties.
  const auto damage = [info](int unit) -> int64_t {
    return info != nullptr && !info->Player.empty() ? info->Player[0].PlayData.GetTotalDMG(unit) : 0;
  };
  _units = Battle_Pause::DamageOrder(Mng != nullptr ? Mng->GetAllUnitIdx(0) : std::vector<int>{}, damage);
  for (std::size_t i = 0; i < Units.size(); ++i) {
    if (Units[i] == nullptr) continue;
    // The row is filled now but stays hidden until Reveal() turns it on. Rows beyond the number of
    // units get no data and are not turned on there either.
    Units[i]->GetObject()->SetActive(false);
    if (i < _units.size()) Units[i]->SetData(_units[i], Mng);
  }
  // Must come before the icons are collected below, because it creates the views and switches off
  // those without a reward.
  FillRewards();
  _rewardIcons.clear();
  if (RewardScroll != nullptr) {
    // Scrolling comes on once the reward icons have been revealed.
    if (engine::ui::ScrollRect* scroll = RewardScroll->GetScrollRect()) scroll->SetEnabled(false);
    for (int i = 0; i < RewardScroll->GetViewCnt(); ++i) {
      engine::Object* icon = RewardScroll->GetItem(i);
      // Only active views hold a reward; collecting an unused one would make Reveal() show an
      // empty icon.
      if (icon == nullptr || !icon->ActiveSelf()) continue;
      _rewardIcons.emplace_back(icon);
      icon->SetActive(false);  // revealed one by one
    }
  }
  if (BtnAnims != nullptr) BtnAnims->SetActive(false);
  if (GoldPackage != nullptr) GoldPackage->SetActive(false);
  PopupBase::SetData(pos, popup, std::move(cb), std::move(aobjValue));
}

// Rebuilds the list from m_Rewards, both at opening and after an advert repeat. Without the
// template the error is logged and the scroll view keeps what it had.
void Battle_Result::FillRewards() {
  if (RewardScroll == nullptr) return;
  MainMng* main = MAIN();
  engine::Templates* templates = main != nullptr ? main->GetContext().templates : nullptr;
  std::shared_ptr<const engine::Template> item = templates != nullptr ? templates->Get(RewardTemplate) : nullptr;
  if (item == nullptr) {
    engine::Log::Error("[Battle_Result] the reward entry \"{}\" is missing", RewardTemplate);
    return;
  }
  // The scroll view keeps this callback, so it holds a checked reference instead of a bare this;
  // once the screen is gone the view is handed back untouched.
  engine::Ref<Battle_Result> self(this);
  RewardScroll->SetData(static_cast<int>(m_Rewards.size()), item,
                        [self](ScrollRect_ViewItemController::RefreshMode mode, engine::Object* view, int index) -> engine::Object* {
                          return self.IsValid() ? self->Scroll_RewardUI_ItemChange(mode, view, index) : view;
                        });
  RewardScroll->InitPosition(0);
}

// Binds one view to one reward. A view may be given another index later, so it is switched on or
// off each time: with 3 rewards, indices 0 to 2 show and index 3 or -1 hides the view.
engine::Object* Battle_Result::Scroll_RewardUI_ItemChange(ScrollRect_ViewItemController::RefreshMode, engine::Object* view,
                                                          int index) {
  if (view == nullptr) return view;
  const bool used = index >= 0 && static_cast<std::size_t>(index) < m_Rewards.size();
  view->SetActive(used);
  if (!used) return view;
  if (auto* item = view->GetComponent<Item_Battle_RewardIcon>()) {
    engine::Ref<Battle_Result> self(this);
    item->SetData(m_Rewards[static_cast<std::size_t>(index)], [self](const RewardInfo& r) {
      if (self.IsValid()) self->ItemDescCB(r);
    });
  }
  return view;
}

// Can run repeatedly: it derives each element from the members and the battle data, and the advert
// repeat relies on that to refresh the button. Elements that are not assigned are skipped.
void Battle_Result::SetUI() {
  PopupBase::SetUI();
  const ToolData* td = TDATA();
  const BattleInfo* info = BATTLEINFO();
  const bool dungeon = IsDungeon();
  if (Stage != nullptr && td != nullptr && info != nullptr && info->TStage != nullptr) Stage->SetText(info->TStage->GetName(*td));
  if (Deco != nullptr) Deco->SetActive(m_IsWin);
  if (ClearFx != nullptr) ClearFx->SetActive(m_IsWin);
  for (std::size_t i = 0; i < Stars.size(); ++i) {
    if (Stars[i] == nullptr) continue;
    Stars[i]->GetObject()->SetActive(m_IsWin && !dungeon);
    // With StarCnt 2 and three images, indices 0 and 1 are lit and index 2 gets the missed colour.
    Stars[i]->color = static_cast<int>(i) < StarCnt ? kStarLit : kStarMissed;
  }
  if (HP != nullptr) HP->GetObject()->SetActive(dungeon || m_IsWin);
  if (NewRecord != nullptr) NewRecord->SetActive(dungeon && info != nullptr && !info->Player.empty() && info->Player[0].PlayData.IsNewRecord);
  if (m_IsWin) {
    if (State != nullptr && td != nullptr) State->SetText(td->GetString(kUiVictory));
    if (BG != nullptr && BGImg.size() > 1) BG->SetSprite(BGImg[1]);
    // Rounding down keeps the full text for a bunker without damage: a ratio of 0.999 becomes 0.99
    // and takes the ordinary health text, while 1.0 takes the full one.
    const double h = ShownHpRatio(Mng != nullptr ? Mng->GetBunkerHPRatio(0) : 0.0f);
    if (HP != nullptr && td != nullptr) HP->SetText(h >= 1.0 ? td->GetString(kUiHpFull) : td->GetString(kUiHp, {h}));
  } else {
    if (State != nullptr && td != nullptr) State->SetText(td->GetString(kUiDefeat));
    if (BG != nullptr && !BGImg.empty()) BG->SetSprite(BGImg[0]);
  }
  // Has to follow the victory branch, which writes health into the same text; in a dungeon the
  // score replaces it, after a defeat as well.
  if (dungeon && HP != nullptr && td != nullptr) {
    const int64_t score = info != nullptr && !info->Player.empty() ? info->Player[0].PlayData.Score : 0;
    HP->SetText(td->GetString(kUiScore, {Utile_Class_Text::CommaValue(score)}));
  }
  // Without a host both numbers are 0, so nothing is left and the button stays hidden. With a
  // limit of 3 and 1 bought, the button shows and the text gets 2 and 3.
  const auto [limit, bought] = Mng != nullptr ? Mng->GetShopBuyInfo(static_cast<int>(EShopIdx::Stage_Reward_2x_ADs))
                                              : std::pair<int, int>{0, 0};
  const bool showAd = !dungeon && !IsViewADs && limit - bought > 0;
  if (AdBtn != nullptr) AdBtn->GetObject()->SetActive(showAd);
  if (showAd) {
    const bool removed = Mng != nullptr && Mng->IsRemoveADs();
    if (AdIcon != nullptr && _adImg.size() > 1) AdIcon->SetSprite(_adImg[removed ? 1 : 0]);
    if (RemainCnt != nullptr && td != nullptr) RemainCnt->SetText(td->GetString(kUiAdRemain, {limit - bought, limit}));
  }
  if (RemainCnt != nullptr) RemainCnt->GetObject()->SetActive(showAd);
}

// The cheap exclusions come first. Without a main manager the lock cannot be checked, and the
// package is not offered.
bool Battle_Result::IsGoldPackageOffer() const {
  if (_isTuto || IsDungeon()) return false;
  // A held daily gold package counts only while its time runs (an expired one reads 0).
  const UserInfo* user = USER();
  if (user != nullptr && user->GetItemCnt(static_cast<int32_t>(EItemIdx::GoldPackage_Daily)) > 0) return false;
  MainMng* main = MAIN();
  return main != nullptr && !main->Notices().IsLockContent(EContentType::Premium, false);
}

bool Battle_Result::ISViewADs() const {
  if (Mng == nullptr || SendRewards.empty()) return false;
  const auto [limit, bought] = Mng->GetShopBuyInfo(static_cast<int>(EShopIdx::Stage_Reward_2x_ADs));
  return !(limit > 0 && bought >= limit);
}

void Battle_Result::OnClick_Ad() {
  // Once per battle, and never while an advert or its answer is still on the way.
  if (!ISViewADs() || IsViewADs || m_AdPending) return;
  UIMng* ui = POPUP();
  if (ui != nullptr) ui->ActiveLoading(UIMng::LoadingAction::Normal, true);
  // Set before the advert is requested, because a host may answer inside the call itself. Setting
  // it afterwards would overwrite the reset done by such an answer and block further clicks.
  m_AdPending = true;
  // Shared between calls of the callback, which can run more than once for one advert: a payout
  // may be followed by the close result 4.
  auto rewarded = std::make_shared<bool>(false);
  engine::Ref<Battle_Result> self(this);
  Mng->ShowRewardAD([self, rewarded](int result) {
    if (!self.IsValid()) return;
    UIMng* popups = ManagerLocator::POPUP();
    const auto hideCover = [popups] {
      if (popups != nullptr) popups->ActiveLoading(UIMng::LoadingAction::Normal, false);
    };
    if (result == 1 || result == 2) {
      *rewarded = true;
      // Paid out or not needed both lead to the second request. The cover and m_AdPending stay as
      // they are until its answer arrives.
      self->Mng->SendStageEndAgain(self->SendRewards, [self, hideCover](std::vector<RewardInfo> granted) {
        if (!self.IsValid()) return;
        Battle_Result& me = *self;
        me.Mng->CountShopBuy(static_cast<int>(EShopIdx::Stage_Reward_2x_ADs));
        me.Mng->CountMission(EMissionType::Ads, 0, 1);
        // The granted rewards are added to those already shown, and the joined list goes through
        // the same Sum() as in SetData().
        me.m_Rewards.insert(me.m_Rewards.end(), granted.begin(), granted.end());
        me.m_Rewards = RewardRules::Sum(me.m_Rewards);
        // Must be set before SetUI(), which hides the advert button on it; it also blocks a second
        // repeat in this battle.
        me.IsViewADs = true;
        me.m_AdPending = false;
        me.SetUI();
        me.FillRewards();
        hideCover();
      });
      return;
    }
    if (result == 4 && *rewarded) return;  // the request's answer ends the cover
    self->m_AdPending = false;
    // Only the results for an unavailable advert bring up the notice; an advert closed early just
    // lifts the cover.
    if (result == 0xFFFF || result == 0xFFFC || result == 0xFFFD) {
      if (popups != nullptr) popups->Set_MsgBox(PopupName::Msg_Notice, kMsgNoAdvert);
    }
    hideCover();
  });
}

void Battle_Result::ItemDescCB(const RewardInfo& reward) {
  if (UIMng* ui = POPUP()) ui->Set_MsgBox(PopupName::Msg_ItemDetail_Info, [](int, PopupBase*) {}, {reward, false});
}

void Battle_Result::Start() {
  PopupBase::Start();
  StartRoutine(Reveal());
}

// Runs as a routine across frames. With 4 rewards and 3 damage rows, the icons take 0.2 s, the
// pause 0.3 s and the rows 0.3 s, so the buttons appear about 0.8 s after the wait ends.
engine::Routine Battle_Result::Reveal() {
  // Real time: the reveal must run even if the battle's time still stands at 0.
  co_await engine::WaitWhile{[self = this] { return self->_animWait > 0 || !self->IsStart(); }};
  for (const auto& icon : _rewardIcons) {
    // An icon may have been destroyed while the routine slept; it is skipped without its delay.
    if (!icon.IsValid()) continue;
    icon->SetActive(true);
    co_await engine::WaitRealSeconds{0.05f};
  }
  co_await engine::WaitRealSeconds{0.3f};
  // Scrolling was switched off in SetData() and comes back only here, after the last icon.
  if (RewardScroll != nullptr) {
    if (engine::ui::ScrollRect* scroll = RewardScroll->GetScrollRect()) scroll->SetEnabled(true);
  }
  for (std::size_t i = 0; i < Units.size() && i < _units.size(); ++i) {
    if (Units[i] == nullptr) continue;
    Units[i]->GetObject()->SetActive(true);
    co_await engine::WaitRealSeconds{0.1f};
  }
  if (BtnAnims != nullptr) {
    BtnAnims->SetActive(true);
    auto* anim = BtnAnims->GetComponent<engine::anim::AnimatorComponent>();
    // Waits on the button animation before the gold package is decided, so the offer comes last;
    // without an animator a null pointer is passed.
    co_await Utile_Class_Engine::CheckAniPlay(anim != nullptr ? &anim->animator : nullptr);
  }
  if (GoldPackage != nullptr) GoldPackage->SetActive(IsGoldPackageOffer());
  m_RevealDone = true;
}
