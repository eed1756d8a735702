#pragma once
// The platform's in-app store, used only for the price texts of products.
#include <functional>
#include <string>
#include <vector>

namespace engine::services {

/// The in-app store.
class IStore {
public:
  virtual ~IStore() = default;
  /// Connects and loads the listed products; `done` gets whether that worked.
  virtual void Initialize(const std::vector<std::string>& product_ids, std::function<void(bool ok)> done) = 0;
  /// True once the products are loaded.
  virtual bool IsReady() const = 0;
  /// The store's localised price text of a product ("₩1,200"); "" for an empty or unknown id
  /// or before the store is ready.
  virtual std::string PriceText(const std::string& product_id) const = 0;
  /// Delivers due answers. Call once per frame.
  virtual void Step(double dt) = 0;
};

}  // namespace engine::services
