// The tutorial progress ("user.php"): read at loading into the tutorial controller, and a
// tutorial's end stored when the player reaches its key action. Both answers are taken as they
// come: the progress read is the server's, and an end is finished on the player's side whatever
// the server answers (a tutorial whose end never reached the server runs again next time).
#include <optional>
#include <utility>
#include <vector>

#include "core/managers/obj_mng.h"
#include "core/net/result_codes.h"
#include "core/net/web_mng.h"
#include "engine/core/log.h"
#include "ui/tutorial/tuto_check.h"
#include "user/user_info.h"

namespace {

/// The answer's [[kind, value], ...]; nothing when any entry is not a pair of integers.
std::optional<std::vector<std::pair<int32_t, int32_t>>> TutoRows(const MsgPackNode& data) {
  if (data.GetType() != MsgPackType::Array) return std::nullopt;
  std::vector<std::pair<int32_t, int32_t>> rows;
  for (std::size_t i = 0; i < data.Length(); ++i) {
    const MsgPackNode pair = data.Item(i);
    if (pair.GetType() != MsgPackType::Array || pair.Length() < 2 || pair.Item(0).GetType() != MsgPackType::Integer ||
        pair.Item(1).GetType() != MsgPackType::Integer)
      return std::nullopt;
    rows.emplace_back(static_cast<int32_t>(pair.Item(0).AsInteger()), static_cast<int32_t>(pair.Item(1).AsInteger()));
  }
  return rows;
}

}  // namespace

void WebMng::SEND_REQ_TUTO(std::function<void(int32_t)> CB, bool ViewConframe) {
  if (user_ == nullptr) {
    if (CB) CB(EResultCode::ERROR_DATAPARSE);
    return;
  }
  RequestData record = MakeRequest("user.php", "tutorial");
  record.SetData(PostDataMaker().Add(user_->UserNo));
  SendPost(std::move(record), ViewConframe, [CB = std::move(CB)](RES_BASE& res) {
    const auto rows = TutoRows(res.data);
    TutoCheck* tuto = ManagerLocator::TUTO();
    if (!rows) {
      engine::Log::Warn("[Net] the tutorial progress does not read; the tutorials stay as they were");
    } else if (tuto != nullptr) {
      tuto->READ_RES_DATA(*rows);
    }
    if (CB) CB(rows ? EResultCode::SUCCESS : -1);
  });
}

void WebMng::SEND_REQ_TUTOEND(TutoKind kind, int32_t endno, std::function<void(int32_t)> CB) {
  if (user_ == nullptr) {
    if (CB) CB(EResultCode::ERROR_DATAPARSE);
    return;
  }
  RequestData record = MakeRequest("user.php", "settutorial");
  record.SetData(PostDataMaker().Add(user_->UserNo).Add(int64_t{static_cast<int32_t>(kind)}).Add(int64_t{endno}));
  SendPost(std::move(record), true, [CB = std::move(CB)](RES_BASE&) {
    if (CB) CB(EResultCode::SUCCESS);
  });
}
