#pragma once
// The advertising mediation kit as the game's advert wrapper sees it: set up with a completion
// event, load / is-ready / show per ad unit, and kit events delivered on the main thread.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine::services {

/// Advert formats of the mediation kit.
enum class AdFormat { Banner = 1, Interstitial = 2, Rewarded = 3 };
/// Printed name of a format; "" outside the table.
std::string_view ToString(AdFormat value);
/// Format named `name`, ASCII case ignored.
std::optional<AdFormat> ParseAdFormat(std::string_view name);

/// Result codes an advert show hands to its caller (32-bit; failures are the low 16 bits of
/// -1, -3 and -4). The kit itself reports events; the game's wrapper turns them into these.
enum class AdShowResult {
  Success = 1,          ///< rewarded: reward earned; interstitial: closed
  RemoveUser = 2,       ///< the player bought advert removal; granted as on success
  AlreadyShowing = 3,   ///< an advert of that format is on screen
  Hidden = 4,           ///< closed without the reward
  FailInit = 65532,     ///< the kit is not initialised
  FailLoad = 65533,     ///< no advert was loaded
  FailShow = 65535,     ///< not ready, or the display failed
};
/// Printed name of a result; "" outside the table.
std::string_view ToString(AdShowResult value);
/// Result named `name`, ASCII case ignored.
std::optional<AdShowResult> ParseAdShowResult(std::string_view name);

/// What the kit reports about one advert, with its paid revenue.
struct AdInfo {
  std::string ad_unit_id;
  std::string network_name;
  std::string placement;
  double revenue = 0.0;  ///< US dollars
};

/// Where a banner sits on the screen.
enum class BannerPosition { TopCenter = 0, BottomCenter = 1 };

/// Handlers of one format's kit events. Any may be empty. All run on the main thread.
struct AdListener {
  std::function<void(const AdInfo&)> on_loaded;
  std::function<void(const std::string& ad_unit_id, int error_code)> on_load_failed;
  std::function<void(const AdInfo&)> on_displayed;
  std::function<void(const AdInfo&, int error_code)> on_display_failed;
  std::function<void(const AdInfo&)> on_clicked;
  std::function<void(const AdInfo&)> on_hidden;
  std::function<void(const AdInfo&, const std::string& label, int amount)> on_reward_received;
  std::function<void(const AdInfo&)> on_revenue_paid;
  std::function<void(const AdInfo&)> on_expanded;   ///< banner only
  std::function<void(const AdInfo&)> on_collapsed;  ///< banner only
};

/// The advertising mediation kit.
class IAdKit {
public:
  virtual ~IAdKit() = default;
  /// Sets one of the kit's extra parameters ("disable_all_logs" = "true").
  virtual void SetExtraParameter(const std::string& key, const std::string& value) = 0;
  /// Switches the kit's verbose logging.
  virtual void SetVerboseLogging(bool on) = 0;
  /// Starts the kit; `on_initialized` runs once it reports its initialisation.
  virtual void Initialize(std::function<void()> on_initialized) = 0;
  /// True once the kit has reported its initialisation.
  virtual bool IsInitialized() const = 0;
  /// Sets the event handlers of a format (replacing earlier ones).
  virtual void SetListener(AdFormat format, AdListener listener) = 0;
  /// Starts loading an advert of the unit; the answer comes as on_loaded or on_load_failed.
  virtual void Load(AdFormat format, const std::string& ad_unit_id) = 0;
  /// True when an advert of the unit is loaded and can be shown.
  virtual bool IsReady(AdFormat format, const std::string& ad_unit_id) const = 0;
  /// Shows the loaded advert of the unit; the outcome comes as events.
  virtual void Show(AdFormat format, const std::string& ad_unit_id, const std::string& placement) = 0;
  /// Creates the banner of the unit at a position with a background colour (0xRRGGBBAA).
  virtual void CreateBanner(const std::string& ad_unit_id, BannerPosition position, unsigned background_rgba) = 0;
  /// Shows / hides the banner of the unit.
  virtual void ShowBanner(const std::string& ad_unit_id) = 0;
  virtual void HideBanner(const std::string& ad_unit_id) = 0;
  /// Delivers due events. Call once per frame with the frame's unscaled seconds.
  virtual void Step(double dt) = 0;
};

}  // namespace engine::services
